// MemoryImage: construction and registration, the forms of the picture, the derived data (native,
// run-length alpha, run-length additive), purging and palettising.
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "display/DDInterface.h"
#include "core/VexaAssert.h"
#include "app/VexaAppBase.h"
#include "graphics/StretchCopies.h"

namespace Vexa
{
bool gOptimizeSoftwareDrawing = false;

// ---- Construction ----

MemoryImage::MemoryImage() : MemoryImage(gVexaAppBase) {}

MemoryImage::MemoryImage(VexaAppBase* app) : mApp(app)
{
    // mApp is set in the initializer list before Init runs, because Init ends by registering with
    // it through mApp.
    Init();
}

void MemoryImage::Init()
{
    mBits = nullptr;
    mChangeCount = 0;
    mTextureData = nullptr;
    mTextureFlags = 0;
    mPalette = nullptr;
    mPaletteIndices = nullptr;
    mModeForced = false;
    mHasTransparency = false;
    mHasPartialAlpha = false;
    mVolatile = false;
    mPurgeBitsWanted = false;
    mPaletteWanted = false;
    mNativeAlphaData = nullptr;
    mRLAlphaData = nullptr;
    mRLAdditiveData = nullptr;
    mCommitPending = false;
    mStretchCopies = nullptr;
    // Registration comes last, once every field listed here holds a defined value.
    mApp->AddMemoryImage(this);
}

MemoryImage::~MemoryImage()
{
    mApp->RemoveMemoryImage(this);
    delete[] mBits;
    delete[] mNativeAlphaData;
    delete[] mRLAlphaData;
    delete[] mRLAdditiveData;
    delete[] mPaletteIndices;
    delete[] mPalette;
    delete mStretchCopies;
}

// ---- Picture forms ----

static uint32_t* NewPixelArray(int width, int height)
{
    // The product is taken in size_t so that large pictures do not overflow int. One extra word
    // holds the end marker, so a 4 x 3 picture gets 13 words with the marker at index 12.
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint32_t* bits = new uint32_t[count + 1];
    bits[count] = MEMORYCHECK_ID;
    return bits;
}

void MemoryImage::BitsChanged()
{
    // The pending flag makes the next CommitBits rescan alpha, and the counter rises once per
    // change.
    mCommitPending = true;
    mChangeCount++;
    // All three derived arrays are built from the pixels, so each is dropped here and rebuilt on
    // its next request.
    delete[] mNativeAlphaData;
    mNativeAlphaData = nullptr;
    delete[] mRLAlphaData;
    mRLAlphaData = nullptr;
    delete[] mRLAdditiveData;
    mRLAdditiveData = nullptr;
    // A changed end marker means something wrote past the last pixel. There is no check when no
    // 32-bit array exists.
    if (mBits != nullptr && mBits[static_cast<size_t>(mWidth) * mHeight] != MEMORYCHECK_ID)
        AssertFailed("vexaappframework/MemoryImage", 181, "mBits[mWidth*mHeight] == MEMORYCHECK_ID");
}

// Whether some word has alpha 0 and whether some has alpha 1 to 254. Every picture loaded is scanned once,
// so the words are taken four at a time, and the scan ends as soon as both are known.
static void ScanAlpha(const uint32_t* words, size_t count, bool& hasTrans, bool& hasAlpha)
{
    hasTrans = false;
    hasAlpha = false;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    while (i + 4 <= count && !(hasTrans && hasAlpha))
    {
        __m128i transparent = zero;
        // opaque starts all ones and is ANDed with the lanes whose alpha is 0 or 255, so any alpha
        // from 1 to 254 clears that lane for good.
        __m128i opaque = _mm_set1_epi32(-1);
        // A block of up to 256 words between the tests of what was found.
        const size_t end = std::min(count & ~static_cast<size_t>(3), i + 256);
        for (; i < end; i += 4)
        {
            // The logical shift by 24 leaves each lane's alpha, 0 to 255, with no sign bits.
            const __m128i a =
                _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i)), 24);
            const __m128i isZero = _mm_cmpeq_epi32(a, zero);
            transparent = _mm_or_si128(transparent, isZero);
            opaque = _mm_and_si128(opaque, _mm_or_si128(isZero, _mm_cmpeq_epi32(a, full)));
        }
        // movemask gathers one bit per byte: any set lane in transparent gives a non-zero mask,
        // and only an all-ones opaque gives 0xFFFF.
        hasTrans = hasTrans || _mm_movemask_epi8(transparent) != 0;
        hasAlpha = hasAlpha || _mm_movemask_epi8(opaque) != 0xFFFF;
    }
