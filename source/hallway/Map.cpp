// GameScreens::Map: the hallway screen: doors and their pictures, nameplates, sidebar, clicks, level
// completion and reset.
#include "hallway/Map.h"

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "hallway/Door.h"
#include "items/Item.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "model/CurrentGameState.h"
#include "model/MapListener.h"
#include "resids/Res.h"
#include "sound/MusicInterface.h"
#include "widgets/ButtonWidget.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetManager.h"

namespace GameScreens
{
namespace
{
// Song index for the hallway; AddedToManager fades to it only when it is not already playing.
constexpr int kHallwaySong = 2;
constexpr const char* kDefaultParticles = "data/Particles/Hallway.psi";
// Nameplate text colour; the hover colour below replaces it while the door's button has mIsOver
// set.
const Vexa::Color kPlateColor(242, 207, 180);
const Vexa::Color kPlateHoverColor(251, 226, 209);
// Black at alpha 164, used for every text shadow on this screen.
const Vexa::Color kShadowColor(0, 0, 0, 164);
const Vexa::Color kSidebarTextColor(236, 235, 168);
const Vexa::Color kHiddenItemsColor(205, 252, 122);

// The six doors: button position, nameplate side, scale and y offset. Pictures and fonts are looked up
// when used, since the resource globals are bound after the map's code is loaded.
struct DoorRow
{
    // Top-left corner of the door button.
    int mX;
    int mY;
    // When true, the plate's right edge lines up with the button's right edge; otherwise the plate
    // starts at the button's left edge.
    bool mRightPlate;
    // Factor applied to the plate texture size.
    float mScale;
    // Plate top measured down from the button top.
    int mPlateOffset;
};
// Indexed by door number, which is also the button id. For example, door 4 has its button at (191,
// 192) and a left-aligned plate at 0.65 scale, 50 pixels below the button top.
const DoorRow kDoorRows[Map::NUM_DOORS] = {
    {7, 68, false, 1.0f, 0},  {128, 151, false, 0.8f, 12},  {468, 150, true, 0.8f, 12},
    {531, 67, true, 1.0f, 0}, {191, 192, false, 0.65f, 50}, {430, 191, true, 0.65f, 50},
};

Vexa::Image* DoorImage(int door)
{
    // door must be in 0 to NUM_DOORS-1; the index is not checked.
    Vexa::Image* const images[Map::NUM_DOORS] = {Vexa::IMAGE_DOOR1, Vexa::IMAGE_DOOR2, Vexa::IMAGE_DOOR3,
                                                 Vexa::IMAGE_DOOR4, Vexa::IMAGE_DOOR5, Vexa::IMAGE_DOOR6};
    return images[door];
}

Vexa::Image* DoorDisabledImage(int door)
{
    Vexa::Image* const images[Map::NUM_DOORS] = {Vexa::IMAGE_DOOR1_DISABLED, Vexa::IMAGE_DOOR2_DISABLED,
                                                 Vexa::IMAGE_DOOR3_DISABLED, Vexa::IMAGE_DOOR4_DISABLED,
                                                 Vexa::IMAGE_DOOR5_DISABLED, Vexa::IMAGE_DOOR6_DISABLED};
    return images[door];
}

Vexa::Font* PlateFont(int door)
{
    // Fonts follow the row scales: FONT_DOOR for 1.0, FONT_DOOR_80 for 0.8 and FONT_DOOR_65 for
    // 0.65.
    Vexa::Font* const fonts[Map::NUM_DOORS] = {Vexa::FONT_DOOR, Vexa::FONT_DOOR_80, Vexa::FONT_DOOR_80,
                                               Vexa::FONT_DOOR, Vexa::FONT_DOOR_65, Vexa::FONT_DOOR_65};
    return fonts[door];
}

int FontHeight(Vexa::Font* font)
{
    // These helpers give 0 for a null font or image, so a missing resource yields zero sizes
    // instead of a null dereference.
    return font != nullptr ? font->GetHeight() : 0;
}

int TextWidth(Vexa::Font* font, const std::string& text)
{
    return font != nullptr ? font->StringWidth(text) : 0;
}

int ImageWidth(Vexa::Image* image)
{
    return image != nullptr ? image->GetWidth() : 0;
}

int CelWidth(Vexa::Image* image)
{
    return image != nullptr ? image->GetCelWidth() : 0;
}

int CelHeight(Vexa::Image* image)
{
    return image != nullptr ? image->GetCelHeight() : 0;
}

// A product formed in single precision and truncated toward zero.
int Scaled(int size, float scale)
{
    // For example, Scaled(170, 0.65f) gives 110.5 in float, which truncates to 110.
    return static_cast<int>(static_cast<float>(size) * scale);
}

// Written twice: the shadow 2 pixels right and down, then the text.
void WriteSidebarText(Vexa::Graphics* g, const Vexa::TRect<int>& rect, const std::string& text)
{
    g->SetColor(kShadowColor);
    g->WriteWordWrapped(Vexa::TRect<int>(rect.mX + 2, rect.mY + 2, rect.mWidth, rect.mHeight), text, -1, 0);
    g->SetColor(kSidebarTextColor);
    g->WriteWordWrapped(rect, text, -1, 0);
}
} // namespace

// ---- Construction ----

Map::Map(MapListener* listener)
    : mListener(listener), mSelectedItem(nullptr), mSelectedDoor(nullptr), mCreationMode(false),
      mLastMouseX(0), mLastMouseY(0), mDecorButton(nullptr), mNextButton(nullptr), mParticles(nullptr)
{
    for (int n = 0; n < NUM_DOORS; ++n)
    {
        // Each button's id equals its door index, which lets ButtonDepress map an id straight to
        // mDoors[id]. Each button is sized to one cel of its door image.
        auto* button = new Vexa::ButtonWidget(n, this);
        mDoors.push_back(new GameItems::Door(button));
        // Runs after the door is pushed, because MakeDoorImages reads mDoors[n].
        MakeDoorImages(n);
        Vexa::Image* image = DoorImage(n);
        button->Resize(kDoorRows[n].mX, kDoorRows[n].mY, CelWidth(image), CelHeight(image));
        AddWidget(button);
    }

    auto* menu = new Vexa::ButtonWidget(BUTTON_MENU, this);
    menu->mImageNormal = Vexa::IMAGE_MENU_BUTTON;
    menu->mImageHover = Vexa::IMAGE_MENU_BUTTON_OVER;
    menu->mImagePressed = Vexa::IMAGE_MENU_BUTTON;
    if (Vexa::FONT_DEFAULT != nullptr)
        menu->SetFont(Vexa::FONT_DEFAULT);
    menu->Resize(662, 530, CelWidth(Vexa::IMAGE_MENU_BUTTON), CelHeight(Vexa::IMAGE_MENU_BUTTON));
    AddWidget(menu);

    // Not added as a child here; AddedToManager adds it only in creation mode, and the destructor
    // frees it itself if it never became a child.
    mDecorButton = new Vexa::DialogButton(Vexa::IMAGE_BUTTON_NORMAL, BUTTON_DECOR, this);
    if (Vexa::FONT_DEFAULT != nullptr)
        mDecorButton->SetFont(Vexa::FONT_DEFAULT);
    mDecorButton->mLabel = Vexa::gVexaAppBase->GetString("IDS_DECOR");
    mDecorButton->Resize(700, 550, 100, 25);

    // Pre-advances the effect by 3000 steps of 0.01, so it is already in progress when the screen
    // is first drawn.
    NewParticles(kDefaultParticles);
    mParticles->Fire();
    for (int i = 0; i < 3000; ++i)
        mParticles->Update(0.01f);
}

Map::~Map()
{
    // Must be checked before RemoveAllWidgets. Afterwards, HasWidget can no longer tell whether
    // the decor button was a child left to that call or one that must be deleted here.
    const bool decorIsChild = mDecorButton != nullptr && HasWidget(mDecorButton);
    RemoveAllWidgets(true, false);
    mNextButton = nullptr;
    // The made images are freed after the widgets are removed, because the buttons hold pointers
    // to them.
    DeleteMadeImages();
    for (GameItems::Item* item : mItems)
        delete item;
    mItems.clear();
    delete mParticles;
    if (!decorIsChild)
        delete mDecorButton;
    for (GameItems::Door* door : mDoors)
        delete door;
    mDoors.clear();
}

void Map::MakeDoorImages(int door)
{
    // The normal image is the shared resource and is not owned. The hover and disabled images are
    // new and are recorded in mMadeImages. Calling this again without DeleteMadeImages adds more
    // images to the list.
    Vexa::ButtonWidget* button = mDoors[static_cast<size_t>(door)]->GetButtonWidget();
    if (button == nullptr)
        return;
    Vexa::Image* image = DoorImage(door);
    button->mImageNormal = image;
    button->mImageHover = CreateHighlightImage(image);
    button->mImageDisabled = CreateDisabledImage(image, DoorDisabledImage(door));
}

void Map::DeleteMadeImages()
{
    for (Vexa::Image* image : mMadeImages)
        delete image;
    mMadeImages.clear();
}

void Map::NewParticles(const std::string& path)
{
    delete mParticles;
    mParticles = new Kelv::kelvParticleSystem(path.c_str(), nullptr, 20.0f, true);
}

Vexa::Image* Map::CreateHighlightImage(Vexa::Image* source)
{
    // A null source gives the button a null hover image. The created image is owned through
    // mMadeImages.
    if (source == nullptr)
        return nullptr;
    auto* image = new Vexa::DDImage();
    image->Create(source->GetWidth(), source->GetHeight());
    Vexa::Graphics g(image);
    g.DrawImage(source, 0, 0);
    g.SetDrawMode(1);
    g.DrawImage(source, 0, 0);
    mMadeImages.push_back(image);
    return image;
}

Vexa::Image* Map::CreateDisabledImage(Vexa::Image* door, Vexa::Image* overlay)
{
    // The disabled image is the door picture with its overlay drawn on top. A null door gives
    // null.
    if (door == nullptr)
        return nullptr;
    auto* image = new Vexa::DDImage();
    image->Create(door->GetWidth(), door->GetHeight());
    Vexa::Graphics g(image);
    g.DrawImage(door, 0, 0);
    g.DrawImage(overlay, 0, 0);
    mMadeImages.push_back(image);
    return image;
}

// ---- Showing ----

void Map::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::AddedToManager(manager);
    if (manager != nullptr)
        manager->SetFocus(this);

    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    Vexa::MusicInterface* music = app->mMusicInterface;
    // If the hallway song is already playing, for example on return from a room, it is left
    // running rather than restarted.
    if (music != nullptr && !music->IsPlaying(kHallwaySong))
    {
        music->FadeOutAll(true, 0.004);
        music->FadeIn(kHallwaySong, -1, 0.002, false);
    }
    Resize(0, 0, app->mWidth, app->mHeight);

