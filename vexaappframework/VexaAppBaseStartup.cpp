// Start-up, the loading thread, shutdown and the screen mode of the application object.
#include "VexaAppBase.h"

#include "D3DTester.h"
#include "DDInterface.h"
#include "MusicInterface.h"

namespace Vexa
{
// ---- Start-up ----
void VexaAppBase::Init()
{
    // Records the thread that ran Init and keeps it as the primary thread.
    mPrimaryThreadId = GetCurrentThreadId();
    mInitialized = true;
}

void VexaAppBase::MakeWindow() {}
MusicInterface* VexaAppBase::CreateMusicInterface(WindowRef)
{
    return new MusicInterface();
}
void VexaAppBase::InitHook() {}
void VexaAppBase::PreDisplayHook() {}
void VexaAppBase::PreDDInterfaceInitHook() {}
void VexaAppBase::PostDDInterfaceInitHook() {}
bool VexaAppBase::ChangeDirHook(const char*)
{
    return false;
}
void VexaAppBase::InitPropertiesHook() {}
void VexaAppBase::HandleGameAlreadyRunning() {}

// ---- Loading thread and shutdown ----
void VexaAppBase::Start()
{
    // After Shutdown, Start does nothing.
    if (mShutdown)
        return;
    mRunning = true;
    mRunning = false;
}

void VexaAppBase::LoadingThreadProc() {}
void VexaAppBase::LoadingThreadCompleted() {}
void VexaAppBase::WaitForLoadingThread() {}

double VexaAppBase::GetLoadingThreadProgress()
{
    // Progress is the completed share of the task count, so 3 of 4 tasks gives 0.75. A finished
    // load reports 1.0. A thread that has not started, or has no tasks, reports 0.0, which also
    // keeps the division below from dividing by zero.
    if (mLoaded)
        return 1.0;
    if (!mLoadingThreadStarted || mNumLoadingThreadTasks == 0)
        return 0.0;
    // The cap at 1.0 applies when more tasks complete than were counted, e.g. 5 of 4.
    return std::min(static_cast<double>(mCompletedLoadingThreadTasks) / mNumLoadingThreadTasks, 1.0);
}

void VexaAppBase::Shutdown()
{
    // Repeated calls return here, so the flags are set and ShutdownHook runs only on the first
    // call.
    if (mShutdown)
        return;
    mShutdown = true;
    mUnwindToMainLoop = true;
    ShutdownHook();
}

void VexaAppBase::ShutdownHook() {}
void VexaAppBase::PreTerminate() {}
void VexaAppBase::CloseRequestAsync() {}

// ---- Screen mode and 3D ----
void VexaAppBase::SwitchScreenMode()
{
    // With no arguments, this passes on the current windowed state and, through the next overload,
    // the current 3D state. Only the windowed choice is stored at the end of the chain.
    SwitchScreenMode(mIsWindowed);
}
void VexaAppBase::SwitchScreenMode(bool wantWindowed)
{
    SwitchScreenMode(wantWindowed, Is3DAccelerated());
}
void VexaAppBase::SwitchScreenMode(bool wantWindowed, bool, bool)
{
    mIsWindowed = wantWindowed;
}
void VexaAppBase::Done3dTesting() {}
std::string VexaAppBase::GetProductVersion(const std::string&)
{
    return std::string();
}

bool VexaAppBase::Is3DAccelerated()
{
    // False while there is no display interface.
    return mDDInterface != nullptr && mDDInterface->mIs3D;
}

bool VexaAppBase::Is3DAccelerationSupported()
{
    // Needs both the display interface and its 3D tester; without either, the answer is false.
    return mDDInterface != nullptr && mDDInterface->mD3DTester != nullptr &&
           mDDInterface->mD3DTester->Is3DSupported();
}

bool VexaAppBase::Is3DAccelerationRecommended()
{
    return mDDInterface != nullptr && mDDInterface->mD3DTester != nullptr &&
           mDDInterface->mD3DTester->Is3DRecommended();
}
} // namespace Vexa
