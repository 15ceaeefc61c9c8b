// Rows32: the vector loops of the rows of contiguous words, in an SSE2 form (4 pixels at a time) and an
// AVX2 form (8 at a time) chosen once at run time, with the scalar formulas of Rows32.h at the row ends.
#include "blitters/Rows32.h"

#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Vexa::Rows32
{
namespace
{
#if defined(__x86_64__)
// Carries out operations on rows of 32-bit pixels whose top byte is alpha: fill, scale-and-add,
// saturating add, copy, alpha-keyed copy, blending over, and additive blending with an optional
// tint, the last two from a contiguous source or one gathered through column offsets. Each
// operation is written three times. The scalar form loops over the per-word formulas. The SSE2
// form takes scalar steps up to a 16-byte boundary of the destination, then works in 4-pixel
// groups. The AVX2 form covers its head and tail with masked 8-lane loads and stores. GM_ROW_FORMS
// packs each namespace's entry points into a RowForms table, AvailableRowForms lists the tables
// this processor can run, and gRowForms is bound once to the widest, using this function's cached
// AVX2 test.
bool HasAvx2()
{
    // The static local runs the GCC/Clang processor query only on the first call; every later call
    // returns the stored answer.
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

// Pixels before the first one at an address that is a multiple of align bytes.
int HeadLength(const uint32_t* d, int n, uintptr_t align)
{
    // Counts forward until d + i lands on the boundary: d at an address ending in 0x8 with align
    // 16 gives 2. A d not on a 4-byte boundary never reaches one, so the count runs to n and the
    // caller's vector loops do nothing.
    int i = 0;
    while (i < n && (reinterpret_cast<uintptr_t>(d + i) & (align - 1)) != 0)
        ++i;
    return i;
}

// The source words of a row: consecutive, or gathered through column offsets (the samples of a stretch).
struct Contiguous
{
    const uint32_t* words;
    uint32_t operator[](int i) const { return words[i]; }
};

// Index i reads words[offsets[i]], so the offsets, not i, choose each column.
struct Gathered
{
    const uint32_t* words;
    const int32_t* offsets;
    uint32_t operator[](int i) const { return words[offsets[i]]; }
};

// ---- SSE2 ----

namespace Sse2
{
// Each channel byte b becomes (b * f) >> 8 with f the 16-bit factor of its lane (pixels 0 and 1 in flo,
// 2 and 3 in fhi): the byte goes to the upper half of its lane and mulhi keeps the upper half of the
// product, (b << 8) * f >> 16.
inline __m128i ScaleBytes(__m128i d, __m128i flo, __m128i fhi)
{
    // With f from 0 to 256, b * f >> 8 never exceeds b, so packus never clips. For example b = 200
    // with f = 128 gives 100, f = 256 gives b back, and f = 0 gives 0, which is how alpha bytes
    // are cleared.
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, d), flo),
                            _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, d), fhi));
}

// Lane factors from one factor per pixel (0 to 256): the colour lanes take it, the alpha lanes 0.
inline void Factors(__m128i f32, __m128i& flo, __m128i& fhi)
{
    // _mm_set_epi16 lists lanes from the highest down, so lanes 3 and 7 (the alpha byte of each
    // unpacked pixel) are 0 and the six colour lanes are all ones.
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    // Copies each pixel's factor into the upper half of its word, so the factor must fit in 16
    // bits. Unpacking the doubled words with themselves then fills all four lanes of a pixel: flo
    // gets pixels 0 and 1, fhi pixels 2 and 3.
    const __m128i both = _mm_or_si128(f32, _mm_slli_epi32(f32, 16));
    flo = _mm_and_si128(_mm_unpacklo_epi32(both, both), colourLanes);
    fhi = _mm_and_si128(_mm_unpackhi_epi32(both, both), colourLanes);
}

// Bitwise choice: where keep is all ones the result comes from kept, elsewhere from other. The
// cmpeq masks passed in cover whole words, so each pixel is taken whole.
inline __m128i Select(__m128i keep, __m128i kept, __m128i other)
{
    return _mm_or_si128(_mm_and_si128(keep, kept), _mm_andnot_si128(keep, other));
}

