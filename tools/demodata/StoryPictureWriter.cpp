// Writes the story pictures: "images/story/levelN_a", which the story screen shows beside the first page of
// level N's story, and "images/story/levelN_b", beside the pages after it (the level files name both), and
// the defaults "images/story" and "images/story_2". Each picture shows what its pages tell, composed of
// pictograms (Pictograms.h) on a painted backdrop: the night outside the house, a room of its floor, a
// table by lamplight, or the lift. The pictures are 360 x 540: the story screen draws them at (17, 26),
// inside the frame its background paints at (10, 19, 374, 554).
#include <cmath>
#include <string>
#include <vector>

#include "demodata/Art.h"
#include "demodata/DemoData.h"
#include "demodata/Pictograms.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
using Vexa::TRect;

constexpr int kWidth = 360;
constexpr int kHeight = 540;

enum class Backdrop
{
    Night, // sky, stars and a dark hill
    Room,  // papered wall over a floor
    Table, // papered wall over a table top, seen close
    Lift   // papered wall with the lift's brass frame, its closed doors and the floor dial above them
};

// A pictogram centred on (mX, mY) in its scene, its longer side mSize pixels, turned by mAngle radians; with
// a warm glow of radius mGlow around it, and a shadow on the ground when it stands.
struct Thing
{
    const char* mPictogram;
    int mX;
    int mY;
    int mSize;
    float mAngle = 0;
    int mGlow = 0;
    bool mStands = false;
    float mShade = 1;
};

struct Scene
{
    Backdrop mBackdrop;
    uint32_t mWall;  // the wall's paper (or the night's tint)
    uint32_t mFloor; // the floor or the table top (or the hill)
    std::vector<Thing> mThings;
};

// A picture of one scene, or of two, one above the other.
struct Panel
{
    std::string mPath;
    std::vector<Scene> mScenes;
};

void PaintBackdrop(Canvas& c, const TRect<int>& r, const Scene& scene, uint32_t seed)
{
    const int split = r.mY + r.mHeight * (scene.mBackdrop == Backdrop::Table ? 55 : 68) / 100;
    switch (scene.mBackdrop)
    {
    case Backdrop::Night:
        c.VerticalGradient(TRect<int>(r.mX, r.mY, r.mWidth, split - r.mY), Rgb(8, 10, 26),
                           Mix(Rgb(40, 44, 80), scene.mWall, 0.3f));
        c.Textured(TRect<int>(r.mX, r.mY, r.mWidth, split - r.mY), Rgb(70, 76, 110, 60), Texture::Cloud,
                   seed);
        for (int star = 0; star < 40; ++star)
        {
            const float x = static_cast<float>(r.mX) +
                            Noise(static_cast<float>(star), 1.5f, seed) * static_cast<float>(r.mWidth);
            const float y = static_cast<float>(r.mY) + Noise(static_cast<float>(star), 7.5f, seed) *
                                                           static_cast<float>(split - r.mY) * 0.7f;
            c.Ellipse(x, y, 0.9f, 0.9f, Rgb(230, 230, 255, 200));
        }
        c.Fill(TRect<int>(r.mX, split, r.mWidth, r.mY + r.mHeight - split), scene.mFloor);
        c.Polygon({static_cast<float>(r.mX), static_cast<float>(split + 10),
                   static_cast<float>(r.mX + r.mWidth / 3), static_cast<float>(split - 12),
                   static_cast<float>(r.mX + r.mWidth), static_cast<float>(split + 4),
                   static_cast<float>(r.mX + r.mWidth), static_cast<float>(split + 20),
                   static_cast<float>(r.mX), static_cast<float>(split + 20)},
                  scene.mFloor);
        break;
    case Backdrop::Room:
    case Backdrop::Table:
    case Backdrop::Lift:
        c.Textured(TRect<int>(r.mX, r.mY, r.mWidth, split - r.mY), scene.mWall, Texture::Wallpaper, seed);
        c.Textured(TRect<int>(r.mX, split, r.mWidth, r.mY + r.mHeight - split), scene.mFloor, Texture::Wood,
                   seed + 1);
        c.Fill(TRect<int>(r.mX, split - 6, r.mWidth, 6), Shade(scene.mFloor, 0.6f));
        c.Fill(TRect<int>(r.mX, split, r.mWidth, 2), Rgb(255, 230, 190, 50));
        break;
    }
    if (scene.mBackdrop != Backdrop::Lift)
        return;
    const uint32_t brass = Rgb(176, 140, 80);
    const TRect<int> frame(r.mX + r.mWidth / 2 - 100, r.mY + 120, 200, split - r.mY - 120);
    c.Fill(frame, Shade(brass, 0.5f));
    c.Fill(TRect<int>(frame.mX + 3, frame.mY + 3, frame.mWidth - 6, frame.mHeight - 3), brass);
    c.Bevel(frame, 4, 0.5f);
    const TRect<int> doors(frame.mX + 14, frame.mY + 14, frame.mWidth - 28, frame.mHeight - 14);
    c.Textured(doors, Rgb(120, 126, 134), Texture::Metal, seed + 2);
    c.Fill(TRect<int>(doors.mX + doors.mWidth / 2 - 1, doors.mY, 2, doors.mHeight), Rgb(30, 32, 36));
    for (const int x : {doors.mX + doors.mWidth / 4, doors.mX + doors.mWidth * 3 / 4})
        c.Fill(TRect<int>(x - 20, doors.mY + 30, 40, doors.mHeight - 60), Rgb(0, 0, 0, 40));
    const float dialX = static_cast<float>(frame.mX + frame.mWidth / 2);
    const float dialY = static_cast<float>(frame.mY - 34);
    c.Ellipse(dialX, dialY, 34, 34, Shade(brass, 0.5f));
    c.Ellipse(dialX, dialY, 30, 30, Rgb(236, 224, 190));
    for (int tick = 0; tick <= 14; ++tick)
    {
        const float a = 3.1415926f * (1.0f + static_cast<float>(tick) / 14.0f);
        c.Line(dialX + 22 * std::cos(a), dialY + 22 * std::sin(a), dialX + 28 * std::cos(a),
               dialY + 28 * std::sin(a), 1.5f, Rgb(60, 40, 20));
    }
    const float needle = 3.1415926f * (1.0f + Noise(1.0f, 2.0f, seed));
    c.Line(dialX, dialY, dialX + 24 * std::cos(needle), dialY + 24 * std::sin(needle), 2.5f,
           Rgb(120, 30, 20));
    c.Ellipse(dialX, dialY, 4, 4, Shade(brass, 0.6f));
}

