// fuzz_seeds OUTDIR: writes the seed corpus of each fuzz target into OUTDIR/<target>/, one file per seed.
#include "PakInterface.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "FlyFishSeeds.h"
#include "ItemSeeds.h"
#include "MenuSeeds.h"
#include "MiniGameFileSeeds.h"
#include "MiniGameSeeds.h"
#include "ModelSeeds.h"
#include "ParticleSeeds.h"
#include "PictureSeeds.h"
#include "ResourceSeeds.h"
#include "RoomSeeds.h"
#include "SoundFuzzSource.h"
#include "SoundSeeds.h"

namespace
{
// Builds UTF-16 text with a byte-order mark from ASCII. Each char becomes two bytes with a zero
// high byte. For example, "<" gives FF FE 3C 00 little-endian and FE FF 00 3C big-endian.
std::string Utf16(const std::string& theAscii, bool bigEndian)
{
    std::string aBytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : theAscii)
    {
        // The zero byte goes first for big-endian and second for little-endian, so the char stays
        // the low byte in both orders.
        aBytes += bigEndian ? '\0' : c;
        aBytes += bigEndian ? c : '\0';
    }
    return aBytes;
}

// The plain profile is given in four encodings: bare, with a UTF-8 mark, and as UTF-16 in both
// byte orders. Short fragments follow with mismatched, unclosed or stray tags, unquoted values, a
// control byte, unknown entities and non-ASCII bytes.
std::vector<std::string> XMLSeeds()
{
    // Touches named entities including &nbsp; and &cr;, a comment, self-closing tags with and
    // without a space, and text with runs of spaces.
    const std::string aProfile =
        "<?xml version=\"1.0\"?>\n<!-- player profile -->\n"
        "<Profile name=\"Bob &lt;the&gt; &quot;Great&quot;\" spaces=\"a &nbsp;b\" lines=\"1&cr;2\">\n"
        "\t<Level id=\"3\" time=\"12.500000\"/>\n\t<Level id=\"4\" />\n"
        "\t<Notes>  free   text &amp; more  </Notes>\n</Profile>\n";
    return {
        "",
        aProfile,
        "\xEF\xBB\xBF" + aProfile,
        Utf16(aProfile, false),
        Utf16(aProfile, true),
        "<a b = \"x y\" c=z d></a>",
        "<r><a/><b c=\"1\" /><d e=\"2\"/><f g=\"h/\"><i j=k/></r>",
        "<a>\"  <\"</a>",
        "<!--note--><!-- note -->",
        "<a>\n</b>",
        "</a>",
        "<a>\x01</a>",
        "<a<b>",
        "<a>x>y</a>",
        "<a b=\"1\"",
        "<a x&amp;y=\"&lt;&quot;&nbsp;\">&gt;&amp;lt; &foo; &cr;<?p &amp;?></a>",
        "\xEF\xBB\xBF<a>\xC3\xA9\xC5\x82\xF8\x88\x80\x80\x81\xEF\xBB\xBF</a>",
        "\xEF\xBB\xBF<a>x\xFF</a>",
        "\xFF\xFE<\0a\0>\0=\xD8\x41\xDE<\0/\0a\0>\0",
        "<a>\xC3\xA9</a>",
    };
}

// The first seed has one element of each kind and must stay first, because PropertiesFileSeeds
// takes it. The rest give values that may not convert, such as a Boolean of 2 and an Integer of
// "12a". They also give a wrong root, stray text, a bad closing tag, a bad byte and a missing end.
std::vector<std::string> PropertiesSeeds()
{
    return {
        "<?xml version=\"1.0\"?>\n<Properties>\n"
        "  <String id=\"IDS_HELLO\">Hello, &quot;world&quot;</String>\n"
        "  <StringArray id=\"LIST\"><String>a</String><String>b c</String></StringArray>\n"
        "  <Boolean id=\"B1\">yes</Boolean><Boolean id=\"B2\">Off</Boolean>\n"
        "  <Integer id=\"I1\">-12</Integer><Integer id=\"I2\">0x1F</Integer>\n"
        "  <Double id=\"D1\">-1.25</Double>\n"
        "</Properties>\n",
        "\xEF\xBB\xBF<Properties><String id=\"T\">\xC3\xA9\xC5\x81</String></Properties>",
        "<Properties>\n<Boolean id=\"c\">2</Boolean>\n</Properties>",
        "<Properties><Integer id=\"i\">12a</Integer><Double id=\"d\">1e3</Double></Properties>",
        "<Properties><String id=\"s\">x<b/></String></Properties>",
        "<Properties>\nhello\n</Properties>",
        "<Settings/>",
        "<Properties><StringArray id=\"a\"><Item/>x</StringArray></Properties>",
        "<Properties>\n<String id=\"s\">x</Strin></Properties>",
        "<Properties><String id=\"B\">bad\xFF</String></Properties>",
        "<Properties><String id=\"A\">a</String>",
    };
}

