// x11handover.cpp - the search for a saver that runs already and the handover to it, on the
// program's own connection. Window managers put a client's window inside frames of their own, some
// deep (openbox: a frame with dozens of children), so the search asks the manager's list first and
// otherwise walks the whole tree.
#include "platform/x11/x11handover.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/x11/x11connection.h"

namespace {
constexpr uint32_t kMaxWindows = 65536;   // the walk's bound on a pathological tree

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// A property's bytes (at most 64 KiB), empty when the window or the property is missing.
std::string property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type) {
    if (name == XCB_ATOM_NONE) return std::string();
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 16384), nullptr);
    std::string out;
    if (r && r->format == 8) out.assign(static_cast<const char*>(xcb_get_property_value(r)), static_cast<size_t>(xcb_get_property_value_length(r)));
    std::free(r);
    return out;
}

struct Atoms {
    xcb_atom_t clientList, netWmName, utf8, activeWindow;
};

bool isSaver(xcb_connection_t* c, const Atoms& a, xcb_window_t w, const char* title, const char* className) {
    // WM_CLASS holds the instance and the class, each ending in a zero byte.
    std::string cls = property(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    size_t zero = cls.find('\0');
    if (zero == std::string::npos || std::strcmp(cls.c_str() + zero + 1, className) != 0) return false;
    std::string name = property(c, w, a.netWmName, a.utf8);
    if (name.empty()) name = property(c, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY);
    if (name != title) return false;
    xcb_get_window_attributes_reply_t* attr = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    bool viewable = attr && attr->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attr);
    return viewable;
}
}  // namespace

uint32_t X11findSaver(const char* title, const char* className, uint32_t self) {
    xcb_connection_t* c = X11connection();
    const xcb_window_t root = X11defaultRoot();
    if (!c || !root) return 0;
    const Atoms a{atom(c, "_NET_CLIENT_LIST"), atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), XCB_ATOM_NONE};
    // The window manager's list of the windows it manages: the clients themselves, at any depth.
    if (a.clientList != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, root, a.clientList, XCB_ATOM_WINDOW, 0, 65536), nullptr);
        if (r && r->format == 32) {
            const auto* list = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
            const int n = xcb_get_property_value_length(r) / 4;
            for (int i = 0; i < n; ++i) {
                if (list[i] != self && isSaver(c, a, list[i], title, className)) {
                    xcb_window_t found = list[i];
                    std::free(r);
                    return found;
                }
            }
        }
        std::free(r);
    }
    // No manager, or one without the list: every window of the tree, nearest the root first.
    std::deque<xcb_window_t> queue{root};
    for (uint32_t seen = 0; !queue.empty() && seen < kMaxWindows; ++seen) {
        xcb_window_t w = queue.front();
        queue.pop_front();
        if (w != root && w != self && isSaver(c, a, w, title, className)) return w;
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!t) continue;
        const xcb_window_t* kids = xcb_query_tree_children(t);
        // Children come bottom first: the top ones are the likelier saver.
        for (int i = xcb_query_tree_children_length(t); i-- > 0;) queue.push_back(kids[i]);
        std::free(t);
    }
    return 0;
}

bool X11raiseOther(const char* title, const char* className, uint32_t self) {
    xcb_connection_t* c = X11connection();
    const xcb_window_t w = X11findSaver(title, className, self);
    if (!w) return false;
    const xcb_window_t root = X11defaultRoot();
    // A window manager activates (maps, raises, focuses) on request; the source 2 says the request
    // comes from the user's side, which managers obey without their focus-stealing rules.
    const xcb_atom_t active = atom(c, "_NET_ACTIVE_WINDOW");
    if (active != XCB_ATOM_NONE) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = w;
        m.type = active;
        m.data.data32[0] = 2;
        m.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
    }
    // Without a manager the requests act at once; with one they become requests to it.
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_void_cookie_t raise = xcb_configure_window_checked(c, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_void_cookie_t focus = xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
    // Errors (the window went away meanwhile) are collected here, not left for the presentation.
    std::free(xcb_request_check(c, raise));
    std::free(xcb_request_check(c, focus));
    return true;
}
