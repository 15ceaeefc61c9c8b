// kelvSharedImages: reference counts of the images particle systems load from texture records.
#pragma once

namespace Vexa
{
class DDImage;
}

namespace Kelv
{
// A system that loads its texture adopts the image; every system built from a description that holds it
// retains it; each releases it when it goes, and the last release deletes the image. Images that were never
// adopted (those handed in by callers) are not counted and never deleted here. Main thread only.
class kelvSharedImages
{
public:
    // Starts counting a newly loaded image with one reference.
    static void Adopt(Vexa::DDImage* image);
    // Adds a reference when the image is counted; false (and nothing done) otherwise.
    static bool Retain(Vexa::DDImage* image);
    // Drops a reference to a counted image, deleting it with the last one. Null and uncounted images are
    // ignored.
    static void Release(Vexa::DDImage* image);
    // References held on the image; 0 for an image that is not counted.
    static int Count(Vexa::DDImage* image);
};
} // namespace Kelv
