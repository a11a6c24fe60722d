// resourceregistry.h - the resources both OS backends look at before their built-in ones: those
// registered (PLTresourceAdd), then the files of the override directory (PLTresourceOverrideDir).
#pragma once
#include <cstdint>

// Finds a registered resource, else reads DIR<sep>TYPE<sep>ID.ext from the override directory (once:
// the bytes are kept for the life of the process). `separator` is the system's path separator.
bool SHRresourceFind(const char* type, int32_t id, char separator, const uint8_t** data, uint32_t* size);
