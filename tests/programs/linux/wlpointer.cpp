// wlpointer.cpp - pointer input for tests under a wlroots compositor (sway), through its virtual
// pointer protocol, bound by hand (Debian ships no description of that protocol).
//   wlpointer [-s MS] CMD...   -s: wait MS milliseconds (200 before the first command by default:
//   the client binds its pointer only once the seat has one)
//   move DX DY | click [BUTTON] (272: the left button) | wheel N
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {
// The two interfaces, from the protocol's messages: the manager's requests create_virtual_pointer
// (seat or null, new pointer) and destroy; the pointer's requests motion, motion_absolute, button,
// axis, frame, axis_source, axis_stop, axis_discrete, destroy, in that order.
extern const wl_interface pointerInterface;
const wl_interface* createTypes[] = {&wl_seat_interface, &pointerInterface};
const wl_interface* none[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_message managerRequests[] = {{"create_virtual_pointer", "?on", createTypes}, {"destroy", "", none}};
const wl_interface managerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, managerRequests, 0, nullptr};
const wl_message pointerRequests[] = {
    {"motion", "uff", none},     {"motion_absolute", "uuuuu", none}, {"button", "uuu", none},
    {"axis", "uuf", none},       {"frame", "", none},                {"axis_source", "u", none},
    {"axis_stop", "uu", none},   {"axis_discrete", "uufi", none},    {"destroy", "", none},
};
const wl_interface pointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, pointerRequests, 0, nullptr};
enum { MOTION = 0, BUTTON = 2, AXIS = 3, FRAME = 4, AXIS_SOURCE = 5, AXIS_DISCRETE = 7, DESTROY = 8 };

wl_seat* seat = nullptr;
wl_proxy* manager = nullptr;

void global(void*, wl_registry* r, uint32_t name, const char* iface, uint32_t) {
    if (!std::strcmp(iface, wl_seat_interface.name) && !seat)
        seat = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 1));
    else if (!std::strcmp(iface, managerInterface.name))
        manager = static_cast<wl_proxy*>(wl_registry_bind(r, name, &managerInterface, 1));
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

uint32_t now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}
}  // namespace

int main(int argc, char** argv) {
    wl_display* d = wl_display_connect(nullptr);
    if (!d) {
        std::fputs("wlpointer: cannot connect to the Wayland display\n", stderr);
        return 1;
    }
    wl_registry* reg = wl_display_get_registry(d);
    wl_registry_add_listener(reg, &registryListener, nullptr);
    wl_display_roundtrip(d);
    if (!manager) {
        std::fputs("wlpointer: the compositor has no virtual pointer manager\n", stderr);
        return 1;
    }
    wl_proxy* p = wl_proxy_marshal_flags(manager, 0, &pointerInterface, 1, 0, seat, nullptr);
    wl_display_roundtrip(d);
    bool slept = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-s") && i + 1 < argc) {
            usleep(static_cast<useconds_t>(std::atoi(argv[++i])) * 1000);
            slept = true;
            continue;
        }
        if (!slept) usleep(200 * 1000), slept = true;
        if (!std::strcmp(argv[i], "move") && i + 2 < argc) {
            wl_proxy_marshal_flags(p, MOTION, nullptr, 1, 0, now(), wl_fixed_from_double(std::atof(argv[i + 1])),
                                   wl_fixed_from_double(std::atof(argv[i + 2])));
            i += 2;
        } else if (!std::strcmp(argv[i], "click")) {
            uint32_t button = 272;
            if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9') button = static_cast<uint32_t>(std::atoi(argv[++i]));
            wl_proxy_marshal_flags(p, BUTTON, nullptr, 1, 0, now(), button, 1u);
            wl_proxy_marshal_flags(p, FRAME, nullptr, 1, 0);
            wl_proxy_marshal_flags(p, BUTTON, nullptr, 1, 0, now(), button, 0u);
        } else if (!std::strcmp(argv[i], "wheel") && i + 1 < argc) {
            const int n = std::atoi(argv[++i]);
            wl_proxy_marshal_flags(p, AXIS_SOURCE, nullptr, 1, 0, 0u);   // the wheel
            wl_proxy_marshal_flags(p, AXIS_DISCRETE, nullptr, 1, 0, now(), 0u, wl_fixed_from_int(15 * n), n);
        } else {
            std::fprintf(stderr, "wlpointer: unknown command '%s'\n", argv[i]);
            return 2;
        }
        wl_proxy_marshal_flags(p, FRAME, nullptr, 1, 0);
        wl_display_roundtrip(d);
    }
    wl_proxy_marshal_flags(p, DESTROY, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_display_roundtrip(d);
    wl_display_disconnect(d);
    return 0;
}
