// The game's application class.
#include "shell/GameApp.h"

#include "app/SEHCatcher.h"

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
}

GameApp::~GameApp() = default;

void GameApp::Init()
{
    VexaAppBase::Init();
}

void GameApp::OnTransitionChangeScreen() {}
void GameApp::ParseMusicXML() {}
} // namespace Vexa