void PaintScene(Canvas& c, const TRect<int>& r, const Scene& scene, uint32_t seed)
{
    PaintBackdrop(c, r, scene, seed);
    for (const Thing& thing : scene.mThings)
    {
        const float x = static_cast<float>(r.mX + thing.mX);
        const float y = static_cast<float>(r.mY + thing.mY);
        if (thing.mGlow > 0)
            c.Glow(x, y, static_cast<float>(thing.mGlow), Rgb(255, 214, 140, 120));
        const PixelPicture& picture = Pictogram(thing.mPictogram, thing.mSize);
        if (thing.mStands)
            GroundShadow(c, x, y + static_cast<float>(picture.mHeight) / 2,
                         static_cast<float>(picture.mWidth), 0.8f);
        Placement at;
        at.mX = x;
        at.mY = y;
        at.mAngle = thing.mAngle;
        at.mShade = thing.mShade;
        DrawPicture(c, picture, at);
    }
    c.Vignette(r, 0.45f);
}

bool WritePanel(Output& out, const Panel& panel, uint32_t seed)
{
    Canvas c(kWidth, kHeight);
    c.Fill(TRect<int>(0, 0, kWidth, kHeight), Rgb(40, 30, 22));
    const int gap = 8;
    const int height =
        (kHeight - gap * static_cast<int>(panel.mScenes.size() - 1)) / static_cast<int>(panel.mScenes.size());
    for (size_t i = 0; i < panel.mScenes.size(); ++i)
    {
        const TRect<int> r(0, static_cast<int>(i) * (height + gap), kWidth, height);
        PaintScene(c, r, panel.mScenes[i], seed + static_cast<uint32_t>(i) * 101);
        c.Bevel(r, 3, 0.35f);
    }
    c.Commit();
    return out.WritePNG(panel.mPath + ".png", c.Image());
}

// ---- What the pages tell ----

const uint32_t kFloorWood = 0xFF5E3E26;
const uint32_t kHill = 0xFF10160F;

// The house at night from the gate: its towers under the moon, a candle in one window, the taxi leaving.
Scene HouseAtNight(int height)
{
    const int h = height;
    return Scene{Backdrop::Night,
                 Rgb(60, 50, 90),
                 kHill,
                 {{"moon", 290, h * 12 / 100, h / 9},
                  {"house", 170, h * 44 / 100, h * 58 / 100, 0, 0, true},
                  {"candle", 210, h * 33 / 100, h / 20, 0, h / 12},
                  {"taxi", 60, h * 80 / 100, h / 7, 0, 0, true}}};
}

