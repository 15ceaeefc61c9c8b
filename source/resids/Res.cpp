// Resource globals of the game's start-up and shell screens.
#include "resids/Res.h"

namespace Vexa
{
Font* FONT_CLOCK = nullptr;
Font* FONT_DEFAULT = nullptr;
Image* IMAGE_LOGO = nullptr;
Image* IMAGE_DIALOG_BOX = nullptr;
Image* IMAGE_DIALOG_BUTTON = nullptr;
Image* IMAGE_ELEVATOR_BAR = nullptr;
Image* IMAGE_ELEVATOR_DOOR = nullptr;
Image* IMAGE_ELEVATOR_LIGHT = nullptr;
Image* IMAGE_SIDEBAR = nullptr;
int SOUND_MOUSE_CLICK = 0;
int SOUND_MOUSE_OVER = 0;

bool ExtractInitResources(ResourceManager*)
{
    return true;
}
bool ExtractGameResources(ResourceManager*)
{
    return true;
}
bool ExtractOptionsDlgResources(ResourceManager*)
{
    return true;
}
bool ExtractUser_TopPlayersResources(ResourceManager*)
{
    return true;
}
bool ExtractMainMenuResources(ResourceManager*)
{
    return true;
}
} // namespace Vexa
