// Main menu: buttons, lightning and thunder, the welcome line and the level key.
#include "screens/MainMenu.h"

#include <cstdio>
#include <cstdlib>

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "dialogs/OptionPane.h"
#include "display/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "kelvparticles/kelvParticleManager.h"
#include "model/CurrentGameState.h"
#include "model/MainMenuListener.h"
#include "model/Profile.h"
#include "resids/Res.h"
#include "sound/MusicInterface.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

namespace GameScreens
{
// A global, so the flash brightness is shared by every menu and persists between them.
int gMenuFlashBrightness = 0;

namespace
{
constexpr int kMenuSong = 0;
constexpr int kLevelCount = 15;
const Vexa::Color kCream(246, 220, 171);

Vexa::VexaAppBase* App()
{
    return Vexa::gVexaAppBase;
}
} // namespace

// The tables advance together at each flash but have 7 and 21 entries, so pauses and sounds pair
// differently on each pass; a sound of -1 makes a silent flash.
MainMenu::MainMenu(MainMenuListener* listener)
    : mListener(listener), mParticles(new Kelv::kelvParticleManager(20.0f)),
      mLightningPauses{0, 2, 1, 150, 0, 45, 200}, mThunderSounds{Vexa::SOUND_THUNDER_2_SOFT,
                                                                 Vexa::SOUND_THUNDER_2_SOFT,
                                                                 Vexa::SOUND_THUNDER_1_LOUD,
                                                                 Vexa::SOUND_THUNDER_3_ROLL,
                                                                 Vexa::SOUND_THUNDER_2_SOFT,
                                                                 Vexa::SOUND_THUNDER_3_ROLL,
                                                                 Vexa::SOUND_THUNDER_2_SOFT,
                                                                 -1,
                                                                 -1,
                                                                 -1,
                                                                 Vexa::SOUND_THUNDER_3_ROLL,
                                                                 -1,
                                                                 -1,
                                                                 -1,
                                                                 Vexa::SOUND_THUNDER_2_SOFT,
                                                                 -1,
                                                                 -1,
                                                                 -1,
                                                                 -1,
                                                                 Vexa::SOUND_THUNDER_2_SOFT,
                                                                 Vexa::SOUND_THUNDER_3_ROLL},
      mBackground(Vexa::IMAGE_MENU_BACKGROUND)
{
    mParticles->SpawnPS("data\\Particles\\main_menu.psi", nullptr);
    // About 50 seconds of the effect, so that it is in full flow when first shown.
    for (float run = 0.0f; run < 50.0f; run += 0.01f)
        mParticles->Update(0.01f);
}

MainMenu::~MainMenu()
{
    // Only the images this menu created, the highlights, are deleted; the other pictures are
    // shared resources.
    for (Vexa::Image* image : mMadeImages)
        delete image;
    mMadeImages.clear();
    delete mParticles;
    RemoveAllWidgets(true, true);
}

void MainMenu::SetDebugMode(bool debugMode)
{
    mDebugMode = debugMode;
}

// ---- Showing ----

void MainMenu::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::AddedToManager(manager);
    Vexa::VexaAppBase* app = App();
    Resize(0, 0, app->mWidth, app->mHeight);
    Vexa::MusicInterface* music = app->mMusicInterface;
    // The menu song is faded in only when it is not already playing, so coming back to the menu
    // does not restart it.
    if (music != nullptr && !music->IsPlaying(kMenuSong))
    {
        music->FadeOutAll(true, 0.004);
        music->FadeIn(kMenuSong, -1, 0.002, false);
    }
    // Old buttons are removed first, so adding the menu again does not duplicate them.
    RemoveAllWidgets(true, true);
    MakeButtons();
    if (mListener != nullptr)
        mListener->OnMainMenuStart();
    // The listener may have run a modal dialog that took the menu off the screen meanwhile.
    if (mWidgetManager == manager)
        manager->SetFocus(this);
}

void MainMenu::AddPictureButton(int id, Vexa::Image* normal, Vexa::Image* over, int x, int y)
{
    auto* button = new Vexa::ButtonWidget(id, this);
    button->mImageNormal = normal;
    button->mImageHover = over;
    // Picture buttons take the size of one cel of their normal picture; without a picture they
    // have zero size and cannot be hit.
    if (normal != nullptr)
        button->Resize(x, y, normal->GetCelWidth(), normal->GetCelHeight());
    else
        button->Resize(x, y, 0, 0);
    AddWidget(button);
}

