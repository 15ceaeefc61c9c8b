// Scene item: pictures, drawing, hit test, attribute texts, the Item element and the saved-game record.
#include "items/Item.h"

#include <cstdint>
#include <cstdlib>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>

#include "MacFile.h"
#include "app/ImageLoadBatch.h"
#include "app/VexaAppBase.h"
#include "core/Common.h"
#include "data/XMLParser.h"
#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "graphics/Transform.h"
#include "items/ItemMath.h"
#include "xmlwriter/XMLWriter.h"

namespace GameItems
{
namespace
{
// Pixel word of the glow silhouette: alpha 64 over a pale warm colour.
constexpr uint32_t GLOW_PIXEL = 0x40DDD69Fu;
// Offsets at which the silhouette is laid down: the centre, then four steps up, down, left and right.
constexpr int GLOW_OFFSETS[17][2] = {{0, 0},  {0, -1}, {0, -2}, {0, -3}, {0, -4}, {0, 1},
                                     {0, 2},  {0, 3},  {0, 4},  {-1, 0}, {-2, 0}, {-3, 0},
                                     {-4, 0}, {1, 0},  {2, 0},  {3, 0},  {4, 0}};

const char* TrueFalse(bool value)
{
    return value ? "true" : "false";
}

// Walks the text once, a comma starting the next field, and stops after count fields.
void SplitFields(const std::string& text, std::string* fields, int count)
{
    // fields must arrive empty, since characters are appended to them. Example: "10,20,30" with
    // count 4 gives "10", "20", "30" and an empty fourth; "1,2,3,4,5" stops at the fourth comma
    // and drops "5".
    int index = 0;
    for (char c : text)
    {
        if (c == ',')
        {
            if (++index == count)
                return;
        }
        else
            fields[index] += c;
    }
}

// The point mapped through a rotation by angle about the centre, each coordinate truncated.
Vexa::TPoint<int> RotateAbout(Vexa::TPoint<int> point, Vexa::TPoint<int> centre, float angle)
{
    // Moving the centre to the origin, rotating, then moving back turns the point about the
    // centre. TruncToInt keeps results beyond the int range defined.
    Vexa::Transform transform;
    transform.Translate(-static_cast<float>(centre.mX), -static_cast<float>(centre.mY));
    transform.RotateRad(angle);
    transform.Translate(static_cast<float>(centre.mX), static_cast<float>(centre.mY));
    const Vexa::VexaMatrix3& m = transform.GetMatrix();
    const float x = static_cast<float>(point.mX);
    const float y = static_cast<float>(point.mY);
    return Vexa::TPoint<int>(TruncToInt(m.m00 * x + m.m01 * y + m.m02),
                             TruncToInt(m.m10 * x + m.m11 * y + m.m12));
}
} // namespace

// Defaults: fully opaque, unshaded, scale 1, visible, with no pictures and an empty rectangle
// until a path is loaded.
Item::Item()
    : mName("(null)"), mImage(nullptr), mGlowImage(nullptr), mRect(0, 0, 0, 0), mRotation(0.0f), mAlpha(255),
      mPosition(0, 0), mScale(1.0f), mShade(255), mAdditive(false), mVisible(true), mDecoration(false),
      mGlow(false), mBloom(0)
{
}

Item::~Item()
{
    ReleasePictures();
}

void Item::ReleasePictures()
{
    // Both pointers are cleared, so a later MakeGlow rebuilds the glow and the destructor does not
    // delete them a second time.
    delete mImage;
    mImage = nullptr;
    delete mGlowImage;
    mGlowImage = nullptr;
}

// ---- Drawing ----

void Item::ApplyTint(Vexa::Graphics* g, bool found)
{
    // Additive mode is skipped for the found draw. Colorizing happens only away from the defaults:
    // shade 128 with alpha 200 gives the colour (128,128,128,200). Masking keeps out-of-range
    // fields within a byte, so 300 becomes 44.
    if (mAdditive && !found)
        g->SetDrawMode(1);
    if (mAlpha != 255 || mShade != 255)
    {
        const int shade = mShade & 0xFF;
        g->SetColorizeImages(true);
        g->SetColor(Vexa::Color(shade, shade, shade, mAlpha & 0xFF));
    }
}

void Item::Draw(Vexa::Graphics* g, bool found)
{
    // Nothing is drawn for a hidden or fully transparent item, not even the glow.
    if (mAlpha == 0 || !mVisible)
        return;
    Vexa::GraphicsAutoState state(g);
    // The glow goes down before ApplyTint, so neither the tint nor additive mode applies to it.
    // MakeGlow builds it on first use.
    if (mGlow && MakeGlow() && mImage != nullptr)
    {
        // The glow picture has a 4-pixel margin, so its centre is the picture's centre.
        const int x = Wrap32(static_cast<int64_t>(mRect.mX) - 4);
        const int y = Wrap32(static_cast<int64_t>(mRect.mY) - 4);
        if (mRotation == 0.0f)
            g->DrawImage(mGlowImage, x, y);
        else
            g->DrawImageRotatedF(mGlowImage, static_cast<float>(x), static_cast<float>(y), mRotation);
    }
    ApplyTint(g, found);
    if (mImage == nullptr)
        return;
    if (mRotation == 0.0f)
        g->DrawImage(mImage, mRect.mX, mRect.mY);
    else
        g->DrawImageRotatedF(mImage, static_cast<float>(mRect.mX), static_cast<float>(mRect.mY), mRotation);
}

bool Item::MakeGlow()
{
    // The glow is built once and cached until ReleasePictures. Without a picture there is no glow,
    // and Draw skips it.
    if (mGlowImage != nullptr)
        return true;
    if (mImage == nullptr)
        return false;
    // Eight extra pixels give a 4-pixel margin on each side: a 100x60 picture yields a 108x68
    // glow.
    const int width = mImage->GetWidth() + 8;
    const int height = mImage->GetHeight() + 8;
    Vexa::DDImage* glow = new Vexa::DDImage();
    glow->Create(width, height);

    Vexa::MemoryImage silhouette;
    silhouette.Create(width, height);
    {
        Vexa::Graphics g(&silhouette);
        g.SetFastStretch(false);
        g.SetLinearBlend(true);
        // The picture sits in the middle of the margin, so every offset below keeps it inside the
        // canvas.
        g.DrawImage(mImage, 4, 4);
    }
    uint32_t* bits = silhouette.GetBits();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Every pixel with any coverage takes the single glow colour, turning the picture into a flat
    // silhouette. Fully transparent pixels stay empty.
    for (size_t i = 0; i < count; ++i)
        if ((bits[i] >> 24) != 0)
            bits[i] = GLOW_PIXEL;
    silhouette.BitsChanged();
    silhouette.SetImageMode(false, true);
    silhouette.CommitBits();

    Vexa::Graphics g(glow);
    // Stacking the silhouette at these offsets spreads the outline up to 4 pixels beyond the
    // picture along both axes.
    for (const auto& offset : GLOW_OFFSETS)
        g.DrawImage(&silhouette, offset[0], offset[1]);
    glow->CommitBits();
    mGlowImage = glow;
    return true;
}

void Item::DrawBloomOf(Vexa::Graphics* g, const Vexa::TRect<int>& source)
{
    const Vexa::TRect<int> rect = GetRect();
    // An empty rectangle returns early, which also keeps the scale divisions below from dividing
    // by zero.
    if (rect.mWidth == 0 || rect.mHeight == 0)
        return;
    // Each side grows by mBloom pixels: width 100 with bloom 5 gives (100 + 10) / 100 = 1.1, a
    // 110-pixel image.
    const float grow = 2.0f * static_cast<float>(mBloom);
    const float scaleX = (static_cast<float>(rect.mWidth) + grow) / static_cast<float>(rect.mWidth);
    const float scaleY = (static_cast<float>(rect.mHeight) + grow) / static_cast<float>(rect.mHeight);
    Vexa::Transform transform;
    transform.Scale(scaleX, scaleY);
    transform.RotateRad(GetRotationRadians());

    const Vexa::TPoint<int> position = GetPosition();
    Vexa::GraphicsAutoState state(g);
    g->SetDrawMode(1);
    // Only the opacity tints the halo. mShade is not applied here, unlike in ApplyTint.
    if (mAlpha != 255)
    {
        g->SetColorizeImages(true);
        g->SetColor(Vexa::Color(255, 255, 255, mAlpha & 0xFF));
    }
    g->SetLinearBlend(true);
    g->DrawImageTransform(mImage, transform, source, static_cast<float>(position.mX),
                          static_cast<float>(position.mY));
}

void Item::DrawBloom(Vexa::Graphics* g)
{
    if (mImage == nullptr)
        return;
    // DrawBloomOf takes any source rectangle; here it spans the whole picture.
    DrawBloomOf(g, Vexa::TRect<int>(0, 0, mImage->GetWidth(), mImage->GetHeight()));
}

void Item::DrawBoundingRect(Vexa::Graphics* g, Vexa::Color color)
{
    g->SetColor(color);
    const Vexa::TRect<int> r = GetRect();
    // The right and bottom edges are computed in 64 bits and wrapped, so huge rectangles from a
    // damaged file do not overflow.
    const int right = Wrap32(static_cast<int64_t>(r.mX) + r.mWidth);
    const int bottom = Wrap32(static_cast<int64_t>(r.mY) + r.mHeight);
    Vexa::TPoint<int> corners[4] = {{r.mX, r.mY}, {right, r.mY}, {right, bottom}, {r.mX, bottom}};
    // The corners turn about mPosition, the same centre ContainsClick undoes, so the outline
    // matches the hit area.
    if (mRotation != 0.0f)
        for (Vexa::TPoint<int>& corner : corners)
            corner = RotateAbout(corner, mPosition, mRotation);
    for (int i = 0; i < 4; ++i)
    {
        const Vexa::TPoint<int>& from = corners[i];
        // The modulo closes the outline, joining the last corner back to the first.
        const Vexa::TPoint<int>& to = corners[(i + 1) % 4];
        g->DrawLine(from.mX, from.mY, to.mX, to.mY);
    }
}

// ---- Attribute texts ----

bool Item::HasAttribute(Vexa::XMLElement* element, std::string name)
{
    // A null element counts as having no attributes.
    return element != nullptr && element->mAttributes.find(name) != element->mAttributes.end();
}

Vexa::TRect<int> Item::ParseRectAttribute(std::string text)
{
    std::string fields[4];
    SplitFields(text, fields, 4);
    // Example: "5,6" gives the rectangle (5, 6, 0, 0).
    return Vexa::TRect<int>(std::atoi(fields[0].c_str()), std::atoi(fields[1].c_str()),
                            std::atoi(fields[2].c_str()), std::atoi(fields[3].c_str()));
}

Vexa::TPoint<int> Item::ParsePointAttribute(std::string text)
{
    std::string fields[2];
    SplitFields(text, fields, 2);
    return Vexa::TPoint<int>(std::atoi(fields[0].c_str()), std::atoi(fields[1].c_str()));
}

std::string Item::EncodePointAttribute(Vexa::TPoint<int> point)
{
    // Writes the form ParsePointAttribute reads back, such as "12,-3". It has no spaces, so the
    // saved-game record can read it as one word.
    return Vexa::StrFormat("%i,%i", point.mX, point.mY);
}

std::string Item::EncodeRectAttribute(Vexa::TRect<int> rect)
{
    return Vexa::StrFormat("%i,%i,%i,%i", rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

// ---- Item element ----

void Item::ParseXML(Vexa::XMLParser* parser, Vexa::XMLElement* element)
{
    // A null element leaves the item unchanged.
    if (element == nullptr)
        return;
    const auto& attributes = element->mAttributes;
    auto value = [&](const char* name) -> const std::string*
    {
        auto it = attributes.find(name);
        return it != attributes.end() ? &it->second : nullptr;
    };
    // Flags become true only for the exact text "true"; any other value clears them. Absent
    // attributes keep the current values.
    if (const std::string* v = value("decoration"))
        mDecoration = *v == "true";
    if (const std::string* v = value("additive"))
        mAdditive = *v == "true";
    if (const std::string* v = value("glow"))
        mGlow = *v == "true";
    if (const std::string* v = value("name"))
        mName = *v;
    // Scale is read before path, so the path branch below builds the picture at the parsed scale.
    // A scale on its own rescales a path that is already set.
    if (const std::string* v = value("scale"))
        SetScale(static_cast<float>(std::atof(v->c_str())));
    if (const std::string* v = value("path"))
    {
        // SetScale loads the file and builds the picture at the item's scale.
        ReleasePictures();
        mImagePath = *v;
        SetScale(mScale);
    }
    // Read after the picture is built, so it replaces the rectangle that SetScale centred. A later
    // position attribute recentres it again when a picture is loaded.
    if (const std::string* v = value("rect"))
        mRect = ParseRectAttribute(*v);
    if (const std::string* v = value("rotation"))
        mRotation = static_cast<float>(std::atof(v->c_str()));
    // Alpha and shade are stored as read, not masked to a byte as SetAlpha and SetShade would do.
    if (const std::string* v = value("alpha"))
        mAlpha = std::atoi(v->c_str());
    if (const std::string* v = value("shade"))
        mShade = std::atoi(v->c_str());
    if (const std::string* v = value("position"))
        SetPosition(ParsePointAttribute(*v));
}

void Item::SaveXML(Vexa::XMLWriter* writer)
{
    if (writer == nullptr)
        return;
    writer->StartElement("Item");
    // Flags go out as "true" or "false", the texts ParseXML tests for. Unlike the bonus kind, glow
    // and rect are written too.
    writer->WriteAttribute("additive", std::string(TrueFalse(mAdditive)));
    writer->WriteAttribute("decoration", std::string(TrueFalse(mDecoration)));
    writer->WriteAttribute("name", mName);
    writer->WriteAttribute("glow", std::string(TrueFalse(mGlow)));
    writer->WriteAttribute("path", mImagePath);
    writer->WriteAttribute("rect", EncodeRectAttribute(mRect));
    writer->WriteAttribute("rotation", mRotation);
    writer->WriteAttribute("alpha", mAlpha);
    writer->WriteAttribute("position", EncodePointAttribute(mPosition));
    writer->WriteAttribute("shade", mShade);
    writer->WriteAttribute("scale", mScale);
    writer->StopElement();
}

// ---- Plain fields ----

void Item::SetName(std::string name)
{
    mName = name;
}

std::string Item::GetName()
{
    return mName;
}

std::string Item::GetFoundText()
{
    // Example: the name key gives "Found: key".
    return "Found: " + mName;
}

void Item::SetImage(Vexa::Image* image)
{
    mImage = image;
}

Vexa::Image* Item::GetImage()
{
    return mImage;
}

void Item::SetImagePath(std::string path)
{
    mImagePath = path;
}

std::string Item::GetImagePath()
{
    return mImagePath;
}

void Item::SetRect(Vexa::TRect<int> rect)
{
    mRect = rect;
}

Vexa::TRect<int> Item::GetRect()
{
    return mRect;
}

void Item::SetAlpha(int alpha)
{
    // Masks to a byte: 256 becomes 0, which Draw treats as not drawn.
    mAlpha = alpha & 0xFF;
}

int Item::GetAlpha()
{
    // Masked again because ParseXML and Load store mAlpha unmasked.
    return mAlpha & 0xFF;
}

void Item::SetBloom(int bloom)
{
    mBloom = bloom;
}

int Item::GetBloom()
{
    return mBloom;
}

void Item::SetGlow(bool glow)
{
    mGlow = glow;
}

bool Item::GetGlow()
{
    return mGlow;
}

void Item::SetRotationRadians(float radians)
{
    mRotation = radians;
}

void Item::SetRotationDegrees(float degrees)
{
    // The factor is pi / 180: 90 degrees become about 1.5708 radians.
    mRotation = degrees * 0.017453292f;
}

float Item::GetRotationRadians()
{
    return mRotation;
}

float Item::GetRotationDegrees()
{
    // The factor is 180 / pi, the inverse of SetRotationDegrees.
    return mRotation * 57.29578f;
}

void Item::SetPosition(Vexa::TPoint<int> position)
{
    // The position is kept even without a picture; the rectangle follows only when a picture is
    // loaded.
    mPosition = position;
    if (mImage == nullptr)
        return;
    const int celWidth = mImage->GetCelWidth();
    const int celHeight = mImage->GetCelHeight();
    // The rectangle is one cel centred on the position, with halves truncated: position (100, 50)
    // with a 41x20 cel gives (80, 40, 41, 20).
    SetRect(Vexa::TRect<int>(Wrap32(static_cast<int64_t>(position.mX) - celWidth / 2),
                             Wrap32(static_cast<int64_t>(position.mY) - celHeight / 2), celWidth, celHeight));
}

Vexa::TPoint<int> Item::GetPosition()
{
    return mPosition;
}

float Item::GetScale()
{
    return mScale;
}

void Item::SetScale(float scale)
{
    // A scale that is not a number (from a damaged file) counts as below the range.
    if (!(scale >= 0.25f))
        scale = 0.25f;
    else if (scale > 1.0f)
        scale = 1.0f;
    // Example: 1.5 is stored as 1.0 and 0.1 as 0.25.
    mScale = scale;
    // With no path the old pictures stay, and only the rectangle is recentred.
    if (!mImagePath.empty())
    {
        // Both pictures go, so the glow is rebuilt from the new scaled copy on its next draw.
        ReleasePictures();
        // In a batch of loads (a saved room read back) the picture is drawn from the batch's image of the
        // file; otherwise the file is loaded for this item alone. The path comes from a data file (or a saved
        // game): it names a picture of the data folder or none.
        const std::string file = DataFilePath(mImagePath);
        Vexa::ImageLoadBatch* batch = Vexa::ImageLoadBatch::Current();
        // Only an image loaded here for this item alone is owned. It is freed on leaving the
        // block, after its scaled copy is made; a batch image stays with the batch.
        std::unique_ptr<Vexa::DDImage> owned(
            batch == nullptr && !file.empty() ? Vexa::gVexaAppBase->GetImage(file, true) : nullptr);
        Vexa::DDImage* loaded = batch != nullptr && !file.empty() ? batch->Image(file) : owned.get();
        // If the file cannot be loaded, mImage stays null: the item then draws nothing and no
        // click hits it.
        if (loaded != nullptr)
        {
            // Sizes truncate: a 201x100 file at scale 0.5 gives a 100x50 copy.
            const int width = static_cast<int>(static_cast<float>(loaded->GetWidth()) * scale);
            const int height = static_cast<int>(static_cast<float>(loaded->GetHeight()) * scale);
            Vexa::DDImage* scaled = new Vexa::DDImage();
            scaled->Create(width, height);
            {
                Vexa::Graphics g(scaled);
                g.SetFastStretch(false);
                g.SetLinearBlend(true);
                // The stretch uses linear blending rather than fast stretch, so the one resample
                // is smooth.
                g.DrawImage(loaded, 0, 0, width, height);
            }
            scaled->CommitBits();
            scaled->mWantDDSurface = true;
            mImage = scaled;
        }
    }
    // Recentres the rectangle on the new picture size.
    SetPosition(mPosition);
}

int Item::GetShade()
{
    return mShade;
}

void Item::SetShade(int shade)
{
    // Masked to a byte, so 256 becomes 0, the darkest shade.
    mShade = shade & 0xFF;
}

void Item::SetAdditive(bool additive)
{
    mAdditive = additive;
}

bool Item::GetAdditive()
{
    return mAdditive;
}

void Item::ToggleAdditive()
{
    mAdditive = !mAdditive;
}

void Item::SetDecoration(bool decoration)
{
    mDecoration = decoration;
}

bool Item::IsDecoration()
{
    return mDecoration;
}

void Item::SetVisible(bool visible)
{
    mVisible = visible;
}

// A still item does no work per frame.
void Item::Update() {}

// ---- Saved-game record ----

void Item::SaveRecordLines(std::ostream& out)
{
    // One value per line. Name and path are read back as whole lines, so they may contain spaces
    // but not line breaks. Rect and position hold no spaces and are read as single words.
    out << (mAdditive ? 1 : 0) << "\n"
        << (mDecoration ? 1 : 0) << "\n"
        << (mGlow ? 1 : 0) << "\n"
        << mName << "\n"
        << mImagePath << "\n"
        << EncodeRectAttribute(mRect) << "\n"
        << mRotation << "\n"
        << mAlpha << "\n"
        << EncodePointAttribute(mPosition) << "\n"
        << mShade << "\n"
        << mScale << "\n";
}

void Item::Save(std::ostream& out)
{
    // The kind tag "item" comes first; the caller reads it as one word before Load.
    out << "item\n";
    SaveRecordLines(out);
}

bool Item::Load(std::istream& in)
{
    int additive = 0;
    int decoration = 0;
    int glow = 0;
    if (!(in >> additive >> decoration >> glow))
        return false;
    // Skips the rest of the glow line, so getline reads the name rather than an empty remainder.
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    std::string name;
    std::string path;
    if (!std::getline(in, name) || !std::getline(in, path))
        return false;
    std::string rect;
    float rotation = 0.0f;
    int alpha = 0;
    std::string position;
    int shade = 0;
    float scale = 0.0f;
    if (!(in >> rect >> rotation >> alpha >> position >> shade >> scale))
        return false;

    // No field changes until every read has succeeded.
    mAdditive = additive != 0;
    mDecoration = decoration != 0;
    mGlow = glow != 0;
    mName = name;
    mRect = ParseRectAttribute(rect);
    mRotation = rotation;
    mAlpha = alpha;
    mPosition = ParsePointAttribute(position);
    mShade = shade;
    // SetScale loads the file, builds the picture at the scale and centres the rectangle on the position.
    ReleasePictures();
    mImagePath = path;
    // Clamps the saved scale, then rebuilds the picture and the rectangle. When the picture loads,
    // this replaces the rectangle just parsed.
    SetScale(scale);
    return true;
}

// ---- Hit test ----

bool Item::ContainsClick(int x, int y)
{
    Vexa::TPoint<int> point(x, y);
    if (mRotation != 0.0f)
        point = RotateAbout(point, mPosition, -mRotation);
    const Vexa::TRect<int> rect = GetRect();
    // The offsets are taken in 64 bits so that far-off clicks or rectangles cannot overflow. They
    // become coordinates within the picture for PerPixelHit.
    const int64_t dx = static_cast<int64_t>(point.mX) - rect.mX;
    const int64_t dy = static_cast<int64_t>(point.mY) - rect.mY;
    if (dx < 0 || dy < 0 || dx >= rect.mWidth || dy >= rect.mHeight)
        return false;
    return PerPixelHit(static_cast<int>(dx), static_cast<int>(dy));
}

bool Item::PerPixelHit(int x, int y)
{
    if (mImage == nullptr)
        return false;
    const int width = mImage->GetWidth();
    // Points outside the picture miss, which also covers a rectangle larger than the picture.
    if (x < 0 || y < 0 || x >= width || y >= mImage->GetHeight())
        return false;
    // Only pictures that are memory images expose pixels; a picture of any other kind never hits.
    auto* memoryImage = dynamic_cast<Vexa::MemoryImage*>(mImage);
    if (memoryImage == nullptr)
        return false;
    const uint32_t* bits = memoryImage->GetBits();
    if (bits == nullptr)
        return false;
    // Row-major index y * width + x, with alpha in the top byte: alpha 31 misses and 32 hits.
    return (bits[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] >> 24) > 31;
}

bool Item::RemoveIfFound()
{
    // Decorations stay; every other plain item leaves once found.
    return !IsDecoration();
}
} // namespace GameItems
