// resources.h - resources of type "SCRIPT" and "GCP" by numeric id (facility interface).
#pragma once
#include <cstdint>

// What a backend has built in: a table linked into the program, or the module's own resources.
struct PlatformResources {
    const char* name;
    int (*findBuiltIn)(const char* type, int32_t id, const uint8_t** data, uint32_t* size);
};
extern const PlatformResources* platformResources;

// Finds a resource: registered ones, then the override directory's files, then the built-in ones (the
// first two are portable, platform/shared). Its bytes are read-only and stay valid for the life of the
// process; the size bounds every read. Returns 0 when there is none.
int PLTfindResource(const char* type, int32_t id, const uint8_t** data, uint32_t* size);

// Replaces built-in resources by files: DIR/GCP/<id>.cps and DIR/SCRIPT/<id>.sc3.
void PLTresourceOverrideDir(const char* dir);
// Registers a resource (tests); later registrations of the same type and id win. Bytes are copied.
void PLTresourceAdd(const char* type, int32_t id, const uint8_t* data, uint32_t size);
void PLTresourceClearAdded();