    // Play mode shows each button according to its door's mVisible flag. Creation mode shows and
    // enables all six buttons and adds the decor button once.
    if (!mCreationMode)
        for (GameItems::Door* door : mDoors)
            door->GetButtonWidget()->mVisible = door->GetVisible();
    else
    {
        // Inactive doors can be chosen too.
        if (!HasWidget(mDecorButton))
            AddWidget(mDecorButton);
        for (GameItems::Door* door : mDoors)
        {
            door->GetButtonWidget()->mVisible = true;
            door->GetButtonWidget()->mDisabled = false;
        }
    }

    // Old images are deleted and replaced at once by MakeDoorImages, so no button keeps a freed
    // hover or disabled pointer.
    DeleteMadeImages();
    for (int n = 0; n < NUM_DOORS; ++n)
        MakeDoorImages(n);
}

void Map::Update()
{
    Vexa::Widget::Update();
    // Requests a redraw every 20th update; the particles advance a fixed 0.01 on every update.
    if (mUpdateCount % 20 == 0)
        MarkDirty();
    mParticles->Update(0.01f);
}

// ---- Drawing ----

void Map::Draw(Vexa::Graphics* g)
{
    const int sidebarWidth = CelWidth(Vexa::IMAGE_SIDEBAR);
    g->DrawImage(Vexa::IMAGE_HALLWAY, 0, 0);
    g->DrawImage(Vexa::IMAGE_SIDEBAR, mWidth - ImageWidth(Vexa::IMAGE_SIDEBAR), 0);

    // The clock is shown only when the listener is a CurrentGameState; any other listener gives
    // empty text.
    auto* model = dynamic_cast<GamePlay::CurrentGameState*>(mListener);
    g->SetFont(Vexa::FONT_CLOCK);
    WriteSidebarText(g,
                     Vexa::TRect<int>(mWidth - sidebarWidth, 10, sidebarWidth, FontHeight(Vexa::FONT_CLOCK)),
                     model != nullptr ? model->GetFormatedTime() : std::string());

    g->SetFont(Vexa::FONT_ITEMCOUNT);
    const int itemsLeft = mListener != nullptr ? mListener->GetItemsLeft() : 0;
    WriteSidebarText(
        g, Vexa::TRect<int>(mWidth - sidebarWidth, 380, sidebarWidth, FontHeight(Vexa::FONT_MORVEL)),
        Vexa::StrFormat("%i", itemsLeft));

    // Drawn four times over itself, which makes the heading bolder and brighter.
    g->SetFont(Vexa::FONT_SIDEBAR);
    const std::string heading = Vexa::XMLDecodeString(Vexa::gVexaAppBase->GetString("IDS_HIDDEN_ITEMS"));
    for (int i = 0; i < 4; ++i)
        RenderTextWithShadow(g, Vexa::TRect<int>(664, 360, 120, 27), heading, kHiddenItemsColor,
                             Vexa::Color::Black, 0);

    DeferOverlay(2);
}