#endif
    for (; i < count; i++)
    {
        uint32_t a = words[i] >> 24;
        if (a == 0)
            hasTrans = true;
        else if (a != 255)
            hasAlpha = true;
    }
}

void MemoryImage::CommitBits()
{
    // Flags fixed by SetImageMode are kept as given, and nothing is rescanned when no change
    // happened since the last commit.
    if (!mCommitPending || mModeForced)
        return;
    // A palettised picture is judged by its 256 palette entries rather than by its pixels.
    if (mBits != nullptr)
        ScanAlpha(mBits, static_cast<size_t>(mWidth) * mHeight, mHasTransparency, mHasPartialAlpha);
    else if (mPalette != nullptr)
        ScanAlpha(mPalette, 256, mHasTransparency, mHasPartialAlpha);
    else
    {
        // With no form, the picture reads as zero words, which all have alpha 0.
        mHasTransparency = true;
        mHasPartialAlpha = false;
    }
    mCommitPending = false;
}

void MemoryImage::SetImageMode(bool hasTrans, bool hasAlpha)
{
    // From now on CommitBits returns at once, so later pixel changes leave these two flags as set
    // here.
    mModeForced = true;
    mHasTransparency = hasTrans;
    mHasPartialAlpha = hasAlpha;
}

void MemoryImage::SetVolatile(bool isVolatile)
{
    mVolatile = isVolatile;
}

uint32_t* MemoryImage::GetBits()
{
    if (mBits != nullptr)
        return mBits;

    // The array is filled from whichever form exists, tried in the order palette, native data,
    // none.
    size_t count = static_cast<size_t>(mWidth) * mHeight;
    mBits = NewPixelArray(mWidth, mHeight);
    if (mPalette != nullptr)
    {
        for (size_t i = 0; i < count; i++)
            mBits[i] = mPalette[mPaletteIndices[i]];
        delete[] mPaletteIndices;
        mPaletteIndices = nullptr;
        delete[] mPalette;
        mPalette = nullptr;
        // Native data of a palettised picture holds one word per palette entry, so it no longer
        // fits the new per-pixel array.
        delete[] mNativeAlphaData;
        mNativeAlphaData = nullptr;
    }
    else if (mNativeAlphaData != nullptr)
    {
        // Undo the premultiplication: per channel floor(c' * 256 / (a + 1)) kept to the channel's bits.
        NativeDisplay* display = gVexaAppBase->mDDInterface;
        const uint32_t masks[3] = {static_cast<uint32_t>(display->mRedMask),
                                   static_cast<uint32_t>(display->mGreenMask),
                                   static_cast<uint32_t>(display->mBlueMask)};
        // Each shift is the channel's shift plus its bit count. For red on the 32-bit display that
        // is 16 + 8 = 24.
        const int shifts[3] = {display->mRedShift + display->mRedBitCount,
                               display->mGreenShift + display->mGreenBitCount,
                               display->mBlueShift + display->mBlueBitCount};
        for (size_t i = 0; i < count; i++)
        {
            uint32_t n = mNativeAlphaData[i];
            uint32_t a = n >> 24;
            uint32_t channel[3];
            for (int c = 0; c < 3; c++)
            {
                // On the 32-bit display (red mask 0xFF0000), a word with a = 127 and premultiplied
                // red 64 gives (64 << 24) / 128 = 128 << 16, then 128 << 24, and the shift of 24
                // brings it down to 128.
                uint32_t v = ((((n & masks[c]) << 8) / (a + 1)) & masks[c]) << 8;
                // A shift of 32 or more is undefined in C++, so such a channel gives 0.
                channel[c] = shifts[c] >= 32 ? 0 : v >> shifts[c];
            }
            mBits[i] = a << 24 | channel[0] << 16 | channel[1] << 8 | channel[2];
        }
    }
    else
        std::fill(mBits, mBits + count, 0u);
    return mBits;
}

void MemoryImage::DeletePaletteForm()
{
    delete[] mPaletteIndices;
    mPaletteIndices = nullptr;
    delete[] mPalette;
    mPalette = nullptr;
}

