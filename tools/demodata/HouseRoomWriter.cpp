// Writes the demo house's rooms (HouseRooms.cpp): room files "data/rooms/house_<name>.xml", their painted
// backgrounds (images/house/<name>.png) and the pictures of the things in them
// (images/house/items/<pictogram>_<size>.png; animated ones "_cels", a row of four cels).
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Art.h"
#include "DemoData.h"
#include "HouseTable.h"
#include "Pictograms.h"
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

// Where the sidebar shows silhouettes (below its "Bonus Items" heading, above its buttons): one at a time
// when they are found in order, else side by side in two rows.
constexpr int kSilhouetteInOrderSize = 64;
constexpr int kSilhouetteGridSize = 38;
const int kSilhouetteGrid[4][2] = {{695, 457}, {755, 457}, {695, 499}, {755, 499}};
const int kSilhouetteInOrder[2] = {725, 484};

float F(int v)
{
    return static_cast<float>(v);
}

// ---- Pictures of things ----

// A still picture is drawn already turned (the room draws it unturned, the same on both display paths);
// an animated one's cels stand upright.
std::string PicturePath(const std::string& pictogram, const Spot& spot, bool cels)
{
    std::string path = "images/house/items/" + pictogram + "_" + std::to_string(spot.mSize);
    if (cels)
        return path + "_cels";
    if (spot.mRotation != 0.0f)
        path += "_r" + std::to_string(std::lround(spot.mRotation * 180.0f / 3.14159265f));
    return path;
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
        // Furniture and clutter a little dimmer than the things to find, which keep their full colour.
        at.mShade = 0.86f;
        DrawPicture(c, picture, at);
    }
    c.Vignette(TRect<int>(0, 0, w, h), 0.3f);
}

// ---- Room files ----

