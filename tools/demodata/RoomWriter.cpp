// Writes the demo rooms: room files "data/rooms/%s.xml", their backgrounds and object pictures
// (images/rooms), their particle effects (data/particles/rooms, textures in images/rooms/particles) and
// their music (music/room_*.wav).
//
// Three rooms: "study" (plain, every item kind, two silhouettes), "cellar" (played with the flashlight)
// and "gallery" (a difference room on a 325-pixel picture that the room doubles side by side). The things
// to find stand among clutter (decorations and the background's own furniture). What each room gives to
// find: items_needed ordinary items (there are always more candidates) plus one item per silhouette:
// study 7 + 2, cellar 5 + 1, gallery 5.
#include <cmath>
#include <string>
#include <vector>

#include "../PsiWriter.h"
#include "demodata/Art.h"
#include "demodata/DemoData.h"
#include "demodata/Pictograms.h"
#include "demodata/RoomArt.h"
#include "demodata/SoundTable.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
// This constant is used both as the particles' full-circle spread and in the music's sine
// oscillators.
constexpr float kTwoPi = 6.28318531f;

// ---- Room contents ----

// One Item element: the object picture, the item's name, its centre and further attributes.
struct Placed
{
    const char* mPicture;
    const char* mName;
    int mX;
    int mY;
    // The text is appended verbatim after the position attribute; when empty, nothing is added.
    std::string mMore;
};

// Clutter entries are written as ordinary Item elements that carry this attribute.
const char* const kDecoration = "decoration=\"true\"";

std::string ItemElement(const Placed& p, const char* indent = "\t")
{
    // For example, {"key", "Key", 245, 418, ""} with the default indent gives a tab, then <Item
    // name="Key" path="images/rooms/items/key" position="245,418"/>. Silhouettes and multi-item
    // parts pass two tabs.
    std::string text = std::string(indent) + "<Item name=\"" + p.mName + "\" path=\"images/rooms/items/" +
                       p.mPicture + "\" position=\"" + std::to_string(p.mX) + "," + std::to_string(p.mY) +
                       "\"";
    if (!p.mMore.empty())
        text += " " + p.mMore;
    return text + "/>\n";
}

// An animated item travelling from its position to (toX, toY) while it plays, showing cels 0 to 3.
std::string Travelling(int x, int y, int toX, int toY, int idle, int play)
{
    // Only attribute text is returned, for a 4-by-1 sheet of cels. The stop time is fixed at 20,
    // and the start point repeats the item's own position. The cellar's flame passes the same
    // start and end, so it animates without moving.
    return "cols=\"4\" rows=\"1\" frame_delay=\"6\" idle_time=\"" + std::to_string(idle) +
           "\" start_time=\"0\" play_time=\"" + std::to_string(play) +
           "\" stop_time=\"20\" idle_frames=\"0,0\" start_frames=\"0,0\" play_frames=\"0,3\" " +
           "stop_frames=\"0,0\" start_point=\"" + std::to_string(x) + "," + std::to_string(y) +
           "\" end_point=\"" + std::to_string(toX) + "," + std::to_string(toY) + "\"";
}

struct ParticleRef
{
    // This must equal a path that WriteParticles writes.
    const char* mFile; // data-folder path
    int mLayer;
    // When true, the element gets an empty animated attribute; otherwise the attribute is left
    // out.
    bool mAnimated;
};

// A RoomSpec holds everything one room's XML, background and music need. mPaint is called once on
// a canvas of mWidth by mHeight.
struct RoomSpec
{
    const char* mName;
    int mWidth; // background picture
    int mHeight;
    void (*mPaint)(Canvas&);
    std::string mAttributes; // beside background_path and music_path
    std::vector<Placed> mItems;
    std::string mMulti; // a whole multi-part Item element, or empty
    std::vector<Placed> mSilhouettes;
    std::vector<ParticleRef> mParticles;
    // Study 0, cellar -3, gallery 5; the value is passed to RoomMusic.
    int mKey; // of the room's music, semitones above A 220 Hz
};

