// The game's music list "properties/music.xml" and its ten songs: OGG Vorbis streams synthesised from a
// chord progression (pad, bass and arpeggio), and two tracker modules written note by note (the match-3
// tune, looping, and the last-item jingle, played once).
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../ModWriter.h"
#include "demodata/DemoData.h"
#include "demodata/SoundTable.h"

namespace demodata
{
namespace
{
constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318531f;

struct SongRow
{
    const char* mElement; // element name in the music list
    const char* mFile;    // data-folder path
    int mKey;             // semitones above A 220 Hz
    float mChordSeconds;  // length of each of the four chords
    bool mMinor;
};

// clang-format off
const SongRow kSongs[] = {
    {"MainMenu",  "music/main_menu.ogg",  0, 1.6f, true},
    {"Credits",   "music/credits.ogg",    5, 1.4f, false},
    {"Hallway",   "music/hallway.ogg",    3, 2.0f, true},
    {"Puzzle",    "music/puzzle.ogg",     7, 1.2f, false},
    {"Match3",    "music/match3.mod",     0, 0.0f, false},
    {"Ropes",     "music/ropes.ogg",      2, 1.3f, true},
    {"FlyGame",   "music/fly_game.ogg",   9, 0.8f, false},
    {"FishGame",  "music/fish_game.ogg",  4, 1.5f, false},
    {"SimonSays", "music/simon_says.ogg", 10, 1.0f, true},
    {"LastItem",  "music/last_item.mod",  0, 0.0f, false},
};
// clang-format on

float Frequency(int semitones)
{
    return 220.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

// Four chords (I, VI, IV, V or i, VI, iv, v), each a pad, a bass note and a rising arpeggio.
std::vector<float> Synthesise(const SongRow& song)
{
    const int roots[4] = {0, song.mMinor ? 8 : 9, 5, 7};
    const int third = song.mMinor ? 3 : 4;
    const int chordFrames = static_cast<int>(song.mChordSeconds * kRate);
    std::vector<float> out(static_cast<size_t>(chordFrames) * 4, 0.0f);
    for (int chord = 0; chord < 4; chord++)
    {
        const int root = song.mKey + roots[chord] - (chord == 1 && song.mMinor ? 12 : 0);
        const int notes[3] = {root, root + (chord == 3 && !song.mMinor ? 4 : third), root + 7};
        for (int i = 0; i < chordFrames; i++)
        {
            const float t = static_cast<float>(i) / kRate;
            const float swell = std::min(t / 0.3f, 1.0f) * std::min((song.mChordSeconds - t) / 0.1f, 1.0f);
            float v = 0.0f;
            for (int note : notes)
                v += 0.12f * std::sin(kTwoPi * Frequency(note) * t) * swell;
            v += 0.25f * std::sin(kTwoPi * Frequency(root - 12) * t) * std::exp(-t * 1.5f);
            const float step = song.mChordSeconds / 8.0f;
            const int arp = static_cast<int>(t / step);
            const float local = t - static_cast<float>(arp) * step;
            v += 0.15f * std::sin(kTwoPi * Frequency(notes[arp % 3] + 12 * (arp / 3 % 2 + 1)) * t) *
                 std::exp(-local * 9.0f);
            out[static_cast<size_t>(chord * chordFrames + i)] = v;
        }
    }
    return ToPeak(std::move(out), kMusicPeak);
}

modtool::ModSample Instrument(const char* name, int shape, int volume)
{
    modtool::ModSample sample;
    sample.mName = name;
    sample.mData = modtool::WaveCycle(shape);
    sample.mLoopLength = static_cast<int>(sample.mData.size());
    sample.mVolume = volume;
    return sample;
}

// A bouncy four-bar tune over a bass line, two patterns, looping.
std::string Match3Module()
{
    modtool::ModSong song;
    song.mTitle = "match3";
    song.mSamples = {Instrument("lead", 0, 40), Instrument("bass", 1, 48), Instrument("bell", 2, 36)};
    const int melody[2][16] = {{12, 16, 19, 24, 19, 16, 12, 16, 14, 17, 21, 26, 21, 17, 14, 17},
                               {16, 19, 23, 28, 23, 19, 16, 19, 19, 23, 26, 31, 26, 23, 19, 23}};
    const int bass[2][4] = {{0, 0, 2, 2}, {4, 4, 7, 7}};
    for (int p = 0; p < 2; p++)
    {
        modtool::ModPattern pattern;
        for (int step = 0; step < 16; step++)
        {
            auto& row = pattern[static_cast<size_t>(step * 4)];
            row[0].mNote = melody[p][step];
            row[0].mSample = 1;
            if (step % 4 == 0)
            {
                row[1].mNote = bass[p][step / 4];
                row[1].mSample = 2;
                row[2].mNote = melody[p][step] + 12;
                row[2].mSample = 3;
            }
        }
        song.mPatterns.push_back(pattern);
    }
    song.mOrders = {0, 1, 0, 1};
    return modtool::WriteMod(song);
}

// A short rising fanfare that ends after 16 rows.
std::string LastItemModule()
{
    modtool::ModSong song;
    song.mTitle = "last item";
    song.mSamples = {Instrument("trumpet", 1, 44), Instrument("bell", 2, 40)};
    modtool::ModPattern pattern;
    const int notes[4] = {12, 16, 19, 24};
    for (int i = 0; i < 4; i++)
    {
        auto& row = pattern[static_cast<size_t>(i * 3)];
        row[0].mNote = notes[i];
        row[0].mSample = 1;
        row[1].mNote = notes[i] + 12;
        row[1].mSample = 2;
    }
    pattern[15][0].mEffect = 0xD; // pattern break: the jingle ends here
    song.mPatterns.push_back(pattern);
    song.mOrders = {0};
    return modtool::WriteMod(song);
}

bool WriteMusic(Output& out)
{
    std::string list = "<Music>\n";
    bool ok = true;
    for (const SongRow& song : kSongs)
    {
        list += std::string("\t<") + song.mElement + " path=\"" + song.mFile + "\"/>\n";
        const std::string file = song.mFile;
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".mod") == 0)
        {
            const std::string module = file == "music/match3.mod" ? Match3Module() : LastItemModule();
            ok = out.WriteBytes(file, std::vector<uint8_t>(module.begin(), module.end())) && ok;
        }
        else
            ok = out.WriteBytes(file, EncodeOGG(Synthesise(song), kRate)) && ok;
    }
    list += "</Music>\n";
    return out.WriteText("properties/music.xml", list) && ok;
}

const WriterRegistration kRegistration("music", &WriteMusic);
} // namespace
} // namespace demodata
