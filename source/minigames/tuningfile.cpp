// The mini-games' tuning-file reader: one loop over the file's start tags for every game's table of keys.
#include "minigames/tuningfile.h"

#include <algorithm>
#include <cstdlib>

#include "app/VexaAppBase.h"
#include "data/XMLParser.h"
#include "display/DDImage.h"

namespace MiniGames
{
namespace
{
const TuningKey* FindKey(std::initializer_list<TuningKey> keys, const std::string& name)
{
    for (const TuningKey& key : keys)
        if (name == key.mName)
            return &key;
    return nullptr;
}

void ReadValue(Vexa::XMLParser* parser, Vexa::XMLElement* element, const TuningKey& key,
               TuningIntReader readInt)
{
    switch (key.mKind)
    {
    case TuningKey::KIND_INTEGER:
        readInt(parser, element, key.mInteger);
        break;
    case TuningKey::KIND_COUNT:
    {
        // A missing value reads as 0, which is not stored.
        int read = 0;
        readInt(parser, element, &read);
        if (read >= 1)
            *key.mInteger = std::min(read, key.mCap);
        break;
    }
    case TuningKey::KIND_PICTURE:
    {
        std::string path;
        if (ReadTuningText(parser, element, &path) && (key.mTakesEmpty || !path.empty()))
        {
            delete *key.mPicture;
            *key.mPicture = Vexa::gVexaAppBase->GetDataImage(path);
        }
        break;
    }
    case TuningKey::KIND_WORDS:
        break;
    }
}
} // namespace

void ReadTuningFile(const char* path, std::initializer_list<TuningKey> keys, TuningIntReader readInt)
{
    Vexa::XMLParser parser;
    if (!parser.OpenFile(path) || parser.HasFailed())
        return;
    // The words of each word key, in the key's place in the table, until the file has been read.
    std::vector<std::vector<std::string>> words(keys.size());
    Vexa::XMLElement element;
    while (parser.NextElement(&element))
    {
        if (element.mType != Vexa::XMLElement::TYPE_START)
            continue;
        const TuningKey* key = FindKey(keys, element.mValue);
        if (key != nullptr && key->mKind == TuningKey::KIND_WORDS)
        {
            if (!parser.NextElement(&element))
                break;
            if (element.mType == Vexa::XMLElement::TYPE_ELEMENT && !element.mValue.empty())
            {
                words[static_cast<size_t>(key - keys.begin())].push_back(element.mValue);
                continue;
            }
            // An empty or missing word adds nothing; a start tag read in its place may be a key.
            if (element.mType != Vexa::XMLElement::TYPE_START)
                continue;
            key = FindKey(keys, element.mValue);
            if (key != nullptr && key->mKind == TuningKey::KIND_WORDS)
                continue;
        }
        if (key != nullptr)
            ReadValue(&parser, &element, *key, readInt);
    }
    for (const TuningKey& key : keys)
    {
        std::vector<std::string>& read = words[static_cast<size_t>(&key - keys.begin())];
        if (key.mKind == TuningKey::KIND_WORDS && !read.empty())
            *key.mWords = read;
    }
}

bool ReadTuningText(Vexa::XMLParser* parser, Vexa::XMLElement* element, std::string* text)
{
    if (!parser->NextElement(element) || element->mType != Vexa::XMLElement::TYPE_ELEMENT)
        return false;
    *text = element->mValue;
    return true;
}

bool ReadTuningInt(Vexa::XMLParser* parser, Vexa::XMLElement* element, int* value)
{
    std::string text;
    if (!ReadTuningText(parser, element, &text))
        return false;
    // atoi's reading (leading digits, 0 for none), with numbers beyond an int held at its limits.
    long number = std::strtol(text.c_str(), nullptr, 10);
    if (number > INT_MAX)
        number = INT_MAX;
    if (number < INT_MIN)
        number = INT_MIN;
    *value = static_cast<int>(number);
    return true;
}
} // namespace MiniGames
