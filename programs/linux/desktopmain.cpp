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
#include "platform/x11/x11connection.h"
#include "platform/x11/x11windows.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {
// Full screen, enlarged display and the presentation choices given on the command line, -1 to keep
// the settings file's.
int32_t chosenFullScreen = -1, chosenEnlarged = -1;
int32_t chosenScaling = -1, chosenFilter = -1, chosenMonitors = -1, chosenModeSwitch = -1;

void applyChoices() {
    if (chosenFullScreen >= 0) settings.fullScreen = chosenFullScreen;
    if (chosenEnlarged >= 0) settings.enlarged = chosenEnlarged;
    PresentChoice& c = settings.present;
    if (chosenScaling >= 0) c.scaling = static_cast<PresentScaling>(chosenScaling);
    if (chosenFilter >= 0) c.filter = static_cast<PresentFilter>(chosenFilter);
    if (chosenMonitors >= 0) c.monitors = static_cast<PresentMonitors>(chosenMonitors);
    if (chosenModeSwitch >= 0) c.modeSwitch = chosenModeSwitch;
    SDLvideoSetPresentation(c, settings.enlarged == 1);
}

// The presentation choices' words on the command line; false (with the message printed) for a bad one.
bool parseChoices(const DesktopOptions& o) {
    static constexpr const char* kScaling[] = {"stretch", "fit", "fill", "integer", "centre"};
    static constexpr const char* kFilter[] = {"sharp", "smooth", "sharp-smooth"};
    static constexpr const char* kMonitors[] = {"span", "each", "primary"};
    static constexpr const char* kSwitch[] = {"no", "yes"};
    const struct {
        const char* option;
        const std::string& word;
        const char* const* names;
        int count;
        int32_t* out;
    } choices[] = {{"--scaling", o.scaling, kScaling, 5, &chosenScaling},
                   {"--filter", o.filter, kFilter, 3, &chosenFilter},
                   {"--monitors", o.monitors, kMonitors, 3, &chosenMonitors},
                   {"--modeswitch", o.modeSwitch, kSwitch, 2, &chosenModeSwitch}};
    for (const auto& ch : choices) {
        if (DESKchoice(ch.word, ch.names, ch.count, ch.out)) continue;
        std::string list;
        for (int i = 0; i < ch.count; ++i) list += std::string(i ? ", " : "") + ch.names[i];
        std::fprintf(stderr, "yukiwari: bad %s '%s' (%s)\n", ch.option, ch.word.c_str(), list.c_str());
        return false;
    }
    return true;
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
    if (!parseChoices(o)) return 1;
    shellSettingsOverride = applyChoices;
    // Installed for the dialog too: the settings load measures the desktop and may ask Retry/Cancel.
    platformVideo = &SDLvideo;
    platformTimer = &CLKtimer;

    const ShellClient& client = hostShellClient();
    if (o.hack) {
        std::string why;
        if (!X11open(&why)) {
            std::fprintf(stderr, "yukiwari: cannot open the display: %s\n", why.c_str());
            return 1;
        }
        return SDLrunForeign(client, DESKhackWindow(o, std::getenv("XSCREENSAVER_WINDOW"), X11rootWindow()));
    }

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
    case SHELL_PREVIEW: {
        const std::string value = DESKswitchValue(o.shellText);
        if (value.empty()) {
            std::fprintf(stderr, "yukiwari: %s needs a window id\n", DESKswitchName(o.shellText).c_str());
            return -1;
        }
        // Decimal digits as the switch has them (a tail after them is ignored), or 0x and hex digits.
        const bool decimal = value[0] >= '0' && value[0] <= '9' && !(value.size() > 1 && (value[1] == 'x' || value[1] == 'X'));
        if (!DESKswitchArgument(o.shellText, &parsed) && !decimal) {
            std::fprintf(stderr, "yukiwari: bad window id '%s' for %s\n", value.c_str(), DESKswitchName(o.shellText).c_str());
            return -1;
        }
        return SDLrunForeign(client, window);
    }
    case SHELL_PASSWORD:   // a password change exists only on the old system
        std::fprintf(stderr, "yukiwari: %s: a password change is not offered on this system\n",
                     DESKswitchName(o.shellText).c_str());
        return -1;
    case SHELL_INVALID:
    default:
        std::fprintf(stderr, "yukiwari: unknown switch '%s' (see yukiwari --help)\n", DESKswitchName(o.shellText).c_str());
        return -1;
    }
}
