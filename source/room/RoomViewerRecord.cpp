// RoomViewer: the room record of saved games. Plain text, each value on a line of its own ("\n"):
//
//   room file path | background path | music path ("music/tweaked 2 fit in.mod" when the room has none)
//   flashlight mode 0/1 | difference mode 0/1 | silhouettes in order 0/1
//   item count, then one item record per scene item (kind word line first, then the kind's own lines)
//   count of items still to find, then one index into the scene items per line
//   silhouette count, then one item record per silhouette
//   layer-1 particle path count, then one path per line; the same for layer 2
//
// The reader stops at its first failed read with the stream failed; what it read before stays in the room.
// Indices outside the item list, or repeated, fail the record as well.
#include <algorithm>
#include <istream>
#include <limits>
#include <ostream>

#include "MacFile.h"
#include "app/ImageLoadBatch.h"
#include "app/VexaAppBase.h"
#include "display/DDImage.h"
#include "graphics/Image.h"
#include "items/Item.h"
#include "kelvparticles/kelvParticleSystem.h"
#include "model/RoomListener.h"
#include "room/RoomRules.h"
#include "room/RoomViewer.h"

namespace GameScreens
{
namespace
{
// The track a room without music gets once the game has been saved and loaded.
const char* const kDefaultMusic = "music/tweaked 2 fit in.mod";
// Particle systems are large and each runs every tick: more per layer than the particle manager holds
// at once is no room of ours, and fails the record.
constexpr int kMaxParticlePaths = 100;

// Reads count item records into list; bonus kinds also go to bonusItems. False at the first failed read.
bool ReadItems(std::istream& in, int count, std::vector<GameItems::Item*>& list,
               std::vector<GameItems::Item*>& bonusItems, GamePlay::CurrentGameState* gameState)
{
    for (int i = 0; i < count; ++i)
    {
        std::string kind;
        if (!(in >> kind))
            return false;
        // The record's kind word names the kind as a room file's item_type does.
        GameItems::Item* item = RoomRules::NewItem(kind, gameState);
        if (!item->Load(in))
        {
            delete item;
            return false;
        }
        list.push_back(item);
        if (RoomRules::IsBonusKind(kind))
            bonusItems.push_back(item);
    }
    return true;
}

// A count that reads and is not negative.
bool ReadCount(std::istream& in, int* count)
{
    *count = 0;
    if (!(in >> *count))
        return false;
    if (*count >= 0)
        return true;
    *count = 0;
    in.setstate(std::ios::failbit);
    return false;
}
} // namespace

std::ostream& operator<<(std::ostream& out, const RoomViewer& room)
{
    out << room.mRoomPath << "\n" << room.mBackgroundPath << "\n";
    out << (room.mMusicPath.empty() ? std::string(kDefaultMusic) : room.mMusicPath) << "\n";
    out << room.mFlashlightMode << "\n" << room.mDiffMode << "\n" << room.mSilhouettesInOrder << "\n";
    out << room.mItems.size() << "\n";
    for (GameItems::Item* item : room.mItems)
        item->Save(out);
    out << room.mHiddenItems.size() << "\n";
    for (int index : room.mHiddenItems)
        out << index << "\n";
    out << room.mSilhouettes.size() << "\n";
    for (GameItems::Item* silhouette : room.mSilhouettes)
        silhouette->Save(out);
    out << room.mParticlePaths1.size() << "\n";
    for (const std::string& path : room.mParticlePaths1)
        out << path << "\n";
    out << room.mParticlePaths2.size() << "\n";
    for (const std::string& path : room.mParticlePaths2)
        out << path << "\n";
    return out;
}

void RoomViewer::ReadParticlePaths(std::istream& in, std::vector<std::string>& paths,
                                   std::vector<Kelv::kelvParticleSystem*>& layer)
{
    int count = 0;
    if (!ReadCount(in, &count))
        return;
    if (count > kMaxParticlePaths)
    {
        in.setstate(std::ios::failbit);
        return;
    }
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    for (int i = 0; i < count; ++i)
    {
        std::string path;
        if (!std::getline(in, path))
            return;
        if (path.empty())
            continue;
        paths.push_back(path);
        auto* system = new Kelv::kelvParticleSystem(DataFilePath(path).c_str(), nullptr, 20.0f, true);
        layer.push_back(system);
        if (!system->mPathPoints.empty())
            system->Play(3);
        else
            system->Fire();
    }
}

std::istream& operator>>(std::istream& in, RoomViewer& room)
{
    // Items and silhouettes that show the same picture each rebuild their own copy of it from one decoding.
    Vexa::ImageLoadBatch pictures;
    // After the room count of the saved game the first read meets the end of that count's line.
    if (!std::getline(in, room.mRoomPath))
        return in;
    if (room.mRoomPath.empty() && !std::getline(in, room.mRoomPath))
        return in;

    if (!std::getline(in, room.mBackgroundPath))
        return in;
    room.mBackgroundPicture = Vexa::gVexaAppBase->GetDataImage(room.mBackgroundPath);
    room.CheckBGPicture();

    if (!std::getline(in, room.mMusicPath))
        return in;
    room.mMusicId = room.mListener->GetMusicID(room.mMusicPath);

    if (!(in >> room.mFlashlightMode >> room.mDiffMode >> room.mSilhouettesInOrder))
        return in;

    int count = 0;
    if (!ReadCount(in, &count) || !ReadItems(in, count, room.mItems, room.mBonusItems, room.mGameState))
        return in;

    if (!ReadCount(in, &count))
        return in;
    for (int i = 0; i < count; ++i)
    {
        int index = 0;
        if (!(in >> index))
            return in;
        const bool valid =
            index >= 0 && static_cast<size_t>(index) < room.mItems.size() &&
            std::find(room.mHiddenItems.begin(), room.mHiddenItems.end(), index) == room.mHiddenItems.end();
        if (!valid)
        {
            in.setstate(std::ios::failbit);
            return in;
        }
        room.mHiddenItems.push_back(index);
    }
    // A bonus item found before the game was saved faded to alpha 0 and left the list of items to find:
    // it is not offered again.
    for (size_t i = 0; i < room.mItems.size(); ++i)
    {
        GameItems::Item* item = room.mItems[i];
        const bool toFind = std::find(room.mHiddenItems.begin(), room.mHiddenItems.end(),
                                      static_cast<int>(i)) != room.mHiddenItems.end();
        if (item->GetAlpha() == 0 && !toFind)
            room.mBonusItems.erase(std::remove(room.mBonusItems.begin(), room.mBonusItems.end(), item),
                                   room.mBonusItems.end());
    }

    // Each silhouette wrote the record of its own kind, so it is read back by its kind word.
    if (!ReadCount(in, &count) || !ReadItems(in, count, room.mSilhouettes, room.mBonusItems, room.mGameState))
        return in;

    room.ReadParticlePaths(in, room.mParticlePaths1, room.mParticleLayer1);
    if (in)
        room.ReadParticlePaths(in, room.mParticlePaths2, room.mParticleLayer2);
    return in;
}
} // namespace GameScreens
