// Credits screen: the lists of entries, lightning and thunder, the code words.
#include "screens/CreditScreen.h"

#include "app/VexaAppBase.h"
#include "display/DDImage.h"
#include "credits/CrossCreditAnim.h"
#include "credits/FadeCreditAnim.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "model/CurrentGameState.h"
#include "resids/Res.h"
#include "sound/MusicInterface.h"
#include "widgets/WidgetManager.h"

namespace GameScreens
{
// Brightness of the flash in progress. Draw adds 51 each time it runs during a flash, so a flash
// is drawn at 51, 102, 153, 204 and 255. It ends on the sixth draw, when the sum reaches 306 and
// is reset to 0.
int theAlpha = 0;

namespace
{
// Index of the menu song in the music interface; AddedToManager restarts it only when it is not
// already playing.
constexpr int kMenuSong = 0;

// One entry of a list: a fading entry or a crossing one.
struct EntryText
{
    // True makes a fading entry and false a crossing one (see MakeEntry).
    bool mFade;
    const char* mTitle;
    const char* mName;
};

// KeyDown matches the typed letters against these. BuildHiddenList has its own branch for the
// first three and sends every other word to kYulf, so a word added here also needs a branch there.
const char* const kCodeWords[] = {"WUBEX", "QV", "TOZ", "YULF"};

const EntryText kWubex[] = {
    {true, "Special thanks to everyone", "who kept the lights on"},
    {false, "For the long nights", "The Night Shift"},
    {false, "For the floor plans", "Harrow & Daughters"},
    {false, "For the creaking doors", "Oskar Blom"},
    {false, "For the cups of tea", "Aunt Philippa"},
    {false, "For finding every bug", "The Testing Room"},
    {true, "And thank you", "for playing"},
};

const EntryText kQv[] = {
    {true, "Thanks to our families", "for their patience"},
    {false, "Thank you", "Rosalind"},
    {false, "Thank you", "Conrad"},
    {false, "Thank you", "Imogen"},
    {false, "Thank you", "Lucius"},
    {false, "Thank you", "Harriet"},
    {false, "Thank you", "Ambrose"},
    {false, "Thank you", "Winifred"},
    {false, "Thank you", "Percival"},
    {true, "With love", "from all of us"},
};

const EntryText kToz[] = {
    {true, "The house thanks", "its first visitors"}, {false, "Early visitor", "Magnus Orr"},
    {false, "Early visitor", "Sabine Kell"},          {false, "Early visitor", "Rufus Vane"},
    {false, "Early visitor", "Tamsin Hale"},          {false, "Early visitor", "Ivo Marsh"},
    {false, "Early visitor", "Greta Lune"},           {false, "Early visitor", "Otto Fenn"},
    {false, "Early visitor", "Clara Dusk"},
};

const EntryText kYulf[] = {
    {true, "Made possible by", "Quarnel Games"},
    {false, "Tools", "The Workbench Crew"},
    {false, "Fonts and letters", "Inkwell Type Foundry"},
    {false, "Recording", "Foghorn Audio"},
    {false, "Hosting", "Lighthouse Servers"},
    {false, "Coffee", "The Corner Roastery"},
    {true, "Good night", "and sleep well"},
};

// Returns a new animation owned by the caller; CreditScreen keeps them in mEntries and
// ClearEntries deletes them.
Credits::CreditAnimation* MakeEntry(bool fade, std::string title, std::string name)
{
    if (fade)
        return new Credits::FadeCreditAnim(std::move(title), std::move(name));
    return new Credits::CrossCreditAnim(std::move(title), std::move(name));
}
} // namespace

// The 7 lightning pauses and 21 thunder sounds cycle independently, so the same pairing of pause
// and sound comes back only every 21 flashes.
CreditScreen::CreditScreen(GamePlay::CurrentGameState* model)
    : mBackground(Vexa::gVexaAppBase->GetImage("images/credits", true)),
      mGameState(model), mLightningPauses{30, 2, 1, 150, 0, 45, 200},
      mThunderSounds{Vexa::SOUND_THUNDER_2_SOFT, Vexa::SOUND_THUNDER_2_SOFT, Vexa::SOUND_THUNDER_1_LOUD,
                     Vexa::SOUND_THUNDER_3_ROLL, Vexa::SOUND_THUNDER_2_SOFT, Vexa::SOUND_THUNDER_3_ROLL,
                     Vexa::SOUND_THUNDER_2_SOFT, Vexa::SOUND_THUNDER_1_LOUD, Vexa::SOUND_THUNDER_2_SOFT,
                     Vexa::SOUND_THUNDER_2_SOFT, Vexa::SOUND_THUNDER_3_ROLL, Vexa::SOUND_THUNDER_2_SOFT,
                     Vexa::SOUND_THUNDER_2_SOFT, Vexa::SOUND_THUNDER_3_ROLL, Vexa::SOUND_THUNDER_2_SOFT,
                     Vexa::SOUND_THUNDER_2_SOFT, Vexa::SOUND_THUNDER_2_SOFT, Vexa::SOUND_THUNDER_1_LOUD,
                     Vexa::SOUND_THUNDER_3_ROLL, Vexa::SOUND_THUNDER_2_SOFT, Vexa::SOUND_THUNDER_3_ROLL}
{
    RestartCredits();
}

CreditScreen::~CreditScreen()
{
    // ClearEntries deletes every animation still held, including the one playing, before the
    // picture goes.
    ClearEntries();
    delete mBackground;
}

// ---- Lists ----

void CreditScreen::ClearEntries()
{
    for (Credits::CreditAnimation* entry : mEntries)
        delete entry;
    mEntries.clear();
}

void CreditScreen::BuildRegularList()
{
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    // Titles are string ids looked up through GetString; names are used as written.
    const EntryText regular[] = {
        {true, "IDS_GAME_DESIGN", "Lantern Works"}, {false, "IDS_ART3", "Ilse Marlowe"},
        {false, "IDS_PRODUCER", "Tobias Wren"},     {false, "IDS_ART", "Nadia Fairbrook"},
        {false, "IDS_ART2", "Petra Holloway"},      {false, "IDS_SOUND", "Foghorn Audio"},
        {false, "IDS_MUSIC", "Elias Thornbury"},    {false, "IDS_STORY", "Tobias Wren"},
        {false, "IDS_STORY2", "Mirela Caston"},     {true, "IDS_PROGRAMMER", "Anselm Greave"},
    };
    for (const EntryText& entry : regular)
        mEntries.push_back(MakeEntry(entry.mFade, app->GetString(entry.mTitle), entry.mName));
    // The closing entry's title is literal text and is not looked up.
    mEntries.push_back(MakeEntry(true, "Mac version by", "Brightwater Ports"));
}

void CreditScreen::BuildHiddenList(const std::string& codeWord)
{
    // Takes each table by reference as an array, so the range-for knows its length.
    auto add = [this](const auto& list)
    {
        for (const EntryText& entry : list)
            mEntries.push_back(MakeEntry(entry.mFade, entry.mTitle, entry.mName));
    };
    if (codeWord == "WUBEX")
        add(kWubex);
    else if (codeWord == "QV")
        add(kQv);
    else if (codeWord == "TOZ")
        add(kToz);
    else
        add(kYulf);
}

// Called from the constructor and from Update once any list has played to its end. The regular
// list always holds eleven entries, so front() has an entry to start.
void CreditScreen::RestartCredits()
{
    mCurrentEntry = 0;
    ClearEntries();
    BuildRegularList();
    mEntries.front()->Init();
}

// ---- Showing ----

void CreditScreen::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::AddedToManager(manager);
    // A fixed 800 by 600, not the window size.
    Resize(0, 0, 800, 600);
    Vexa::MusicInterface* music = Vexa::gVexaAppBase->mMusicInterface;
    if (music != nullptr && !music->IsPlaying(kMenuSong))
    {
        music->FadeOutAll(true, 0.004);
        music->FadeIn(kMenuSong, -1, 0.002, false);
    }
    // Keyboard focus is what brings the code-word letters to KeyDown.
    manager->SetFocus(this);
}

