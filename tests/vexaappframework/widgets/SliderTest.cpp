/*
 * Tests the slider's value clamping, track clicks and thumb drags through a headless widget
 * manager, with a listener that records every reported value. The fixture gives the slider a 30x10
 * track image and a 20x10 thumb image and a width of 200 pixels. That leaves 180 pixels of thumb
 * travel for values from 0 to 1. The expected values below are computed from that travel.
 */
#include <gtest/gtest.h>

#include "HeadlessApp.h"
#include "graphics/MemoryImage.h"
#include "widgets/Slider.h"
#include "widgets/SliderListener.h"
#include "widgets/WidgetManager.h"

using namespace Vexa;

namespace
{
class RecordingSliderListener : public SliderListener
{
public:
    void SliderVal(int, double value) override { mValues.push_back(value); }
    std::vector<double> mValues;
};

class SliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mThumb.Create(20, 10);
        mTrack.Create(30, 10);
        mApp.mWidgetManager->AddWidget(&mSlider);
        mSlider.Resize(0, 0, 200, 20);
    }
    void TearDown() override { mApp.mWidgetManager->RemoveWidget(&mSlider); }

    gmtest::HeadlessApp mApp;
    MemoryImage mThumb{&mApp};
    MemoryImage mTrack{&mApp};
    RecordingSliderListener mListener;
    // Declared after the images and the listener it points at, so those are built before it.
    Slider mSlider{&mTrack, &mThumb, 4, &mListener};
};

TEST_F(SliderTest, SetValueClampsSilently)
{
    struct Case
    {
        double in, out;
    } cases[] = {{1.5, 1.0}, {-2, 0.0}, {0.25, 0.25}};
    for (const Case& c : cases)
    {
        mSlider.SetValue(c.in);
        EXPECT_EQ(mSlider.mValue, c.out);
    }
    // SetValue clamps to 0..1 without telling the listener.
    EXPECT_TRUE(mListener.mValues.empty());
}

TEST_F(SliderTest, TrackClickJumpsAndReportsOnRelease)
{
    mApp.mWidgetManager->MouseDown(100, 10, 1);
    // The click centres the thumb on x, giving (100 - 10) / 180 = 0.5. The listener hears of it
    // only on release.
    EXPECT_EQ(mSlider.mValue, 0.5);
    EXPECT_TRUE(mListener.mValues.empty());
    mApp.mWidgetManager->MouseUp(100, 10, 1);
    EXPECT_EQ(mListener.mValues, std::vector<double>{0.5});
}

TEST_F(SliderTest, DraggingTheThumbReportsChangesAndStopsAtTheEnds)
{
    // Thumb at 0..20; grabbed at x 5.
    mApp.mWidgetManager->MouseDown(5, 10, 1);
    EXPECT_TRUE(mSlider.mDragging);
    mApp.mWidgetManager->MouseMove(95, 10); // (95 - 5) / 180
    EXPECT_DOUBLE_EQ(mSlider.mValue, 0.5);
    mApp.mWidgetManager->MouseMove(900, 10);
    mApp.mWidgetManager->MouseMove(950, 10); // stays at 1: no report
    mApp.mWidgetManager->MouseUp(950, 10, 1);
    // Each move that changes the value reports it: 0.5, then 1.0, clamped, at x 900. The release
    // reports the final 1.0 once more.
    EXPECT_EQ(mListener.mValues, (std::vector<double>{0.5, 1.0, 1.0}));
    EXPECT_FALSE(mSlider.mDragging);
}
} // namespace