// Fills with scalar steps up to the 16-byte boundary, then 16 pixels per pass in four aligned
// stores, then single 4-pixel stores, then a scalar fill of the last 0 to 3. Aligned stores are
// allowed only because HeadLength put d + i on the boundary.
void Store(uint32_t* d, int n, uint32_t value)
{
    int i = HeadLength(d, n, 16);
    std::fill_n(d, i, value);
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 16 <= n; i += 16)
    {
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 4), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 8), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 12), v);
    }
    for (; i + 4 <= n; i += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i), v);
    std::fill(d + i, d + n, value);
}

// Each pixel becomes Scale(d, ia) + s. In the vector body the colour bytes are multiplied by ia /
// 256 and the alpha byte by 0, then s is added as one 32-bit word. ia is spread into 16-bit lanes,
// so it is taken as a factor of 0 to 256.
void ScaleAdd(uint32_t* d, int n, uint32_t ia, uint32_t s)
{
    int i = 0;
    for (const int head = HeadLength(d, n, 16); i < head; ++i)
        d[i] = Scale(d[i], ia) + s;
    __m128i flo, fhi;
    Factors(_mm_set1_epi32(static_cast<int>(ia)), flo, fhi);
    const __m128i sv = _mm_set1_epi32(static_cast<int>(s));
#pragma GCC unroll 4
    // Aligned loads and stores are valid here only because the head loop stopped at the boundary.
    for (; i + 4 <= n; i += 4)
    {
        __m128i* at = reinterpret_cast<__m128i*>(d + i);
        _mm_store_si128(at, _mm_add_epi32(ScaleBytes(_mm_load_si128(at), flo, fhi), sv));
    }
    for (; i < n; ++i)
        d[i] = Scale(d[i], ia) + s;
}

// The vector body keeps only the colour bits of d and adds the colour bits of add byte by byte,
// each sum capped at 255, so 200 + 100 gives 255.
void AddSaturate(uint32_t* d, int n, uint32_t add)
{
    int i = 0;
    for (const int head = HeadLength(d, n, 16); i < head; ++i)
        d[i] = AddBytes(d[i], add);
    const __m128i colour = _mm_set1_epi32(static_cast<int>(kColour));
    const __m128i av = _mm_set1_epi32(static_cast<int>(add & kColour));
#pragma GCC unroll 4
    for (; i + 4 <= n; i += 4)
    {
        __m128i* at = reinterpret_cast<__m128i*>(d + i);
        _mm_store_si128(at, _mm_adds_epu8(_mm_and_si128(_mm_load_si128(at), colour), av));
    }
    for (; i < n; ++i)
        d[i] = AddBytes(d[i], add);
}

inline __m128i Load(const Contiguous& src, int i)
{
    // Unaligned, since only d was brought to a boundary, never the source.
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src.words + i));
}

inline __m128i Load(const Gathered& src, int i)
{
    // _mm_set_epi32 takes its arguments from the highest lane down, so src[i] lands in lane 0.
    return _mm_set_epi32(static_cast<int>(src[i + 3]), static_cast<int>(src[i + 2]),
                         static_cast<int>(src[i + 1]), static_cast<int>(src[i]));
}

// Source reads stay unaligned throughout because s and d need not share an alignment.
void CopyWords(uint32_t* d, const uint32_t* s, int n)
{
    int i = 0;
    for (const int head = HeadLength(d, n, 16); i < head; ++i)
        d[i] = s[i];
    for (; i + 16 <= n; i += 16)
    {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 12));
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i), a);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 4), b);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 8), c);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 12), e);
    }
    for (; i + 4 <= n; i += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    for (; i < n; ++i)
        d[i] = s[i];
}

// Groups of transparent words are left alone and groups without one copied whole.
void KeyedWords(uint32_t* d, const uint32_t* s, int n)
{
    int i = 0;
    for (const int head = HeadLength(d, n, 16); i < head; ++i)
        d[i] = Keyed(d[i], s[i]);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4)
    {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // Shifting down by 24 leaves each word's alpha, and cmpeq sets a whole lane to ones where
        // that alpha is 0.
        const __m128i transparent = _mm_cmpeq_epi32(_mm_srli_epi32(sv, 24), zero);
        // movemask gives one bit per byte, so 0 means no transparent word and 0xFFFF means all
        // four; an all-transparent group is not written at all.
        const int anyTransparent = _mm_movemask_epi8(transparent);
        __m128i* at = reinterpret_cast<__m128i*>(d + i);
        if (anyTransparent == 0)
            _mm_store_si128(at, sv);
        else if (anyTransparent != 0xFFFF)
            _mm_store_si128(at, Select(transparent, _mm_load_si128(at), sv));
    }
    for (; i < n; ++i)
        d[i] = Keyed(d[i], s[i]);
}