// The three specs are built fresh on each call, and their order is the order the files are
// written.
std::vector<RoomSpec> Rooms()
{
    std::vector<RoomSpec> rooms;

    // The empty braces stand for items, multi item, silhouettes and particles, which are filled in
    // below.
    RoomSpec study{"study", 800, 600, PaintStudy, "items_needed=\"7\"", {}, {}, {}, {}, 0};
    // Twelve plain items, one bonus item, two animated items and six decorations, with the books
    // picture placed twice. The silhouettes reuse the names Feather and Magnet.
    study.mItems = {
        {"key", "Key", 245, 418, ""},
        {"cup", "Teacup", 385, 412, ""},
        {"candle", "Candle", 470, 152, ""},
        {"book", "Blue Book", 585, 388, "rotation=\"0.3\""},
        {"apple", "Apple", 205, 412, ""},
        {"clock", "Clock", 520, 58, ""},
        {"glasses", "Glasses", 118, 300, ""},
        {"bottle", "Bottle", 610, 520, ""},
        {"bell", "Bell", 85, 520, ""},
        {"scissors", "Scissors", 300, 545, "rotation=\"-0.5\""},
        {"feather", "Feather", 608, 186, ""},
        {"magnet", "Magnet", 32, 380, "rotation=\"0.4\""},
        {"hourglass", "Hourglass", 548, 255, "item_type=\"bonus_item\" bonus_type=\"2\""},
        {"butterfly", "Butterfly", 150, 120,
         "item_type=\"anim_item\" " + Travelling(150, 120, 380, 210, 150, 300)},
        {"mouse", "Mouse", 60, 572,
         "item_type=\"anim_bonus_item\" bonus_type=\"PuzzleGame\" " +
             Travelling(60, 572, 330, 572, 400, 250)},
        {"books", "books", 260, 412, kDecoration},
        {"plant", "plant", 30, 548, kDecoration},
        {"box", "box", 560, 560, kDecoration},
        {"frame", "frame", 300, 180, kDecoration},
        {"jar", "jar", 165, 414, kDecoration},
        {"books", "books", 490, 545, kDecoration},
    };
    // This is one outer multi_item element whose three children share the name Coin, each at its
    // own spot. It is kept as finished text and appended after the ordinary items.
    study.mMulti = "\t<Item name=\"Coin\" item_type=\"multi_item\">\n" +
                   ItemElement({"coin", "Coin", 350, 562, ""}, "\t\t") +
                   ItemElement({"coin", "Coin", 470, 300, ""}, "\t\t") +
                   ItemElement({"coin", "Coin", 100, 424, ""}, "\t\t") + "\t</Item>\n";
    // Both silhouettes use the same point and the 64-pixel sidebar pictures listed in kObjects.
    study.mSilhouettes = {
        {"feather_sidebar", "Feather", 725, 484, ""},
        {"magnet_sidebar", "Magnet", 725, 484, ""},
    };
    study.mParticles = {{"data/particles/rooms/study_motes.psi", 1, false}};
    rooms.push_back(study);

    RoomSpec cellar{"cellar", 800, 600, PaintCellar, "items_needed=\"5\" flashlight_mode=\"true\"",
                    {},       {},  {},  {},          -3};
    // Seven plain items, a bonus battery, an animated flame and four decorations.
    cellar.mItems = {
        {"key", "Rusty Key", 470, 318, "rotation=\"1.2\""},
        {"bottle", "Wine Bottle", 180, 395, ""},
        {"candle", "Candle Stub", 560, 190, ""},
        {"coin", "Old Coin", 300, 560, ""},
        {"cup", "Tin Cup", 410, 560, ""},
        {"scissors", "Shears", 600, 470, ""},
        {"bell", "Bell", 92, 300, ""},
        {"battery", "Battery", 520, 545, "item_type=\"bonus_item\" bonus_type=\"4\""},
        {"flame", "Candle Flame", 250, 150,
         "item_type=\"anim_item\" " + Travelling(250, 150, 250, 150, 0, 100)},
        {"jar", "jar", 420, 310, kDecoration},
        {"jar", "jar", 560, 310, kDecoration},
        {"box", "box", 620, 560, kDecoration},
        {"box", "box", 260, 520, kDecoration},
    };
    cellar.mSilhouettes = {{"bell_sidebar", "Bell", 725, 484, ""}};
    // The path matches the fireflies file that WriteParticles writes.
    cellar.mParticles = {{"data/particles/rooms/cellar_fireflies.psi", 2, true}};
    rooms.push_back(cellar);

    // The background is painted only 325 wide, and every position below lies within that width.
    // With no silhouettes and an empty mMulti, the room file carries only items and the particle
    // line.
    RoomSpec gallery{"gallery", 325, 600, PaintGallery, "items_needed=\"5\" diff_mode=\"true\"",
                     {},        {},  {},  {},           5};
    gallery.mItems = {
        {"apple", "Apple", 160, 470, ""},
        {"glasses", "Glasses", 245, 520, ""},
        {"clock", "Clock", 290, 40, ""},
        {"feather", "Feather", 120, 225, ""},
        {"coin", "Coin", 240, 300, ""},
        {"key", "Key", 60, 560, ""},
        {"hourglass", "Hourglass", 30, 440, "item_type=\"bonus_item\" bonus_type=\"2\""},
        {"butterfly", "Butterfly", 220, 130,
         "item_type=\"anim_item\" " + Travelling(220, 130, 140, 90, 200, 200)},
        {"plant", "plant", 20, 520, kDecoration},
    };
    gallery.mParticles = {{"data/particles/rooms/gallery_sparkle.psi", 1, true}};
    rooms.push_back(gallery);
    return rooms;
}

