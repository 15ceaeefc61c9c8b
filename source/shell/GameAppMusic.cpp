// The music list: "properties/music.xml" binds the game's song ids to music files.
//
// Any XML document: every start tag named after a song (below, names compared exactly) is an entry,
// wherever it stands; its attribute "path" names the file relative to the data folder or to its
// "music/" subfolder. Other elements, attributes and text are ignored.

#include "MacFile.h"
#include "data/XMLParser.h"
#include "shell/GameApp.h"
#include "sound/MusicInterface.h"

namespace Vexa
{
namespace
{
const char* const kSongNames[] = {"MainMenu", "Credits", "Hallway",  "Puzzle",    "Match3",
                                  "Ropes",    "FlyGame", "FishGame", "SimonSays", "LastItem"};

// Song id of an element name, or -1.
int SongId(const std::string& name)
{
    for (int id = 0; id < static_cast<int>(sizeof(kSongNames) / sizeof(kSongNames[0])); ++id)
        if (name == kSongNames[id])
            return id;
    return -1;
}
} // namespace

void GameApp::ParseMusicXML()
{
    std::string base = GetDataFolder();
    if (base.empty())
        return;
    if (base.back() != '/')
        base += '/';

    XMLParser parser;
    if (!parser.OpenFile("properties/music.xml") || parser.HasFailed())
        return;

    XMLElement element;
    while (parser.NextElement(&element))
    {
        if (element.mType != XMLElement::TYPE_START)
            continue;
        const int songId = SongId(element.mValue);
        if (songId < 0)
            continue;
        auto path = element.mAttributes.find("path");
        if (path == element.mAttributes.end())
            continue;
        if (mMusicInterface != nullptr && !mMusicInterface->LoadMusic(songId, base + path->second))
            mMusicInterface->LoadMusic(songId, base + "music/" + path->second);
        // Counted whether or not a file was found: the bar's total has one step per song.
        mCompletedLoadingThreadTasks++;
    }
}
} // namespace Vexa
