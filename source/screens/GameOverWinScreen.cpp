// Closing screen: picture pages fading on clicks, then "The End" burning over the particle effect.
#include "screens/GameOverWinScreen.h"

#include "app/VexaAppBase.h"
#include "credits/FadeCreditAnim.h"
#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "kelvparticles/kelvParticleManager.h"
#include "model/CurrentGameState.h"
#include "resids/Res.h"
#include "widgets/HyperlinkWidget.h"

namespace GameScreens
{
// The link is built hidden and disabled, and nothing in this file shows or enables it; its id 0 is
// the same id that ButtonPress passes on to the game model.
GameOverWinScreen::GameOverWinScreen(GamePlay::CurrentGameState* gameState) : mGameState(gameState)
{
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    mContinueLink = new Vexa::HyperlinkWidget(0, this);
    if (Vexa::FONT_DEFAULT != nullptr)
        mContinueLink->SetFont(Vexa::FONT_DEFAULT);
    mContinueLink->Resize(652, 565, 100, 25);
    mContinueLink->mLabel = app->GetString("IDS_CONTINUE");
    mContinueLink->mUnderlineSize = 0;
    mContinueLink->mColor = Vexa::Color::White;
    mContinueLink->mOverColor = Vexa::Color(170, 170, 255);
    mContinueLink->SetVisible(false);
    mContinueLink->SetDisabled(true);

    mPage1Image = app->GetImage("images/Game Over Win/page_1", true);
    mPage2Image = app->GetImage("images/Game Over Win/page_2", true);

    // Init runs once here, so the animation is ready before Update first calls its Update on page
    // 2.
    mClosingText = new Credits::FadeCreditAnim("", "The End");
    mClosingText->Init();

    // The effect starts fully developed: 50 seconds of it run before the first frame.
    mParticles = new Kelv::kelvParticleManager(20.0f);
    mParticles->SpawnPS("data\\Particles\\game_over_win.psi", nullptr);
    for (int step = 0; step <= 5000; ++step)
        mParticles->Update(0.01f);
}

GameOverWinScreen::~GameOverWinScreen()
{
    delete mClosingText;
    delete mContinueLink;
    delete mPage1Image;
    delete mPage2Image;
    // KillAll stops the systems started by SpawnPS before the manager itself is deleted.
    mParticles->KillAll();
    delete mParticles;
}

void GameOverWinScreen::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::AddedToManager(manager);
    // Covering the whole application window lets MouseUp receive a click anywhere on it.
    Resize(0, 0, Vexa::gVexaAppBase->mWidth, Vexa::gVexaAppBase->mHeight);
    AddWidget(mContinueLink);
}

void GameOverWinScreen::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::RemovedFromManager(manager);
    RemoveWidget(mContinueLink);
    // The screen queues its own deletion, so a removed screen is never shown again; the link is
    // detached first, while the screen still exists.
    Vexa::gVexaAppBase->SafeDeleteWidget(this);
}

void GameOverWinScreen::Update()
{
    Vexa::Widget::Update();
    mParticles->Update(0.01f);
    switch (mFadePhase)
    {
    case 1:
        // A fade-out at 2 per tick from 255 drops below 1 after 128 ticks; the page then advances,
        // but never past 2, and phase 0 fades the next picture in from 0.
        mAlpha -= 2;
        if (mAlpha < 1)
        {
            mFadePhase = 0;
            mAlpha = 0;
            if (mPage < 2)
                mPage++;
        }
        break;
    case 2:
        // Only page 2 animates in this phase; on pages 0 and 1 the picture holds until a click.
        if (mPage == 2 && mClosingText != nullptr)
        {
            mClosingText->Update();
            if (!mClosingText->isPlaying())
            {
                // Once the burn has played out, ButtonPress(0) tells the model, and page 3 stops
                // this branch and any further clicks.
                ButtonPress(0);
                mPage = 3;
            }
        }
        break;
    case 0:
        // Page 2 has no picture to fade, so it goes straight to holding, and the closing text
        // starts on the next tick.
        if (mPage == 2)
            mFadePhase = 2;
        else
        {
            mAlpha += 2;
            // From 0, 128 ticks of 2 reach 256, which is clamped to 255.
            if (mAlpha > 254)
            {
                mFadePhase = 2;
                mAlpha = 255;
            }
        }
        break;
    default:
        break;
    }
}

void GameOverWinScreen::Draw(Vexa::Graphics* g)
{
    Vexa::GraphicsAutoState state(g);
    g->SetColor(Vexa::Color::Black);
    g->FillRect(0, 0, mWidth, mHeight);
    // The particles are rendered only when the renderer reports 3D; the black fill is drawn either
    // way.
    if (g->Is3D())
        mParticles->Render(g);
    if (mPage == 0 || mPage == 1)
    {
        // With colorizing on, the alpha of this white colour scales the picture's opacity, which
        // is how the fades show.
        g->SetColor(Vexa::Color(255, 255, 255, mAlpha));
        g->SetColorizeImages(true);
    }
    else if (mPage == 2)
        g->SetColorizeImages(false);

    if (mPage == 0)
        g->DrawImage(mPage1Image, 0, 0);
    else if (mPage == 1)
        g->DrawImage(mPage2Image, 0, 0);
    else if (mPage == 2 && mClosingText != nullptr)
        mClosingText->Draw(g);
}

void GameOverWinScreen::MouseUp(int, int, int, int)
{
    if (mPage == 3)
        return;
    switch (mFadePhase)
    {
    case 0:
        // A click during a fade-in jumps to full opacity; the next Update pushes it past 254 and
        // holds the page.
        mAlpha = 255;
        break;
    case 1:
        // A click during a fade-out empties it; the next Update drops below 1 and advances the
        // page.
        mAlpha = 0;
        break;
    case 2:
        if (mPage < 2)
        {
            // A held picture starts fading out from full opacity.
            mFadePhase = 1;
            mAlpha = 255;
        }
        else
        {
            // The closing text has no handling of its own for a click: it always plays to its end.
            ButtonDepress(0);
        }
        break;
    default:
        break;
    }
}

void GameOverWinScreen::ButtonPress(int id)
{
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_MOUSE_CLICK);
    // Only id 0 reaches the model, whether it comes from the link or from Update's own call.
    if (id == 0 && mGameState != nullptr)
        mGameState->OnGameOverWinScreenFinished();
}

void GameOverWinScreen::ButtonMouseEnter(int)
{
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_MOUSE_OVER);
}

void GameOverWinScreen::RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                             Vexa::Color color, int justification, Vexa::Color shadowColor,
                                             int)
{
    // The shadow is written with colour codes off, so all of it takes shadowColor; the flag is
    // restored before the real text, so any codes in that text still apply.
    const bool colorCodes = g->mWriteColoredString;
    g->mWriteColoredString = false;
    g->SetColor(shadowColor);
    g->WriteWordWrapped(Vexa::TRect<int>(rect.mX + 2, rect.mY + 2, rect.mWidth, rect.mHeight), text, -1,
                        justification);
    g->mWriteColoredString = colorCodes;
    g->SetColor(color);
    g->WriteWordWrapped(rect, text, -1, justification);
}
} // namespace GameScreens
