// Writes the picture of every resource image of the id table as a PNG file.
#include <cstdio>
#include <string>

#include "demodata/DemoData.h"
#include "demodata/ImageTable.h"
#include "display/DDImage.h"

namespace demodata
{
namespace
{
// Splits the image into mRows by mCols cels of equal size, using integer division. For example,
// width 100 with 3 columns gives cels 33 wide, so the last pixel column lies outside every cel's
// rectangle.
bool WriteImage(Output& out, const ImageRow& row)
{
    Canvas canvas(row.mWidth, row.mHeight);
    const int celWidth = row.mWidth / row.mCols;
    const int celHeight = row.mHeight / row.mRows;
    for (int cel = 0; cel < row.mRows * row.mCols; cel++)
    {
        const Vexa::TRect<int> rect((cel % row.mCols) * celWidth, (cel / row.mCols) * celHeight, celWidth,
                                    celHeight);
        // Each cel's rectangle shrinks by the padding on all four sides before the painter gets
        // it. The lookup depends only on the row's id, so every cel of one image gets the same
        // padding.
        const ImagePadding pad = FindImagePadding(row.mId);
        row.mPainter(canvas, row, cel,
                     Vexa::TRect<int>(rect.mX + pad.mLeft, rect.mY + pad.mTop,
                                      rect.mWidth - pad.mLeft - pad.mRight,
                                      rect.mHeight - pad.mTop - pad.mBottom));
    }
    canvas.Commit();
    return out.WritePNG(std::string(row.mFile) + ".png", canvas.Image());
}

bool WriteImages(Output& out)
{
    bool ok = true;
    for (const ResourceIdRow& id : ResourceIdRows())
    {
        if (std::string(id.mKind) != "IMAGE")
            continue;
        // An IMAGE id with no picture row is reported and turns the result false, but the loop
        // goes on to the remaining ids.
        const ImageRow* row = FindImageRow(id.mId);
        if (row == nullptr)
        {
            std::fprintf(stderr, "demodata: no picture row for %s\n", id.mId);
            ok = false;
            continue;
        }
        // WriteImage comes before "&& ok" so that an earlier failure never skips writing the later
        // images.
        ok = WriteImage(out, *row) && ok;
    }
    return ok;
}

const WriterRegistration kRegistration("images", &WriteImages);
} // namespace
} // namespace demodata
