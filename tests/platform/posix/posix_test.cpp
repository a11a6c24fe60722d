// posix_test.cpp - POSIX files, the debugger channel capture and the resource table.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/debug.h"
#include "platform/files.h"
#include "platform/resources.h"

namespace fs = std::filesystem;

TEST(PosixFiles, BackslashPathsAndAtomicWrite) {
    fs::path dir = fs::temp_directory_path() / ("yk_files_" + std::to_string(::getpid()));
    fs::create_directories(dir / "graph");
    std::string target = (dir / "graph").string() + "\\name.bin";
    ASSERT_EQ(PLTfileWriteAtomic(target.c_str(), "abc", 3), 1);
    PlatformFile f = PLTfileOpenRead((dir / "graph" / "name.bin").string().c_str());
    ASSERT_GE(f.handle, 0);
    EXPECT_EQ(PLTfileSize(f), 3);
    char buf[4] = {};
    EXPECT_EQ(PLTfileRead(f, buf, 3), 1);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(PLTfileRead(f, buf, 1), 0);  // past the end
    PLTfileClose(f);
    // A directory is not a readable file.
    EXPECT_LT(PLTfileOpenRead(dir.string().c_str()).handle, 0);
    // A write into a missing directory fails and leaves nothing behind.
    EXPECT_EQ(PLTfileWriteAtomic((dir / "missing" / "x").string().c_str(), "z", 1), 0);
    fs::remove_all(dir);
}