// ---- Resource archive ----

struct PakEntry
{
    // Its length goes into a single byte, so only names up to 255 chars keep a matching length.
    std::string mName;
    std::string mData;
    // Written as 8 big-endian bytes.
    uint64_t mTime;
};

// Appends the low theBytes bytes of theValue, most significant first. For example, 0x0102 with 4
// bytes gives 00 00 01 02.
void PutBigEndian(std::string* theOut, uint64_t theValue, int theBytes)
{
    for (int i = theBytes - 1; i >= 0; i--)
        theOut->push_back(static_cast<char>((theValue >> (8 * i)) & 0xFF));
}

// A scrambled archive: header, directory (with or without its end byte), data.
std::string PakArchive(const std::vector<PakEntry>& theEntries, bool withEndByte = true,
                       uint32_t theMagic = kPakMagic, uint32_t theVersion = kPakVersion)
{
    std::string aBytes;
    PutBigEndian(&aBytes, theMagic, 4);
    PutBigEndian(&aBytes, theVersion, 4);
    for (const PakEntry& anEntry : theEntries)
    {
        // Each directory entry opens with a 0 byte, and the directory closes with 0x80.
        aBytes.push_back(0);
        // A name of 256 chars would store 0 here, since the cast keeps only the low byte.
        aBytes.push_back(static_cast<char>(anEntry.mName.size()));
        aBytes += anEntry.mName;
        // Only the size sits in the directory. The bytes themselves follow after the whole
        // directory, in entry order.
        PutBigEndian(&aBytes, anEntry.mData.size(), 4);
        PutBigEndian(&aBytes, anEntry.mTime, 8);
    }
    if (withEndByte)
        aBytes.push_back(static_cast<char>(0x80));
    for (const PakEntry& anEntry : theEntries)
        aBytes += anEntry.mData;
    // The scramble covers the header too, so magic and version are stored XORed as well.
    for (char& c : aBytes)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ kPakScrambleByte);
    return aBytes;
}

