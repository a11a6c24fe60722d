// desktopmain.cpp - the desktop program's modes: configuration dialog, saver, preview and hack.
#include "programs/linux/desktop.h"

#include <cstdio>
#include <cstdlib>

#include "host/lifecycle.h"
#include "host/settings.h"
#include "host/shell.h"
#include "host/shellclient.h"
#include "platform/gtk/configdialog.h"
#include "platform/resources.h"
#include "programs/linux/desktopoptions.h"
#include "programs/linux/dialoglaunch.h"
#include "platform/posix/frameclock.h"
#include "platform/sdl/sdlshell.h"
#include "platform/sdl/sdlvideo.h"
#include "platform/x11/x11windows.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {
// Full screen and enlarged display given on the command line, -1 to keep the settings file's.
int32_t chosenFullScreen = -1, chosenEnlarged = -1;

void applyChoices() {
    if (chosenFullScreen >= 0) settings.fullScreen = chosenFullScreen;
    if (chosenEnlarged >= 0) settings.enlarged = chosenEnlarged;
}
}  // namespace

int desktopMain(int argc, char** argv) {
    DesktopOptions o;
    std::string error;
    if (!DESKparseOptions(argc, argv, &o, &error)) {
        std::fprintf(stderr, "yukiwari: %s\n", error.c_str());
        return 1;
    }
    if (!o.baseDir.empty()) settingsSetBaseDir(o.baseDir.c_str());
    if (!o.settingsFile.empty()) settingsSetFileOverride(o.settingsFile.c_str());
    if (!o.resourcesDir.empty()) PLTresourceOverrideDir(o.resourcesDir.c_str());
    chosenFullScreen = o.fullScreen;
    chosenEnlarged = o.enlarged;
    shellSettingsOverride = applyChoices;
    // Installed for the dialog too: the settings load measures the desktop and may ask Retry/Cancel.
    platformVideo = &SDLvideo;
    platformTimer = &CLKtimer;

    const ShellClient& client = hostShellClient();
    if (o.hack) return SDLrunForeign(client, DESKhackWindow(o, std::getenv("XSCREENSAVER_WINDOW"), X11rootWindow()));

    ShellCommand c = shellParseCommandLine(o.shellText.c_str());
    uint64_t window = c.window;
    bool hasWindow = c.hasWindow;
    uint64_t parsed = 0;
    if (DESKswitchArgument(o.shellText, &parsed)) window = parsed, hasWindow = true;   // also 0x... ids
    switch (c.mode) {
    case SHELL_DIALOG: {
        // No switch: no parent. C: the window n when it is one, else the foreground window.
        size_t at = o.shellText.find_first_not_of(" -/");
        bool switchC = at != std::string::npos && (o.shellText[at] == 'c' || o.shellText[at] == 'C');
        return DESKrunDialog(switchC ? (hasWindow ? 1 : 2) : 0, window);
    }
    case SHELL_SAVER:
        return SDLrunSaver(client);
    case SHELL_PREVIEW:
        return SDLrunForeign(client, window);
    case SHELL_PASSWORD:   // a password change exists only on the old system
    case SHELL_INVALID:
    default:
        return -1;
    }
}
