// screen_updates.cpp - how often drawing reaches the X screen: counts the bursts of damage to the
// root window (drawing separated by more than 4 ms of quiet is a new burst) over some seconds, and
// prints them per second. The Windows checks use it to see Wine put every drawn frame on the screen.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
    if (seconds <= 0) {
        std::fputs("usage: windows_screen_updates SECONDS\n", stderr);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    int event = 0, error = 0;
    if (!d || !XDamageQueryExtension(d, &event, &error)) {
        std::fputs("windows_screen_updates: no display with the DAMAGE extension\n", stderr);
        return 1;
    }
    XDamageCreate(d, DefaultRootWindow(d), XDamageReportRawRectangles);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    Clock::time_point last = start - std::chrono::seconds(1);
    long bursts = 0;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    for (Clock::time_point now = start; now < end; now = Clock::now()) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != event + XDamageNotify) continue;
            const Clock::time_point at = Clock::now();
            if (at - last > std::chrono::milliseconds(4)) ++bursts;
            last = at;
        }
        poll(&p, 1, 1);
    }
    std::printf("%.1f\n", bursts / seconds);
    return 0;
}
