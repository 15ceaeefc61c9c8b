// Game model: the profile and the screen changes the shell asks for.
#include "model/CurrentGameState.h"

#include "app/VexaAppBase.h"
#include "model/Profile.h"
#include "screens/Board.h"
#include "screens/FadeTransition.h"
#include "widgets/WidgetManager.h"

namespace GamePlay
{
CurrentGameState::CurrentGameState(Vexa::Board* board, bool debug)
    : mBoard(board), mProfile(new Profile()), mDebug(debug)
{
}

CurrentGameState::~CurrentGameState()
{
    delete mProfile;
}

void CurrentGameState::Update() {}

Profile* CurrentGameState::GetProfile()
{
    return mProfile;
}

void CurrentGameState::OnElevatorDoorsClosed() {}

void CurrentGameState::OnElevatorDoorsNextLevel()
{
    mProfile->SetCurrentLevel(mProfile->GetCurrentLevel() + 1);
}

void CurrentGameState::OnGameOver()
{
    Vexa::gVexaAppBase->mWidgetManager->AddWidget(new Transitions::FadeTransition());
    if (mBoard != nullptr)
        mBoard->RemoveAllWidgets(false, false);
}

void CurrentGameState::OnGameOverWinScreenFinished()
{
    Vexa::gVexaAppBase->mWidgetManager->AddWidget(new Transitions::FadeTransition());
    if (mBoard != nullptr)
        mBoard->RemoveAllWidgets(false, false);
}

std::string CurrentGameState::GetProfileName()
{
    return mProfile->GetUserName();
}

void CurrentGameState::OnStoryScreenFinished()
{
    Vexa::gVexaAppBase->mWidgetManager->AddWidget(new Transitions::FadeTransition());
    if (mBoard != nullptr)
        mBoard->RemoveAllWidgets(false, false);
}

void CurrentGameState::OnCreditScreenFinished()
{
    Vexa::gVexaAppBase->mWidgetManager->AddWidget(new Transitions::FadeTransition());
    if (mBoard != nullptr)
        mBoard->RemoveAllWidgets(false, false);
}

void CurrentGameState::OnHighScoresScreenFinished()
{
    Vexa::gVexaAppBase->mWidgetManager->AddWidget(new Transitions::FadeTransition());
    if (mBoard != nullptr)
        mBoard->RemoveAllWidgets(false, false);
}

void CurrentGameState::OptionsDialogDone(int) {}
} // namespace GamePlay
