// posix_test.cpp - POSIX files, the debugger channel capture and the resource table.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/debug.h"
#include "platform/files.h"
#include "platform/resources.h"

namespace fs = std::filesystem;

TEST(PosixFiles, BackslashPathsAndAtomicWrite) {
    // The process id in the name keeps test runs at the same time apart.
    fs::path dir = fs::temp_directory_path() / ("yk_files_" + std::to_string(::getpid()));
    fs::create_directories(dir / "graph");
    std::string target = (dir / "graph").string() + "\\name.bin";
    ASSERT_EQ(PLTfileWriteAtomic(target.c_str(), "abc", 3), 1);
    // Written through a backslash and opened through the native path: this works only if the write
    // turned the backslash into a directory separator.
    PlatformFile f = PLTfileOpenRead((dir / "graph" / "name.bin").string().c_str());
    ASSERT_GE(f.handle, 0);
    EXPECT_EQ(PLTfileSize(f), 3);
    // One zeroed byte more than is read, so the text is terminated for the string comparison.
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

TEST(PosixDebug, CaptureKeepsEntriesExactly) {
    // The log is shared by the whole process, so entries left by other tests are removed before
    // counting.
    PLTdebugClear();
    PLTdebugCapture(true);
    PLTdebugOutput("WGLload : File not found\n");
    PLTdebugOutput("Call : Call Stack Overflow");
    // Ending the capture keeps what was collected; only later output is left out, so the count
    // stays at 2.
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
    // The type is part of the key: the same number under another type is not found.
    EXPECT_EQ(PLTfindResource("SCRIPT", 211, &data, &size), 0);
    EXPECT_EQ(PLTfindResource("GCP", 0, &data, &size), 0);
    // Removes the registered entry from the shared table, so that later tests do not find it.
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
