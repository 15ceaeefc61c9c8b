// FontData: descriptor commands and the legacy width files.
#include "resources/FontData.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "MacFile.h"
#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "display/DDImage.h"
#include "graphics/Image.h"
#include "graphics/MemoryImage.h"

namespace Vexa
{
// Every kerning entry starts at 0, so a pair without a LayerSetKerningPairs value has no offset.
CharData::CharData() : mWidth(0), mOrder(0)
{
    std::memset(mKerningOffsets, 0, sizeof(mKerningOffsets));
}

// mDrawMode and both point-size limits start at -1. LayerSetDrawMode accepts only 0 or 1, so -1
// means the mode was never set.
FontLayer::FontLayer(FontData* fontData)
    : mFontData(fontData), mColorMult(255, 255, 255, 255), mColorAdd(0, 0, 0, 0), mDrawMode(-1), mSpacing(0),
      mMinPointSize(-1), mMaxPointSize(-1), mPointSize(0), mAscent(0), mAscentPadding(0), mHeight(0),
      mDefaultHeight(0), mHeightLine(0), mDefaultHeightLine(0), mLineSpacingOffset(0), mBaseOrder(0)
{
}

// Each byte maps to itself until SetCharMap or LoadLegacy changes entries.
FontData::FontData() : mLoaded(false), mRefCount(0), mApp(nullptr), mDefaultPointSize(0)
{
    for (int i = 0; i < 256; i++)
        mCharMap[i] = static_cast<uint8_t>(i);
}

// FontData owns every define, including those built by CreateHorzSpanRectList, and deletes them
// here.
FontData::~FontData()
{
    for (auto& [name, element] : mDefines)
        delete element;
    mDefines.clear();
}

void FontData::Ref()
{
    mRefCount++;
}

void FontData::DeRef()
{
    // The object deletes itself, so it must live on the heap. A DeRef with no earlier Ref takes
    // the count from 0 to -1 and deletes it at once.
    if (--mRefCount <= 0)
        delete this;
}

bool FontData::Error(const std::string& text)
{
    // Without an app nothing is shown. mError is not written here either, because the base Error
    // is not called.
    if (mApp == nullptr)
        return false;
    std::string message = mErrorHeader + text;
    if (!mCurrentLine.empty())
        message += " on Line " + StrFormat("%d:\r\n\r\n", mCurrentLineNum) + mCurrentLine;
    mApp->Popup(message);
    return false;
}

bool FontData::Load(VexaAppBase* app, const std::string& path)
{
    // Only a FontData that has not loaded may load. A failed load leaves mLoaded false, so a later
    // call reads again on top of the layers and defines already created.
    if (mLoaded)
        return false;
    mApp = app;
    mCurrentLine.clear();
    mErrorHeader = "Font Descriptor Error in " + path + "\r\n";
    mSourcePath = path;
    // The return value says only that loading was attempted; mLoaded tells whether every command
    // succeeded.
    mLoaded = LoadDescriptor(path);
    return true;
}

bool FontData::DataToLayer(DataElement* source, FontLayer** layer)
{
    *layer = nullptr;
    if (source->mIsList)
        return false;
    // Layer names are matched upper-cased, as CreateLayer stores them through name(). They are not
    // looked up among the defines.
    const auto it = mLayerMap.find(StringToUpper(static_cast<SingleDataElement*>(source)->mString));
    if (it == mLayerMap.end())
        return Error("Undefined Layer");
    *layer = it->second;
    return true;
}

bool FontData::GetColorFromDataElement(DataElement* element, Color& color)
{
    if (element->mIsList)
    {
        std::vector<double> values;
        // The list must resolve to exactly four numbers. Each is scaled by 255 and truncated, so
        // (1, 0.5, 0, 1) gives 255, 127, 0 and 255.
        if (!DataToDoubleVector(element, &values) || values.size() != 4)
            return false;
        // Components are not limited to 0..255; only numbers no int can hold are cut to the int range.
        const auto component = [](double value)
        {
            return static_cast<int>(
                std::clamp(value * 255.0, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
        };
        color = Color(component(values[0]), component(values[1]), component(values[2]), component(values[3]));
        return true;
    }
    int packed = 0;
    // A single element must be an integer literal. A defined name is not resolved here, so it
    // fails.
    if (!StringToInt(static_cast<SingleDataElement*>(element)->mString, &packed))
        return false;
    color = Color(packed);
    return true;
}

// ---- Commands ----

namespace
{
// The checks of one command: which parameter errors it ran into.
struct CommandErrors
{
    // Set when the parameter count is wrong. It is reported before the other two errors.
    bool mCount = false;
    // Set by any parameter that has the wrong form or cannot be resolved.
    bool mType = false;
    // Set when two lists that must pair up differ in length.
    bool mSize = false;
};

// How deep lists nest in the element, counted up to the limit.
int Depth(const DataElement* element, int limit)
{
    // A single element is 0 deep, (a) is 1 and ((a)) is 2. Recursion stops at the limit, so the
    // result never exceeds it.
    if (!element->mIsList || limit <= 0)
        return 0;
    int deepest = 0;
    for (const DataElement* child : static_cast<const ListDataElement*>(element)->mElements)
        deepest = std::max(deepest, Depth(child, limit - 1));
    return deepest + 1;
}

// Exactly one byte. A character encoded in several bytes does not count.
bool IsChar(const std::string& text)
{
    return text.size() == 1;
}

uint8_t CharIndex(const std::string& text)
{
    // The cast makes bytes above 127 index entries 128 to 255 rather than negative ones. The text
    // must not be empty.
    return static_cast<uint8_t>(text[0]);
}
} // namespace

bool FontData::HandleCommand(const ListDataElement& params)
{
    // ParseDescriptorLine guarantees that p[0] is a single element. The parameters arrive as
    // written, unresolved.
    const std::vector<DataElement*>& p = params.mElements;
    const std::string command = static_cast<SingleDataElement*>(p[0])->mString;
    const size_t count = p.size();
    CommandErrors errors;

    // Parameter readers; each failure marks the type error.
    const auto name = [&](size_t i, std::string* out)
    {
        // The assignment sets the flag, and its negation returns false. Every reader below uses
        // the same idiom.
        if (p[i]->mIsList)
            return !(errors.mType = true);
        *out = StringToUpper(static_cast<SingleDataElement*>(p[i])->mString);
        return true;
    };
    // Only literals are read; a defined name is not a valid integer here.
    const auto integer = [&](size_t i, int* out)
    {
        if (p[i]->mIsList || !StringToInt(static_cast<SingleDataElement*>(p[i])->mString, out))
            return !(errors.mType = true);
        return true;
    };
    const auto layer = [&](size_t i, FontLayer** out)
    {
        if (!DataToLayer(p[i], out))
            return !(errors.mType = true);
        return true;
    };
    const auto strings = [&](size_t i, std::vector<std::string>* out)
    {
        if (!DataToStringVector(p[i], out))
            return !(errors.mType = true);
        return true;
    };
    const auto ints = [&](size_t i, std::vector<int>* out)
    {
        if (!DataToIntVector(p[i], out))
            return !(errors.mType = true);
        return true;
    };
    const auto list = [&](size_t i, ListDataElement* out)
    {
        if (!DataToList(p[i], out))
            return !(errors.mType = true);
        return true;
    };
    const auto colour = [&](size_t i, Color* out)
    {
        if (!GetColorFromDataElement(p[i], *out))
            return !(errors.mType = true);
        return true;
    };
    // Comparison ignores case, so "define" and "DEFINE" both match.
    const auto is = [&](const char* candidate) { return strcasecmp(command.c_str(), candidate) == 0; };
    const auto expect = [&](size_t wanted)
    {
        // The count includes the command name, so expect(3) means two parameters.
        if (count != wanted)
            errors.mCount = true;
        return count == wanted;
    };
    // A layer and one integer: the many commands that set one number of a layer.
    const auto layerInt = [&](int FontLayer::*field)
    {
        FontLayer* target;
        int value;
        // Short-circuiting keeps p[1] and p[2] from being read when the count is wrong.
        if (expect(3) && layer(1, &target) && integer(2, &value))
            target->*field = value;
    };
    // A layer, a list of characters and a matching list of values applied per character.
    const auto perChar = [&](auto apply)
    {
        FontLayer* target;
        std::vector<std::string> chars;
        // The value list is parameter 3. Each apply reads it itself, because its type differs from
        // command to command.
        if (!expect(4) || !layer(1, &target) || !strings(2, &chars))
            return;
        apply(target, chars);
    };

    if (is("Define"))
    {
        std::string defineName;
        if (expect(3) && name(1, &defineName))
        {
            // The name must not look like a literal, so "Define 5 x" is refused.
            if (IsImmediate(static_cast<SingleDataElement*>(p[1])->mString))
                errors.mType = true;
            else
            {
                const auto existing = mDefines.find(defineName);
                if (existing != mDefines.end())
                {
                    // The old value is deleted first. Copies handed out earlier are separate
                    // objects and are unaffected. After this, "Define X X" finds no X and stores
                    // the word X itself.
                    delete existing->second;
                    mDefines.erase(existing);
                }
                if (p[2]->mIsList)
                {
                    ListDataElement* values = new ListDataElement();
                    // Names inside the list are resolved now, so later redefining them does not
                    // change this value. GetValues has already reported its failure, so the
                    // command ends without the generic message.
                    if (!GetValues(static_cast<ListDataElement*>(p[2]), values))
                    {
                        delete values;
                        return false;
                    }
                    // Defines built from defines could nest without end, one level per command.
                    if (Depth(values, kMaxListDepth + 1) > kMaxListDepth)
                    {
                        delete values;
                        errors.mType = true;
                    }
                    else
                        mDefines[defineName] = values;
                }
                else
                {
                    DataElement* defined = Dereference(static_cast<SingleDataElement*>(p[2])->mString);
                    // A defined name copies its value. Anything else, such as a number, a quoted
                    // text or an unknown word, is stored as written, quotes included.
                    mDefines[defineName] = defined != nullptr ? defined->Duplicate() : p[2]->Duplicate();
                }
            }
        }
    }
    else if (is("CreateHorzSpanRectList"))
    {
        std::string listName;
        std::vector<int> rect;
        std::vector<int> widths;
        if (expect(4) && name(1, &listName) && ints(2, &rect) && ints(3, &widths))
        {
            // The rectangle's width, rect[2], is not used. For rect (10, 20, 0, 30) and widths (5,
            // 7), the result is (10, 20, 5, 30) and (15, 20, 7, 30).
            if (rect.size() != 4)
                errors.mType = true;
            else
            {
                ListDataElement* rects = new ListDataElement();
                // The running offset is 64-bit, so summing widths cannot overflow before the range
                // check.
                int64_t x = 0;
                for (int width : widths)
                {
                    const int64_t left = rect[0] + x;
                    if (left < INT_MIN || left > INT_MAX)
                    {
                        errors.mType = true;
                        break;
                    }
                    ListDataElement* one = new ListDataElement();
                    for (int value : {static_cast<int>(left), rect[1], width, rect[3]})
                        one->mElements.push_back(new SingleDataElement(StrFormat("%d", value)));
                    rects->mElements.push_back(one);
                    x += width;
                }
                // A left edge outside the int range discards every rectangle, and the define is
                // left as it was.
                if (errors.mType)
                    delete rects;
                else
                {
                    const auto existing = mDefines.find(listName);
                    if (existing != mDefines.end())
                        delete existing->second;
                    mDefines[listName] = rects;
                }
            }
        }
    }
    else if (is("SetDefaultPointSize"))
    {
        int size;
        if (expect(2) && integer(1, &size))
            mDefaultPointSize = size;
    }
    else if (is("SetCharMap"))
    {
        std::vector<std::string> from;
        std::vector<std::string> to;
        if (expect(3) && strings(1, &from) && strings(2, &to))
        {
            // Pairs are matched by position: ("a", "b") and ("A", "B") make a read as A and b read
            // as B.
            if (from.size() != to.size())
                errors.mSize = true;
            else
                for (size_t i = 0; i < from.size(); i++)
                {
                    if (!IsChar(from[i]) || !IsChar(to[i]))
                    {
                        // An entry that is not a single character is skipped, but the entries
                        // after it are still applied before the error is reported.
                        errors.mType = true;
                        continue;
                    }
                    mCharMap[CharIndex(from[i])] = CharIndex(to[i]);
                }
        }
    }
    else if (is("CreateLayer") || is("CreateLayerFrom"))
    {
        const bool from = is("CreateLayerFrom");
        std::string layerName;
        FontLayer* source = nullptr;
        if (expect(from ? 3 : 2) && name(1, &layerName) && (!from || layer(2, &source)))
        {
            // CreateLayerFrom copies every setting of the source layer, including its tags and
            // character data.
            if (from)
                mLayers.push_back(*source);
            else
                mLayers.emplace_back(this);
            // A duplicate name still adds the layer to mLayers, but the map keeps the first layer.
            // The error is shown, yet the command succeeds and loading goes on.
            if (!mLayerMap.insert({layerName, &mLayers.back()}).second)
                Error("Layer Already Exists");
        }
    }
    else if (is("LayerRequireTags") || is("LayerExcludeTags"))
    {
        FontLayer* target;
        std::vector<std::string> tags;
        if (expect(3) && layer(1, &target) && strings(2, &tags))
            for (const std::string& tag : tags)
                (is("LayerRequireTags") ? target->mRequiredTags : target->mExcludedTags)
                    .push_back(StringToUpper(tag));
    }
    else if (is("LayerPointRange"))
    {
        FontLayer* target;
        int low;
        int high;
        if (expect(4) && layer(1, &target) && integer(2, &low) && integer(3, &high))
        {
            target->mMinPointSize = low;
            target->mMaxPointSize = high;
        }
    }
    else if (is("LayerSetPointSize"))
        layerInt(&FontLayer::mPointSize);
    else if (is("LayerSetHeight"))
    {
        FontLayer* target;
        int value;
        if (expect(3) && layer(1, &target) && integer(2, &value))
        {
            target->mHeight = value;
            // The value is stored together with the line of the command that set it.
            target->mHeightLine = mCurrentLineNum;
        }
    }
    else if (is("LayerSetImage"))
    {
        FontLayer* target;
        std::string file;
        if (expect(3) && layer(1, &target))
        {
            if (!DataToString(p[2], &file))
                errors.mType = true;
            else
            {
                // The file is taken relative to the descriptor's folder. An empty name from
                // PathNamedIn is reported as outside the data folder and stops the file.
                const std::string path = GetPathFrom(file, GetFileDir(mSourcePath, false));
                const std::string picture = PathNamedIn(mSourcePath, path);
                if (picture.empty())
                    return Error("Path outside the data folder: " + path);
                bool isNew = false;
                SharedImageRef image;
                if (mApp != nullptr)
                    image = mApp->GetSharedImage(picture, "", &isNew);
                DDImage* loaded = image;
                // Without an app no image is fetched, so this error is reported.
                if (loaded == nullptr)
                    return Error("Failed to Load Image");
                // Palletize runs only when this call created the shared image.
                if (isNew)
                    loaded->Palletize();
                target->mImage = image;
            }
        }
    }
    else if (is("LayerSetDrawMode"))
    {
        FontLayer* target;
        int mode;
        if (expect(3) && layer(1, &target) && integer(2, &mode))
        {
            // Only 0 and 1 are accepted.
            if (mode != 0 && mode != 1)
                errors.mType = true;
            else
                target->mDrawMode = mode;
        }
    }
    else if (is("LayerSetColorMult") || is("LayerSetColorAdd"))
    {
        FontLayer* target;
        Color value;
        if (expect(3) && layer(1, &target) && colour(2, &value))
            (is("LayerSetColorMult") ? target->mColorMult : target->mColorAdd) = value;
    }
    else if (is("LayerSetAscent"))
        layerInt(&FontLayer::mAscent);
    else if (is("LayerSetAscentPadding"))
        layerInt(&FontLayer::mAscentPadding);
    else if (is("LayerSetLineSpacingOffset"))
        layerInt(&FontLayer::mLineSpacingOffset);
    else if (is("LayerSetOffset"))
    {
        FontLayer* target;
        std::vector<int> offset;
        if (expect(3) && layer(1, &target) && ints(2, &offset))
        {
            // Exactly two integers, x and y, are accepted.
            if (offset.size() != 2)
                errors.mType = true;
            else
                target->mOffset = TPoint<int>(offset[0], offset[1]);
        }
    }
    else if (is("LayerSetCharWidths") || is("LayerSetCharOrders"))
    {
        const bool widths = is("LayerSetCharWidths");
        perChar(
            [&](FontLayer* target, const std::vector<std::string>& chars)
            {
                std::vector<int> values;
                if (!ints(3, &values))
                    return;
                if (values.size() != chars.size())
                {
                    errors.mSize = true;
                    return;
                }
                for (size_t i = 0; i < chars.size(); i++)
                {
                    if (!IsChar(chars[i]))
                    {
                        errors.mType = true;
                        continue;
                    }
                    CharData& glyph = target->mCharData[CharIndex(chars[i])];
                    (widths ? glyph.mWidth : glyph.mOrder) = values[i];
                }
            });
    }
    else if (is("LayerSetSpacing"))
        layerInt(&FontLayer::mSpacing);
    else if (is("LayerSetImageMap"))
    {
        // Errors raised inside the lambda cannot end HandleCommand directly. stop makes the
        // command fail after its message, without the generic ones.
        bool stop = false;
        perChar(
            [&](FontLayer* target, const std::vector<std::string>& chars)
            {
                ListDataElement rects;
                if (!list(3, &rects))
                    return;
                if (rects.mElements.size() != chars.size())
                {
                    errors.mSize = true;
                    return;
                }
                Image* image = target->mImage;
                // LayerSetImage must come first, because the rectangles are checked against the
                // picture.
                if (image == nullptr)
                {
                    stop = true;
                    Error("Layer image not set");
                    return;
                }
                for (size_t i = 0; i < chars.size(); i++)
                {
                    std::vector<int> rect;
                    if (!IsChar(chars[i]) || !DataToIntVector(rects.mElements[i], &rect) || rect.size() != 4)
                    {
                        errors.mType = true;
                        continue;
                    }
                    // A rectangle reaching outside the picture, or turned inside out, would make drawing
                    // read outside it.
                    const int64_t right = static_cast<int64_t>(rect[0]) + rect[2];
                    // The sums are 64-bit so that large values cannot overflow. For a picture 64
                    // wide, (60, 0, 8, 10) reaches 68 and is refused. Rectangles set before the
                    // failing one remain.
                    const int64_t bottom = static_cast<int64_t>(rect[1]) + rect[3];
                    if (rect[0] < 0 || rect[1] < 0 || rect[2] < 0 || rect[3] < 0 ||
                        right > image->GetWidth() || bottom > image->GetHeight())
                    {
                        stop = true;
                        Error("Image rectangle out of bounds");
                        return;
                    }
                    target->mCharData[CharIndex(chars[i])].mImageRect =
                        TRect<int>(rect[0], rect[1], rect[2], rect[3]);
                }
                // The default height is recomputed over all 256 characters each time this command
                // runs, as the largest rectangle height plus y offset. Offsets set later by
                // LayerSetCharOffsets count only from the next image map.
                int defaultHeight = 0;
                for (const CharData& glyph : target->mCharData)
                    defaultHeight = std::max(defaultHeight, glyph.mImageRect.mHeight + glyph.mOffset.mY);
                target->mDefaultHeight = defaultHeight;
                target->mDefaultHeightLine = mCurrentLineNum;
            });
        if (stop)
            return false;
    }
    else if (is("LayerSetCharOffsets"))
    {
        perChar(
            [&](FontLayer* target, const std::vector<std::string>& chars)
            {
                ListDataElement offsets;
                if (!list(3, &offsets))
                    return;
                if (offsets.mElements.size() != chars.size())
                {
                    errors.mSize = true;
                    return;
                }
                for (size_t i = 0; i < chars.size(); i++)
                {
                    std::vector<int> offset;
                    if (!IsChar(chars[i]) || !DataToIntVector(offsets.mElements[i], &offset) ||
                        offset.size() != 2)
                    {
                        errors.mType = true;
                        continue;
                    }
                    target->mCharData[CharIndex(chars[i])].mOffset = TPoint<int>(offset[0], offset[1]);
                }
            });
    }
    else if (is("LayerSetKerningPairs"))
    {
        perChar(
            [&](FontLayer* target, const std::vector<std::string>& pairs)
            {
                std::vector<int> offsets;
                if (!ints(3, &offsets))
                    return;
                if (offsets.size() != pairs.size())
                {
                    errors.mSize = true;
                    return;
                }
                for (size_t i = 0; i < pairs.size(); i++)
                {
                    // Each entry must be exactly two characters. "AV" sets the offset of V after
                    // A.
                    if (pairs[i].size() != 2)
                    {
                        errors.mType = true;
                        continue;
                    }
                    target->mCharData[static_cast<uint8_t>(pairs[i][0])]
                        .mKerningOffsets[static_cast<uint8_t>(pairs[i][1])] = static_cast<int8_t>(offsets[i]);
                }
            });
    }
    else if (is("LayerSetBaseOrder"))
        layerInt(&FontLayer::mBaseOrder);
    else
        return Error("Unknown Command");

    // Only one message is given per command, in this order: count, then type, then size.
    if (errors.mCount)
        return Error("Invalid Number of Parameters");
    if (errors.mType)
        return Error("Invalid Paramater Type");
    if (errors.mSize)
        return Error("List Size Mismatch");
    return true;
}

// ---- Legacy width files ----

bool FontData::LoadLegacy(Image* image, const std::string& widthFile)
{
    // Only a FontData that has not loaded may load; the layer is always created before the file is
    // opened.
    if (mLoaded)
        return false;
    mLayers.emplace_back(this);
    FontLayer& layer = mLayers.back();
    // The single layer is registered under the empty name.
    mLayerMap[""] = &layer;
    // An image that is not a MemoryImage leaves the layer's image null.
    layer.mImage = dynamic_cast<MemoryImage*>(image);
    layer.mImage.mOwnsUnshared = false;
    layer.mDefaultHeight = image->GetHeight();
    // The ascent from the picture's height remains only when the file cannot be opened. Otherwise
    // the file's value, or 0, replaces it.
    layer.mAscent = image->GetHeight();

    // The data folder's fallback of the port's fopen stands in for the working folder the width files
    // were once found in.
    FILE* file = Mac_fopen(widthFile.c_str(), "r");
    // On failure the layer stays created and mLoaded stays false.
    if (file == nullptr)
        return false;
    mSourcePath = widthFile;

    int spaceWidth = 0;
    int ascent = 0;
    // The count of values read is ignored, so a missing number leaves the space width or ascent at
    // 0.
    [[maybe_unused]] const int read = std::fscanf(file, "%d%d", &spaceWidth, &ascent);
    layer.mCharData[static_cast<uint8_t>(' ')].mWidth = spaceWidth;
    layer.mAscent = ascent;

    int64_t x = 0;
    bool valid = true;
    for (;;)
    {
        char character[2] = {0, 0};
        int width = 0;
        // "%1s" skips blanks and reads one non-blank character. For "5 12 A 8 B 9", A covers x 0
        // to 7 and B covers x 8 to 16.
        if (std::fscanf(file, "%1s%d", character, &width) < 1 || character[0] == 0)
            break;
        // A glyph must lie inside the picture: refusing the file keeps drawing inside it.
        if (width < 0 || x + width > image->GetWidth())
        {
            // The whole file is refused, though glyphs read before the bad one stay set.
            valid = false;
            break;
        }
        // A repeated character overwrites its glyph, but x still advances past both strips.
        CharData& glyph = layer.mCharData[static_cast<uint8_t>(character[0])];
        glyph.mImageRect = TRect<int>(static_cast<int>(x), 0, width, image->GetHeight());
        glyph.mWidth = width;
        x += width;
    }
    std::fclose(file);
    if (!valid)
        return false;

    // Each letter without a glyph is mapped to its other case, provided that case has one. A file
    // with only lowercase letters makes A read as a.
    for (int c = 'A'; c <= 'Z'; c++)
        if (layer.mCharData[c].mWidth == 0 && layer.mCharData[c - 'A' + 'a'].mWidth != 0)
            mCharMap[c] = static_cast<uint8_t>(c - 'A' + 'a');
    for (int c = 'a'; c <= 'z'; c++)
        if (layer.mCharData[c].mWidth == 0 && layer.mCharData[c - 'a' + 'A'].mWidth != 0)
            mCharMap[c] = static_cast<uint8_t>(c - 'a' + 'A');
    // mLoaded is set only when the whole file was read and accepted.
    mLoaded = true;
    return true;
}
} // namespace Vexa
