// Writes the demo house's rooms (HouseRooms.cpp) as HouseLayout.cpp lays them out: one room file for each
// level that opens the room ("data/rooms/house_<name>.xml" for the first, "house_<name>_<level>.xml" for
// the others, HouseRoomPath), their painted backgrounds (images/house/<name>.png, one per room; a
// difference picture, which shows the level's objects, one per level like its room file) and the pictures
// of the things and the clutter in them (images/house/items/<pictogram>_<size>.png, "_r<degrees>" when
// turned; animated ones "_cels", a row of four cels; the sidebar's silhouettes "_silhouette"; the changes
// of a difference picture "<name>_<level>_change<n>", HouseDifferences.cpp).
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "demodata/Art.h"
#include "demodata/DemoData.h"
#include "demodata/HouseDifferences.h"
#include "demodata/HouseLayout.h"
#include "demodata/HouseTable.h"
#include "demodata/Pictograms.h"
#include "display/DDImage.h"

namespace demodata
{
using Vexa::TRect;
}

namespace demodata
{
namespace
{
constexpr int kRoomHeight = 600;
constexpr int kRoomWidth = 800;
constexpr int kDifferenceWidth = 325;

// Where the sidebar shows the silhouette of a bonus item (below its "Bonus Item" heading, above its
// buttons), one at a time.
constexpr int kSilhouetteSize = 64;
const int kSilhouetteAt[2] = {725, 484};

float F(int v)
{
    return static_cast<float>(v);
}

std::string SilhouettePath(const Thing& thing)
{
    return "images/house/items/" + std::string(thing.mPictogram) + "_silhouette";
}

// ---- Backgrounds ----

void PaintPlank(Canvas& c, const Plank& plank, uint32_t seed)
{
    const int thickness = plank.mTable ? 22 : 12;
    const TRect<int> top(plank.mX, plank.mY, plank.mWidth, thickness);
    // The shadow it throws on the wall or floor behind it.
    c.Fill(TRect<int>(plank.mX + 6, plank.mY + thickness, plank.mWidth - 6, 8), Rgb(0, 0, 0, 60));
    if (plank.mTable)
    {
        const int legHeight = 120;
        for (int x : {plank.mX + 14, plank.mX + plank.mWidth - 32})
        {
            c.Textured(TRect<int>(x, plank.mY + thickness, 18, legHeight), Rgb(96, 60, 34), Texture::Wood,
                       seed + 3);
            c.Bevel(TRect<int>(x, plank.mY + thickness, 18, legHeight), 2, 0.4f);
        }
        GroundShadow(c, F(plank.mX + plank.mWidth / 2), F(plank.mY + thickness + legHeight), F(plank.mWidth),
                     0.8f);
    }
    else
        for (int x : {plank.mX + 16, plank.mX + plank.mWidth - 28})
            c.Polygon({F(x), F(plank.mY + thickness), F(x + 12), F(plank.mY + thickness), F(x + 12),
                       F(plank.mY + thickness + 26)},
                      Rgb(70, 44, 26));
    c.Textured(top, Rgb(132, 86, 48), Texture::Wood, seed);
    c.Bevel(top, 3, 0.5f);
}

void PaintWindow(Canvas& c, const TRect<int>& window, uint32_t sky)
{
    const TRect<int> frame(window.mX - 8, window.mY - 8, window.mWidth + 16, window.mHeight + 16);
    c.Textured(frame, Rgb(92, 62, 38), Texture::Wood, 5);
    c.Bevel(frame, 3, 0.5f);
    c.VerticalGradient(window, sky, Mix(sky, Rgb(235, 240, 235), 0.55f));
    c.Glow(F(window.mX + window.mWidth / 3), F(window.mY + window.mHeight / 3), F(window.mWidth) / 2,
           Rgb(255, 255, 240, 60));
    c.Fill(TRect<int>(window.mX + window.mWidth / 2 - 3, window.mY, 6, window.mHeight), Rgb(92, 62, 38));
    c.Fill(TRect<int>(window.mX, window.mY + window.mHeight / 2 - 3, window.mWidth, 6), Rgb(92, 62, 38));
    // The sill things stand on.
    c.Textured(TRect<int>(frame.mX - 6, frame.mY + frame.mHeight - 4, frame.mWidth + 12, 10),
               Rgb(120, 80, 46), Texture::Wood, 6);
}

// The plate at the top of a difference picture that tells what to do; the room shows the picture twice,
// so both copies carry it alike.
void PaintDifferencePlate(Canvas& c, int differences)
{
    const TRect<int> plate(22, 12, c.Width() - 44, 40);
    c.RoundRect(TRect<int>(plate.mX + 3, plate.mY + 4, plate.mWidth, plate.mHeight), 9, Rgb(0, 0, 0, 90));
    c.RoundRect(plate, 9, Rgb(196, 156, 84));
    c.RoundRect(TRect<int>(plate.mX + 3, plate.mY + 3, plate.mWidth - 6, plate.mHeight - 6), 7,
                Rgb(46, 30, 18));
    c.CaptionCentred(plate, "Find the " + std::to_string(differences) + " differences", 18,
                     Rgb(250, 236, 200), true);
}

void PaintBackground(Canvas& c, const HouseRoom& room, uint32_t seed)
{
    const Scenery& s = room.mScenery;
    const int w = std::min(c.Width(), kSidebarLeft);
    const int h = c.Height();
    c.Textured(TRect<int>(0, 0, w, s.mFloorTop), s.mWallColour, s.mWall, seed);
    // Light falls from above: the wall darkens towards the ceiling and the floor towards the front.
    c.VerticalGradient(TRect<int>(0, 0, w, 90), Rgb(0, 0, 0, 70), Rgb(0, 0, 0, 0));
    c.Textured(TRect<int>(0, s.mFloorTop, w, h - s.mFloorTop), s.mFloorColour, s.mFloor, seed + 1);
    c.VerticalGradient(TRect<int>(0, s.mFloorTop, w, h - s.mFloorTop), Rgb(0, 0, 0, 0), Rgb(0, 0, 0, 60));
    const TRect<int> skirting(0, s.mFloorTop - 14, w, 14);
    c.Textured(skirting, Shade(s.mWallColour, 0.45f), Texture::Wood, seed + 2);
    c.Bevel(skirting, 2, 0.4f);
    if (s.mWindow.mWidth > 0)
        PaintWindow(c, s.mWindow, s.mSky);
    uint32_t plankSeed = seed + 10;
    for (const Plank& plank : s.mPlanks)
        PaintPlank(c, plank, plankSeed++);
    for (const Prop& prop : s.mProps)
    {
        const PixelPicture& picture = Pictogram(prop.mPictogram, prop.mSize);
        const float bottom = F(prop.mY) + F(picture.mHeight) / 2;
        if (bottom > F(s.mFloorTop))
            GroundShadow(c, F(prop.mX), bottom, F(picture.mWidth), 1.0f);
        Placement at;
        at.mX = F(prop.mX);
        at.mY = F(prop.mY);
        at.mAngle = prop.mRotation;
        // Furniture in the room's light, like the things lying about.
        at.mShade = 0.86f;
        DrawPicture(c, picture, at);
    }
    c.Vignette(TRect<int>(0, 0, w, h), 0.3f);
    if (room.mMode == RoomMode::Difference)
        PaintDifferencePlate(c, RoomFinds(room));
}

// ---- Room files ----

std::string Point(int x, int y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

// A still picture is drawn already turned (the room draws it unturned, the same on both display paths);
// an animated one's cels stand upright.
std::string PicturePath(const Placed& placed, bool cels)
{
    if (!placed.mFile.empty())
        return placed.mFile;
    std::string path =
        "images/house/items/" + std::string(placed.mPictogram) + "_" + std::to_string(placed.mSize);
    if (cels)
        return path + "_cels";
    if (placed.mDegrees != 0)
        path += "_r" + std::to_string(placed.mDegrees);
    return path;
}

std::string ItemLine(const char* indent, const std::string& name, const std::string& path, int x, int y,
                     const std::string& more)
{
    return std::string(indent) + "<Item name=\"" + name + "\" path=\"" + path + "\" position=\"" +
           Point(x, y) + "\"" + more + "/>\n";
}

std::string ShadeAttribute(const Placed& placed)
{
    return placed.mShade < 255 ? " shade=\"" + std::to_string(placed.mShade) + "\"" : std::string();
}

// The animation of a thing that keeps its place: a short rest on its first cel, then its four cels in turn.
std::string Animation(const Placed& placed)
{
    return " cols=\"4\" rows=\"1\" frame_delay=\"9\" idle_time=\"90\" start_time=\"0\" play_time=\"215\""
           " stop_time=\"0\" idle_frames=\"0,0\" start_frames=\"0,0\" play_frames=\"0,3\" stop_frames=\"0,0\""
           " start_point=\"" +
           Point(placed.mX, placed.mY) + "\" end_point=\"" + Point(placed.mX, placed.mY) + "\"";
}

// The room file: the things and the clutter in drawing order, the parts of a multi-part item in one
// element, and the silhouettes of the bonus items.
std::string RoomFile(const HouseRoom& room, const std::string& background, const RoomLayout& layout)
{
    std::string text = "<Room background_path=\"" + background + "\" music_path=\"\" items_needed=\"" +
                       std::to_string(RoomFinds(room)) + "\" flashlight_mode=\"" +
                       (room.mMode == RoomMode::Flashlight ? "true" : "false") + "\" diff_mode=\"" +
                       (room.mMode == RoomMode::Difference ? "true" : "false") + "\">\n";
    std::string silhouettes;
    const std::vector<Placed>& items = layout.mItems;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const Placed& placed = items[i];
        if (placed.mThing < 0)
        {
            text += ItemLine("\t", placed.mPictogram, PicturePath(placed, false), placed.mX, placed.mY,
                             ShadeAttribute(placed) + " decoration=\"true\"");
            continue;
        }
        const Thing& thing = room.mThings[static_cast<size_t>(placed.mThing)];
        switch (thing.mKind)
        {
        case ThingKind::Find:
            text += ItemLine("\t", thing.mName, PicturePath(placed, false), placed.mX, placed.mY,
                             ShadeAttribute(placed));
            break;
        case ThingKind::Multi:
            text += std::string("\t<Item name=\"") + thing.mName + "\" item_type=\"multi_item\">\n";
            for (; i < items.size() && items[i].mThing == placed.mThing; ++i)
                text += ItemLine("\t\t", thing.mName, PicturePath(items[i], false), items[i].mX, items[i].mY,
                                 ShadeAttribute(items[i]));
            --i;
            text += "\t</Item>\n";
            break;
        case ThingKind::Anim:
            text += ItemLine("\t", thing.mName, PicturePath(placed, true), placed.mX, placed.mY,
                             ShadeAttribute(placed) + " item_type=\"anim_item\"" + Animation(placed));
            break;
        case ThingKind::Bonus:
            text += ItemLine("\t", thing.mName, PicturePath(placed, false), placed.mX, placed.mY,
                             ShadeAttribute(placed) + " item_type=\"bonus_item\" bonus_type=\"" +
                                 thing.mBonusType + "\"");
            silhouettes +=
                ItemLine("\t\t", thing.mName, SilhouettePath(thing), kSilhouetteAt[0], kSilhouetteAt[1], "");
            break;
        case ThingKind::AnimBonus:
            text += ItemLine("\t", thing.mName, PicturePath(placed, true), placed.mX, placed.mY,
                             ShadeAttribute(placed) + " item_type=\"anim_bonus_item\" bonus_type=\"" +
                                 thing.mBonusType + "\"" + Animation(placed));
            break;
        }
    }
    if (!silhouettes.empty())
        text += "\t<Silhouettes>\n" + silhouettes + "\t</Silhouettes>\n";
    return text + "</Room>\n";
}

// Every picture the layout names, and the silhouettes' pictures, each written once.
bool WriteThingPictures(Output& out, const HouseRoom& room, const RoomLayout& layout,
                        std::set<std::string>& written)
{
    for (const Placed& placed : layout.mItems)
    {
        const bool cels =
            placed.mThing >= 0 && Animated(room.mThings[static_cast<size_t>(placed.mThing)].mKind);
        const std::string path = PicturePath(placed, cels);
        if (!written.insert(path).second)
            continue;
        if (!WritePicture(out, path, *placed.mPicture))
            return false;
    }
    for (const Thing& thing : room.mThings)
        if (thing.mKind == ThingKind::Bonus && written.insert(SilhouettePath(thing)).second &&
            !WritePictogram(out, SilhouettePath(thing), thing.mPictogram, kSilhouetteSize))
            return false;
    return true;
}

PixelPicture PictureOf(Canvas& canvas)
{
    PixelPicture picture;
    picture.mWidth = canvas.Width();
    picture.mHeight = canvas.Height();
    for (int y = 0; y < picture.mHeight; ++y)
        for (int x = 0; x < picture.mWidth; ++x)
            picture.mPixels.push_back(canvas.Get(x, y));
    return picture;
}

// The rooms of a difference picture at the level: its picture with the level's objects and the room file
// that places their changes.
bool WriteDifferenceRoom(Output& out, size_t index, int level, std::set<std::string>& written)
{
    const HouseRoom room = LevelRoom(index, level);
    Canvas canvas(kDifferenceWidth, kRoomHeight);
    PaintBackground(canvas, room, static_cast<uint32_t>(index * 7919 + 17));
    DifferencePicture differences;
    const std::string background = "images/house/" + HouseRoomName(index, level);
    return MakeDifferences(room, level, PictureOf(canvas), differences) &&
           WritePicture(out, background, differences.mPicture) &&
           WriteThingPictures(out, room, differences.mLayout, written) &&
           out.WriteText(HouseRoomPath(index, level), RoomFile(room, background, differences.mLayout));
}

bool WriteHouseRooms(Output& out)
{
    if (!RequirePictograms())
        return false;
    const std::vector<HouseRoom>& rooms = HouseRooms();
    std::set<std::string> written;
    for (size_t i = 0; i < rooms.size(); ++i)
    {
        const HouseRoom& room = rooms[i];
        std::vector<int> levels;
        for (int level = 1; level <= 15; ++level)
            for (const LevelDoor& door : LevelDoors(level))
                if (door.mRoom == static_cast<int>(i))
                    levels.push_back(level);
        if (room.mMode == RoomMode::Difference)
        {
            for (int level : levels)
                if (!WriteDifferenceRoom(out, i, level, written))
                    return false;
            continue;
        }
        // Every other picture reaches under the sidebar; its rooms share it.
        Canvas canvas(kRoomWidth, kRoomHeight);
        PaintBackground(canvas, room, static_cast<uint32_t>(i * 7919 + 17));
        canvas.Fill(TRect<int>(kSidebarLeft, 0, kRoomWidth - kSidebarLeft, kRoomHeight), kSidebarEdge);
        canvas.Commit();
        const std::string background = std::string("images/house/") + room.mName;
        if (!out.WritePNG(background + ".png", canvas.Image()))
            return false;
        for (int level : levels)
        {
            const HouseRoom chosen = LevelRoom(i, level);
            RoomLayout layout;
            if (!LayOut(chosen, level, layout) || !WriteThingPictures(out, chosen, layout, written) ||
                !out.WriteText(HouseRoomPath(i, level), RoomFile(chosen, background, layout)))
                return false;
        }
    }
    return true;
}
} // namespace

static const WriterRegistration kRegistration("houserooms", &WriteHouseRooms);
} // namespace demodata
