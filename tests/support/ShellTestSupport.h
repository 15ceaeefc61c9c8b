// Helpers of the shell screen tests: a headless game application with a memory screen, a recording game
// model, and small pictures made in memory.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "graphics/MemoryImage.h"
#include "model/CurrentGameState.h"
#include "screens/Board.h"
#include "shell/GameApp.h"

namespace gmtest
{
// A memory screen that also records its mirrored draws (memory images do not draw mirrored; the
// display's images do): the destination, source and clip rectangles of each call.
class MirrorRecordingImage : public Vexa::MemoryImage
{
public:
    struct MirrorDraw
    {
        Vexa::TRect<int> mDest;
        Vexa::TRect<int> mSrc;
        Vexa::TRect<int> mClip;
    };
    void StretchBltMirror(Vexa::Image* image, const Vexa::TRect<int>& destRect,
                          const Vexa::TRect<int>& srcRect, const Vexa::TRect<int>& clipRect,
                          const Vexa::Color& color, int drawMode, bool fastStretch) override
    {
        mMirrorDraws.push_back({destRect, srcRect, clipRect});
    }
    std::vector<MirrorDraw> mMirrorDraws;
};

// The game application without window or sound, its widget manager drawing into an 800 x 600 memory
// image; the shell's property texts are their own ids. It becomes gVexaAppBase for its lifetime.
//
// Nothing waits on a person: while a modal dialog waits for its answer, each step of the loop answers the
// newest one from mAnswers ("1000" or "1001" for a button; any other text is typed into a prompt and
// confirmed). With no answer queued, a dialog with two buttons gets 1001 (no, cancel) and any other 1000.
// Every dialog answered is recorded in mAsked as its header, " | ", its lines.
class ShellTestApp : public Vexa::GameApp
{
public:
    ShellTestApp();
    ~ShellTestApp() override;

    bool UpdateAppStep(bool* updated) override;

    std::deque<std::string> mAnswers;
    std::vector<std::string> mAsked;

    // One update of the main loop (the end of loading noticed first), then UpdateF(1), then the deferred
    // deletions.
    void Tick();
    // Draws the widget tree (overlays included) into the screen image.
    void DrawScreen();
    uint32_t ScreenPixel(int x, int y);

    std::unique_ptr<MirrorRecordingImage> mScreen;
};

// A game model that records what the shell tells it; it changes no screen. The board starts empty (the
// model's main menu, with its first-start profile prompt, is taken off again).
class RecordingModel : public GamePlay::CurrentGameState
{
public:
    explicit RecordingModel(Vexa::Board* board) : GamePlay::CurrentGameState(board, false)
    {
        mFirstStart = false;
        if (board != nullptr)
            board->RemoveAllWidgets(false, false);
    }

    void Update() override { mCalls.push_back("Update"); }
    void OnElevatorDoorsClosed() override { mCalls.push_back("OnElevatorDoorsClosed"); }
    void OnElevatorDoorsNextLevel() override { mCalls.push_back("OnElevatorDoorsNextLevel"); }
    void OnGameOver() override { mCalls.push_back("OnGameOver"); }
    void OnGameOverWinScreenFinished() override { mCalls.push_back("OnGameOverWinScreenFinished"); }

    int Count(const std::string& call) const;

    std::vector<std::string> mCalls;
};

// True when every channel of the two 0xAARRGGBB words differs by at most 2 (blending
// opaque pixels through 8-bit arithmetic may lose one step).
bool NearColor(uint32_t actual, uint32_t expected);

// A picture of one opaque colour (0xAARRGGBB), cut into columns x rows cels.
std::unique_ptr<Vexa::MemoryImage> SolidImage(int width, int height, uint32_t argb, int columns = 1,
                                              int rows = 1);
} // namespace gmtest
