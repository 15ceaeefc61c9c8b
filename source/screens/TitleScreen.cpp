// Title screen: preloader picture and loading bar.
#include "screens/TitleScreen.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "display/DDImage.h"
#include "resids/Res.h"
#include "shell/GameApp.h"
#include "widgets/HyperlinkWidget.h"

namespace Vexa
{
TitleScreen::TitleScreen(GameApp* app) : mApp(app), mContinueLink(nullptr)
{
    mBackgroundImage = mApp->GetImage("images/preloader_background", true);
    mLoadingBarImage = mApp->GetImage("images/loading_line", true);
}

TitleScreen::~TitleScreen()
{
    delete mContinueLink;
    delete mBackgroundImage;
    delete mLoadingBarImage;
}

void TitleScreen::Init()
{
    // Id 1 is the id that ButtonDepress and LoadingComplete treat as the finishing click.
    mContinueLink = new HyperlinkWidget(1, this);
    if (FONT_DEFAULT != nullptr)
        mContinueLink->SetFont(FONT_DEFAULT);
    mContinueLink->mLabel = mApp->GetString("IDS_CLICK_TO_CONTINUE");
    mContinueLink->mColor = Color(255, 255, 255);
    mContinueLink->mOverColor = Color(206, 222, 235);
    mContinueLink->mUnderlineSize = 0;
}

void TitleScreen::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    // Before Init there is no link, so nothing is placed or added.
    if (mContinueLink == nullptr)
        return;
    mContinueLink->SetVisible(false);
    mContinueLink->SetDisabled(true);
    const int textWidth = FONT_DEFAULT != nullptr ? FONT_DEFAULT->StringWidth(mContinueLink->mLabel) : 0;
    const int fontHeight = FONT_DEFAULT != nullptr ? FONT_DEFAULT->GetHeight() : 0;
    // The link is centred across the screen and sits 80 pixels plus a font height above the
    // bottom: a 600-high screen and a 20-pixel font give y 500 and a height of 24.
    mContinueLink->Resize(mWidth / 2 - textWidth / 2, mHeight - fontHeight - 80, textWidth, fontHeight + 4);
    mContinueLink->mFingerOnHover = true;
    AddWidget(mContinueLink);
}

void TitleScreen::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    // A link is removed only when Init has made one, because only then was it added.
    if (mContinueLink != nullptr)
        RemoveWidget(mContinueLink);
}

void TitleScreen::Update()
{
    Widget::Update();
    const int length = BarLength();
    // Since mDrawnBarLength starts at -1, the first update always asks for a redraw, even when the
    // bar is empty.
    if (length != mDrawnBarLength)
    {
        mDrawnBarLength = length;
        MarkDirty();
    }
}

int TitleScreen::BarLength()
{
    if (mLoadingBarImage == nullptr)
        return 0;
    // The length is the progress times the picture width, truncated: a progress of 0.5 on a
    // 300-pixel bar gives 150.
    return static_cast<int>(mApp->GetLoadingThreadProgress() * mLoadingBarImage->GetWidth());
}

void TitleScreen::Draw(Graphics* g)
{
    g->SetColor(Color::Black);
    g->FillRect(0, 0, mWidth, mHeight);
    // A missing picture leaves its part black rather than drawing through a null image.
    if (mBackgroundImage != nullptr)
        g->DrawImage(mBackgroundImage, 0, 0);
    const int length = BarLength();
    // A positive length implies the bar image exists, since BarLength returns 0 without it. Only
    // the left part up to that length is drawn.
    if (length > 0)
        g->DrawImage(mLoadingBarImage, mWidth / 2 - mLoadingBarImage->GetWidth() / 2, 367,
                     TRect<int>(0, 0, length, mLoadingBarImage->GetHeight()));
}

void TitleScreen::LoadingComplete()
{
    // Routing through ButtonDepress runs the click sound and the finish request just as a real
    // click would.
    ButtonDepress(1);
}

void TitleScreen::ButtonDepress(int id)
{
    mApp->PlaySample(SOUND_MOUSE_CLICK);
    // Any other id only plays the sound.
    if (id == 1)
        mApp->TitleScreenIsFinished();
}

void TitleScreen::ButtonMouseEnter(int)
{
    mApp->PlaySample(SOUND_MOUSE_OVER);
}
} // namespace Vexa
