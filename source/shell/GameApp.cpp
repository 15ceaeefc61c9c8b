// The game's application class: defaults, start-up, the loading thread and the logo sequence.
#include "shell/GameApp.h"

#include "app/SEHCatcher.h"
#include "display/DDImage.h"
#include "resids/Res.h"
#include "resources/ResourceManager.h"
#include "screens/Board.h"
#include "screens/DevPubTransition.h"
#include "screens/ElevatorTransition.h"
#include "screens/FadeTransition.h"
#include "screens/TitleScreen.h"
#include "sound/SoundManager.h"
#include "statereport/StateReport.h"
#include "tamriklib/SoundPlayer.h"
#include "widgets/Dialog.h"
#include "widgets/WidgetManager.h"

namespace Vexa
{
int gNumDevCredits = 2;
Image* aPubLogo = nullptr;

namespace
{
// Resource groups loaded on the loading thread, in loading order.
const char* const kLoadingGroups[] = {"Game", "OptionsDlg", "User_TopPlayers", "MainMenu"};
// Song elements of the music list, each one step of the bar.
constexpr int kNumSongs = 10;
} // namespace

GameApp::GameApp()
{
    mProdName = "Gravemont";
    mProductVersion = "1.1";
    mCompanyName = "Quarnel Games";
    mFullCompanyName = mCompanyName;
    mTitle = mProdName + " - " + mProductVersion;
    mRegKey = mCompanyName + "\\Gravemont";
    mWidth = 800;
    mHeight = 600;
    mFullScreenBits = 32;
    mIsWindowed = false;
    mRefreshPacedUpdates = true;
    mDebugKeysEnabled = false;
    SEHCatcher::mShowUI = false;
    mSoundPlayer = new TamrikLib::SoundPlayer(this);
}

GameApp::~GameApp()
{
    if (mSoundManager != nullptr)
        mSoundManager->StopAllSounds();
    if (mBoard != nullptr)
    {
        mWidgetManager->RemoveWidget(mBoard);
        delete mBoard;
        mBoard = nullptr;
    }
    if (mTitleScreen != nullptr)
    {
        mWidgetManager->RemoveWidget(mTitleScreen);
        delete mTitleScreen;
        mTitleScreen = nullptr;
    }
    delete mSoundPlayer;
    mSoundPlayer = nullptr;
    // Transitions still playing own themselves and would only have deleted themselves at their end.
    const WidgetList topLevel = mWidgetManager->mWidgets;
    for (Widget* widget : topLevel)
        if (dynamic_cast<Transitions::DevPubTransition*>(widget) != nullptr ||
            dynamic_cast<Transitions::FadeTransition*>(widget) != nullptr ||
            dynamic_cast<Transitions::ElevatorTransition*>(widget) != nullptr)
        {
            mWidgetManager->RemoveWidget(widget);
            SafeDeleteWidget(widget);
        }
    mWidgetManager->RemoveAllWidgets(false, false);
    // Screens taken off with the board queue themselves for deletion too: all go before the resources
    // they draw with.
    ProcessSafeDeleteList();
    mResourceManager->DeleteResources("");
}

void GameApp::ButtonPress(int) {}

void GameApp::UpdateFrames()
{
    mSoundPlayer->Update();
    VexaAppBase::UpdateFrames();
    StateReport::Tick(this);
}

void GameApp::MakeWindow()
{
    VexaAppBase::MakeWindow();
}

Dialog* GameApp::NewDialog(int dialogId, bool isModal, const std::string& header, const std::string& lines,
                           const std::string& footer, int buttonMode)
{
    return VexaAppBase::NewDialog(dialogId, isModal, header, lines, footer, buttonMode);
}

void GameApp::PlaySample(int soundId)
{
    mSoundPlayer->Play(soundId, 1);
}

void GameApp::FailStart()
{
    mShutdownRequested = true;
    mExitStatus = 1;
    ShowResourceError(false);
    DoExit(mExitStatus);
}

void GameApp::ShowDataError(const std::string& error)
{
    mExitStatus = 1;
    VexaAppBase::ShowDataError(error);
}

// ---- Start-up ----

void GameApp::Init()
{
    VexaAppBase::Init();
    if (mShutdown)
        return;
    if (CheckForVista())
        MkDir(GetAppDataFolder());

    LoadProperties();
    // A manifest that cannot be read ends the program as a failed start.
    if (!mResourceManager->ParseResourcesFile("properties\\resources.xml"))
        FailStart();

    if (!mResourceManager->LoadResources("Init") || !ExtractInitResources(mResourceManager))
        FailStart();

    mTitleScreen = new TitleScreen(this);
    mTitleScreen->Resize(0, 0, mWidth, mHeight);
    mTitleScreen->Init();
    mWidgetManager->AddWidget(mTitleScreen);

    mNumLoadingThreadTasks = mResourceManager->GetNumResources("Game") +
                             mResourceManager->GetNumResources("OptionsDlg") +
                             mResourceManager->GetNumResources("MainMenu") +
                             mResourceManager->GetNumResources("User_TopPlayers") + kNumSongs;
}

// ---- Loading thread ----

void GameApp::LoadingThreadProc()
{
    for (const char* group : kLoadingGroups)
    {
        mResourceManager->StartLoadResources(group);
        while (mResourceManager->LoadNextResource())
        {
            // The title screen notices the new count in its next update and redraws its bar.
            mCompletedLoadingThreadTasks++;
            if (mShutdown)
                return;
        }
        if (mResourceManager->HadError())
            ShowResourceError(false);
    }

    if (mResourceManager->HadError())
        ShowResourceError(false);
    if (!mResourceManager->HadError() && ExtractGameResources(mResourceManager) &&
        ExtractOptionsDlgResources(mResourceManager) && ExtractUser_TopPlayersResources(mResourceManager) &&
        ExtractMainMenuResources(mResourceManager))
    {
        ParseMusicXML();
        return;
    }
    // The program cannot go on without its resources: it ends in order once the main loop sees the
    // request, with a failure status.
    ShowResourceError(false);
    mExitStatus = 1;
    mShutdownRequested = true;
}

void GameApp::LoadingThreadCompleted()
{
    VexaAppBase::LoadingThreadCompleted();
    if (mShutdownRequested || mTitleScreen == nullptr)
        return;
    mTitleScreen->LoadingComplete();
    if (mTitleScreen != nullptr)
        mTitleScreen->MarkDirty();
}

// ---- Logo sequence ----

void GameApp::TitleScreenIsFinished()
{
    mBoard = new Board(this, false);
    mBoard->Resize(0, 0, mWidth, mHeight);
    auto* logo = new Transitions::DevPubTransition(this);
    mWidgetManager->AddWidget(logo);
}

void GameApp::OnTransitionChangeScreen()
{
    gNumDevCredits--;
    if (gNumDevCredits == 1)
    {
        if (mTitleScreen != nullptr)
        {
            mWidgetManager->RemoveWidget(mTitleScreen);
            SafeDeleteWidget(mTitleScreen);
            mTitleScreen = nullptr;
        }
        aPubLogo = GetImage("images/logo1", true);
        auto* logo = new Transitions::DevPubTransition(this);
        logo->mImage = aPubLogo;
        mWidgetManager->AddWidget(logo);
    }
    else if (gNumDevCredits == 0)
    {
        delete aPubLogo;
        aPubLogo = nullptr;
        if (mBoard != nullptr)
            mWidgetManager->AddWidget(mBoard);
    }
}

// ---- Focus ----

void GameApp::GotFocus()
{
    VexaAppBase::GotFocus();
    if (mBoard != nullptr)
        mBoard->Pause(false);
}

void GameApp::LostFocus()
{
    VexaAppBase::LostFocus();
    if (mBoard != nullptr)
        mBoard->Pause(true);
}
} // namespace Vexa
