// Property texts and values of the application object: loading the properties file, look-ups and setters.
#include "app/VexaAppBase.h"

#include "app/DemoCommands.h"
#include "core/VexaAssert.h"
#include "PakInterface.h"
#include "data/PropertiesParser.h"

namespace Vexa
{

// ---- Loading ----

bool VexaAppBase::LoadProperties()
{
    // Loads the default properties file as required and without a signature check, so a missing
    // file shows a popup and yields false.
    return LoadProperties("properties\\default.xml", true, false);
}

// Returns true when an optional file is missing. Returns false, after a popup, when a required
// file cannot be read, the signature check fails or the text does not parse. The parser is given
// this object, and parsed values go into the property maps through it.
bool VexaAppBase::LoadProperties(const std::string& fileName, bool required, bool checkSignature)
{
    Buffer buffer;
    if (!ReadBufferFromFile(fileName, &buffer, false))
    {
        if (!required)
            return true;
        Popup(GetString("UNABLE_OPEN_PROPERTIES", "Unable to open properties file ") + fileName);
        return false;
    }

    if (checkSignature && !CheckSignature(buffer, fileName))
    {
        Popup(GetString("PROPERTIES_SIG_FAILED", "Signature check failed on ") + fileName + "'");
        return false;
    }

    PropertiesParser parser(this);
    // A parse failure is reported with the parser's own error text rather than a fixed message.
    if (!parser.ParsePropertiesBuffer(buffer))
    {
        Popup(parser.GetErrorText());
        return false;
    }
    return true;
}

// Reads the whole file into buffer. While a demo is recorded, the outcome and bytes are written as
// a DEMO_FILE_READ command. During playback that command supplies them instead, so both runs see
// identical contents. dontWriteToDemo keeps a read out of both.
bool VexaAppBase::ReadBufferFromFile(const std::string& fileName, Buffer* buffer, bool dontWriteToDemo)
{
    // Playback does not open the file: the contents are those the recorded run read.
    if (mPlayingDemoBuffer && !dontWriteToDemo)
    {
        // After a manual shutdown, playback takes no command and the file counts as absent.
        if (mManualShutdown)
            return false;
        PrepareDemoCommand(true);
        mDemoNeedsCommand = true;
        // The next demo command must be a long DEMO_FILE_READ command; playback out of step with
        // the recording trips these asserts.
        VEXA_ASSERT(!mDemoIsShortCmd);
        VEXA_ASSERT(mDemoCmdNum == DEMO_FILE_READ);
        // One bit tells whether the recorded read succeeded; 0 means the file was missing in the
        // recorded run.
        if (mDemoBuffer.ReadNumBits(1, false) == 0)
            return false;
        const int32_t length = mDemoBuffer.ReadLong();
        // A recorded length that DemoHasBytes rejects makes the read fail before any bytes are
        // taken.
        if (!DemoHasBytes(length))
            return false;
        std::vector<uint8_t> recorded(static_cast<size_t>(length));
        mDemoBuffer.ReadBytes(recorded.data(), length);
        buffer->Clear();
        buffer->SetData(recorded.data(), length);
        return true;
    }

    const bool record = mRecordingDemoBuffer && !dontWriteToDemo;
    PFILE* file = p_fopen(fileName.c_str(), "rb");
    if (file == nullptr)
    {
        // A missing file is recorded as a single 0 bit, so playback fails at the same point.
        if (record)
        {
            WriteDemoCommand(DEMO_FILE_READ);
            mDemoBuffer.WriteNumBits(0, 1);
        }
        return false;
    }

    // Read to the end rather than trusting the size the stream reports (a folder reports a huge one).
    std::vector<uint8_t> bytes;
    const size_t kChunk = 64 * 1024;
    for (;;)
    {
        size_t used = bytes.size();
        // Each pass grows by one chunk, reads into the new tail and shrinks back to what arrived.
        // For example, a 100000-byte file takes 65536 bytes, then 34464, then 0, which ends the
        // loop.
        bytes.resize(used + kChunk);
        int read = p_fread(bytes.data() + used, 1, static_cast<int>(kChunk), file);
        bytes.resize(used + static_cast<size_t>(read > 0 ? read : 0));
        // Also stops once one more chunk could pass INT32_MAX, because SetData and the demo length
        // take 32-bit counts.
        if (read <= 0 || bytes.size() > static_cast<size_t>(INT32_MAX) - kChunk)
            break;
    }
    p_fclose(file);

    buffer->Clear();
    buffer->SetData(bytes.data(), static_cast<int>(bytes.size()));
    if (record)
    {
        // Writes a success bit, the length and then the bytes, in the order playback reads them.
        WriteDemoCommand(DEMO_FILE_READ);
        mDemoBuffer.WriteNumBits(1, 1);
        mDemoBuffer.WriteLong(static_cast<int32_t>(bytes.size()));
        mDemoBuffer.WriteBytes(bytes.data(), static_cast<int>(bytes.size()));
    }
    return true;
}

// ---- Setters ----

void VexaAppBase::SetString(const std::string& id, const std::wstring& value)
{
    // Overwrites any earlier value for the id. Each type has its own map, so one id can hold a
    // string and an integer at once.
    mStringProperties[id] = value;
}

void VexaAppBase::SetBoolean(const std::string& id, bool value)
{
    mBoolProperties[id] = value;
}

void VexaAppBase::SetInteger(const std::string& id, int value)
{
    mIntProperties[id] = value;
}

void VexaAppBase::SetDouble(const std::string& id, double value)
{
    mDoubleProperties[id] = value;
}

// ---- Look-ups ----

std::string VexaAppBase::GetString(const std::string& id)
{
    auto anItr = mStringProperties.find(id);
    // Without a default, a missing id fails an assertion and yields an empty string.
    if (anItr == mStringProperties.end())
    {
        AssertFailed("vexaappframework/VexaAppBase.cpp", __LINE__, "anItr != mStringProperties.end()");
        return "";
    }
    // Values are kept as wide text and converted on every look-up.
    return WStringToVexaString(anItr->second);
}

std::string VexaAppBase::GetString(const std::string& id, const std::string& defaultText)
{
    auto anItr = mStringProperties.find(id);
    // A missing id returns the caller's default without an assertion and without adding an entry.
    if (anItr == mStringProperties.end())
        return defaultText;
    return WStringToVexaString(anItr->second);
}

bool VexaAppBase::GetBoolean(const std::string& id, bool defaultValue)
{
    auto anItr = mBoolProperties.find(id);
    // Like the other defaulted look-ups, an absent id leaves the map unchanged.
    return anItr != mBoolProperties.end() ? anItr->second : defaultValue;
}

int VexaAppBase::GetInteger(const std::string& id, int defaultValue)
{
    auto anItr = mIntProperties.find(id);
    return anItr != mIntProperties.end() ? anItr->second : defaultValue;
}

double VexaAppBase::GetDouble(const std::string& id, double defaultValue)
{
    auto anItr = mDoubleProperties.find(id);
    return anItr != mDoubleProperties.end() ? anItr->second : defaultValue;
}

std::vector<std::string> VexaAppBase::GetStringVector(const std::string& id)
{
    auto anItr = mStringVectorProperties.find(id);
    // Returns a copy of the stored list, or an empty list for an unknown id.
    return anItr != mStringVectorProperties.end() ? anItr->second : std::vector<std::string>();
}

} // namespace Vexa