void Map::DrawAll(Vexa::ModalFlags* flags, Vexa::Graphics* g)
{
    // Widgets are drawn first, so items, particles and nameplates appear over the door buttons.
    Vexa::Widget::DrawAll(flags, g);
    DrawOverlay(g);
}

void Map::DrawOverlay(Vexa::Graphics* g)
{
    g->SetFont(Vexa::FONT_DEFAULT);
    for (GameItems::Item* item : mItems)
        item->Draw(g, false);

    // Particles are rendered only by a 3D-capable renderer.
    if (g->Is3D())
        mParticles->Render(g);

    // Nameplates are drawn only while the level is not complete. Doors that are hidden or not
    // enabled get no plate.
    if (mNextButton == nullptr)
    {
        for (int n = 0; n < NUM_DOORS; ++n)
        {
            g->SetFont(PlateFont(n));
            GameItems::Door* door = mDoors[static_cast<size_t>(n)];
            if (!door->GetVisible() || !door->GetEnabled())
                continue;
            if (kDoorRows[n].mRightPlate)
                WriteRightDoorText(g, n, kDoorRows[n].mScale, kDoorRows[n].mPlateOffset);
            else
                WriteLeftDoorText(g, n, kDoorRows[n].mScale, kDoorRows[n].mPlateOffset);
        }
        if (mCreationMode)
            DrawEditorOverlay(g);
        return;
    }

    // The level is complete: two lines centred on the hallway left of the sidebar.
    const std::string complete = Vexa::gVexaAppBase->GetString("IDS_LEVEL_COMPLETE");
    // Each line is centred horizontally within 650 pixels and placed just above or just below y
    // 300. For example, a 200-pixel line starts at x 225.
    const int completeWidth = TextWidth(Vexa::FONT_CLOCK, complete);
    const int completeHeight = FontHeight(Vexa::FONT_CLOCK);
    g->SetFont(Vexa::FONT_CLOCK);
    RenderTextWithShadow(
        g, Vexa::TRect<int>((650 - completeWidth) / 2, 300 - completeHeight, completeWidth, completeHeight),
        complete, Vexa::Color::White, kShadowColor, 0);
    const std::string click = Vexa::gVexaAppBase->GetString("IDS_CLICK_ANYWHERE");
    const int clickWidth = TextWidth(Vexa::FONT_ITEMCOUNT, click);
    const int clickHeight = FontHeight(Vexa::FONT_ITEMCOUNT);
    g->SetFont(Vexa::FONT_ITEMCOUNT);
    RenderTextWithShadow(g,
                         Vexa::TRect<int>((650 - clickWidth) / 2, 300 + clickHeight, clickWidth, clickHeight),
                         click, Vexa::Color::White, kShadowColor, 0);
    if (mCreationMode)
        DrawEditorOverlay(g);
}

