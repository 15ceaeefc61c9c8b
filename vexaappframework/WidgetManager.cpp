// Interim widget manager.
#include "WidgetManager.h"

namespace Vexa
{
WidgetManager::WidgetManager(VexaAppBase* app) : mApp(app)
{
    mWidgetManager = this;
}

void WidgetManager::Resize(const TRect<int>& dest, const TRect<int>& source)
{
    mMouseDestRect = dest;
    mMouseSourceRect = source;
}
} // namespace Vexa
