// GamePlay::CurrentGameState: the level file "data/levels/<name>.xml", and GamePlay::FactsDB, the facts
// file a level names.
//
// Level file:
//   <Level total_items="42" story_screen="images/story" story_screen2="...">
//     <Map> ... </Map>                         the hallway (GameScreens::Map)
//     <Facts path="data/facts/....xml"/>
//     <MiniGames puzzle="" fly="" .../>         the games to win in the hall (values not read)
//   </Level>
// Facts file: any root; each <Fact text="..."/> adds its text, entity-decoded once more, in file order.
#include "model/CurrentGameState.h"

#include <cstdlib>

#include "MacFile.h"
#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "data/XMLParser.h"
#include "hallway/Map.h"
#include "minigames/minigameshall.h"
#include "model/LevelCheck.h"
#include "xmlwriter/XMLWriter.h"

namespace GamePlay
{
namespace
{
std::string LevelPath(const std::string& name)
{
    return Vexa::StrFormat("data/levels/%s.xml", name.c_str());
}
} // namespace

// ---- Facts ----

FactsDB::FactsDB() = default;

void FactsDB::OpenFactsFile(std::string path)
{
    Vexa::XMLParser parser;
    const std::string file = DataFilePath(path);
    if (file.empty() || !parser.OpenFile(file) || parser.HasFailed())
        return;
    mFactsPath = path;
    mFactList.clear();
    Vexa::XMLElement element;
    while (parser.NextElement(&element))
    {
        if (element.mType != Vexa::XMLElement::TYPE_START || element.mValue != "Fact")
            continue;
        auto text = element.mAttributes.find("text");
        if (text != element.mAttributes.end())
            mFactList.push_back(Vexa::XMLDecodeString(text->second));
    }
}

// ---- Level file ----

bool CurrentGameState::LoadLevel(std::string name)
{
    Vexa::XMLParser parser;
    const std::string file = DataFilePath(LevelPath(name));
    if (file.empty() || !parser.OpenFile(file) || parser.HasFailed())
        return false;
    mLevelName = name;
    mLevelLoaded = true;

    Vexa::XMLElement element;
    while (parser.NextElement(&element))
    {
        if (element.mType == Vexa::XMLElement::TYPE_END && element.mValue == "Level")
            break;
        if (element.mType != Vexa::XMLElement::TYPE_START)
            continue;
        if (element.mValue == "Level")
        {
            mItemsLeft = HasAttribute(&element, "total_items")
                             ? std::atoi(element.mAttributes["total_items"].c_str())
                             : 10;
            // Nothing to find: the hallway is complete at once.
            if (mItemsLeft < 1)
                mMap->LevelUp();
            mStoryScreen =
                HasAttribute(&element, "story_screen") ? element.mAttributes["story_screen"] : "images/story";
            mStoryScreen2 =
                HasAttribute(&element, "story_screen2") ? element.mAttributes["story_screen2"] : "";
        }
        else if (element.mValue == "Map")
            mMap->ParseXML(&parser, &element);
        else if (element.mValue == "Facts")
        {
            if (HasAttribute(&element, "path"))
                mFacts.OpenFactsFile(element.mAttributes["path"]);
        }
        else if (element.mValue == "MiniGames")
            mMiniGamesHall->ParseXML(&parser, &element);
    }
    return true;
}

bool CurrentGameState::SaveLevel(std::string name)
{
    Vexa::XMLWriter writer;
    // Written where LoadLevel reads it: the level path is relative to the data folder.
    if (!writer.OpenFile(Mac_WritePath(LevelPath(name))) || writer.HasFailed())
        return true;
    writer.StartElement("Level");
    writer.WriteAttribute("story_screen", mStoryScreen);
    writer.WriteAttribute("total_items", Vexa::StrFormat("%d", mItemsLeft));
    mMap->WriteXML(&writer);
    writer.StartElement("Facts");
    writer.WriteAttribute("path", mFacts.mFactsPath);
    writer.StopElement();
    mMiniGamesHall->WriteXML(&writer);
    writer.StopElement();
    writer.CloseFile();
    return true;
}

bool CurrentGameState::LevelDataWhole(const std::string& levelName)
{
    if (mDataDamaged)
        return false;
    const std::string damage = LevelCheck::Check(levelName);
    if (damage.empty())
        return true;
    mDataDamaged = true;
    Vexa::gVexaAppBase->ShowDataError(damage);
    return false;
}

bool CurrentGameState::HasAttribute(Vexa::XMLElement* element, std::string name)
{
    return element != nullptr && element->mAttributes.find(name) != element->mAttributes.end();
}
} // namespace GamePlay
