// resources.cpp - the built-in resources on Windows: the module's own.
#include "platform/resources.h"

#include <windows.h>

#include "platform/win32/win32.h"

namespace {
HMODULE resourceModule = nullptr;

int findBuiltIn(const char* type, int32_t id, const uint8_t** data, uint32_t* size) {
    // Numeric ids only: 0 and anything past 16 bits name no resource.
    if (id <= 0 || id > 0xFFFF) return 0;
    HMODULE module = resourceModule ? resourceModule : GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (!found) return 0;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return 0;
    *data = static_cast<const uint8_t*>(bytes);
    *size = SizeofResource(module, found);
    return 1;
}

constexpr PlatformResources kResources{"win32", findBuiltIn};
}  // namespace

constinit const PlatformResources* platformResources = &kResources;

void W32setResourceModule(void* module) { resourceModule = static_cast<HMODULE>(module); }
