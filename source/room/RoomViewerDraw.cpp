// RoomViewer: drawing (scene, flashlight, celebration, mirror pointer, sidebar, eyes, clock, counts, item
// list, found text, notices, pause, the deferred particle overlay) and the doubling of small pictures.
#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "graphics/AnimInfo.h"
#include "graphics/Graphics.h"
#include "items/Item.h"
#include "kelvparticles/kelvParticleManager.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "model/RoomListener.h"
#include "resids/Res.h"
#include "room/Eyes.h"
#include "room/RoomResources.h"
#include "room/RoomRules.h"
#include "room/RoomViewer.h"
#include "widgets/WidgetManager.h"

namespace GameScreens
{
namespace
{
// The layout assumes a sidebar 150 pixels wide.
constexpr int kRoomWidth = RoomRules::kRoomWidth;
// Number of hint eye positions in the sidebar; DrawEyes shows at most this many, so hint counts
// above five draw only five eyes.
constexpr int kHintEyes = 5;

const Vexa::Color kClockColor(236, 235, 168);
const Vexa::Color kCountColor(250, 241, 176);
const Vexa::Color kHeadingColor(205, 252, 122);
// The shared shadow colour is black at alpha 164, so the shadow passes darken what lies under them
// without covering it fully.
const Vexa::Color kTextShadow(0, 0, 0, 164);

// Heading rectangles are in window coordinates, inside the 150-pixel sidebar that begins at x 650.
const Vexa::TRect<int> kHiddenItemsHeading(664, 360, 120, 27);
const Vexa::TRect<int> kFindItemsHeading(664, 144, 120, 40);
const Vexa::TRect<int> kBonusItemsHeading(664, 413, 120, 27);
// The clip's top matches kItemListTop, so names that would fall below its 175-pixel height are cut
// off rather than drawn over the sidebar's lower part.
const Vexa::TRect<int> kItemListClip(660, 186, 122, 175);
constexpr int kItemListTop = 186;
// Editor names start here with no line of offset, unlike the play list, whose first name sits one
// line below kItemListTop.
constexpr int kEditorListTop = 158;

// Notices are centred on the middle of the play area.
constexpr int kNoticeX = 325;
// (325, 300) is the centre of the 650-pixel play area left of the sidebar, at half the 600-pixel
// height.
constexpr int kNoticeY = 300;

std::string Text(const char* key)
{
    // Looks the key up in the application's string table.
    return Vexa::gVexaAppBase->GetString(key);
}

// The widget manager's last mouse position: the flashlight and the mirror pointer follow it.
Vexa::TPoint<int> MousePosition(Vexa::WidgetManager* manager)
{
    // A room not yet added to a manager falls back to the application's manager; with neither, the
    // pointer counts as being at the origin.
    if (manager == nullptr)
        manager = Vexa::gVexaAppBase->mWidgetManager;
    if (manager == nullptr)
        return Vexa::TPoint<int>(0, 0);
    return Vexa::TPoint<int>(manager->mLastMouseX, manager->mLastMouseY);
}

// One cel of the picture centred on p.
Vexa::TRect<int> CelCentredOn(Vexa::Image* image, Vexa::TPoint<int> p)
{
    // Halves are rounded down: a cel 101 pixels wide centred on x 400 starts at 350.
    const int width = CelWidth(image);
    const int height = CelHeight(image);
    return Vexa::TRect<int>(p.mX - width / 2, p.mY - height / 2, width, height);
}

void DrawImageAt(Vexa::Graphics* g, Vexa::Image* image, int x, int y)
{
    // Null images are skipped, so drawing goes on when a resource is not loaded.
    if (image != nullptr)
        g->DrawImage(image, x, y);
}
} // namespace

// ---- Shadowed text ----

void RoomViewer::RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                                      Vexa::Color color, Vexa::Color shadow, int unused)
{
    const bool colored = g->mWriteColoredString;
    // The shadow pass is written with coloured-string writing off, so it comes out in the shadow
    // colour only; the caller's setting is restored before the main pass.
    g->mWriteColoredString = false;
    g->SetColor(shadow);
    // The shadow is the same word-wrapped text moved 2 pixels right and 2 down.
    g->WriteWordWrapped(Vexa::TRect<int>(rect.mX + 2, rect.mY + 2, rect.mWidth, rect.mHeight), text, -1, 0,
                        nullptr, -1, nullptr);
    g->mWriteColoredString = colored;
    g->SetColor(color);
    g->WriteWordWrapped(rect, text, -1, 0, nullptr, -1, nullptr);
}