void Map::RenderTextWithShadow(Vexa::Graphics* g, Vexa::TRect<int> rect, std::string text,
                               Vexa::Color textColor, Vexa::Color shadowColor, int justification)
{
    // The shadow is written with coloured-string handling off, then the caller's setting is
    // restored for the main text.
    const bool colored = g->mWriteColoredString;
    g->mWriteColoredString = false;
    g->SetColor(shadowColor);
    g->WriteWordWrapped(Vexa::TRect<int>(rect.mX + 2, rect.mY + 2, rect.mWidth, rect.mHeight), text, -1,
                        justification);
    g->mWriteColoredString = colored;
    g->SetColor(textColor);
    g->WriteWordWrapped(rect, text, -1, justification);
}

// ---- Nameplates ----

Vexa::TRect<int> Map::PlateRect(int door, float scale, int yOffset, bool rightSide)
{
    // The plate takes the texture size scaled by scale. For example, a 200-pixel texture at 0.8
    // gives 160, so a right-side plate on a button at x 468 that is 150 wide starts at 458.
    const Vexa::TRect<int> button = mDoors[static_cast<size_t>(door)]->GetButtonWidget()->GetRect();
    Vexa::Image* plate = Vexa::IMAGE_ROOM_NAME_TEX;
    const int width = Scaled(plate != nullptr ? plate->GetWidth() : 0, scale);
    const int height = Scaled(plate != nullptr ? plate->GetHeight() : 0, scale);
    const int x = rightSide ? button.mX + button.mWidth - width : button.mX;
    return Vexa::TRect<int>(x, button.mY + yOffset, width, height);
}

