// sdlvideo.h - the SDL windowing-and-drawing facility and what the window shell tells it.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>
#include "platform/present/views.h"
#include "platform/presentchoice.h"
#include "platform/video.h"

struct SDL_Window;

extern const PlatformVideo SDLvideo;

// Every SDL call that touches the window, from either thread, runs under this lock.
std::mutex& SDLvideoLock();
// The main thread's hold of that lock. The clock thread lets a waiting main thread in before its next
// tick: when every tick takes longer than the period, ticks follow each other at once and would
// otherwise take the lock back before the main thread ever gets it, leaving input and SIGTERM unread.
struct SDLmainLock {
    SDLmainLock();
    ~SDLmainLock();
    SDLmainLock(const SDLmainLock&) = delete;
    SDLmainLock& operator=(const SDLmainLock&) = delete;
};

// The shell's window: set before the creation message, cleared before the window is destroyed.
// A foreign window belongs to another program (preview, hack): no mode changes, no raise or show.
void SDLvideoAttach(SDL_Window* window, bool foreign);
void SDLvideoDetach();
// More windows of the saver, one per monitor (under Wayland, where a window covers one output), set
// before SDLvideoAttach; SDLvideoDetach forgets them (the shell destroys them).
void SDLvideoSetExtraWindows(const std::vector<SDL_Window*>& windows);
// Main thread, on size changes and exposures. Both take the lock.
void SDLvideoSizeChanged();
void SDLvideoExposed();
// Start of a clock callback: the server has finished reading what the last tick put.
void SDLvideoBeforeTick();
// End of a clock callback: puts what the tick presented on the screen. True when that went through
// SDL's own connection (events it read wait in SDL's queue).
bool SDLvideoFlush();

// What the program tells the presentation once the settings are read (the saver's start, right after
// the settings file, before the window is measured): the choices and whether the enlarged display is on.
void SDLvideoSetPresentation(const PresentChoice& choice, bool enlarged);

// The shell's side of windowClose and postQuit (set by the shell).
struct SDLshellHooks {
    void (*windowClose)(int32_t code);
    void (*postQuit)(int32_t code);
};
void SDLvideoSetShellHooks(const SDLshellHooks& hooks);

// Ticks that presented something, and the time presentation took, for YUKIWARI_STATS.
uint32_t SDLvideoPresentCount();
uint64_t SDLvideoPresentNs();
// With YUKIWARI_VERIFY: whole-buffer presentations compared with the screen, and those that differed.
void SDLvideoVerifyCounts(uint32_t* compared, uint32_t* differed);
