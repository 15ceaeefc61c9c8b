// The row loops of 32-bit surfaces, in every processor form this machine runs (scalar, SSE2, AVX2), against
// the blitters' per-pixel formulas written with the channel masks: rows of every length around the vector
// widths, at every alignment, with runs of transparent, opaque and partial words so that the loops' shortcuts
// for whole groups are taken too; nothing outside the row is written.
#include "blitters/Rows32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
using Vexa::Rows32::AddSkip;
using Vexa::Rows32::RowForms;

const uint32_t kMasks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};

// ((d & m) * f) >> 8 & m for each channel mask, summed: the destination terms of the fills and blends.
uint32_t ScaledFields(uint32_t d, uint32_t f)
{
    uint32_t sum = 0;
    for (uint32_t m : kMasks)
        sum += (((d & m) * f) >> 8) & m;
    return sum;
}

// The saturating add tables of 8-bit fields, entry i = min(i, 255), with the channel fields of d and of the
// amounts; bits outside the masks come out 0.
uint32_t AddedFields(uint32_t d, uint32_t amounts)
{
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c)
    {
        const int shift = 16 - 8 * c;
        const uint32_t sum = ((d & kMasks[c]) >> shift) + ((amounts & kMasks[c]) >> shift);
        out |= (sum < 255 ? sum : 255) << shift;
    }
    return out;
}

// Words in runs of one kind, as pictures have them: alpha 0 (colour 0 or not), 255, or partial; a few
// black words with alpha.
std::vector<uint32_t> RunWords(std::mt19937& rand, size_t count)
{
    std::vector<uint32_t> words;
    while (words.size() < count)
    {
        const uint32_t kind = rand() % 5;
        const size_t run = 1 + rand() % 20;
        for (size_t i = 0; i < run && words.size() < count; ++i)
        {
            const uint32_t colour = rand() & 0x00FFFFFFu;
            switch (kind)
            {
            case 0:
                words.push_back(0);
                break;
            case 1:
                words.push_back(rand() % 2 ? colour : 0);
                break;
            case 2:
                words.push_back(0xFF000000u | colour);
                break;
            case 3:
                words.push_back((rand() % 3 == 0 ? 0xFF000000u : 0x40000000u));
                break;
            default:
                words.push_back((1 + rand() % 254) << 24 | colour);
                break;
            }
        }
    }
    return words;
}

class Rows32Test : public ::testing::Test
{
protected:
    // Runs `row` on a row of n words at word offset `offset` of a guarded buffer and `expect` on a copy, for
    // every length and offset, and compares the whole buffers.
    template <typename Row, typename Expect>
    void EveryShape(const RowForms& form, const Row& row, const Expect& expect)
    {
        for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 23, 31, 32, 33, 40, 63, 64, 65, 100, 257})
            for (int offset = 0; offset < 8; ++offset)
            {
                SCOPED_TRACE(testing::Message() << form.name << " length " << n << " offset " << offset);
                std::vector<uint32_t> dest(static_cast<size_t>(n) + 16);
                for (uint32_t& w : dest)
                    w = mRand();
                const std::vector<uint32_t> source = RunWords(mRand, dest.size());
                std::vector<uint32_t> expected = dest;
                for (int i = 0; i < n; ++i)
                    expected[static_cast<size_t>(offset + i)] = expect(
                        dest[static_cast<size_t>(offset + i)], source[static_cast<size_t>(offset + i)]);
                row(dest.data() + offset, source.data() + offset, n);
                ASSERT_EQ(dest, expected);
            }
    }

    // Runs a sampled row as the row of contiguous words s: the words are scattered through a larger table in
    // a shuffled order and read back through their offsets, a stretch's samples.
    template <typename SampledRow>
    void Scattered(uint32_t* d, const uint32_t* s, int n, const SampledRow& row)
    {
        std::vector<int32_t> offsets(static_cast<size_t>(n));
        std::vector<uint32_t> words(static_cast<size_t>(n) * 2 + 1, 0xDEADBEEFu);
        for (int i = 0; i < n; ++i)
            offsets[static_cast<size_t>(i)] = 2 * i + static_cast<int32_t>(mRand() % 2);
        std::shuffle(offsets.begin(), offsets.end(), mRand);
        for (int i = 0; i < n; ++i)
            words[static_cast<size_t>(offsets[static_cast<size_t>(i)])] = s[i];
        row(d, words.data(), offsets.data(), n);
    }

    std::mt19937 mRand{321};
};