void MemoryImage::SetBits(const uint32_t* bits, int width, int height, bool commitBits)
{
    // Handing back the image's own array would copy it onto itself.
    if (bits == mBits)
        return;
    // The palette goes first so that GetBits and the derived builders read the new pixels, not the
    // old palette form.
    DeletePaletteForm();

    // An image that has a size but no array (after Create, Palletize or PurgeBits) needs one at this size
    // too.
    if (width != mWidth || height != mHeight || mBits == nullptr)
    {
        delete[] mBits;
        mBits = NewPixelArray(width, height);
        mWidth = width;
        mHeight = height;
    }
    size_t count = static_cast<size_t>(width) * height;
    // bits must hold at least width x height words.
    std::memcpy(mBits, bits, count * sizeof(uint32_t));
    mBits[count] = MEMORYCHECK_ID;

    BitsChanged();
    // With commitBits false the alpha scan is put off until CommitBits runs, for example from
    // GetRLAlphaData, GetNativeAlphaData or Palletize.
    if (commitBits)
        CommitBits();
}

void MemoryImage::TakeBits(uint32_t* bits, int width, int height, bool commitBits)
{
    // Taking the array already held would free it at the delete below.
    if (bits == mBits)
        return;
    DeletePaletteForm();
    delete[] mBits;
    mBits = bits;
    mWidth = width;
    mHeight = height;
    mBits[static_cast<size_t>(width) * height] = MEMORYCHECK_ID;

    BitsChanged();
    if (commitBits)
        CommitBits();
}

void MemoryImage::Create(int width, int height)
{
    delete[] mBits;
    mBits = nullptr;
    // The palette form of the old picture must not be expanded into the new array by the next GetBits.
    DeletePaletteForm();
    delete[] mNativeAlphaData;
    mNativeAlphaData = nullptr;
    mWidth = width;
    mHeight = height;
    // No pixels are allocated: the next GetBits makes an all-zero array, and the next commit
    // rescans because BitsChanged marks a commit pending.
    mHasTransparency = true;
    mHasPartialAlpha = true;
    BitsChanged();
}

void MemoryImage::Clear()
{
    uint32_t* bits = GetBits();
    if (bits == nullptr)
        return;
    std::fill(bits, bits + static_cast<size_t>(mWidth) * mHeight, 0u);
    BitsChanged();
}

void MemoryImage::ClearRect(const TRect<int>& rect)
{
    uint32_t* bits = GetBits();
    for (int y = rect.mY; y < rect.mY + rect.mHeight; y++)
    {
        // Rows lie mWidth words apart, so a rectangle at x 2, y 1, width 3 clears words mWidth + 2
        // to mWidth + 4.
        uint32_t* row = bits + static_cast<size_t>(y) * mWidth;
        std::fill(row + rect.mX, row + rect.mX + rect.mWidth, 0u);
    }
    BitsChanged();
}

// ---- Derived data ----

static uint32_t ToNative(uint32_t pixel, const NativeDisplay* d)
{
    uint32_t a = pixel >> 24;
    // Premultiplying by a + 1 and shifting by 8 keeps c at alpha 255 and gives 0 at alpha 0. For
    // example, c = 200 with a = 127 gives 200 * 128 >> 8 = 100.
    uint32_t r = (((pixel >> 16) & 0xFF) * (a + 1)) >> 8;
    uint32_t g = (((pixel >> 8) & 0xFF) * (a + 1)) >> 8;
    uint32_t b = ((pixel & 0xFF) * (a + 1)) >> 8;
    // Only the channel's top bits are kept. For a 5-bit field, 100 >> 3 = 12 is then shifted into
    // place and masked.
    return a << 24 | (((r >> (8 - d->mRedBitCount)) << d->mRedShift) & static_cast<uint32_t>(d->mRedMask)) |
           (((g >> (8 - d->mGreenBitCount)) << d->mGreenShift) & static_cast<uint32_t>(d->mGreenMask)) |
           (((b >> (8 - d->mBlueBitCount)) << d->mBlueShift) & static_cast<uint32_t>(d->mBlueMask));
}

uint32_t* MemoryImage::GetNativeAlphaData(NativeDisplay* display)
{
    // The array is reused until BitsChanged, Palletize, DeleteNativeData or DeleteSWBuffers frees
    // it.
    if (mNativeAlphaData != nullptr)
        return mNativeAlphaData;

    CommitBits();
    // A palettised picture converts only its 256 entries, and readers index the result with
    // mPaletteIndices, as GetRLAdditiveData does.
    if (mPalette == nullptr)
    {
        const uint32_t* bits = GetBits();
        size_t count = static_cast<size_t>(mWidth) * mHeight;
        uint32_t* native = new uint32_t[count];
        for (size_t i = 0; i < count; i++)
            native[i] = ToNative(bits[i], display);
        mNativeAlphaData = native;
    }
    else
    {
        uint32_t* native = new uint32_t[256];
        for (int i = 0; i < 256; i++)
            native[i] = ToNative(mPalette[i], display);
        mNativeAlphaData = native;
    }
    return mNativeAlphaData;
}

