// Top-players table: the file, the default rows and the drawing.
#include "screens/HighScoresScreen.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "kelvparticles/kelvParticleManager.h"
#include "model/CurrentGameState.h"
#include "model/SafeFile.h"
#include "resids/Res.h"
#include "widgets/ButtonWidget.h"

namespace GameScreens
{
namespace
{
// The default rows are copied only when the file gives a count of 0; LoadHighScores sorts them
// like any others.
const HighScore kDefaultRows[] = {{"Agatha", 10500},   {"Barnaby", 12000},    {"Cordelia", 14000},
                                  {"Desmond", 17500},  {"Evangeline", 19800}, {"Fenwick", 24900},
                                  {"Gwendolyn", 30000}};

int WidthOf(Vexa::Image* image)
{
    return image != nullptr ? image->GetWidth() : 0;
}

int HeightOf(Vexa::Image* image)
{
    return image != nullptr ? image->GetHeight() : 0;
}
} // namespace

// The table is loaded while the screen is built, so each new screen rereads the file.
HighScoresScreen::HighScoresScreen(GamePlay::CurrentGameState* model)
    : Vexa::Dialog(Vexa::IMAGE_USER_DLG_BACKGROUND, nullptr, DIALOG_ID, true, "", "", "", Vexa::BUTTONS_NONE),
      mContinueButton(new Vexa::ButtonWidget(0, this)), mGameState(model),
      mParticles(new Kelv::kelvParticleManager(20.0f)), mTextRect(63, 81, 263, 187), mFont(Vexa::FONT_DOOR_80)
{
    Vexa::Image* background = Vexa::IMAGE_USER_DLG_BACKGROUND;
    Vexa::Image* button = Vexa::IMAGE_USER_CONTINUE;
    mContinueButton->mImageNormal = button;
    mContinueButton->mImageHover = Vexa::IMAGE_USER_CONTINUE_MOUSE_OVER;
    // The button sits 75 pixels from the right edge and 33 from the bottom edge of the frame
    // picture; a missing picture counts as size 0.
    mContinueButton->Resize(WidthOf(background) - WidthOf(button) - 75,
                            HeightOf(background) - HeightOf(button) - 33, WidthOf(button), HeightOf(button));
    mParticles->SpawnPS("data\\Particles\\high_scores.psi", nullptr);
    // The float sum of 0.01 steps runs about 5000 updates before the first frame.
    for (float run = 0.0f; run < 50.0f; run += 0.01f)
        mParticles->Update(0.01f);
    LoadHighScores();
}

HighScoresScreen::~HighScoresScreen()
{
    // The button is removed only if it is still a child, because RemovedFromManager may already
    // have detached it.
    if (mContinueButton->mParent == this)
        RemoveWidget(mContinueButton);
    delete mContinueButton;
    mParticles->KillAll();
    delete mParticles;
}

std::string HighScoresScreen::FilePath()
{
    // The folder string is joined to the relative path with no separator added between them.
    return Vexa::StrFormat("%susers/highscores.dat", Vexa::GetAppDataFolder().c_str());
}

int HighScoresScreen::VisibleLines() const
{
    // Without a font nothing is drawn; one line per pixel still bounds the table.
    const int spacing = mFont != nullptr ? std::max(mFont->GetLineSpacing(), 1) : 1;
    // This rounds up: a height of 187 with a spacing of 30 gives (187 + 29) / 30 = 7 lines, the
    // seventh shown only in part.
    return (mTextRect.mHeight + spacing - 1) / spacing;
}

std::string HighScoresScreen::NameLine(const std::string& name, const std::string& player, int hue)
{
    if (name != player)
        return name + "\n";
    // The masked low 24 bits become a hex colour code; ^FBE2D1^ switches back to 251, 226, 209,
    // the text colour that Draw sets.
    const uint32_t color = Vexa::gVexaAppBase->HSLToRGB(hue, 127, 127) & 0xFFFFFF;
    return Vexa::StrFormat("^%x^%s^FBE2D1^\n", color, name.c_str());
}

std::string HighScoresScreen::TimeLine(int seconds)
{
    // For example, 10500 seconds gives 2 hours, 3300 / 60 = 55 minutes and 0 seconds:
    // "02:55:^FBE2D1^00^FBE2D1^".
    return Vexa::StrFormat("%02i:%02i:^FBE2D1^%02i^FBE2D1^\n", seconds / 3600, seconds % 3600 / 60,
                           seconds % 60);
}

// ---- Showing ----

void HighScoresScreen::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Dialog::AddedToManager(manager);
    Vexa::Image* background = Vexa::IMAGE_USER_DLG_BACKGROUND;
    const int width = WidthOf(background);
    const int height = HeightOf(background);
    // The frame is centred in the 800 x 600 window, for example at x = (800 - 400) / 2 = 200 for a
    // picture 400 wide.
    Resize((800 - width) / 2, (600 - height) / 2, width, height);
    AddWidget(mContinueButton);
}