// Groups of transparent words are left alone and groups of opaque words copied.
template <typename Src> void OverRow(uint32_t* d, const Src& s, int n)
{
    int i = 0;
    for (const int head = HeadLength(d, n, 16); i < head; ++i)
        d[i] = Over(d[i], s[i]);
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255);
    const __m128i full = _mm_set1_epi32(256);
    for (; i + 4 <= n; i += 4)
    {
        const __m128i sv = Load(s, i);
        const __m128i a = _mm_srli_epi32(sv, 24);
        const __m128i transparent = _mm_cmpeq_epi32(a, zero);
        const int anyTransparent = _mm_movemask_epi8(transparent);
        if (anyTransparent == 0xFFFF)
            continue;
        __m128i* at = reinterpret_cast<__m128i*>(d + i);
        // Alpha 255 makes the destination factor 256 - 255 = 1, and b * 1 >> 8 is 0 for every
        // byte, so blending would give the source word unchanged; storing sv skips the multiplies.
        if (anyTransparent == 0 && _mm_movemask_epi8(_mm_cmpeq_epi32(a, opaque)) == 0xFFFF)
        {
            _mm_store_si128(at, sv);
            continue;
        }
        __m128i flo, fhi;
        // The destination factor is 256 minus the source alpha. Alpha 64, for example, leaves each
        // destination colour byte at b * 192 >> 8 and zeroes its alpha byte before the source word
        // is added.
        Factors(_mm_sub_epi32(full, a), flo, fhi);
        const __m128i dv = _mm_load_si128(at);
        const __m128i blended = _mm_add_epi32(ScaleBytes(dv, flo, fhi), sv);
        // A transparent source has factor 256, which keeps d's colour but clears its alpha and
        // adds the source's colour bits. Those lanes are therefore taken back from dv unchanged.
        _mm_store_si128(at, anyTransparent == 0 ? blended : Select(transparent, dv, blended));
    }
    for (; i < n; ++i)
        d[i] = Over(d[i], s[i]);
}

// A left-out word adds 0 to each colour byte: only its alpha byte must stay as it was.
template <bool ZeroWord, bool Tinted, typename Src> void AddRow(uint32_t* d, const Src& s, int n, uint32_t k)
{
    // The scalar step of the head and tail. A word that is 0 (ZeroWord) or whose colour bits are 0
    // is left out. Any other word is added, tinted or not, through AddBytes, and then 0xFF000000
    // is added.
    auto one = [&](int i)
    {
        const uint32_t w = s[i];
        if ((ZeroWord ? w : w & kColour) != 0)
            d[i] = AddBytes(d[i], Tinted ? Tint(w, k) : w) + 0xFF000000u;
    };
    int i = 0;
    for (const int head = HeadLength(d, n, 16); i < head; ++i)
        one(i);
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(static_cast<int>(kColour));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // k's colour bytes are widened to 16-bit lanes with zero upper bytes. set1 repeats k in every
    // word, so this low unpack serves both halves of each group.
    const __m128i kv = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(k & kColour)), zero);
    for (; i + 4 <= n; i += 4)
    {
        const __m128i sv = Load(s, i);
        const __m128i sc = _mm_and_si128(sv, colour);
        // ZeroWord picks the whole word or only its colour bits as the test for leaving a pixel
        // out; a group of four left-out words is skipped.
        const __m128i skip = _mm_cmpeq_epi32(ZeroWord ? sv : sc, zero);
        if (_mm_movemask_epi8(skip) == 0xFFFF)
            continue;
        // When tinted, each source byte b becomes b * (k's byte) >> 8 by the same high-half
        // multiply as ScaleBytes: b = 255 with a k byte of 128 gives 127.
        const __m128i add = Tinted ? _mm_packus_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, sv), kv),
                                                      _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, sv), kv))
                                   : sc;
        __m128i* at = reinterpret_cast<__m128i*>(d + i);
        // Bytes add with saturation, then the alpha byte of every pixel not left out is forced to
        // 0xFF by OR; left-out pixels get only the saturating add.
        _mm_store_si128(at,
                        _mm_or_si128(_mm_adds_epu8(_mm_load_si128(at), add), _mm_andnot_si128(skip, alpha)));
    }
    for (; i < n; ++i)
        one(i);
}
// The entry points of the table.
void OverWords(uint32_t* d, const uint32_t* s, int n)
{
    // Contiguous and Gathered select the matching Load overload inside the one OverRow template,
    // so both entry points share the same loop.
    OverRow(d, Contiguous{s}, n);
}

