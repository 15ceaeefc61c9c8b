// The game's application class.
#include "shell/GameApp.h"

#include "app/SEHCatcher.h"
#include "tamriklib/SoundPlayer.h"

namespace Vexa
{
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
    delete mSoundPlayer;
}

void GameApp::Init()
{
    VexaAppBase::Init();
}

void GameApp::PlaySample(int soundId)
{
    mSoundPlayer->Play(soundId, 1);
}

void GameApp::UpdateFrames()
{
    mSoundPlayer->Update();
    VexaAppBase::UpdateFrames();
}

void GameApp::OnTransitionChangeScreen() {}
void GameApp::ParseMusicXML() {}
} // namespace Vexa
