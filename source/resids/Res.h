// Resource globals of the game's start-up and shell screens, bound from the resource manager.
#pragma once

namespace Vexa
{
class Font;
class Image;
class ResourceManager;

bool ExtractInitResources(ResourceManager* manager);
bool ExtractGameResources(ResourceManager* manager);
bool ExtractOptionsDlgResources(ResourceManager* manager);
bool ExtractUser_TopPlayersResources(ResourceManager* manager);
bool ExtractMainMenuResources(ResourceManager* manager);

extern Font* FONT_CLOCK;
extern Font* FONT_DEFAULT;
extern Image* IMAGE_LOGO;
extern Image* IMAGE_DIALOG_BOX;
extern Image* IMAGE_DIALOG_BUTTON;
extern Image* IMAGE_ELEVATOR_BAR;
extern Image* IMAGE_ELEVATOR_DOOR;
extern Image* IMAGE_ELEVATOR_LIGHT;
extern Image* IMAGE_SIDEBAR;
extern int SOUND_MOUSE_CLICK;
extern int SOUND_MOUSE_OVER;
} // namespace Vexa
