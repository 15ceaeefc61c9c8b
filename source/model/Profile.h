// GamePlay::Profile: one player's profile: name, level reached, play time, the tutorial-hint switch and the
// tutorial hints already shown; kept in the per-user folder as "users/<name>.xml".
//
// Profile file (written by the XML writer: one element per line, children indented by a tab, no
// declaration):
//   <Profile>
//   	<User current_level="%d" name="<name>" hints_on="TRUE|FALSE" time="%d"/>
//   	<Hints 3="3" 12="12"/>          one attribute per shown hint, named and valued by its id (an id
//                                   marked twice is written once)
//   </Profile>
// Reading visits every start tag wherever it stands and looks only at User and Hints. The file's name is
// taken when it is one plain file name (not empty, at most 225 bytes, no '/', '\' or control byte), since
// it names the files the profile then saves to; names the player gives are letters A-Z and a-z only.
// "current_level" is held to 0..15; only the exact text "TRUE" turns hints on; hint ids outside 0..16 are
// dropped. The sex is held in memory only. A file that opens but holds no player (a syntax error, or no User
// element) is read as far as it goes and noted as damaged; what to do with it is the game model's choice.
#pragma once

#include <string>
#include <vector>

#include "widgets/CheckboxListener.h"

namespace Vexa
{
class XMLElement;
class XMLParser;
} // namespace Vexa

namespace GamePlay
{
// Main thread only. The game model owns one for the whole run; short-lived ones serve changes to another
// player's file.
class Profile : public Vexa::CheckboxListener
{
public:
    std::string mUserName; // one plain file name; empty: no player
    int mCurrentLevel;     // 0-based; the game plays 0 to 14, 15 means the game was finished
    int mSex;              // 0 male, 1 female
    int mHintsOn;          // 1 on, 0 off
    int mTotalTime;        // seconds played; the game model adds one per second of updates
    std::vector<int> mShownHints;
    bool mReadDamaged; // the file last loaded had a syntax error or no User element

    Profile();

    // Tutorial-hint switch of the options' check box, whatever its id.
    void CheckboxChecked(int id, bool checked) override;
    virtual ~Profile();

    // Writes the file at path; 1 when it was written and moved into place, 0 otherwise.
    virtual int Save(std::string path);
    // Empties the shown hints, turns hints on, then reads the file at path; 1 when the file opened (damaged
    // or not: mReadDamaged tells).
    virtual int Load(std::string path);
    virtual void ParseXML(Vexa::XMLParser* parser);
    virtual bool HasAttribute(Vexa::XMLElement* element, std::string name);
    // Loads "users/<name>.xml" of the per-user folder; a letters-only name in the file replaces the one
    // asked for. A refused or empty name, or no such file: 0 and the name becomes empty.
    virtual int LoadUser(std::string name);
    // Saves under the current name; 0 with an empty name or when the file could not be written.
    virtual int SaveUser();
    // A new player under that name (level 0, no time, hints on, none shown), saved at once; a refused name
    // changes nothing and gives 0.
    virtual int NewUser(std::string name);
    virtual std::string GetUserName();
    // 1 and the name set when every byte is a letter A-Z or a-z (the empty name included); else 0.
    virtual int SetUserName(std::string name);
    virtual int GetCurrentLevel();
    virtual void SetCurrentLevel(int level);
    // One level further; returns the new level (the argument is not used).
    virtual int AdvanceLevel(int secondsLeft);
    virtual void SetFemale();
    virtual void SetMale();
    virtual int GetSex();
    virtual int GetTotalTime();
    // Back to level 0 with no play time, then saved; the hint settings stay.
    virtual void ResetProfile();
    virtual void SetHints(bool on);
    // True when hints are on and the id has not been shown.
    virtual bool shouldPlayHint(int id);
    // Records the id as shown (appended as it comes).
    virtual void removeHintID(int id);

    // The path of a player's profile file in the per-user folder.
    static std::string PathOf(const std::string& name);
};
} // namespace GamePlay
