// GameScreens::StoryScreen: the pictures, the level's number and the click that goes on.
#include "screens/StoryScreen.h"

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "model/CurrentGameState.h"
#include "model/Profile.h"
#include "resids/Res.h"

namespace GameScreens
{
StoryScreen::StoryScreen(GamePlay::CurrentGameState* gameState, std::string picture, std::string picture2)
    : mGameState(gameState), mPicturePath(picture), mPicturePath2(picture2), mPicture(nullptr),
      mPicture2(nullptr)
{
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    if (!picture.empty())
        mPicture = app->GetImage(picture, true);
    if (!picture2.empty())
        mPicture2 = app->GetImage(picture2, true);
}

StoryScreen::~StoryScreen()
{
    delete mPicture;
    delete mPicture2;
}

void StoryScreen::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::AddedToManager(manager);
    Resize(0, 0, Vexa::gVexaAppBase->mWidth, Vexa::gVexaAppBase->mHeight);
}

void StoryScreen::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::RemovedFromManager(manager);
    Vexa::gVexaAppBase->SafeDeleteWidget(this);
}

void StoryScreen::Draw(Vexa::Graphics* g)
{
    g->SetColor(Vexa::Color::Black);
    g->FillRect(0, 0, mWidth, mHeight);
    if (mPicture != nullptr)
        g->DrawImage(mPicture, mPicture2 != nullptr ? 20 : (mWidth - mPicture->GetWidth()) / 2, 100);
    if (mPicture2 != nullptr)
        g->DrawImage(mPicture2, mWidth - 20 - mPicture2->GetWidth(), 100);
    if (Vexa::FONT_CLOCK != nullptr && mGameState != nullptr && mGameState->GetProfile() != nullptr)
    {
        g->SetFont(Vexa::FONT_CLOCK);
        g->SetColor(Vexa::Color::White);
        g->WriteString(Vexa::StrFormat("%d", mGameState->GetProfile()->GetCurrentLevel() + 1), 0, 70, mWidth,
                       0);
    }
}

void StoryScreen::MouseUp(int, int, int button, int)
{
    if (button == 0 && mGameState != nullptr)
        mGameState->OnStoryScreenFinished();
}
} // namespace GameScreens
