// image.h - the 10 script slots and the image table: loads, label lookups, names read from images.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/script/address.h"
#include "engine/script/script.h"


// Both give 1 and the label address of label 0, or 0 when nothing was loaded.
int SCRloadResource(int32_t resourceId, int32_t slot, uint32_t* label0 = nullptr);
int SCRloadFile(const char* path, int32_t slot, uint32_t* label0 = nullptr);
// The second half of a file load: the slot takes ownership of a heap buffer (fileReadAll or
// fileAllocZeroed) of `size` bytes read from `path`; a null buffer is a failed read.
int SCRadoptFileImage(const char* path, int32_t slot, uint8_t* buffer, uint32_t size, uint32_t* label0 = nullptr);
// 0 when the slot is outside 0..9, empty, or the label lies past the image.
uint32_t SCRlabelAddress(int32_t slot, uint32_t label);

// Builds dir + "\" + the 0-terminated text at a script address into out (SCR_PATH_BYTES).
// Returns 0, with a line "<who> : ...", when the text is unterminated or the path does not fit.
int SCRimagePath(const char* who, const char* dir, uint32_t address, char* out);

// Empties every slot and the image table, freeing file images (engine reset and tests).
void SCRclearImages();
