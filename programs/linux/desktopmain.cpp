// desktopmain.cpp - the desktop program's modes: configuration dialog, saver, preview and hack.
#include "programs/linux/desktop.h"

#include <cstdio>
#include <cstdlib>

#include "host/settings.h"
#include "host/shell.h"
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
    SDLvideoSetOverrides(o.fullScreen, o.enlarged);
    {
        static constexpr const char* kScaling[] = {"stretch", "fit", "fill", "integer", "centre"};
        static constexpr const char* kFilter[] = {"sharp", "smooth", "sharp-smooth"};
        static constexpr const char* kMonitors[] = {"span", "each", "primary"};
        static constexpr const char* kSwitch[] = {"no", "yes"};
        SDLchoiceOverrides c;
        const struct {
            const char* option;
            const std::string& word;
            const char* const* names;
            int count;
            int32_t* out;
        } choices[] = {{"--scaling", o.scaling, kScaling, 5, &c.scaling},
                       {"--filter", o.filter, kFilter, 3, &c.filter},
                       {"--monitors", o.monitors, kMonitors, 3, &c.monitors},
                       {"--modeswitch", o.modeSwitch, kSwitch, 2, &c.modeSwitch}};
        for (const auto& ch : choices) {
            if (DESKchoice(ch.word, ch.names, ch.count, ch.out)) continue;
            std::string list;
            for (int i = 0; i < ch.count; ++i) list += std::string(i ? ", " : "") + ch.names[i];
            std::fprintf(stderr, "yukiwari: bad %s '%s' (%s)\n", ch.option, ch.word.c_str(), list.c_str());
            return 1;
        }
        SDLvideoSetChoiceOverrides(c);
    }
    // Installed for the dialog too: the settings load measures the desktop and may ask Retry/Cancel.
    platformVideo = &SDLvideo;
    platformTimer = &CLKtimer;

    if (o.hack) return SDLrunForeign(DESKhackWindow(o, std::getenv("XSCREENSAVER_WINDOW"), X11rootWindow()));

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
        return SDLrunSaver();
    case SHELL_PREVIEW:
        return SDLrunForeign(window);
    case SHELL_PASSWORD:   // a password change exists only on the old system
    case SHELL_INVALID:
    default:
        return -1;
    }
}
