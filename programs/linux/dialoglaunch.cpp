// dialoglaunch.cpp - the configuration dialog run: reads the settings, loads the dialog module
// (found beside the program, in its library directory, or where it was installed), and writes the
// settings through the dialog's OK logic while the dialog is up. Cancel and the close box write nothing.
#include "programs/linux/dialoglaunch.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/settings.h"
#include "platform/files.h"
#include "platform/gtk/configdialog.h"

#ifndef YUKIWARI_DIALOG_DIR
#define YUKIWARI_DIALOG_DIR ""
#define YUKIWARI_DIALOG_RELDIR "../lib/yukiwari"
#endif

namespace {
using DialogEntry = int (*)(YKConfigDialogRequest*);

DialogEntry loadDialog(std::string* tried) {
    char exe[4096];
    std::string dir;
    if (PLTmodulePath(exe, sizeof exe)) {
        dir = exe;
        size_t slash = dir.rfind('/');
        dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
    }
    const std::string candidates[] = {
        dir + "/" + YK_DIALOG_MODULE,
        dir + "/" YUKIWARI_DIALOG_RELDIR "/" + YK_DIALOG_MODULE,
        std::string(YUKIWARI_DIALOG_DIR) + "/" + YK_DIALOG_MODULE,
    };
    for (const std::string& path : candidates) {
        if (path.front() != '/') continue;
        void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            *tried += std::string("  ") + dlerror() + "\n";
            continue;
        }
        if (auto entry = reinterpret_cast<DialogEntry>(dlsym(h, YK_DIALOG_ENTRY))) return entry;
        dlclose(h);
    }
    return nullptr;
}
// The dialog's OK. It has neither the second flag's box nor the number's edit box: they read as 0
// and "".
int saveChoices(YKConfigDialogRequest* r, char* reason, size_t capacity) {
    PresentChoice choice = settings.present;
    for (int32_t i = 0; i < CHOICE_COUNT; ++i) choiceSet(&choice, static_cast<ChoiceId>(i), r->choices[i]);
    errno = 0;
    if (settingsWriteFromDialog(r->fullScreen, 0, r->enlarged, "", &choice)) return 1;
    std::snprintf(reason, capacity, "%s", errno ? std::strerror(errno) : "the file could not be written");
    return 0;
}
}  // namespace

int DESKrunDialog(int32_t parentKind, uint64_t parent) {
    settingsDialogInit();
    std::string path = settings.settingsPath;   // shown as the system writes paths
    for (char& c : path)
        if (c == '\\') c = '/';
    YKConfigDialogRequest request{settings.fullScreen == 1 ? 1 : 0, settings.enlarged == 1 ? 1 : 0, parentKind, parent,
                                  {}, saveChoices, path.c_str()};
    for (int32_t i = 0; i < CHOICE_COUNT; ++i) request.choices[i] = choiceGet(settings.present, static_cast<ChoiceId>(i));
    std::string tried;
    DialogEntry run = loadDialog(&tried);
    if (!run) {
        std::fprintf(stderr, "yukiwari: the configuration dialog is not installed\n%s", tried.c_str());
        return 1;
    }
    if (run(&request) < 0) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "yukiwari: cannot open the display: %s\n", name && *name ? name : "DISPLAY is not set");
        return 1;
    }
    return 0;
}
