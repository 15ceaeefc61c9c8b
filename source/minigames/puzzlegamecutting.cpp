// The jigsaw's pieces: cutting the picture into cells with knob margins, stamping the knobs between
// neighbours, shuffling, the shadows, the turned copies and the sepia guide. Pixels are 0xAARRGGBB words
// read and written through the images' pixel arrays.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/Common.h"
#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "minigames/puzzlegame.h"
#include "resids/Res.h"

namespace MiniGames
{
namespace
{
constexpr uint32_t kShadowPixel = 0xC8000000; // black at alpha 200

// A new transparent image of the size; its mode is forced to has-alpha when asked.
Vexa::DDImage* NewImage(int width, int height, bool forceAlpha)
{
    Vexa::DDImage* image = new Vexa::DDImage();
    image->Create(width, height);
    if (forceAlpha)
        image->SetImageMode(false, true);
    return image;
}

uint32_t* Bits(Vexa::Image* image)
{
    return static_cast<Vexa::MemoryImage*>(image)->GetBits();
}

void Commit(Vexa::Image* image)
{
    static_cast<Vexa::MemoryImage*>(image)->CommitBits();
}

// The width of a knob cel, which is also the margin around every piece's cell; 0 without a knob sheet.
int KnobMargin()
{
    Vexa::Image* knobs = Vexa::IMAGE_JIGS;
    return knobs != nullptr ? knobs->GetCelWidth() : 0;
}
} // namespace

// ---- Cutting ----

void PuzzleGame::CutPieces()
{
    const int pictureWidth = mPicture->GetWidth();
    const int pictureHeight = mPicture->GetHeight();
    const int cw = pictureWidth / mCols;
    const int ch = pictureHeight / mRows;
    const int m = KnobMargin();
    const int width = cw + 2 * m;
    const int height = ch + 2 * m;
    mPieceWidth = cw;
    mPieceHeight = ch;

    for (int i = 0; i < mCols; i++)
    {
        for (int j = 0; j < mRows; j++)
        {
            Vexa::DDImage* image = NewImage(width, height, true);

            // The cell and its margins from the picture; margins beyond the picture stay transparent.
            Vexa::TRect<int> source(cw * i - m, ch * j - m, width, height);
            Vexa::TRect<int> dest(0, 0, width, height);
            if (source.mX < 0)
            {
                dest.mX = -source.mX;
                dest.mWidth += source.mX;
                source.mWidth += source.mX;
                source.mX = 0;
            }
            if (source.mY < 0)
            {
                dest.mY = -source.mY;
                dest.mHeight += source.mY;
                source.mHeight += source.mY;
                source.mY = 0;
            }
            if (source.mX + source.mWidth > pictureWidth)
                source.mWidth = pictureWidth - source.mX;
            if (source.mY + source.mHeight > pictureHeight)
                source.mHeight = pictureHeight - source.mY;
            dest.mWidth = source.mWidth;
            dest.mHeight = source.mHeight;
            Vexa::Graphics g(image);
            g.DrawImage(mPicture, dest, source);

            // Margins hidden (their colours kept for the tabs), the cell shown with the picture's alpha.
            uint32_t* bits = image->GetBits();
            for (int n = 0; n < width * height; n++)
                bits[n] &= 0x00FFFFFF;
            image->CommitBits();
            g.DrawImage(mPicture, Vexa::TRect<int>(m, m, cw, ch), Vexa::TRect<int>(cw * i, ch * j, cw, ch));

            PuzzlePiece piece;
            piece.mImages[0] = image;
            piece.mHome = Vexa::TPoint<int>(cw * i + cw / 2, ch * j + ch / 2);
            piece.mRotation = Vexa::Rand() % 4;
            mPieces.push_back(piece);
        }
    }

    JigPieces();

    for (size_t n = mPieces.size(); n > 1; n--)
        std::swap(mPieces[n - 1], mPieces[static_cast<size_t>(Vexa::Rand()) % n]);
}

// ---- Knobs ----

void PuzzleGame::JigPieces()
{
    JigHorizontal();
    JigVertical();
}

void PuzzleGame::JigHorizontal()
{
    Jig(true);
}

void PuzzleGame::JigVertical()
{
    Jig(false);
}

// For every seam of one direction (outer loop over columns): a random knob shape of the sheet's column for
// that direction, stamped as a tab into one piece's margin and as the matching hole into the other's cell.
// Unflipped the tab grows from the left (upper) piece A into the right (lower) piece B; flipped from B into
// A, mirrored. Horizontal seams put the knob's rows at y0 in [m, ch - 1], vertical seams its columns at x0 in
// [2m, cw - m - 1]; when that range is empty the direction gets no knobs.
void PuzzleGame::Jig(bool horizontal)
{
    Vexa::Image* sheet = Vexa::IMAGE_JIGS;
    const int m = KnobMargin();
    if (sheet == nullptr || m < 1 || sheet->mNumCols < 2)
        return;
    const int cw = mPieceWidth;
    const int ch = mPieceHeight;
    const int width = cw + 2 * m;
    const int height = ch + 2 * m;
    const int range = horizontal ? ch - m : cw - 3 * m;
    const int columns = horizontal ? mCols - 1 : mCols;
    const int rows = horizontal ? mRows : mRows - 1;
    std::vector<uint8_t> mask(static_cast<size_t>(m) * static_cast<size_t>(m));

    for (int c = 0; c < columns; c++)
    {
        for (int r = 0; r < rows; r++)
        {
            const bool flipped = (Vexa::Rand() & 1) != 0;
            const int shape = Vexa::Rand() % sheet->mNumRows;
            Vexa::DDImage* knob = NewImage(m, m, false);
            {
                Vexa::Graphics g(knob);
                g.DrawImage(sheet, 0, 0, sheet->GetCelRect(horizontal ? 0 : 1, shape));
            }
            knob->CommitBits();
            const uint32_t* knobBits = knob->GetBits();
            for (int n = 0; n < m * m; n++)
                mask[n] = (knobBits[n] & 0xFF) == 0;
            if (range < 1)
            {
                delete knob;
                return;
            }
            const int offset = Vexa::Rand() % range + (horizontal ? m : 2 * m);

            const int a = mRows * c + r;
            const int b = horizontal ? a + mRows : a + 1;
            uint32_t* bitsA = Bits(mPieces[a].mImages[0]);
            uint32_t* bitsB = Bits(mPieces[b].mImages[0]);
            for (int kr = 0; kr < m; kr++)
            {
                for (int kc = 0; kc < m; kc++)
                {
                    if (!mask[kr * m + kc])
                        continue;
                    int tabX, tabY, holeX, holeY;
                    uint32_t *tab, *hole;
                    if (horizontal)
                    {
                        tabY = holeY = offset + kr;
                        tabX = flipped ? m - 1 - kc : width - m + kc;
                        holeX = flipped ? width - m - 1 - kc : m + kc;
                        tab = flipped ? bitsB : bitsA;
                        hole = flipped ? bitsA : bitsB;
                    }
                    else
                    {
                        tabX = holeX = offset + kc;
                        tabY = flipped ? m - 1 - kr : height - m + kr;
                        holeY = flipped ? height - m - 1 - kr : m + kr;
                        tab = flipped ? bitsB : bitsA;
                        hole = flipped ? bitsA : bitsB;
                    }
                    tab[tabY * width + tabX] |= 0xFF000000;
                    hole[holeY * width + holeX] &= 0x00FFFFFF;
                }
            }
            Commit(mPieces[a].mImages[0]);
            Commit(mPieces[b].mImages[0]);
            delete knob;
        }
    }
}

// ---- Shadows and turned copies ----

void PuzzleGame::MakeShadows()
{
    for (PuzzlePiece& piece : mPieces)
    {
        Vexa::Image* image = piece.mImages[0];
        const int count = image->GetWidth() * image->GetHeight();
        Vexa::DDImage* shadow = NewImage(image->GetWidth(), image->GetHeight(), false);
        const uint32_t* source = Bits(image);
        uint32_t* bits = shadow->GetBits();
        for (int n = 0; n < count; n++)
            bits[n] = (source[n] >> 24) != 0 ? kShadowPixel : 0;
        shadow->SetImageMode(false, true);
        shadow->CommitBits();
        piece.mShadows[0] = shadow;
    }
}

void PuzzleGame::RotatePieces()
{
    for (PuzzlePiece& piece : mPieces)
    {
        const int width = piece.mImages[0]->GetWidth();
        const int height = piece.mImages[0]->GetHeight();
        for (int k = 1; k < 4; k++)
        {
            const double angle = k * 1.5707963267948966;
            Vexa::DDImage* image = NewImage(width, height, false);
            Vexa::DDImage* shadow = NewImage(width, height, false);
            {
                Vexa::Graphics g(image);
                g.DrawImageRotated(piece.mImages[0], 0, 0, angle);
                Vexa::Graphics s(shadow);
                s.DrawImageRotated(piece.mShadows[0], 0, 0, angle);
            }
            image->CommitBits();
            shadow->CommitBits();
            piece.mImages[k] = image;
            piece.mShadows[k] = shadow;
        }
    }
}

// ---- Sepia guide ----

void PuzzleGame::ToneSepia(Vexa::Image* image)
{
    uint32_t* bits = Bits(image);
    const int count = image->GetWidth() * image->GetHeight();
    for (int n = 0; n < count; n++)
    {
        const int r = (bits[n] >> 16) & 0xFF;
        const int g = (bits[n] >> 8) & 0xFF;
        const int b = bits[n] & 0xFF;
        const uint32_t red = std::min(255, static_cast<int>(0.393 * r + 0.769 * g + 0.189 * b));
        const uint32_t green = std::min(255, static_cast<int>(0.349 * r + 0.686 * g + 0.168 * b));
        const uint32_t blue = std::min(255, static_cast<int>(0.272 * r + 0.534 * g + 0.131 * b));
        const int luminance = static_cast<int>(0.3f * static_cast<float>(r) + 0.59f * static_cast<float>(g) +
                                               0.11f * static_cast<float>(b));
        const uint32_t alpha = luminance <= 200 ? static_cast<uint32_t>(200 - luminance) : 0;
        bits[n] = alpha << 24 | red << 16 | green << 8 | blue;
    }
    static_cast<Vexa::MemoryImage*>(image)->SetImageMode(false, true);
    Commit(image);
}
} // namespace MiniGames
