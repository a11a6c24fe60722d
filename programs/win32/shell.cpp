// shell.cpp - the screen-saver shell's entry: installs the facilities, reads the command line and
// runs the dialog, the saver or the preview.
#include "programs/win32/shell.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "host/hoststate.h"
#include "host/lifecycle.h"
#include "host/settings.h"
#include "host/shell.h"
#include "host/shellclient.h"
#include "platform/debug.h"
#include "platform/win32/saverwindow.h"
#include "platform/win32/win32.h"

namespace {
// The table's "none" and "C" differ only in the dialog's owner: none has no owner at all.
bool switchGiven(const char* text) {
    for (; *text; ++text)
        if (*text != ' ' && *text != '-' && *text != '/') return true;
    return false;
}

// YUKIWARI_STATS: one line on the debugger output when the saver or the preview ends, with the same
// fields as the Linux program's line where they exist here.
void printStats() {
    if (!std::getenv("YUKIWARI_STATS")) return;
    uint32_t callbacks = 0, ms = 0;
    W32clockCounts(&callbacks, &ms);
    const double seconds = ms / 1000.0;
    const uint32_t drawn = frameClock.drawnFrames.load();
    char line[256];
    std::snprintf(line, sizeof line, "yukiwari-stats: seconds=%.2f callbacks=%u drawn=%u fps=%.1f\n", seconds,
                  callbacks, drawn, seconds > 0 ? drawn / seconds : 0.0);
    PLTdebugOutput(line);
}

// The saver's presentation choices, handed to the backend once the settings are read.
void applyPresentation() { W32videoSetPresentation(settings.present, settings.enlarged == 1); }

HWND asWindow(uint64_t n) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(n)); }

// Test-only: YUKIWARI_PREVIEW_PARENT="WIDTHxHEIGHT,MILLISECONDS" makes a preview run draw into a
// window of its own process, closed after the given time (a preview in another process's window
// cannot be photographed under every system).
LRESULT CALLBACK previewHostProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_TIMER) {
        KillTimer(window, 1);
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

HWND testPreviewParent(HINSTANCE instance) {
    const char* geometry = std::getenv("YUKIWARI_PREVIEW_PARENT");
    int width = 0, height = 0, lifetime = 0;
    if (!geometry || std::sscanf(geometry, "%dx%d,%d", &width, &height, &lifetime) != 3 || width < 1 || height < 1)
        return nullptr;
    WNDCLASSA wc{};
    wc.lpfnWndProc = previewHostProcedure;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "YukiwariPreviewHost";
    RegisterClassA(&wc);
    RECT outer{0, 0, width, height};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "Yukiwari preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                  40, outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance,
                                  nullptr);
    if (window && lifetime > 0) SetTimer(window, 1, static_cast<UINT>(lifetime), nullptr);
    return window;
}
}  // namespace

int W32shellMain(void* instanceHandle, const char* commandLine) {
    HINSTANCE instance = static_cast<HINSTANCE>(instanceHandle);
    const char* text = commandLine ? commandLine : "";
    platformVideo = W32video();
    platformTimer = W32timer();
    shellInstance = instance;   // the lifecycle and the dialog copy it into host.instance
    host.instance = instance;
    W32setResourceModule(instance);
    W32setShellClient(hostShellClient());
    shellSettingsOverride = applyPresentation;

    ShellCommand command = shellParseCommandLine(text);
    int status = -1;
    switch (command.mode) {
    case SHELL_DIALOG: {
        HWND owner = nullptr;
        if (switchGiven(text))
            owner = command.hasWindow && IsWindow(asWindow(command.window)) ? asWindow(command.window) : GetForegroundWindow();
        status = static_cast<int>(W32runConfigDialog(instance, owner));
        break;
    }
    case SHELL_SAVER:
        status = W32runSaver(instance);
        break;
    case SHELL_PREVIEW: {
        HWND parent = testPreviewParent(instance);
        if (!parent) parent = command.hasWindow ? asWindow(command.window) : nullptr;
        status = parent && IsWindow(parent) ? W32runPreview(instance, parent) : -1;
        break;
    }
    case SHELL_PASSWORD:   // the password change exists on Windows 9x only
    case SHELL_INVALID:
    default:
        status = -1;
        break;
    }
    if (command.mode == SHELL_SAVER || command.mode == SHELL_PREVIEW) printStats();
    // Nothing of the frame clock outlives the run.
    platformTimer->shutdown();
    return status;
}
