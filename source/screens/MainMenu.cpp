// GameScreens::MainMenu: buttons, greeting and reports.
#include "screens/MainMenu.h"

#include "app/VexaAppBase.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "model/MainMenuListener.h"
#include "resids/Res.h"
#include "sound/MusicInterface.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

namespace GameScreens
{
namespace
{
constexpr int kMenuSong = 0;
} // namespace

MainMenu::MainMenu(MainMenuListener* listener) : mListener(listener), mDebugMode(false)
{
    struct Row
    {
        int mId;
        Vexa::Image* mNormal;
        Vexa::Image* mOver;
    };
    const Row rows[] = {
        {BUTTON_PLAY, Vexa::IMAGE_MENU_PLAY_GAME, Vexa::IMAGE_MENU_PLAY_GAME_OVER},
        {BUTTON_PROFILES, Vexa::IMAGE_MENU_PROFILE, Vexa::IMAGE_MENU_PROFILE_OVER},
        {BUTTON_OPTIONS, Vexa::IMAGE_MENU_OPTIONS, Vexa::IMAGE_MENU_OPTIONS_OVER},
        {BUTTON_TOP_PLAYERS, Vexa::IMAGE_MENU_TOP_PLAYERS, Vexa::IMAGE_MENU_TOP_PLAYERS_OVER},
        {BUTTON_CREDITS, Vexa::IMAGE_MENU_CREDITS, Vexa::IMAGE_MENU_CREDITS_OVER},
        {BUTTON_EXIT, Vexa::IMAGE_MENU_EXIT, Vexa::IMAGE_MENU_EXIT_OVER},
    };
    int y = 180;
    for (const Row& row : rows)
    {
        auto* button = new Vexa::ButtonWidget(row.mId, this);
        button->mImageNormal = row.mNormal;
        button->mImageHover = row.mOver;
        const int width = row.mNormal != nullptr ? row.mNormal->GetCelWidth() : 200;
        const int height = row.mNormal != nullptr ? row.mNormal->GetCelHeight() : 40;
        button->Resize(400 - width / 2, y, width, height);
        y += height + 12;
        AddWidget(button);
    }
}

MainMenu::~MainMenu()
{
    RemoveAllWidgets(true, false);
}

void MainMenu::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::AddedToManager(manager);
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    Resize(0, 0, app->mWidth, app->mHeight);
    Vexa::MusicInterface* music = app->mMusicInterface;
    if (music != nullptr && !music->IsPlaying(kMenuSong))
    {
        music->FadeOutAll(true, 0.004);
        music->FadeIn(kMenuSong, -1, 0.002, false);
    }
    if (mListener != nullptr)
        mListener->OnMainMenuStart();
}

void MainMenu::Draw(Vexa::Graphics* g)
{
    g->DrawImage(Vexa::IMAGE_MENU_BACKGROUND, 0, 0);
    if (mListener == nullptr || Vexa::FONT_DEFAULT == nullptr)
        return;
    const std::string name = mListener->GetProfileName();
    if (name.empty())
        return;
    g->SetFont(Vexa::FONT_DEFAULT);
    g->SetColor(Vexa::Color::White);
    g->WriteString("Welcome, " + name + ".", 0, 150, mWidth, 0);
}

void MainMenu::ButtonDepress(int id)
{
    if (mListener != nullptr)
        mListener->OnMainMenuEvent(id);
}

void MainMenu::SetDebugMode(bool on)
{
    mDebugMode = on;
}
} // namespace GameScreens
