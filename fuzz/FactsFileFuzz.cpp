// Fuzz target of the facts file: any bytes as "data/facts/Fuzz.xml" of a data folder of its own, read into
// the facts of the level as the level file's Facts element has it read; a file that does not read leaves
// the facts read before.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "HeadlessApp.h"
#include "TestEnvironment.h"
#include "core/Common.h"
#include "model/CurrentGameState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzzfile::MakeFolder("factsfile");
    static gmtest::HeadlessApp* app = []
    {
        setenv("GRAVEMONT_DATA", folder.c_str(), 1);
        Vexa::MkDir(folder + "/data/facts");
        return new gmtest::HeadlessApp();
    }();
    (void)app;
    const std::string path = "data/facts/Fuzz.xml";
    if (!gmtest::WriteFile(folder + "/" + path, std::string(reinterpret_cast<const char*>(data), size)))
        std::abort();
    GamePlay::FactsDB facts;
    facts.mFactList = {"before"};
    facts.OpenFactsFile(path);
    // Each fact comes from an attribute of the file, decoded: together never more than two bytes for each
    // of its bytes (UTF-16 text turns two bytes into at most three).
    size_t total = 0;
    for (const std::string& fact : facts.mFactList)
        total += fact.size();
    if (facts.mFactsPath == path ? total > 2 * size : facts.mFactList != std::vector<std::string>{"before"})
        std::abort();
    return 0;
}
