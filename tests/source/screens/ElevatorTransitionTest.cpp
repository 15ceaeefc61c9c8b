// Elevator transitions: door travel and callbacks on the update clock, the level number, the level-up
// shake, and the doors as drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "ShellTestSupport.h"
#include "model/Profile.h"
#include "resids/Res.h"
#include "screens/Board.h"
#include "model/ElevatorListener.h"
#include "screens/ElevatorTransition.h"
#include "screens/LevelUpElevator.h"
#include "widgets/WidgetManager.h"

namespace
{
// Counts each callback separately, so a test can check that closing and level-up each call their
// own callback exactly once and never the other.
struct PlainListener : Transitions::ElevatorListener
{
    void OnElevatorDoorsClosed() override { mClosed++; }
    void OnElevatorDoorsNextLevel() override { mNextLevel++; }
    int mClosed = 0;
    int mNextLevel = 0;
};

// Door 300 x 600 whose left half is red and right half green; bar 100 x 600 blue. Fully open the doors
// stand 300 + 50 pixels from the centre line at x 400 - 50.
class ElevatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The door starts all red; the loop then overwrites columns 150 to 299 of each of the 600
        // rows with green. The pixels are committed once, after every row is written.
        mDoor = gmtest::SolidImage(300, 600, 0xFFFF0000u);
        for (int y = 0; y < 600; ++y)
            std::fill_n(mDoor->GetBits() + y * 300 + 150, 150, 0xFF00FF00u);
        mDoor->CommitBits();
        mBar = gmtest::SolidImage(100, 600, 0xFF0000FFu);
        mLight = gmtest::SolidImage(20, 40, 0xFF808080u);
        // The transitions read their pictures from these globals. TearDown sets them back to null
        // so no later test sees images that were freed with this fixture.
        Vexa::IMAGE_ELEVATOR_DOOR = mDoor.get();
        Vexa::IMAGE_ELEVATOR_BAR = mBar.get();
        Vexa::IMAGE_ELEVATOR_LIGHT = mLight.get();
    }
    void TearDown() override
    {
        Vexa::IMAGE_ELEVATOR_DOOR = nullptr;
        Vexa::IMAGE_ELEVATOR_BAR = nullptr;
        Vexa::IMAGE_ELEVATOR_LIGHT = nullptr;
    }

    // Ticks until the widget's state differs from `state` or the widget has left the manager.
    int TicksInState(Transitions::ElevatorTransition* elevator, int state)
    {
        int ticks = 0;
        // The manager check comes before the state read, so the count stops as soon as the
        // transition leaves the manager rather than reading a removed widget's state.
        while (mApp.mWidgetManager->HasWidget(elevator) && elevator->mState == state)
        {
            mApp.Tick();
            ++ticks;
        }
        return ticks;
    }

    gmtest::ShellTestApp mApp;
    std::unique_ptr<Vexa::MemoryImage> mDoor;
    std::unique_ptr<Vexa::MemoryImage> mBar;
    std::unique_ptr<Vexa::MemoryImage> mLight;
};
} // namespace

