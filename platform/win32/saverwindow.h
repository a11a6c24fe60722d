// saverwindow.h - the saver window's runs: full-screen saver and preview child, each with its message loop.
#pragma once

inline constexpr const char* W32_SAVER_CLASS = "WindowsScreenSaverClass";
inline constexpr const char* W32_SAVER_TITLE = "Screen Saver";
inline constexpr const char* W32_PREVIEW_TITLE = "Preview";

// Saver: a topmost pop-up over the whole virtual screen. A run that finds another saver window brings
// that one to the front and returns 0. Otherwise returns the quit code of the message loop.
int W32runSaver(void* instance);
// Preview: a child filling the client area of `parent`, which must be a window.
int W32runPreview(void* instance, void* parent);