void RoomViewer::DrawHeading(Vexa::Graphics* g, const Vexa::TRect<int>& rect, const std::string& text)
{
    // Four passes in the same place build up the blended edges of the glyphs; the last argument,
    // 2, is not read.
    for (int pass = 0; pass < 4; ++pass)
        RenderTextWithShadow(g, rect, text, kHeadingColor, Vexa::Color::Black, 2);
}

// ---- The scene ----

void RoomViewer::DrawScene(Vexa::Graphics* g)
{
    // Without a picture the widget's whole area is filled black, so the items are drawn on black.
    if (mBackgroundPicture != nullptr)
        g->DrawImage(mBackgroundPicture, 0, 0);
    else
    {
        g->SetColor(Vexa::Color::Black);
        g->FillRect(0, 0, mWidth, mHeight);
    }
    // In the editor the sidebar is part of the scene, under the items, so items moved onto it stay
    // visible; in play it is drawn later, over the scene.
    if (mRoomCreationMode && Vexa::IMAGE_SIDEBAR != nullptr)
        g->DrawImageF(Vexa::IMAGE_SIDEBAR, static_cast<float>(kRoomWidth - CelWidth(Vexa::IMAGE_SIDEBAR)),
                      0.0f);
    // mItems order is the drawing order: an item later in the file is drawn over earlier ones.
    for (GameItems::Item* item : mItems)
        item->Draw(g, false);
    // The scene's particle layer is rendered only on 3D graphics.
    if (g->Is3D())
        for (Kelv::kelvParticleSystem* system : mParticleLayer1)
            system->Render(g);
}

