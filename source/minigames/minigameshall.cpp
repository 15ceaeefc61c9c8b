// The mini-games hall: buttons, fuse and spark run, drawing, the level-file element and the saved record.
#include "minigames/minigameshall.h"

#include <climits>
#include <istream>
#include <ostream>

#include "app/VexaAppBase.h"
#include "data/XMLParser.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "hallway/Door.h"
#include "hallway/Map.h"
#include "items/Item.h"
#include "kelvparticles/kelvParticleManager.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "minigames/animatedbutton.h"
#include "resids/Res.h"
#include "sound/MusicInterface.h"
#include "widgets/WidgetManager.h"
#include "xmlwriter/XMLWriter.h"

namespace GameScreens
{
namespace
{
// Indexed by game bit, so entry n is the level-file attribute of game n. ParseXML and WriteXML
// both walk it over bits 0 to 5, which keeps reading and writing in step.
const char* const kGameAttributes[6] = {"puzzle", "fly", "simon", "ropes", "match3", "fish"};
// The hall's song. AddedToManager fades it in only when it is not playing already.
constexpr int kHallSong = 2;
// Segment k has its top at kFuseTop - k * (fuse height + kFuseGap). For example, with a 30-pixel
// fuse image segment 5 sits at 360 - 5 * 35 = 185.
constexpr int kFuseTop = 360; // y of the bottom fuse segment
constexpr int kFuseGap = 5;

// A missing image counts as 0 wide (and 0 high below), so every layout sum still gives a number.
int ImageWidth(Vexa::Image* image)
{
    return image != nullptr ? image->GetWidth() : 0;
}

int ImageHeight(Vexa::Image* image)
{
    return image != nullptr ? image->GetHeight() : 0;
}

// Places the button with its top-left at (x, y), sized to one cel of its normal image, or 0 by 0
// when it has none.
void SizeToCel(Vexa::ButtonWidget* button, int x, int y)
{
    Vexa::Image* image = button->mImageNormal;
    button->Resize(x, y, image != nullptr ? image->GetCelWidth() : 0,
                   image != nullptr ? image->GetCelHeight() : 0);
}
} // namespace

// mGamesToWin starts at 0xFF, so until ParseXML or a saved record sets it, all six games (bits 0
// to 5) count as active. mFuseCounter starts at 500, past both the 200-update blink window and the
// charge effect at 10, so nothing blinks or sparks on a fresh hall.
MiniGamesHall::MiniGamesHall(MiniGamesHallListener* listener)
    : mListener(listener), mMap(nullptr), mGamesToWin(0xFF), mGameCount(6), mFuseCounter(500), mBlink(1),
      mParticles(new Kelv::kelvParticleManager(20.0f)), mSparkIndex(-2),
      mSparkTimer(0), mSparkSounds{Vexa::SOUND_FUSE_SPARK_1, Vexa::SOUND_FUSE_SPARK_2,
                                   Vexa::SOUND_FUSE_SPARK_3, Vexa::SOUND_FUSE_SPARK_4,
                                   Vexa::SOUND_FUSE_SPARK_5, Vexa::SOUND_FUSE_SPARK_6}
{
}

// The particle manager is owned, so it is deleted here once the child buttons are gone.
MiniGamesHall::~MiniGamesHall()
{
    RemoveAllWidgets(true, true);
    delete mParticles;
}

// ---- Showing ----

void MiniGamesHall::AddedToManager(Vexa::WidgetManager* manager)
{
    // The container step comes first; the focus is taken after it.
    Vexa::Widget::AddedToManager(manager);
    manager->SetFocus(this);

    Vexa::MusicInterface* music = Vexa::gVexaAppBase->mMusicInterface;
    // The hall song is left alone when it is already playing, so coming back from a game that
    // shares it does not restart it.
    if (music != nullptr && !music->IsPlaying(kHallSong))
    {
        music->FadeOutAll(true, 0.004);
        music->FadeIn(kHallSong, -1, 0.002, false);
    }

    // The size is taken again on every show, so it follows the application's current size.
    Resize(0, 0, Vexa::gVexaAppBase->mWidth, Vexa::gVexaAppBase->mHeight);
    // The buttons are rebuilt from the mask on every show, so games won since the last visit lose
    // their button and GO follows the current count.
    RemoveAllWidgets(true, true);
    MakeButtons();
    // The report comes last, once the buttons exist.
    if (mListener != nullptr)
        mListener->OnEnterMiniGamesHall();
}

void MiniGamesHall::MakeButtons()
{
    // id is both the game's bit in mGamesToWin and the button's id, which ButtonDepress passes to
    // OnPlayMiniGame. x and y are the top-left corner.
    struct GameButton
    {
        int id;
        Vexa::Image* normal;
        Vexa::Image* over;
        int x;
        int y;
        const char* label;
    };
    const GameButton games[] = {
        {0, Vexa::IMAGE_PUZZLE_BUTTON, Vexa::IMAGE_PUZZLE_BUTTON_OVER, 488, 523, "IDS_MINIGAME_PUZZLE"},
        {5, Vexa::IMAGE_FISH_BUTTON, Vexa::IMAGE_FISH_BUTTON_OVER, 370, 523, "IDS_MINIGAME_FISHING"},
        {1, Vexa::IMAGE_FLY_BUTTON, Vexa::IMAGE_FLY_BUTTON_OVER, 262, 225, "IDS_MINIGAME_FLYS"},
        {3, Vexa::IMAGE_ROPES_BUTTON, Vexa::IMAGE_ROPES_BUTTON_OVER, 254, 523, "IDS_MINIGAME_ROPES"},
        {4, Vexa::IMAGE_MATCH3_BUTTON, Vexa::IMAGE_MATCH3_BUTTON_OVER, 140, 523, "IDS_MINIGAME_MATCH3"},
        {2, Vexa::IMAGE_SIMON_BUTTON, Vexa::IMAGE_SIMON_BUTTON_OVER, 25, 523, "IDS_MINIGAMES_SIMON_SAYS"},
    };
    for (const GameButton& game : games)
    {
        // A cleared bit means the game has been won or is not in this level, so it gets no button.
        if ((mGamesToWin & (1 << game.id)) == 0)
            continue;
        AnimatedButton* button = new AnimatedButton(game.id, this);
        button->mImageNormal = game.normal;
        button->mImageHover = game.over;
        SizeToCel(button, game.x, game.y);
        button->mLabel = Vexa::gVexaAppBase->GetString(game.label);
        if (Vexa::FONT_DEFAULT != nullptr)
            button->SetFont(Vexa::FONT_DEFAULT);
        button->SetColor(1, Vexa::Color::White);
        button->mClip = false;
        AddWidget(button);
    }

    // GO takes clicks and the lamp shows charged only once no game is left.
    const bool allWon = GetNumActiveGames() == 0;
    // The middle of the bar drawn at the right edge. For example, an 800-wide hall with a 100-wide
    // bar gives 750; GO and the lamp are centred on it.
    const int barCentre = mWidth - ImageWidth(Vexa::IMAGE_ELEVATOR_BAR) / 2;

    Vexa::ButtonWidget* go = new Vexa::ButtonWidget(102, this);
    if (allWon)
    {
        go->mImageNormal = Vexa::IMAGE_ELEVATOR_GO_ACTIVE;
        go->mImageHover = Vexa::IMAGE_ELEVATOR_GO_MOUSE_OVER;
    }
    else
    {
        go->mImageNormal = Vexa::IMAGE_ELEVATOR_GO_DISABLED;
        // A disabled GO ignores the mouse, so it can never send 102.
        go->mAcceptsMouse = false;
    }
    int goWidth = go->mImageNormal != nullptr ? go->mImageNormal->GetCelWidth() : 0;
    SizeToCel(go, barCentre - goWidth / 2, 409);
    AddWidget(go);

    // The lamp is a button only for its look. It ignores the mouse, so id 202 never reaches
    // ButtonDepress.
    AnimatedButton* lamp = new AnimatedButton(202, this);
    lamp->mImageNormal = allWon ? Vexa::IMAGE_ELEVATOR_CHARGED : Vexa::IMAGE_ELEVATOR_NOT_CHARGED;
    lamp->mAcceptsMouse = false;
    lamp->mClip = false;
    int lampWidth = lamp->mImageNormal != nullptr ? lamp->mImageNormal->GetCelWidth() : 0;
    SizeToCel(lamp, barCentre - lampWidth / 2, 68);
    AddWidget(lamp);

    Vexa::ButtonWidget* menu = new Vexa::ButtonWidget(100, this);
    menu->mImageNormal = Vexa::IMAGE_MENU_BUTTON;
    menu->mImageHover = Vexa::IMAGE_MENU_BUTTON_OVER;
    menu->mImagePressed = Vexa::IMAGE_MENU_BUTTON;
    if (Vexa::FONT_DEFAULT != nullptr)
        menu->SetFont(Vexa::FONT_DEFAULT);
    SizeToCel(menu, 662, 530);
    AddWidget(menu);
}

// ---- Buttons ----

void MiniGamesHall::ButtonDepress(int id)
{
    // The click sound plays even without a listener. Ids 100 and 101 leave the hall, 102 (GO)
    // moves on, and any other id is a game id.
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_MOUSE_CLICK);
    if (mListener == nullptr)
        return;
    if (id == 100 || id == 101)
        mListener->OnExitMiniGameHall();
    else if (id == 102)
        mListener->OnNextLevel();
    else
        mListener->OnPlayMiniGame(id);
}

