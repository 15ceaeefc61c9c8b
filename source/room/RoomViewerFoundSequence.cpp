// RoomViewer: the found sequence of a clicked item (fade with a growing bloom), the last-item celebration
// (darkening, fountains, jingle, flight to the centre) and FoundItem.
#include <algorithm>

#include "app/VexaAppBase.h"
#include "core/VexaVector.h"
#include "items/AnimBonusItem.h"
#include "items/BonusItem.h"
#include "items/Item.h"
#include "kelvparticles/kelvParticleManager.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "model/CurrentGameState.h"
#include "model/RoomListener.h"
#include "resids/Res.h"
#include "room/RoomResources.h"
#include "room/RoomViewer.h"
#include "sound/MusicInterface.h"

namespace GameScreens
{
namespace
{
// The sequence's values live once for the whole program: every room view continues the same ones, so a
// sequence left in one room and another run elsewhere share them. Only one room ticks at a time.
struct FoundSequenceState
{
    int mEdgeEvent = 1; // 1: the next selected item starts a new sequence
    int mBloom = 1;     // the next bloom level of the fading item
    double mPosX = 0;   // where the item stood when its sequence started
    double mPosY = 0;
    double mCurrentX = 0; // where the flying item is now
    double mCurrentY = 0;
};

FoundSequenceState gFoundSequence;

// Song id of the last-item jingle.
constexpr int kLastItemSong = 9;
// Ticks between two steps of a sequence.
constexpr int kStepTicks = 5;
// Darkening of the celebration: steps of 15 up to 225.
constexpr int kDarknessStep = 15;
constexpr int kDarknessFull = 225;
// Alpha lost per fade step.
constexpr int kFadeStep = 10;
// Steps of the flight to the centre.
constexpr float kFlightSteps = 40.0f;

const char* const kFountainLeft = "data/particles/last_item_fountain_left.psi";
const char* const kFountainRight = "data/particles/last_item_fountain_right.psi";
} // namespace

void RoomViewer::RunFoundSequence()
{
    GameItems::Item* item = mSelectedItem;
    FoundSequenceState& state = gFoundSequence;
    if (state.mEdgeEvent == 1)
    {
        state.mEdgeEvent = 0;
        state.mBloom = 1;
        const Vexa::TPoint<int> position = item->GetPosition();
        state.mPosX = position.mX;
        state.mPosY = position.mY;
        state.mCurrentX = state.mPosX;
        state.mCurrentY = state.mPosY;
        Vexa::MusicInterface* music = Vexa::gVexaAppBase->mMusicInterface;
        if (IsLastItem(item) && music != nullptr)
        {
            music->StopAllMusic();
            music->PlayMusic(kLastItemSong, 0, true);
        }
    }
    if (mUpdateCount % kStepTicks != 0)
        return;
    if (!IsLastItem(item))
    {
        FadeStep(item);
        return;
    }
    mLastItemMode = true;
    if (mLastItemDarkness < kDarknessFull)
    {
        mLastItemDarkness += kDarknessStep;
        if (mLastItemDarkness >= kDarknessFull)
            for (const char* fountain : {kFountainLeft, kFountainRight})
                if (Kelv::kelvParticleSystem* system = mParticleManager->SpawnPS(fountain, nullptr))
                    system->Fire();
        return;
    }
    FlightStep(item);
}

bool RoomViewer::IsLastItem(GameItems::Item* item)
{
    const bool lastOfRoom = mHiddenItems.size() == 1;
    if (!lastOfRoom && !(mGameState != nullptr && mGameState->GetItemsLeft() == 1))
        return false;
    if (dynamic_cast<GameItems::BonusItem*>(item) != nullptr ||
        dynamic_cast<GameItems::AnimBonusItem*>(item) != nullptr)
        return false;
    return item->RemoveIfFound();
}

void RoomViewer::FadeStep(GameItems::Item* item)
{
    FoundSequenceState& state = gFoundSequence;
    const int alpha = item->GetAlpha();
    if (alpha < kFadeStep)
    {
        item->SetAlpha(0);
        // The sequence ends before FoundItem: a bonus offer made from FoundItem runs a nested main loop that
        // keeps ticking this room, which must not find the same item again.
        mSelectedItem = nullptr;
        state.mEdgeEvent = 1;
        FoundItem(item);
        return;
    }
    item->SetAlpha(alpha - kFadeStep);
    item->SetBloom(state.mBloom);
    state.mBloom++;
}

void RoomViewer::FlightStep(GameItems::Item* item)
{
    FoundSequenceState& state = gFoundSequence;
    const int centreX = (mWidth - FullWidth(Vexa::IMAGE_SIDEBAR)) / 2;
    const int centreY = mHeight / 2;
    const Vexa::VexaVector2 start(static_cast<float>(centreX - state.mPosX),
                                  static_cast<float>(centreY - state.mPosY));
    const float length = start.Magnitude() / kFlightSteps;
    const Vexa::VexaVector2 step = start.Normalize() * length;
    const Vexa::VexaVector2 remaining(static_cast<float>(centreX - state.mCurrentX),
                                      static_cast<float>(centreY - state.mCurrentY));
    if (remaining.Magnitude() < length || length == 0.0f)
    {
        item->SetPosition(Vexa::TPoint<int>(centreX, centreY));
        FadeStep(item);
        return;
    }
    item->SetPosition(Vexa::TPoint<int>(static_cast<int>(state.mCurrentX + step.x),
                                        static_cast<int>(state.mCurrentY + step.y)));
    state.mCurrentX += step.x;
    state.mCurrentY += step.y;
}

void RoomViewer::FoundItem(GameItems::Item* item)
{
    if (!item->RemoveIfFound())
        return;
    if (dynamic_cast<GameItems::BonusItem*>(item) == nullptr && mListener != nullptr)
        mListener->OnItemFound(this);
    const auto it = std::find_if(mHiddenItems.begin(), mHiddenItems.end(),
                                 [&](int index) { return mItems[static_cast<size_t>(index)] == item; });
    if (it == mHiddenItems.end())
        return;
    mFoundItems.push_back(*it);
    mHiddenItems.erase(it);
}
} // namespace GameScreens
