// MiniGames::TuningKey and ReadTuningFile: the one reader of the mini-games' tuning files. A tuning file is
// a flat XML list of elements, one per key, each holding its value as text, for example a "BaseTimeValue"
// element holding 45; the root element's name is not checked. A game describes its file as a table of
// keys, each naming the program-wide global it fills and how its value is read:
//   - integer: the game's integer helper reads the element after the key's start tag; the global changes
//     only when that element is text (ReadTuningInt: atoi's reading, held within an int's range);
//   - count: an integer that is stored only when it is at least 1, held at the key's cap;
//   - picture: the text after the key names a picture; the global's picture is deleted and replaced by
//     GetImage(text, true), null when it does not load. An empty text changes nothing, unless the key
//     takes empty texts too;
//   - words: a repeated key, each non-empty text one word in file order; the file's words replace the
//     global list when it gives any, so that reading a file again does not repeat them. When the element
//     after the key is not a word but a start tag, that tag is looked at as a key in its own right (other
//     word keys excepted).
// A file that cannot be opened, or whose parser has failed, changes nothing; unknown names are skipped, and
// a value that is not there leaves its global as it was. Main thread only.
#pragma once

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

namespace Vexa
{
class Image;
class XMLElement;
class XMLParser;
} // namespace Vexa

namespace MiniGames
{
struct TuningKey
{
    enum Kind
    {
        KIND_INTEGER,
        KIND_COUNT,
        KIND_PICTURE,
        KIND_WORDS,
    };

    const char* mName;
    Kind mKind;
    int* mInteger;                    // integer and count
    int mCap;                         // count: the largest value stored
    Vexa::Image** mPicture;           // picture, owned by the game's globals
    bool mTakesEmpty;                 // picture: an empty text loads too
    std::vector<std::string>* mWords; // words

    static TuningKey Integer(const char* name, int* global)
    {
        return {name, KIND_INTEGER, global, INT_MAX, nullptr, false, nullptr};
    }
    static TuningKey Count(const char* name, int* global, int cap = INT_MAX)
    {
        return {name, KIND_COUNT, global, cap, nullptr, false, nullptr};
    }
    static TuningKey Picture(const char* name, Vexa::Image** global, bool takesEmpty = false)
    {
        return {name, KIND_PICTURE, nullptr, INT_MAX, global, takesEmpty, nullptr};
    }
    static TuningKey Words(const char* name, std::vector<std::string>* global)
    {
        return {name, KIND_WORDS, nullptr, INT_MAX, nullptr, false, global};
    }
};

// A game's integer helper: reads the element after a key's start tag into the value when it is text.
using TuningIntReader = void (*)(Vexa::XMLParser* parser, Vexa::XMLElement* element, int* value);

// Reads the tuning file at the path into the globals of the keys, integers through the game's helper.
void ReadTuningFile(const char* path, std::initializer_list<TuningKey> keys, TuningIntReader readInt);

// The element after a key's start tag when it is text; false (text unchanged) otherwise.
bool ReadTuningText(Vexa::XMLParser* parser, Vexa::XMLElement* element, std::string* text);
// A tuning file's integer: the element after the key's start tag; the value changes only when that element
// is text (atoi's reading of it, numbers beyond an int held at its limits). True when it was.
bool ReadTuningInt(Vexa::XMLParser* parser, Vexa::XMLElement* element, int* value);
} // namespace MiniGames