std::string RoomFile(const RoomSpec& room)
{
    // The background path carries no extension, while the music path ends in .wav; both are built
    // from mName.
    std::string xml = std::string("<Room background_path=\"images/rooms/") + room.mName +
                      "\" music_path=\"music/room_" + room.mName + ".wav\" " + room.mAttributes + ">\n";
    for (const Placed& item : room.mItems)
        xml += ItemElement(item);
    // This adds nothing for rooms without a multi item.
    xml += room.mMulti;
    // The Silhouettes block is left out entirely when there are none, as in the gallery.
    if (!room.mSilhouettes.empty())
    {
        xml += "\t<Silhouettes>\n";
        for (const Placed& item : room.mSilhouettes)
            xml += ItemElement(item, "\t\t");
        xml += "\t</Silhouettes>\n";
    }
    for (const ParticleRef& p : room.mParticles)
        xml += std::string("\t<Particle path=\"") + p.mFile + "\" layer=\"" + std::to_string(p.mLayer) +
               "\"" + (p.mAnimated ? " animated=\"\"" : "") + "/>\n";
    return xml + "</Room>\n";
}

// ---- Particles ----

Kelv::kelvParticleSystemInfo Effect(int rate, float lifeMin, float lifeMax, float speedMin, float speedMax,
                                    Kelv::kelvColor start, Kelv::kelvColor end, float size)
{
    // Every effect runs endlessly (lifetime -1), emits in all directions and drifts under gravity
    // between -0.3 and 0.3. The size shrinks to 60 percent, so the motes' 0.7 ends at 0.42.
    Kelv::kelvParticleSystemInfo d;
    d.mEmissionRate = rate;
    d.mSystemLifetime = -1;
    d.mParticleLifeMin = lifeMin;
    d.mParticleLifeMax = lifeMax;
    d.mSpread = kTwoPi;
    d.mSpeedMin = speedMin;
    d.mSpeedMax = speedMax;
    d.mGravityMin = -0.3f;
    d.mGravityMax = 0.3f;
    d.mSizeStart = size;
    d.mSizeEnd = size * 0.6f;
    d.mSizeVariation = 0.4f;
    d.mColorStart = start;
    d.mColorEnd = end;
    d.mColorVariation = 0.2f;
    d.mAlphaVariation = 0.3f;
    return d;
}

