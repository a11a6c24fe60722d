// monitors.cpp - the monitors a window covers: RandR's on X11, SDL's displays elsewhere.
#include "platform/sdl/monitors.h"

#include <SDL.h>

#include "platform/sdl/sdlsyswm.h"
#include "platform/x11/xmonitors.h"

std::vector<BLTmonitor> SDLdisplays(SDL_Window* window) {
    std::vector<BLTmonitor> out;
    int wx = 0, wy = 0;
    if (window) SDL_GetWindowPosition(window, &wx, &wy);
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b;
        // SDL lists the primary display first.
        if (SDL_GetDisplayBounds(i, &b) == 0 && b.w > 0 && b.h > 0) out.push_back(BLTmonitor{Rect{b.x - wx, b.y - wy, b.w, b.h}, i == 0});
    }
    return out;
}

std::vector<BLTmonitor> SDLwindowMonitors(SDL_Window* window) {
    std::vector<BLTmonitor> out;
    if (!window) return out;
    const SDLx11Window x = SDLx11Of(window);
    if (X11windowMonitors(x.display, x.window, &out)) return out;
    return SDLdisplays(window);
}
