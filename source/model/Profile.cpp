// GamePlay::Profile: the player's file, the name rule and the record of shown tutorial hints.
#include "model/Profile.h"

#include <algorithm>
#include <cstdlib>

#include "core/Common.h"
#include "data/XMLParser.h"
#include "xmlwriter/XMLWriter.h"

namespace GamePlay
{
namespace
{
constexpr int kLastHintId = 16;
constexpr int kLevelCount = 15;

bool IsLetterName(const std::string& name)
{
    return std::all_of(name.begin(), name.end(),
                       [](char c)
                       {
                           const signed char s = static_cast<signed char>(c);
                           return (s >= 'A' && s <= 'Z') || (s >= 'a' && s <= 'z');
                       });
}

// A name read from a profile file becomes a file name in the per-user folder ("<name>.xml"): it is taken
// when it is one plain file name there (no folder separators, no control bytes, short enough for a file
// name), so that a damaged or crafted file cannot move where the profile is written. An empty name would
// leave a player that can never be saved again; so would one too long for the longest name the game
// writes for it, the temporary file "<name>.xml.<pid>.<count>.tmp" (30 bytes more at most) of a save,
// within the 255 bytes of a file name.
constexpr size_t kMaxFileNameBytes = 225;

bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name.size() <= kMaxFileNameBytes &&
           std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32; });
}
} // namespace

Profile::Profile() : mCurrentLevel(0), mSex(0), mHintsOn(1), mTotalTime(0), mReadDamaged(false) {}

Profile::~Profile() = default;

void Profile::CheckboxChecked(int, bool checked)
{
    SetHints(checked);
}

std::string Profile::PathOf(const std::string& name)
{
    return Vexa::StrFormat("%susers/%s.xml", Vexa::GetAppDataFolder().c_str(), name.c_str());
}

// ---- File ----

int Profile::Save(std::string path)
{
    Vexa::XMLWriter writer;
    if (!writer.OpenFile(path))
        return 0;
    writer.StartElement("Profile");
    writer.StartElement("User");
    writer.WriteAttribute("current_level", mCurrentLevel);
    writer.WriteAttribute("name", mUserName);
    writer.WriteAttribute("hints_on", std::string(mHintsOn == 1 ? "TRUE" : "FALSE"));
    writer.WriteAttribute("time", mTotalTime);
    writer.StopElement();
    writer.StartElement("Hints");
    // An id marked twice is written once: an element may not repeat an attribute name.
    for (size_t i = 0; i < mShownHints.size(); ++i)
    {
        const int id = mShownHints[i];
        if (std::find(mShownHints.begin(), mShownHints.begin() + static_cast<std::ptrdiff_t>(i), id) ==
            mShownHints.begin() + static_cast<std::ptrdiff_t>(i))
            writer.WriteAttribute(Vexa::StrFormat("%i", id), id);
    }
    writer.StopElement();
    writer.StopElement();
    // The writer replaces the old file only when everything was written, so a failure keeps it.
    return writer.CloseFile() ? 1 : 0;
}

int Profile::Load(std::string path)
{
    mShownHints.clear();
    mHintsOn = 1;
    mReadDamaged = false;
    Vexa::XMLParser parser;
    if (!parser.OpenFile(path))
        return 0;
    ParseXML(&parser);
    return 1;
}

void Profile::ParseXML(Vexa::XMLParser* parser)
{
    if (parser == nullptr)
        return;
    Vexa::XMLElement element;
    bool hasUser = false;
    while (parser->NextElement(&element))
    {
        if (element.mType != Vexa::XMLElement::TYPE_START)
            continue;
        if (element.mValue == "User")
        {
            hasUser = true;
            if (HasAttribute(&element, "current_level"))
                mCurrentLevel =
                    std::clamp(std::atoi(element.mAttributes["current_level"].c_str()), 0, kLevelCount);
            // Taken without the letters rule, as long as it stays one file name in the per-user folder.
            if (HasAttribute(&element, "name") && IsPlainFileName(element.mAttributes["name"]))
                mUserName = element.mAttributes["name"];
            if (HasAttribute(&element, "hints_on"))
                mHintsOn = element.mAttributes["hints_on"] == "TRUE" ? 1 : 0;
            if (HasAttribute(&element, "time"))
                mTotalTime = std::atoi(element.mAttributes["time"].c_str());
        }
        else if (element.mValue == "Hints")
        {
            // The map holds the names in text order ("10" before "2").
            for (const auto& attribute : element.mAttributes)
            {
                const int id = std::atoi(attribute.first.c_str());
                if (id >= 0 && id <= kLastHintId)
                    mShownHints.push_back(id);
            }
        }
    }
    // Every file the game writes holds a User element; one without it (an empty file included) is no
    // profile.
    mReadDamaged = parser->HasFailed() || !hasUser;
}

bool Profile::HasAttribute(Vexa::XMLElement* element, std::string name)
{
    return element != nullptr && element->mAttributes.find(name) != element->mAttributes.end();
}

// ---- Players ----

int Profile::LoadUser(std::string name)
{
    if (SetUserName(name) && !name.empty())
    {
        const std::string path = PathOf(name);
        if (Vexa::FileExists(path))
            return Load(path);
    }
    mUserName.clear();
    return 0;
}

int Profile::SaveUser()
{
    if (mUserName.empty())
        return 0;
    Vexa::MkDir(Vexa::GetAppDataFolder() + "users");
    return Save(PathOf(mUserName));
}

int Profile::NewUser(std::string name)
{
    if (!SetUserName(name))
        return 0;
    mShownHints.clear();
    mHintsOn = 1;
    mCurrentLevel = 0;
    mTotalTime = 0;
    return SaveUser();
}

std::string Profile::GetUserName()
{
    return mUserName;
}

int Profile::SetUserName(std::string name)
{
    if (!IsLetterName(name))
        return 0;
    mUserName = name;
    return 1;
}

// ---- Progress ----

int Profile::GetCurrentLevel()
{
    return mCurrentLevel;
}

void Profile::SetCurrentLevel(int level)
{
    mCurrentLevel = level;
}

int Profile::AdvanceLevel(int)
{
    return ++mCurrentLevel;
}

void Profile::SetFemale()
{
    mSex = 1;
}

void Profile::SetMale()
{
    mSex = 0;
}

int Profile::GetSex()
{
    return mSex;
}

int Profile::GetTotalTime()
{
    return mTotalTime;
}

void Profile::ResetProfile()
{
    mCurrentLevel = 0;
    mTotalTime = 0;
    SaveUser();
}

// ---- Tutorial hints ----

void Profile::SetHints(bool on)
{
    mHintsOn = on ? 1 : 0;
}

bool Profile::shouldPlayHint(int id)
{
    return mHintsOn == 1 && std::find(mShownHints.begin(), mShownHints.end(), id) == mShownHints.end();
}

void Profile::removeHintID(int id)
{
    mShownHints.push_back(id);
}
} // namespace GamePlay
