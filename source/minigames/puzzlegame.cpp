// The jigsaw puzzle mini-game: the puzzle file, showing, picking, turning and dropping pieces, the win and
// the drawing. The cutting is in puzzlegamecutting.cpp.
#include "minigames/puzzlegame.h"

#include <algorithm>
#include <cstdlib>

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "data/XMLParser.h"
#include "display/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "minigames/puzzlepiecebar.h"
#include "resids/Res.h"
#include "widgets/WidgetManager.h"

namespace MiniGames
{
namespace
{
// The song the puzzle starts when shown.
constexpr int kPuzzleSong = 3;
// Cut files with more rows or columns than this are refused.
constexpr int kMaxGrid = 20;            // rows or columns
// 15 squared, so DropPiece can compare squared distances without a square root.
constexpr float kDropRadiusSq = 225.0f; // a piece is placed closer than 15 pixels to its home

} // namespace

// ---- Construction ----

PuzzleGame::PuzzleGame(GamePlay::MiniGameListener* model, int level)
    : MiniGame(model, level, MINIGAME_PUZZLE, kPuzzleSong), mPaper(nullptr), mPicture(nullptr),
      mBackground(nullptr), mRows(4), mCols(5), mPieceHeight(0), mPieceWidth(0), mSelected(0), mBar(nullptr),
      mBrokenReported(false)
{
    mWantsFocus = true;
    mPaper = Vexa::gVexaAppBase->GetImage("images/aged_paper_puzzle", true);
    mBackground = Vexa::gVexaAppBase->GetImage("images/puzzles/Puzzle_bakground", true);
    // Fifteen files, puzzle_1 to puzzle_15. The level is clamped to 0 to 14, so level 20, for
    // example, uses puzzle_15.
    for (int n = 1; n <= 15; n++)
        mPuzzleFiles.push_back(Vexa::StrFormat("data/puzzles/puzzle_%d.xml", n));
    const std::string& path = mPuzzleFiles[std::clamp(level, 0, 14)];
    ParseXMLFile(path);

    // Each piece must be at least one pixel on each side. For example, a 400-wide picture in 5
    // columns gives 80-pixel pieces.
    const bool gridUsable = mRows >= 1 && mRows <= kMaxGrid && mCols >= 1 && mCols <= kMaxGrid;
    if (mPicture != nullptr && gridUsable && mPicture->GetWidth() / mCols >= 1 &&
        mPicture->GetHeight() / mRows >= 1)
    {
        CutPieces();
        MakeShadows();
        RotatePieces();
        // An index one past the last piece means nothing is carried.
        mSelected = static_cast<unsigned>(mPieces.size());
        // The toned picture is the guide the pieces are dropped into. When the last piece is
        // placed it is replaced by the colour picture loaded afresh.
        ToneSepia(mPicture);
        mBar = new PuzzlePieceBar(this);
        AddWidget(mBar);
        return;
    }

    // Nothing to cut: the game cannot be played. A picture that did not load has been reported already.
    mBrokenPath = path;
    // A popup appears when the picture loaded but could not be cut, or when the file named no
    // picture. A load failure has already popped up in ParseXMLFile. mBrokenPath makes Update
    // leave the game.
    if (mPicture != nullptr || mPicturePath.empty())
        Vexa::gVexaAppBase->Popup(Vexa::StrFormat("ERROR: Problem Loading %s", path.c_str()));
    delete mPicture;
    mPicture = nullptr;
}

PuzzleGame::~PuzzleGame()
{
    // The bar is deleted here directly. Once the puzzle is complete, mBar is null and this deletes
    // nothing.
    RemoveAllWidgets(false, false);
    delete mBar;
    delete mPicture;
    delete mPaper;
    delete mBackground;
    for (PuzzlePiece& piece : mPieces)
    {
        // Each piece owns four images and four shadows, one for each quarter turn.
        for (int k = 0; k < 4; k++)
        {
            delete piece.mImages[k];
            delete piece.mShadows[k];
        }
    }
    mPieces.clear();
}

void PuzzleGame::ParseXMLFile(std::string path)
{
    Vexa::XMLParser parser;
    // A file that does not open leaves the picture null, so the constructor treats the game as
    // broken.
    if (!parser.OpenFile(path) || parser.HasFailed())
        return;
    Vexa::XMLElement element;
    while (parser.NextElement(&element))
    {
        if (element.mType == Vexa::XMLElement::TYPE_END && element.mValue == "Puzzle")
            break;
        if (element.mType != Vexa::XMLElement::TYPE_START)
            continue;
        if (element.mValue == "Image")
        {
            auto found = element.mAttributes.find("path");
            if (found == element.mAttributes.end())
                continue;
            mPicturePath = found->second;
            // A later Image element replaces an earlier picture.
            delete mPicture;
            mPicture = Vexa::gVexaAppBase->GetDataImage(mPicturePath);
            if (mPicture == nullptr)
                Vexa::gVexaAppBase->Popup(Vexa::StrFormat("ERROR: Problem Loading %s", mPicturePath.c_str()));
        }
        else if (element.mValue == "Cuts")
        {
            // atoi's reading, with numbers beyond an int held at its limits (they are refused later).
            auto rows = element.mAttributes.find("rows");
            if (rows != element.mAttributes.end())
                mRows = static_cast<int>(
                    std::clamp(std::strtoll(rows->second.c_str(), nullptr, 10), -2147483647LL, 2147483647LL));
            auto cols = element.mAttributes.find("cols");
            if (cols != element.mAttributes.end())
                mCols = static_cast<int>(
                    std::clamp(std::strtoll(cols->second.c_str(), nullptr, 10), -2147483647LL, 2147483647LL));
        }
    }
}

void PuzzleGame::LeaveBroken()
{
    // The flag makes repeated updates and clicks report the game left only once. ButtonPress(0) is
    // the exit link's path.
    if (mBrokenReported)
        return;
    mBrokenReported = true;
    ButtonPress(0);
}

// ---- Showing ----

void PuzzleGame::AddedToManager(Vexa::WidgetManager* manager)
{
    // The game is sized to the application before the shared showing steps run.
    Resize(0, 0, Vexa::gVexaAppBase->mWidth, Vexa::gVexaAppBase->mHeight);
    MiniGame::AddedToManager(manager);
}

void PuzzleGame::Update()
{
    // Nothing runs while the hint is open, so a broken game leaves only after the hint is closed.
    if (mHintOpen)
        return;
    Vexa::Widget::Update();
    if (!mBrokenPath.empty())
        LeaveBroken();
}

// ---- Play ----

PuzzlePiece* PuzzleGame::GetCarriedPiece()
{
    // Null while nothing is carried (mSelected equal to the piece count).
    return mSelected < mPieces.size() ? &mPieces[mSelected] : nullptr;
}

int PuzzleGame::GuideX() const
{
    // Needs a picture. For example, an 800-wide game with a 400-wide picture gives 375.
    return mWidth - mPicture->GetWidth() - 25;
}

int PuzzleGame::GuideY() const
{
    // Centred vertically, then raised by 10. For example, 600 high with a 300-high picture gives
    // 140.
    return (mHeight - mPicture->GetHeight()) / 2 - 10;
}

void PuzzleGame::MouseUp(int x, int y, int button, int clickCount)
{
    if (!mBrokenPath.empty())
    {
        LeaveBroken();
        return;
    }
    // No pieces left means the puzzle is complete, so a left click finishes the won game.
    if (mPieces.empty())
    {
        if (button == 0)
            FinishWonGame();
        return;
    }
    PuzzlePiece* carried = GetCarriedPiece();
    if (button == 1 && carried != nullptr)
        carried->mRotation = (carried->mRotation + 3) % 4;
    else if (button == 0)
        DropPiece(x, y);
}

void PuzzleGame::MouseWheel(int delta)
{
    PuzzlePiece* carried = GetCarriedPiece();
    if (carried == nullptr)
        return;
    // A negative delta turns back one quarter; zero or positive turns forward one.
    carried->mRotation = delta < 0 ? (carried->mRotation + 3) % 4 : (carried->mRotation + 1) % 4;
}

void PuzzleGame::DropPiece(int x, int y)
{
    PuzzlePiece* carried = GetCarriedPiece();
    // Only an unturned piece can be placed.
    if (carried == nullptr || carried->mRotation != 0 || mPicture == nullptr)
        return;
    // The mouse is measured from the piece's home inside the guide. For example, with home (100,
    // 80) and the guide at (375, 140), a drop at (480, 225) gives dx = 5 and dy = 5, and 50 < 225,
    // so the piece is placed. A miss keeps the piece carried.
    const float dx = static_cast<float>(x - GuideX() - carried->mHome.mX);
    const float dy = static_cast<float>(y - GuideY() - carried->mHome.mY);
    if (dx * dx + dy * dy < kDropRadiusSq)
        PlacePiece(*carried);
    else
        Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_PUZZLE_PIECE_BAD);
}

