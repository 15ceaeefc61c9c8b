// The fly game's statistics: counters, the value column and its reveal.
#include "minigames/flystats.h"

#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "resids/Res.h"

namespace MiniGames
{
const char* const FlyStats::kLabels = "Total Energy:\nEnergy caught:\nPercentage:\nDouble Swats:\nTriple "
                                      "Swats:\nQuad Swats:\nSuper Swats:\nTotal Misses:\nTotal Hits:\nHit "
                                      "Percentage:";

FlyStats::FlyStats()
    : mLinesShown(0), mRevealCounter(0), mTotalEnergy(0), mEnergyCaught(0), mDoubleSwats(0), mTripleSwats(0),
      mQuadSwats(0), mSuperSwats(0), mTotalMisses(0), mTotalHits(0)
{
}

bool FlyStats::Update()
{
    mRevealCounter++;
    if (mRevealCounter <= 100)
        return false;
    Vexa::gVexaAppBase->PlaySample(Vexa::SOUND_FLY_STAT);
    mRevealCounter = 0;
    mLinesShown++;
    // Once past 10 this stays true on every later reveal, since nothing but Finish or a fresh
    // object changes the count.
    return mLinesShown > 10;
}

void FlyStats::Finish()
{
    // 11 is above the highest line number, 10, that GetStatsString tests, so all values show; the
    // reveal counter is left as it stands.
    mLinesShown = 11;
}

std::string FlyStats::GetHitsString()
{
    return Vexa::StrFormat("Hits: %i", mTotalHits);
}

std::string FlyStats::GetStatsString()
{
    // Line n shows once mLinesShown reaches n. With 3 lines shown, three values appear, and the
    // seven empty strings still keep their newlines, so each value stays level with its label in
    // kLabels.
    auto count = [this](int line, int value)
    { return mLinesShown >= line ? Vexa::StrFormat("%4i", value) : std::string(); };
    // The percentages divide in single precision.
    auto percentage = [this](int line, int part, int whole)
    {
        if (mLinesShown < line || whole == 0)
            return std::string();
        // For example, 7 hits of 9 clicks gives 0.7778, times 100 is 77.78, printed as "  78%".
        float ratio = static_cast<float>(part) / static_cast<float>(whole);
        return Vexa::StrFormat("%4.0f%%", static_cast<double>(ratio * 100.0f));
    };
    return Vexa::StrFormat(
        "%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s", count(1, mTotalEnergy).c_str(),
        count(2, mEnergyCaught).c_str(), percentage(3, mEnergyCaught, mTotalEnergy).c_str(),
        count(4, mDoubleSwats).c_str(), count(5, mTripleSwats).c_str(), count(6, mQuadSwats).c_str(),
        count(7, mSuperSwats).c_str(), count(8, mTotalMisses).c_str(), count(9, mTotalHits).c_str(),
        percentage(10, mTotalHits, mTotalHits + mTotalMisses).c_str());
}
} // namespace MiniGames
