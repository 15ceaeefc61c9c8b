// Program entry: makes the one game application object, starts it up, runs it and deletes it.
#include "shell/GameApp.h"

int main(int, char**)
{
    Vexa::VexaAppBase* app = new Vexa::GameApp();
    app->Init();
    app->Start();
    delete app;
    return 0;
}