void RoomViewer::Draw(Vexa::Graphics* g)
{
    const Vexa::TRect<int> wholeRoom(0, 0, mWidth, mHeight);
    const int sidebarCelWidth = CelWidth(Vexa::IMAGE_SIDEBAR);
    DrawScene(g);

    // The whole room is darkened by mFlashlightDarkness; with batteries, the scene is drawn a
    // second time clipped to the light's cel around the pointer, with the light picture over it.
    // Without batteries only the darkness stays and a notice follows.
    if (mFlashlightMode && !mLastItemMode)
    {
        const Vexa::TRect<int> light = CelCentredOn(Vexa::IMAGE_FLASH_LIGHT, MousePosition(mWidgetManager));
        g->SetColor(Vexa::Color(0, 0, 0, mFlashlightDarkness));
        g->FillRect(wholeRoom);
        if (mListener->HasBatteries())
        {
            g->SetClipRect(light);
            DrawScene(g);
            DrawImageAt(g, Vexa::IMAGE_FLASH_LIGHT, light.mX, light.mY);
            // The clip goes back to the whole room, or every later drawing would be cut to the
            // light.
            g->SetClipRect(wholeRoom);
        }
    }

    if (mLastItemMode)
    {
        // With the flashlight on, the celebration keeps the flashlight's darkness instead of its
        // own rising one.
        g->SetColor(Vexa::Color(0, 0, 0, mFlashlightMode ? mFlashlightDarkness : mLastItemDarkness));
        g->FillRect(wholeRoom);
        if (mSelectedItem != nullptr)
        {
            // The spot follows the selected item's position, not the pointer.
            const Vexa::TRect<int> spot = CelCentredOn(Vexa::IMAGE_FLASH_LIGHT, mSelectedItem->GetPosition());
            g->SetClipRect(spot);
            DrawScene(g);
            g->PushState();
            // Darkness 0 to 225 is mapped to alpha 0 to 255: 225 gives 255 and 15 gives 17, so the
            // spot picture fades in as the room darkens.
            g->SetColor(Vexa::Color(255, 255, 255, mLastItemDarkness * 255 / 225));
            // Only without the flashlight is the spot picture colorized, so only then does the
            // fading alpha apply to it.
            g->SetColorizeImages(!mFlashlightMode);
            DrawImageAt(g, Vexa::IMAGE_FLASH_LIGHT, spot.mX, spot.mY);
            g->PopState();
            g->SetClipRect(wholeRoom);
        }
        // The fountains are rendered after the darkening, whether or not an item is selected, so
        // they show over the dark room; the particle manager must exist here.
        mParticleManager->Render(g);
    }

    const Vexa::TPoint<int> mouse = MousePosition(mWidgetManager);
    if (!mRoomCreationMode && (mMirrorOffset.mX != 0 || mMirrorOffset.mY != 0) &&
        Vexa::IMAGE_CUSTOM_POINTER != nullptr && mouse.mX < mWidth - sidebarCelWidth)
    {
        // Each axis maps the pointer into the other copy of a doubled picture. With offset (0,
        // 300), y 100 becomes 400 and y 450 becomes 150; an axis with offset 0 is unchanged.
        const int x = mouse.mX < mMirrorOffset.mX ? mouse.mX + mMirrorOffset.mX : mouse.mX - mMirrorOffset.mX;
        const int y = mouse.mY < mMirrorOffset.mY ? mouse.mY + mMirrorOffset.mY : mouse.mY - mMirrorOffset.mY;
        g->DrawImage(Vexa::IMAGE_CUSTOM_POINTER, x - Vexa::IMAGE_CUSTOM_POINTER->GetWidth() / 2,
                     y - Vexa::IMAGE_CUSTOM_POINTER->GetHeight() / 2);
    }

    // In play the sidebar is drawn after the mirror pointer, so that pointer never shows over it.
    if (!mRoomCreationMode && Vexa::IMAGE_SIDEBAR != nullptr)
        g->DrawImageF(Vexa::IMAGE_SIDEBAR, static_cast<float>(kRoomWidth - sidebarCelWidth), 0.0f);

    DrawSilhouettes(g);
    DrawEyes(g);
    DrawSidebarTexts(g);

    g->SetColor(kCountColor);
    g->SetFont(Vexa::FONT_DEFAULT);
    // In diff mode neither the play list nor the editor names are drawn.
    if (!mDiffMode)
    {
        if (!mRoomCreationMode)
        {
            g->SetFont(Vexa::FONT_SIDEBAR);
            DrawHeading(g, kFindItemsHeading, Vexa::XMLDecodeString(Text("IDS_FIND_ITEMS_IN_SCENE")));
            g->SetFont(Vexa::FONT_DEFAULT);
            DrawItemList(g);
        }
        else
            DrawEditorItemNames(g);
    }

    // The found text and the enlarged item show for as long as an item stays selected in play.
    if (!mRoomCreationMode && mSelectedItem != nullptr)
        DrawFoundItem(g);
    if (mRoomCreationMode && mSelectedItem != nullptr)
        DrawEditorSelection(g);

    if (!mRoomCreationMode && mRoomComplete)
        DrawNotice(g, Text("IDS_ROOM_COMPLETE"), Text("IDS_CLICK_ANYWHERE"));
    if (!mRoomCreationMode && mFlashlightMode && !mListener->HasBatteries())
        DrawNotice(g, Text("IDS_NO_BATTERIES"), Text("IDS_SEARCH_FOR_BATTERIES"));

    // The pause shade covers only the play area; the sidebar stays uncovered.
    if (mListener->IsPaused())
    {
        g->SetColor(Vexa::Color(0, 0, 0, 200));
        g->FillRect(0, 0, mWidth - FullWidth(Vexa::IMAGE_SIDEBAR), mHeight);
        DrawNotice(g, Text("IDS_PAUSED"), std::string());
    }

    // The top particle layer is not drawn here: deferring the overlay makes DrawOverlay render it
    // later, over every widget, and only on 3D graphics.
    if (!mParticleLayer2.empty() && g->Is3D())
        DeferOverlay(2);
}

