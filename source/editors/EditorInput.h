// The input handling that the hallway and room editors share: their key codes, the Control key, the item
// under a click, the wheel and key edits of the selected item, and a new item from a picked picture.
#pragma once

#include <string>
#include <vector>

#include "core/Point.h"

namespace GameItems
{
class Item;
}

namespace GameEditors
{
// The virtual key codes the editors handle.
enum EditorKey
{
    KEY_RETURN = 13,
    KEY_CONTROL = 17,
    KEY_ESCAPE = 27,
    KEY_UP = 38,
    KEY_DOWN = 40,
    KEY_DELETE = 46,
    KEY_D = 68,
    KEY_F = 70,
    KEY_G = 71,
    KEY_NUMPAD_PLUS = 107,
    KEY_NUMPAD_MINUS = 109,
    KEY_BRACKET_OPEN = 219,
    KEY_BRACKET_CLOSE = 221
};

// True while the Control key is held.
bool ControlHeld();

// The first item of the list that contains the point, or null.
GameItems::Item* FirstAt(const std::vector<GameItems::Item*>& items, int x, int y);

// The wheel over the selected item: with Control held its scale changes by delta * scaleStep, otherwise it
// turns by delta degrees.
void WheelItem(GameItems::Item* item, int delta, float scaleStep);

// The keys both editors give the selected item: up and down step its alpha by 5 (its shade with Control
// held; a step up stops at 255, a step down at 0), Return toggles its additive drawing, and the brackets
// scale it down and up by 0.02. True when the key was one of them.
bool EditItemKey(GameItems::Item* item, int key);

// A new opaque item with the name, showing the picture the designer picks in the folder (its path
// "<folder>/<picked name>"), at the position. The caller owns it.
GameItems::Item* NewPictureItem(const std::string& name, const std::string& folder,
                                Vexa::TPoint<int> position);
} // namespace GameEditors
