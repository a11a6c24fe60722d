// resources.cpp - resources on POSIX: the shared registry first, then the built-in table.
#include "platform/resources.h"

#include <cstring>

#include "platform/shared/resourceregistry.h"

struct BuiltinResource {
    const char* type;
    int64_t id;
    const uint8_t* begin;
    const uint8_t* end;
};
extern "C" const BuiltinResource yukiwariBuiltinResources[];

int PLTfindResource(const char* type, int32_t id, const uint8_t** data, uint32_t* size) {
    if (!type) return 0;
    if (SHRresourceFind(type, id, '/', data, size)) return 1;
    for (const BuiltinResource* r = yukiwariBuiltinResources; r->type; ++r) {
        if (r->id == id && std::strcmp(r->type, type) == 0) {
            *data = r->begin;
            *size = static_cast<uint32_t>(r->end - r->begin);
            return 1;
        }
    }
    return 0;
}
