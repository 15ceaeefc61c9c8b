// Reading particle-system files: the description block at its offsets, the tagged records, textures, and
// damaged files (missing, short, cut records, huge counts and lengths).
#include "kelvparticles/kelvParticleSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "HeadlessApp.h"
#include "ParticleTestSupport.h"
#include "../../../tools/PsiWriter.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "kelvparticles/kelvSharedImages.h"

namespace
{
using Kelv::kelvParticleSystem;
using Kelv::kelvParticleSystemInfo;
using psifile::PsiWriter;
using Points = std::vector<std::pair<int, int>>;

// Compares every scalar field, colours lane by lane. The floats sit in two parallel arrays so that
// a failure reports its index in that order. mImage is not compared; tests check it on their own.
void ExpectSameFields(const kelvParticleSystemInfo& a, const kelvParticleSystemInfo& b)
{
    EXPECT_EQ(a.mEmissionRate, b.mEmissionRate);
    const float fa[] = {a.mSystemLifetime,     a.mParticleLifeMin, a.mParticleLifeMax,
                        a.mDirection,          a.mSpread,          a.mSpeedMin,
                        a.mSpeedMax,           a.mGravityMin,      a.mGravityMax,
                        a.mRadialAccelMin,     a.mRadialAccelMax,  a.mTangentialAccelMin,
                        a.mTangentialAccelMax, a.mSizeStart,       a.mSizeEnd,
                        a.mSizeVariation,      a.mSpinStart,       a.mSpinEnd,
                        a.mSpinVariation,      a.mColorStart.r,    a.mColorStart.g,
                        a.mColorStart.b,       a.mColorStart.a,    a.mColorEnd.r,
                        a.mColorEnd.g,         a.mColorEnd.b,      a.mColorEnd.a,
                        a.mColorVariation,     a.mAlphaVariation};
    const float fb[] = {b.mSystemLifetime,     b.mParticleLifeMin, b.mParticleLifeMax,
                        b.mDirection,          b.mSpread,          b.mSpeedMin,
                        b.mSpeedMax,           b.mGravityMin,      b.mGravityMax,
                        b.mRadialAccelMin,     b.mRadialAccelMax,  b.mTangentialAccelMin,
                        b.mTangentialAccelMax, b.mSizeStart,       b.mSizeEnd,
                        b.mSizeVariation,      b.mSpinStart,       b.mSpinEnd,
                        b.mSpinVariation,      b.mColorStart.r,    b.mColorStart.g,
                        b.mColorStart.b,       b.mColorStart.a,    b.mColorEnd.r,
                        b.mColorEnd.g,         b.mColorEnd.b,      b.mColorEnd.a,
                        b.mColorVariation,     b.mAlphaVariation};
    for (size_t i = 0; i < std::size(fa); ++i)
        EXPECT_EQ(fa[i], fb[i]) << "float field " << i;
    EXPECT_EQ(a.mRelative, b.mRelative);
}

// Turns engine points into plain pairs so that whole lists compare with EXPECT_EQ and print on
// failure.
Points PointsOf(const std::vector<Vexa::TPoint<int>>& list)
{
    Points out;
    for (const auto& p : list)
        out.emplace_back(p.mX, p.mY);
    return out;
}

class ParticleFileTest : public ::testing::Test
{
protected:
    // Saves the bytes into a fresh temporary folder and builds a system from that file with the
    // tagged records read.
    std::unique_ptr<kelvParticleSystem> Load(const std::string& bytes, Vexa::DDImage* image = nullptr)
    {
        return std::make_unique<kelvParticleSystem>(psitest::SaveFile(bytes).c_str(), image, 20.0f, true);
    }