void MiniGamesHall::ButtonMouseEnter(int)
{
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_MOUSE_OVER);
}

// ---- Games to win ----

void MiniGamesHall::CopyMapDecor(Map* map)
{
    // Only the pointer is kept. Draw reads the map's doors and items on every frame, so the map
    // must stay alive while it is set.
    mMap = map;
}

void MiniGamesHall::LevelUp() {}

// Only bits 0 to 5 are counted, so bits 6 and 7 never keep the elevator uncharged. For example,
// 0xFF gives 6 and 0x05 gives 2.
int MiniGamesHall::GetNumActiveGames()
{
    int count = 0;
    for (int bit = 0; bit < 6; bit++)
        count += (mGamesToWin >> bit) & 1;
    return count;
}

void MiniGamesHall::GameWon(int game)
{
    // Ids 6 and 7 pass this check. Their bits are cleared, but the count does not change; the fuse
    // counter is still reset.
    if (game < 0 || game > 7)
        return;
    mGamesToWin &= static_cast<unsigned char>(~(1u << game));
    // Restarts the fuse counter: the charge effect fires at 10 and the newest segment blinks until
    // 200.
    mFuseCounter = 0;
    if (GetNumActiveGames() == 0)
    {
        // The run starts at the top segment with a timer of 0, so its first step fires on the
        // first call to StepSparkRun.
        mSparkIndex = 5;
        mSparkTimer = 0;
    }
}