void HighScoresScreen::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Dialog::RemovedFromManager(manager);
    RemoveWidget(mContinueButton);
    // The dialog queues its own deletion when it is removed, so each showing needs a new screen.
    Vexa::gVexaAppBase->SafeDeleteWidget(this);
}

void HighScoresScreen::Update()
{
    Vexa::Dialog::Update();
    mParticles->Update(0.01f);
    // The hue steps by 2 modulo 255, so after the first wrap (254 + 2 = 256, giving 1) it runs
    // through the odd values.
    mHue = (mHue + 2) % 255;
}

void HighScoresScreen::ButtonPress(int id)
{
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_MOUSE_CLICK);
    if (id != 0)
        return;
    // The result is set before the model is told, because the model's handler may take the dialog
    // away.
    mResult = ID_OK;
    if (mGameState != nullptr)
        mGameState->OnHighScoresScreenFinished();
}

void HighScoresScreen::ButtonMouseEnter(int)
{
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_MOUSE_OVER);
}

// ---- The file ----

int HighScoresScreen::CipherBuffer(std::stringstream& stream)
{
    // The flags are cleared first, because seekg does nothing on a stream whose fail or end bit is
    // set, for example after parsing it to the end.
    stream.clear();
    stream.seekg(0, std::ios::end);
    const std::streamoff length = stream.tellg();
    stream.seekg(0, std::ios::beg);
    stream.seekp(0, std::ios::beg);
    // tellg gives -1 when the stream cannot report a position; the stream is then left as it is.
    if (length < 0)
        return 0;
    std::string text = stream.str();
    // Only the reported length of the text is kept and transformed, so the header's 12-byte
    // example stays 12 bytes.
    text.resize(static_cast<size_t>(length));
    for (char& c : text)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kScrambleByte);
    // str replaces the whole buffer; the flags and the read position are reset again so that
    // parsing starts at the first byte.
    stream.str(text);
    stream.clear();
    stream.seekg(0, std::ios::beg);
    return static_cast<int>(length);
}

void HighScoresScreen::LoadHighScores()
{
    mTable.clear();
    // A missing file, or anything that is no file it can read (a folder, a FIFO), reads as empty.
    std::string bytes;
    GamePlay::SafeFile::Read(FilePath(), &bytes);
    std::stringstream stream(bytes);
    // The bytes are unscrambled in place before any number is parsed from them.
    CipherBuffer(stream);
    int count = 0;
    if (!(stream >> count))
        count = 0;
    // A negative count skips both the defaults and the loop, leaving the table empty.
    if (count == 0)
        mTable.assign(std::begin(kDefaultRows), std::end(kDefaultRows));
    // Rows missing from the file come as empty rows, but no more of them than the text rectangle shows: a
    // damaged count would otherwise fill the table, and the file once a row is added, with blank rows.
    // Every row read while the stream is good consumes some of its text, so the loop ends either way.
    const int maxMissing = VisibleLines();
    int missing = 0;
    for (int i = 0; i < count; i++)
    {
        HighScore row;
        stream >> row;
        // Once the stream has failed, every later read fails too, so a count of 1000 with 2 good
        // rows and 7 visible lines yields 2 rows plus 7 empty ones.
        if (stream.fail() && ++missing > maxMissing)
            break;
        mTable.push_back(row);
    }
    // std::sort is not stable, so rows with equal times may change their order at each load.
    std::sort(mTable.begin(), mTable.end(), HighScoreSort());
}