// The seeds are, in order: no entries, three entries, a directory lacking its end byte, and names
// equal but for case. Then come the longest name one length byte holds, a magic off by one bit,
// and version 1.
std::vector<std::string> PakSeeds()
{
    // The PNG bytes need an explicit length of 16 because they hold NULs that would end a C
    // string.
    const std::vector<PakEntry> aThree = {
        {"images\\Title.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 0x01D0000000000001ull},
        {"properties\\default.xml", "<?xml version=\"1.0\"?>\r\n<Properties>\r\n</Properties>\r\n", 2},
        {"sounds\\click.wav", "", 3},
    };
    return {
        PakArchive({}),
        PakArchive(aThree),
        PakArchive({{"a\\b", "", 0}}, false),
        PakArchive({{"A", "1", 0}, {"a", "22", 0}, {"IMAGES\\x.png", "3", 0}}),
        PakArchive({{std::string(255, 'n'), "data", 0}}),
        PakArchive(aThree, true, kPakMagic ^ 1),
        PakArchive(aThree, true, kPakMagic, 1),
    };
}

// ---- Entry-point targets ----

std::string ReadWhole(const std::string& thePath)
{
    // A file that fails to open gives an empty string, not an error. A missing picture seed
    // therefore becomes an empty main file.
    std::string aBytes;
    FILE* aFile = std::fopen(thePath.c_str(), "rb");
    if (aFile == nullptr)
        return aBytes;
    char aChunk[4096];
    size_t aCount;
    // Reads 4096-byte chunks until fread returns 0.
    while ((aCount = std::fread(aChunk, 1, sizeof(aChunk), aFile)) > 0)
        aBytes.append(aChunk, aCount);
    std::fclose(aFile);
    return aBytes;
}

// A picture-loader input: selector byte, main file length (16 bits little-endian), main file, alpha file.
std::string LoaderInput(uint8_t theSelector, const std::string& theMain, const std::string& theAlpha = "")
{
    std::string anInput(1, static_cast<char>(theSelector));
    // For example, a main file of 300 bytes gives 2C 01. The main file must stay under 65536
    // bytes, or the length field loses its high bits.
    anInput.push_back(static_cast<char>(theMain.size() & 0xFF));
    anInput.push_back(static_cast<char>((theMain.size() >> 8) & 0xFF));
    return anInput + theMain + theAlpha;
}

// Made from the picture seeds already written under theDir. Selector: bits 0-2 the main extension (.tga,
// .jpg, .png, .gif, .j2k, .jp2), bits 3-5 the alpha picture's, bit 6 the "name.ext_" alpha form, bit 7 a
// name asked for without extension.
std::vector<std::string> PictureLoaderSeeds(const std::string& theDir)
{
    const std::string aTGA = ReadWhole(theDir + "/picturetga/a.tga");
    const std::string aPNG = ReadWhole(theDir + "/picturepng/rgba.png");
    const std::string aGray = ReadWhole(theDir + "/picturepng/gray2.png");
    // For example, 2 | 0x80 = 0x82 asks for the PNG without an extension, and 0 | (2 << 3) | 0x40
    // = 0x50. With an empty main file the length is 0, so every byte after the header is alpha.
    return {
        LoaderInput(0, aTGA),
        LoaderInput(1, ReadWhole(theDir + "/picturejpeg/rgb.jpg")),
        LoaderInput(2 | 0x80, aPNG),
        LoaderInput(3, ReadWhole(theDir + "/picturegif/plain.gif")),
        LoaderInput(4, ReadWhole(theDir + "/picturejpeg2000/a.j2k")),
        LoaderInput(5 | 0x80, ReadWhole(theDir + "/picturejpeg2000/a.jp2")),
        LoaderInput(0 | (0 << 3), aTGA, aTGA),        // same-sized alpha picture "_p.tga"
        LoaderInput(2 | (2 << 3), aPNG, aGray),       // alpha picture of another size
        LoaderInput(0 | (2 << 3) | 0x40, aTGA, aTGA), // alpha picture "p.tga_"
        LoaderInput(2 | (0 << 3), "", aTGA),          // alpha picture alone
    };
}

// The first byte holds the flags and the rest is the file. 0x07 sets the check, its verdict and
// required; 0x05 sets the check with the verdict bit clear, plus required. 0x0C and 0x08 are a
// missing file with and without required, so they carry no file.
std::vector<std::string> PropertiesFileSeeds()
{
    const std::string aFile = PropertiesSeeds().front();
    // Flags: 1 check the signature, 2 the check's verdict, 4 required, 8 a missing file.
    return {std::string(1, '\x04') + aFile,
            std::string(1, '\x00') + aFile,
            std::string(1, '\x07') + aFile,
            std::string(1, '\x05') + aFile,
            std::string(1, '\x0C'),
            std::string(1, '\x08'),
            std::string(1, '\x04') + "<Properties><Boolean id=\"b\">maybe</Boolean></Properties>"};
}

// Sections name a key path, and each value is written as hex digit pairs. The damaged seeds hold a
// short value, non-hex digits, a line without '=', an empty name, an unclosed section and a
// percent-escaped name. They also hold a value before any section, repeated names, a five-byte
// value and an empty value.
std::vector<std::string> SettingsSeeds()
{
    return {
        "",
        "# settings\n[SOFTWARE\\Quarnel Games\\Gravemont]\nMusicVolume=55000000\nSfxVolume=21000000\n"
        "Muted=01000000\nScreenMode=00000000\nPreferredX=0a000000\nPreferredY=ffffffff\n"
        "CustomCursors=01000000\nWaitForVSync=01000000\nInProgress=01000000\n"
        "[SOFTWARE\\Quarnel Games\\Gravemont\\Test3D]\nRuntimeError=4c6f636b\n",
        "[SOFTWARE\\Quarnel Games\\Gravemont]\nMusicVolume=55\nSfxVolume=zz000000\nnovalue\n=01\n"
        "[unclosed\nLast%3DUser=426f62\n",
        "MusicVolume=01000000\n[SOFTWARE\\Quarnel Games\\Gravemont]\nMusicVolume=0100000000\n"
        "MusicVolume=02000000\nWaitForVSync=\n",
    };
}

// A demo file as the recorder writes it, product version "1.0": header fields in the machine's byte
// order, then the command stream, bit fields least significant bit first.
class DemoWriter
{
public:
    // Packs the low theCount bits of theValue, least significant first, into bytes filled from bit
    // 0 upward. For example, Bits(5, 3) then Bits(1, 1) from empty gives one byte 0x0D. A negative
    // value keeps its two's complement low bits, so -2 in 6 bits is 0b111110.
    void Bits(uint32_t theValue, int theCount)
    {
        for (int i = 0; i < theCount; i++, mBitPos++)
        {
            // A new zero byte is started whenever the bit position reaches a multiple of 8.
            if (mBitPos % 8 == 0)
                mStream.push_back(0);
            if ((theValue >> i) & 1)
                mStream.back() = static_cast<char>(mStream.back() | (1 << (mBitPos % 8)));
        }
    }
    void Long(uint32_t theValue) { Bits(theValue, 32); }
    // Each byte continues at the current bit position, so it need not be byte-aligned.
    void Bytes(const std::string& theBytes)
    {
        for (char c : theBytes)
            Bits(static_cast<uint8_t>(c), 8);
    }
    // A long command's header: update delta, short flag 0, 5-bit code.
    void Command(int theDelta, int theCode)
    {
        // The delta field is 4 bits wide, so only deltas from 0 to 15 survive, and 15 is the
        // largest.
        Bits(static_cast<uint32_t>(theDelta), 4);
        Bits(0, 1);
        Bits(static_cast<uint32_t>(theCode), 5);
    }
    // The stream length is whatever the caller passes and is not counted from mStream. The marker
    // block's length is measured, so it matches both the 4-byte empty form and the 15-byte form.
    std::string File(uint32_t theLength, bool withMarker) const
    {
        std::string aFile;
        auto aPut = [&aFile](const void* theValue, size_t theSize)
        { aFile.append(static_cast<const char*>(theValue), theSize); };
        const uint32_t anId = 0x42BEEF78, aVersion = 2, aSeed = 1234;
        const uint16_t aVersionLength = 3;
        aPut(&anId, 4);
        aPut(&aVersion, 4);
        aPut(&aSeed, 4);
        aPut(&aVersionLength, 2);
        aFile += "1.0";
        std::string aMarkers("\0\0\0\0", 4);
        if (withMarker)
            aMarkers = std::string("\x01\0\0\0\x05\0start\x07\0\0\0", 15);
        const uint32_t aMarkersLength = static_cast<uint32_t>(aMarkers.size());
        aPut(&aMarkersLength, 4);
        aFile += aMarkers;
        aPut(&theLength, 4);
        return aFile + mStream;
    }

private:
    // The packed command stream, with its last byte possibly only partly filled.
    std::string mStream;
    // Counts the bits written so far, which decides when a new byte starts and which bit is set
    // next.
    int mBitPos = 0;
};

std::vector<std::string> DemoSeeds()
{
    DemoWriter anInput;
    anInput.Command(0, 23); // display mode and refresh rate
    anInput.Bytes(std::string("\x01\x3C", 2));
    anInput.Command(0, 11); // a stored setting read
    anInput.Bits(1, 1);
    anInput.Long(0);
    anInput.Long(4);
    // The length 4 matches the four bytes that follow.
    anInput.Bytes(std::string("\x55\0\0\0", 4));
    anInput.Command(1, 12); // a stored setting written
    anInput.Bits(1, 1);
    anInput.Command(0, 15); // a file read
    anInput.Bits(1, 1);
    // The length 5 matches "<a/>\n".
    anInput.Long(5);
    anInput.Bytes("<a/>\n");
    anInput.Command(2, 0); // mouse to (300, 200)
    // 300 and 200 both fit in 12 bits, whose largest value is 4095.
    anInput.Bits(300, 12);
    anInput.Bits(200, 12);
    anInput.Bits(1, 4); // short: mouse moved by (3, -2)
    anInput.Bits(1, 1);
    anInput.Bits(0, 1);
    anInput.Bits(3, 6);
    // -2 is stored as the 6 bits 111110.
    anInput.Bits(static_cast<uint32_t>(-2), 6);
    anInput.Bits(0, 4); // short: left button down
    anInput.Bits(1, 1);
    anInput.Bits(1, 1);
    anInput.Bits(1, 1);
    anInput.Bits(1, 3);
    anInput.Command(15, 31); // idle
    anInput.Command(3, 3);   // key down 'A'
    anInput.Bits('A', 8);
    anInput.Command(0, 5); // character 'a'
    anInput.Bits(0, 1);
    anInput.Bits('a', 8);
    anInput.Command(0, 18); // clipboard text
    anInput.Long(7);
    // The length 7 covers the two prefix bytes plus the five letters.
    anInput.Bytes(std::string("\x05\0hello", 7));
    anInput.Command(1, 21); // wheel
    // -3 is stored as 0xFD in 8 bits.
    anInput.Bits(static_cast<uint32_t>(-3), 8);
    anInput.Command(0, 9); // loading complete
    anInput.Command(2, 6); // window closed
    DemoWriter anEmpty;
    anEmpty.Command(0, 31);
    // The two 40-length files share one stream and differ only in the marker block. Then come a
    // stream of one idle command, an empty file, and the identifier alone in little-endian byte
    // order.
    return {anInput.File(40, true), anInput.File(40, false), anEmpty.File(0, false), "",
            std::string("\x78\xEF\xBE\x42", 4)};
}

std::vector<std::string> FileSearchSeeds()
{
    // The first line is the pattern and the rest are names, some ending in '/'. The cases cover
    // case differences, several wildcards, a pattern with a folder part, and an empty pattern.
    return {
        "*.dmo\nvexaapp1.dmo\nvexaapp12.dmo\nother.txt\nsaves/\n",
        "vexaapp*.dmo\nvexaapp3.dmo\nVEXAAPP4.DMO\nvexaapp.dmo\n",
        "*.*\na\nb.c\nd/\n",
        "*\nx\ny\n",
        "SUB/*.png\nsub/\n",
        "a*b*c\nab\naxbyc\n",
        "\n",
    };
}

std::vector<std::string> ClipboardTextSeeds()
{
    // The cases are an empty text, ASCII, and several non-ASCII byte runs. The last needs an
    // explicit length of 10 because its NUL would otherwise end the text.
    return {"",
            "plain text",
            "caf\xE9 \xFF\x80",
            "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
            "\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80",
            std::string("nul\0inside", 10)};
}

// Declared here because WriteEntrySeeds calls it before its definition.
bool WriteSeeds(const std::string& theDir, const std::vector<std::string>& theSeeds);

// The seeds of the targets entered where the game enters; the picture loader's are made from the picture
// seeds, which must be written first.
bool WriteEntrySeeds(const std::string& theOut)
{
    // The && chain stops at the first folder that fails, so later targets are left unwritten.
    return WriteSeeds(theOut + "/pictureloader", PictureLoaderSeeds(theOut)) &&
           WriteSeeds(theOut + "/propertiesfile", PropertiesFileSeeds()) &&
           WriteSeeds(theOut + "/settings", SettingsSeeds()) && WriteSeeds(theOut + "/demo", DemoSeeds()) &&
           WriteSeeds(theOut + "/filesearch", FileSearchSeeds()) &&
           WriteSeeds(theOut + "/clipboardtext", ClipboardTextSeeds());
}

// Writes seed0, seed1 and so on into theDir, replacing files of the same name. Files left from a
// longer earlier corpus stay. It returns false if a file cannot be opened, is written short, or
// fails to close.
bool WriteSeeds(const std::string& theDir, const std::vector<std::string>& theSeeds)
{
    // The result is ignored so that an existing folder is reused. A folder that truly cannot be
    // made shows up as a failed fopen.
    mkdir(theDir.c_str(), 0755);
    for (size_t i = 0; i < theSeeds.size(); i++)
    {
        std::string aPath = theDir + "/seed" + std::to_string(i);
        FILE* aFile = std::fopen(aPath.c_str(), "wb");
        if (aFile == nullptr)
            return false;
        // An empty seed writes 0 bytes and counts as written, since fwrite returns 0.
        bool isWritten = std::fwrite(theSeeds[i].data(), 1, theSeeds[i].size(), aFile) == theSeeds[i].size();
        // fclose runs even after a short write, so the file is always closed before returning.
        if (std::fclose(aFile) != 0 || !isWritten)
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    // Exit codes are 2 for bad usage, 1 for a failed write and 0 for success.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
        return 2;
    }
    std::string anOut = argv[1];
    mkdir(anOut.c_str(), 0755);
    // The picture seeds are written in this chain, before WriteEntrySeeds, because the picture
    // loader's seeds are read back from them.
    bool isWritten = WriteSeeds(anOut + "/xmlparser", XMLSeeds()) &&
                     WriteSeeds(anOut + "/properties", PropertiesSeeds()) &&
                     WriteSeeds(anOut + "/pak", PakSeeds()) && pictureseeds::WritePictureSeeds(anOut) &&
                     WriteSeeds(anOut + "/items", itemseeds::ItemSeeds()) &&
                     particleseeds::WriteParticleSeeds(anOut) &&
                     WriteSeeds(anOut + "/match3tuning", minigameseeds::Match3TuningSeeds()) &&
                     WriteSeeds(anOut + "/hallrecord", minigameseeds::HallRecordSeeds()) &&
                     WriteSeeds(anOut + "/flytuning", flyfishseeds::FlyTuningSeeds()) &&
                     WriteSeeds(anOut + "/fishtuning", flyfishseeds::FishTuningSeeds()) &&
                     WriteSeeds(anOut + "/manifest", resourceseeds::ManifestSeeds()) &&
                     WriteSeeds(anOut + "/fontdesc", resourceseeds::FontDescriptorSeeds()) &&
                     WriteSeeds(anOut + "/puzzlefile", minigamefileseeds::PuzzleFileSeeds()) &&
                     WriteSeeds(anOut + "/ropesfile", minigamefileseeds::RopesFileSeeds()) &&
                     WriteSeeds(anOut + "/simonfile", minigamefileseeds::SimonFileSeeds()) &&
                     WriteSeeds(anOut + "/levelfile", modelseeds::LevelFileSeeds()) &&
                     WriteSeeds(anOut + "/profile", modelseeds::ProfileSeeds()) &&
                     WriteSeeds(anOut + "/savedgame", modelseeds::SavedGameSeeds()) &&
                     WriteSeeds(anOut + "/highscores", menuseeds::HighScoresSeeds()) &&
                     WriteSeeds(anOut + "/storyfile", menuseeds::StorySeeds()) &&
                     WriteSeeds(anOut + "/musiclist", menuseeds::MusicListSeeds()) &&
                     WriteSeeds(anOut + "/facts", modelseeds::FactsSeeds());
    isWritten = isWritten && WriteEntrySeeds(anOut);
    isWritten = isWritten && WriteSeeds(anOut + "/roomfile", roomseeds::RoomFileSeeds()) &&
                WriteSeeds(anOut + "/roomrecord", roomseeds::RoomRecordSeeds());
    isWritten =
        isWritten && soundseeds::WriteSoundSeeds(anOut, soundfuzz::kCacheSource, soundfuzz::kCacheSourceTime);
    if (!isWritten)
    {
        std::fprintf(stderr, "fuzz_seeds: cannot write into %s\n", anOut.c_str());
        return 1;
    }
    return 0;
}