void MiniGamesHall::ActivateGame(int game)
{
    if (game < 0 || game > 7)
        return;
    mGamesToWin |= static_cast<unsigned char>(1u << game);
    // mGameCount rises on every call, even when the bit was set already.
    mGameCount++;
}

// ---- Fuse and spark run ----

void MiniGamesHall::FireAtSegment(const char* file, int k)
{
    // Without a spawned system nothing fires.
    Kelv::kelvParticleSystem* system = mParticles->SpawnPS(file, nullptr);
    if (system == nullptr)
        return;
    int fuseHeight = ImageHeight(Vexa::IMAGE_FUSE_CHARGED);
    float x = static_cast<float>(mWidth - ImageWidth(Vexa::IMAGE_ELEVATOR_BAR) / 2);
    // The middle of segment k. For example, with a 30-pixel fuse, k = 0 gives 375, k = 5 gives
    // 200, and k = -1 gives 410, one step below the bottom segment.
    float y = static_cast<float>(kFuseTop + fuseHeight / 2 - k * (fuseHeight + kFuseGap));
    system->FireAt(x, y);
}

void MiniGamesHall::StepSparkRun()
{
    // Once the final effect has played the run is over; the timer then stays where it is.
    if (mSparkIndex < -1)
        return;
    // Update calls this only once 200 updates have passed since the last win and no game is left.
    // Each segment then fires when the timer reaches -1, 71 updates apart, from segment 5 down to
    // 0.
    mSparkTimer--;
    if (mSparkTimer == -1 && mSparkIndex >= 0)
    {
        // Index 5 plays the sixth sound in the list, index 0 the first.
        if (mSparkIndex < static_cast<int>(mSparkSounds.size()))
            Vexa::gVexaAppBase->PlaySample(mSparkSounds[mSparkIndex]);
        FireAtSegment("data/particles/fuse_spark.psi", mSparkIndex);
        mSparkIndex--;
        // Setting the timer to 70 here keeps the final-effect test below from matching on the same
        // call.
        mSparkTimer = 70;
    }
    // After segment 0 has fired (index now -1), the final charge fires 70 updates later and the
    // index drops to -2, which ends the run.
    if (mSparkTimer == 0 && mSparkIndex == -1)
    {
        Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_ELEVATOR_CHARGED);
        FireAtSegment("data/particles/fuse_spark_1.psi", -1);
        mSparkIndex--;
    }
}

