// resourceregistry.cpp - the resource facility's portable half: registered resources and the override
// directory's files, in front of the backend's built-in ones.
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/resources.h"

namespace {
using Key = std::pair<std::string, int32_t>;
// Bytes handed out stay valid for the life of the process, so entries are never erased while in use;
// the clear for tests runs between engines.
std::map<Key, std::vector<uint8_t>>& added() { static std::map<Key, std::vector<uint8_t>> m; return m; }
std::map<Key, std::vector<uint8_t>>& fromDir() { static std::map<Key, std::vector<uint8_t>> m; return m; }
std::string& overrideDir() { static std::string d; return d; }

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

// Reads DIR\TYPE\ID.ext once: the bytes are kept for the life of the process.
bool fromOverrideDir(const Key& key, const uint8_t** data, uint32_t* size) {
    if (overrideDir().empty()) return false;
    if (fromMap(fromDir(), key, data, size)) return true;
    const char* type = key.first.c_str();
    const char* ext = std::strcmp(type, "GCP") == 0 ? ".cps" : std::strcmp(type, "SCRIPT") == 0 ? ".sc3" : ".bin";
    std::vector<uint8_t> bytes;
    if (!readWhole(overrideDir() + "\\" + type + "\\" + std::to_string(key.second) + ext, bytes)) return false;
    fromDir().emplace(key, std::move(bytes));
    return fromMap(fromDir(), key, data, size);
}
}  // namespace

int PLTfindResource(const char* type, int32_t id, const uint8_t** data, uint32_t* size) {
    if (!type) return 0;
    Key key{type, id};
    if (fromMap(added(), key, data, size) || fromOverrideDir(key, data, size)) return 1;
    return platformResources->findBuiltIn(type, id, data, size);
}

// Files already read stay: their bytes may be in use. The programs set the directory before any lookup.
void PLTresourceOverrideDir(const char* dir) { overrideDir() = dir ? dir : ""; }

void PLTresourceAdd(const char* type, int32_t id, const uint8_t* data, uint32_t size) {
    added()[Key{type, id}] = std::vector<uint8_t>(data, data + size);
}

void PLTresourceClearAdded() {
    added().clear();
    fromDir().clear();
}