void RoomViewer::DrawOverlay(Vexa::Graphics* g)
{
    for (Kelv::kelvParticleSystem* system : mParticleLayer2)
        system->Render(g);
}

// ---- The sidebar ----

void RoomViewer::DrawSilhouettes(Vexa::Graphics* g)
{
    // A room without silhouettes draws no bonus heading.
    if (mSilhouettes.empty())
        return;
    g->PushState();
    g->SetFont(Vexa::FONT_SIDEBAR);
    DrawHeading(g, kBonusItemsHeading, Text("IDS_BONUS_ITEMS"));
    for (GameItems::Item* silhouette : mSilhouettes)
    {
        silhouette->SetGlow(true);
        // Out of order, every silhouette is drawn; in order, silhouettes with a shade are skipped
        // and only the first unshaded one is drawn before the loop stops.
        if (!mSilhouettesInOrder)
        {
            silhouette->Draw(g, false);
            continue;
        }
        if (silhouette->GetShade() != 0)
            continue;
        silhouette->Draw(g, false);
        // The blink is on during the first half of each 100 counts: it draws the silhouette again
        // in draw mode 1, then once more normally on top.
        if (mBlinking && mBlinkCount % 100 < 50)
        {
            g->PushState();
            g->SetDrawMode(1);
            silhouette->Draw(g, false);
            g->PopState();
            silhouette->Draw(g, false);
        }
        break;
    }
    g->PopState();
}

void RoomViewer::DrawEyes(Vexa::Graphics* g)
{
    auto eye = [](Vexa::Image* image, int x, int y)
    { return Eyes(image, Vexa::TRect<int>(x, y, CelWidth(image), CelHeight(image))); };
    // Eyes fill from the outside in: index 0 at x 753, 1 at 665, 2 at 729, 3 at 689, 4 in the
    // middle at 709. With three hints, the eyes at 753, 665 and 729 show.
    const Eyes eyes[kHintEyes] = {
        eye(Vexa::IMAGE_HINT_EYE_1, 753, 93), eye(Vexa::IMAGE_HINT_EYE_1, 665, 93),
        eye(Vexa::IMAGE_HINT_EYE_2, 729, 93), eye(Vexa::IMAGE_HINT_EYE_2, 689, 93),
        eye(Vexa::IMAGE_HINT_EYE_3, 709, 93),
    };
    const int hints = mListener->GetNumHints();
    for (int i = 0; i < hints && i < kHintEyes; ++i)
        DrawImageAt(g, eyes[i].mImage, eyes[i].mRect.mX, eyes[i].mRect.mY);

    Vexa::Image* closing = Vexa::IMAGE_EYE_ANIM;
    // The spent eye is the one at index hints, just past the lit ones; nothing is drawn once the
    // animation time reaches its total or when all five eyes are lit.
    if (hints < 0 || hints >= kHintEyes || closing == nullptr || closing->mAnimInfo == nullptr ||
        mEyeAnimTime >= closing->mAnimInfo->mTotalAnimTime)
        return;
    // Example: with hints down from 3 to 2, eyes[2] at x 729 is drawn again with the closing
    // animation centred on its cel.
    const Eyes& spent = eyes[hints];
    DrawImageAt(g, spent.mImage, spent.mRect.mX, spent.mRect.mY);
    const int centreX = spent.mRect.mX + spent.mRect.mWidth / 2;
    const int centreY = spent.mRect.mY + spent.mRect.mHeight / 2;
    g->SetDrawMode(1);
    g->DrawImageAnim(closing, centreX - closing->GetCelWidth() / 2, centreY - closing->GetCelHeight() / 2,
                     mEyeAnimTime);
    // Draw mode is reset by hand because this change is not inside a pushed state.
    g->SetDrawMode(0);
}

