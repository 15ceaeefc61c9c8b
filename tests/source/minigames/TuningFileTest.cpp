// The mini-games' tuning-file reader on a table of every kind of key: integers, counts with and without a
// cap, pictures and repeated words, with the elements that are not values.
#include "minigames/tuningfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "MiniGameFiles.h"
#include "MiniGameTestSupport.h"
#include "graphics/Image.h"

using MiniGames::ReadTuningFile;
using MiniGames::ReadTuningInt;
using MiniGames::TuningKey;

namespace
{
const char* const kPath = "data/GameTuning/test.xml";

void ReadInt(Vexa::XMLParser* parser, Vexa::XMLElement* element, int* value)
{
    ReadTuningInt(parser, element, value);
}

class TuningFileTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        delete mPicture;
        delete mAnyPicture;
    }

    void Read(const std::string& body)
    {
        minigametest::WriteText(kPath, "<Tuning>" + body + "</Tuning>");
        ReadTuningFile(kPath,
                       {
                           TuningKey::Integer("Number", &mNumber),
                           TuningKey::Integer("Other", &mOther),
                           TuningKey::Count("Divisor", &mDivisor),
                           TuningKey::Count("Size", &mSize, 20),
                           TuningKey::Picture("Background", &mPicture),
                           TuningKey::Picture("AnyBackground", &mAnyPicture, true),
                           TuningKey::Words("Word", &mWords),
                       },
                       ReadInt);
    }

    minigametest::DataFolder folder{"tuningfile"};
    minigametest::GameTestApp app;
    int mNumber = 7;
    int mOther = 8;
    int mDivisor = 3;
    int mSize = 4;
    Vexa::Image* mPicture = nullptr;
    Vexa::Image* mAnyPicture = nullptr;
    std::vector<std::string> mWords{"OLD"};
};
} // namespace

TEST_F(TuningFileTest, IntegersAndCounts)
{
    struct Case
    {
        const char* body;
        int number, other, divisor, size;
    };
    const Case cases[] = {
        {"<Number>12abc</Number><Divisor>5</Divisor><Size>9</Size>", 12, 8, 5, 9},
        {"<Number>x</Number><Other>99999999999</Other>", 0, INT_MAX, 3, 4},
        {"<Other>-99999999999</Other><Divisor>0</Divisor><Size>-2</Size>", 7, INT_MIN, 3, 4},
        {"<Size>1000</Size><Divisor>1000</Divisor><Unknown>5</Unknown>", 7, 8, 1000, 20},
        // The element after a key is its value: a start tag there leaves the key as it was and is not
        // looked at as a key itself.
        {"<Number><Other>5</Other></Number><Divisor><Size>9</Size></Divisor>", 7, 8, 3, 4},
        {"<Number></Number>", 7, 8, 3, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        mNumber = 7;
        mOther = 8;
        mDivisor = 3;
        mSize = 4;
        Read(c.body);
        EXPECT_EQ(mNumber, c.number);
        EXPECT_EQ(mOther, c.other);
        EXPECT_EQ(mDivisor, c.divisor);
        EXPECT_EQ(mSize, c.size);
    }

    // No file: nothing changes.
    std::filesystem::remove(kPath);
    ReadTuningFile(kPath, {TuningKey::Integer("Number", &mNumber)}, ReadInt);
    EXPECT_EQ(mNumber, 7);
}

TEST_F(TuningFileTest, PicturesLoadFromTheirTextAndStayWithoutOne)
{
    minigametest::WriteSolidPicture("images/bg.png", 4, 2, 0xFF102030);
    Read("<Background>images/bg</Background><AnyBackground>images/bg</AnyBackground>");
    ASSERT_NE(mPicture, nullptr);
    ASSERT_NE(mAnyPicture, nullptr);
    EXPECT_EQ(mPicture->GetWidth(), 4);

    // No text after the key: both keep their pictures.
    Vexa::Image* before = mAnyPicture;
    Read("<Background></Background><AnyBackground><Number>1</Number></AnyBackground>");
    EXPECT_NE(mPicture, nullptr);
    EXPECT_EQ(mAnyPicture, before);

    // A picture that does not load replaces the one before with null.
    Read("<Background>images/missing</Background>");
    EXPECT_EQ(mPicture, nullptr);
}

TEST_F(TuningFileTest, WordsReplaceTheListAndAStartTagInAWordsPlaceIsAKey)
{
    Read("<Word>ONE</Word><Word></Word><Word><Number>5</Number></Word><Word>TWO</Word>"
         "<Word><Word>NESTED</Word></Word><Word>THREE</Word>");
    EXPECT_EQ(mWords, (std::vector<std::string>{"ONE", "TWO", "THREE"}));
    EXPECT_EQ(mNumber, 5);

    // Read again, the list is the file's, not appended; a file without words keeps it.
    Read("<Word>ONE</Word>");
    EXPECT_EQ(mWords, std::vector<std::string>{"ONE"});
    Read("<Number>6</Number>");
    EXPECT_EQ(mWords, std::vector<std::string>{"ONE"});
    EXPECT_EQ(mNumber, 6);
}