void OverSampled(uint32_t* d, const uint32_t* words, const int32_t* offsets, int n)
{
    OverRow(d, Gathered{words, offsets}, n);
}

// ZeroWord and Tinted are compile-time choices, so each of the four combinations becomes its own
// function in the table.
template <bool ZeroWord, bool Tinted> void AddWords(uint32_t* d, const uint32_t* s, int n, uint32_t k)
{
    AddRow<ZeroWord, Tinted>(d, Contiguous{s}, n, k);
}

template <bool ZeroWord, bool Tinted>
void AddSampled(uint32_t* d, const uint32_t* words, const int32_t* offsets, int n, uint32_t k)
{
    AddRow<ZeroWord, Tinted>(d, Gathered{words, offsets}, n, k);
}
} // namespace Sse2

// ---- AVX2 ----

// The same loops on 8 pixels; 256-bit unpacking and packing work within each 128-bit half, so pixels 0, 1,
// 4 and 5 share the low unpacked halves and 2, 3, 6 and 7 the high ones, and packing puts them back. A row's
// first pixels up to a 32-byte boundary and its last group of fewer than 8 pixels are read and written
// through a lane mask, so that short spans cost no scalar loop. Lambdas do not take the target of the
// function around them, so these loops are written out.
namespace Avx2
{
// Generates AVX2 code for each marked function alone. The rest of the file keeps the baseline
// target, and these functions are reached only through kAvx2, which is handed out only after
// HasAvx2 returns true.
#define GM_AVX2 __attribute__((target("avx2")))

// Because of the in-half unpacking, flo must hold the factors of pixels 0, 1, 4 and 5 and fhi
// those of 2, 3, 6 and 7. The AVX2 Factors unpacks within halves the same way, so its output
// matches.
GM_AVX2 inline __m256i ScaleBytes(__m256i d, __m256i flo, __m256i fhi)
{
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, d), flo),
                               _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, d), fhi));
}

GM_AVX2 inline void Factors(__m256i f32, __m256i& flo, __m256i& fhi)
{
    // Lanes 3, 7, 11 and 15, the alpha of each unpacked pixel, are 0.
    const __m256i colourLanes = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i both = _mm256_or_si256(f32, _mm256_slli_epi32(f32, 16));
    flo = _mm256_and_si256(_mm256_unpacklo_epi32(both, both), colourLanes);
    fhi = _mm256_and_si256(_mm256_unpackhi_epi32(both, both), colourLanes);
}

// Pixels before the first 32-byte boundary of d (0 to 7; 0 as well when d is not on a 4-byte boundary). The
// loops take them as a partial group first, so that their whole groups are not split across cache lines.
inline int HeadPixels(const uint32_t* d)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(d);
    // For example, d at an address ending in 0x28 gives at & 31 = 8 and (32 - 8) / 4 = 6 pixels.
    // An address already on the boundary gives (32 - 0) & 31 = 0.
    return (at & 3) != 0 ? 0 : static_cast<int>(((32 - (at & 31)) & 31) / 4);
}

// The lanes of the first `count` pixels (0 to 7).
GM_AVX2 inline __m256i FirstLanes(int count)
{
    // Lane j is all ones when count > j, so count 3 selects lanes 0 to 2 and count 0 selects none.
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

GM_AVX2 inline __m256i LoadPart(const uint32_t* d, __m256i lanes)
{
    // Lanes outside the mask read as 0 and their memory is not accessed, so the lanes past a row's
    // end do not fault.
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(d), lanes);
}

GM_AVX2 inline void StorePart(uint32_t* d, __m256i lanes, __m256i v)
{
    // Only the selected lanes are written; the memory under the others is left as it was.
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d), lanes, v);
}

