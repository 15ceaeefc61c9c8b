// Fixtures of the editor tests: one game application for the whole program on a private copy of the demo
// data folder (so that saved rooms and levels never touch the build's own), answering modal dialogs by
// script, pickers included; and a board whose game model runs in debug mode, made anew for each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ShellTestSupport.h"
#include "model/CurrentGameState.h"
#include "screens/Board.h"

namespace GameItems
{
class Item;
}

namespace GameScreens
{
class Map;
class RoomViewer;
} // namespace GameScreens

namespace editortest
{
// Answers as ShellTestApp does ("1000" and "1001" press a button, other texts are typed into a prompt),
// and one more kind for the file pickers: "pick:a,b" clicks the lines a and then b of the picker on the
// screen and leaves it open for the next answer. Sounds are recorded, not played.
class EditorApp : public gmtest::ShellTestApp
{
public:
    EditorApp();

    bool UpdateAppStep(bool* updated) override;
    void PlaySample(int soundId) override { mSounds.push_back(soundId); }

    // The lines of the pickers shown since the last answer script was set, one list per picker.
    std::vector<std::vector<std::string>> mPickerLines;
    std::vector<int> mSounds;
};

EditorApp& App();

// An item's position as a pair, for comparisons.
std::pair<int, int> Pos(GameItems::Item* item);

// The program's private data folder (a copy of the demo data), without a trailing '/'.
std::string Data();

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Queues answers for the next modal dialogs.
    void Answer(const std::vector<std::string>& answers);
    // The dialogs answered since the last call ("header | lines").
    std::vector<std::string> Asked();
    // The room file read into a room of the debug-mode model and shown, in room creation mode.
    GameScreens::RoomViewer* EnterRoom(const std::string& path);
    // The hallway shown as the debug menu shows it: editing the map (true) or the rooms.
    GameScreens::Map* ShowMap(bool editMap);
    // Mouse and keys through the widget manager; Control held while control is set.
    void Click(int x, int y);
    void Drag(int x, int y);
    void Key(int key, bool control = false);
    void Wheel(int delta, bool control = false);
    void Tick(int n = 1);
    // Draws the whole screen into the application's memory screen and leaves it among the artefacts.
    void Shot(const std::string& fileName);
    // Leaves the Control key down or up.
    void HoldControl(bool down);

    // A plain item of the demo's pictures, named name, at (x, y).
    static GameItems::Item* NewItem(const std::string& name, int x, int y);

    std::string mFolder; // the per-user folder, ending in '/'
    Vexa::Board* mBoard = nullptr;
    GamePlay::CurrentGameState* mModel = nullptr;
};
} // namespace editortest