void CreditScreen::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::RemovedFromManager(manager);
    // Queues this screen for deletion once it is removed, so nothing may use it after the board
    // lets it go.
    Vexa::gVexaAppBase->SafeDeleteWidget(this);
}

// ---- Input ----

void CreditScreen::MouseUp(int, int)
{
    // Any release ends the screen as if button 0 were pressed.
    ButtonPress(0);
}

void CreditScreen::ButtonPress(int id)
{
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_MOUSE_CLICK);
    // The click sounds for any id; only id 0 with a model ends the screen.
    if (id == 0 && mGameState != nullptr)
        mGameState->OnCreditScreenFinished();
}

void CreditScreen::ButtonMouseEnter(int)
{
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_MOUSE_OVER);
}

void CreditScreen::KeyDown(Vexa::KeyCode key)
{
    const int letter = static_cast<int>(key);
    // Anything outside A to Z is ignored and leaves the progress towards a word as it was.
    if (letter < 'A' || letter > 'Z')
        return;
    mTypedLetters += static_cast<char>(letter);
    // Example: "WU" followed by "Q" gives "WUQ", a prefix of no word, so progress restarts from
    // "Q" and a following "V" makes "QV".
    bool started = false;
    for (const char* word : kCodeWords)
        if (std::string(word).compare(0, mTypedLetters.size(), mTypedLetters) == 0)
            started = true;
    if (!started)
        mTypedLetters = std::string(1, static_cast<char>(letter));
    for (const char* word : kCodeWords)
    {
        // An exact match swaps in the hidden list from its first entry and clears the letters.
        if (mTypedLetters != word)
            continue;
        mCurrentEntry = 0;
        ClearEntries();
        BuildHiddenList(word);
        mEntries.front()->Init();
        mTypedLetters.clear();
        return;
    }
}

