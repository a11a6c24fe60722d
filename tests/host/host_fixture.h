// host_fixture.h - a scratch directory, the headless backend and fresh host state for each test.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/lifecycle.h"
#include "host/settings.h"
#include "platform/debug.h"
#include "platform/headless/headless.h"

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, just as an empty file does, so check the
// size before indexing.
inline std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The length comes from the string, so zero bytes inside it are
// written too; the parent directory must exist.
inline void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        start = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("yk_host_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The per-user place lies inside the scratch directory too.
        ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);
        settingsSetBaseDir(dir.c_str());
        settingsSetFileOverride("");
        hostReset();
        HLinstall(HeadlessConfig{});
        PLTdebugClear();
        PLTdebugCapture(true);
    }
    void TearDown() override {
        PLTdebugCapture(false);
        PLTdebugClear();
        settingsSetBaseDir("");
        fs::current_path(start);
        fs::remove_all(dir);
    }
    fs::path start, dir;
};