Vexa::TRect<int> Map::PlateRect(int door)
{
    const DoorRow& row = kDoorRows[door];
    return PlateRect(door, row.mScale, row.mPlateOffset, row.mRightPlate);
}

Vexa::TRect<int> Map::PlateHitRect(int door, float scale, int yOffset, bool rightSide)
{
    // Uses the texture's cel width, scaled, in place of the full image width; the height stays the
    // plate height.
    const Vexa::TRect<int> plate = PlateRect(door, scale, yOffset, rightSide);
    return Vexa::TRect<int>(plate.mX, plate.mY, Scaled(CelWidth(Vexa::IMAGE_ROOM_NAME_TEX), scale),
                            plate.mHeight);
}

Vexa::TRect<int> Map::PlateHitRect(int door)
{
    const DoorRow& row = kDoorRows[door];
    return PlateHitRect(door, row.mScale, row.mPlateOffset, row.mRightPlate);
}

bool Map::PlateContains(int door, int x, int y)
{
    GameItems::Door* d = mDoors[static_cast<size_t>(door)];
    // Plates of doors that are hidden or not enabled ignore clicks.
    return d->GetVisible() && d->GetEnabled() && PlateHitRect(door).Contains(x, y);
}

void Map::WriteLeftDoorText(Vexa::Graphics* g, int door, float scale, int yOffset)
{
    WritePlate(g, door, PlateRect(door, scale, yOffset, false));
}

