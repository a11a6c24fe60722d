// resources.cpp - resources on POSIX: registered ones, then an override directory, then the built-in table.
#include "platform/resources.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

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
using Key = std::pair<std::string, int32_t>;
// Bytes handed out stay valid for the life of the process, so entries are never erased while in use;
// the clear for tests runs between engines.
std::map<Key, std::vector<uint8_t>>& added() { static std::map<Key, std::vector<uint8_t>> m; return m; }
// Holds successful loads only; a missing file is looked for again on the next request.
std::map<Key, std::vector<uint8_t>>& fromDir() { static std::map<Key, std::vector<uint8_t>> m; return m; }
std::string overrideDir;

bool readWhole(const std::string& path, std::vector<uint8_t>& out) {
    PlatformFile f = PLTfileOpenRead(path.c_str());
    if (f.handle < 0) return false;
    int64_t size = PLTfileSize(f);
    // The limit of 1 GiB also keeps the size within the uint32_t that PLTfindResource reports.
    bool ok = size >= 0 && size < (int64_t(1) << 30);
    if (ok) {
        out.resize(static_cast<size_t>(size));
        // An empty file counts as read, giving a resource of size 0.
        ok = size == 0 || PLTfileRead(f, out.data(), out.size());
    }
    PLTfileClose(f);
    return ok;
}
}  // namespace

int PLTfindResource(const char* type, int32_t id, const uint8_t** data, uint32_t* size) {
    if (!type) return 0;
    Key key{type, id};
    if (auto it = added().find(key); it != added().end()) {
        *data = it->second.data();
        *size = static_cast<uint32_t>(it->second.size());
        return 1;
    }
    if (!overrideDir.empty()) {
        auto it = fromDir().find(key);
        if (it == fromDir().end()) {
            // With directory "/r", type "GCP" and id 12 the file is "/r/GCP/12.cps"; types other
            // than the two named use ".bin".
            const char* ext = std::strcmp(type, "GCP") == 0 ? ".cps" : std::strcmp(type, "SCRIPT") == 0 ? ".sc3" : ".bin";
            std::vector<uint8_t> bytes;
            if (readWhole(overrideDir + "/" + type + "/" + std::to_string(id) + ext, bytes))
                it = fromDir().emplace(key, std::move(bytes)).first;
        }
        if (it != fromDir().end()) {
            *data = it->second.data();
            *size = static_cast<uint32_t>(it->second.size());
            return 1;
        }
    }
    for (const BuiltinResource* r = yukiwariBuiltinResources; r->type; ++r) {
        if (r->id == id && std::strcmp(r->type, type) == 0) {
            *data = r->begin;
            *size = static_cast<uint32_t>(r->end - r->begin);
            return 1;
        }
    }
    return 0;
}

// Null turns the directory layer off. Nothing is opened until a lookup needs it.
void PLTresourceOverrideDir(const char* dir) { overrideDir = dir ? dir : ""; }

void PLTresourceAdd(const char* type, int32_t id, const uint8_t* data, uint32_t size) {
    added()[Key{type, id}] = std::vector<uint8_t>(data, data + size);
}

// Frees the directory copies as well, so pointers into either map end here. The directory setting
// stays, and the next lookup reads its file anew.
void PLTresourceClearAdded() {
    added().clear();
    fromDir().clear();
}
