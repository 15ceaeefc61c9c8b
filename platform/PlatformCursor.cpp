// System cursors over SDL, and the closed-hand cursor drawn here.
#include "PlatformCursor.h"

#include "PlatformVideo.h"

#include <SDL.h>

#include <cstdint>

namespace Platform
{
namespace
{
// 'X' black, '.' white, ' ' transparent.
const char* const kClosedHand[16] = {
    "                ", "                ", "                ", "                ",
    "    XX XX XX    ", "   X..X..X..XX  ", "   X........X.X ", "    X.........X ",
    "   XX.........X ", "  X...........X ", "  X..........X  ", "   X.........X  ",
    "    X.......X   ", "     X......X   ", "     X......X   ", "     XXXXXXXX   ",
};

// The cursor is built as 1-bit data and mask planes, two bytes per row with the leftmost pixel in
// the high bit; for example, x 10, y 4 sets bit 0x20 of byte 9.
SDL_Cursor* MakeClosedHand()
{
    uint8_t data[32] = {};
    uint8_t mask[32] = {};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const char c = kClosedHand[y][x];
            const int index = y * 2 + x / 8;
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            // Data and mask both set make a black pixel, mask alone makes a white pixel, and
            // neither makes a transparent pixel.
            if (c == 'X')
            {
                data[index] |= bit;
                mask[index] |= bit;
            }
            else if (c == '.')
                mask[index] |= bit;
        }
    // 16 by 16, with the hot spot at the centre (8, 8).
    return SDL_CreateCursor(data, mask, 16, 16, 8, 8);
}

SDL_Cursor* CursorFor(CursorShape shape)
{
    // One slot per CursorShape value; each cursor is created on first use and kept for the life of
    // the program, and a failed creation leaves the slot null so the next call tries again.
    static SDL_Cursor* cursors[5] = {};
    const int index = static_cast<int>(shape);
    if (cursors[index] == nullptr)
    {
        switch (shape)
        {
        case CursorShape::PointingHand:
            cursors[index] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
            break;
        case CursorShape::ClosedHand:
            cursors[index] = MakeClosedHand();
            break;
        case CursorShape::IBeam:
            cursors[index] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
            break;
        case CursorShape::NotAllowed:
            cursors[index] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_NO);
            break;
        case CursorShape::Arrow:
            cursors[index] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
            break;
        }
    }
    return cursors[index];
}
} // namespace

void SetCursorShape(CursorShape shape)
{
    if (!IsVideoReady())
        return;
    // If the cursor cannot be created, the current cursor stays as it is.
    if (SDL_Cursor* cursor = CursorFor(shape))
        SDL_SetCursor(cursor);
}

void SetCursorVisible(bool visible)
{
    if (!IsVideoReady())
        return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void GetGlobalMousePosition(int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (IsVideoReady())
        SDL_GetGlobalMouseState(x, y);
}
} // namespace Platform
