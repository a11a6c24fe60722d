// settings.h - the Settings record, settingsLoad and the settings file's byte image.
#pragma once
#include <cstdint>

struct Settings {
    int32_t fullScreen, extraFlag, enlarged, scriptParam;
    int32_t desktopWidth, desktopHeight, desktopDepth;
    char programDir[261];
    char settingsPath[1024];
};
extern Settings settings;

int settingsLoad();
// Where settings live and where "script" and "graph" are looked up; empty = the program's directory.
void settingsSetBaseDir(const char* dir);
void settingsSetFileOverride(const char* path);   // --settings FILE
// The dialog's OK: builds the file image from the controls and writes it. Returns the bytes written.
int settingsWriteFromDialog(int32_t checkFullScreen, int32_t checkExtra, int32_t checkEnlarged, const char* numberText);
