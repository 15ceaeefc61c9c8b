// roomshot: draws one room of a data folder as the game shows it (resources, room file, play buttons) into
// an 800 x 600 PNG, in software as the display without 3D would. With "click" the first item to find is
// clicked and the shot shows its found sequence under way; the mouse (the flashlight's light) stands on
// that item.
// Usage: roomshot <data folder> <room name> <output.png> [click]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/DDImage.h"
#include "graphics/Graphics.h"
#include "items/Item.h"
#include "FixedRoomListener.h"
#include "ShotApp.h"
#include "model/RoomListener.h"
#include "room/RoomViewer.h"
#include "widgets/WidgetManager.h"

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: roomshot <data folder> <room name> <output.png> [click]\n");
        return 2;
    }
    setenv("GRAVEMONT_DATA", argv[1], 1);
    const bool click = argc > 4 && std::string(argv[4]) == "click";
    gmtools::ShotApp app;
    if (!app.LoadGameResources("roomshot"))
        return 1;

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
        if (!gmtools::WriteScreenPng("roomshot", argv[3], screen.GetBits()))
            status = 1;
        app.mWidgetManager->RemoveWidget(&room);
    }
    return status;
}
