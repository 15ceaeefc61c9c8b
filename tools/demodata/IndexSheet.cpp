// The index sheet for developers: every picture the generator wrote, small, on a grid, each labelled with
// its resource id (or its path, for pictures the game loads by path) and its size; the pictures of the
// house's things, one pictogram at many sizes and turns, once for each pictogram. It is written beside
// the data folder, never inside it, so that no picture of the game shows a name.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demodata/Art.h"
#include "demodata/DemoData.h"
#include "ImageLib.h"
#include "demodata/ImageTable.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
constexpr int kColumns = 8;
constexpr int kCellWidth = Output::kThumbWidth + 14;
constexpr int kCellHeight = Output::kThumbHeight + 36;

// The resource id of a picture written at the path, or the path itself.
std::string Label(const std::string& path)
{
    for (const ResourceIdRow& id : ResourceIdRows())
    {
        const ImageRow* row = std::string(id.mKind) == "IMAGE" ? FindImageRow(id.mId) : nullptr;
        if (row != nullptr && std::string(row->mFile) + ".png" == path)
            return id.mId;
    }
    return path;
}
} // namespace

bool WriteIndexSheet(const Output& out, const std::string& path)
{
    // Every picture; the house's things, written at many sizes and turns, once for each pictogram.
    const std::string houseItems = "images/house/items/";
    std::vector<std::pair<const Output::Thumbnail*, std::string>> shown;
    std::set<std::string> pictograms;
    for (const Output::Thumbnail& thumb : out.Thumbnails())
    {
        if (thumb.mPath.rfind(houseItems, 0) != 0)
        {
            shown.emplace_back(&thumb, Label(thumb.mPath));
            continue;
        }
        const std::string name = thumb.mPath.substr(
            houseItems.size(), thumb.mPath.find('_', houseItems.size()) - houseItems.size());
        if (pictograms.insert(name).second)
            shown.emplace_back(&thumb, houseItems + name + "_*");
    }
    const int rows = std::max(1, (static_cast<int>(shown.size()) + kColumns - 1) / kColumns);
    ImageLib::Image picture;
    picture.mWidth = kColumns * kCellWidth;
    picture.mHeight = rows * kCellHeight;
    const size_t count = static_cast<size_t>(picture.mWidth) * static_cast<size_t>(picture.mHeight);
    picture.mBits = new uint32_t[count];
    std::fill(picture.mBits, picture.mBits + count, Rgb(40, 40, 44));
    // Each cell drawn on a small canvas of its own and copied into the sheet, so that drawing a label
    // costs the same however large the sheet is.
    Canvas cell(kCellWidth, kCellHeight);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        const Output::Thumbnail& thumb = *shown[i].first;
        cell.Fill(Vexa::TRect<int>(0, 0, kCellWidth, kCellHeight), Rgb(40, 40, 44));
        const int left = (kCellWidth - thumb.mThumbWidth) / 2;
        const int top = 4 + (Output::kThumbHeight - thumb.mThumbHeight) / 2;
        // A checkerboard under the picture shows its transparent parts.
        for (int y = 0; y < thumb.mThumbHeight; ++y)
            for (int x = 0; x < thumb.mThumbWidth; ++x)
            {
                cell.Set(left + x, top + y,
                         ((x / 6 + y / 6) % 2) != 0 ? Rgb(150, 150, 150) : Rgb(200, 200, 200));
                cell.Blend(left + x, top + y, thumb.mPixels[static_cast<size_t>(y) * thumb.mThumbWidth + x]);
            }
        cell.Commit();
        const std::string& label = shown[i].second;
        const std::string written = label.size() > 26 ? "..." + label.substr(label.size() - 23) : label;
        cell.Text(4, Output::kThumbHeight + 17, written, 9, Rgb(240, 240, 230));
        cell.Text(4, Output::kThumbHeight + 30,
                  std::to_string(thumb.mWidth) + " x " + std::to_string(thumb.mHeight), 8,
                  Rgb(170, 170, 160));
        cell.Commit();
        const int cellX = static_cast<int>(i % kColumns) * kCellWidth;
        const int cellY = static_cast<int>(i / kColumns) * kCellHeight;
        for (int y = 0; y < kCellHeight; ++y)
            std::copy(cell.Image()->GetBits() + static_cast<size_t>(y) * kCellWidth,
                      cell.Image()->GetBits() + static_cast<size_t>(y + 1) * kCellWidth,
                      picture.mBits + static_cast<size_t>(cellY + y) * static_cast<size_t>(picture.mWidth) +
                          cellX);
    }
    if (!ImageLib::WritePNGImage(path, &picture))
    {
        std::fprintf(stderr, "demodata: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
} // namespace demodata
