// FontData: everything that describes an image font (its layers of glyphs cut from images, a character
// map, a default point size and the descriptor's defines), read from a font descriptor or from a legacy
// pair of a glyph picture and a width file; CharData and FontLayer, its records.
//
// Descriptor commands (names in any case; Name, Int and Layer parameters are literal words, the others
// may name defines; a character is a one-character string):
//   Define Name value                      CreateHorzSpanRectList Name (x y w h) (widths)
//   SetDefaultPointSize n                  SetCharMap (from chars) (to chars)
//   CreateLayer Name                       CreateLayerFrom Name Layer
//   LayerRequireTags Layer (tags)          LayerExcludeTags Layer (tags)
//   LayerPointRange Layer min max          LayerSetPointSize Layer n        LayerSetHeight Layer n
//   LayerSetImage Layer file               (relative to the descriptor's folder)
//   LayerSetDrawMode Layer 0|1             LayerSetColorMult Layer colour   LayerSetColorAdd Layer colour
//   LayerSetAscent, LayerSetAscentPadding, LayerSetLineSpacingOffset, LayerSetSpacing, LayerSetBaseOrder
//                                          Layer n
//   LayerSetOffset Layer (x y)             LayerSetCharWidths Layer (chars) (widths)
//   LayerSetImageMap Layer (chars) ((x y w h) ...)    LayerSetCharOffsets Layer (chars) ((x y) ...)
//   LayerSetKerningPairs Layer (pairs) (offsets)      LayerSetCharOrders Layer (chars) (orders)
// A colour is (r g b a) of numbers 0 to 1, or a packed 0xAARRGGBB integer (alpha 0 meaning opaque).
//
// Legacy width file: two integers, the blank's advance and the ascent, then pairs of a character and its
// width; the glyphs lie side by side from the left edge of the picture, each the picture's height.
//
// The data is shared by every copy of a font through Ref and DeRef and never changes after loading; it
// is loaded on whichever thread creates the font.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "graphics/SharedImageRef.h"
#include "resources/DescParser.h"

namespace Vexa
{
class FontData;
class Image;
class VexaAppBase;

// One glyph of a layer.
class CharData
{
public:
    TRect<int> mImageRect;       // in the layer's image
    TPoint<int> mOffset;         // of the picture from the pen
    int8_t mKerningOffsets[256]; // extra advance before the next character, by its mapped code
    int mWidth;                  // advance of the pen
    int mOrder;                  // drawing order, added to the layer's base order

    CharData();
};

class FontLayer
{
public:
    FontData* mFontData;
    std::vector<std::string> mRequiredTags; // upper case
    std::vector<std::string> mExcludedTags; // upper case
    CharData mCharData[256];                // by mapped character code
    Color mColorMult;
    Color mColorAdd;
    SharedImageRef mImage;
    int mDrawMode; // -1: the drawing context's own mode
    TPoint<int> mOffset;
    int mSpacing;
    int mMinPointSize; // -1: no lower bound
    int mMaxPointSize; // -1: no upper bound
    int mPointSize;    // 0: not scaled by point size
    int mAscent;
    int mAscentPadding;
    int mHeight; // 0: mDefaultHeight
    int mDefaultHeight;
    // Lines of the descriptor commands that set mHeight and mDefaultHeight (0: set by none), so that a
    // height no font can have is reported at the line that gives it.
    int mHeightLine;
    int mDefaultHeightLine;
    int mLineSpacingOffset;
    int mBaseOrder;

    explicit FontLayer(FontData* fontData);
    FontLayer(const FontLayer& other) = default;
    FontLayer& operator=(const FontLayer&) = delete;
};

typedef std::list<FontLayer> FontLayerList;
typedef std::map<std::string, FontLayer*> FontLayerMap;

class FontData : public DescParser
{
public:
    bool mLoaded;
    int mRefCount;
    VexaAppBase* mApp;
    int mDefaultPointSize;
    uint8_t mCharMap[256];
    FontLayerList mLayers;
    FontLayerMap mLayerMap; // by upper-cased name, into mLayers
    std::string mSourcePath;
    std::string mErrorHeader;

    FontData();

    // Shows "Font Descriptor Error in <path>", the text and, while a file is read, the line and the
    // command, through the application's Popup. Always false.
    bool Error(const std::string& text) override;
    bool HandleCommand(const ListDataElement& params) override;
    ~FontData() override;

    void Ref();
    // Deletes the data when the last reference goes.
    void DeRef();
    // Reads a descriptor; false only when the data was loaded already. mLoaded tells whether it worked.
    bool Load(VexaAppBase* app, const std::string& path);
    // Builds one layer from the glyph picture (not owned) and a width file.
    bool LoadLegacy(Image* image, const std::string& widthFile);

    bool DataToLayer(DataElement* source, FontLayer** layer);
    bool GetColorFromDataElement(DataElement* element, Color& color);
};
} // namespace Vexa
