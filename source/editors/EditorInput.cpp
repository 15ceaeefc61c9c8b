#include "editors/EditorInput.h"

#include <algorithm>

#include "app/VexaAppBase.h"
#include "items/Item.h"
#include "widgets/WidgetManager.h"

namespace GameEditors
{
namespace
{
constexpr int KEY_CONTROL = 17;
}

bool ControlHeld()
{
    Vexa::WidgetManager* manager = Vexa::gVexaAppBase->mWidgetManager;
    return manager != nullptr && manager->mKeyDown[KEY_CONTROL];
}

GameItems::Item* FirstAt(const std::vector<GameItems::Item*>& items, int x, int y)
{
    for (GameItems::Item* item : items)
        if (item != nullptr && item->ContainsClick(x, y))
            return item;
    return nullptr;
}

void WheelItem(GameItems::Item* item, int delta, float scaleStep)
{
    if (ControlHeld())
        item->SetScale(item->GetScale() + static_cast<float>(delta) * scaleStep);
    else
        item->SetRotationDegrees(item->GetRotationDegrees() + static_cast<float>(delta));
}

void StepAlphaOrShade(GameItems::Item* item, int step)
{
    // A step up stops at 255, a step down at 0.
    auto stepped = [step](int value)
    { return step > 0 ? std::min(255, value + step) : std::max(0, value + step); };
    if (ControlHeld())
        item->SetShade(stepped(item->GetShade()));
    else
        item->SetAlpha(stepped(item->GetAlpha()));
}
} // namespace GameEditors
