// The credits' names burn whole and evenly spaced in the demo clock font: every character of every name of
// the regular list, the four hidden lists and the closing words has a picture with ink (a space an empty
// one), and the burning copies, each centred on its emitter, stand with one gap between every two letters;
// a name that burns in place, centred, stands whole on the screen, and the title above it fits it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "DemoGroups.h"
#include "HeadlessApp.h"
#include "credits/FadeCreditAnim.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Font.h"
#include "kelvparticles/kelvParticleManager.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "resids/Res.h"
#include "screens/CreditScreen.h"
#include "sound/DSoundManager.h"

namespace
{
// The game's window size and display path, with the demo data's groups loaded.
class CreditsApp : public gmtest::HeadlessApp
{
public:
    CreditsApp()
    {
        setenv("GRAVEMONT_DATA", (std::string(GM_BINARY_DIR) + "/Resources").c_str(), 1);
        mWidth = 800;
        mHeight = 600;
        mDDInterface->mIs3D = true;
        mSoundManager = new Vexa::DSoundManager(nullptr, false);
        gmtest::LoadDemoGroups(*this);
    }
    ~CreditsApp() override { unsetenv("GRAVEMONT_DATA"); }
};

int InkedPixels(Vexa::DDImage* picture)
{
    const uint32_t* bits = picture->GetBits();
    int inked = 0;
    for (int i = 0; i < picture->GetWidth() * picture->GetHeight(); i++)
        inked += (bits[i] >> 24) != 0 ? 1 : 0;
    return inked;
}
} // namespace

TEST(DemoCreditNames, EveryLetterBurnsAndTheLettersStandEvenly)
{
    CreditsApp app;
    std::vector<std::string> names = {"The End"};
    // The names that burn in place, centred on the screen, and the titles written above them; the other
    // names and titles cross the screen from edge to edge.
    std::set<std::string> standing = {"The End"};
    std::vector<std::string> standingTitles;
    GameScreens::CreditScreen screen(nullptr);
    for (const char* codeWord : {"", "WUBEX", "QV", "TOZ", "YULF"})
    {
        for (const char* key = codeWord; *key != '\0'; key++)
            screen.KeyDown(static_cast<Vexa::KeyCode>(*key));
        for (Credits::CreditAnimation* entry : screen.mEntries)
        {
            names.push_back(entry->mName);
            if (dynamic_cast<Credits::FadeCreditAnim*>(entry) != nullptr)
            {
                standing.insert(entry->mName);
                standingTitles.push_back(entry->mTitle);
            }
        }
    }
    ASSERT_GT(names.size(), 40u);
    ASSERT_GT(standing.size(), 5u);
    for (const std::string& title : standingTitles)
    {
        EXPECT_LE(Vexa::FONT_CLOCK->StringWidth(title), app.mWidth) << title;
    }

    for (const std::string& name : names)
    {
        Credits::FadeCreditAnim entry("", name);
        entry.Init();
        ASSERT_NE(entry.mParticles, nullptr);
        ASSERT_EQ(entry.mParticles->mCount, static_cast<int>(name.size())) << name;
        int smallestGap = 1 << 20;
        int largestGap = -(1 << 20);
        for (size_t i = 0; i < name.size(); i++)
        {
            Vexa::DDImage* picture = entry.mLetterImages[name[i]];
            ASSERT_NE(picture, nullptr) << name << " '" << name[i] << "'";
            if (name[i] == ' ')
                EXPECT_EQ(InkedPixels(picture), 0) << name;
            else
                EXPECT_GT(InkedPixels(picture), 20) << name << " '" << name[i] << "'";
            if (i == 0)
                continue;
            // The gap between the pictures of two neighbouring letters, each centred on its emitter.
            const float left = entry.mParticles->mSystems[i - 1]->mLocation.x +
                               static_cast<float>(entry.mLetterImages[name[i - 1]]->GetWidth()) / 2.0f;
            const float right =
                entry.mParticles->mSystems[i]->mLocation.x - static_cast<float>(picture->GetWidth()) / 2.0f;
            const int gap = static_cast<int>(right - left);
            smallestGap = std::min(smallestGap, gap);
            largestGap = std::max(largestGap, gap);
        }
        if (name.size() > 1)
        {
            EXPECT_LE(largestGap - smallestGap, 1) << name;
        }
        // A name that burns in place stands whole on the screen, its first and last letters inside it.
        if (standing.count(name) != 0 && !name.empty())
        {
            auto* first = entry.mParticles->mSystems[0];
            auto* last = entry.mParticles->mSystems[name.size() - 1];
            const float left = first->mLocation.x + first->mTransX -
                               static_cast<float>(entry.mLetterImages[name.front()]->GetWidth()) / 2.0f;
            const float right = last->mLocation.x + last->mTransX +
                                static_cast<float>(entry.mLetterImages[name.back()]->GetWidth()) / 2.0f;
            EXPECT_GE(left, 0.0f) << name;
            EXPECT_LE(right, static_cast<float>(app.mWidth)) << name;
        }
    }
}