// Writes one row of run-length bytes from per-pixel classes: each pixel gets the number of pixels left in
// its run, itself included, capped at 255.
template <typename ClassOf> static void FillRunLengthRow(uint8_t* out, int width, ClassOf classOf)
{
    if (width <= 0)
        return;
    // The row is walked right to left, so a pixel's count is one more than its right neighbour's
    // when both share a class. Classes 0,0,0,1,1 give 3,2,1,2,1.
    uint32_t remaining = 1;
    uint32_t nextClass = classOf(width - 1);
    out[width - 1] = 1;
    for (int x = width - 2; x >= 0; x--)
    {
        uint32_t cls = classOf(x);
        remaining = cls == nextClass ? remaining + 1 : 1;
        // A run of 300 writes 255 for its first 46 pixels and then 254 down to 1.
        out[x] = static_cast<uint8_t>(std::min<uint32_t>(remaining, 255));
        nextClass = cls;
    }
}

static uint32_t AlphaClass(uint32_t word)
{
    uint32_t a = word >> 24;
    return a == 0 ? 0 : (a == 255 ? 1 : 2);
}

uint8_t* MemoryImage::GetRLAlphaData()
{
    CommitBits();
    if (mRLAlphaData != nullptr)
        return mRLAlphaData;

    uint8_t* data = new uint8_t[static_cast<size_t>(mWidth) * mHeight];
    for (int y = 0; y < mHeight; y++)
    {
        size_t start = static_cast<size_t>(y) * mWidth;
        uint8_t* out = data + start;
        if (mPalette != nullptr)
        {
            const uint8_t* indices = mPaletteIndices + start;
            FillRunLengthRow(out, mWidth, [&](int x) { return AlphaClass(mPalette[indices[x]]); });
        }
        else
        {
            // ToNative keeps the top byte as alpha, so a purged picture's native words give the
            // same classes without rebuilding the 32-bit array.
            const uint32_t* words = (mNativeAlphaData != nullptr ? mNativeAlphaData : GetBits()) + start;
            FillRunLengthRow(out, mWidth, [&](int x) { return AlphaClass(words[x]); });
        }
    }
    mRLAlphaData = data;
    return mRLAlphaData;
}

uint8_t* MemoryImage::GetRLAdditiveData(NativeDisplay* display)
{
    if (mRLAdditiveData != nullptr)
        return mRLAdditiveData;

    // Classes come from premultiplied colour, so an alpha-0 pixel is always class 0, whatever
    // colour it stores.
    const uint32_t* native = GetNativeAlphaData(display);
    uint8_t* data = new uint8_t[static_cast<size_t>(mWidth) * mHeight];
    for (int y = 0; y < mHeight; y++)
    {
        size_t start = static_cast<size_t>(y) * mWidth;
        uint8_t* out = data + start;
        if (mPalette != nullptr)
        {
            const uint8_t* indices = mPaletteIndices + start;
            // For a palettised picture the native words are per palette entry, so they are reached
            // through each pixel's index.
            FillRunLengthRow(out, mWidth,
                             [&](int x) { return (native[indices[x]] & 0xFFFFFF) != 0 ? 1u : 0u; });
        }
        else
        {
            const uint32_t* words = native + start;
            FillRunLengthRow(out, mWidth, [&](int x) { return (words[x] & 0xFFFFFF) != 0 ? 1u : 0u; });
        }
    }
    mRLAdditiveData = data;
    return mRLAdditiveData;
}

// ---- Purging and buffers ----

void MemoryImage::PurgeBits()
{
    // The wish is recorded so that ReInit purges again.
    mPurgeBitsWanted = true;
    // In software mode the native data is built before mBits goes, because GetBits can later
    // rebuild pixels from it. In 3D mode nothing is purged until a texture exists.
    if (!mApp->Is3DAccelerated())
    {
        if (mBits == nullptr && mPaletteIndices == nullptr)
            return;
        GetNativeAlphaData(gVexaAppBase->mDDInterface);
    }
    else if (mTextureData == nullptr)
        return;

    delete[] mBits;
    mBits = nullptr;
    // The palette form is dropped only when a texture exists. In software mode it stays as the
    // picture's source.
    if (mTextureData != nullptr)
    {
        delete[] mPaletteIndices;
        mPaletteIndices = nullptr;
        delete[] mPalette;
        mPalette = nullptr;
    }
}

