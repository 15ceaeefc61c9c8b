// GameScreens::CreditScreen: the credits page and the click back.
#include "screens/CreditScreen.h"

#include "app/VexaAppBase.h"
#include "graphics/Graphics.h"
#include "model/CurrentGameState.h"
#include "resids/Res.h"

namespace GameScreens
{
CreditScreen::CreditScreen(GamePlay::CurrentGameState* gameState) : mGameState(gameState) {}

void CreditScreen::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::AddedToManager(manager);
    Resize(0, 0, Vexa::gVexaAppBase->mWidth, Vexa::gVexaAppBase->mHeight);
}

void CreditScreen::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::RemovedFromManager(manager);
    Vexa::gVexaAppBase->SafeDeleteWidget(this);
}

void CreditScreen::Draw(Vexa::Graphics* g)
{
    g->SetColor(Vexa::Color::Black);
    g->FillRect(0, 0, mWidth, mHeight);
    if (Vexa::FONT_CLOCK == nullptr)
        return;
    g->SetFont(Vexa::FONT_CLOCK);
    g->SetColor(Vexa::Color::White);
    g->WriteString(Vexa::gVexaAppBase->mTitle, 0, mHeight / 2, mWidth, 0);
}

void CreditScreen::MouseUp(int, int, int button, int)
{
    if (button == 0 && mGameState != nullptr)
        mGameState->OnCreditScreenFinished();
}
} // namespace GameScreens
