// The index sheet for developers: every picture the generator wrote, small, on a grid, each labelled with
// its resource id (or its path, for pictures the game loads by path) and its size. It is written beside
// the data folder, never inside it, so that no picture of the game shows a name.
#include <algorithm>
#include <cstdio>
#include <string>

#include "Art.h"
#include "DemoData.h"
#include "ImageLib.h"
#include "ImageTable.h"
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
    const std::vector<Output::Thumbnail>& thumbs = out.Thumbnails();
    const int rows = std::max(1, (static_cast<int>(thumbs.size()) + kColumns - 1) / kColumns);
    Canvas sheet(kColumns * kCellWidth, rows * kCellHeight);
    sheet.Fill(Vexa::TRect<int>(0, 0, sheet.Width(), sheet.Height()), Rgb(40, 40, 44));
    for (size_t i = 0; i < thumbs.size(); ++i)
    {
        const Output::Thumbnail& thumb = thumbs[i];
        const int cellX = static_cast<int>(i % kColumns) * kCellWidth;
        const int cellY = static_cast<int>(i / kColumns) * kCellHeight;
        const int left = cellX + (kCellWidth - thumb.mThumbWidth) / 2;
        const int top = cellY + 4 + (Output::kThumbHeight - thumb.mThumbHeight) / 2;
        // A checkerboard under the picture shows its transparent parts.
        for (int y = 0; y < thumb.mThumbHeight; ++y)
            for (int x = 0; x < thumb.mThumbWidth; ++x)
            {
                sheet.Set(left + x, top + y,
                          ((x / 6 + y / 6) % 2) != 0 ? Rgb(150, 150, 150) : Rgb(200, 200, 200));
                sheet.Blend(left + x, top + y, thumb.mPixels[static_cast<size_t>(y) * thumb.mThumbWidth + x]);
            }
        sheet.Commit();
        const std::string label = Label(thumb.mPath);
        const std::string shown = label.size() > 26 ? "..." + label.substr(label.size() - 23) : label;
        sheet.Text(cellX + 4, cellY + Output::kThumbHeight + 17, shown, 9, Rgb(240, 240, 230));
        sheet.Text(cellX + 4, cellY + Output::kThumbHeight + 30,
                   std::to_string(thumb.mWidth) + " x " + std::to_string(thumb.mHeight), 8,
                   Rgb(170, 170, 160));
    }
    sheet.Commit();
    ImageLib::Image picture;
    picture.mWidth = sheet.Width();
    picture.mHeight = sheet.Height();
    const size_t count = static_cast<size_t>(picture.mWidth) * static_cast<size_t>(picture.mHeight);
    picture.mBits = new uint32_t[count];
    std::copy(sheet.Image()->GetBits(), sheet.Image()->GetBits() + count, picture.mBits);
    if (!ImageLib::WritePNGImage(path, &picture))
    {
        std::fprintf(stderr, "demodata: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
} // namespace demodata
