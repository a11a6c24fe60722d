// sdlsyswm.h - the X11 side of SDL's windows and events, and the Wayland side of its windows, handed to
// the backends as plain values.
#pragma once
#include <cstdint>

struct SDL_Window;
union SDL_Event;

struct SDLx11Window {
    void* display;     // the Xlib connection SDL draws the window on; null when it is no X11 window
    uint64_t window;   // its X11 id
};
SDLx11Window SDLx11Of(SDL_Window* window);
// The X event inside a window-system event (SDL_SYSWMEVENT) from X11; null for any other event.
const void* SDLx11Event(const SDL_Event& event);

struct SDLwaylandWindow {
    void* display;     // SDL's wl_display; null when it is no Wayland window
    void* surface;     // the window's wl_surface
};
SDLwaylandWindow SDLwaylandOf(SDL_Window* window);
