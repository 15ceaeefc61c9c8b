// Fuzz target of the properties file where the game enters it: VexaAppBase::LoadProperties, which reads the
// file whole, asks for its signature when told to and parses it into the application's tables. Input: a
// flag byte, then the file's bytes. Flags: bit 0 asks for the signature check, bit 1 is the check's
// verdict, bit 2 makes the file required, bit 3 names a file that does not exist.
#include "app/VexaAppBase.h"
#include "FuzzFile.h"

#include <cstdint>
#include <cstdlib>

namespace
{
// An application whose pop-ups are only counted and whose signature verdict comes from the input.
class PropertiesApp : public Vexa::VexaAppBase
{
public:
    void Popup(const std::string&) override { ++mPopups; }
    void Popup(const std::wstring&) override { ++mPopups; }
    bool CheckSignature(const Vexa::Buffer&, const std::string&) override { return mVerdict; }

    int mPopups = 0;
    bool mVerdict = false;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static PropertiesApp* sApp = new PropertiesApp();
    const uint8_t flags = data[0];
    sApp->mStringProperties.clear();
    sApp->mStringVectorProperties.clear();
    sApp->mBoolProperties.clear();
    sApp->mIntProperties.clear();
    sApp->mDoubleProperties.clear();
    sApp->mPopups = 0;
    sApp->mVerdict = (flags & 2) != 0;
    const bool checkSignature = (flags & 1) != 0;
    const bool required = (flags & 4) != 0;
    const bool missing = (flags & 8) != 0;
    const std::string path = missing ? "/proc/self/fd/no-such-file" : fuzzfile::Write(data + 1, size - 1);

    const bool loaded = sApp->LoadProperties(path, required, checkSignature);
    const bool anyValue = !sApp->mStringProperties.empty() || !sApp->mStringVectorProperties.empty() ||
                          !sApp->mBoolProperties.empty() || !sApp->mIntProperties.empty() ||
                          !sApp->mDoubleProperties.empty();
    // Every failure is shown, and only a failure; a refused or missing file leaves the tables alone.
    if (loaded == (sApp->mPopups != 0))
        std::abort();
    if (missing && (loaded != !required || anyValue))
        std::abort();
    if (!missing && checkSignature && !sApp->mVerdict && (loaded || anyValue))
        std::abort();
    return 0;
}
