// Rows32: the row loops of the software blitters for 32-bit surfaces in the fixed layout 0xAARRGGBB (red
// 0x00FF0000, green 0x0000FF00, blue 0x000000FF, alpha in the top byte): stores, scaling, the over blend
// of premultiplied words and the saturating add. The rows of contiguous words are vector loops
// (Rows32.cpp: 8 pixels at a time where the processor has AVX2, else 4 with SSE2); each computes exactly the
// per-pixel formula written here in its scalar form. Main thread only, like the blitters; nothing is
// allocated.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Vexa::Rows32
{
constexpr uint32_t kRB = 0x00FF00FFu;
constexpr uint32_t kG8 = 0x0000FF00u;
constexpr uint32_t kColour = 0x00FFFFFFu;

// ---- Per-pixel formulas ----

// Each colour channel c becomes (c * ia) >> 8 (ia 0 to 256); the alpha byte becomes 0. This is
// (((d & RB) * ia) >> 8 & RB) + (((d & G8) * ia) >> 8 & G8): the products stay inside their fields.
inline uint32_t Scale(uint32_t d, uint32_t ia)
{
    return (((d & kRB) * ia) >> 8 & kRB) + (((d & kG8) * ia) >> 8 & kG8);
}

// Premultiplied source word s over d: Scale(d, 256 - a) + s, with a = s >> 24; alpha 0 leaves d as it is.
inline uint32_t Over(uint32_t d, uint32_t s)
{
    const uint32_t a = s >> 24;
    return a == 0 ? d : Scale(d, 256 - a) + s;
}

// A source word s replaces d unless its alpha byte is 0 (the copy of a source whose pixels are either
// transparent or opaque).
inline uint32_t Keyed(uint32_t d, uint32_t s)
{
    return (s >> 24) == 0 ? d : s;
}

// Saturating add of each colour byte (the add tables of 8-bit fields: entry i = min(i, 255)).
inline uint32_t AddBytes(uint32_t d, uint32_t s)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8)
    {
        const uint32_t sum = ((d >> shift) & 0xFF) + ((s >> shift) & 0xFF);
        out |= (sum > 255 ? 255 : sum) << shift;
    }
    return out;
}

// Each colour byte c of s becomes (c * k_c) >> 8 (k 0 to 255, packed as 0x00RRGGBB); alpha becomes 0.
inline uint32_t Tint(uint32_t s, uint32_t k)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= ((((s >> shift) & 0xFF) * ((k >> shift) & 0xFF)) >> 8) << shift;
    return out;
}

// ---- Rows of contiguous words (Rows32.cpp) ----

// Which source words the additive rows leave out: those whose colour bits are 0, or those that are 0.
enum class AddSkip
{
    BlackColour,
    ZeroWord,
};

// The loops of one processor form (scalar, SSE2, AVX2):
// - store: d[i] = value, for i < n;
// - scaleAdd: d[i] = Scale(d[i], ia) + s;
// - addSaturate: d[i] = AddBytes(d[i], add): the colour bytes saturate, the alpha byte becomes 0;
// - copyWords: d[i] = s[i] (a copy at the speed of the widest moves, for rows too short for the C library's
//   copy to reach its own);
// - keyedWords: d[i] = Keyed(d[i], s[i]);
// - overWords: d[i] = Over(d[i], s[i]); overSampled the same with the source words words[offsets[i]] (the
//   samples of a stretched row);
// - addWords[zeroWord][tinted]: unless s[i] is left out (AddSkip ZeroWord when zeroWord, else BlackColour),
//   d[i] = AddBytes(d[i], t) + 0xFF000000 with t = s[i], or Tint(s[i], k) when tinted; addSampled the same
//   through offsets.
struct RowForms
{
    const char* name;
    void (*store)(uint32_t* d, int n, uint32_t value);
    void (*scaleAdd)(uint32_t* d, int n, uint32_t ia, uint32_t s);
    void (*addSaturate)(uint32_t* d, int n, uint32_t add);
    void (*copyWords)(uint32_t* d, const uint32_t* s, int n);
    void (*keyedWords)(uint32_t* d, const uint32_t* s, int n);
    void (*overWords)(uint32_t* d, const uint32_t* s, int n);
    void (*overSampled)(uint32_t* d, const uint32_t* words, const int32_t* offsets, int n);
    void (*addWords[2][2])(uint32_t* d, const uint32_t* s, int n, uint32_t k);
    void (*addSampled[2][2])(uint32_t* d, const uint32_t* words, const int32_t* offsets, int n, uint32_t k);
};

