// Crossing credit entry: the name and the title move by the same amounts in opposite directions through the
// approach, the slow crossing band around the meeting point and the leaving phase; the unsigned meeting
// point of a very wide name; the empty name; one picture per distinct letter and one emitter per letter.
#include <gtest/gtest.h>

#include <cstdint>

#include "MenuTestSupport.h"
#include "credits/CrossCreditAnim.h"
#include "graphics/Font.h"
#include "kelvparticles/kelvParticleManager.h"
#include "resids/Res.h"

namespace
{
struct Track
{
    int ticks = 0;         // updates until the entry stopped playing
    int approachSteps = 0; // moving steps of each phase
    int crossingSteps = 0;
    int leavingSteps = 0;
    float finalX = 0.0f; // the name's last transposition
};

// Plays the entry to its end, checking on every step that the title moved right exactly as far as the
// name moved left, and counting the moving steps of each phase by the distance moved.
Track Play(Credits::CrossCreditAnim& entry)
{
    Track track;
    const int titleStart = entry.mTitleRect.mX;
    float x = 0.0f;
    float y = 0.0f;
    entry.mParticles->GetTransposition(&x, &y);
    const float nameStart = x;
    while (entry.isPlaying() == 1 && track.ticks < 20000)
    {
        float before = 0.0f;
        entry.mParticles->GetTransposition(&before, &y);
        entry.Update();
        track.ticks++;
        float after = 0.0f;
        entry.mParticles->GetTransposition(&after, &y);
        const float moved = before - after;
        if (moved == 20.0f && entry.mPhase == 0)
            track.approachSteps++;
        else if (moved == 4.0f)
            track.crossingSteps++;
        else if (moved == 20.0f)
            track.leavingSteps++;
        EXPECT_EQ(static_cast<float>(entry.mTitleRect.mX - titleStart), nameStart - after)
            << "tick " << track.ticks;
    }
    track.finalX = x;
    entry.mParticles->GetTransposition(&track.finalX, &y);
    return track;
}
} // namespace

TEST(CrossCreditAnim, ApproachesCrossesSlowlyAroundTheMeetingPointAndLeaves)
{
    gmtest::ShellTestApp app;
    gmtest::MenuResources resources;
    Vexa::Font* font = Vexa::FONT_CLOCK;
    const std::string name = "Ilse Marlowe";
    const int nameWidth = font->StringWidth(name);
    const int meeting = (400 - nameWidth + 10 * static_cast<int>(name.size())) / 2;
    ASSERT_GT(meeting, 100) << "an ordinary name meets inside the window";

    Credits::CrossCreditAnim entry("Concept Art", name);
    entry.Init();
    EXPECT_EQ(entry.mTitleRect,
              Vexa::TRect<int>(-100 - font->StringWidth("Concept Art"), 300 - font->GetHeight(),
                               font->StringWidth("Concept Art"), font->GetHeight()));
    const Track track = Play(entry);

    // From 900 the name moves in steps of 20 while it stays above meeting + 100, then in steps of 4 while
    // it stays above meeting - 100, then in steps of 20 until it has passed twice its width left of 0.
    int x = 900;
    int approach = 0;
    while (x - 20 > meeting + 100)
        x -= 20, approach++;
    int crossing = 0;
    while (x - 4 > meeting - 100)
        x -= 4, crossing++;
    int leaving = 0;
    while (x > -2 * nameWidth)
        x -= 20, leaving++;
    EXPECT_EQ(track.approachSteps, approach);
    EXPECT_EQ(track.crossingSteps, crossing);
    EXPECT_EQ(track.leavingSteps, leaving);
    EXPECT_EQ(track.finalX, static_cast<float>(x));
    // One step without movement ends each of the first two phases, one more finds the name gone; a step
    // every 5 ticks.
    EXPECT_EQ(track.ticks, 5 * (approach + crossing + leaving + 3));
}

TEST(CrossCreditAnim, NameWiderThanTheWindowSkipsToTheLeavingPhase)
{
    gmtest::ShellTestApp app;
    gmtest::MenuResources resources;
    const std::string name(80, 'W');
    ASSERT_LT(400 - Vexa::FONT_CLOCK->StringWidth(name) + 10 * 80, 0) << "the sum is negative";
    Credits::CrossCreditAnim entry("Title", name);
    entry.Init();
    for (int tick = 0; tick < 10; tick++)
        entry.Update();
    float x = 0.0f;
    float y = 0.0f;
    entry.mParticles->GetTransposition(&x, &y);
    EXPECT_EQ(entry.mPhase, 2);
    EXPECT_EQ(x, 900.0f) << "the two phases end at their first steps";
}

TEST(CrossCreditAnim, EmptyNameEndsOnceItsOffsetIsNoLongerPositive)
{
    gmtest::ShellTestApp app;
    gmtest::MenuResources resources;
    Credits::CrossCreditAnim entry("Title", "");
    entry.Init();
    EXPECT_TRUE(entry.mLetterImages.empty());
    EXPECT_EQ(entry.mParticles->mCount, 0);
    const Track track = Play(entry);
    EXPECT_LE(track.finalX, 0.0f);
    EXPECT_GT(track.finalX, -20.0f);
}

TEST(CrossCreditAnim, OnePicturePerDistinctLetterAndOneEmitterPerLetter)
{
    gmtest::ShellTestApp app;
    gmtest::MenuResources resources;
    Credits::CrossCreditAnim entry("Title", "abba b");
    entry.Init();
    EXPECT_EQ(entry.mLetterImages.size(), 3u) << "a, b and the space";
    EXPECT_EQ(entry.mParticles->mCount, 6);
}
