// ImageFont: active layers, measuring and the bucketed drawing of glyphs.
#include "resources/ImageFont.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "ImageLib.h"
#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

namespace Vexa
{
// Guards the command pool and the bucket lists for the whole of DrawStringEx, because the queued
// commands live in these globals until the last one is drawn.
CritSect gRenderCritSec;
// Holds the commands of one DrawStringEx call, one for each character on each active layer.
RenderCommand gRenderCommandPool[kRenderCommandPoolSize];
// First and last command of each drawing-order bucket, so commands chain in the order they are
// issued and buckets are drawn from 0 up.
RenderCommand* gRenderHead[256];
RenderCommand* gRenderTail[256];

namespace
{
// Falls back to the global application when the data has no mApp.
VexaAppBase* AppOf(FontData* data)
{
    return data->mApp != nullptr ? data->mApp : gVexaAppBase;
}

// Sizes and positions come from descriptor numbers scaled by doubles; a value no int can hold is cut to the
// int range before it is truncated toward zero.
int ToInt(double value)
{
    // NaN is the only value unequal to itself, and it becomes 0. Otherwise, for example, 3e10
    // becomes INT_MAX and -2.7 becomes -2.
    if (value != value)
        return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

int ToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Exact, case-sensitive match, so callers compare upper-cased tags.
bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}
} // namespace

// ---- Active layers ----

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mBaseLayer(other.mBaseLayer), mGlyphImage(other.mGlyphImage), mOwnsImage(other.mOwnsImage)
{
    // Glyph rectangles are copied as they are. An owned scaled picture is copied again so that
    // each active layer deletes only its own, while a shared layer picture stays shared.
    std::copy(std::begin(other.mGlyphRects), std::end(other.mGlyphRects), std::begin(mGlyphRects));
    if (mOwnsImage && other.mGlyphImage != nullptr)
    {
        VexaAppBase* app = other.mBaseLayer != nullptr ? AppOf(other.mBaseLayer->mFontData) : gVexaAppBase;
        mGlyphImage = app->CopyImage(other.mGlyphImage);
    }
}

// Only scaled pictures made in GenerateActiveFontLayers are owned. The layer's own image belongs
// to the font data.
ActiveFontLayer::~ActiveFontLayer()
{
    if (mOwnsImage)
        delete mGlyphImage;
}

// ---- Construction ----

ImageFont::ImageFont(VexaAppBase* app, const std::string& descriptorPath)
    : mFontData(new FontData()), mPointSize(0), mActiveListValid(false), mScale(1.0),
      mWhiteGlyphImages(false), mHeightLine(0)
{
    // The reference is taken before loading, so this font holds the count of 1. A failed load
    // shows only as mLoaded being false, which later calls check.
    mFontData->Ref();
    mFontData->Load(app, descriptorPath);
    // The font starts at the descriptor's default point size before the active layers are chosen.
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveFontLayers();
    mActiveListValid = true;
}

ImageFont::ImageFont(Image* image, const std::string& widthFile)
    : mFontData(new FontData()), mPointSize(0), mActiveListValid(false), mScale(1.0),
      mWhiteGlyphImages(false), mHeightLine(0)
{
    // Same order as the descriptor constructor, with one layer built from the picture and width
    // file.
    mFontData->Ref();
    mFontData->LoadLegacy(image, widthFile);
    mPointSize = mFontData->mDefaultPointSize;
    GenerateActiveFontLayers();
    mActiveListValid = true;
}

// Shares the loaded data and adds a reference. Active layers are copied only while valid, and
// otherwise the next Prepare rebuilds them.
ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mFontData(other.mFontData), mPointSize(other.mPointSize), mTags(other.mTags),
      mActiveListValid(other.mActiveListValid), mScale(other.mScale),
      mWhiteGlyphImages(other.mWhiteGlyphImages), mHeightLine(other.mHeightLine)
{
    mFontData->Ref();
    if (mActiveListValid)
        for (const ActiveFontLayer& active : other.mActiveLayers)
            mActiveLayers.emplace_back(active);
}

// Active layers are released before the reference that keeps their mBaseLayer targets alive.
ImageFont::~ImageFont()
{
    mActiveLayers.clear();
    mFontData->DeRef();
}

Font* ImageFont::Duplicate()
{
    return new ImageFont(*this);
}

// ---- Settings ----

void ImageFont::SetPointSize(int pointSize)
{
    // No range check. The active layers are rebuilt lazily on the next Prepare.
    mPointSize = pointSize;
    mActiveListValid = false;
}

int ImageFont::GetPointSize()
{
    return mPointSize;
}

void ImageFont::SetScale(double scale)
{
    mScale = scale;
    mActiveListValid = false;
}

int ImageFont::GetDefaultPointSize()
{
    return mFontData->mDefaultPointSize;
}

// Tags are matched in upper case, so "Bold" and "BOLD" are the same tag. A repeat returns false
// and changes nothing.
bool ImageFont::AddTag(const std::string& tag)
{
    if (HasTag(tag))
        return false;
    mTags.push_back(StringToUpper(tag));
    mActiveListValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    const auto it = std::find(mTags.begin(), mTags.end(), StringToUpper(tag));
    if (it == mTags.end())
        return false;
    mTags.erase(it);
    mActiveListValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag)
{
    return Contains(mTags, StringToUpper(tag));
}

// Returns an empty string when Dereference finds nothing for the name.
std::string ImageFont::GetDefine(const std::string& name)
{
    DataElement* define = mFontData->Dereference(name);
    return define == nullptr ? std::string() : mFontData->DataElementToString(define);
}

// Every measuring and drawing path calls this first, so changes to size, scale or tags take effect
// there.
void ImageFont::Prepare()
{
    if (!mActiveListValid)
    {
        GenerateActiveFontLayers();
        mActiveListValid = true;
    }
}

// Descriptor line of the height command of the tallest active layer, or 0 when no command set it.
int ImageFont::HeightLine()
{
    Prepare();
    return mHeightLine;
}

// ---- Active layers ----

void ImageFont::GenerateActiveFontLayers()
{
    // Unloaded data leaves the active layers and metrics as they already are.
    if (!mFontData->mLoaded)
        return;
    mActiveLayers.clear();
    mAscent = 0;
    mAscentPadding = 0;
    mHeight = 0;
    mHeightLine = 0;
    mLineSpacingOffset = 0;
    bool first = true;
    // Pixels all scaled glyph pictures of the font may take together.
    int64_t pixelBudget = ImageLib::MAX_IMAGE_PIXELS;
    // Layers are taken in descriptor order, and that order decides ties in AddMetrics.
    for (FontLayer& layer : mFontData->mLayers)
    {
        // A max of -1 disables the upper bound. For example, a layer with range 10 to 20 is
        // skipped at point size 24.
        if (mPointSize < layer.mMinPointSize ||
            (mPointSize > layer.mMaxPointSize && layer.mMaxPointSize != -1))
            continue;
        // Every required tag must be among the font's tags, and none of the font's tags may be
        // excluded by the layer.
        bool tagsFit = true;
        for (const std::string& tag : layer.mRequiredTags)
            tagsFit = tagsFit && Contains(mTags, tag);
        for (const std::string& tag : mTags)
            tagsFit = tagsFit && !Contains(layer.mExcludedTags, tag);
        if (!tagsFit)
            continue;

        mActiveLayers.emplace_back();
        ActiveFontLayer& active = mActiveLayers.back();
        active.mBaseLayer = &layer;
        double layerSize = 1.0;
        double targetSize = mScale;
        Image* layerImage = layer.mImage;
        // Unscaled: the layer's picture and rectangles are used directly, with nothing allocated.
        if (mScale == 1.0 && (layer.mPointSize == 0 || layer.mPointSize == mPointSize))
        {
            active.mGlyphImage = layerImage;
            active.mOwnsImage = false;
            for (int i = 0; i < 256; i++)
                active.mGlyphRects[i] = layer.mCharData[i].mImageRect;
        }
        else
        {
            // Point-sized layers scale by mPointSize times mScale over their own size, and others
            // by mScale alone. For example, layer size 12, font size 18 and scale 1 give 1.5, so a
            // 10x16 glyph becomes 15x24.
            if (layer.mPointSize != 0)
            {
                layerSize = layer.mPointSize;
                targetSize = mPointSize * mScale;
            }
            // Scaled glyphs are packed left to right in a new strip at y 0. The 64-bit running x
            // cannot overflow over 256 widths.
            int64_t x = 0;
            int maxHeight = 0;
            bool drawable = true;
            for (int i = 0; i < 256; i++)
            {
                const TRect<int>& src = layer.mCharData[i].mImageRect;
                const int w = ToInt(src.mWidth * targetSize / layerSize);
                const int h = ToInt(src.mHeight * targetSize / layerSize);
                // A negative scaled size, from a negative factor or rectangle, makes the whole
                // layer undrawable.
                drawable = drawable && w >= 0 && h >= 0;
                active.mGlyphRects[i] = TRect<int>(ToInt(x), 0, w, h);
                x += w;
                maxHeight = std::max(maxHeight, h);
            }
            // A picture too large to allocate (an absurd point size or scale, or too many layers) is not
            // made: such glyphs are measured but not drawn.
            if (!drawable || !ImageLib::IsAcceptableSize(std::max<int64_t>(x, 1), std::max(maxHeight, 1)) ||
                x * maxHeight > pixelBudget)
            {
                for (TRect<int>& rect : active.mGlyphRects)
                    rect = TRect<int>();
                active.mGlyphImage = nullptr;
                active.mOwnsImage = false;
                // An undrawable layer still counts in the font's metrics and widths.
                AddMetrics(layer, targetSize / layerSize, first);
                first = false;
                continue;
            }
            // The budget is shared by every scaled layer of this rebuild, so later layers may fall
            // back to undrawn ones.
            pixelBudget -= x * maxHeight;
            MemoryImage* scaled = new MemoryImage(AppOf(mFontData));
            scaled->Create(ToInt(x), maxHeight);
            // Without a source picture the strip is still made but left blank.
            if (layerImage != nullptr)
            {
                Graphics g(scaled);
                for (int i = 0; i < 256; i++)
                    g.DrawImage(layerImage, active.mGlyphRects[i], layer.mCharData[i].mImageRect);
            }
            // Sets every pixel's colour bits to white and keeps the top byte (alpha in 0xAARRGGBB
            // packing), so colorized drawing shows the command colour. Only scaled strips get
            // this.
            if (mWhiteGlyphImages)
            {
                uint32_t* bits = scaled->GetBits();
                const size_t count =
                    static_cast<size_t>(scaled->mWidth) * static_cast<size_t>(scaled->mHeight);
                for (size_t i = 0; i < count; i++)
                    bits[i] |= 0x00FFFFFFu;
                scaled->BitsChanged();
            }
            scaled->Palletize();
            active.mGlyphImage = scaled;
            active.mOwnsImage = true;
        }

        AddMetrics(layer, targetSize / layerSize, first);
        first = false;
    }
}

// Merges a layer into the font metrics: the largest ascent and height and the largest line spacing
// offset, and the smallest ascent padding. The first layer seeds padding and spacing. For example,
// paddings 4 then 2 give 2. Ascent starts at 0, so negative ascents never lower it.
void ImageFont::AddMetrics(const FontLayer& layer, double factor, bool first)
{
    const int height = layer.mHeight != 0 ? layer.mHeight : layer.mDefaultHeight;
    const int scaledHeight = ToInt(height * factor);
    mAscent = std::max(mAscent, ToInt(layer.mAscent * factor));
    if (first || scaledHeight > mHeight)
        mHeightLine = layer.mHeight != 0 ? layer.mHeightLine : layer.mDefaultHeightLine;
    mHeight = std::max(mHeight, scaledHeight);
    const int padding = ToInt(layer.mAscentPadding * factor);
    const int lineSpacing = ToInt(layer.mLineSpacingOffset * factor);
    mAscentPadding = first ? padding : std::min(mAscentPadding, padding);
    mLineSpacingOffset = first ? lineSpacing : std::max(mLineSpacingOffset, lineSpacing);
}

// ---- Measuring ----

int ImageFont::CharWidthKern(char c, char prev)
{
    // Takes the widest result over active layers, each being the glyph's advance plus the layer
    // spacing and the kerning from the previous character. For example, width 10, spacing 1,
    // kerning -2 and a factor of 1.5 give 15 + ToInt(-1.5) = 14. With no active layers the result
    // is 0.
    Prepare();
    const double target = mPointSize * mScale;
    const uint8_t code = mFontData->mCharMap[static_cast<uint8_t>(c)];
    // A null previous character, or one mapped to code 0, adds no spacing or kerning.
    const uint8_t previous = prev != 0 ? mFontData->mCharMap[static_cast<uint8_t>(prev)] : 0;
    int64_t best = INT64_MIN;
    for (ActiveFontLayer& active : mActiveLayers)
    {
        const FontLayer& layer = *active.mBaseLayer;
        const int width = layer.mCharData[code].mWidth;
        const int64_t kerning =
            static_cast<int64_t>(layer.mSpacing) + layer.mCharData[previous].mKerningOffsets[code];
        int advance;
        int spacing = 0;
        if (layer.mPointSize != 0)
        {
            advance = ToInt(width * target / layer.mPointSize);
            if (previous != 0)
                spacing = ToInt(static_cast<double>(kerning) * target / layer.mPointSize);
        }
        else
        {
            advance = ToInt(width * mScale);
            if (previous != 0)
                spacing = ToInt(static_cast<double>(kerning) * mScale);
        }
        best = std::max(best, static_cast<int64_t>(advance) + spacing);
    }
    return best == INT64_MIN ? 0 : ToInt(best);
}

int ImageFont::CharWidth(char c)
{
    return CharWidthKern(c, 0);
}

// Sums in 64 bits and clamps once, so a long string saturates instead of wrapping.
int ImageFont::StringWidth(const std::string& text)
{
    int64_t width = 0;
    char previous = 0;
    for (char c : text)
    {
        width += CharWidthKern(c, previous);
        previous = c;
    }
    return ToInt(width);
}

// ---- Drawing ----

void ImageFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color,
                           const TRect<int>& clipRect)
{
    DrawStringEx(g, x, y, text, color, &clipRect, nullptr, nullptr);
}

