// resources.cpp - the built-in resources on POSIX: the table the content build links into the program.
#include "platform/resources.h"

#include <cstring>

// Finds resource bytes by type and id in three layers: registered entries, files under an override
// directory, then a table of these records linked into the program. PLTfindResource takes the
// first match, so an earlier layer hides a later one. Files are read on first request and kept in
// a map, whose nodes do not move as others are added, so pointers already handed out survive later
// lookups. The built-in table ends at a record with a null type.
struct BuiltinResource {
    const char* type;
    int64_t id;
    const uint8_t* begin;
    const uint8_t* end;
};
extern "C" const BuiltinResource yukiwariBuiltinResources[];

namespace {
int findBuiltIn(const char* type, int32_t id, const uint8_t** data, uint32_t* size) {
    for (const BuiltinResource* r = yukiwariBuiltinResources; r->type; ++r) {
        if (r->id == id && std::strcmp(r->type, type) == 0) {
            *data = r->begin;
            *size = static_cast<uint32_t>(r->end - r->begin);
            return 1;
        }
    }
    return 0;
}

constexpr PlatformResources kResources{"posix", findBuiltIn};
}  // namespace

constinit const PlatformResources* platformResources = &kResources;
