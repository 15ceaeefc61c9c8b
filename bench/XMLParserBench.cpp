// The XML reader against pugixml on the same generated few-megabyte document: both parsing it held in
// memory, and both reading it from the same file; and our reader on the document as a text (the properties
// reader's wide characters, Latin-1 only, or with characters beyond) beside the same reader on the same
// document's file (one byte per character, or UTF-8). Each comparison runs both sides in turns (see
// RunComparison); the processed bytes are always the Latin-1 document's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <functional>
#include <vector>
#include <pugixml.hpp>
#include <string>
#include <unistd.h>

#include "PixmanComparison.h"
#include "data/XMLParser.h"

namespace
{
// A level-and-profile-like document: nested elements with several attributes, some text, comments.
std::string MakeDocument(size_t theMinSize)
{
    std::string aDoc =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- generated benchmark data -->\n<Levels>\n";
    unsigned int aSeed = 12345;
    auto aNext = [&aSeed]()
    {
        aSeed = aSeed * 1103515245u + 12345u;
        return (aSeed >> 16) & 0x7FFF;
    };
    for (int aLevel = 0; aDoc.size() < theMinSize; aLevel++)
    {
        aDoc += "\t<Level id=\"" + std::to_string(aLevel) + "\" name=\"Level &amp; room " +
                std::to_string(aLevel) + "\" time=\"1200\" hints=\"5\">\n";
        for (int anItem = 0; anItem < 20; anItem++)
        {
            aDoc += "\t\t<Item name=\"item_" + std::to_string(aNext()) + "\" x=\"" +
                    std::to_string(aNext() % 800) + "\" y=\"" + std::to_string(aNext() % 600) +
                    "\" rotation=\"" + std::to_string(aNext() % 360) +
                    ".500000\" image=\"images\\rooms\\item" + std::to_string(anItem) + ".png\"/>\n";
        }
        aDoc += "\t\t<Text>Find the hidden items   before the clock runs out, &quot;quickly&quot;.</Text>\n";
        aDoc += "\t\t<!-- room layout " + std::to_string(aLevel) + " -->\n\t</Level>\n";
    }
    return aDoc + "</Levels>\n";
}

// Writes the bytes to a new temporary file, removed when the program ends; its path.
std::string TemporaryFile(const std::string& theBytes)
{
    static std::vector<std::string> sPaths;
    char aTemplate[] = "/tmp/xmlbench-XXXXXX";
    int aFd = mkstemp(aTemplate);
    if (aFd < 0 || write(aFd, theBytes.data(), theBytes.size()) != static_cast<ssize_t>(theBytes.size()))
        std::abort();
    close(aFd);
    if (sPaths.empty())
        std::atexit(
            []
            {
                for (const std::string& aPath : sPaths)
                    unlink(aPath.c_str());
            });
    sPaths.push_back(aTemplate);
    return aTemplate;
}

const std::string& DocumentPath()
{
    static const std::string sPath = TemporaryFile(MakeDocument(4 * 1024 * 1024));
    return sPath;
}

size_t DocumentSize()
{
    FILE* aFile = std::fopen(DocumentPath().c_str(), "rb");
    std::fseek(aFile, 0, SEEK_END);
    size_t aSize = static_cast<size_t>(std::ftell(aFile));
    std::fclose(aFile);
    return aSize;
}

// The document's bytes, read once from its file.
const std::string& DocumentText()
{
    static const std::string sText = []
    {
        std::string aText(DocumentSize(), '\0');
        FILE* aFile = std::fopen(DocumentPath().c_str(), "rb");
        if (aFile == nullptr || std::fread(aText.data(), 1, aText.size(), aFile) != aText.size())
            std::abort();
        std::fclose(aFile);
        return aText;
    }();
    return sText;
}

// Reads every event of an attached parser; false when it failed.
bool ReadAll(Vexa::XMLParser& theParser)
{
    Vexa::XMLElement anElement;
    while (theParser.NextElement(&anElement))
        benchmark::DoNotOptimize(anElement.mType);
    return !theParser.HasFailed();
}

// ---- The readings compared ----

bool OursFromFile(const std::string& thePath)
{
    Vexa::XMLParser aParser;
    return aParser.OpenFile(thePath) && ReadAll(aParser);
}

template <typename Text> bool OursFromText(const Text& theText)
{
    Vexa::XMLParser aParser;
    aParser.SetStringSource(theText);
    return ReadAll(aParser);
}

// pugixml on the file, or on the bytes in memory (copied into its document and parsed into its tree).
bool PugiFromFile(const std::string& thePath)
{
    pugi::xml_document aDoc;
    bool isParsed = static_cast<bool>(aDoc.load_file(thePath.c_str()));
    benchmark::DoNotOptimize(aDoc.first_child());
    return isParsed;
}

bool PugiFromMemory(const std::string& theText)
{
    pugi::xml_document aDoc;
    bool isParsed = static_cast<bool>(aDoc.load_buffer(theText.data(), theText.size()));
    benchmark::DoNotOptimize(aDoc.first_child());
    return isParsed;
}

// The document with every '.' made U+2026 (characters beyond 0..255, as translated texts have), as wide
// characters, and as a UTF-8 file with its byte-order mark.
const std::wstring& BeyondLatin1Text()
{
    static const std::wstring sText = []
    {
        std::wstring aText;
        for (char aByte : DocumentText())
            aText.push_back(aByte == '.' ? L'\u2026'
                                         : static_cast<wchar_t>(static_cast<unsigned char>(aByte)));
        return aText;
    }();
    return sText;
}

const std::string& BeyondLatin1Path()
{
    static const std::string sPath = []
    {
        std::string aDoc = "\xEF\xBB\xBF";
        for (char aByte : DocumentText())
            aDoc += aByte == '.' ? std::string("\xE2\x80\xA6") : std::string(1, aByte);
        return TemporaryFile(aDoc);
    }();
    return sPath;
}

// One comparison: ours and the reference read the document in turns within each iteration, each timed on
// the thread's processor clock, so that both meet the same load; speeds in megabytes of the Latin-1
// document a second.
struct Comparison
{
    std::string mCase;
    double mGoal; // least ratio ours / reference; 0 when none
    std::function<bool()> mOurs;
    std::function<bool()> mReference;
    std::vector<double> mRatios, mOursSpeeds, mReferenceSpeeds; // one per repetition
};

std::vector<Comparison>& Comparisons()
{
    static std::vector<Comparison> sComparisons;
    return sComparisons;
}

void RunComparison(benchmark::State& theState, Comparison* theComparison)
{
    double anOurs = 0, aReference = 0;
    bool oursFirst = true;
    for (auto _ : theState)
    {
        for (int aSide : {oursFirst ? 0 : 1, oursFirst ? 1 : 0})
        {
            double aStart = gmbench::ThreadSeconds();
            bool isRead = aSide == 0 ? theComparison->mOurs() : theComparison->mReference();
            (aSide == 0 ? anOurs : aReference) += gmbench::ThreadSeconds() - aStart;
            if (!isRead)
                theState.SkipWithError("the document did not read");
        }
        oursFirst = !oursFirst;
    }
    double aMegabytes =
        static_cast<double>(DocumentSize()) * static_cast<double>(theState.iterations()) / 1e6;
    double anOursSpeed = aMegabytes / anOurs, aReferenceSpeed = aMegabytes / aReference;
    theState.counters["ours_MBps"] = anOursSpeed;
    theState.counters["reference_MBps"] = aReferenceSpeed;
    theState.counters["ratio"] = anOursSpeed / aReferenceSpeed;
    theComparison->mRatios.push_back(anOursSpeed / aReferenceSpeed);
    theComparison->mOursSpeeds.push_back(anOursSpeed);
    theComparison->mReferenceSpeeds.push_back(aReferenceSpeed);
}

double Median(std::vector<double> theValues)
{
    std::sort(theValues.begin(), theValues.end());
    return theValues.empty() ? 0.0 : theValues[theValues.size() / 2];
}

void PrintComparisons()
{
    std::printf("\n%-44s %12s %12s %7s %8s\n", "XML reader (MB/s)", "ours", "reference", "ratio", "goal");
    for (const Comparison& aComparison : Comparisons())
    {
        if (aComparison.mRatios.empty())
            continue;
        double aRatio = Median(aComparison.mRatios);
        bool isMissed = aComparison.mGoal > 0 && aRatio < aComparison.mGoal;
        std::string aGoal = aComparison.mGoal > 0 ? gmbench::Format(">= %.2f", aComparison.mGoal) : "-";
        std::string anOurs = gmbench::Format("%.0f MB/s", Median(aComparison.mOursSpeeds));
        std::string aReference = gmbench::Format("%.0f MB/s", Median(aComparison.mReferenceSpeeds));
        std::printf("%-44s %12s %12s %7.2f %8s%s\n", aComparison.mCase.c_str(), anOurs.c_str(),
                    aReference.c_str(), aRatio, aGoal.c_str(), isMissed ? "  <- MISSES GOAL" : "");
        gmbench::WriteSummaryLine({aComparison.mCase, anOurs, aReference, "-",
                                   gmbench::Format("%.2f", aRatio), aGoal, isMissed ? "MISSES GOAL" : ""});
    }
}
} // namespace

int main(int argc, char** argv)
{
    const std::string& aPath = DocumentPath();
    const std::string& aText = DocumentText();
    static const std::wstring sWide(aText.begin(), aText.end());
    Comparisons() = {
        {"XML parse in memory / pugixml",
         0.5,
         [&] { return OursFromText(aText); },
         [&] { return PugiFromMemory(aText); },
         {},
         {},
         {}},
        {"XML read from its file / pugixml",
         0.0,
         [&] { return OursFromFile(aPath); },
         [&] { return PugiFromFile(aPath); },
         {},
         {},
         {}},
        {"XML wide text (properties) / its file",
         1.0,
         [] { return OursFromText(sWide); },
         [&] { return OursFromFile(aPath); },
         {},
         {},
         {}},
        {"XML wide text beyond Latin-1 / its file",
         1.0,
         [] { return OursFromText(BeyondLatin1Text()); },
         [] { return OursFromFile(BeyondLatin1Path()); },
         {},
         {},
         {}},
    };
    for (Comparison& aComparison : Comparisons())
        benchmark::RegisterBenchmark(aComparison.mCase.c_str(), RunComparison, &aComparison)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintComparisons();
    benchmark::Shutdown();
    return 0;
}
