/*
 * Input helpers shared by the hallway and room editors, all acting on an item the caller passes
 * in. ControlHeld reads the widget manager's key state, and both WheelItem and the Up and Down
 * keys of EditItemKey change what they do while it is held: scale instead of rotation, shade
 * instead of alpha. FirstAt hit-tests a list in vector order. NewPictureItem runs the modal image
 * picker before it builds the item, so it blocks until the designer answers.
 */
#include "editors/EditorInput.h"

#include <algorithm>

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "editors/ChooseImageDlg.h"
#include "items/Item.h"
#include "widgets/WidgetManager.h"

namespace GameEditors
{
namespace
{
constexpr int kAlphaStep = 5;
constexpr float kKeyScaleStep = 0.02f;

// With Control held the shade changes by step, otherwise the alpha; a step up stops at 255, a step down
// at 0.
void StepAlphaOrShade(GameItems::Item* item, int step)
{
    // Each step is clamped: alpha 252 plus 5 gives 255, and alpha 3 minus 5 gives 0.
    auto stepped = [step](int value)
    { return step > 0 ? std::min(255, value + step) : std::max(0, value + step); };
    if (ControlHeld())
        item->SetShade(stepped(item->GetShade()));
    else
        item->SetAlpha(stepped(item->GetAlpha()));
}
} // namespace

bool ControlHeld()
{
    Vexa::WidgetManager* manager = Vexa::gVexaAppBase->mWidgetManager;
    // False when the application has no widget manager yet.
    return manager != nullptr && manager->mKeyDown[KEY_CONTROL];
}

GameItems::Item* FirstAt(const std::vector<GameItems::Item*>& items, int x, int y)
{
    // When items overlap, the first in vector order wins; null entries are skipped.
    for (GameItems::Item* item : items)
        if (item != nullptr && item->ContainsClick(x, y))
            return item;
    return nullptr;
}

void WheelItem(GameItems::Item* item, int delta, float scaleStep)
{
    // With Control held, a delta of 3 and a step of 0.02 add 0.06 to the scale. Otherwise the
    // delta is added directly as degrees.
    if (ControlHeld())
        item->SetScale(item->GetScale() + static_cast<float>(delta) * scaleStep);
    else
        item->SetRotationDegrees(item->GetRotationDegrees() + static_cast<float>(delta));
}

bool EditItemKey(GameItems::Item* item, int key)
{
    switch (key)
    {
    case KEY_UP:
        StepAlphaOrShade(item, kAlphaStep);
        return true;
    case KEY_DOWN:
        StepAlphaOrShade(item, -kAlphaStep);
        return true;
    case KEY_RETURN:
        item->ToggleAdditive();
        return true;
    case KEY_BRACKET_OPEN:
        item->SetScale(item->GetScale() - kKeyScaleStep);
        return true;
    case KEY_BRACKET_CLOSE:
        item->SetScale(item->GetScale() + kKeyScaleStep);
        return true;
    default:
        // Any other key returns false, which leaves it to the caller's own handling (Delete, for
        // example).
        return false;
    }
}

GameItems::Item* NewPictureItem(const std::string& name, const std::string& folder,
                                Vexa::TPoint<int> position)
{
    // The picker runs first and blocks; its answer is joined to the folder with a slash.
    const std::string path =
        Vexa::StrFormat("%s/%s", folder.c_str(), Dialogs::ChooseImageDlg::GetImageName(folder).c_str());
    auto* item = new GameItems::Item();
    item->SetAlpha(255);
    item->SetName(name);
    item->SetImagePath(path);
    item->SetImage(Vexa::gVexaAppBase->GetDataImage(path));
    item->SetPosition(position);
    return item;
}
} // namespace GameEditors