// The forms this processor runs, so that every one can be checked against the formulas wherever the tests
// run; and the one the rows use, the widest, chosen when the program starts.
std::vector<const RowForms*> AvailableRowForms();
extern const RowForms& gRowForms;

inline void Store(uint32_t* d, int n, uint32_t value)
{
    gRowForms.store(d, n, value);
}

inline void ScaleAdd(uint32_t* d, int n, uint32_t ia, uint32_t s)
{
    gRowForms.scaleAdd(d, n, ia, s);
}

inline void AddSaturate(uint32_t* d, int n, uint32_t add)
{
    gRowForms.addSaturate(d, n, add);
}

inline void OverWords(uint32_t* d, const uint32_t* s, int n)
{
    gRowForms.overWords(d, s, n);
}

inline void AddWords(uint32_t* d, const uint32_t* s, int n, AddSkip skip, bool tinted, uint32_t k)
{
    gRowForms.addWords[skip == AddSkip::ZeroWord][tinted](d, s, n, k);
}

// ---- Source readers ----

// Source words by index: consecutive words, palette entries by index, or nearest samples of a row.
struct Words
{
    const uint32_t* words;
    uint32_t operator[](size_t i) const { return words[i]; }
    Words From(size_t i) const { return Words{words + i}; }
};

struct Palette
{
    const uint32_t* table;
    const uint8_t* indices;
    uint32_t operator[](size_t i) const { return table[indices[i]]; }
    Palette From(size_t i) const { return Palette{table, indices + i}; }
};

// Sample j of a stretched row: the source word at column offsets[j] (read through a Words or Palette
// reader of the row's first pixel).
template <typename Src> struct Sampled
{
    Src row;
    const int32_t* offsets;
    uint32_t operator[](size_t j) const { return row[static_cast<size_t>(offsets[j])]; }
};

// ---- Rows from any reader ----

// Hands the n source words src[first + i] to rowOp(destination, words, count) as contiguous words in the
// order of the destination pixels d[Dir * i]: directly for consecutive words drawn left to right, else
// gathered in pieces.
template <int Dir, typename Src, typename RowOp>
inline void InDestOrder(uint32_t* d, const Src& src, size_t first, int n, const RowOp& rowOp)
{
    if constexpr (Dir > 0 && std::is_same_v<Src, Words>)
        rowOp(d, src.words + first, n);
    else
    {
        constexpr int kPiece = 256;
        uint32_t piece[kPiece];
        for (int done = 0; done < n;)
        {
            const int m = std::min(kPiece, n - done);
            for (int j = 0; j < m; ++j)
                piece[Dir > 0 ? j : m - 1 - j] = src[first + static_cast<size_t>(done + j)];
            rowOp(Dir > 0 ? d + done : d - done - m + 1, piece, m);
            done += m;
        }
    }
}

// Source words src[first + i] copied into d[Dir * i], for i < n.
template <int Dir, typename Src> inline void CopyRow(uint32_t* d, const Src& src, size_t first, int n)
{
    InDestOrder<Dir>(d, src, first, n, gRowForms.copyWords);
}

// Source words src[first + i] into d[Dir * i] unless their alpha is 0 (Keyed).
template <int Dir, typename Src> inline void KeyedRow(uint32_t* d, const Src& src, size_t first, int n)
{
    InDestOrder<Dir>(d, src, first, n, gRowForms.keyedWords);
}

// Source words src[first + i] over d[Dir * i] (Over).
template <int Dir, typename Src> inline void OverRow(uint32_t* d, const Src& src, size_t first, int n)
{
    if constexpr (Dir > 0 && std::is_same_v<Src, Sampled<Words>>)
        gRowForms.overSampled(d, src.row.words, src.offsets + first, n);
    else
        InDestOrder<Dir>(d, src, first, n, OverWords);
}

// The additive row of AddWords.
template <int Dir, typename Src>
inline void AddRow(uint32_t* d, const Src& src, size_t first, int n, AddSkip skip, bool tinted, uint32_t k)
{
    if constexpr (Dir > 0 && std::is_same_v<Src, Sampled<Words>>)
        gRowForms.addSampled[skip == AddSkip::ZeroWord][tinted](d, src.row.words, src.offsets + first, n, k);
    else
        InDestOrder<Dir>(d, src, first, n,
                         [=](uint32_t* to, const uint32_t* words, int m)
                         { AddWords(to, words, m, skip, tinted, k); });
}
} // namespace Vexa::Rows32
