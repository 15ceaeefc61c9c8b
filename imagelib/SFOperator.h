// Named-record archive reader that the PNG and JPEG readers consult first through archBase; nothing in
// the program sets archBase, so the readers always go on to their files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ImageLib
{
class SFOperator
{
public:
    struct Record
    {
        std::string mName; // '/' separated
        uint32_t mStoredSize;
        uint32_t mSize;
        uint32_t mOffset;
    };

    // Takes ownership of the open file (may be null) and keeps the record list.
    SFOperator(FILE* file, std::vector<Record> records);
    ~SFOperator();
    SFOperator(const SFOperator&) = delete;
    SFOperator& operator=(const SFOperator&) = delete;

    // Finds the records whose name equals the given one ('\' read as '/') ignoring case and reads them.
    // True only when a record delivered its data into data; false (data emptied) otherwise.
    bool GetBinaryByName(std::vector<uint8_t>& data, const char* name);
    // Reads storedSize bytes at offset. The records' packing is not decoded, so no data ever results:
    // the read reports failure, with "Error reading data" on a read error or end of file, and
    // "Memory allocation error" when the buffers cannot be had.
    bool ReadBinaryFromStreamPos(std::vector<uint8_t>& data, uint32_t storedSize, uint32_t offset);

    const std::string& GetLastError() const { return mLastError; }
    void SetLastError(const std::string& text) { mLastError = text; }

private:
    FILE* mFile;
    std::string mLastError;
    std::vector<Record> mRecords;
};

// The record archive the readers consult before their files; never set.
extern SFOperator* archBase;
} // namespace ImageLib
