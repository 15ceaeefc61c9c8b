// Program entry: makes the one game application object, starts it up, runs it and deletes it. The
// status is 0 after a normal run and non-zero when the program ends because its start failed.
#include "shell/GameApp.h"

int main(int, char**)
{
    auto* app = new Vexa::GameApp();
    app->Init();
    app->Start();
    const int status = app->mExitStatus;
    delete app;
    return status;
}
