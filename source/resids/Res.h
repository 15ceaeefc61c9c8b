// The game's resource globals, one per resource id, named like the id, and the binding functions that
// copy a loaded group of the resource manager into them. The ids and groups are those of ResourceIds.h.
//
// IMAGE_ globals are Image* (null until bound; the manager's record keeps the image alive), SOUND_ globals
// the sound manager's id (0 until bound; 0 is a valid id too), FONT_ globals Font* owned by the manager.
// A group's globals are meaningful once its binding function has returned true. A binding function
// binds its ids in ascending byte order and stops at the first id that is not loaded: it returns false,
// the globals before it hold their new values, and the manager's error text names the id.
#pragma once

#include "resids/ResourceIds.h"

namespace Vexa
{
class Font;
class Image;
class ResourceManager;

#define GM_RESOURCE_TYPE_IMAGE Image*
#define GM_RESOURCE_TYPE_SOUND int
#define GM_RESOURCE_TYPE_FONT Font*
#define GM_DECLARE_RESOURCE(group, kind, id) extern GM_RESOURCE_TYPE_##kind id;
GM_RESOURCE_IDS(GM_DECLARE_RESOURCE)
#undef GM_DECLARE_RESOURCE

bool ExtractInitResources(ResourceManager* manager);
bool ExtractGameResources(ResourceManager* manager);
bool ExtractOptionsDlgResources(ResourceManager* manager);
bool ExtractMainMenuResources(ResourceManager* manager);
bool ExtractUser_TopPlayersResources(ResourceManager* manager);
} // namespace Vexa
