// settings.h - the Settings record, settingsLoad and the settings file's byte image.
#pragma once
#include <cstdint>
#include "host/hoststate.h"

// The Settings record itself is `settings`, in the host's record (hoststate.h).

inline constexpr const char* SETTINGS_FILE_NAME = "Yukiwari.ini";

// Program directory (made the current directory), settings file or defaults, desktop measures.
int settingsLoad();
// What the saver makes of the two visible choices, by the tests the display setup applies: full screen
// when the flag is exactly 1; enlarged display when its flag is exactly 1 and the full-screen flag is
// a valid 0 or 1 (the stretch needs full screen off, or a refused mode switch). The dialog shows
// these, so that a damaged file shows what the saver does with it.
struct SettingsChoices {
    int32_t fullScreen, enlarged;   // 0 or 1
};
SettingsChoices settingsChoices();
// Where settings live and where "script" and "graph" are looked up; empty = the program's directory.
void settingsSetBaseDir(const char* dir);
void settingsSetFileOverride(const char* path);   // --settings FILE; empty = the usual place
// The dialog's initialisation: settingsLoad, then the file read again without the clamp (or the
// defaults when there is none), so the dialog shows what the file holds.
int settingsDialogInit();
// The dialog's OK: builds the file image from the controls and writes it. Dialog 2003 has neither the
// extra check box nor the number box: its callers pass 0 and "" and the file gets '0' and 30.
// `choice` (null: settings.present as read) becomes settings.present. After the zero byte the lines
// read are written back as they were, apart from the line of a choice whose value changed; a choice
// the file did not name gets a line only when it differs from the default, so a file of the old form
// with the defaults is written exactly as before. Lines of keys or values this program does not know
// are kept. Returns the bytes written (digits + 4 + the lines), 0 when the write failed.
int settingsWriteFromDialog(int32_t checkFullScreen, int32_t checkExtra, int32_t checkEnlarged, const char* numberText,
                            const PresentChoice* choice = nullptr);
// The value of a `key=value` line as the file reader takes it: the index of the value in
// CHOICE_KEYS[*id].values, or -1 when the line names no known key or value (ASCII case and spaces
// around key and value do not matter).
int32_t settingsParseLine(const char* line, size_t length, ChoiceId* id);