void HighScoresScreen::SaveHighScores()
{
    std::stringstream stream;
    // The count is written from the table itself, so it always matches the rows that follow it.
    stream << mTable.size() << '\n';
    for (const HighScore& row : mTable)
        stream << row;
    // A length of 0 means nothing was scrambled, and the existing file is left alone.
    const int length = CipherBuffer(stream);
    if (length <= 0)
        return;
    const std::string path = FilePath();
    const std::string temporary = path + ".tmp";
    bool written = false;
    {
        // Binary mode writes the scrambled bytes exactly, with no line-feed translation.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            return;
        file.write(stream.str().data(), length);
        file.close();
        // Checking the stream after close also catches an error in flushing the last bytes.
        written = !file.fail();
    }
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
        std::remove(temporary.c_str());
}

void HighScoresScreen::AddHighScore(std::string name, int seconds)
{
    // The table is never trimmed here, so every finished game adds a row to the file; Draw shows
    // only the first VisibleLines() rows.
    mTable.emplace_back(std::move(name), seconds);
    std::sort(mTable.begin(), mTable.end(), HighScoreSort());
    SaveHighScores();
}

// ---- Drawing ----

void HighScoresScreen::ColumnTexts(std::string* names, std::string* times)
{
    // The player's row is found by exact name equality, so every row carrying that name is
    // coloured.
    const std::string player = mGameState != nullptr ? mGameState->GetProfileName() : std::string();
    // Every row takes at least one line, so rows past the rectangle's lines would only be cut off by the
    // clip.
    const size_t shown = std::min(mTable.size(), static_cast<size_t>(VisibleLines()));
    for (size_t i = 0; i < shown; i++)
    {
        *names += NameLine(mTable[i].mName, player, mHue);
        *times += TimeLine(mTable[i].mSeconds);
    }
}

void HighScoresScreen::Draw(Vexa::Graphics* g)
{
    g->PushState();
    g->SetColor(Vexa::Color(0, 0, 0, 164));
    // Undoing the dialog's offset lets the dimming and the particles cover the whole 800 x 600
    // window, not just the frame.
    g->Translate(-mX, -mY);
    g->SetClipRect(0, 0, 800, 600);
    g->FillRect(0, 0, 800, 600);
    mParticles->Render(g);
    // The dim layer is drawn in its own state, so the translation and clip are undone before the
    // dialog draws itself.
    g->PopState();

    Vexa::Dialog::Draw(g);
    if (Vexa::IMAGE_USER_TOP_PLAYERS != nullptr)
        g->DrawImage(Vexa::IMAGE_USER_TOP_PLAYERS, 138, 15);
    if (mFont == nullptr)
        return;

    g->SetFont(mFont);
    g->SetColor(Vexa::Color(251, 226, 209));
    g->PushState();
    // Clipping to the text rectangle cuts off the partly visible last line.
    g->ClipRect(mTextRect.mX, mTextRect.mY, mTextRect.mWidth, mTextRect.mHeight);
    g->mWriteColoredString = true;
    std::string names;
    std::string times;
    ColumnTexts(&names, &times);
    // Both columns use the same rectangle: the names are justified left (-1) and the times right
    // (1), so they share each line.
    g->WriteWordWrapped(mTextRect, names, -1, -1);
    g->WriteWordWrapped(mTextRect, times, -1, 1);
    g->PopState();
}
} // namespace GameScreens