void RoomViewer::DrawSidebarTexts(Vexa::Graphics* g)
{
    const int sidebarCelWidth = CelWidth(Vexa::IMAGE_SIDEBAR);
    g->SetFont(Vexa::FONT_CLOCK);
    // The clock spans the sidebar's cel width, 10 pixels from the top, in the clock font.
    RenderTextWithShadow(
        g, Vexa::TRect<int>(kRoomWidth - sidebarCelWidth, 10, sidebarCelWidth, FontHeight(Vexa::FONT_CLOCK)),
        mListener->GetFormatedTime(), kClockColor, kTextShadow, 2);
    g->SetFont(Vexa::FONT_ITEMCOUNT);
    // The count of every item still to find, at y 380 under the hidden items heading.
    RenderTextWithShadow(
        g, Vexa::TRect<int>(mWidth - sidebarCelWidth, 380, sidebarCelWidth, FontHeight(Vexa::FONT_MORVEL)),
        Vexa::StrFormat("%i", mListener->GetTotalItemsLeft()), kCountColor, kTextShadow, 2);
    g->SetFont(Vexa::FONT_SIDEBAR);
    DrawHeading(g, kHiddenItemsHeading, Text("IDS_HIDDEN_ITEMS"));
}

void RoomViewer::DrawItemList(Vexa::Graphics* g)
{
    const int appWidth = Vexa::gVexaAppBase->mWidth;
    const int sidebarCelWidth = CelWidth(Vexa::IMAGE_SIDEBAR);
    const int lineHeight = FontHeight(Vexa::FONT_DEFAULT);
    g->PushState();
    g->SetClipRect(kItemListClip);
    int line = 0;
    for (int index : mHiddenItems)
    {
        GameItems::Item* item = mItems[static_cast<size_t>(index)];
        // Items with a silhouette are left out of the text list, and the line counter advances
        // only for shown names, so no gaps appear.
        if (HasSilhouette(item) != nullptr)
            continue;
        const std::string name = item->GetName();
        // Each name is centred on appWidth minus half the sidebar: at 800 and 150, a name 60
        // pixels wide starts at 695, centred on 725.
        const int x = appWidth - TextWidth(Vexa::FONT_DEFAULT, name) / 2 - sidebarCelWidth / 2;
        const int y = lineHeight * (line + 1) + kItemListTop;
        // Four black copies, two down-right and two up-left, give an outline before the name is
        // drawn in the count colour.
        g->SetColor(Vexa::Color::Black);
        g->DrawString(name, x + 2, y + 2);
        g->DrawString(name, x + 1, y + 1);
        g->DrawString(name, x - 1, y - 1);
        g->DrawString(name, x - 2, y - 2);
        g->SetColor(kCountColor);
        g->DrawString(name, x, y);
        line++;
    }
    g->PopState();
}

void RoomViewer::DrawEditorItemNames(Vexa::Graphics* g)
{
    const int appWidth = Vexa::gVexaAppBase->mWidth;
    const int sidebarCelWidth = CelWidth(Vexa::IMAGE_SIDEBAR);
    const int lineHeight = FontHeight(Vexa::FONT_DEFAULT);
    // The editor lists every item of mItems in file order, unclipped and unfiltered by the hidden
    // list.
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        const std::string name = mItems[i]->GetName();
        const int x = appWidth - TextWidth(Vexa::FONT_DEFAULT, name) / 2 - sidebarCelWidth / 2;
        g->DrawString(name, x, static_cast<int>(i) * lineHeight + kEditorListTop);
    }
}

// ---- Found item, editor selection, notices ----

void RoomViewer::DrawFoundItem(Vexa::Graphics* g)
{
    // Callers only get here with an item selected; the text is centred on the play area, and the
    // item and its bloom are drawn over it.
    const std::string text = mSelectedItem->GetFoundText();
    const int width = TextWidth(Vexa::FONT_MORVEL, text);
    const int height = FontHeight(Vexa::FONT_MORVEL);
    const int centreX = (mWidth - FullWidth(Vexa::IMAGE_SIDEBAR)) / 2;
    const int centreY = mHeight / 2;
    const Vexa::TRect<int> box(centreX - width / 2, centreY - height / 2, width, height);
    g->SetFont(Vexa::FONT_MORVEL);
    g->SetColor(kTextShadow);
    g->WriteWordWrapped(Vexa::TRect<int>(box.mX + 2, box.mY + 2, width, height), text, -1, -1);
    g->SetColor(Vexa::Color::White);
    g->WriteWordWrapped(box, text, -1, -1);
    mSelectedItem->Draw(g, true);
    mSelectedItem->DrawBloom(g);
}

