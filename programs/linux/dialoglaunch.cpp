// dialoglaunch.cpp - the configuration dialog run: reads the settings, loads the dialog module
// (found beside the program, in its library directory, or where it was installed), and writes the
// settings through the dialog's OK logic. Cancel and the close box write nothing.
#include "programs/linux/dialoglaunch.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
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
}  // namespace

int DESKrunDialog(int32_t parentKind, uint64_t parent) {
    settingsDialogInit();
    YKConfigDialogRequest request{settings.fullScreen == 1 ? 1 : 0, settings.enlarged == 1 ? 1 : 0, parentKind, parent};
    std::string tried;
    DialogEntry run = loadDialog(&tried);
    if (!run) {
        std::fprintf(stderr, "yukiwari: the configuration dialog is not installed\n%s", tried.c_str());
        return 1;
    }
    int answer = run(&request);
    if (answer < 0) return 1;
    // The dialog has neither the second flag's box nor the number's edit box: they read as 0 and "".
    if (answer == 1) settingsWriteFromDialog(request.fullScreen, 0, request.enlarged, "");
    return 0;
}
