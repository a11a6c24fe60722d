// sdlsyswm.cpp - the X11 side of SDL's windows and events (the connection, the window id, the X event)
// and the Wayland side of its windows (the connection, the surface).
#include "platform/sdl/sdlsyswm.h"

#include <SDL.h>
#include <SDL_syswm.h>

SDLx11Window SDLx11Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return SDLx11Window{nullptr, 0};
    return SDLx11Window{info.info.x11.display, static_cast<uint64_t>(info.info.x11.window)};
}

const void* SDLx11Event(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return nullptr;
    return &event.syswm.msg->msg.x11.event;
}

SDLwaylandWindow SDLwaylandOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND)
        return SDLwaylandWindow{info.info.wl.display, info.info.wl.surface};
#endif
    return SDLwaylandWindow{nullptr, nullptr};
}