TEST_F(ElevatorTest, DoorsCloseFadingInCallOnceThenOpenAndTheTransitionGoes)
{
    PlainListener listener;
    auto* elevator = new Transitions::ElevatorTransition(&listener);
    // The level number stays 0 here because the listener is not a game model with a profile.
    EXPECT_EQ(elevator->mLevelNumber, 0) << "a listener that is no game model";
    mApp.mWidgetManager->AddWidget(elevator);
    // The centre line is 400 minus half the 100-pixel bar. The open offset is the 300-pixel door
    // plus 50.
    EXPECT_FLOAT_EQ(elevator->mCenterX, 350.0f);
    EXPECT_FLOAT_EQ(elevator->mDoorOffset, 350.0f);

    // State 5 lasts a single tick before closing starts.
    EXPECT_EQ(TicksInState(elevator, 5), 1);
    // 350 / 2.5 ticks of closing, then one more step notices the doors are shut.
    EXPECT_EQ(TicksInState(elevator, 1), 141);
    EXPECT_EQ(listener.mClosed, 1);
    // The listener is dropped after its one callback, which is why the count is still 1 after the
    // doors reopen.
    EXPECT_EQ(elevator->mListener, nullptr);
    EXPECT_FLOAT_EQ(elevator->mDoorOffset, 0.0f);
    EXPECT_FLOAT_EQ(elevator->mAlpha, 255.0f) << "2 per tick, held at 255";

    mApp.DrawScreen();
    // With the offset at 0 the left door spans x 50 to 349 (350 minus its 300-pixel width). Its
    // red outer half is at x 50 and its last green column is at x 349.
    EXPECT_PRED2(gmtest::NearColor, mApp.ScreenPixel(50, 300), 0xFFFF0000u) << "left door's outer half";
    EXPECT_PRED2(gmtest::NearColor, mApp.ScreenPixel(349, 300), 0xFF00FF00u) << "left door's inner edge";
    // Only the right door is drawn mirrored, from the whole source. Its green half therefore faces
    // the centre line, as the left door's does.
    ASSERT_EQ(mApp.mScreen->mMirrorDraws.size(), 1u);
    const auto& right = mApp.mScreen->mMirrorDraws[0];
    EXPECT_EQ(right.mDest, Vexa::TRect<int>(350, 0, 300, 600)) << "right door from the centre line";
    EXPECT_EQ(right.mSrc, Vexa::TRect<int>(0, 0, 300, 600));
    // A clip width of 700 ends exactly where the bar starts (800 minus 100).
    EXPECT_EQ(right.mClip, Vexa::TRect<int>(0, 0, 700, 600)) << "kept left of the bar";
    EXPECT_PRED2(gmtest::NearColor, mApp.ScreenPixel(700, 300), 0xFF0000FFu) << "bar at the right edge";

    // Opening takes as long, then the next step removes the transition.
    for (int tick = 0; tick < 141; ++tick)
        mApp.Tick();
    // The transition removes itself once the doors are open, and the listener is not called again.
    EXPECT_TRUE(mApp.mWidgetManager->mWidgets.empty());
    EXPECT_EQ(listener.mClosed, 1);
}

TEST_F(ElevatorTest, LevelNumberComesFromTheGameModelsProfile)
{
    // A real board supplies a game model. Profile level 4 gives level number 5, one higher than
    // the profile's value.
    Vexa::Board board(&mApp, false);
    board.mGameState->GetProfile()->SetCurrentLevel(4);
    Transitions::ElevatorTransition elevator(board.mGameState);
    EXPECT_EQ(elevator.mLevelNumber, 5);
}

TEST_F(ElevatorTest, LevelUpWaitsClosesShakesWaitsAndOpens)
{
    PlainListener listener;
    auto* elevator = new Transitions::LevelUpElevator(&listener);
    mApp.mWidgetManager->AddWidget(elevator);
    // 400 is past the open position of 350, so the doors start out of view.
    EXPECT_FLOAT_EQ(elevator->mDoorOffset, 400.0f) << "the doors come from outside the view";

    mApp.DrawScreen();
    // The pixel is read before the first waiting tick; 0 means not even black was drawn.
    const uint32_t before = mApp.ScreenPixel(100, 300);
    EXPECT_EQ(TicksInState(elevator, 5), 51) << "alpha 5 per tick up to 255";
    EXPECT_EQ(listener.mNextLevel, 0);
    EXPECT_EQ(before, 0u) << "nothing drawn while waiting";

    EXPECT_EQ(TicksInState(elevator, 1), 161) << "400 / 2.5 ticks closing, one step to notice";
    // The level-up transition reports the next level instead of reporting doors closed.
    EXPECT_EQ(listener.mNextLevel, 1);
    EXPECT_EQ(listener.mClosed, 0);
    // State 2 lasts one tick and sets up the shake: 500 ticks at magnitude 3.
    EXPECT_EQ(TicksInState(elevator, 2), 1);
    EXPECT_FLOAT_EQ(elevator->mShakeLength, 500.0f);
    EXPECT_FLOAT_EQ(elevator->mShakeMagnitude, 3.0f);

    // The level number is captured before the shake so the test can check that the 500 shaking
    // ticks raise it by exactly one.
    const int level = elevator->mLevelNumber;
    EXPECT_EQ(TicksInState(elevator, 3), 500);
    EXPECT_EQ(elevator->mLevelNumber, level + 1);
    EXPECT_EQ(TicksInState(elevator, 4), 50);
    // Opening from 0 to the open position (300 + 50) at 2.5 per tick, then removal.
    EXPECT_EQ(TicksInState(elevator, 0), 141);
    EXPECT_TRUE(mApp.mWidgetManager->mWidgets.empty());
    EXPECT_EQ(listener.mNextLevel, 1);
}

