// BonusText: placement, rising and fading, and self-removal of the floating text.
#include "room/BonusText.h"

#include "app/VexaAppBase.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "resids/Res.h"
#include "room/RoomResources.h"

BonusText::BonusText(std::string text, int x, int y, Vexa::Color color, Vexa::Font* font)
    : mColor(color), mFont(font), mText(std::move(text)), mAlpha(255)
{
    // With a null font, both width and height measure 0 (RoomResources.h), so the text is still
    // placed, as a zero-size widget.
    const int width = GameScreens::TextWidth(mFont, mText);
    Resize(x, y, width, GameScreens::FontHeight(mFont));
    // Resize put the left edge at x; moving it left by half the width centres the text. For
    // example, text 60 pixels wide at x = 400 starts at 370.
    mX = x - width / 2;
    // Text reaching past the sidebar's left edge is pushed left. When the text is wider than the
    // space, the clamp at 0 below wins.
    const int sidebarLeft = Vexa::gVexaAppBase->mWidth - GameScreens::FullWidth(Vexa::IMAGE_SIDEBAR);
    if (mX + width > sidebarLeft)
        mX = sidebarLeft - width;
    if (mX < 0)
        mX = 0;
    mClip = false;
    mAcceptsMouse = false;
}

BonusText::~BonusText() = default;

void BonusText::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::AddedToManager(manager);
}

void BonusText::RemovedFromManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::RemovedFromManager(manager);
    // Every removal, whether by Update or by the container, ends here and queues the widget for
    // the application's deferred deletion instead of deleting it inside the call.
    Vexa::gVexaAppBase->SafeDeleteWidget(this);
}

void BonusText::Update()
{
    mY--;
    mAlpha--;
    // After 255 updates the alpha reaches 0 and the widget removes itself. The return skips
    // MarkDirty for a widget that is leaving.
    if (mAlpha < 1)
    {
        if (mParent != nullptr)
            mParent->RemoveWidget(this);
        return;
    }
    MarkDirty();
}

void BonusText::Draw(Vexa::Graphics* g)
{
    g->SetFont(mFont);
    g->SetColor(Vexa::Color(mColor.mRed, mColor.mGreen, mColor.mBlue, mAlpha));
    g->DrawString(mText, 0, 0);
}