void MemoryImage::DeleteSWBuffers()
{
    // A picture held only as native data is first expanded into mBits; otherwise freeing the
    // native array would lose it.
    if (mBits == nullptr && mPaletteIndices == nullptr)
        GetBits();
    delete[] mNativeAlphaData;
    mNativeAlphaData = nullptr;
    delete[] mRLAdditiveData;
    mRLAdditiveData = nullptr;
    delete[] mRLAlphaData;
    mRLAlphaData = nullptr;
}

void MemoryImage::DeleteNativeData()
{
    if (mBits == nullptr && mPaletteIndices == nullptr)
        GetBits();
    // mRLAlphaData stays because its classes depend only on alpha. The additive runs come from
    // native words that depend on the display's format.
    delete[] mNativeAlphaData;
    mNativeAlphaData = nullptr;
    delete[] mRLAdditiveData;
    mRLAdditiveData = nullptr;
}

void MemoryImage::Delete3DBuffers()
{
    mApp->Remove3DData(this);
}

void MemoryImage::DeleteExtraBuffers()
{
    DeleteSWBuffers();
    Delete3DBuffers();
}

void MemoryImage::ReInit()
{
    // Palettising runs first, so a software purge then builds native data for the 256 palette
    // entries rather than for each pixel.
    if (mPaletteWanted)
        Palletize();
    if (mPurgeBitsWanted)
        PurgeBits();
}

// ---- Palettising ----

bool Quantize8Bit(const uint32_t* bits, int width, int height, uint8_t* indices, uint32_t* palette)
{
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (count == 0)
        return true;

    // sortedWords stays ascending for binary search, and sortedIndex gives each sorted word's
    // palette index.
    uint32_t sortedWords[256];
    uint8_t sortedIndex[256];
    int known = 1;
    sortedWords[0] = bits[0];
    sortedIndex[0] = 0;
    palette[0] = bits[0];
    indices[0] = 0;

    // Pictures that palettise have few colours in long runs: a pixel like the one before takes its index.
    uint32_t previous = bits[0];
    for (size_t i = 1; i < count; i++)
    {
        uint32_t p = bits[i];
        // A pixel equal to the one before it takes that pixel's index without a search.
        if (p == previous)
        {
            indices[i] = indices[i - 1];
            continue;
        }
        previous = p;
        int low = 0;
        int high = known - 1;
        bool found = false;
        // On a miss, low ends at the insertion point that keeps the words sorted.
        while (low <= high)
        {
            int middle = (low + high) / 2;
            if (p < sortedWords[middle])
                high = middle - 1;
            else if (p > sortedWords[middle])
                low = middle + 1;
            else
            {
                indices[i] = sortedIndex[middle];
                found = true;
                break;
            }
        }
        if (found)
            continue;
        // A 257th distinct word fails, leaving indices and palette partly written.
        if (known == 256)
            return false;
        // With sortedWords {5, 9} and p = 7, low is 1: 9 moves to slot 2, 7 goes to slot 1, and 7
        // gets palette index 2.
        std::memmove(sortedWords + low + 1, sortedWords + low, (known - low) * sizeof(uint32_t));
        std::memmove(sortedIndex + low + 1, sortedIndex + low, (known - low) * sizeof(uint8_t));
        sortedWords[low] = p;
        sortedIndex[low] = static_cast<uint8_t>(known);
        palette[known] = p;
        indices[i] = static_cast<uint8_t>(known);
        known++;
    }
    return true;
}

bool MemoryImage::Palletize()
{
    CommitBits();
    if (mPalette != nullptr)
        return true;
    if (GetBits() == nullptr)
        return false;

    mPaletteIndices = new uint8_t[static_cast<size_t>(mWidth) * mHeight];
    // Unused entries are cleared so that a scan of all 256 entries reads defined words.
    mPalette = new uint32_t[256]();
    // On success the 32-bit array and the per-pixel native data go, leaving the palette form. The
    // alpha run data stays valid because the pixels are unchanged.
    if (Quantize8Bit(mBits, mWidth, mHeight, mPaletteIndices, mPalette))
    {
        delete[] mBits;
        mBits = nullptr;
        delete[] mNativeAlphaData;
        mNativeAlphaData = nullptr;
        // The flag is remembered so that ReInit palettises again.
        mPaletteWanted = true;
        return true;
    }
    delete[] mPaletteIndices;
    mPaletteIndices = nullptr;
    delete[] mPalette;
    mPalette = nullptr;
    // With more than 256 distinct words the picture stays in mBits, and ReInit will not try again.
    mPaletteWanted = false;
    return false;
}
} // namespace Vexa
