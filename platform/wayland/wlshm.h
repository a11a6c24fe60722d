// wlshm.h - a window's buffers in one block of shared memory (a memfd) that the compositor maps: each
// wl_buffer is held by the compositor from its commit until it is released.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/present/bufferdamage.h"

struct wl_shm;
struct wl_buffer;

struct WLbuffer {
    wl_buffer* buffer = nullptr;
    uint8_t* pixels = nullptr;
    bool held = false;            // committed and not yet released: not to be written
};

// Every buffer of a set is width x height in XRGB8888 (the back buffer's byte order), rows top-down.
struct WLbufferSet {
    WLbuffer buffers[BLT_BUFFERS_MAX];
    int32_t count = 0;
    int32_t width = 0, height = 0, stride = 0;
    uint8_t* memory = nullptr;
    size_t bytes = 0;
};

// `count` buffers on `shm` (whose queue their release events go to). False, and nothing kept, when
// the memory cannot be had; one line says why.
bool WLbuffersCreate(WLbufferSet* set, wl_shm* shm, int32_t width, int32_t height, int32_t count);
// Destroys the buffers (the compositor keeps what it still shows) and unmaps the memory.
void WLbuffersDestroy(WLbufferSet* set);