GM_AVX2 inline __m256i Load(const Contiguous& src, int i)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src.words + i));
}

GM_AVX2 inline __m256i Load(const Gathered& src, int i)
{
    // Gathers eight single words through the offsets, highest lane first, so src[i] lands in lane
    // 0.
    return _mm256_set_epi32(static_cast<int>(src[i + 7]), static_cast<int>(src[i + 6]),
                            static_cast<int>(src[i + 5]), static_cast<int>(src[i + 4]),
                            static_cast<int>(src[i + 3]), static_cast<int>(src[i + 2]),
                            static_cast<int>(src[i + 1]), static_cast<int>(src[i]));
}

// The words of the first `count` pixels from i on; the other lanes 0.
GM_AVX2 inline __m256i LoadPart(const Contiguous& src, int i, int count)
{
    return LoadPart(src.words + i, FirstLanes(count));
}

GM_AVX2 inline __m256i LoadPart(const Gathered& src, int i, int count)
{
    // Reads only count words through the offsets into a zeroed buffer, so no offset past the group
    // is used and the unused lanes are 0, as LoadPart leaves them for a contiguous row.
    alignas(32) uint32_t words[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < count; ++k)
        words[k] = src[i + k];
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(words));
}

GM_AVX2 void Store(uint32_t* d, int n, uint32_t value)
{
    const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
    // The head is cut to n, so a row shorter than its head writes only n pixels; an n of 0 or less
    // writes nothing.
    int i = std::min(HeadPixels(d), n);
    if (i > 0)
        StorePart(d, FirstLanes(i), v);
    for (; i + 32 <= n; i += 32)
    {
        // Stores stay unaligned because a d off a 4-byte boundary gets a head of 0 and is never
        // aligned.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 8), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 16), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 24), v);
    }
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), v);
    if (i < n)
        StorePart(d + i, FirstLanes(n - i), v);
}

// Same sum as the SSE2 body: the scaled bytes plus s as one 32-bit word.
GM_AVX2 inline __m256i ScaleAddEight(__m256i d, __m256i flo, __m256i fhi, __m256i s)
{
    return _mm256_add_epi32(ScaleBytes(d, flo, fhi), s);
}

GM_AVX2 void ScaleAdd(uint32_t* d, int n, uint32_t ia, uint32_t s)
{
    __m256i flo, fhi;
    Factors(_mm256_set1_epi32(static_cast<int>(ia)), flo, fhi);
    const __m256i sv = _mm256_set1_epi32(static_cast<int>(s));
    int i = std::min(HeadPixels(d), n);
    // Head and tail read d through the same lane mask they write with, so pixels outside the row
    // are neither read nor changed.
    if (i > 0)
    {
        const __m256i lanes = FirstLanes(i);
        StorePart(d, lanes, ScaleAddEight(LoadPart(d, lanes), flo, fhi, sv));
    }
#pragma GCC unroll 4
    for (; i + 8 <= n; i += 8)
    {
        __m256i* at = reinterpret_cast<__m256i*>(d + i);
        _mm256_storeu_si256(at, ScaleAddEight(_mm256_loadu_si256(at), flo, fhi, sv));
    }
    if (i < n)
    {
        const __m256i lanes = FirstLanes(n - i);
        StorePart(d + i, lanes, ScaleAddEight(LoadPart(d + i, lanes), flo, fhi, sv));
    }
}

GM_AVX2 void AddSaturate(uint32_t* d, int n, uint32_t add)
{
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(kColour));
    const __m256i av = _mm256_set1_epi32(static_cast<int>(add & kColour));
    int i = std::min(HeadPixels(d), n);
    if (i > 0)
    {
        const __m256i lanes = FirstLanes(i);
        // The head, body and tail apply the same mask-and-saturating-add, the head and tail
        // through lane masks.
        StorePart(d, lanes, _mm256_adds_epu8(_mm256_and_si256(LoadPart(d, lanes), colour), av));
    }