TEST_F(ElevatorTest, ShakeIsStillAtItsMiddleAndLargestAQuarterPeriodAway)
{
    // A transition with no listener that is never added to a manager; only its shake maths is
    // used.
    Transitions::LevelUpElevator elevator(nullptr);
    elevator.mShakeMagnitude = 3.0f;
    elevator.mShakeLength = 500.0f;
    elevator.mShakeTime = 250.0f;
    // The envelope 4(t - t²) peaks at t 0.5: 4 × 0.25 = 1, times magnitude 3.
    EXPECT_FLOAT_EQ(elevator.Amplitude(0.5f), 3.0f);
    // At time 250, 30 periods over 500 ticks give 15 whole periods, so the sine part is 0 in the
    // middle.
    EXPECT_NEAR(elevator.Displacement(), 0.0f, 1e-4f);

    // 30 periods over 500 ticks: a quarter period is 500 / 120 ticks.
    const float quarter = 500.0f / 120.0f;
    // A quarter period after the middle the sine is +1, and a quarter period before it is -1. t -
    // t² is the same for 0.5 + q and 0.5 - q, so one t serves both checks.
    elevator.mShakeTime = 250.0f + quarter;
    const float t = elevator.mShakeTime / 500.0f;
    EXPECT_NEAR(elevator.Displacement(), 3.0f * 4.0f * (t - t * t), 1e-3f);
    elevator.mShakeTime = 250.0f - quarter;
    EXPECT_NEAR(elevator.Displacement(), -3.0f * 4.0f * (t - t * t), 1e-3f);
    // At time 0 the envelope is 0, whatever the sine.
    elevator.mShakeTime = 0.0f;
    EXPECT_FLOAT_EQ(elevator.Displacement(), 0.0f);
}

TEST_F(ElevatorTest, ShakingHidesTheScreenBehindTheDoors)
{
    auto* elevator = new Transitions::LevelUpElevator(nullptr);
    mApp.mWidgetManager->AddWidget(elevator);
    // The loop waits for state 3 (shaking); one more tick moves the shake time off 0 so the
    // displacement is not zero.
    while (elevator->mState != 3)
        mApp.Tick();
    mApp.Tick();
    // A fully transparent bar shows what lies under it. Black at x 760 means the screen behind is
    // covered while shaking. The global is updated immediately because the old bar image is freed
    // here.
    mBar = gmtest::SolidImage(100, 600, 0x00000000u);
    Vexa::IMAGE_ELEVATOR_BAR = mBar.get();
    mApp.DrawScreen();
    EXPECT_PRED2(gmtest::NearColor, mApp.ScreenPixel(760, 300), 0xFF000000u)
        << "black under the transparent bar";
    const float d = elevator->Displacement();
    EXPECT_NE(d, 0.0f);
    // Both doors move with the shake; the clip of the right one does not.
    EXPECT_PRED2(gmtest::NearColor, mApp.ScreenPixel(static_cast<int>(50.0f + d) + 10, 300), 0xFFFF0000u);
    ASSERT_EQ(mApp.mScreen->mMirrorDraws.size(), 1u);
    EXPECT_EQ(mApp.mScreen->mMirrorDraws[0].mDest.mX, static_cast<int>(350.0f + d));
    EXPECT_EQ(mApp.mScreen->mMirrorDraws[0].mClip, Vexa::TRect<int>(0, 0, 700, 600));
    // The test removes and deletes the transition itself because it never runs to its end.
    mApp.mWidgetManager->RemoveWidget(elevator);
    delete elevator;
}