void Map::WriteRightDoorText(Vexa::Graphics* g, int door, float scale, int yOffset)
{
    WritePlate(g, door, PlateRect(door, scale, yOffset, true));
}

void Map::WritePlate(Vexa::Graphics* g, int door, const Vexa::TRect<int>& plate)
{
    GameItems::Door* d = mDoors[static_cast<size_t>(door)];
    // The item count is requested only for enabled doors, keyed by the door's room name.
    const int count =
        d->GetEnabled() && mListener != nullptr ? mListener->GetNumItemsLeft(d->GetRoomName()) : 0;
    Vexa::Image* texture = Vexa::IMAGE_ROOM_NAME_TEX;
    if (texture != nullptr)
        g->DrawImage(texture, plate, Vexa::TRect<int>(0, 0, texture->GetWidth(), texture->GetHeight()));

    const Vexa::Color color = d->GetButtonWidget()->mIsOver ? kPlateHoverColor : kPlateColor;
    // The upper-cased door name is inset 7 pixels. The count sits 7 pixels above the plate bottom
    // with justification 1, in a rectangle 14 pixels narrower.
    RenderTextWithShadow(g, Vexa::TRect<int>(plate.mX + 7, plate.mY + 7, plate.mWidth, plate.mHeight),
                         Vexa::Upper(d->GetDoorName()), color, kShadowColor, -1);
    const int fontHeight = FontHeight(g->GetFont());
    RenderTextWithShadow(g,
                         Vexa::TRect<int>(plate.mX, plate.mY + plate.mHeight - fontHeight - 7,
                                          plate.mWidth - 14, plate.mHeight),
                         Vexa::StrFormat("%i", count), color, kShadowColor, 1);
}

bool Map::MouseOverRightDoorText(int x, int y, int door, int yOffset, float scale)
{
    return HoverPlate(door, PlateHitRect(door, scale, yOffset, true), x, y);
}

bool Map::MouseOverLeftDoorText(int x, int y, int door, int yOffset, float scale)
{
    return HoverPlate(door, PlateHitRect(door, scale, yOffset, false), x, y);
}

bool Map::HoverPlate(int door, const Vexa::TRect<int>& hitRect, int x, int y)
{
    GameItems::Door* d = mDoors[static_cast<size_t>(door)];
    // Only ever sets mIsOver; MouseMove clears it again once the pointer leaves the button.
    if (!d->GetVisible() || !d->GetEnabled() || !hitRect.Contains(x, y))
        return false;
    d->GetButtonWidget()->mIsOver = true;
    return true;
}

// ---- Mouse ----

void Map::MouseMove(int x, int y)
{
    // Highlights are cleared before the plates are tested, so a plate can set them again on the
    // same move.
    for (GameItems::Door* door : mDoors)
    {
        Vexa::ButtonWidget* button = door->GetButtonWidget();
        if (!button->GetRect().Contains(x, y))
            button->mIsOver = false;
    }
    if (mNextButton != nullptr)
        return;
    for (int n = 0; n < NUM_DOORS; ++n)
    {
        if (kDoorRows[n].mRightPlate)
            MouseOverRightDoorText(x, y, n, kDoorRows[n].mPlateOffset, kDoorRows[n].mScale);
        else
            MouseOverLeftDoorText(x, y, n, kDoorRows[n].mPlateOffset, kDoorRows[n].mScale);
    }
}

void Map::MouseUp(int x, int y, int, int)
{
    // In creation mode, clicks edit the map and never open a room.
    if (mCreationMode)
    {
        EditorMouseUp(x, y);
        return;
    }
    // Once the level is complete, a click anywhere acts as the Next button.
    if (mNextButton != nullptr)
    {
        ButtonDepress(BUTTON_NEXT);
        return;
    }
    // A click on a plate acts like a click on its door button; if plates overlap, each of them
    // fires.
    for (int n = 0; n < NUM_DOORS; ++n)
        if (PlateContains(n, x, y))
            ButtonDepress(n);
}