std::string Point(int x, int y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

std::string ItemLine(const char* indent, const std::string& name, const std::string& path, const Spot& spot,
                     const std::string& more)
{
    return std::string(indent) + "<Item name=\"" + name + "\" path=\"" + path + "\" position=\"" +
           Point(spot.mX, spot.mY) + "\"" + more + "/>\n";
}

// The animation of a thing that keeps its place: a short rest on its first cel, then its four cels in turn.
std::string Animation(const Spot& spot)
{
    return " cols=\"4\" rows=\"1\" frame_delay=\"9\" idle_time=\"90\" start_time=\"0\" play_time=\"215\""
           " stop_time=\"0\" idle_frames=\"0,0\" start_frames=\"0,0\" play_frames=\"0,3\" stop_frames=\"0,0\""
           " start_point=\"" +
           Point(spot.mX, spot.mY) + "\" end_point=\"" + Point(spot.mX, spot.mY) + "\"";
}

bool HasOrdinaryFinds(const HouseRoom& room)
{
    for (const Thing& thing : room.mThings)
        if (!thing.mSilhouette && thing.mKind != ThingKind::Bonus && thing.mKind != ThingKind::Clutter)
            return true;
    return false;
}

std::string RoomFile(const HouseRoom& room)
{
    std::string text = "<Room background_path=\"images/house/" + std::string(room.mName) +
                       "\" music_path=\"\" items_needed=\"" + std::to_string(RoomFinds(room)) +
                       "\" flashlight_mode=\"" + (room.mMode == RoomMode::Flashlight ? "true" : "false") +
                       "\" diff_mode=\"" + (room.mMode == RoomMode::Difference ? "true" : "false") + "\">\n";
    std::string silhouettes;
    const bool inOrder = HasOrdinaryFinds(room);
    int silhouetteCount = 0;
    for (const Thing& thing : room.mThings)
    {
        const Spot& spot = thing.mSpot;
        switch (thing.mKind)
        {
        case ThingKind::Find:
            text += ItemLine("\t", thing.mName, PicturePath(thing.mPictogram, spot, false), spot, "");
            break;
        case ThingKind::Clutter:
            text += ItemLine("\t", thing.mName, PicturePath(thing.mPictogram, spot, false), spot,
                             " decoration=\"true\"");
            break;
        case ThingKind::Bonus:
            text +=
                ItemLine("\t", thing.mName, PicturePath(thing.mPictogram, spot, false), spot,
                         std::string(" item_type=\"bonus_item\" bonus_type=\"") + thing.mBonusType + "\"");
            break;
        case ThingKind::Multi:
            text += std::string("\t<Item name=\"") + thing.mName + "\" item_type=\"multi_item\">\n";
            for (const Spot& part : thing.mParts)
                text += ItemLine("\t\t", thing.mName, PicturePath(thing.mPictogram, part, false), part, "");
            text += "\t</Item>\n";
            break;
        case ThingKind::Anim:
            text += ItemLine("\t", thing.mName, PicturePath(thing.mPictogram, spot, true), spot,
                             " item_type=\"anim_item\"" + Animation(spot));
            break;
        case ThingKind::AnimBonus:
            text += ItemLine("\t", thing.mName, PicturePath(thing.mPictogram, spot, true), spot,
                             std::string(" item_type=\"anim_bonus_item\" bonus_type=\"") + thing.mBonusType +
                                 "\"" + Animation(spot));
            break;
        }
        if (!thing.mSilhouette)
            continue;
        const int size = inOrder ? kSilhouetteInOrderSize : kSilhouetteGridSize;
        const int* place = inOrder ? kSilhouetteInOrder : kSilhouetteGrid[silhouetteCount % 4];
        const Spot sidebar{place[0], place[1], size, 0};
        silhouettes +=
            ItemLine("\t\t", thing.mName, PicturePath(thing.mPictogram, sidebar, false), sidebar, "");
        ++silhouetteCount;
    }
    if (!silhouettes.empty())
        text += "\t<Silhouettes>\n" + silhouettes + "\t</Silhouettes>\n";
    return text + "</Room>\n";
}

// Every picture the room names, each written once.
bool WriteThingPictures(Output& out, const HouseRoom& room, std::set<std::string>& written)
{
    const bool inOrder = HasOrdinaryFinds(room);
    const auto still = [&](const std::string& pictogram, const Spot& spot)
    {
        const std::string path = PicturePath(pictogram, spot, false);
        return !written.insert(path).second ||
               WritePictogram(out, path, pictogram, spot.mSize, spot.mRotation);
    };
    for (const Thing& thing : room.mThings)
    {
        const int size = thing.mSpot.mSize;
        bool ok = true;
        if (thing.mKind == ThingKind::Anim || thing.mKind == ThingKind::AnimBonus)
            ok = !written.insert(PicturePath(thing.mPictogram, thing.mSpot, true)).second ||
                 WritePictogramCels(out, PicturePath(thing.mPictogram, thing.mSpot, true), thing.mPictogram,
                                    size, thing.mMotion);
        else if (thing.mKind == ThingKind::Multi)
            for (const Spot& part : thing.mParts)
                ok = ok && still(thing.mPictogram, part);
        else
            ok = still(thing.mPictogram, thing.mSpot);
        if (ok && thing.mSilhouette)
            ok = still(thing.mPictogram,
                       Spot{0, 0, inOrder ? kSilhouetteInOrderSize : kSilhouetteGridSize, 0});
        if (!ok)
            return false;
    }
    return true;
}

bool WriteHouseRooms(Output& out)
{
    if (!RequirePictograms())
        return false;
    std::set<std::string> written;
    const std::vector<HouseRoom>& rooms = HouseRooms();
    for (size_t i = 0; i < rooms.size(); ++i)
    {
        const HouseRoom& room = rooms[i];
        // A difference picture is doubled by the room; every other one reaches under the sidebar.
        const bool difference = room.mMode == RoomMode::Difference;
        Canvas canvas(difference ? kDifferenceWidth : kRoomWidth, kRoomHeight);
        PaintBackground(canvas, room, static_cast<uint32_t>(i * 7919 + 17));
        if (!difference)
            canvas.Fill(TRect<int>(kSidebarLeft, 0, kRoomWidth - kSidebarLeft, kRoomHeight), kSidebarEdge);
        canvas.Commit();
        if (!out.WritePNG(std::string("images/house/") + room.mName + ".png", canvas.Image()) ||
            !WriteThingPictures(out, room, written) || !out.WriteText(HouseRoomPath(room), RoomFile(room)))
            return false;
    }
    return true;
}
} // namespace

static const WriterRegistration kRegistration("houserooms", &WriteHouseRooms);
} // namespace demodata