#pragma GCC unroll 4
    for (; i + 8 <= n; i += 8)
    {
        __m256i* at = reinterpret_cast<__m256i*>(d + i);
        _mm256_storeu_si256(at, _mm256_adds_epu8(_mm256_and_si256(_mm256_loadu_si256(at), colour), av));
    }
    if (i < n)
    {
        const __m256i lanes = FirstLanes(n - i);
        StorePart(d + i, lanes, _mm256_adds_epu8(_mm256_and_si256(LoadPart(d + i, lanes), colour), av));
    }
}

// A row of at least 8 pixels begins and ends with a whole group of 8 that overlaps the aligned groups:
// copying a word twice, or keying it twice, gives what doing it once gives. Lane masks would be slower here.
GM_AVX2 void CopyWords(uint32_t* d, const uint32_t* s, int n)
{
    // Rows shorter than 8 are done by one masked load and one masked store.
    if (n < 8)
    {
        if (n > 0)
            StorePart(d, FirstLanes(n), LoadPart(s, FirstLanes(n)));
        return;
    }
    // The first 8 pixels are copied whole. The body then starts at HeadPixels(d), which is 0 to 7,
    // so it may copy some of them again.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
    int i = HeadPixels(d);
    for (; i + 32 <= n; i += 32)
    {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 8));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 16));
        const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 24));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 8), b);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 16), c);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 24), e);
    }
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
    // The tail is the 8 pixels ending at n and overlaps what is already written. With n = 13 and a
    // head of 6, pixels 0 to 7 are copied first, the body is skipped, then 5 to 12.
    if (i < n)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 8),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 8)));
}

// Eight words into eight pixels at `at` unless their alpha is 0 (lanes: the pixels to write).
GM_AVX2 inline void KeyedEight(uint32_t* at, __m256i sv, __m256i lanes, bool whole)
{
    const __m256i transparent = _mm256_cmpeq_epi32(_mm256_srli_epi32(sv, 24), _mm256_setzero_si256());
    // movemask of a 256-bit value returns 32 bits, so all transparent reads as -1.
    const int anyTransparent = _mm256_movemask_epi8(transparent);
    if (anyTransparent == -1)
        return;
    // The unmasked shortcut is only for whole groups; a partial group goes through StorePart so it
    // stays off the pixels beyond its count.
    if (whole && anyTransparent == 0)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), sv);
        return;
    }
    const __m256i dv = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)) : LoadPart(at, lanes);
    // blendv takes dv's bytes where transparent is set and sv's bytes elsewhere.
    const __m256i out = _mm256_blendv_epi8(sv, dv, transparent);
    whole ? _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), out) : StorePart(at, lanes, out);
}

GM_AVX2 void KeyedWords(uint32_t* d, const uint32_t* s, int n)
{
    const __m256i all = _mm256_set1_epi32(-1);
    const Contiguous src{s};
    if (n < 8)
    {
        if (n > 0)
            KeyedEight(d, LoadPart(src, 0, n), FirstLanes(n), false);
        return;
    }
    // Keying a pixel twice gives the same result as keying it once, so the first group, the
    // aligned groups and the last group may overlap as in CopyWords.
    KeyedEight(d, Load(src, 0), all, true);
    int i = HeadPixels(d);
    for (; i + 8 <= n; i += 8)
        KeyedEight(d + i, Load(src, i), all, true);
    if (i < n)
        KeyedEight(d + n - 8, Load(src, n - 8), all, true);
}

// Eight words over eight pixels at `at` (lanes: the pixels to write). Groups of transparent words are left
// alone and groups of opaque words copied.
GM_AVX2 inline void OverEight(uint32_t* at, __m256i sv, __m256i lanes, bool whole)
{
    const __m256i a = _mm256_srli_epi32(sv, 24);
    const __m256i transparent = _mm256_cmpeq_epi32(a, _mm256_setzero_si256());
    const int anyTransparent = _mm256_movemask_epi8(transparent);
    if (anyTransparent == -1)
        return;
    // The same opaque shortcut as the SSE2 loop: factor 1 would scale every destination byte to 0.
    if (anyTransparent == 0 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_set1_epi32(255))) == -1)
    {
        whole ? _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), sv) : StorePart(at, lanes, sv);
        return;
    }
    __m256i flo, fhi;
    Factors(_mm256_sub_epi32(_mm256_set1_epi32(256), a), flo, fhi);
    const __m256i dv = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)) : LoadPart(at, lanes);
    const __m256i blended = _mm256_add_epi32(ScaleBytes(dv, flo, fhi), sv);
    // Transparent lanes are taken back from dv for the reason the SSE2 loop uses Select.
    const __m256i out = anyTransparent == 0 ? blended : _mm256_blendv_epi8(blended, dv, transparent);
    whole ? _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), out) : StorePart(at, lanes, out);
}