    gmtest::HeadlessApp mApp;
};

// ---- Description block ----

TEST_F(ParticleFileTest, BlockFieldsComeFromTheirOffsetsAndTheCallersImageIsKept)
{
    const kelvParticleSystemInfo expected = psitest::DistinctInfo();
    // The ignored bytes (0..3 and 29..31) hold garbage; the relative byte is any nonzero value.
    std::string bytes = PsiWriter(expected, '\x5A').Bytes();
    bytes[28] = 7;
    Vexa::DDImage callerImage(mApp.mDDInterface);
    auto system = Load(bytes, &callerImage);
    ExpectSameFields(system->mInfo, expected);
    // The caller's image stays because the file has no texture record to replace it.
    EXPECT_EQ(system->mInfo.mImage, &callerImage);

    // Clearing only this byte turns mRelative off, which ties the flag to offset 28.
    bytes[28] = 0;
    EXPECT_FALSE(Load(bytes)->mInfo.mRelative);
}

TEST_F(ParticleFileTest, ExactBlockGivesNoRecordsAndANullImageDrawsNothing)
{
    // With a file holding just the block, every field set by records keeps its default. The system
    // is not fired, so its age is the stopped value -2, and without a position record it stands at
    // the origin.
    auto system = Load(PsiWriter(psitest::DistinctInfo()).Bytes());
    EXPECT_TRUE(system->mClipPolygon.empty());
    EXPECT_TRUE(system->mPathPoints.empty());
    EXPECT_EQ(system->mAdditive, 0);
    EXPECT_EQ(system->mInfo.mImage, nullptr);
    EXPECT_EQ(system->mPlayMode, 0);
    EXPECT_EQ(system->GetAge(), -2.0f);
    EXPECT_EQ(system->mLocation.x, 0.0f);
    EXPECT_EQ(system->mLocation.y, 0.0f);
}

TEST_F(ParticleFileTest, MissingFileLeavesAnInertSystemOfZeros)
{
    Vexa::DDImage callerImage(mApp.mDDInterface);
    // A missing file gives a description of zeros. The caller's image is dropped too, so nothing
    // can be drawn.
    kelvParticleSystem system("no/such/effect.psi", &callerImage, 20.0f, true);
    ExpectSameFields(system.mInfo, kelvParticleSystemInfo());
    EXPECT_EQ(system.mInfo.mEmissionRate, 0);
    EXPECT_EQ(system.mInfo.mSystemLifetime, 0.0f);
    EXPECT_EQ(system.mInfo.mImage, nullptr);

    // Fired, it stops in its first step without a particle; drawn, it touches nothing.
    system.Fire();
    // With lifetime 0, the first step's age reaches it at once and the system stops before
    // emitting; the rate is 0 anyway.
    system.Update(0.05f);
    EXPECT_EQ(system.GetAge(), -2.0f);
    EXPECT_EQ(system.GetParticlesAlive(), 0);
}

TEST_F(ParticleFileTest, ShortFileFillsTheStartOfTheBlockAndLeavesTheRestZero)
{
    kelvParticleSystemInfo info = psitest::DistinctInfo();
    const std::string full = PsiWriter(info).Bytes();
    // Ten bytes: the emission rate whole, the lifetime's two low bytes.
    auto system = Load(full.substr(0, 10));
    EXPECT_EQ(system->mInfo.mEmissionRate, info.mEmissionRate);
    // The expected lifetime is the file's bytes 8 and 9 with two zero bytes above them. This
    // compares the partly read float bit for bit on a little-endian layout.
    std::string lifetime = full.substr(8, 2) + std::string(2, '\0');
    float expectedLifetime;
    std::memcpy(&expectedLifetime, lifetime.data(), 4);
    EXPECT_EQ(system->mInfo.mSystemLifetime, expectedLifetime);
    // Every field beyond the first two must equal a default description.
    kelvParticleSystemInfo rest;
    rest.mEmissionRate = info.mEmissionRate;
    rest.mSystemLifetime = expectedLifetime;
    ExpectSameFields(system->mInfo, rest);
}

// ---- Tagged records ----

struct RecordCase
{
    const char* name;
    std::string records;
    // These are the expected additive byte, location (required of the previous location as well),
    // clip and path points, path duration and play mode.
    int additive;
    float x, y;
    Points clip;
    Points path;
    float duration;
    int mode;
};

// Writes records after a block of zeros and returns only the record bytes, cutting off as many
// bytes as the bare block had. Callers append them to their own block.
std::string Records(const std::function<void(PsiWriter&)>& write)
{
    PsiWriter w{kelvParticleSystemInfo()};
    const size_t block = w.Bytes().size();
    write(w);
    return w.Bytes().substr(block);
}

TEST_F(ParticleFileTest, RecordsApplyInFileOrder)
{
    // Negative and large coordinates such as -4 and 60000 must come back unchanged.
    const Points tri = {{1, 2}, {300, -4}, {-5, 60000}};
    const RecordCase cases[] = {
        {"additive", Records([](PsiWriter& w) { w.Additive(1); }), 1, 0, 0, {}, {}, 0, 0},
        {"additive byte kept as it is", Records([](PsiWriter& w) { w.Additive(2); }), 2, 0, 0, {}, {}, 0, 0},
        {"later position wins",
         Records([](PsiWriter& w) { w.Position(10.5f, -3).Position(400, 300.25f); }),
         0,
         400,
         300.25f,
         {},
         {},
         0,
         0},
        {"clip points accumulate",
         Records(
             [&](PsiWriter& w) {
                 // Two clip records add up to one list of three points in file order; the second
                 // does not replace the first.
                 w.ClipPolygon({tri[0], tri[1]}).ClipPolygon({tri[2]});
             }),
         0,
         0,
         0,
         tri,
         {},
         0,
         0},
        {"path points", Records([&](PsiWriter& w) { w.PathPoints(tri); }), 0, 0, 0, {}, tri, 0, 0},
        {"later timing wins",
         Records([](PsiWriter& w) { w.PathTiming(2, 1).PathTiming(3.5f, 2); }),
         0,
         0,
         0,
         {},
         {},
         3.5f,
         2},
        // Unknown tags have no payload: their bytes are read as tags in turn (here 0 then 1: additive).
        {"unknown tags",
         Records([](PsiWriter& w) { w.Raw(std::string("\x06\xFF\x00\x01", 4)); }),
         1,
         0,
         0,
         {},
         {},
         0,
         0},
        {"cut position",
         Records([](PsiWriter& w) { w.Raw(std::string("\x01\0\0\x80", 4)); }),
         0,
         0,
         0,
         {},
         {},
         0,
         0},
        {"cut last point",
         Records([&](PsiWriter& w)
                 { w.PathPoints({tri[0]}).Raw(std::string("\x04\x02\0\0\0\x07\0\0\0\x08\0\0\0\x09", 14)); }),
         0,
         0,
         0,
         {},
         {tri[0], {7, 8}},
         0,
         0},
        // A count far beyond the file: the points present are taken and reading stops at the end.
        {"huge count",
         Records(
             [&](PsiWriter& w) {
                 // As the expected clip shows, tag 3 is the clip list here. The count is written
                 // apart from the points so that it can disagree with them.
                 w.Points(3, {tri[0], tri[1]}, 0xFFFFFFFFu);
             }),
         0,
         0,
         0,
         {tri[0], tri[1]},
         {},
         0,
         0},
        {"cut timing keeps the duration",
         Records([](PsiWriter& w) { w.Raw(std::string("\x05\0\0\x80\x3F\x01", 6)); }),
         0,
         0,
         0,
         {},
         {},
         1.0f,
         0},
    };
    for (const RecordCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case's records follow a zero block, so any nonzero result comes from the records
        // alone.
        auto system = Load(PsiWriter(kelvParticleSystemInfo()).Bytes() + c.records);
        EXPECT_EQ(system->mAdditive, c.additive);
        EXPECT_EQ(system->mLocation.x, c.x);
        EXPECT_EQ(system->mLocation.y, c.y);
        // A position record moves the previous location too, so a system loaded at a position has
        // no trail from the origin.
        EXPECT_EQ(system->mPrevLocation.x, c.x);
        EXPECT_EQ(system->mPrevLocation.y, c.y);
        EXPECT_EQ(PointsOf(system->mClipPolygon), c.clip);
        EXPECT_EQ(PointsOf(system->mPathPoints), c.path);
        EXPECT_EQ(system->mPathDuration, c.duration);
        EXPECT_EQ(system->mPlayMode, c.mode);
    }
}

TEST_F(ParticleFileTest, RecordsAreSkippedWhenNotAskedFor)
{
    const std::string bytes =
        PsiWriter(psitest::DistinctInfo()).Additive(1).Position(5, 6).PathPoints({{1, 1}, {2, 2}}).Bytes();
    // With false as the last argument, only the block is read. The records after it leave
    // additive, location and path at their defaults, while the block fields still load.
    kelvParticleSystem system(psitest::SaveFile(bytes).c_str(), nullptr, 20.0f, false);
    EXPECT_EQ(system.mAdditive, 0);
    EXPECT_EQ(system.mLocation.x, 0.0f);
    EXPECT_TRUE(system.mPathPoints.empty());
    ExpectSameFields(system.mInfo, psitest::DistinctInfo());
}

// ---- Textures ----

class ParticleTextureTest : public ParticleFileTest
{
protected:
    void SetUp() override
    {
        // This is a fresh data folder named by the environment variable, and relative texture
        // names are resolved against it.
        mDataDir = gmtest::MakeTempDir("psidata");
        setenv("GRAVEMONT_DATA", mDataDir.c_str(), 1);
        std::filesystem::create_directories(mDataDir + "/particles");
        // A 3 x 2 picture of one distinct ARGB value lets a loaded image be recognised by its size
        // and first pixel.
        ASSERT_TRUE(psitest::SaveTexture(mDataDir + "/particles/dot.png", 3, 2, 0x80FF8040));
        // A picture outside the data folder, at an absolute path.
        mOutside = gmtest::MakeTempDir("psioutside") + "/dot.png";
        // The same picture sits outside the data folder, so a refusal there depends on location,
        // not content.
        ASSERT_TRUE(psitest::SaveTexture(mOutside, 3, 2, 0x80FF8040));
    }
    // Unsetting the variable keeps later tests from inheriting this fixture's data folder.
    void TearDown() override { unsetenv("GRAVEMONT_DATA"); }

