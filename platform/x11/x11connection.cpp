// x11connection.cpp - the program's one X connection of its own, opened on first use and never
// closed before the process ends.
#include "platform/x11/x11connection.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace {
struct ConnectionState {
    xcb_connection_t* c = nullptr;
    bool tried = false;
    uint32_t root = 0;
    std::string why;
};
ConnectionState& cs() {
    static ConnectionState* s = new ConnectionState;   // never destroyed: used up to the process's end
    return *s;
}
}  // namespace

bool X11open(std::string* why) {
    ConnectionState& s = cs();
    if (!s.tried) {
        s.tried = true;
        const char* name = std::getenv("DISPLAY");
        if (!name || !*name) {
            s.why = "DISPLAY is not set";
        } else {
            int screen = 0;
            xcb_connection_t* c = xcb_connect(name, &screen);
            if (xcb_connection_has_error(c)) {
                xcb_disconnect(c);
                s.why = name;
            } else {
                s.c = c;
                xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
                for (int i = 0; i < screen && it.rem; ++i) xcb_screen_next(&it);
                if (it.rem) s.root = it.data->root;
            }
        }
    }
    if (!s.c && why) *why = s.why;
    return s.c != nullptr;
}

xcb_connection_t* X11connection() { return cs().c; }

uint32_t X11defaultRoot() { return cs().c ? cs().root : 0; }