template <typename Src> GM_AVX2 void OverRow(uint32_t* d, const Src& s, int n)
{
    const __m256i all = _mm256_set1_epi32(-1);
    // Unlike CopyWords and KeyedWords, the head and tail are masked rather than overlapped:
    // blending a pixel a second time would blend it again, so each pixel must be in exactly one
    // group.
    int i = std::min(HeadPixels(d), n);
    if (i > 0)
        OverEight(d, LoadPart(s, 0, i), FirstLanes(i), false);
    for (; i + 8 <= n; i += 8)
        OverEight(d + i, Load(s, i), all, true);
    if (i < n)
        OverEight(d + i, LoadPart(s, i, n - i), FirstLanes(n - i), false);
}

// Eight words added to eight pixels at `at` (lanes: the pixels to write).
template <bool ZeroWord, bool Tinted>
GM_AVX2 inline void AddEight(uint32_t* at, __m256i sv, __m256i lanes, bool whole, __m256i kv)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i sc = _mm256_and_si256(sv, _mm256_set1_epi32(static_cast<int>(kColour)));
    // Zeroed padding lanes always count as left out, so a partial group never adds to them.
    const __m256i skip = _mm256_cmpeq_epi32(ZeroWord ? sv : sc, zero);
    if (_mm256_movemask_epi8(skip) == -1)
        return;
    const __m256i add = Tinted ? _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, sv), kv),
                                                     _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, sv), kv))
                               : sc;
    const __m256i dv = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)) : LoadPart(at, lanes);
    const __m256i out =
        _mm256_or_si256(_mm256_adds_epu8(dv, add),
                        _mm256_andnot_si256(skip, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
    whole ? _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), out) : StorePart(at, lanes, out);
}

template <bool ZeroWord, bool Tinted, typename Src>
GM_AVX2 void AddRow(uint32_t* d, const Src& s, int n, uint32_t k)
{
    // set1 repeats k in both 128-bit halves, and unpacking works per half, so each half gets k's
    // colour bytes for its own two pixels.
    const __m256i kv =
        _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(k & kColour)), _mm256_setzero_si256());
    const __m256i all = _mm256_set1_epi32(-1);
    // As in OverRow, the groups must not overlap: adding a pixel twice would add its source twice.
    int i = std::min(HeadPixels(d), n);
    if (i > 0)
        AddEight<ZeroWord, Tinted>(d, LoadPart(s, 0, i), FirstLanes(i), false, kv);
    for (; i + 8 <= n; i += 8)
        AddEight<ZeroWord, Tinted>(d + i, Load(s, i), all, true, kv);
    if (i < n)
        AddEight<ZeroWord, Tinted>(d + i, LoadPart(s, i, n - i), FirstLanes(n - i), false, kv);
}

GM_AVX2 void OverWords(uint32_t* d, const uint32_t* s, int n)
{
    OverRow(d, Contiguous{s}, n);
}

GM_AVX2 void OverSampled(uint32_t* d, const uint32_t* words, const int32_t* offsets, int n)
{
    OverRow(d, Gathered{words, offsets}, n);
}

template <bool ZeroWord, bool Tinted> GM_AVX2 void AddWords(uint32_t* d, const uint32_t* s, int n, uint32_t k)
{
    AddRow<ZeroWord, Tinted>(d, Contiguous{s}, n, k);
}

template <bool ZeroWord, bool Tinted>
GM_AVX2 void AddSampled(uint32_t* d, const uint32_t* words, const int32_t* offsets, int n, uint32_t k)
{
    AddRow<ZeroWord, Tinted>(d, Gathered{words, offsets}, n, k);
}

#undef GM_AVX2
} // namespace Avx2
#endif

// ---- Scalar ----

