// Helpers of the menu, dialog and screen tests: a game application whose modal waits run a script, and the
// pictures, fonts and sound ids those screens use, made in memory.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "sound/MusicInterface.h"

namespace Vexa
{
class Dialog;
class Font;
class Image;
} // namespace Vexa

namespace gmtest
{
// Records what the screens ask of the music.
class RecordingMusic : public Vexa::MusicInterface
{
public:
    bool IsPlaying(int songId) override { return songId == mPlaying; }
    void FadeOutAll(bool stopSong, double speed) override;
    void FadeIn(int songId, int offset, double speed, bool noLoop) override;

    int mPlaying = -1;
    std::vector<std::string> mCalls;
};

// A headless game application in which every step of a modal wait is one update (the end of loading
// noticed, UpdateF, the deferred deletions of that depth) preceded by a call of the script, which answers
// the dialogs. The waits end when the script calls Stop. It records the effects played, the screen-mode
// switches asked for and owns a RecordingMusic.
class ScriptedApp : public ShellTestApp
{
public:
    ScriptedApp();
    ~ScriptedApp() override;

    bool UpdateAppStep(bool* updated) override;
    using ShellTestApp::PlaySample;
    void PlaySample(int soundId) override;
    using ShellTestApp::SwitchScreenMode;
    void SwitchScreenMode(bool wantWindowed, bool is3d, bool force) override;

    // The script: called before each step of a wait with the number of steps run so far.
    std::function<void(int step)> mScript;
    void Stop() { mStopped = true; }
    // The dialog registered under the id, or null.
    Vexa::Dialog* Dialog(int id);
    // Types the text into the focus widget, one character at a time.
    void Type(const std::string& text);
    // Releases the dialog's button (1000 or 1001) the way a click does.
    void Click(int dialogId, int buttonId);

    int mSteps = 0;
    bool mStopped = false;
    std::vector<int> mSamples;
    std::vector<bool> mModeSwitches; // the windowed flag of each switch
    RecordingMusic* mMusic;          // owned by the application as its music interface
};

// A new folder of the test's own that is the working folder, where data paths are read, while it lives.
class WorkingFolder
{
public:
    explicit WorkingFolder(const std::string& name);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    // Writes a file under the folder, making its folders; the path uses '/'.
    void Write(const std::string& relative, const std::string& bytes);

    std::string mPath;

private:
    std::string mPrevious;
};

// The pictures, fonts and sound ids of the menus and screens while in scope: each picture a solid colour
// of a size of its own (see the source for the sizes), the fonts system fonts, the thunder, click and
// mouse-over sounds the ids 101 to 105. Everything is set back to null (0) at the end.
class MenuResources
{
public:
    MenuResources();
    ~MenuResources();
    MenuResources(const MenuResources&) = delete;
    MenuResources& operator=(const MenuResources&) = delete;

    static constexpr int kThunderLoud = 101;
    static constexpr int kThunderSoft = 102;
    static constexpr int kThunderRoll = 103;
    static constexpr int kClick = 104;
    static constexpr int kOver = 105;

    std::unique_ptr<Vexa::Font> mFont;
    std::unique_ptr<Vexa::Font> mBigFont;

private:
    std::vector<std::unique_ptr<Vexa::MemoryImage>> mImages;
    std::vector<Vexa::Image**> mImageGlobals;
};
} // namespace gmtest