// Paints the piece into the guide with a one-pixel dark outline, exactly where it was cut from.
void PuzzleGame::PlacePiece(PuzzlePiece& piece)
{
    {
        // The drawing into the guide is scoped, so it ends before the piece's images are freed.
        // mHome is the piece's centre.
        Vexa::Graphics g(mPicture);
        const int left = piece.mHome.mX - piece.mImages[0]->GetWidth() / 2;
        const int top = piece.mHome.mY - piece.mImages[0]->GetHeight() / 2;
        // Four shadow copies, each one pixel off, form the outline.
        g.DrawImage(piece.mShadows[0], left - 1, top);
        g.DrawImage(piece.mShadows[0], left + 1, top);
        g.DrawImage(piece.mShadows[0], left, top - 1);
        g.DrawImage(piece.mShadows[0], left, top + 1);
        g.DrawImage(piece.mImages[0], left, top);
    }
    for (int k = 0; k < 4; k++)
    {
        delete piece.mImages[k];
        delete piece.mShadows[k];
    }
    // mSelected still indexes the carried piece here. Resetting it to the new count afterwards
    // leaves nothing carried.
    mPieces.erase(mPieces.begin() + mSelected);
    mSelected = static_cast<unsigned>(mPieces.size());
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_PUZZLE_PIECE_GOOD);
    if (!mPieces.empty())
        return;

    // Complete: the untouched colour picture replaces the guide, and the bar and the exit link go.
    delete mPicture;
    mPicture = Vexa::gVexaAppBase->GetDataImage(mPicturePath);
    MarkDirty();
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_PUZZLE_COMPLETE);
    if (mBar != nullptr)
    {
        RemoveWidget(mBar);
        // The bar's deletion is deferred, and the pointer is cleared so the destructor does not
        // delete it again.
        Vexa::gVexaAppBase->SafeDeleteWidget(mBar);
        mBar = nullptr;
    }
    // The next left click then reaches MouseUp's empty-pieces branch, which finishes the game.
    EnterWon();
}

