// wlshm.cpp - a window's buffers: one memfd mapped by both sides, one wl_shm pool over it, a
// wl_buffer for each part, and their release events.
#include "platform/wayland/wlshm.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

namespace {
void released(void* data, wl_buffer*) { static_cast<WLbuffer*>(data)->held = false; }
constexpr wl_buffer_listener kReleaseListener = {released};
}  // namespace

bool WLbuffersCreate(WLbufferSet* set, wl_shm* shm, int32_t width, int32_t height, int32_t count) {
    WLbuffersDestroy(set);
    if (!shm || width <= 0 || height <= 0 || width > 0x4000 || height > 0x4000 || count < 1 || count > BLT_BUFFERS_MAX) {
        std::fprintf(stderr, "yukiwari: no %dx%d buffers for the window\n", width, height);
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    const size_t one = stride * static_cast<size_t>(height);
    const size_t bytes = one * static_cast<size_t>(count);
    if (bytes > INT32_MAX) {   // a pool's size is a 32-bit number
        std::fprintf(stderr, "yukiwari: %dx%d buffers are too large for one pool\n", width, height);
        return false;
    }
    const int fd = memfd_create("yukiwari-window", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) {
        std::fprintf(stderr, "yukiwari: no shared memory for the window: %s\n", std::strerror(errno));
        return false;
    }
    void* at = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(bytes)) == 0) at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED) {
        std::fprintf(stderr, "yukiwari: cannot map %zu bytes of shared memory: %s\n", bytes, std::strerror(errno));
        close(fd);
        return false;
    }
    // Its size is fixed from now on: the compositor may rely on it.
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
    set->memory = static_cast<uint8_t*>(at);
    set->bytes = bytes;
    set->width = width, set->height = height, set->stride = static_cast<int32_t>(stride);
    set->count = count;
    for (int32_t i = 0; i < count; ++i) {
        WLbuffer& b = set->buffers[i];
        b.pixels = set->memory + one * static_cast<size_t>(i);
        b.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(one * static_cast<size_t>(i)), width, height,
                                             static_cast<int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
        b.held = false;
        if (b.buffer) wl_buffer_add_listener(b.buffer, &kReleaseListener, &b);
    }
    // The buffers keep the memory in the compositor; the pool and our descriptor are not needed any more.
    wl_shm_pool_destroy(pool);
    close(fd);
    for (int32_t i = 0; i < count; ++i)
        if (!set->buffers[i].buffer) {
            WLbuffersDestroy(set);
            std::fprintf(stderr, "yukiwari: the compositor gave no buffer\n");
            return false;
        }
    return true;
}

void WLbuffersDestroy(WLbufferSet* set) {
    for (int32_t i = 0; i < set->count; ++i)
        if (set->buffers[i].buffer) wl_buffer_destroy(set->buffers[i].buffer);
    if (set->memory) munmap(set->memory, set->bytes);
    *set = WLbufferSet{};
}
