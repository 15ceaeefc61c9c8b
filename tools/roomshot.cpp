// roomshot: draws one room of a data folder as the game shows it (resources, room file, play buttons) into
// an 800 x 600 PNG, in software as the display without 3D would. With "click" the first item to find is
// clicked and the shot shows its found sequence under way; the mouse (the flashlight's light) stands on
// that item.
// Usage: roomshot <data folder> <room name> <output.png> [click]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ImageLib.h"
#include "app/VexaAppBase.h"
#include "display/DDImage.h"
#include "display/DDInterface.h"
#include "graphics/Graphics.h"
#include "items/Item.h"
#include "FixedRoomListener.h"
#include "model/RoomListener.h"
#include "resids/Res.h"
#include "resources/ResourceManager.h"
#include "room/RoomViewer.h"
#include "sound/DSoundManager.h"
#include "widgets/WidgetManager.h"

namespace
{
// The application object every image registers with; no window, no sound output.
class ShotApp : public Vexa::VexaAppBase
{
public:
    ShotApp()
    {
        mNoSoundNeeded = true;
        mWidth = 800;
        mHeight = 600;
        mDDInterface = new Vexa::DDInterface(this);
        mSoundManager = new Vexa::DSoundManager(nullptr, false);
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: roomshot <data folder> <room name> <output.png> [click]\n");
        return 2;
    }
    setenv("GRAVEMONT_DATA", argv[1], 1);
    const bool click = argc > 4 && std::string(argv[4]) == "click";
    ShotApp app;
    app.LoadProperties("properties/default.xml", false, false);
    Vexa::ResourceManager* resources = app.mResourceManager;
    if (!resources->ParseResourcesFile("properties\\resources.xml") || !resources->LoadResources("Init") ||
        !resources->LoadResources("Game") || !Vexa::ExtractInitResources(resources) ||
        !Vexa::ExtractGameResources(resources))
    {
        std::fprintf(stderr, "roomshot: %s\n", resources->GetErrorText().c_str());
        return 1;
    }

    // What the game model would answer, fixed.
    gmtools::FixedRoomListener model(12, 4, "19:42");
    int status = 0;
    {
        GameScreens::RoomViewer room(&model);
        room.ParseXML(std::string("data/rooms/") + argv[2] + ".xml");
        app.mWidgetManager->AddWidget(&room);
        // Let the particles and animations run for a second.
        for (int i = 0; i < 100; ++i)
            app.mWidgetManager->UpdateFrame();
        Vexa::TPoint<int> mouse(325, 300);
        if (!room.mHiddenItems.empty())
            mouse = room.mItems[static_cast<size_t>(room.mHiddenItems[0])]->GetPosition();
        app.mWidgetManager->MouseMove(mouse.mX, mouse.mY);
        if (click)
        {
            app.mWidgetManager->MouseDown(mouse.mX, mouse.mY, 1);
            app.mWidgetManager->MouseUp(mouse.mX, mouse.mY, 1);
            for (int i = 0; i < 60; ++i)
                app.mWidgetManager->UpdateFrame();
        }

        // Drawn into an image taken off the display, so that everything lands in its memory pixels.
        Vexa::DDImage screen(app.mDDInterface);
        app.mDDInterface->RemoveDDImage(&screen);
        screen.mDDInterface = nullptr;
        screen.Create(800, 600);
        {
            Vexa::Graphics g(&screen);
            room.Draw(&g);
            for (Vexa::Widget* child : room.mWidgets)
            {
                Vexa::Graphics childGraphics(g);
                childGraphics.Translate(child->mX, child->mY);
                child->Draw(&childGraphics);
            }
        }
        ImageLib::Image picture;
        picture.mWidth = 800;
        picture.mHeight = 600;
        picture.mBits = new uint32_t[800 * 600];
        const uint32_t* bits = screen.GetBits();
        for (int i = 0; i < 800 * 600; ++i)
            picture.mBits[i] = bits[i] | 0xFF000000u;
        if (!ImageLib::WritePNGImage(argv[3], &picture))
        {
            std::fprintf(stderr, "roomshot: cannot write %s\n", argv[3]);
            status = 1;
        }
        app.mWidgetManager->RemoveWidget(&room);
    }
    return status;
}
