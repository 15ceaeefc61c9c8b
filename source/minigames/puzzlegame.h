// MiniGames::PuzzleGame: mini-game 0, the jigsaw puzzle. The level's picture is cut into a grid of pieces
// with interlocking knobs; the pieces wait, turned by random quarter turns and in random order, in the
// piece bar at the left (PuzzlePieceBar). The player picks a piece from the bar, turns it upright with the
// right button or the wheel and drops it on its place in a sepia copy of the picture (the guide). A piece
// dropped closer than 15 pixels to its place is painted into the guide; after the last one the full-colour
// picture shows with "IDS_PUZZLE_COMPLETE", and the next left click wins. No timer, no loss.
//
// Frame values: song 3; no tuning file; no countdown; cannot be lost; the game is sized to the screen when
// shown.
//
// Puzzle file "data/puzzles/puzzle_<level + 1>.xml": root "Puzzle" (reading stops at its end tag); "Image"
// with "path" (the picture); "Cuts" with "rows" and "cols" (default 4 and 5), each read with atoi when
// present. A level without a usable picture, or with a grid outside 1 to 20 rows or columns or cells
// smaller than a pixel, cannot be played: the game shows "ERROR: Problem Loading <path>" and leaves through
// its exit path (reported not won) at its first update or release.
//
// The cutting (puzzlegamecutting.cpp): each piece image is (cw + 2m) x (ch + 2m) pixels, 0xAARRGGBB, with
// cw x ch the cell (picture size / grid, integer division) at (m, m) and m the cel width of IMAGE_JIGS, the
// sheet of knob shapes (square cels, column 0 tabs pointing right, column 1 tabs pointing down, drawn in
// black, blue 0, on a light square). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/Point.h"
#include "minigames/minigame.h"

namespace Vexa
{
class DDImage;
class Image;
} // namespace Vexa

namespace MiniGames
{
class PuzzlePieceBar;

// A piece: plain value, copying copies the pointers. The game owns the images.
class PuzzlePiece
{
public:
    Vexa::Image* mImages[4] = {};  // turned by 0 to 3 quarter turns counter-clockwise on screen
    Vexa::Image* mShadows[4] = {}; // the matching shadows
    int mRotation = 0;             // quarter turns applied; 0 is upright
    Vexa::TPoint<int> mHome;       // centre of the piece's cell, in picture pixels
};

class PuzzleGame : public MiniGame
{
public:
    std::vector<std::string> mPuzzleFiles; // the 15 puzzle files, level 0 first
    Vexa::Image* mPaper;                   // owned
    Vexa::Image* mPicture;    // owned; the guide picture once built, the colour picture when complete
    Vexa::Image* mBackground; // owned
    int mRows;
    int mCols;
    int mPieceHeight; // cell size in picture pixels
    int mPieceWidth;
    std::vector<PuzzlePiece> mPieces; // not yet placed, in bar order
    unsigned mSelected;               // the carried piece; mPieces.size() or more: none
    std::string mPicturePath;
    PuzzlePieceBar* mBar; // owned; null once the puzzle is complete

    // Reads the level's puzzle file (levels outside 0 to 14 are held at the nearest end), cuts the pieces,
    // tones the picture and makes the bar.
    PuzzleGame(GamePlay::MiniGameListener* model, int level);
    // Deletes the pictures, every piece's images and the bar.
    ~PuzzleGame() override;

    void AddedToManager(Vexa::WidgetManager* manager) override;
    void Update() override;
    void Draw(Vexa::Graphics* g) override;
    using Vexa::Widget::MouseUp;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseWheel(int delta) override;

    // Cuts the picture into pieces, stamps the knobs and shuffles the pieces.
    virtual void CutPieces();
    // JigHorizontal, then JigVertical.
    virtual void JigPieces();
    // The knobs on the seams between horizontal neighbours, and between vertical neighbours.
    virtual void JigHorizontal();
    virtual void JigVertical();
    // Every piece's first shadow: black at alpha 200 wherever the piece is not transparent.
    virtual void MakeShadows();
    // Every piece's three turned images and shadows.
    virtual void RotatePieces();
    // Reads a puzzle file: the picture (a picture that does not load shows "ERROR: Problem Loading <path>")
    // and the grid.
    virtual void ParseXMLFile(std::string path);

    // Replaces every pixel of the image by its sepia tone: colour from the sepia matrix, alpha
    // 200 - luminance (0 above 200).
    static void ToneSepia(Vexa::Image* image);
    // The carried piece, or null.
    PuzzlePiece* GetCarriedPiece();

private:
    void Jig(bool horizontal);
    void DropPiece(int x, int y);
    void PlacePiece(PuzzlePiece& piece);
    void DrawCompleteText(Vexa::Graphics* g);
    int GuideX() const;
    int GuideY() const;
    void LeaveBroken();

    std::string mBrokenPath; // the file that could not be used; empty when the game is playable
    bool mBrokenReported;
};
} // namespace MiniGames