void ImageFont::DrawStringEx(Graphics* g, int x, int y, const std::string& text, const Color& color,
                             const TRect<int>*, std::list<TRect<int>>* drawnAreas, int* width)
{
    // The bucket lists are emptied before the early return, so no stale chain from an earlier call
    // survives.
    AutoCrit lock(gRenderCritSec);
    std::fill(std::begin(gRenderHead), std::end(gRenderHead), nullptr);
    std::fill(std::begin(gRenderTail), std::end(gRenderTail), nullptr);
    if (drawnAreas != nullptr)
        drawnAreas->clear();
    // Unloaded data draws nothing and reports width 0. drawnAreas has already been cleared.
    if (!mFontData->mLoaded)
    {
        if (width != nullptr)
            *width = 0;
        return;
    }
    Prepare();
    // Colorizing is forced on so each glyph is tinted by its command colour. The caller's setting
    // is restored at the end.
    const bool colorize = g->GetColorizeImages();
    g->SetColorizeImages(true);

    int64_t penX = x;
    int used = 0;
    for (size_t i = 0; i < text.size(); i++)
    {
        const uint8_t c = mFontData->mCharMap[static_cast<uint8_t>(text[i])];
        // Kerning is read from the current glyph's row at the next character's mapped code. The
        // last character has none.
        const uint8_t next = i + 1 < text.size() ? mFontData->mCharMap[static_cast<uint8_t>(text[i + 1])] : 0;
        // The pen moves to the farthest point any layer's pen reaches for this character.
        int64_t charEnd = penX;
        for (ActiveFontLayer& active : mActiveLayers)
        {
            const FontLayer& layer = *active.mBaseLayer;
            const CharData& glyph = layer.mCharData[c];
            int64_t layerPen = penX;
            double factor = mScale;
            if (layer.mPointSize != 0)
                factor *= static_cast<double>(mPointSize) / static_cast<double>(layer.mPointSize);
            const int64_t offsetX = static_cast<int64_t>(layer.mOffset.mX) + glyph.mOffset.mX;
            // y is the baseline. The glyph's top lies at the layer ascent, minus the layer and
            // glyph offsets, above it, scaled like the advance.
            const int64_t rise = static_cast<int64_t>(layer.mAscent) - layer.mOffset.mY - glyph.mOffset.mY;
            const int64_t kerning =
                next != 0 ? static_cast<int64_t>(layer.mSpacing) + glyph.mKerningOffsets[next] : 0;
            int64_t cornerX;
            int64_t cornerY;
            int64_t advance;
            int64_t spacing;
            if (factor != 1.0)
            {
                cornerX = layerPen + ToInt(static_cast<double>(offsetX) * factor);
                cornerY = y - static_cast<int64_t>(ToInt(static_cast<double>(rise) * factor));
                advance = ToInt(glyph.mWidth * factor);
                spacing = next != 0 ? ToInt(static_cast<double>(kerning) * factor) : 0;
            }
            else
            {
                cornerX = layerPen + offsetX;
                cornerY = y - rise;
                advance = glyph.mWidth;
                spacing = kerning;
            }
            // Each channel is given*mult/255+add, clamped to 0..255. For example, 200, 128 and 10
            // give 100+10 = 110.
            const auto channel = [](int given, int mult, int add) {
                return static_cast<int>(
                    std::clamp<int64_t>(static_cast<int64_t>(given) * mult / 255 + add, 0, 255));
            };
            const Color glyphColor(channel(color.mRed, layer.mColorMult.mRed, layer.mColorAdd.mRed),
                                   channel(color.mGreen, layer.mColorMult.mGreen, layer.mColorAdd.mGreen),
                                   channel(color.mBlue, layer.mColorMult.mBlue, layer.mColorAdd.mBlue),
                                   channel(color.mAlpha, layer.mColorMult.mAlpha, layer.mColorAdd.mAlpha));
            const int64_t order = static_cast<int64_t>(layer.mBaseOrder) + glyph.mOrder;
            // Once the pool is full no more commands are queued, and the break comes before this
            // layer moves the pen.
            if (used >= kRenderCommandPoolSize)
                break;
            RenderCommand& command = gRenderCommandPool[used++];
            command.mImage = active.mGlyphImage;
            command.mDest = TPoint<int>(ToInt(cornerX), ToInt(cornerY));
            command.mSrc = active.mGlyphRects[c];
            command.mMode = layer.mDrawMode;
            command.mColor = glyphColor;
            command.mNext = nullptr;
            // Order is shifted by 128 into 0..255 and clamped. For example, -3 gives bucket 125
            // and 300 gives 255.
            const int bucket = static_cast<int>(std::clamp<int64_t>(order + 128, 0, 255));
            if (gRenderTail[bucket] != nullptr)
                gRenderTail[bucket]->mNext = &command;
            else
                gRenderHead[bucket] = &command;
            gRenderTail[bucket] = &command;
            // One rectangle per queued command, at its corner with its source size, so undrawn
            // layers report empty areas.
            if (drawnAreas != nullptr)
                drawnAreas->push_back(
                    TRect<int>(cornerX, cornerY, command.mSrc.mWidth, command.mSrc.mHeight));
            layerPen += advance + spacing;
            charEnd = std::max(charEnd, layerPen);
        }
        penX = charEnd;
    }
    if (width != nullptr)
        *width = ToInt(penX - x);

    const Color savedColor = g->GetColor();
    // Buckets are drawn from lowest order up and in issue order within a bucket, so higher orders
    // paint on top.
    for (int bucket = 0; bucket < 256; bucket++)
        for (RenderCommand* command = gRenderHead[bucket]; command != nullptr; command = command->mNext)
        {
            const int savedMode = g->GetDrawMode();
            // Mode -1 keeps the context's own mode. Each command's mode is undone right after it
            // is drawn.
            if (command->mMode != -1)
                g->SetDrawMode(command->mMode);
            g->SetColor(command->mColor);
            // Commands of undrawable layers carry no picture and are skipped here.
            if (command->mImage != nullptr)
                g->DrawImage(command->mImage, command->mDest.mX, command->mDest.mY, command->mSrc);
            g->SetDrawMode(savedMode);
        }
    g->SetColor(savedColor);
    g->SetColorizeImages(colorize);
}
} // namespace Vexa