// Two 16 x 16 textures are written first, then the three effect files. The function returns false
// at the first failed write, and later files are not written.
bool WriteParticles(Output& out)
{
    for (const char* name : {"mote", "ember"})
    {
        Canvas canvas(16, 16);
        canvas.Glow(8, 8, 8, Rgb(255, 255, 255));
        // The ember gets a second, small glow over the first for a brighter core. Only the first
        // letter is tested, which tells the two names apart.
        if (name[0] == 'e')
            canvas.Glow(8, 8, 3, Rgb(255, 255, 255));
        if (!out.WritePNG(std::string("images/rooms/particles/") + name + ".png", canvas.Image()))
            return false;
    }
    using Kelv::kelvColor;
    // Dust in the study's window light, in place.
    psifile::PsiWriter motes(
        Effect(14, 5, 9, 0.2f, 0.8f, kelvColor(1, 0.95f, 0.8f, 0.6f), kelvColor(1, 0.9f, 0.7f, 0), 0.7f));
    motes.Position(190, 400).Additive(1).Texture("images/rooms/particles/mote.png");
    // Fireflies travelling round the cellar, above everything.
    psifile::PsiWriter fireflies(
        Effect(20, 1.5f, 3, 0.3f, 1.2f, kelvColor(0.8f, 1, 0.4f, 1), kelvColor(0.4f, 1, 0.2f, 0), 0.9f));
    // The path ends where it starts, at 120,200, so the fireflies' loop closes on itself.
    fireflies.Position(120, 200)
        .Additive(1)
        .Texture("images/rooms/particles/ember.png")
        .PathPoints({{120, 200}, {330, 120}, {560, 240}, {400, 420}, {160, 380}, {120, 200}})
        .PathTiming(12.0f, 1);
    // Sparkle drifting over the gallery's paintings.
    psifile::PsiWriter sparkle(
        Effect(10, 1, 2, 0.1f, 0.5f, kelvColor(1, 1, 1, 0.9f), kelvColor(0.8f, 0.9f, 1, 0), 0.6f));
    sparkle.Position(60, 80)
        .Additive(1)
        .Texture("images/rooms/particles/mote.png")
        .PathPoints({{60, 80}, {270, 80}, {270, 200}, {60, 200}})
        .PathTiming(8.0f, 2);
    // These paths are the same ones the room specs reference in their Particle elements.
    const std::pair<const char*, const psifile::PsiWriter*> files[] = {
        {"data/particles/rooms/study_motes.psi", &motes},
        {"data/particles/rooms/cellar_fireflies.psi", &fireflies},
        {"data/particles/rooms/gallery_sparkle.psi", &sparkle},
    };
    for (const auto& [file, writer] : files)
    {
        const std::string& bytes = writer->Bytes();
        // The writer's byte string is copied into the vector that WriteBytes takes.
        if (!out.WriteBytes(file, std::vector<uint8_t>(bytes.begin(), bytes.end())))
            return false;
    }
    return true;
}

// ---- Music ----

// A slow loop of four soft chords over a drone, eight seconds.
std::vector<float> RoomMusic(int key)
{
    constexpr int rate = 22050;
    constexpr float chordSeconds = 2.0f;
    // The roots are semitones above the key, and each chord is built from notes 0, 3 and 7 on its
    // root.
    const int roots[4] = {0, 8, 3, 7};
    // At 22050 Hz, each 2-second chord is 44100 frames, so the loop is 176400 samples, or 8
    // seconds.
    const int frames = static_cast<int>(chordSeconds * rate);
    std::vector<float> out(static_cast<size_t>(frames) * 4, 0.0f);
    for (int chord = 0; chord < 4; ++chord)
        for (int i = 0; i < frames; ++i)
        {
            const float t = static_cast<float>(i) / rate;
            // The swell rises over a chord's first half second and falls over its last. For
            // example, t = 0.25 gives 0.5 and t = 1.9 gives 0.2, so each chord starts and ends at
            // zero.
            const float swell = std::fmin(t / 0.5f, 1.0f) * std::fmin((chordSeconds - t) / 0.5f, 1.0f);
            float v = 0.0f;
            for (int note : {0, 3, 7})
            {
                // For example, key 0, root 8 and note 7 give 220 * 2^(15/12), about 523 Hz.
                const float frequency =
                    220.0f * std::pow(2.0f, static_cast<float>(key + roots[chord] + note) / 12.0f);
                v += 0.1f * std::sin(kTwoPi * frequency * t) * swell;
            }
            // The drone is based on 110 Hz, an octave below the chords' base.
            const float drone = 110.0f * std::pow(2.0f, static_cast<float>(key) / 12.0f);
            // The drone uses time across the whole loop, not the per-chord t, so its sine stays
            // continuous across chord boundaries.
            const float whole = static_cast<float>(chord * frames + i) / rate;
            v += 0.12f * std::sin(kTwoPi * drone * whole);
            // The peak magnitude is at most 3 * 0.1 + 0.12 = 0.42.
            out[static_cast<size_t>(chord * frames + i)] = v;
        }
    return out;
}

