// The input handling that the hallway and room editors share: the Control key, the item under a click, and
// the wheel and arrow-key edits of the selected item.
#pragma once

#include <vector>

namespace GameItems
{
class Item;
}

namespace GameEditors
{
// True while the Control key is held.
bool ControlHeld();

// The first item of the list that contains the point, or null.
GameItems::Item* FirstAt(const std::vector<GameItems::Item*>& items, int x, int y);

// The wheel over the selected item: with Control held its scale changes by delta * scaleStep, otherwise it
// turns by delta degrees.
void WheelItem(GameItems::Item* item, int delta, float scaleStep);

// An arrow key on the selected item: with Control held its shade changes by step, otherwise its alpha;
// a step up stops at 255, a step down at 0.
void StepAlphaOrShade(GameItems::Item* item, int step);
} // namespace GameEditors