// The hall inside: the clocks stopped, the second envelope on the table, the lamp lit.
Scene HallInside(int height)
{
    const int h = height;
    return Scene{Backdrop::Table,
                 Rgb(92, 74, 60),
                 Rgb(120, 80, 48),
                 {{"clock", 80, h * 30 / 100, h * 36 / 100},
                  {"lantern", 270, h * 56 / 100, h * 30 / 100, 0, h / 3, true},
                  {"envelope", 150, h * 78 / 100, h * 22 / 100, -0.2f},
                  {"alarmclock", 200, h * 40 / 100, h / 7, 0.15f}}};
}

// The lift that carries the player up: its closed doors between two lamps, a plant waiting beside them.
Scene Lift(uint32_t wall)
{
    return Scene{
        Backdrop::Lift,
        wall,
        kFloorWood,
        {{"bulb", 40, 150, 44, 0, 80}, {"bulb", 320, 150, 44, 0, 80}, {"plant", 320, 390, 80, 0, 0, true}}};
}

Scene Room(uint32_t wall, uint32_t floor, std::vector<Thing> things)
{
    return Scene{Backdrop::Room, wall, floor, std::move(things)};
}

// What each floor's page tells (the story file's lines, StoryWriter.cpp), on the level's first picture.
std::vector<Scene> FloorScenes()
{
    return {
        // 2: green wallpaper, portraits that follow you, a list of buttons, beads and a broken compass.
        Room(Rgb(54, 96, 58), kFloorWood,
             {{"picture", 90, 120, 110},
              {"picture", 260, 110, 90, 0.05f},
              {"scroll", 180, 300, 110, -0.3f},
              {"beads", 90, 440, 90, 0.4f, 0, true},
              {"compass", 260, 450, 80, -0.6f, 0, true},
              {"coin", 170, 470, 36},
              {"coin", 200, 492, 30}}),
        // 3: the nursery: rocking horses in rows, music boxes playing.
        Room(Rgb(96, 118, 158), kFloorWood,
             {{"note", 110, 100, 70, -0.2f, 60},
              {"note", 250, 130, 60, 0.3f, 50},
              {"horse", 80, 300, 110, 0, 0, true},
              {"horse", 190, 310, 110, 0, 0, true},
              {"horse", 300, 320, 100, 0, 0, true},
              {"teddy", 110, 460, 90, 0, 0, true},
              {"dolls", 250, 465, 80, 0, 0, true}}),
        // 4: the candle seen from the gate, still warm.
        Room(Rgb(44, 40, 56), Rgb(60, 44, 32),
             {{"window", 180, 150, 150, 0, 0, false, 0.6f}, {"candle", 180, 400, 120, 0, 140, true}}),
        // 5: books stacked in the chapel: hollowed ones, and ones Odile wrote herself.
        Room(Rgb(100, 62, 40), kFloorWood,
             {{"books", 90, 140, 120},
              {"books", 260, 150, 110},
              {"openbook", 170, 330, 130, 0.1f, 0, true},
              {"pen", 290, 430, 80, 0.7f},
              {"book", 80, 450, 80, -0.3f, 0, true}}),
        // 6: the sea, forty miles away: shells in the drawers, sand in the corners.
        Room(Rgb(70, 112, 124), Rgb(206, 184, 136),
             {{"anchor", 260, 120, 100},
              {"cabinet", 100, 300, 140, 0, 0, true},
              {"shell", 230, 420, 80, 0.3f, 0, true},
              {"shell", 310, 470, 60, -0.5f, 0, true},
              {"shell", 160, 490, 50, 1.0f, 0, true}}),
        // 7: plants grown wild in the gallery and the attic; something small moves under the leaves.
        Room(Rgb(82, 124, 92), Rgb(90, 70, 48),
             {{"sunflower", 70, 170, 130},
              {"tulip", 290, 210, 100},
              {"plant", 180, 300, 150, 0, 0, true},
              {"herb", 90, 420, 110, 0.2f},
              {"frog", 250, 470, 60, 0, 0, true}}),
        // 8: all clocks, one of them ticking backwards.
        Room(Rgb(112, 84, 58), kFloorWood,
             {{"clock", 90, 130, 120},
              {"alarmclock", 260, 110, 90, -0.2f},
              {"clock", 190, 320, 160, 0, 0, true},
              {"hourglass", 310, 440, 80, 0, 0, true},
              {"alarmclock", 70, 460, 70, 0.4f, 0, true}}),
        // 9: the kitchen the other way round, as in a mirror; the chapel's doors opening the wrong way.
        Room(Rgb(86, 74, 100), kFloorWood,
             {{"door", 80, 280, 190, 0, 0, true},
              {"mirror", 180, 200, 120},
              {"door", 280, 280, 190, 0, 0, true}}),
        // 10: shut for a long time; the list older than the others, its ink faded to brown.
        Room(Rgb(98, 90, 78), Rgb(88, 70, 52),
             {{"web", 60, 60, 110},
              {"spider", 80, 150, 40},
              {"lock", 260, 130, 80},
              {"scroll", 180, 330, 170, 0.2f, 0, false, 0.85f},
              {"oldkey", 270, 470, 80, -0.5f, 0, true}}),
        // 11: the parlour cleared for a dance: chairs along the walls, the chandelier turning by itself.
        Room(Rgb(122, 56, 66), kFloorWood,
             {{"candle", 130, 70, 40, -0.2f, 40},
              {"candle", 180, 60, 40, 0, 40},
              {"candle", 230, 70, 40, 0.2f, 40},
              {"masks", 180, 200, 100},
              {"chair", 60, 410, 110, 0, 0, true},
              {"violin", 180, 430, 100, 0.5f, 0, true},
              {"chair", 300, 410, 110, 0, 0, true}}),
        // 12: Odile's workbench in the cellar: lenses, wires, jars of coloured water and a map of the house.
        Room(Rgb(70, 82, 94), kFloorWood,
             {{"map", 180, 120, 150},
              {"alembic", 80, 360, 110, 0, 0, true},
              {"jar", 180, 380, 90, 0, 0, true},
              {"magnifier", 280, 440, 90, -0.6f, 0, true},
              {"magnet", 120, 480, 50, 0.8f}}),
        // 13: snow indoors, untouched but for a line of small footprints.
        Room(Rgb(150, 160, 178), Rgb(232, 236, 244),
             {{"snowflake", 70, 80, 50},
              {"snowflake", 200, 140, 40},
              {"snowflake", 300, 60, 60},
              {"footprints", 100, 490, 60, 0.2f},
              {"footprints", 180, 440, 50, 0.3f},
              {"footprints", 250, 395, 42, 0.4f}}),
        // 14: quiet; every mirror turned to face the wall.
        Room(Rgb(58, 58, 70), Rgb(64, 50, 40),
             {{"mirror", 80, 200, 150, 0, 0, false, 0.15f},
              {"mirror", 270, 190, 130, 0, 0, false, 0.15f},
              {"candle", 180, 420, 90, 0, 90, true}}),
        // 15: a warm kitchen: a lamp at the far end, and two cups of tea set out beside it.
        Room(Rgb(104, 72, 46), kFloorWood,
             {{"lantern", 180, 200, 140, 0, 170},
              {"teapot", 180, 420, 100, 0, 0, true},
              {"teacup", 80, 450, 70, 0, 0, true},
              {"teacup", 280, 450, 70, 0, 0, true}}),
    };
}

