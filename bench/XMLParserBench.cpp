// The XML reader against pugixml on the same generated few-megabyte document, read from the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <unistd.h>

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

const std::string& DocumentPath()
{
    static std::string sPath;
    if (sPath.empty())
    {
        std::string aDoc = MakeDocument(4 * 1024 * 1024);
        char aTemplate[] = "/tmp/xmlbench-XXXXXX";
        int aFd = mkstemp(aTemplate);
        if (aFd < 0 || write(aFd, aDoc.data(), aDoc.size()) != static_cast<ssize_t>(aDoc.size()))
            std::abort();
        close(aFd);
        sPath = aTemplate;
        std::atexit([] { unlink(sPath.c_str()); });
    }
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

void BM_XMLParser(benchmark::State& theState)
{
    const std::string& aPath = DocumentPath();
    size_t anEvents = 0;
    for (auto _ : theState)
    {
        Vexa::XMLParser aParser;
        if (!aParser.OpenFile(aPath))
            theState.SkipWithError("open failed");
        Vexa::XMLElement anElement;
        while (aParser.NextElement(&anElement))
            anEvents++;
        if (aParser.HasFailed())
            theState.SkipWithError(aParser.GetErrorText().c_str());
        benchmark::DoNotOptimize(anElement);
    }
    theState.SetBytesProcessed(static_cast<int64_t>(theState.iterations() * DocumentSize()));
    theState.counters["events"] = static_cast<double>(anEvents) / static_cast<double>(theState.iterations());
}
BENCHMARK(BM_XMLParser)->Unit(benchmark::kMillisecond);

void BM_PugiXML(benchmark::State& theState)
{
    const std::string& aPath = DocumentPath();
    for (auto _ : theState)
    {
        pugi::xml_document aDoc;
        pugi::xml_parse_result aResult = aDoc.load_file(aPath.c_str());
        if (!aResult)
            theState.SkipWithError(aResult.description());
        benchmark::DoNotOptimize(aDoc.first_child());
    }
    theState.SetBytesProcessed(static_cast<int64_t>(theState.iterations() * DocumentSize()));
}
BENCHMARK(BM_PugiXML)->Unit(benchmark::kMillisecond);

// Loading and then reading every name, attribute and text once, as a program using the data would.
size_t Visit(const pugi::xml_node& theNode)
{
    size_t aBytes = std::strlen(theNode.name()) + std::strlen(theNode.value());
    for (const pugi::xml_attribute& anAttribute : theNode.attributes())
        aBytes += std::strlen(anAttribute.name()) + std::strlen(anAttribute.value());
    for (const pugi::xml_node& aChild : theNode.children())
        aBytes += Visit(aChild);
    return aBytes;
}

void BM_PugiXMLRead(benchmark::State& theState)
{
    const std::string& aPath = DocumentPath();
    for (auto _ : theState)
    {
        pugi::xml_document aDoc;
        pugi::xml_parse_result aResult = aDoc.load_file(aPath.c_str());
        if (!aResult)
            theState.SkipWithError(aResult.description());
        benchmark::DoNotOptimize(Visit(aDoc));
    }
    theState.SetBytesProcessed(static_cast<int64_t>(theState.iterations() * DocumentSize()));
}
BENCHMARK(BM_PugiXMLRead)->Unit(benchmark::kMillisecond);

// Prints the usual table, then our speed as a fraction of each reference's, from the medians when the
// benchmarks are repeated.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colour only on a terminal.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& theRuns) override
    {
        ConsoleReporter::ReportRuns(theRuns);
        for (const Run& aRun : theRuns)
        {
            auto anItr = aRun.counters.find("bytes_per_second");
            if (anItr == aRun.counters.end())
                continue;
            bool isMedian = aRun.run_type == Run::RT_Aggregate && aRun.aggregate_name == "median";
            if (isMedian || (aRun.run_type == Run::RT_Iteration && !mHasMedian[aRun.run_name.function_name]))
                mSpeeds[aRun.run_name.function_name] = anItr->second.value / 1e6;
            mHasMedian[aRun.run_name.function_name] |= isMedian;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double anOurs = mSpeeds["BM_XMLParser"];
        for (const char* aReference : {"BM_PugiXML", "BM_PugiXMLRead"})
        {
            double aSpeed = mSpeeds[aReference];
            std::printf("XMLParser %.1f MB/s, %s %.1f MB/s, ratio %.3f\n", anOurs, aReference, aSpeed,
                        aSpeed > 0 ? anOurs / aSpeed : 0.0);
        }
    }

private:
    std::map<std::string, double> mSpeeds;
    std::map<std::string, bool> mHasMedian;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter aReporter;
    benchmark::RunSpecifiedBenchmarks(&aReporter);
    benchmark::Shutdown();
    return 0;
}