// ---- Update and drawing ----

void CreditScreen::Update()
{
    Vexa::Widget::Update();
    // While flashing, this only asks for a redraw; Draw ends the flash, and the pause counter
    // stays frozen until then.
    if (mFlashing != 0)
        MarkDirty();
    else
    {
        mPauseCounter++;
        // A flash starts once the counter passes the current pause. A pause of 30 needs 31 quiet
        // updates; a pause of 0 flashes on the next one.
        if (mPauseCounter > mLightningPauses[static_cast<size_t>(mPauseIndex)])
        {
            mFlashing = 1;
            mPauseIndex = (mPauseIndex + 1) % static_cast<int>(mLightningPauses.size());
            // The index moves before it is read, so the first flash plays the second sound in the
            // list.
            mThunderIndex = (mThunderIndex + 1) % static_cast<int>(mThunderSounds.size());
            const int sound = mThunderSounds[static_cast<size_t>(mThunderIndex)];
            if (sound != -1)
                Vexa::gVexaAppBase->PlaySample(sound);
            mPauseCounter = 0;
            MarkDirty();
        }
    }

    // Past the last entry, hidden list included, the regular list restarts and nothing else
    // happens this update.
    if (mCurrentEntry >= mEntries.size())
    {
        RestartCredits();
        return;
    }
    Credits::CreditAnimation* entry = mEntries[mCurrentEntry];
    entry->Update();
    // An entry still playing keeps its place; a finished one is cleaned up and the next starts in
    // the same update.
    if (entry->isPlaying() == 1)
        return;
    entry->CleanUp();
    mCurrentEntry++;
    if (mCurrentEntry < mEntries.size())
        mEntries[mCurrentEntry]->Init();
}

void CreditScreen::Draw(Vexa::Graphics* g)
{
    if (mBackground != nullptr)
        g->DrawImage(mBackground, 0, 0);
    if (mFlashing != 0)
    {
        theAlpha += 51;
        if (theAlpha < 256)
        {
            if (mBackground != nullptr)
            {
                // A second, colorized copy of the picture in draw mode 1, tinted by the grey level
                // theAlpha.
                g->SetDrawMode(1);
                g->SetColor(Vexa::Color(theAlpha, theAlpha, theAlpha, 255));
                g->SetColorizeImages(true);
                g->DrawImage(mBackground, 0, 0);
                g->SetColorizeImages(false);
                g->SetDrawMode(0);
            }
        }
        else
        {
            theAlpha = 0;
            mFlashing = 0;
            MarkDirty();
        }
    }
    // The index can equal the size between the last entry finishing and the restart on the next
    // update.
    if (mCurrentEntry < mEntries.size())
        mEntries[mCurrentEntry]->Draw(g);
}
} // namespace GameScreens