void MiniGamesHall::Update()
{
    Vexa::Widget::Update();
    // The hall is marked for redrawing only every 20 updates. The particles step by 0.01 on every
    // update.
    if (mUpdateCount % 20 == 0)
        MarkDirty();
    mParticles->Update(0.01f);

    if (mUpdateCount % 100 == 0 && mWidgetManager != nullptr)
    {
        // The game buttons not under the mouse flash: a second in their hover look, a second without.
        int mouseX = mWidgetManager->mLastMouseX;
        int mouseY = mWidgetManager->mLastMouseY;
        for (Vexa::Widget* child : mWidgets)
        {
            AnimatedButton* button = dynamic_cast<AnimatedButton*>(child);
            if (button == nullptr || button->mId < 0 || button->mId > 5)
                continue;
            // The button under the mouse is held in its hover look; the others flip between looks.
            button->mIsOver = button->Contains(mouseX, mouseY) ? true : !button->mIsOver;
        }
    }

    int charged = 6 - GetNumActiveGames();
    // Ten updates after a win, the charge sound plays and the effect fires on the newest charged
    // segment. For example, with 2 games left, 4 segments are charged and the newest is 5 - 2 = 3.
    if (mFuseCounter == 10 && charged > 0)
    {
        Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_FUSE_CHARGED);
        FireAtSegment("data/particles/fuse_spark.psi", 5 - GetNumActiveGames());
    }

    int before = mFuseCounter;
    // The counter stops at INT_MAX, so a long stay in the hall cannot overflow it.
    if (mFuseCounter < INT_MAX)
        mFuseCounter++;
    if (before < 200)
    {
        // During the first 200 updates after a win, the blink flips every 10 updates. After that
        // the segment stays shown.
        if (mFuseCounter % 10 == 0)
            mBlink = !mBlink;
    }
    else
    {
        mBlink = 1;
        if (GetNumActiveGames() == 0)
            StepSparkRun();
    }
}

// ---- Drawing ----

void MiniGamesHall::Draw(Vexa::Graphics* g)
{
    Vexa::Image* bar = Vexa::IMAGE_ELEVATOR_BAR;
    Vexa::Image* charged = Vexa::IMAGE_FUSE_CHARGED;
    g->DrawImage(Vexa::IMAGE_HALLWAY, 0, 0);
    g->DrawImage(bar, mWidth - ImageWidth(bar), 0);

    int fuseWidth = ImageWidth(charged);
    int fuseHeight = ImageHeight(charged);
    int fuseX = mWidth - ImageWidth(bar) / 2 - fuseWidth / 2;
    // The six empty segments are stacked upward from kFuseTop; the charged ones are drawn over
    // them.
    for (int k = 0; k <= 5; k++)
        g->DrawImage(Vexa::IMAGE_FUSE_NOT_CHARGED, fuseX, kFuseTop - k * (fuseHeight + kFuseGap));

    // The particles and the charged segments are drawn in draw mode 1, and mode 0 is restored
    // afterwards.
    g->SetDrawMode(1);
    mParticles->Render(g);
    // With all six games active, newest is -1 and no charged segment is drawn. With none active it
    // is 5, and all six are drawn.
    int newest = 5 - GetNumActiveGames();
    for (int k = 0; k <= newest; k++)
    {
        if (k == newest && !mBlink)
            continue;
        g->DrawImage(charged, fuseX, kFuseTop - k * (fuseHeight + kFuseGap));
    }
    g->SetDrawMode(0);

    if (mMap == nullptr)
        return;
    // The hallway behind the hall: its visible doors, its decoration, and the bar the game buttons sit on.
    for (GameItems::Door* door : mMap->mDoors)
    {
        Vexa::ButtonWidget* button = door != nullptr ? door->GetButtonWidget() : nullptr;
        if (button == nullptr || !door->GetVisible())
            continue;
        // The state is restored after each door, so one door's translation does not add to the
        // next.
        Vexa::GraphicsAutoState state(g);
        g->Translate(button->mX, button->mY);
        button->Draw(g);
    }
    for (GameItems::Item* item : mMap->mItems)
    {
        if (item != nullptr)
            item->Draw(g, false);
    }
    // The bar's bottom edge is placed at y 600.
    g->DrawImage(Vexa::IMAGE_MINIGAMES_BAR, 0, 600 - ImageHeight(Vexa::IMAGE_MINIGAMES_BAR));
}