// ---- Drawing ----

void PuzzleGame::DrawCompleteText(Vexa::Graphics* g)
{
    Vexa::Font* titleFont = Vexa::FONT_MORVEL;
    Vexa::Font* lineFont = Vexa::FONT_DEFAULT;
    // Without both fonts nothing is written.
    if (titleFont == nullptr || lineFont == nullptr)
        return;
    const std::string title = Vexa::gVexaAppBase->GetString("IDS_PUZZLE_COMPLETE");
    const std::string line = Vexa::gVexaAppBase->GetString("IDS_CLICK_ANYWHERE");
    const int tw = titleFont->StringWidth(title);
    const int th = titleFont->GetHeight();
    const int lw = lineFont->StringWidth(line);
    const int lh = lineFont->GetHeight();
    for (int pass = 0; pass < 2; pass++)
    {
        // The shadow 2 pixels right and down first, then the text.
        const int x = pass == 0 ? 402 : 400;
        const int y = pass == 0 ? 302 : 300;
        g->SetColor(pass == 0 ? Vexa::Color(0, 0, 0, 164) : Vexa::Color::White);
        g->SetFont(titleFont);
        g->WriteWordWrapped(Vexa::TRect<int>(x - tw / 2, y - th / 2, tw, th), title, -1, -1);
        g->SetFont(lineFont);
        // The line is centred one title height below the title's middle.
        g->WriteWordWrapped(Vexa::TRect<int>(x - lw / 2, y + th - lh / 2, lw, lh), line, -1, -1);
    }
}

void PuzzleGame::Draw(Vexa::Graphics* g)
{
    if (mBackground != nullptr)
        g->DrawImage(mBackground, 0, 0);
    else
    {
        g->SetColor(Vexa::Color::White);
        g->FillRect(0, 0, mWidth, mHeight);
    }
    if (mPicture != nullptr)
    {
        const int pw = mPicture->GetWidth();
        const int ph = mPicture->GetHeight();
        // The paper reaches 20 pixels left of and above the guide, and 23 pixels right of and
        // below it. For example, a 400 by 300 picture puts it at (355, 120), sized 443 by 343.
        g->DrawImage(mPaper, mWidth - pw - 45, (mHeight - ph) / 2 - 30, pw + 43, ph + 43);
        g->DrawImage(mPicture, GuideX(), GuideY());
    }
    // A broken game also has no pieces, so the broken path is checked here as well.
    if (mPieces.empty() && mBrokenPath.empty())
        DrawCompleteText(g);

    // The carried piece follows the last mouse position, centred on it, in its current quarter
    // turn, over its shadow offset by 2 pixels.
    if (PuzzlePiece* carried = GetCarriedPiece())
    {
        const int r = carried->mRotation;
        const int mx = mWidgetManager != nullptr ? mWidgetManager->mLastMouseX : 0;
        const int my = mWidgetManager != nullptr ? mWidgetManager->mLastMouseY : 0;
        const int w = carried->mImages[r]->GetWidth();
        const int h = carried->mImages[r]->GetHeight();
        g->DrawImage(carried->mShadows[r], mx - w / 2 + 2, my - h / 2 + 2);
        g->DrawImage(carried->mImages[r], mx - w / 2, my - h / 2);
    }
    DrawButtonPlate(g);
}
} // namespace MiniGames