// What users keep at the settings path: links of dotfile managers, read-only files, and things in
// the way. The write goes to the link's target, keeps the mode, and says why it failed.
TEST(PosixFiles, AtomicWriteThroughLinksKeepsModeAndReportsWhy) {
    fs::path dir = fs::temp_directory_path() / ("yk_write_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "dots");
    auto read = [](const fs::path& p) {
        std::string text;
        if (FILE* f = std::fopen(p.c_str(), "rb")) {
            char buf[64];
            size_t n = std::fread(buf, 1, sizeof buf, f);
            text.assign(buf, n);
            std::fclose(f);
        }
        return text;
    };
    auto write = [](const fs::path& p, const char* text) {
        return PLTfileWriteAtomic(p.string().c_str(), text, std::strlen(text));
    };

    // An absolute link, a relative one, a chain of two, and one whose target does not exist yet.
    const fs::path target = dir / "dots" / "a.ini";
    { FILE* f = std::fopen(target.c_str(), "wb"); std::fputs("old", f); std::fclose(f); }
    fs::create_symlink(target, dir / "abs.ini");
    fs::create_symlink("dots/a.ini", dir / "rel.ini");
    fs::create_symlink("abs.ini", dir / "chain.ini");
    fs::create_symlink("dots/new.ini", dir / "dangling.ini");
    for (const char* name : {"abs.ini", "rel.ini", "chain.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(write(dir / name, name), 1);
        EXPECT_TRUE(fs::is_symlink(dir / name));
        EXPECT_EQ(read(target), name);
    }
    EXPECT_EQ(write(dir / "dangling.ini", "n"), 1);
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.ini"));
    EXPECT_EQ(read(dir / "dots" / "new.ini"), "n");

    // A read-only file stays read-only (and is replaced: its folder is writable).
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(write(target, "ro"), 1);
    EXPECT_EQ(read(target), "ro");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // A directory in the way, and a loop of links: refused with the reason, nothing left beside.
    fs::create_directories(dir / "in_the_way.ini");
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    const struct { const char* name; int error; } refused[] = {{"in_the_way.ini", EISDIR}, {"loop1", ELOOP}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        errno = 0;
        EXPECT_EQ(write(dir / r.name, "x"), 0);
        EXPECT_EQ(errno, r.error);
    }
    EXPECT_TRUE(fs::is_directory(dir / "in_the_way.ini"));
    size_t entries = 0;
    for (auto& e : fs::directory_iterator(dir)) entries += e.path().filename().string().find(".tmp-") == std::string::npos;
    EXPECT_EQ(entries, size_t{8});   // dots, four links, the directory, two loop links: no temporary file

    // A folder the user may not write (root may write anywhere: checked only for others).
    if (::geteuid() != 0) {
        fs::permissions(dir / "dots", fs::perms::owner_read | fs::perms::owner_exec);
        errno = 0;
        EXPECT_EQ(write(target, "x"), 0);
        EXPECT_EQ(errno, EACCES);
        EXPECT_EQ(read(target), "ro");
        fs::permissions(dir / "dots", fs::perms::owner_all);
    }
    fs::remove_all(dir);
}

TEST(PosixDebug, CaptureKeepsEntriesExactly) {
    PLTdebugClear();
    PLTdebugCapture(true);
    PLTdebugOutput("WGLload : File not found\n");
    PLTdebugOutput("Call : Call Stack Overflow");
    PLTdebugCapture(false);
    PLTdebugOutput("not kept");
    ASSERT_EQ(PLTdebugCount(), 2u);
    EXPECT_STREQ(PLTdebugEntry(0), "WGLload : File not found\n");
    EXPECT_STREQ(PLTdebugEntry(1), "Call : Call Stack Overflow");
    PLTdebugClear();
}

TEST(PosixResources, RegisteredResourcesAndMissingIds) {
    const uint8_t bytes[] = {1, 2, 3};
    PLTresourceAdd("GCP", 211, bytes, 3);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(PLTfindResource("GCP", 211, &data, &size), 1);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(data[2], 3);
    EXPECT_EQ(PLTfindResource("SCRIPT", 211, &data, &size), 0);
    EXPECT_EQ(PLTfindResource("GCP", 0, &data, &size), 0);
    PLTresourceClearAdded();
    EXPECT_EQ(PLTfindResource("GCP", 211, &data, &size), 0);
}

// The portable half of the resource facility in front of the backend's built-in table: registered
// resources, then the override directory's files (read once), then the table, which a test installs.
TEST(PosixResources, RegisteredThenOverrideDirectoryThenBuiltIn) {
    static const uint8_t builtIn[] = {9, 9};
    const PlatformResources stub{"stub", [](const char* type, int32_t id, const uint8_t** data, uint32_t* size) {
        if (std::string(type) != "GCP" || id < 500 || id > 502) return 0;
        *data = builtIn;
        *size = 2;
        return 1;
    }};
    const PlatformResources* saved = platformResources;
    platformResources = &stub;
    fs::path dir = fs::temp_directory_path() / ("yk_res_" + std::to_string(::getpid()));
    fs::create_directories(dir / "GCP");
    auto put = [&](const char* name, const char* text) {
        std::FILE* f = std::fopen((dir / "GCP" / name).string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    };
    put("501.cps", "dir");
    put("502.cps", "dir");
    PLTresourceOverrideDir(dir.string().c_str());
    const uint8_t registered[] = {7};
    PLTresourceAdd("GCP", 502, registered, 1);

    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(PLTfindResource("GCP", 500, &data, &size), 1);   // only built in
    EXPECT_EQ(data, builtIn);
    ASSERT_EQ(PLTfindResource("GCP", 501, &data, &size), 1);   // the file hides the built-in one
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "dir");
    put("501.cps", "changed");   // bytes handed out stay as they were read
    ASSERT_EQ(PLTfindResource("GCP", 501, &data, &size), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "dir");
    ASSERT_EQ(PLTfindResource("GCP", 502, &data, &size), 1);   // the registered one hides the file
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(data[0], 7);
    EXPECT_EQ(PLTfindResource("SCRIPT", 501, &data, &size), 0);

    PLTresourceClearAdded();
    PLTresourceOverrideDir("");
    platformResources = saved;
    fs::remove_all(dir);
}
