// Start-up of the platform's video and event system, and the questions of whether a person can be asked.
// Main thread only.
#pragma once

namespace Platform
{
// Starts SDL's video and event subsystems once (later calls only report the first result). Installs the
// hints the shell relies on: no SDL signal handlers (the event pump has its own), no automatic quit when
// the last window closes (a close reaches the game as a close message), no minimising of a borderless
// full-screen window when it loses the focus. False when no display can be opened. Unless a video driver is
// asked for by name in SDL_VIDEODRIVER (an empty value asks for none), only the drivers that show windows on
// the display named in the environment are tried (X11 for DISPLAY, Wayland for WAYLAND_DISPLAY), and the
// driver SDL starts must be the one tried; with no display named SDL is not started. A driver that draws
// nowhere (dummy, offscreen) runs only when SDL_VIDEODRIVER names it. Each failure prints one line on stderr
// that says that the program needs a desktop session, naming the displays tried and SDL's reasons.
bool InitVideo();

// True once InitVideo has succeeded.
bool IsVideoReady();

// True when the run is marked headless: GRAVEMONT_HEADLESS is set to anything but "" or "0".
bool IsHeadless();

// True when an X11 or Wayland display is named in the environment.
bool HaveDisplay();
} // namespace Platform
