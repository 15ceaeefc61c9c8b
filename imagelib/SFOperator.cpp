// Named-record archive reader behind archBase.
#include "SFOperator.h"

#include <cctype>
#include <new>

namespace ImageLib
{
// Null at start, so the readers skip the archive and open their files directly.
SFOperator* archBase = nullptr;

SFOperator::SFOperator(FILE* file, std::vector<Record> records) : mFile(file), mRecords(std::move(records)) {}

SFOperator::~SFOperator()
{
    if (mFile != nullptr)
        std::fclose(mFile);
}

bool SFOperator::GetBinaryByName(std::vector<uint8_t>& data, const char* name)
{
    std::string wanted = name;
    // The name asked for is folded to lower case with '\' turned into '/'; for example,
    // "Gfx\\Title.PNG" becomes "gfx/title.png". Record names are only lower-cased.
    for (char& c : wanted)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    data.clear();
    for (const Record& record : mRecords)
    {
        std::string recordName = record.mName;
        for (char& c : recordName)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Records are tried in list order, and a match whose read fails moves the search on to the
        // next record with the same name.
        if (recordName == wanted && ReadBinaryFromStreamPos(data, record.mStoredSize, record.mOffset))
            return true;
    }
    data.clear();
    return false;
}

bool SFOperator::ReadBinaryFromStreamPos(std::vector<uint8_t>& data, uint32_t storedSize, uint32_t offset)
{
    data.clear();
    std::vector<uint8_t> work;
    try
    {
        // The work buffer is sized from the record's stored size; if the allocation fails, the
        // catch below records it instead of letting the exception escape.
        work.resize(storedSize);
    }
    catch (const std::bad_alloc&)
    {
        SetLastError("Memory allocation error");
        return false;
    }
    // A null file, a failed seek or a short read all give the same error text.
    if (mFile == nullptr || std::fseek(mFile, static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fread(work.data(), 1, storedSize, mFile) != storedSize)
    {
        SetLastError("Error reading data");
        return false;
    }
    return false;
}
} // namespace ImageLib