void MainMenu::AddTextButton(int id, const char* labelId, int x, int y)
{
    auto* button = new Vexa::ButtonWidget(id, this);
    button->mLabel = App()->GetString(labelId);
    if (Vexa::FONT_DEFAULT != nullptr)
        button->SetFont(Vexa::FONT_DEFAULT);
    button->mImageNormal = Vexa::IMAGE_BUTTON_NORMAL;
    button->mImageHover = Vexa::IMAGE_BUTTON_OVER;
    // Text buttons are 260 wide; at cx - 130 they are centred horizontally.
    button->Resize(x, y, 260, 30);
    AddWidget(button);
}

void MainMenu::MakeButtons()
{
    const int cx = mWidth / 2;
    const int cy = mHeight / 2;
    AddPictureButton(BUTTON_EXIT, Vexa::IMAGE_MENU_EXIT, Vexa::IMAGE_MENU_EXIT_OVER, 660, 0);
    if (mDebugMode)
    {
        AddTextButton(BUTTON_LOAD_LEVEL, "IDS_DEBUG_LOAD_LEVEL", cx - 130, cy - 90);
        AddTextButton(BUTTON_SAVE_LEVEL, "IDS_DEBUG_SAVE_LEVEL_FILE", cx - 130, cy - 60);
        AddTextButton(BUTTON_NEW_LEVEL, "IDS_DEBUG_CREATE_NEW_LEVEL", cx - 130, cy - 30);
        AddTextButton(BUTTON_EDIT_MAP, "IDS_DEBUG_EDIT_MAP", cx - 130, cy);
        AddTextButton(BUTTON_EDIT_ROOMS, "IDS_DEBUG_EDIT_ROOMS", cx - 130, cy + 30);
        // In debug mode, only the exit button and the five editor buttons are made.
        return;
    }
    auto width = [](Vexa::Image* image) { return image != nullptr ? image->GetWidth() : 0; };
    auto height = [](Vexa::Image* image) { return image != nullptr ? image->GetHeight() : 0; };
    AddPictureButton(BUTTON_PLAY, Vexa::IMAGE_MENU_PLAY_GAME, Vexa::IMAGE_MENU_PLAY_GAME_OVER, cx - 95,
                     cy - 179);
    Vexa::Image* credits = Vexa::IMAGE_MENU_CREDITS;
    AddPictureButton(BUTTON_CREDITS, credits, Vexa::IMAGE_MENU_CREDITS_OVER, mWidth - width(credits),
                     mHeight - height(credits) + 9);
    Vexa::Image* options = Vexa::IMAGE_MENU_OPTIONS;
    // The options and top-players buttons get highlights built at run time instead of loaded hover
    // pictures.
    AddPictureButton(BUTTON_OPTIONS, options, CreateHighlightImage(options), -4,
                     mHeight - height(options) + 21);
    AddPictureButton(BUTTON_PROFILES, Vexa::IMAGE_MENU_PROFILE, Vexa::IMAGE_MENU_PROFILE_OVER, 26, 17);
    AddPictureButton(BUTTON_TOP_PLAYERS, Vexa::IMAGE_MENU_TOP_PLAYERS,
                     CreateHighlightImage(Vexa::IMAGE_MENU_TOP_PLAYERS), 537, 105);
}

Vexa::Image* MainMenu::CreateHighlightImage(Vexa::Image* image)
{
    if (image == nullptr)
        return nullptr;
    auto* highlight = new Vexa::DDImage();
    highlight->Create(image->GetWidth(), image->GetHeight());
    {
        // The Graphics object is scoped so that it is gone before CommitBits is called on the
        // pixels it drew.
        Vexa::Graphics g(highlight);
        g.DrawImage(image, 0, 0);
        g.SetDrawMode(1);
        // The image is drawn again over itself in mode 1 to make the hover version.
        g.DrawImage(image, 0, 0);
    }
    highlight->CommitBits();
    // The menu keeps the highlight and deletes it in its destructor; ButtonWidget only points at
    // it.
    mMadeImages.push_back(highlight);
    return highlight;
}

// ---- Buttons ----

void MainMenu::ButtonDepress(int id)
{
    App()->PlaySample(Vexa::SOUND_MOUSE_CLICK);
    // Every button, debug ones included, is handled by the listener through its id.
    if (mListener != nullptr)
        mListener->OnMainMenuEvent(id);
}

void MainMenu::ButtonMouseEnter(int)
{
    App()->PlaySample(Vexa::SOUND_MOUSE_OVER);
}

// ---- Lightning ----

