// resources.cpp - resources on Windows: registered ones, then an override directory, then the module's own.
#include "platform/resources.h"

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace {
using Key = std::pair<std::string, int32_t>;
// Bytes handed out stay valid for the life of the process: entries are only dropped by the clear
// for tests, which runs between engines.
std::map<Key, std::vector<uint8_t>>& added() { static std::map<Key, std::vector<uint8_t>> m; return m; }
std::map<Key, std::vector<uint8_t>>& fromDir() { static std::map<Key, std::vector<uint8_t>> m; return m; }
std::string& overrideDir() { static std::string d; return d; }
HMODULE resourceModule = nullptr;

bool readWhole(const std::string& path, std::vector<uint8_t>& out) {
    PlatformFile f = PLTfileOpenRead(path.c_str());
    if (f.handle == -1) return false;
    int64_t size = PLTfileSize(f);
    bool ok = size >= 0 && size < (int64_t(1) << 30);
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = size == 0 || PLTfileRead(f, out.data(), out.size());
    }
    PLTfileClose(f);
    return ok;
}

bool fromMap(std::map<Key, std::vector<uint8_t>>& m, const Key& key, const uint8_t** data, uint32_t* size) {
    auto it = m.find(key);
    if (it == m.end()) return false;
    *data = it->second.data();
    *size = static_cast<uint32_t>(it->second.size());
    return true;
}
}  // namespace

int PLTfindResource(const char* type, int32_t id, const uint8_t** data, uint32_t* size) {
    if (!type) return 0;
    Key key{type, id};
    if (fromMap(added(), key, data, size)) return 1;
    if (!overrideDir().empty()) {
        if (!fromMap(fromDir(), key, data, size)) {
            const char* ext = key.first == "GCP" ? ".cps" : key.first == "SCRIPT" ? ".sc3" : ".bin";
            std::vector<uint8_t> bytes;
            if (readWhole(overrideDir() + "\\" + type + "\\" + std::to_string(id) + ext, bytes))
                fromDir().emplace(key, std::move(bytes));
        }
        if (fromMap(fromDir(), key, data, size)) return 1;
    }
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

void W32setResourceModule(void* module) { resourceModule = static_cast<HMODULE>(module); }

void PLTresourceOverrideDir(const char* dir) {
    overrideDir() = dir ? dir : "";
    fromDir().clear();
}

void PLTresourceAdd(const char* type, int32_t id, const uint8_t* data, uint32_t size) {
    added()[Key{type, id}] = std::vector<uint8_t>(data, data + size);
}

void PLTresourceClearAdded() {
    added().clear();
    fromDir().clear();
}
