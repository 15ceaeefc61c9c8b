// Vexa::TitleScreen: the first screen: the preloader picture with a loading bar that grows with the
// loading thread's progress. When loading has completed it plays the click sound and tells the
// application to start the logos; the player does not click.
#pragma once

#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace Vexa
{
class GameApp;
class HyperlinkWidget;
class Image;

// Made and shown by the application's Init; removed and deleted when the first logo ends. Its continue
// link stays hidden and disabled. Drawn on the main thread; the loading thread only marks it dirty.
class TitleScreen : public Widget, public ButtonListener
{
public:
    GameApp* mApp;                  // not owned
    HyperlinkWidget* mContinueLink; // id 1; owned; made by Init
    Image* mBackgroundImage;        // "images/preloader_background"; owned; may be null
    Image* mLoadingBarImage;        // "images/loading_line"; owned; may be null
    int mDrawnBarLength = -1;       // bar length of the last redraw request

    explicit TitleScreen(GameApp* app);
    ~TitleScreen() override;

    // Makes the continue link; called after sizing the screen and before adding it to the manager.
    void Init();
    // Loading succeeded: acts as if the continue link had been clicked.
    void LoadingComplete();

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    // Asks for a redraw whenever the bar has grown: the loading thread only counts, the screen is
    // marked dirty here on the main thread.
    void Update() override;
    // Black, the background picture (black where it is missing) and the left part of the bar picture
    // in proportion to the loading progress, at y 367, centred.
    void Draw(Graphics* g) override;
    // Length in pixels of the bar for the current loading progress.
    int BarLength();

    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;
};
} // namespace Vexa
