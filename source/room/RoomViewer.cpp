// RoomViewer: construction, showing, the items to find, click resolution, misses, hints, the tick,
// buttons, completion and reset.
#include "room/RoomViewer.h"

#include <algorithm>
#include <utility>

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "graphics/Image.h"
#include "items/AnimItem.h"
#include "items/Item.h"
#include "kelvparticles/kelvParticleManager.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "model/CurrentGameState.h"
#include "model/RoomListener.h"
#include "rasterizer/SWTri.h"
#include "resids/Res.h"
#include "room/HintWidget.h"
#include "room/RoomResources.h"
#include "room/RoomRules.h"
#include "sound/MusicInterface.h"
#include "widgets/ButtonWidget.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetManager.h"

namespace GameScreens
{
namespace
{
// Misses closer together than this many ticks count as random clicking.
constexpr unsigned int kRandomClickGap = 30;
// Ticks between two blinks of the current silhouette, and the length of one blink.
constexpr int kBlinkInterval = 1200;
// A blink starts once the timer passes kBlinkInterval and lasts until the blink count passes
// kBlinkLength (see Update).
constexpr int kBlinkLength = 200;
// Choices of the hint target before one that may not be found is taken.
constexpr int kHintTries = 100;

// Sound ids come from the resource globals; an unbound one is 0, which is also a valid id.
void PlaySound(int soundId)
{
    Vexa::gVexaAppBase->PlaySample(soundId);
}

// A uniform index 0 .. count - 1 from the program's generator (count >= 1).
int RandomIndex(int count)
{
    // limit is the largest multiple of count not above 0x7FFFFFFF, and draws at or above it are
    // redrawn so every remainder is equally likely. For count 3, limit is 2147483646, and each
    // remainder 0, 1 and 2 has 715827882 draws.
    const int limit = 0x7FFFFFFF - 0x7FFFFFFF % count;
    int value = Vexa::Rand();
    while (value >= limit)
        value = Vexa::Rand();
    return value % count;
}
} // namespace

// ---- Construction ----

RoomViewer::RoomViewer(RoomListener* listener)
    : mListener(listener), mGameState(dynamic_cast<GamePlay::CurrentGameState*>(listener)),
      mBackgroundPicture(nullptr), mItemsNeeded(RoomRules::kDefaultItemsNeeded), mMusicId(-1),
      mSelectedItem(nullptr), mLastItemMode(false), mLastItemDarkness(0),
      mParticleManager(new Kelv::kelvParticleManager(20)), mRoomCreationMode(false), mLastMouseX(0),
      mLastMouseY(0), mRoomComplete(false), mEyeAnimTime(16777215), mFlashlightMode(false),
      mFlashlightDarkness(225), mDiffMode(false), mMirrorOffset(0, 0), mSilhouettesInOrder(false),
      mBlinkTimer(0), mBlinkCount(0), mBlinking(false)
{
    // AddedToManager gives the room the manager's focus each time it is added.
    mWantsFocus = true;
    // Transformed images drawn without the 3D path go through these bilinear variants.
    Vexa::SWTri_AddDrawTriFunc(true, true, false, true, Vexa::kSWTriFormat8888, true,
                               Vexa::DrawTriangle_8888_TEX1_TALPHA1_MOD0_GLOB1_BLEND1);
    Vexa::SWTri_AddDrawTriFunc(true, true, false, true, Vexa::kSWTriFormat888, true,
                               Vexa::DrawTriangle_0888_TEX1_TALPHA1_MOD0_GLOB1_BLEND1);
    Vexa::SWTri_AddDrawTriFunc(true, true, false, true, Vexa::kSWTriFormat565, true,
                               Vexa::DrawTriangle_0565_TEX1_TALPHA1_MOD0_GLOB1_BLEND1);
    Vexa::SWTri_AddDrawTriFunc(true, true, false, true, Vexa::kSWTriFormat555, true,
                               Vexa::DrawTriangle_0555_TEX1_TALPHA1_MOD0_GLOB1_BLEND1);
    // The bloom of a found item at full opacity is drawn without a global colour: without these the
    // software path has no routine for it and draws no bloom.
    Vexa::SWTri_AddDrawTriFunc(true, true, false, false, Vexa::kSWTriFormat8888, true,
                               Vexa::DrawTriangle_8888_TEX1_TALPHA1_MOD0_GLOB0_BLEND1);
    Vexa::SWTri_AddDrawTriFunc(true, true, false, false, Vexa::kSWTriFormat888, true,
                               Vexa::DrawTriangle_0888_TEX1_TALPHA1_MOD0_GLOB0_BLEND1);
    Vexa::SWTri_AddDrawTriFunc(true, true, false, false, Vexa::kSWTriFormat565, true,
                               Vexa::DrawTriangle_0565_TEX1_TALPHA1_MOD0_GLOB0_BLEND1);
    Vexa::SWTri_AddDrawTriFunc(true, true, false, false, Vexa::kSWTriFormat555, true,
                               Vexa::DrawTriangle_0555_TEX1_TALPHA1_MOD0_GLOB0_BLEND1);
}

RoomViewer::~RoomViewer()
{
    // A marker still showing goes with its room: taken off the widget manager, it hands itself to the
    // deferred deletion (one that left at the end of its life has done so already). Neither tells the
    // room when it is deleted.
    for (HintWidget* marker : std::exchange(mHintWidgets, {}))
    {
        // mRoom is cleared because the marker is deleted later, possibly after this room. Its
        // destructor would otherwise erase from a destroyed room's list.
        marker->mRoom = nullptr;
        if (marker->mParent != nullptr)
            marker->mParent->RemoveWidget(marker);
    }
    delete mParticleManager;
    mParticleManager = nullptr;
    // ResetRoom frees the room's picture, items, silhouettes and particle systems.
    ResetRoom();
    RemoveAllWidgets(true, true);
}

// ---- Showing ----

void RoomViewer::AddedToManager(Vexa::WidgetManager* manager)
{
    Vexa::Widget::AddedToManager(manager);
    if (manager != nullptr)
        manager->SetFocus(this);
    Vexa::VexaAppBase* app = Vexa::gVexaAppBase;
    // The room is sized to the whole window on every entry.
    Resize(0, 0, app->mWidth, app->mHeight);
    // A mMusicId of -1 means the room has no track. Otherwise everything playing fades out and the
    // room's track fades in.
    if (mMusicId != -1 && app->mMusicInterface != nullptr)
    {
        app->mMusicInterface->FadeOutAll(true, 0.004);
        app->mMusicInterface->FadeIn(mMusicId, -1, 0.002, false);
    }
    // Buttons are made only when the room has none. A re-entered room keeps its buttons, but after
    // completion removed all children (Update, ForceRoomComplete), entering again rebuilds them.
    if (!HasChildButtons())
    {
        if (mRoomCreationMode)
            CreateEditorButtons();
        else
            CreatePlayButtons();
    }
    // The listener hears of the entry last, after the layout and the buttons are in place.
    if (mListener != nullptr)
        mListener->OnEnterRoom();
}

bool RoomViewer::HasChildButtons()
{
    return std::any_of(mWidgets.begin(), mWidgets.end(),
                       [](Vexa::Widget* child)
                       { return dynamic_cast<Vexa::ButtonWidget*>(child) != nullptr; });
}

void RoomViewer::CreatePlayButtons()
{
    struct ButtonRow
    {
        int mId;
        Vexa::Image* mNormal;
        Vexa::Image* mOver;
        Vexa::Image* mDown;
        int mX;
        int mY;
    };
    // The menu button shows its normal picture when pressed; map and hint have their own pressed
    // pictures. Sizes come from the normal picture's cel, so an unloaded picture gives a 0 by 0
    // button.
    const ButtonRow rows[] = {
        {BUTTON_MAIN_MENU, Vexa::IMAGE_MENU_BUTTON, Vexa::IMAGE_MENU_BUTTON_OVER, Vexa::IMAGE_MENU_BUTTON,
         662, 530},
        {BUTTON_MAP, Vexa::IMAGE_MAP_BUTTON, Vexa::IMAGE_MAP_BUTTON_OVER, Vexa::IMAGE_MAP_BUTTON_DOWN, 695,
         550},
        {BUTTON_HINT, Vexa::IMAGE_HINT_BUTTON, Vexa::IMAGE_HINT_BUTTON_OVER, Vexa::IMAGE_HINT_BUTTON_DOWN,
         680, 66},
    };
    for (const ButtonRow& row : rows)
    {
        auto* button = new Vexa::ButtonWidget(row.mId, this);
        button->SetFont(Vexa::FONT_DEFAULT);
        button->mImageNormal = row.mNormal;
        button->mImageHover = row.mOver;
        button->mImagePressed = row.mDown;
        button->Resize(row.mX, row.mY, CelWidth(row.mNormal), CelHeight(row.mNormal));
        AddWidget(button);
    }
}

void RoomViewer::CreateEditorButtons()
{
    struct EditorRow
    {
        int mId;
        int mY;
        const char* mLabelKey;
    };
    // Editor buttons stand at x 700, 100 by 25, stacked from y 63 to 163. Only the map button gets
    // explicit normal and hover pictures.
    const EditorRow rows[] = {
        {3, 138, "IDS_DEBUG_NEW_ITEM"},
        {5, 113, "IDS_LOAD"},
        {6, 88, "IDS_SAVE"},
        {8, 63, "IDS_DEBUG_LOAD_BACKGROUND"},
        {BUTTON_MAP, 163, "IDS_EXIT_TO_MAP"},
    };
    for (const EditorRow& row : rows)
    {
        auto* button = new Vexa::DialogButton(Vexa::IMAGE_BUTTON_NORMAL, row.mId, this);
        button->SetFont(Vexa::FONT_DEFAULT);
        button->mLabel = Vexa::gVexaAppBase->GetString(row.mLabelKey);
        if (row.mId == BUTTON_MAP)
        {
            button->mImageNormal = Vexa::IMAGE_BUTTON_NORMAL;
            button->mImageHover = Vexa::IMAGE_BUTTON_OVER;
        }
        button->Resize(700, row.mY, 100, 25);
        AddWidget(button);
    }
}

// ---- The items to find ----

void RoomViewer::SetHiddenItems()
{
    // An item has a silhouette when a silhouette of the same name exists.
    const auto hasSilhouette = [this](GameItems::Item* item) { return HasSilhouette(item) != nullptr; };
    // The flag is only ever set here, never cleared; ResetRoom also leaves it unchanged.
    if (RoomRules::SilhouettesInOrder(mItems, hasSilhouette, !mSilhouettes.empty()))
        mSilhouettesInOrder = true;
    // For example, 8 askable items without a silhouette, 2 with one and mItemsNeeded 5 give 5
    // shuffled indices followed by the 2 silhouette items: 7 in all.
    mHiddenItems = RoomRules::ChooseItemsToFind(mItems, hasSilhouette, mItemsNeeded, RandomIndex);
}

int RoomViewer::GetNumItemsLeft()
{
    // Update treats an empty list as the room completed.
    return static_cast<int>(mHiddenItems.size());
}

// ---- Silhouettes ----

GameItems::Item* RoomViewer::HasSilhouette(GameItems::Item* item)
{
    const std::string name = item->GetName();
    for (GameItems::Item* silhouette : mSilhouettes)
        if (silhouette->GetName() == name)
            return silhouette;
    return nullptr;
}

bool RoomViewer::SilhouetteActive(GameItems::Item* item)
{
    // Without ordering, every silhouette item may be found at any time.
    if (!mSilhouettesInOrder)
        return true;
    // The first silhouette still at shade 0 is the current one. Select lights a found item's
    // silhouettes to 255, so the order is mSilhouettes' list order among those not yet found. When
    // all are lit, nothing qualifies.
    for (GameItems::Item* silhouette : mSilhouettes)
        if (silhouette->GetShade() == 0)
            return silhouette->GetName() == item->GetName();
    return false;
}

bool RoomViewer::MayBeFound(GameItems::Item* item)
{
    // An item without a silhouette may always be found.
    return HasSilhouette(item) == nullptr || SilhouetteActive(item);
}

// ---- Clicks ----

void RoomViewer::MouseDown(int x, int y, int button, int clickCount)
{
    // In play, pressing does nothing; items are found on release.
    if (!mRoomCreationMode)
        return;
    mLastMouseX = x;
    mLastMouseY = y;
}

void RoomViewer::MouseUp(int x, int y, int button, int clickCount)
{
    if (mRoomCreationMode)
    {
        EditorMouseUp(x, y);
        return;
    }
    SelectItemAt(x, y);
    // In difference mode, a click that selected nothing is tried again at the same point of the
    // other copy. With offset (400, 0), a click at x 100 is tried at 500, and one at 500 is tried
    // at 100.
    if (mSelectedItem == nullptr && mDiffMode && (mMirrorOffset.mX != 0 || mMirrorOffset.mY != 0))
    {
        const int mirroredX = x < mMirrorOffset.mX ? x + mMirrorOffset.mX : x - mMirrorOffset.mX;
        const int mirroredY = y < mMirrorOffset.mY ? y + mMirrorOffset.mY : y - mMirrorOffset.mY;
        SelectItemAt(mirroredX, mirroredY);
    }
}

GameItems::Item* RoomViewer::HitItem(int x, int y, bool hiddenList)
{
    if (hiddenList)
    {
        // Items are tested in mHiddenItems order and the first hit wins, so overlapping items
        // resolve by that list, not by drawing order.
        for (int index : mHiddenItems)
        {
            GameItems::Item* item = mItems[static_cast<size_t>(index)];
            if (item->ContainsClick(x, y) && MayBeFound(item))
                return item;
        }
        return nullptr;
    }
    for (GameItems::Item* item : mBonusItems)
        if (item->ContainsClick(x, y) && MayBeFound(item))
            return item;
    return nullptr;
}

void RoomViewer::Select(GameItems::Item* item, int sound)
{
    // While this is set, SelectItemAt ignores clicks and Update runs the found sequence on every
    // tick.
    mSelectedItem = item;
    item->SetAlpha(255);
    item->SetShade(255);
    PlaySound(sound);
    const std::string name = item->GetName();
    // Lighting the item's silhouettes moves SilhouetteActive on to the next unlit one.
    for (GameItems::Item* silhouette : mSilhouettes)
        if (silhouette->GetName() == name)
            silhouette->SetShade(255);
    // An animated bonus item is both to be found and a bonus: found one way, it leaves the other too, so
    // that its bonus is granted and the level's count lowered only once.
    mBonusItems.erase(std::remove(mBonusItems.begin(), mBonusItems.end(), item), mBonusItems.end());
}

void RoomViewer::SelectItemAt(int x, int y)
{
    if (mFlashlightMode && !mListener->HasBatteries())
        mListener->OnRoomExitToMap();
    if (mRoomComplete && mListener != nullptr)
        mListener->OnRoomExitToMap();
    // Only one found item is handled at a time; clicks meanwhile are neither hits nor misses.
    if (mSelectedItem != nullptr)
        return;
    // Items to find are tested anywhere in the window, before bonus items.
    if (GameItems::Item* item = HitItem(x, y, true))
    {
        Select(item, Vexa::SOUND_ITEM_FOUND);
        return;
    }
    // Bonus items count only left of the sidebar.
    const Vexa::TRect<int> playArea(0, 0, mWidth - CelWidth(Vexa::IMAGE_SIDEBAR), mHeight);
    if (playArea.Contains(x, y))
    {
        if (GameItems::Item* item = HitItem(x, y, false))
        {
            Select(item, Vexa::SOUND_BONUS_FOUND);
            return;
        }
    }
    RandomClick();
}

void RoomViewer::RandomClick()
{
    PlaySound(Vexa::SOUND_ITEM_MISS);
    // Only the tick counts of the last three misses are kept.
    mMissClickTicks.push_back(static_cast<unsigned int>(mUpdateCount));
    if (mMissClickTicks.size() > 3)
        mMissClickTicks.pop_front();
    if (mMissClickTicks.size() != 3)
        return;
    // For example, misses at ticks 100, 110 and 125 give gaps of 10 and 15; the largest, 15, is
    // under 30, so OnRandomClick is sent. Misses at 100, 110 and 140 give 30, so it is not.
    unsigned int largestGap = 0;
    for (size_t i = 1; i < mMissClickTicks.size(); ++i)
        largestGap = std::max(largestGap, mMissClickTicks[i] - mMissClickTicks[i - 1]);
    // Each further quick miss reports again, because the window slides one miss at a time.
    if (largestGap < kRandomClickGap && mListener != nullptr)
        mListener->OnRandomClick();
}

void RoomViewer::MouseMove(int x, int y)
{
    if (mRoomCreationMode)
        return;
    // Only AnimItem kinds react to hovering, each told whether the pointer is over it.
    for (GameItems::Item* item : mItems)
        if (auto* animated = dynamic_cast<GameItems::AnimItem*>(item))
            animated->MouseOver(animated->ContainsClick(x, y));
}

void RoomViewer::LostFocus() {}

// ---- The tick ----

void RoomViewer::Update()
{
    Vexa::Widget::Update();
    // Particles advance a fixed 0.01 per tick, whatever the real frame time.
    mParticleManager->Update(0.01f);
    for (Kelv::kelvParticleSystem* system : mParticleLayer1)
        system->Update(0.01f);
    for (Kelv::kelvParticleSystem* system : mParticleLayer2)
        system->Update(0.01f);
    for (GameItems::Item* item : mItems)
        item->Update();
    // The eye animation runs once to its total time and stops. The hint button sets it back to 0;
    // the constructor's 16777215 starts it past the end of any shorter animation.
    if (Vexa::IMAGE_EYE_ANIM != nullptr && Vexa::IMAGE_EYE_ANIM->mAnimInfo != nullptr &&
        mEyeAnimTime < Vexa::IMAGE_EYE_ANIM->mAnimInfo->mTotalAnimTime)
        mEyeAnimTime++;

    // mRoomComplete makes this run once. The sound plays, the listener is told, and then every
    // child widget is removed. The editor never completes a room.
    if (!mRoomCreationMode && mHiddenItems.empty() && !mRoomComplete)
    {
        PlaySound(Vexa::SOUND_ROOM_COMPLETE);
        mRoomComplete = true;
        if (mListener != nullptr)
            mListener->OnRoomComplete(this);
        RemoveAllWidgets(true, true);
    }

    if (!mRoomComplete)
    {
        // The old value is tested, so the reset happens when it was 1201: a blink starts every
        // 1202 ticks. The blink ends on the update where its count reaches 201.
        const int previous = mBlinkTimer++;
        if (previous > kBlinkInterval)
        {
            mBlinkTimer = 0;
            mBlinking = true;
        }
        if (mBlinking && ++mBlinkCount > kBlinkLength)
        {
            mBlinking = false;
            mBlinkCount = 0;
        }
    }

    // The completion check runs first, so if the found sequence empties mHiddenItems, completion
    // is seen on the next tick.
    if (!mRoomCreationMode && mSelectedItem != nullptr)
        RunFoundSequence();
}

// ---- Buttons ----

void RoomViewer::ButtonPress(int id)
{
    // Every button, the editor's included, clicks before anything else happens.
    PlaySound(Vexa::SOUND_MOUSE_CLICK);
    if (mRoomCreationMode)
    {
        EditorButtonPress(id);
        return;
    }
    switch (id)
    {
    case BUTTON_HINT:
    {
        // No hint is given while a found item is still being handled.
        if (mSelectedItem != nullptr)
            return;
        // When the listener is out of hints or nothing is left to find, only the refusal sound
        // plays and no hint is spent. Without a listener, hints never run out.
        if ((mListener != nullptr && mListener->GetNumHints() <= 0) || mHiddenItems.empty())
        {
            PlaySound(Vexa::SOUND_NO_MORE_HINTS);
            return;
        }
        if (mListener != nullptr)
            mListener->OnHint(this);
        PlaySound(Vexa::SOUND_HINT);
        mEyeAnimTime = 0;
        const size_t count = mHiddenItems.size();
        auto choose = [&]
        { return mItems[static_cast<size_t>(mHiddenItems[static_cast<size_t>(Vexa::Rand()) % count])]; };
        int tries = kHintTries;
        GameItems::Item* target = choose();
        // There are at most 100 picks in all, looking for an item that may be found now under
        // silhouette order. If every pick fails, the last one is marked anyway.
        while (!MayBeFound(target) && --tries != 0)
            target = choose();
        auto* marker = new HintWidget(target->GetPosition());
        marker->mRoom = this;
        mHintWidgets.push_back(marker);
        // The marker is a top-level widget, so RemoveAllWidgets on the room does not take it; the
        // room's destructor does.
        Vexa::gVexaAppBase->mWidgetManager->AddWidget(marker);
        break;
    }
    case BUTTON_MAP:
        if (mListener != nullptr)
            mListener->OnRoomExitToMap();
        break;
    case BUTTON_MAIN_MENU:
        if (mListener != nullptr)
            mListener->OnRoomToMainMenu();
        break;
    default:
        break;
    }
}

void RoomViewer::ButtonMouseEnter(int id)
{
    PlaySound(Vexa::SOUND_MOUSE_OVER);
}

// ---- Completion and reset ----

void RoomViewer::ForceRoomComplete()
{
    // No sound plays and OnRoomComplete is not sent, and Update's completion branch is skipped
    // from now on.
    mRoomComplete = true;
    RemoveAllWidgets(true, true);
}

void RoomViewer::SetRoomCreationMode(bool on)
{
    mRoomCreationMode = on;
}

std::string RoomViewer::GetRoomPath()
{
    return mRoomPath;
}

void RoomViewer::ResetRoom()
{
    delete mBackgroundPicture;
    mBackgroundPicture = nullptr;
    // The selection is cleared before the items are deleted, so it never points to a deleted item.
    mSelectedItem = nullptr;
    for (GameItems::Item* item : mItems)
        delete item;
    for (GameItems::Item* item : mSilhouettes)
        delete item;
    mItems.clear();
    mHiddenItems.clear();
    mFoundItems.clear();
    mSilhouettes.clear();
    mBonusItems.clear();
    for (Kelv::kelvParticleSystem* system : mParticleLayer1)
        delete system;
    for (Kelv::kelvParticleSystem* system : mParticleLayer2)
        delete system;
    mParticleLayer1.clear();
    mParticleLayer2.clear();
    mParticlePaths1.clear();
    mParticlePaths2.clear();
    // The miss history is emptied, so a new room starts its random-click count afresh.
    mMissClickTicks.clear();
}
} // namespace GameScreens
