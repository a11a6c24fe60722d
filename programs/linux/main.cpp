// main.cpp - the Linux program's entry: --help, --version, the headless render mode, and every other
// mode handed to the desktop shell.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/settings.h"
#include "programs/linux/desktop.h"
#include "platform/resources.h"
#include "render.h"
#include "xscreensaver_setup.h"

namespace {
constexpr const char* kUsage =
    "usage: yukiwari [/s | /c[:n] | /p n | /l n | /a n]      screen-saver modes (no switch: settings)\n"
    "       yukiwari -root | -window-id ID                  hack of X screen-saver daemons (also --root, --window-id)\n"
    "       yukiwari --render [options]                     headless run of the show\n"
    "       yukiwari --xscreensaver-setup                   add the hack to ~/.xscreensaver's programs\n"
    "       yukiwari --help | --version\n"
    "\n"
    "every mode:\n"
    "  --resources DIR     built-in resources replaced by DIR/GCP/<id>.cps and DIR/SCRIPT/<id>.sc3\n"
    "  --base-dir DIR      stands for the program's directory (portable settings, \"script\", \"graph\")\n"
    "  --settings FILE     settings read from FILE instead of the usual place\n"
    "  --fullscreen, --no-fullscreen, --enlarged, --no-enlarged   override the settings file for this run\n"
    "  --scaling stretch|fit|fill|integer|centre, --filter sharp|smooth|sharp-smooth,\n"
    "  --monitors span|each|primary, --modeswitch yes|no          the display choices, for this run\n"
    "\n"
    "render options:\n"
    "  --ticks N           clock callbacks to run (600)\n"
    "  --frame-ms M        virtual milliseconds between callbacks (16; 20 gives logic, logic, drawn)\n"
    "  --seed S            random state right after the engine reset\n"
    "  --script FILE.sc3   boot this script image instead of the built-in show\n"
    "  --window WxH        window size (640x480; smaller is the preview case)\n"
    "  --hashes            print 'frame <tick> <back> <window>' for every drawn frame\n"
    "  --quiet             keep the debugger channel's lines (bad inputs, failed loads) off stderr\n"
    "  --png DIR           window pictures as DIR/frame-NNNNNN.png ...\n"
    "  --png-every K       ... every K drawn frames (1)\n"
    "  --video FILE.mp4    frames at 60 fps through ffmpeg\n"
    "  --state FILE.json   the engine's state at the end ...\n"
    "  --state-every K     ... or after every K-th callback, one JSON object a line\n"
    "  --clock-ms T        the millisecond clock at start (default: the real one)\n"
    "  --calendar YYYY-MM-DDTHH:MM:SS   the UTC calendar time (default: the real one)\n";

// Matches the whole word only, so "--settings=x" is not taken here and travels on to the desktop
// shell.
bool takesValue(const char* arg, const char* name) { return std::strcmp(arg, name) == 0; }
}  // namespace

int main(int argc, char** argv) {
    bool render = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("yukiwari 0.1.0");
            return 0;
        }
        if (std::strcmp(argv[i], "--render") == 0) render = true;
        if (std::strcmp(argv[i], "--xscreensaver-setup") == 0) return XSSsetup();
    }
    if (render) {
        RenderOptions options;
        std::string error;
        if (!RENDERparseOptions(argc, argv, &options, &error)) {
            std::fprintf(stderr, "%s\n(see yukiwari --help)\n", error.c_str());
            return 2;
        }
        return RENDERmain(options);
    }
    // The options of every mode are taken here; the desktop shell sees the rest of the command line.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (takesValue(arg, "--resources") || takesValue(arg, "--base-dir") || takesValue(arg, "--settings")) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "yukiwari: %s needs a path\n(see yukiwari --help)\n", arg);
                return 2;
            }
            const std::string path = std::filesystem::absolute(argv[++i]).lexically_normal().string();
            if (takesValue(arg, "--resources")) PLTresourceOverrideDir(path.c_str());
            else if (takesValue(arg, "--base-dir")) settingsSetBaseDir(path.c_str());
            else settingsSetFileOverride(path.c_str());
            continue;
        }
        rest.push_back(argv[i]);
    }
    rest.push_back(nullptr);
    return desktopMain(static_cast<int>(rest.size()) - 1, rest.data());
}
