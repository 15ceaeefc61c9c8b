// The application object: construction, destruction and the stored 3D choice.
#include "app/VexaAppBase.h"

#include "display/D3DInterface.h"
#include "display/D3DTester.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "widgets/Dialog.h"
#include "MacFile.h"
#include "MacWindow.h"
#include "sound/MusicInterface.h"
#include "resources/ResourceManager.h"
#include "app/SEHCatcher.h"
#include "sound/SoundManager.h"
#include "core/VexaAssert.h"
#include "widgets/WidgetManager.h"

namespace Vexa
{
VexaAppBase* gVexaAppBase = nullptr;
DDImage* gFPSImage = nullptr;

namespace
{
const char* const kDefaultProperties[][2] = {
    {"DIALOG_BUTTON_OK", "OK"},
    {"DIALOG_BUTTON_CANCEL", "CANCEL"},
    {"UPDATE_CHECK_TITLE", "Update Check"},
    {"UPDATE_CHECK_BODY", "Checking if there are any updates available for this product ..."},
    {"UP_TO_DATE_TITLE", "Up to Date"},
    {"UP_TO_DATE_BODY", "There are no updates available for this product at this time."},
    {"NEW_VERSION_TITLE", "New Version"},
    {"NEW_VERSION_BODY",
     "There is an update available for this product.  Would you like to visit the web site "
     "to download it?"},
};

const uint32_t kWindowPropertyCreator = FourCharCode("HPSF");
const uint32_t kWindowPropertyTag = FourCharCode("USRD");
} // namespace

VexaAppBase::VexaAppBase()
{
    // The global points at this object from the start of construction until near the end of the
    // destructor.
    gVexaAppBase = this;

    char resourcesPath[1024] = "";
    // When the resource path is not found, the path is emptied, and the version and folder are
    // then taken from an empty path.
    if (!GetResourcePath(nullptr, resourcesPath, sizeof(resourcesPath)))
        resourcesPath[0] = '\0';
    mProductVersion = GetProductVersion(resourcesPath);
    mChangeDirTo = GetFileDir(resourcesPath, false);

    mTimeLoaded = GetTickCount();
    mProdName = "Product";
    mTitle = "VexaApp";
    mLastDrawTick = timeGetTime();
    // Both draw ticks start at the same moment.
    mNextDrawTick = mLastDrawTick;
    mWindowAspect.Set(4, 3);
    // Entries 0 to 255 map to themselves and 256 to 511 map to 255. Indexing by the sum of two
    // byte values therefore gives a clamped sum: 200 plus 100 indexes 300 and reads 255.
    for (int i = 0; i < 512; i++)
        mAddClampTable[i] = static_cast<uint8_t>(i < 256 ? i : 255);

    // Each default text is stored through SetString, replacing any text already under that id.
    for (const auto& property : kDefaultProperties)
        SetString(property[0], StringToWString(property[1]));

    mDemoPrefix = "vexaapp";
    // The demo file name is the prefix with .dmo appended, here vexaapp.dmo.
    mDemoFileName = mDemoPrefix + ".dmo";

    mWidgetManager = new WidgetManager(this);
    mResourceManager = new ResourceManager(this);

    // Connects the crash handler to this application.
    SEHCatcher::mApp = this;
}

VexaAppBase::~VexaAppBase()
{
    // Shutdown returns at once if it already ran, so an earlier call makes this one do nothing.
    Shutdown();

    // ---- Settling the stored 3D choice ----
    bool asked = false;
    if (mUserChanged3DSetting)
    {
        bool store = true;
        bool stored3D = false;
        // The user is asked only when no choice is stored and 3D is not recommended. In that case,
        // if 3D is off nothing is stored; otherwise the answer sets the 3D flag and only a yes is
        // stored. In every other case the current 3D state is stored, which fails quietly without
        // a settings key.
        if (!RegistryReadBoolean("Is3D", &stored3D) && !Is3DAccelerationRecommended())
        {
            if (!Is3DAccelerated())
                store = false;
            else
            {
                const std::string text = GetString("HARDWARE_ACCEL_SWITCHED_ON",
                                                   "Hardware Acceleration was switched on during this "
                                                   "session.\r\nIf this resulted in slower "
                                                   "performance, it should be switched off.\r\nWould you "
                                                   "like to keep Hardware Acceleration "
                                                   "switched on?");
                const std::string caption =
                    mCompanyName + " " +
                    VexaStringToString(
                        GetString("HARDWARE_ACCEL_CONFIRMATION", "Hardware Acceleration Confirmation"));
                asked = true;
                const int answer = MessageBox(nullptr, VexaStringToString(text).c_str(), caption.c_str(),
                                              MB_YESNO | MB_ICONQUESTION);
                // Is3DAccelerated returned true just above, so mDDInterface is not null here.
                mDDInterface->mIs3D = (answer == IDYES);
                if (answer != IDYES)
                    store = false;
            }
        }
        if (store)
            RegistryWriteBoolean("Is3D", mDDInterface != nullptr && mDDInterface->mIs3D);
    }
    // This second question is asked only when no question was asked above, a pre-draw error was
    // recorded and the program is not a screen saver. Answering no stores 3D as off.
    if (!asked && gD3DInterfacePreDrawError && !mIsScreenSaver)
    {
        const std::string text = GetString(
            "HARDWARE_ACCEL_NOT_WORKING",
            "Hardware Acceleration may not have been working correctly during this session.\r\nIf you "
            "noticed "
            "graphics problems, you may want to turn off Hardware Acceleration.\r\nWould you like to keep "
            "Hardware Acceleration switched on?");
        const std::string caption = mCompanyName + " " +
                                    VexaStringToString(GetString("HARDWARE_ACCEL_CONFIRMATION",
                                                                 "Hardware Acceleration Confirmation"));
        if (MessageBox(nullptr, VexaStringToString(text).c_str(), caption.c_str(),
                       MB_YESNO | MB_ICONQUESTION) == IDNO)
            RegistryWriteBoolean("Is3D", false);
    }

    // ---- Teardown ----
    for (auto& [id, dialog] : mDialogMap)
    {
        // Each dialog is detached from the widget manager before it is freed, so the manager drops
        // any pointer it kept to it.
        mWidgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    mDialogMap.clear();
    mDialogList.clear();

    if (mInvisWindow != nullptr)
    {
        WindowRef window = mInvisWindow;
        mInvisWindow = nullptr;
        // The window property is removed while the window still exists, and only then is the
        // window disposed.
        RemoveWindowProperty(window, kWindowPropertyCreator, kWindowPropertyTag);
        DisposeWindow(window);
    }

    delete mMusicInterface;
    mMusicInterface = nullptr;
    if (mSoundManager != nullptr)
        mSoundManager->StopAllSounds();

    delete mWidgetManager;
    mWidgetManager = nullptr;
    // Resources are released before their manager is deleted.
    mResourceManager->DeleteResources("");
    delete mResourceManager;
    mResourceManager = nullptr;

    delete gFPSImage;
    gFPSImage = nullptr;

    for (auto it = mSharedImageMap.begin(); it != mSharedImageMap.end();)
    {
        SharedImage* aSharedImage = &it->second;
        // Every shared image is expected to have no users left. Each image is freed, and erase
        // hands back the next entry so the loop can continue.
        VEXA_ASSERT(aSharedImage->mRefCount == 0);
        delete aSharedImage->mImage;
        it = mSharedImageMap.erase(it);
    }

    // The display interface is deleted only after the shared images.
    delete mDDInterface;
    mDDInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;

    if (mWindow != nullptr)
    {
        WindowRef window = mWindow;
        mWindow = nullptr;
        RemoveWindowProperty(window, kWindowPropertyCreator, kWindowPropertyTag);
        DisposeWindow(window);
    }

    // The loading thread is waited for and the global cleared before the demo buffer is written,
    // last of all.
    WaitForLoadingThread();
    gVexaAppBase = nullptr;
    WriteDemoBuffer();
}
} // namespace Vexa
