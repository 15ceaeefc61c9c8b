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
        // Each place names a file of the data folder, or none: a path that reaches outside it is not
        // tried.
        const std::string inData = DataFilePath(path->second);
        const std::string inMusic = DataFilePath("music/" + path->second);
        if (mMusicInterface != nullptr && (inData.empty() || !mMusicInterface->LoadMusic(songId, inData)) &&
            !inMusic.empty())
            mMusicInterface->LoadMusic(songId, inMusic);
        // Counted whether or not a file was found: the bar's total has one step per song.
        mCompletedLoadingThreadTasks++;
    }
}
} // namespace Vexa
