// Stored settings of the application object: the registry-style value operations over the
// settings file, and the standard settings read at start-up and written at the end of a run.
#include "app/VexaAppBase.h"

#include "app/DemoCommands.h"
#include "core/VexaAssert.h"
#include "data/SettingsStore.h"

#include <cstring>

namespace Vexa
{
namespace
{
// The store's key for a value name and the value's own name: "SOFTWARE\" + regKey without one
// trailing separator, extended by the value name's part before its last backslash.
void SplitValueName(const std::string& regKey, const std::string& valueName, std::string* key,
                    std::string* name)
{
    *key = RemoveTrailingSlash("SOFTWARE\\" + regKey);
    // For example, regKey "Studio\Game\" and valueName "Scores\Best" give key
    // "SOFTWARE\Studio\Game\Scores" and name "Best". A name without a backslash stays whole under
    // "SOFTWARE\Studio\Game".
    size_t slash = valueName.rfind('\\');
    if (slash == std::string::npos)
    {
        *name = valueName;
        return;
    }
    key->append("\\").append(valueName, 0, slash);
    *name = valueName.substr(slash + 1);
}

// Each call opens a new store on the default path; every operation below builds its own.
SettingsStore Store()
{
    return SettingsStore(SettingsStore::DefaultPath());
}
} // namespace

// ---- Value operations ----

bool VexaAppBase::RegistryWrite(const std::string& valueName, uint32_t type, const uint8_t* data,
                                uint32_t length)
{
    // With no settings key set, or with null data and a nonzero length, nothing is written and
    // false is returned.
    if (mRegKey.empty() || (data == nullptr && length > 0))
        return false;
    // Playback leaves the store alone and answers as the recorded run was answered.
    if (mPlayingDemoBuffer)
    {
        // After a manual shutdown, playback reports success without taking a demo command.
        if (mManualShutdown)
            return true;
        PrepareDemoCommand(true);
        mDemoNeedsCommand = true;
        VEXA_ASSERT(!mDemoIsShortCmd);
        VEXA_ASSERT(mDemoCmdNum == DEMO_REGISTRY_WRITE);
        // The single recorded bit is the recorded run's result.
        return mDemoBuffer.ReadNumBits(1, false) != 0;
    }
    std::string key;
    std::string name;
    SplitValueName(mRegKey, valueName, &key, &name);
    // Only the bytes reach the store; the type argument is not passed on.
    const bool written = Store().Write(key, name, data, length);
    if (mRecordingDemoBuffer)
    {
        WriteDemoCommand(DEMO_REGISTRY_WRITE);
        mDemoBuffer.WriteNumBits(written ? 1 : 0, 1);
    }
    return written;
}

bool VexaAppBase::RegistryWriteString(const std::string& valueName, const std::string& text)
{
    // Stores the text's bytes without a terminator; RegistryReadString adds one when reading.
    return RegistryWrite(valueName, 0, reinterpret_cast<const uint8_t*>(text.data()),
                         static_cast<uint32_t>(text.size()));
}

bool VexaAppBase::RegistryWriteInteger(const std::string& valueName, int32_t value)
{
    uint8_t bytes[4];
    // The four bytes are in the machine's native order, which RegistryReadInteger copies back as
    // they are.
    std::memcpy(bytes, &value, sizeof(bytes));
    return RegistryWrite(valueName, 0, bytes, sizeof(bytes));
}

bool VexaAppBase::RegistryWriteBoolean(const std::string& valueName, bool value)
{
    // Stored as integer 0 or 1; RegistryReadBoolean treats any nonzero value as true.
    return RegistryWriteInteger(valueName, value ? 1 : 0);
}

// On entry *length is the capacity of data; on success it is the count of bytes copied. root is
// not used. A stored value longer than the capacity is cut to it and still succeeds. In playback,
// a recorded value longer than the capacity fails instead.
bool VexaAppBase::RegistryReadKey(const std::string& valueName, uint32_t* type, uint8_t* data,
                                  uint32_t* length, void* root)
{
    if (mRegKey.empty() || length == nullptr || (data == nullptr && *length > 0))
        return false;
    // Playback gives the recorded value, whatever the store holds now.
    if (mPlayingDemoBuffer)
    {
        if (mManualShutdown)
            return false;
        PrepareDemoCommand(true);
        mDemoNeedsCommand = true;
        VEXA_ASSERT(!mDemoIsShortCmd);
        VEXA_ASSERT(mDemoCmdNum == DEMO_REGISTRY_READ);
        if (mDemoBuffer.ReadNumBits(1, false) == 0)
            return false;
        // Recorded fields come as success bit, type, length and bytes, the order the recording
        // branch writes them.
        const uint32_t recordedType = static_cast<uint32_t>(mDemoBuffer.ReadLong());
        const int32_t recordedLength = mDemoBuffer.ReadLong();
        if (type != nullptr)
            *type = recordedType;
        if (!DemoHasBytes(recordedLength))
            return false;
        if (static_cast<uint32_t>(recordedLength) > *length)
        {
            // Steps over the recorded bytes so the next command starts in the right place; *length
            // is left as it was.
            mDemoBuffer.mReadBitPos += recordedLength * 8;
            return false;
        }
        mDemoBuffer.ReadBytes(data, recordedLength);
        *length = static_cast<uint32_t>(recordedLength);
        return true;
    }
    std::string key;
    std::string name;
    SplitValueName(mRegKey, valueName, &key, &name);
    std::vector<uint8_t> bytes;
    if (!Store().Read(key, name, &bytes))
    {
        if (mRecordingDemoBuffer)
        {
            WriteDemoCommand(DEMO_REGISTRY_READ);
            mDemoBuffer.WriteNumBits(0, 1);
        }
        return false;
    }
    // Copies the lesser of capacity and stored size; for example, capacity 5 and a 4-byte value
    // copy 4.
    uint32_t n = static_cast<uint32_t>(std::min<size_t>(*length, bytes.size()));
    if (n > 0)
        std::memcpy(data, bytes.data(), n);
    *length = n;
    if (mRecordingDemoBuffer)
    {
        WriteDemoCommand(DEMO_REGISTRY_READ);
        mDemoBuffer.WriteNumBits(1, 1);
        // The store read does not set *type, so the value recorded is whatever the caller's
        // variable holds.
        mDemoBuffer.WriteLong(static_cast<int32_t>(type != nullptr ? *type : 0));
        mDemoBuffer.WriteLong(static_cast<int32_t>(n));
        mDemoBuffer.WriteBytes(data, static_cast<int>(n));
    }
    return true;
}

bool VexaAppBase::RegistryRead(const std::string& valueName, uint32_t* type, uint8_t* data, uint32_t* length)
{
    return RegistryReadKey(valueName, type, data, length, nullptr);
}

bool VexaAppBase::RegistryReadInteger(const std::string& valueName, int32_t* value)
{
    // One byte more than an integer, so that a longer stored value shows as such.
    uint8_t bytes[5];
    uint32_t length = sizeof(bytes);
    uint32_t type = 0;
    // Any stored size other than exactly 4 counts as missing. For example, a 5-byte value fills
    // the whole buffer and is rejected.
    if (!RegistryRead(valueName, &type, bytes, &length) || length != 4)
        return false;
    std::memcpy(value, bytes, 4);
    return true;
}

bool VexaAppBase::RegistryReadBoolean(const std::string& valueName, bool* value)
{
    int32_t number = 0;
    if (!RegistryReadInteger(valueName, &number))
        return false;
    *value = number != 0;
    return true;
}

bool VexaAppBase::RegistryReadString(const std::string& valueName, std::string* text)
{
    char buffer[1024];
    // One byte is held back for the terminator, so a longer stored string is cut to 1023 bytes.
    uint32_t length = sizeof(buffer) - 1;
    uint32_t type = 0;
    if (!RegistryRead(valueName, &type, reinterpret_cast<uint8_t*>(buffer), &length))
        return false;
    buffer[length] = '\0';
    *text = buffer;
    return true;
}

bool VexaAppBase::RegistryEraseValue(const std::string& valueName)
{
    if (mRegKey.empty())
        return false;
    std::string key;
    std::string name;
    SplitValueName(mRegKey, valueName, &key, &name);
    // Erasing is neither recorded nor replayed: it changes the store even during playback.
    return Store().EraseValue(key, name);
}

bool VexaAppBase::RegistryEraseKey(const std::string& keyName)
{
    if (mRegKey.empty())
        return false;
    // An empty keyName erases the application's whole key.
    std::string key = RemoveTrailingSlash("SOFTWARE\\" + mRegKey);
    if (!keyName.empty())
        key += "\\" + keyName;
    return Store().EraseKey(key);
}

// ---- Standard settings ----

void VexaAppBase::ReadFromRegistry()
{
    // Marks that settings were read, so Shutdown writes them back.
    mReadFromRegistry = true;
    // The RegistryKey property overrides the current key. If neither is set, nothing is read and
    // InProgress is not set.
    mRegKey = GetString("RegistryKey", mRegKey);
    if (mRegKey.empty())
        return;

    int32_t value = 0;
    if (RegistryReadInteger("MusicVolume", &value))
        mMusicVolume = value / 100.0;
    if (RegistryReadInteger("SfxVolume", &value))
        mSfxVolume = value / 100.0;
    if (RegistryReadInteger("Muted", &value))
        mMuteCount = value;
    if (RegistryReadInteger("ScreenMode", &value))
        mIsWindowed = value == 0;
    // These are read straight into the fields; a missing value leaves them unchanged.
    RegistryReadInteger("PreferredX", &mPreferredX);
    RegistryReadInteger("PreferredY", &mPreferredY);
    if (RegistryReadInteger("CustomCursors", &value))
        EnableCustomCursors(value != 0);
    RegistryReadBoolean("WaitForVSync", &mWaitForVSync);
    // An InProgress of 1 left from before means the last run never reached WriteToRegistry, so its
    // shutdown counts as not graceful.
    if (RegistryReadInteger("InProgress", &value))
        mLastShutdownWasGraceful = value == 0;

    // Marks this run as in progress until WriteToRegistry stores 0; a screen saver does not mark
    // it.
    if (!mIsScreenSaver)
        RegistryWriteInteger("InProgress", 1);
}

void VexaAppBase::WriteToRegistry()
{
    RegistryWriteInteger("MusicVolume", static_cast<int32_t>(mMusicVolume * 100));
    RegistryWriteInteger("SfxVolume", static_cast<int32_t>(mSfxVolume * 100));
    // Only muting by the user is saved: auto-mutes are subtracted. For example, a mute count of 2
    // with 1 auto-mute saves 1.
    RegistryWriteInteger("Muted", mMuteCount - mAutoMuteCount >= 1 ? 1 : 0);
    RegistryWriteInteger("ScreenMode", mIsWindowed ? 0 : 1);
    RegistryWriteInteger("PreferredX", mPreferredX);
    RegistryWriteInteger("PreferredY", mPreferredY);
    RegistryWriteInteger("CustomCursors", mCustomCursorsEnabled ? 1 : 0);
    RegistryWriteInteger("InProgress", 0);
    RegistryWriteBoolean("WaitForVSync", mWaitForVSync);
}
} // namespace Vexa