void Map::MouseDrag(int x, int y)
{
    // The item moves only while the pointer stays over it, by the distance since the previous drag
    // call.
    if (mCreationMode && mSelectedItem != nullptr && mSelectedItem->ContainsClick(x, y))
    {
        const Vexa::TPoint<int> position = mSelectedItem->GetPosition();
        mSelectedItem->SetPosition(
            Vexa::TPoint<int>(position.mX + (x - mLastMouseX), position.mY + (y - mLastMouseY)));
    }
    mLastMouseX = x;
    mLastMouseY = y;
}

// ---- Buttons ----

void Map::ButtonMouseEnter(int)
{
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_MOUSE_OVER);
}

void Map::ButtonDepress(int id)
{
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_MOUSE_CLICK);
    // Ids 0 to 5 are doors. In creation mode a door click selects that door for editing and clears
    // any item selection; in play mode the listener opens the door's room.
    if (id >= 0 && id < NUM_DOORS)
    {
        GameItems::Door* door = mDoors[static_cast<size_t>(id)];
        if (mCreationMode)
        {
            mSelectedItem = nullptr;
            mSelectedDoor = door;
        }
        else if (mListener != nullptr)
            mListener->OnSelectRoom(door->GetRoomName());
    }
    else if (id == BUTTON_DECOR)
        AddDecorItem();
    else if (id == BUTTON_MENU && mListener != nullptr)
        mListener->OnExitMap();
    else if (id == BUTTON_NEXT && mListener != nullptr)
        mListener->OnExitMapToMiniGames();
}

// ---- Level state ----

void Map::SetCurrentLevel() {}

void Map::SetCreationMode(bool on)
{
    mCreationMode = on;
}

void Map::LevelUp()
{
    // A second call (a restored complete level, a level loaded with nothing to find) keeps the one button.
    if (mNextButton != nullptr)
        return;
    mNextButton = new Vexa::DialogButton(Vexa::IMAGE_BUTTON_NORMAL, BUTTON_NEXT, this);
    if (Vexa::FONT_DEFAULT != nullptr)
        mNextButton->SetFont(Vexa::FONT_DEFAULT);
    mNextButton->mLabel = Vexa::gVexaAppBase->GetString("IDS_NEXT");
    mNextButton->Resize(275, 1175, 100, 25);
    AddWidget(mNextButton);
    for (GameItems::Door* door : mDoors)
        door->GetButtonWidget()->mDisabled = true;
}

void Map::ResetMap()
{
    // Frees every item and returns each door to the defaults: no room, the name "10n" (for example
    // "103" for door 3), visible and enabled. Each door's images are rebuilt after the old ones
    // are freed.
    for (GameItems::Item* item : mItems)
        delete item;
    mItems.clear();
    mSelectedItem = nullptr;
    mSelectedDoor = nullptr;
    DeleteMadeImages();

    for (int n = 0; n < NUM_DOORS; ++n)
    {
        GameItems::Door* door = mDoors[static_cast<size_t>(n)];
        door->SetRoomName("");
        door->SetDoorName(Vexa::StrFormat("10%i", n));
        door->SetVisible(true);
        Vexa::ButtonWidget* button = door->GetButtonWidget();
        button->mVisible = true;
        button->mDisabled = false;
        MakeDoorImages(n);
    }

    if (mNextButton != nullptr)
    {
        // The Next button is detached and handed to SafeDeleteWidget, so nothing is left marking
        // the level as complete.
        RemoveWidget(mNextButton);
        Vexa::gVexaAppBase->SafeDeleteWidget(mNextButton);
        mNextButton = nullptr;
    }
}

void Map::DisableRoom(std::string roomName)
{
    // Disables the button of every door whose room name matches. Door::mEnabled is unchanged, so
    // such a door's plate is still drawn.
    for (GameItems::Door* door : mDoors)
        if (door->GetRoomName() == roomName)
            door->GetButtonWidget()->SetDisabled(true);
}
} // namespace GameScreens
