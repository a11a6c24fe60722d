// settings.h - the Settings record, settingsLoad and the settings file's byte image.
#pragma once
#include <cstdint>
#include "host/hoststate.h"

// The Settings record itself is `settings`, in the host's record (hoststate.h).

inline constexpr const char* SETTINGS_FILE_NAME = "Yukiwari.ini";

// Program directory (made the current directory), settings file or defaults, desktop measures.
int settingsLoad();
// Where settings live and where "script" and "graph" are looked up; empty = the program's directory.
void settingsSetBaseDir(const char* dir);
void settingsSetFileOverride(const char* path);   // --settings FILE; empty = the usual place
// The dialog's initialisation: settingsLoad, then the file read again without the clamp (or the
// defaults when there is none), so the dialog shows what the file holds.
int settingsDialogInit();
// The dialog's OK: builds the file image from the controls and writes it. Dialog 2003 has neither the
// extra check box nor the number box: its callers pass 0 and "" and the file gets '0' and 30.
// Returns the bytes written (digits + 4), 0 when the write failed.
int settingsWriteFromDialog(int32_t checkFullScreen, int32_t checkExtra, int32_t checkEnlarged, const char* numberText);