namespace Scalar
{
void Store(uint32_t* d, int n, uint32_t value)
{
    // std::max keeps a negative n at a count of 0.
    std::fill_n(d, std::max(n, 0), value);
}

void ScaleAdd(uint32_t* d, int n, uint32_t ia, uint32_t s)
{
    for (int i = 0; i < n; ++i)
        d[i] = Scale(d[i], ia) + s;
}

void AddSaturate(uint32_t* d, int n, uint32_t add)
{
    for (int i = 0; i < n; ++i)
        d[i] = AddBytes(d[i], add);
}

void CopyWords(uint32_t* d, const uint32_t* s, int n)
{
    // Copies n words as n * 4 bytes; the check skips the call for n of 0 or less.
    if (n > 0)
        std::memcpy(d, s, static_cast<size_t>(n) * 4);
}

void KeyedWords(uint32_t* d, const uint32_t* s, int n)
{
    for (int i = 0; i < n; ++i)
        d[i] = Keyed(d[i], s[i]);
}

template <typename Src> void OverRow(uint32_t* d, const Src& s, int n)
{
    for (int i = 0; i < n; ++i)
        d[i] = Over(d[i], s[i]);
}

template <bool ZeroWord, bool Tinted, typename Src> void AddRow(uint32_t* d, const Src& s, int n, uint32_t k)
{
    // The same test and sum as the SIMD forms' scalar step, applied to every pixel.
    for (int i = 0; i < n; ++i)
        if ((ZeroWord ? s[i] : s[i] & kColour) != 0)
            d[i] = AddBytes(d[i], Tinted ? Tint(s[i], k) : s[i]) + 0xFF000000u;
}

void OverWords(uint32_t* d, const uint32_t* s, int n)
{
    OverRow(d, Contiguous{s}, n);
}

void OverSampled(uint32_t* d, const uint32_t* words, const int32_t* offsets, int n)
{
    OverRow(d, Gathered{words, offsets}, n);
}

template <bool ZeroWord, bool Tinted> void AddWords(uint32_t* d, const uint32_t* s, int n, uint32_t k)
{
    AddRow<ZeroWord, Tinted>(d, Contiguous{s}, n, k);
}

template <bool ZeroWord, bool Tinted>
void AddSampled(uint32_t* d, const uint32_t* words, const int32_t* offsets, int n, uint32_t k)
{
    AddRow<ZeroWord, Tinted>(d, Gathered{words, offsets}, n, k);
}
} // namespace Scalar

// The table of one processor form, from its namespace's entry points.
#define GM_ROW_FORMS(Name, Space)                                                                            \
    RowForms                                                                                                 \
    {                                                                                                        \
        Name, Space::Store, Space::ScaleAdd, Space::AddSaturate, Space::CopyWords, Space::KeyedWords,        \
            Space::OverWords, Space::OverSampled,                                                            \
            {{Space::AddWords<false, false>, Space::AddWords<false, true>},                                  \
             {Space::AddWords<true, false>, Space::AddWords<true, true>}},                                   \
            {{Space::AddSampled<false, false>, Space::AddSampled<false, true>},                              \
             {Space::AddSampled<true, false>, Space::AddSampled<true, true>}},                               \
    }

// Each add table is indexed [ZeroWord][Tinted], with 0 for false and 1 for true.
const RowForms kScalar = GM_ROW_FORMS("scalar", Scalar);
#if defined(__x86_64__)
const RowForms kSse2 = GM_ROW_FORMS("SSE2", Sse2);
const RowForms kAvx2 = GM_ROW_FORMS("AVX2", Avx2);
#endif
#undef GM_ROW_FORMS
} // namespace

std::vector<const RowForms*> AvailableRowForms()
{
    // The scalar table is always first. SSE2 is part of every x86-64 processor, so it is added
    // there without a test, and AVX2 only after the run-time check.
    std::vector<const RowForms*> forms{&kScalar};
#if defined(__x86_64__)
    forms.push_back(&kSse2);
    if (HasAvx2())
        forms.push_back(&kAvx2);
#endif
    return forms;
}

namespace
{
const RowForms& ChooseRowForms()
{
#if defined(__x86_64__)
    // Picks the widest form this processor runs; other architectures get the scalar loops.
    return HasAvx2() ? kAvx2 : kSse2;
#else
    return kScalar;
#endif
}
} // namespace

// Bound once during this file's static initialization; every caller going through gRowForms then
// uses the form chosen here.
const RowForms& gRowForms = ChooseRowForms();

} // namespace Vexa::Rows32