// The letter and what it asks for: a good lamp.
Scene Letter()
{
    return Scene{Backdrop::Table,
                 Rgb(70, 60, 48),
                 Rgb(120, 80, 48),
                 {{"lantern", 270, 250, 140, 0, 170, true},
                  {"envelope", 130, 360, 140, -0.15f},
                  {"scroll", 190, 430, 130, 0.25f},
                  {"pen", 80, 470, 80, 0.7f}}};
}

uint32_t WallOf(int level)
{
    return Mix(Rgb(110, 84, 60), Rgb(70, 80, 100), static_cast<float>(level) / 15.0f);
}

bool WriteStoryPictures(Output& out)
{
    if (!RequirePictograms())
        return false;
    const int half = (kHeight - 8) / 2;
    std::vector<Panel> panels = {
        {"images/story/level1_a", {Letter()}},
        {"images/story/level1_b", {HouseAtNight(half), HallInside(half)}},
        {"images/story", {HouseAtNight(kHeight)}},
        {"images/story_2", {Lift(WallOf(0))}},
    };
    const std::vector<Scene> floors = FloorScenes();
    for (int level = 2; level <= 15; ++level)
    {
        const std::string base = "images/story/level" + std::to_string(level);
        panels.push_back({base + "_a", {floors[static_cast<size_t>(level - 2)]}});
        panels.push_back({base + "_b", {Lift(WallOf(level))}});
    }
    uint32_t seed = 500;
    for (const Panel& panel : panels)
        if (!WritePanel(out, panel, seed++))
            return false;
    return true;
}
} // namespace

static const WriterRegistration kRegistration("storypictures", &WriteStoryPictures);
} // namespace demodata
