// render.h - the headless render mode: the run, the frame hashes, the state dump, pictures and video.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "render_options.h"

int RENDERmain(const RenderOptions& options);

// 64-bit FNV-1a.
inline constexpr uint64_t RENDER_FNV_OFFSET = 0xcbf29ce484222325ull;
inline uint64_t RENDERfnv1a(uint64_t hash, const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}
std::string RENDERhex64(uint64_t v);
uint64_t RENDERhashBack();     // SURF_BACK, top row first, 640 x 4 bytes a row
uint64_t RENDERhashWindow();   // the headless window picture, top row first

// The engine's state as one line of JSON (no line end).
std::string RENDERstateJson();

// The window picture as an 8-bit RGB picture file.
bool RENDERwritePng(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height, std::string* error);

// Raw frames piped into an ffmpeg child at 60 frames per second.
struct RenderVideo {
    FILE* pipe = nullptr;
    int pid = -1;
    int32_t width = 0, height = 0;
};
bool RENDERvideoOpen(RenderVideo* v, const std::string& file, int32_t width, int32_t height, std::string* error);
bool RENDERvideoFrame(RenderVideo* v, const uint32_t* pixels);
bool RENDERvideoClose(RenderVideo* v);   // waits for ffmpeg; false when it failed
