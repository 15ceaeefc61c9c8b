// The application object: defaults, the saturation table, property texts and the stored 3D choice
// settled by the destructor.
#include <gtest/gtest.h>

#include "display/D3DInterface.h"
#include "display/D3DTester.h"
#include "display/DDInterface.h"
#include "HeadlessApp.h"

using Vexa::gVexaAppBase;

// The inner block bounds the app's lifetime: while it lives the global points at it, and once the
// block closes the destructor has reset the global to null.
TEST(VexaAppBase, ConstructorSetsGlobalAndDestructorClearsIt)
{
    {
        gmtest::HeadlessApp app;
        EXPECT_EQ(gVexaAppBase, &app);
    }
    EXPECT_EQ(gVexaAppBase, nullptr);
}

// Pins the constructor's defaults: a 640 by 480 window with a 4:3 aspect, 16 full-screen bits,
// both volumes at 0.85, and both managers already created.
TEST(VexaAppBase, Defaults)
{
    gmtest::HeadlessApp app;
    EXPECT_EQ(app.mProdName, "Product");
    EXPECT_EQ(app.mTitle, "VexaApp");
    EXPECT_EQ(app.mWidth, 640);
    EXPECT_EQ(app.mHeight, 480);
    EXPECT_EQ(app.mFullScreenBits, 16);
    EXPECT_EQ(app.mPreferredX, -1);
    EXPECT_TRUE(app.mIsWindowed);
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.85);
    EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.85);
    EXPECT_EQ(app.mFrameTime, 10);
    EXPECT_EQ(app.mRefreshRate, 100);
    EXPECT_EQ(app.mDemoFileName, "vexaapp.dmo");
    EXPECT_EQ(app.mDemoCmdOrder, -1);
    EXPECT_NE(app.mWidgetManager, nullptr);
    EXPECT_NE(app.mResourceManager, nullptr);
    EXPECT_EQ(app.mWindowAspect.mNumerator, 4);
    EXPECT_EQ(app.mWindowAspect.mDenominator, 3);
}

// Each entry holds its index capped at 255, so 254 and 255 map to themselves while 256, 300 and
// 511 all map to 255; 511 is the highest index checked.
TEST(VexaAppBase, AddClampTableSaturatesAt255)
{
    gmtest::HeadlessApp app;
    const struct
    {
        int index;
        int value;
    } cases[] = {{0, 0}, {1, 1}, {254, 254}, {255, 255}, {256, 255}, {300, 255}, {511, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(app.mAddClampTable[c.index], c.value) << "entry " << c.index;
}

TEST(VexaAppBase, DefaultPropertyTexts)
{
    gmtest::HeadlessApp app;
    // A fresh app holds exactly eight default texts; four of them are read back by key here.
    EXPECT_EQ(app.mStringProperties.size(), 8u);
    EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK", ""), "OK");
    EXPECT_EQ(app.GetString("DIALOG_BUTTON_CANCEL", ""), "CANCEL");
    EXPECT_EQ(app.GetString("UP_TO_DATE_TITLE", ""), "Up to Date");
    EXPECT_EQ(app.GetString("NEW_VERSION_BODY", ""),
              "There is an update available for this product.  Would you like to visit the web site to "
              "download it?");
}

// ---- The stored 3D choice ----

namespace
{
// One row of the destructor table: the state set up before the app under test is destroyed, and
// what it should then ask and store.
struct Is3DCase
{
    const char* name;
    bool changed;     // the 3D mode was changed during the run
    int stored;       // -1 nothing stored, else the stored "Is3D"
    bool recommended; // a 3D tester that recommends 3D is present
    bool is3D;        // the display's 3D flag at exit
    bool preDrawError;
    int answer; // the user's answer to a question
    int expectQuestions;
    int expectStored; // -1 nothing stored, else the stored value afterwards
};

// Reading the rows: a changed mode with nothing stored and 3D on asks once and stores 1 only on
// IDYES; with a value already stored no question is asked and the 3D flag at exit is stored; a
// recommending tester stores 0 without asking; a pre-draw error asks even without a change, and
// IDNO then stores 0 unless the mode was also changed, when nothing is stored.
const Is3DCase kIs3DCases[] = {
    {"unchanged", false, -1, false, true, false, IDYES, 0, -1},
    {"changed_on_yes", true, -1, false, true, false, IDYES, 1, 1},
    {"changed_on_no", true, -1, false, true, false, IDNO, 1, -1},
    {"changed_off", true, -1, false, false, false, IDYES, 0, -1},
    {"changed_stored_present", true, 0, false, true, false, IDNO, 0, 1},
    {"changed_stored_present_off", true, 1, false, false, false, IDNO, 0, 0},
    {"changed_recommended", true, -1, true, false, false, IDNO, 0, 0},
    {"predraw_error_no", false, -1, false, true, true, IDNO, 1, 0},
    {"predraw_error_yes", false, -1, false, true, true, IDYES, 1, -1},
    {"changed_and_predraw_error", true, -1, false, true, true, IDNO, 1, -1},
};

class Is3DChoice : public testing::TestWithParam<Is3DCase>
{
};
} // namespace

// Each case works on its own registry key named after it.
TEST_P(Is3DChoice, DestructorSettlesStoredChoice)
{
    const Is3DCase& c = GetParam();
    const std::string key = std::string("Test Company\\") + c.name;
    // When a prior value is wanted, a first app writes it and is destroyed before the app under
    // test exists.
    if (c.stored >= 0)
    {
        gmtest::HeadlessApp app;
        app.mRegKey = key;
        ASSERT_TRUE(app.RegistryWriteBoolean("Is3D", c.stored != 0));
    }
    // The answer object is made before the app under test and outlives it, so any question the
    // destructor asks falls within its lifetime; its counters are read once the app is gone.
    gmtest::MessageBoxAnswer answer(c.answer);
    {
        gmtest::HeadlessApp app;
        app.mRegKey = key;
        app.mCompanyName = "Test Company";
        app.mUserChanged3DSetting = c.changed;
        app.mDDInterface->mIs3D = c.is3D;
        if (c.recommended)
            app.mDDInterface->mD3DTester = new Vexa::D3DTester();
        // Set inside the block so the destructor sees it, and cleared right after so later tests
        // start without a pre-draw error.
        Vexa::gD3DInterfacePreDrawError = c.preDrawError;
    }
    Vexa::gD3DInterfacePreDrawError = false;
    EXPECT_EQ(gmtest::MessageBoxAnswer::sCount, c.expectQuestions);
    if (c.expectQuestions > 0)
    {
        EXPECT_EQ(gmtest::MessageBoxAnswer::sLastFlags, 36);
        // The caption is the company name set above followed by a fixed phrase.
        EXPECT_EQ(gmtest::MessageBoxAnswer::sLastCaption, "Test Company Hardware Acceleration Confirmation");
        EXPECT_NE(gmtest::MessageBoxAnswer::sLastText.find("Would you like to keep Hardware Acceleration"),
                  std::string::npos);
    }
    // A third app reads the key back to see what the destructor left.
    gmtest::HeadlessApp reader;
    reader.mRegKey = key;
    bool value = false;
    const bool found = reader.RegistryReadBoolean("Is3D", &value);
    if (c.expectStored < 0)
        EXPECT_FALSE(found);
    else
    {
        ASSERT_TRUE(found);
        EXPECT_EQ(value, c.expectStored != 0);
    }
}

// Instances are named after each case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, Is3DChoice, testing::ValuesIn(kIs3DCases),
                         [](const testing::TestParamInfo<Is3DCase>& info)
                         { return std::string(info.param.name); });