// ---- The writer ----

// The pictures the rooms place, each a pictogram at its size; animated ones a row of cels.
struct ObjectPicture
{
    // This must match a Placed::mPicture used in Rooms().
    const char* mFile; // images/rooms/items/<file>.png
    const char* mPictogram;
    int mSize;
    bool mAnimated;
    // The motion is passed only when mAnimated selects the cel writer.
    Motion mMotion;
};

// clang-format off
const ObjectPicture kObjects[] = {
    {"key", "key", 48, false, Motion::Sway},           {"cup", "teacup", 46, false, Motion::Sway},
    {"candle", "candle", 52, false, Motion::Sway},     {"book", "bluebook", 46, false, Motion::Sway},
    {"apple", "apple", 40, false, Motion::Sway},       {"clock", "clock", 48, false, Motion::Sway},
    {"glasses", "glasses", 52, false, Motion::Sway},   {"bottle", "bottle", 58, false, Motion::Sway},
    {"bell", "bell", 44, false, Motion::Sway},         {"feather", "feather", 48, false, Motion::Sway},
    {"magnet", "magnet", 40, false, Motion::Sway},     {"coin", "coin", 36, false, Motion::Sway},
    {"hourglass", "hourglass", 44, false, Motion::Sway}, {"battery", "battery", 42, false, Motion::Sway},
    {"scissors", "scissors", 48, false, Motion::Sway},
    {"feather_sidebar", "feather", 64, false, Motion::Sway}, {"magnet_sidebar", "magnet", 64, false, Motion::Sway},
    {"bell_sidebar", "bell", 64, false, Motion::Sway},
    {"mouse", "mouse", 52, true, Motion::Hop},         {"butterfly", "butterfly", 44, true, Motion::Flap},
    {"flame", "flame", 40, true, Motion::Sway},
    {"plant", "plant", 60, false, Motion::Sway},       {"box", "package", 54, false, Motion::Sway},
    {"frame", "picture", 60, false, Motion::Sway},     {"jar", "jar", 42, false, Motion::Sway},
    {"books", "books", 52, false, Motion::Sway},
};
// clang-format on

bool WriteRooms(Output& out)
{
    // Nothing is written unless the pictograms are available.
    if (!RequirePictograms())
        return false;
    for (const ObjectPicture& picture : kObjects)
    {
        const std::string file = std::string("images/rooms/items/") + picture.mFile;
        // Animated pictures become a row of cels with their motion; the others become single
        // pictograms. The first failure stops the whole writer.
        if (!(picture.mAnimated
                  ? WritePictogramCels(out, file, picture.mPictogram, picture.mSize, picture.mMotion)
                  : WritePictogram(out, file, picture.mPictogram, picture.mSize)))
            return false;
    }
    for (const RoomSpec& room : Rooms())
    {
        Canvas canvas(room.mWidth, room.mHeight);
        room.mPaint(canvas);
        // The canvas is committed before Image() is read, as every writer here does.
        canvas.Commit();
        // The picture, room file and music are written in that order, and the first failure ends
        // the chain. The WAV rate of 22050 matches the rate RoomMusic samples at.
        if (!out.WritePNG(std::string("images/rooms/") + room.mName + ".png", canvas.Image()) ||
            !out.WriteText(std::string("data/rooms/") + room.mName + ".xml", RoomFile(room)) ||
            !out.WriteBytes(std::string("music/room_") + room.mName + ".wav",
                            EncodeWAV(RoomMusic(room.mKey), 22050)))
            return false;
    }
    // The particle files come last, so an earlier failure means they are not written.
    return WriteParticles(out);
}

// This registers WriteRooms under the name "rooms" during static initialization.
static const WriterRegistration kRegistration("rooms", &WriteRooms);
} // namespace
} // namespace demodata
