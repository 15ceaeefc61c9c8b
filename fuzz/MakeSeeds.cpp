// fuzz_seeds OUTDIR: writes the seed corpus of each fuzz target into OUTDIR/<target>/, one file per seed.
#include "PakInterface.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ItemSeeds.h"
#include "MiniGameSeeds.h"
#include "ParticleSeeds.h"
#include "PictureSeeds.h"

namespace
{
std::string Utf16(const std::string& theAscii, bool bigEndian)
{
    std::string aBytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : theAscii)
    {
        aBytes += bigEndian ? '\0' : c;
        aBytes += bigEndian ? c : '\0';
    }
    return aBytes;
}

std::vector<std::string> XMLSeeds()
{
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
    std::string mName;
    std::string mData;
    uint64_t mTime;
};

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
        aBytes.push_back(0);
        aBytes.push_back(static_cast<char>(anEntry.mName.size()));
        aBytes += anEntry.mName;
        PutBigEndian(&aBytes, anEntry.mData.size(), 4);
        PutBigEndian(&aBytes, anEntry.mTime, 8);
    }
    if (withEndByte)
        aBytes.push_back(static_cast<char>(0x80));
    for (const PakEntry& anEntry : theEntries)
        aBytes += anEntry.mData;
    for (char& c : aBytes)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ kPakScrambleByte);
    return aBytes;
}

std::vector<std::string> PakSeeds()
{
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

bool WriteSeeds(const std::string& theDir, const std::vector<std::string>& theSeeds)
{
    mkdir(theDir.c_str(), 0755);
    for (size_t i = 0; i < theSeeds.size(); i++)
    {
        std::string aPath = theDir + "/seed" + std::to_string(i);
        FILE* aFile = std::fopen(aPath.c_str(), "wb");
        if (aFile == nullptr)
            return false;
        bool isWritten = std::fwrite(theSeeds[i].data(), 1, theSeeds[i].size(), aFile) == theSeeds[i].size();
        if (std::fclose(aFile) != 0 || !isWritten)
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
        return 2;
    }
    std::string anOut = argv[1];
    mkdir(anOut.c_str(), 0755);
    bool isWritten = WriteSeeds(anOut + "/xmlparser", XMLSeeds()) &&
                     WriteSeeds(anOut + "/properties", PropertiesSeeds()) &&
                     WriteSeeds(anOut + "/pak", PakSeeds()) && pictureseeds::WritePictureSeeds(anOut) &&
                     WriteSeeds(anOut + "/items", itemseeds::ItemSeeds()) &&
                     particleseeds::WriteParticleSeeds(anOut) &&
                     WriteSeeds(anOut + "/match3tuning", minigameseeds::Match3TuningSeeds()) &&
                     WriteSeeds(anOut + "/hallrecord", minigameseeds::HallRecordSeeds());
    if (!isWritten)
    {
        std::fprintf(stderr, "fuzz_seeds: cannot write into %s\n", anOut.c_str());
        return 1;
    }
    return 0;
}
