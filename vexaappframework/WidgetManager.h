// Interim widget manager: the root of the widget tree with the state the application object reads.
#pragma once

#include "Rect.h"
#include "WidgetContainer.h"

namespace Vexa
{
class Image;
class VexaAppBase;

class WidgetManager : public WidgetContainer
{
public:
    VexaAppBase* mApp;
    Image* mImage = nullptr;
    bool mKeyDown[0xFF] = {};
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mDownButtons = 0;
    TRect<int> mMouseSourceRect;
    TRect<int> mMouseDestRect;

    explicit WidgetManager(VexaAppBase* app);

    void Resize(const TRect<int>& dest, const TRect<int>& source);
};
} // namespace Vexa