// Overrides the base overlay with nothing.
void MiniGamesHall::DrawOverlay(Vexa::Graphics*) {}

void MiniGamesHall::RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                         Vexa::Color colour, Vexa::Color shadowColour, int)
{
    // The shadow is written with colour codes off, so codes in the text cannot recolour it. The
    // caller's setting is restored before the text itself is written. The last argument is not
    // used.
    bool colouredText = g->mWriteColoredString;
    g->mWriteColoredString = false;
    g->SetColor(shadowColour);
    g->WriteWordWrapped(Vexa::TRect<int>(rect.mX + 2, rect.mY + 2, rect.mWidth, rect.mHeight), text, -1, 0);
    g->mWriteColoredString = colouredText;
    g->SetColor(colour);
    g->WriteWordWrapped(rect, text, -1, 0);
}

// ---- Level file ----

bool MiniGamesHall::HasAttribute(Vexa::XMLElement* element, std::string name)
{
    // False for a null element. Only the attribute's presence counts; its value is ignored.
    return element != nullptr && element->mAttributes.find(name) != element->mAttributes.end();
}

void MiniGamesHall::ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element)
{
    // The mask is rebuilt from the attributes alone, so bits 6 and 7 are cleared and a game
    // without its attribute counts as won.
    mGamesToWin = 0;
    for (int bit = 0; bit < 6; bit++)
    {
        if (HasAttribute(element, kGameAttributes[bit]))
            mGamesToWin |= static_cast<unsigned char>(1u << bit);
    }
    mGameCount = GetNumActiveGames();

    Vexa::XMLElement next;
    // Elements are read up to this element's end tag, so the parser continues after it, with any
    // nested elements skipped. A null parser reads nothing.
    while (parser != nullptr && parser->NextElement(&next))
    {
        if (next.mType == Vexa::XMLElement::TYPE_END && next.mValue == "MiniGames")
            break;
    }
}

void MiniGamesHall::WriteXML(Vexa::XMLWriter* writer)
{
    if (writer == nullptr)
        return;
    writer->StartElement("MiniGames");
    for (int bit = 0; bit < 6; bit++)
    {
        // Each set bit from 0 to 5 is written as an empty attribute, which ParseXML reads back
        // into the same mask.
        if (mGamesToWin & (1 << bit))
            writer->WriteAttribute(kGameAttributes[bit], std::string());
    }
    writer->StopElement();
}

// ---- Saved-game record ----

std::ostream& operator<<(std::ostream& out, const MiniGamesHall& hall)
{
    // For example, count 2 with mask 0x05 writes the bytes '2', line feed, 0x05, line feed. The
    // mask byte is raw, so it may itself be a line feed.
    out << hall.mGameCount << '\n';
    out.put(static_cast<char>(hall.mGamesToWin));
    out << '\n';
    return out;
}

std::istream& operator>>(std::istream& in, MiniGamesHall& hall)
{
    int count = 0;
    if (!(in >> count))
        return in;
    // The byte right after the number must be a line feed, with nothing in between. The mask may
    // be any byte. The line feed after the mask is left in the stream.
    int lineFeed = in.get();
    int mask = in.get();
    if (lineFeed != '\n' || mask == std::char_traits<char>::eof())
    {
        in.setstate(std::ios::failbit);
        return in;
    }
    // The hall changes only after all three reads have succeeded.
    hall.mGameCount = count;
    hall.mGamesToWin = static_cast<unsigned char>(mask);
    return in;
}
} // namespace GameScreens