void RoomViewer::DrawEditorSelection(Vexa::Graphics* g)
{
    // Decorations are boxed in red, every other item in green.
    mSelectedItem->DrawBoundingRect(g, mSelectedItem->IsDecoration() ? Vexa::Color(255, 0, 0)
                                                                     : Vexa::Color(0, 255, 0));
    const std::string text = Vexa::XMLDecodeString(Text("IDS_DEBUG_CONTROLS_STRING"));
    const int height = FontHeight(Vexa::FONT_DEFAULT);
    g->mWriteColoredString = true;
    // The controls help takes three lines of the default font at the bottom of the 600-pixel
    // window, as wide as the whole string.
    g->WriteWordWrapped(Vexa::TRect<int>(0, 600 - 3 * height, TextWidth(g->GetFont(), text), 3 * height),
                        text, -1, -1);
}

void RoomViewer::DrawNotice(Vexa::Graphics* g, const std::string& title, const std::string& line)
{
    const int titleWidth = TextWidth(Vexa::FONT_MORVEL, title);
    const int titleHeight = FontHeight(Vexa::FONT_MORVEL);
    const int lineWidth = TextWidth(Vexa::FONT_DEFAULT, line);
    const int lineHeight = FontHeight(Vexa::FONT_DEFAULT);
    // The shadow pass 2 pixels right and down, then the text pass.
    const struct
    {
        int mOffset;
        Vexa::Color mColor;
    } passes[] = {{2, kTextShadow}, {0, Vexa::Color::White}};
    for (const auto& pass : passes)
    {
        const int x = kNoticeX + pass.mOffset;
        const int y = kNoticeY + pass.mOffset;
        g->SetColor(pass.mColor);
        g->SetFont(Vexa::FONT_MORVEL);
        g->WriteWordWrapped(
            Vexa::TRect<int>(x - titleWidth / 2, y - titleHeight / 2, titleWidth, titleHeight), title, -1,
            -1);
        if (line.empty())
            continue;
        g->SetFont(Vexa::FONT_DEFAULT);
        g->WriteWordWrapped(
            Vexa::TRect<int>(x - lineWidth / 2, y + titleHeight - lineHeight / 2, lineWidth, lineHeight),
            line, -1, -1);
    }
}

// ---- Doubling of small pictures ----

void RoomViewer::CheckBGPicture()
{
    // Without a picture nothing changes, mMirrorOffset included.
    if (mBackgroundPicture == nullptr)
        return;
    const int width = mBackgroundPicture->GetWidth();
    const int height = mBackgroundPicture->GetHeight();
    // A zero offset on both axes means the picture is not doubled and stays as it is.
    mMirrorOffset = RoomRules::MirrorOffset(width, height, CelWidth(Vexa::IMAGE_SIDEBAR));
    if (mMirrorOffset.mX == 0 && mMirrorOffset.mY == 0)
        return;
    // The new picture is the old one's size plus the offset, holding the old picture at the origin
    // and again at the offset: with offset (0, h) two copies stack vertically.
    auto* doubled = new Vexa::DDImage();
    doubled->Create(width + mMirrorOffset.mX, height + mMirrorOffset.mY);
    {
        // The drawing context is scoped to end before CommitBits.
        Vexa::Graphics g(doubled);
        g.DrawImage(mBackgroundPicture, 0, 0);
        g.DrawImage(mBackgroundPicture, mMirrorOffset.mX, mMirrorOffset.mY);
    }
    doubled->CommitBits();
    // The room owns the doubled picture and deletes the original it replaces.
    delete mBackgroundPicture;
    mBackgroundPicture = doubled;
}
} // namespace GameScreens
