// The resource globals and their binding functions.
#include "resids/Res.h"

#include <cstring>

#include "graphics/Image.h"
#include "resources/ResourceManager.h"

namespace Vexa
{
// Expands the id list into one zero-initialised definition per resource. Image* and Font* globals
// start null and int sound globals start at 0, with the same names and types that Res.h declares
// from the same list.
#define GM_DEFINE_RESOURCE(group, kind, id) GM_RESOURCE_TYPE_##kind id = {};
GM_RESOURCE_IDS(GM_DEFINE_RESOURCE)
#undef GM_DEFINE_RESOURCE

namespace
{
// One row per resource id. Exactly one of the three target pointers is non-null, picked by the
// kind through GM_BIND_TARGET_*, and it points at the global that the row fills.
struct Binding
{
    const char* mGroup;
    const char* mId;
    Image** mImage;
    int* mSound;
    Font** mFont;
};

#define GM_BIND_TARGET_IMAGE(id) &id, nullptr, nullptr
#define GM_BIND_TARGET_SOUND(id) nullptr, &id, nullptr
#define GM_BIND_TARGET_FONT(id) nullptr, nullptr, &id
#define GM_BINDING_ROW(group, kind, id) {#group, #id, GM_BIND_TARGET_##kind(id)},
// Rows follow the order of GM_RESOURCE_IDS, so ExtractGroup binds each group in that order.
const Binding kBindings[] = {GM_RESOURCE_IDS(GM_BINDING_ROW)};
#undef GM_BINDING_ROW

// Binds the group's rows in table order (ascending byte order of the id).
bool ExtractGroup(ResourceManager* manager, const char* group)
{
    // The first id the manager cannot supply throws and ends the loop. Earlier globals of the
    // group keep their new values; later ones stay as they were.
    try
    {
        for (const Binding& binding : kBindings)
        {
            if (std::strcmp(binding.mGroup, group) != 0)
                continue;
            if (binding.mImage != nullptr)
                *binding.mImage = manager->GetImageThrow(binding.mId);
            else if (binding.mSound != nullptr)
                *binding.mSound = manager->GetSoundThrow(binding.mId);
            else
                *binding.mFont = manager->GetFontThrow(binding.mId);
        }
    }
    catch (const ResourceManagerException&)
    {
        return false;
    }
    return true;
}
} // namespace

bool ExtractInitResources(ResourceManager* manager)
{
    return ExtractGroup(manager, "Init");
}

bool ExtractGameResources(ResourceManager* manager)
{
    return ExtractGroup(manager, "Game");
}

bool ExtractOptionsDlgResources(ResourceManager* manager)
{
    return ExtractGroup(manager, "OptionsDlg");
}

bool ExtractMainMenuResources(ResourceManager* manager)
{
    return ExtractGroup(manager, "MainMenu");
}

bool ExtractUser_TopPlayersResources(ResourceManager* manager)
{
    return ExtractGroup(manager, "User_TopPlayers");
}
} // namespace Vexa