void MainMenu::Update()
{
    Vexa::Widget::Update();
    mParticles->Update(0.01f);
    if (mFlashing != 0)
    {
        // While a flash runs, every fifth update asks for a redraw, and each redraw advances the
        // brightness in Draw.
        if (mUpdateCount % 5 == 0)
            MarkDirty();
        return;
    }
    mPauseCounter++;
    // Pauses count updates since the last flash; with a pause of 150 the flash starts on the 151st
    // update, and the first entry, 0, fires on the first update.
    if (mPauseCounter <= mLightningPauses[static_cast<size_t>(mPauseIndex)])
        return;
    mFlashing = 1;
    // The index moves on as the flash starts, so the next entry sets the pause before the
    // following flash.
    mPauseIndex = (mPauseIndex + 1) % static_cast<int>(mLightningPauses.size());
    mSoundIndex = (mSoundIndex + 1) % static_cast<int>(mThunderSounds.size());
    const int sound = mThunderSounds[static_cast<size_t>(mSoundIndex)];
    if (sound != -1)
        App()->PlaySample(sound);
    mPauseCounter = 0;
    MarkDirty();
}

void MainMenu::Draw(Vexa::Graphics* g)
{
    if (mBackground != nullptr)
        g->DrawImage(mBackground, 0, 0);
    if (mFlashing != 0)
    {
        // In steps of 51, the draws at 51, 102, 153, 204 and 255 brighten; the draw that reaches
        // 306 ends the flash.
        gMenuFlashBrightness += 51;
        if (gMenuFlashBrightness < 256)
        {
            if (mBackground != nullptr)
            {
                g->SetDrawMode(1);
                g->SetColorizeImages(true);
                // The background is drawn again over itself, colourised by a grey of the current
                // brightness.
                g->SetColor(Vexa::Color(gMenuFlashBrightness, gMenuFlashBrightness, gMenuFlashBrightness));
                g->DrawImage(mBackground, 0, 0);
                g->SetDrawMode(0);
                g->SetColorizeImages(false);
            }
        }
        else
        {
            gMenuFlashBrightness = 0;
            mFlashing = 0;
            // A redraw is requested so that the plain background replaces the last bright frame.
            MarkDirty();
        }
    }
    if (mListener != nullptr && Vexa::FONT_DOOR_80 != nullptr)
    {
        const std::string name = mListener->GetProfileName();
        if (!name.empty())
        {
            const std::string text = "Welcome, " + name + ".";
            // The welcome line starts 10 pixels right of the options picture's width, or at 10
            // without that picture.
            const int left =
                Vexa::IMAGE_MENU_OPTIONS != nullptr ? Vexa::IMAGE_MENU_OPTIONS->GetWidth() + 10 : 10;
            g->SetFont(Vexa::FONT_DOOR_80);
            g->SetColor(kCream);
            // The rectangle is exactly as wide as the text, so it stays on one line.
            g->WriteWordWrapped(Vexa::TRect<int>(left, 565, Vexa::FONT_DOOR_80->StringWidth(text), 50), text,
                                -1, 0);
        }
    }
    // The particles are drawn last, over the background, the flash and the welcome line.
    mParticles->Render(g);
}

// ---- Level key ----

void MainMenu::KeyUp(Vexa::KeyCode key)
{
    // Only the release of key 0x44 counts, and only while keys 0x10 and 0x11 are both held down.
    if (static_cast<int>(key) != 0x44 || mWidgetManager == nullptr)
        return;
    if (!mWidgetManager->mKeyDown[0x10] || !mWidgetManager->mKeyDown[0x11])
        return;
    // The manager is kept because the modal prompt may take the menu off it while it runs.
    Vexa::WidgetManager* manager = mWidgetManager;
    SelectLevel();
    // The prompt took the keyboard; the menu holds it while it is shown.
    if (mWidgetManager == manager)
        manager->SetFocus(this);
}

// The answer is read like atoi (text that is no number gives 0). An empty answer, the prompt cancelled,
// changes nothing, and so does a number outside the levels 0 to 14.
void MainMenu::SelectLevel()
{
    const std::string answer = Dialogs::OptionPane::showInputDialog("Select level:  [0,14]", nullptr);
    // A level can be chosen only when the listener is the game model itself.
    auto* model = dynamic_cast<GamePlay::CurrentGameState*>(mListener);
    if (answer.empty() || model == nullptr)
        return;
    // strtol reads the leading digits, so "3x" gives level 3 and "15" is rejected.
    const long level = std::strtol(answer.c_str(), nullptr, 10);
    if (level < 0 || level >= kLevelCount)
        return;
    GamePlay::Profile* profile = model->GetProfile();
    if (profile == nullptr)
        return;
    profile->SetCurrentLevel(static_cast<int>(level));
    // The profile's save file is "<folder>users/<user name>.sav"; it is deleted only when it
    // exists.
    const std::string savePath = Vexa::GetAppDataFolder() + "users/" + profile->GetUserName() + ".sav";
    if (Vexa::FileExists(savePath))
        std::remove(savePath.c_str());
}
} // namespace GameScreens
