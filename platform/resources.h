// resources.h - resources of type "SCRIPT" and "GCP" by numeric id (facility interface).
#pragma once
#include <cstdint>

// Finds a resource; its bytes are read-only and stay valid for the life of the process.
// The size bounds every read. Returns 0 when there is none.
int PLTfindResource(const char* type, int32_t id, const uint8_t** data, uint32_t* size);

// Replaces built-in resources by files: DIR/GCP/<id>.cps and DIR/SCRIPT/<id>.sc3 (POSIX builds).
void PLTresourceOverrideDir(const char* dir);
// Registers a resource (tests); later registrations of the same type and id win. Bytes are copied.
void PLTresourceAdd(const char* type, int32_t id, const uint8_t* data, uint32_t size);
void PLTresourceClearAdded();
