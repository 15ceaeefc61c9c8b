// Interim display interface.
#include "DDInterface.h"

#include "D3DTester.h"
#include "DDImage.h"
#include "VexaAppBase.h"

namespace Vexa
{
DDInterface::~DDInterface()
{
    delete mD3DTester;
    delete mScreenImage;
    delete mDD;
}

int DDInterface::Init(WindowRef, bool)
{
    AutoCrit lock(mCritSect);
    mWidth = mApp->mWidth;
    mHeight = mApp->mHeight;
    mPresentationRect = TRect<int>(0, 0, mWidth, mHeight);
    mMillisecondsPerFrame = 1000 / mRefreshRate;
    if (mDD == nullptr)
        mDD = new DIRECTDRAW2();
    delete mScreenImage;
    mScreenImage = new DDImage(this);
    mScreenImage->Create(mWidth, mHeight);
    mDrawSurface = mScreenImage;
    mBitDepth = 32;
    mRedMask = 0x00FF0000;
    mGreenMask = 0x0000FF00;
    mBlueMask = 0x000000FF;
    mRedBitCount = mGreenBitCount = mBlueBitCount = 8;
    mRedShift = 16;
    mGreenShift = 8;
    mBlueShift = 0;
    return RESULT_OK;
}

std::string DDInterface::ResultToString(int result)
{
    static const char* const kNames[] = {
        "RESULT_OK",
        "RESULT_FAIL",
        "RESULT_DD_CREATE_FAIL",
        "RESULT_SURFACE_FAIL",
        "RESULT_EXCLUSIVE_FAIL",
        "RESULT_DISPCHANGE_FAIL",
        "RESULT_INVALID_COLORDEPTH",
    };
    if (result < 0 || result > RESULT_INVALID_COLORDEPTH)
        return "RESULT_UNKNOWN";
    return kNames[result];
}

bool DDInterface::Redraw(TRect<int>*)
{
    AutoCrit lock(mCritSect);
    mPresentCount++;
    return mScreenImage != nullptr;
}

bool DDInterface::SetCursorImage(Image* image)
{
    AutoCrit lock(mCritSect);
    if (mCursorImage == image)
        return false;
    mCursorImage = image;
    return true;
}

// No 3D interface makes texture data yet, so there is none to free.
void DDInterface::Remove3DData(MemoryImage*) {}
} // namespace Vexa