TEST_F(Rows32Test, StoresScalingAndTheAdditiveFillFollowTheFormulas)
{
    for (const RowForms* form : Vexa::Rows32::AvailableRowForms())
    {
        EveryShape(
            *form, [&](uint32_t* d, const uint32_t*, int n) { form->store(d, n, 0xFF123456u); },
            [](uint32_t, uint32_t) { return 0xFF123456u; });
        for (uint32_t ia : {1u, 2u, 127u, 128u, 255u, 256u})
        {
            const uint32_t s = 0xFF000000u + (mRand() & 0x007F7F7Fu);
            EveryShape(
                *form, [&](uint32_t* d, const uint32_t*, int n) { form->scaleAdd(d, n, ia, s); },
                [&](uint32_t d, uint32_t) { return ScaledFields(d, ia) + s; });
        }
        for (uint32_t add : {0x00000000u, 0x00C88032u, 0x00FFFFFFu, 0x00010203u})
            EveryShape(
                *form, [&](uint32_t* d, const uint32_t*, int n) { form->addSaturate(d, n, add); },
                [&](uint32_t d, uint32_t) { return AddedFields(d, add); });
    }
}

// The copies of the no-alpha blit: every source word, or (for a source with transparent pixels) every word
// whose alpha is not 0, the destination word kept where it is 0.
TEST_F(Rows32Test, CopiesAndKeyedCopiesTakeTheSourceWords)
{
    for (const RowForms* form : Vexa::Rows32::AvailableRowForms())
    {
        EveryShape(*form, form->copyWords, [](uint32_t, uint32_t s) { return s; });
        EveryShape(*form, form->keyedWords, [](uint32_t d, uint32_t s) { return (s >> 24) == 0 ? d : s; });
    }
}

// The white normal formula of the stretch and the partial formula of the run-length blit: alpha 0 leaves the
// pixel, any other alpha a gives the scaled fields with 256 - a plus the source word. The stretch's sampled
// rows read the same words through offsets.
TEST_F(Rows32Test, OverBlendFollowsTheWhiteNormalFormula)
{
    auto formula = [](uint32_t d, uint32_t s)
    {
        const uint32_t a = s >> 24;
        return a == 0 ? d : ScaledFields(d, 256 - a) + s;
    };
    for (const RowForms* form : Vexa::Rows32::AvailableRowForms())
    {
        EveryShape(*form, form->overWords, formula);
        EveryShape(
            *form, [&](uint32_t* d, const uint32_t* s, int n) { Scattered(d, s, n, form->overSampled); },
            formula);
    }
}

// The additive formulas: each channel field of d plus the source's (or (field * k_c) >> 8 when tinted),
// saturated, alpha 0xFF; left out are words whose colour bits are 0 (blit) or words that are 0 (stretch).
TEST_F(Rows32Test, AdditiveRowsFollowTheAdditiveFormulas)
{
    for (const RowForms* form : Vexa::Rows32::AvailableRowForms())
        for (AddSkip skip : {AddSkip::BlackColour, AddSkip::ZeroWord})
            for (bool tinted : {false, true})
                for (uint32_t k : {0x00FF8000u, 0x00000000u, 0x00FEFEFEu, 0x00123456u})
                {
                    if (!tinted && k != 0x00FF8000u)
                        continue;
                    SCOPED_TRACE(testing::Message()
                                 << "skip " << static_cast<int>(skip) << " tinted " << tinted << " k " << k);
                    auto formula = [&](uint32_t d, uint32_t s)
                    {
                        if (skip == AddSkip::ZeroWord ? s == 0 : (s & 0x00FFFFFFu) == 0)
                            return d;
                        uint32_t amounts = 0;
                        for (int c = 0; c < 3; ++c)
                        {
                            const int shift = 16 - 8 * c;
                            const uint32_t field = (s & kMasks[c]) >> shift;
                            const uint32_t kc = (k >> shift) & 0xFF;
                            amounts |= (tinted ? (field * kc) >> 8 : field) << shift;
                        }
                        return AddedFields(d, amounts) + 0xFF000000u;
                    };
                    EveryShape(
                        *form,
                        [&](uint32_t* d, const uint32_t* s, int n)
                        { form->addWords[skip == AddSkip::ZeroWord][tinted](d, s, n, k); },
                        formula);
                    EveryShape(
                        *form,
                        [&](uint32_t* d, const uint32_t* s, int n)
                        {
                            Scattered(d, s, n,
                                      [&](uint32_t* to, const uint32_t* words, const int32_t* offsets, int m)
                                      {
                                          form->addSampled[skip == AddSkip::ZeroWord][tinted](to, words,
                                                                                              offsets, m, k);
                                      });
                        },
                        formula);
                }
}
} // namespace
