// configdialog.h - the configuration dialog module's entry, loaded only in the dialog modes so that
// the saver never maps the toolkit. A plain C entry: the module links no part of the program (the
// choices' texts are header-only tables).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/choices.h"

extern "C" {
struct YKConfigDialogRequest {
    int32_t fullScreen, enlarged;   // in: the boxes' first states (1 checked); out: their states at OK
    int32_t parentKind;             // 0 no parent, 1 the window `parent` if it is one, else the
                                    // foreground window, 2 the foreground window
    uint64_t parent;
    // in: each presentation choice (by ChoiceId) as the index of its value in CHOICE_KEYS; out:
    // the values chosen at OK
    int32_t choices[CHOICE_COUNT];
    // OK: writes the boxes' states. Returns 1, or 0 with the reason in `reason` (the dialog then
    // shows the path and the reason and stays open).
    int (*save)(YKConfigDialogRequest* request, char* reason, size_t capacity);
    const char* settingsPath;   // named when the save fails
};
// Shows the dialog modally. Returns 1 when OK saved the choices, 0 for Cancel, the close box or a
// signal that ends the program (SIGTERM, SIGHUP, SIGINT), -1 when no dialog can be shown (no display).
int YKconfigDialogRun(YKConfigDialogRequest* request);
}

inline constexpr const char* YK_DIALOG_ENTRY = "YKconfigDialogRun";
inline constexpr const char* YK_DIALOG_MODULE = "yukiwari-dialog.so";