    // A particle file of the data folder, as the game reads them.
    std::unique_ptr<kelvParticleSystem> Load(const std::string& bytes, Vexa::DDImage* image = nullptr)
    {
        // This Load hides the base one. It writes inside the data folder's particles directory,
        // overwriting the same file for every case.
        const std::string path = mDataDir + "/particles/effect.psi";
        EXPECT_TRUE(gmtest::WriteFile(path, bytes));
        return std::make_unique<kelvParticleSystem>(path.c_str(), image, 20.0f, true);
    }

    std::string mDataDir;
    std::string mOutside;
};

TEST_F(ParticleTextureTest, TexturePathsLoadTheirImage)
{
    struct Case
    {
        const char* name;
        std::string records;
        std::string path; // texture path the system keeps
        bool loaded;      // the caller's image was replaced by the texture
    };
    // 1500 characters exceed the 1023 that are kept, so the record after it checks that reading
    // resumes past the whole first name.
    const std::string longName(1500, 'a');
    // Relative names lose a leading dot and separator of either kind, and a zero byte ends the
    // name. A stated length beyond the file still yields the name. Names that point or climb
    // outside the data folder are kept as text but not loaded.
    const Case cases[] = {
        {"plain", Records([](PsiWriter& w) { w.Texture("particles/dot.png"); }), "particles/dot.png", true},
        {"dot and separator dropped", Records([](PsiWriter& w) { w.Texture("./particles/dot.png"); }),
         "particles/dot.png", true},
        {"zero byte first", Records([](PsiWriter& w) { w.Texture(std::string("\0particles/dot.png", 18)); }),
         "", false},
        {"text ends at its zero byte",
         Records([](PsiWriter& w) { w.Texture(std::string("particles/dot.png\0xyz", 21)); }),
         "particles/dot.png", true},
        {"missing picture", Records([](PsiWriter& w) { w.Texture("particles/none.png"); }),
         "particles/none.png", false},
        // A shorter second name keeps nothing of the first one.
        {"second shorter name",
         Records([](PsiWriter& w) { w.Texture("particles/none-at-all.png").Texture("particles/dot.png"); }),
         "particles/dot.png", true},
        {"length beyond the file", Records([](PsiWriter& w) { w.Texture(500, "particles/dot.png"); }),
         "particles/dot.png", true},
        // A name too long for the buffer is cut to 1023 characters; the records after it still count.
        {"name too long", Records([&](PsiWriter& w) { w.Texture(longName).Texture("particles/dot.png"); }),
         "particles/dot.png", true},
        {"zero length", Records([](PsiWriter& w) { w.Texture(""); }), "", false},
        {"dot and backslash dropped", Records([](PsiWriter& w) { w.Texture(".\\particles\\dot.png"); }),
         "particles\\dot.png", true},
        {"absolute inside the data folder",
         Records([&](PsiWriter& w) { w.Texture(mDataDir + "/particles/dot.png"); }),
         mDataDir + "/particles/dot.png", true},
        // Pictures outside the data folder are never loaded, however they are written; two dots keep both.
        {"absolute outside the data folder", Records([&](PsiWriter& w) { w.Texture(mOutside); }), mOutside,
         false},
        {"climbing out of the data folder", Records([&](PsiWriter& w) { w.Texture(".." + mOutside); }),
         ".." + mOutside, false},
        {"climbing out and in again", Records([](PsiWriter& w) { w.Texture("../particles/dot.png"); }),
         "../particles/dot.png", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vexa::DDImage callerImage(mApp.mDDInterface);
        // A caller's image is passed each time, so a case that loads nothing can be told apart
        // from one whose image was replaced.
        auto system = Load(PsiWriter(kelvParticleSystemInfo()).Bytes() + c.records, &callerImage);
        EXPECT_EQ(system->mTexturePath, c.path);
        if (!c.loaded)
        {
            EXPECT_EQ(system->mInfo.mImage, &callerImage);
            continue;
        }
        // A loaded texture replaces the caller's image, and its size and first pixel show it is
        // the picture saved in SetUp.
        ASSERT_NE(system->mInfo.mImage, &callerImage);
        ASSERT_NE(system->mInfo.mImage, nullptr);
        EXPECT_EQ(system->mInfo.mImage->GetWidth(), 3);
        EXPECT_EQ(system->mInfo.mImage->GetHeight(), 2);
        EXPECT_EQ(system->mInfo.mImage->GetBits()[0], 0x80FF8040u);
    }
}

TEST_F(ParticleTextureTest, LongNameIsCutAndTheRestOfItSkipped)
{
    const std::string longName(1500, 'b');
    // The additive record after the long name proves the uncut remainder is skipped, not read as
    // tags. The cut name matches no file and no caller image is given, so mImage stays null.
    auto system = Load(PsiWriter(kelvParticleSystemInfo()).Texture(longName).Additive(1).Bytes());
    EXPECT_EQ(system->mTexturePath, std::string(1023, 'b'));
    EXPECT_EQ(system->mAdditive, 1);
    EXPECT_EQ(system->mInfo.mImage, nullptr);
}

// Images loaded from texture records are shared by the systems copied from a description and freed with the
// last of them; images the caller hands in are never freed by the engine.
TEST_F(ParticleTextureTest, LoadedTextureLivesAsLongAsTheLastSystemUsingIt)
{
    // The effect file sits in its own temporary folder, yet its relative texture name loads from
    // the data folder.
    const std::string path =
        psitest::SaveFile(PsiWriter(kelvParticleSystemInfo()).Texture("particles/dot.png").Bytes());
    auto* original = new kelvParticleSystem(path.c_str(), nullptr, 20.0f, true);
    Vexa::DDImage* texture = original->mInfo.mImage;
    ASSERT_NE(texture, nullptr);
    // Count reports how many systems hold a loaded image; one load gives one.
    EXPECT_EQ(Kelv::kelvSharedImages::Count(texture), 1);

    auto* copy = new kelvParticleSystem(&original->mInfo, 20.0f);
    // A system stands wherever a description is expected.
    auto* copyOfCopy = new kelvParticleSystem(reinterpret_cast<kelvParticleSystemInfo*>(copy), 20.0f);
    EXPECT_EQ(copy->mInfo.mImage, texture);
    EXPECT_EQ(copyOfCopy->mInfo.mImage, texture);
    // Copies from a description share the image instead of loading it again, which raises the
    // count to three.
    EXPECT_EQ(Kelv::kelvSharedImages::Count(texture), 3);

    delete original;
    delete copy;
    // Deleting two holders lowers the count by two, and the image survives for the remaining copy.
    EXPECT_EQ(Kelv::kelvSharedImages::Count(texture), 1);
    EXPECT_EQ(copyOfCopy->mInfo.mImage->GetWidth(), 3); // still alive (the sanitizer watches)
    delete copyOfCopy;
    // The last holder frees it and the count falls to 0.
    EXPECT_EQ(Kelv::kelvSharedImages::Count(texture), 0);

    // Two systems loading the same file each hold their own image; a caller's image is not counted.
    kelvParticleSystem a(path.c_str(), nullptr, 20.0f, true);
    kelvParticleSystem b(path.c_str(), nullptr, 20.0f, true);
    // Loading the file twice reads the texture twice, giving two separate images.
    EXPECT_NE(a.mInfo.mImage, b.mInfo.mImage);
    Vexa::DDImage callerImage(mApp.mDDInterface);
    kelvParticleSystemInfo info;
    info.mImage = &callerImage;
    kelvParticleSystem fromCaller(&info, 20.0f);
    // Images given by the caller never enter the shared count.
    EXPECT_EQ(Kelv::kelvSharedImages::Count(&callerImage), 0);
}
} // namespace
