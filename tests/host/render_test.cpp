// render_test.cpp - the real program's headless render mode, on script images written here.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "host_fixture.h"

#ifdef YUKIWARI_PROGRAM
namespace {
// label 0: work[5] = 7; CreateSurf 0, 64, 48; SurfFill 0, 0x123456; SetFlag 9;
//          work[6] = random(1000); LoadRandomCGfile 0 with work[3] = 0 (no such picture); Halt.
const std::string kShow = std::string(
    "SC3\0"
    "\x08\0\0\0"
    "\xFE\x28\x0A\x85\x00\x14\x00\x87\x00\x00"
    "\x2A\x80\x00\x00\xA0\x40\x00\x00\xA0\x30\x00\x00\x80\x00\x00\x00\x00"
    "\x2C\x80\x00\x00\xE0\x56\x34\x12\x00\x00\x00"
    "\x14\x89\x00\x00"
    "\xFE\x28\x0A\x86\x00\x14\x00\x33\x0A\xA3\xE8\x00\x00"
    "\x48\x80\x00\x00\x80\x00\x00\x00\x00"
    "\x08",
    4 + 4 + 10 + 17 + 11 + 4 + 13 + 9 + 1);

// label 0: ScriptLoad 1, label 1 ("nope.sc3", which does not exist); Halt.
const std::string kLoadsMissing = std::string(
    "SC3\0"
    "\x0C\0\0\0\x13\0\0\0"
    "\x06\x81\x00\x00\x01\x00"
    "\x08"
    "nope.sc3\0",
    4 + 8 + 6 + 1 + 9);

// Advances the caller's state modulo 2^32 and returns its bits 16 to 30, a value from 0 to 32767.
uint32_t nextRandom(uint32_t& state) {
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
}
// Scales two draws, a before b, to 0..n-1. The sum 2a + (b|1) can reach 98301, so sums from 65536
// up give r >= n and a new pair is drawn; the rejected pair still advances the state. n must not
// be 0, or the loop never ends. From state 3194 with n = 1000: a = 10468, b = 30033, the sum is
// 50969 and r = 777.
uint32_t randomBelow(uint32_t& state, uint32_t n) {
    for (;;) {
        const uint32_t a = nextRandom(state), b = nextRandom(state);
        const uint32_t r = ((2 * a + (b | 1)) * n) >> 16;
        if (r < n) return r;
    }
}

// Padded with zeros to 16 digits, since the result is compared as text; the 17th char holds the
// terminator.
std::string hex64(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// status is the exit code, or -1 when the wait status shows no normal exit.
struct RunResult {
    int status;
    std::string out, err;
};

class RenderMode : public HostFixture {
protected:
    // Runs the program through the shell and waits for it. The paths are not quoted, so they must
    // hold no spaces. A second run in the same test overwrites both captured streams.
    RunResult run(const std::string& args) {
        const fs::path out = dir / "stdout", err = dir / "stderr";
        const std::string cmd = std::string(YUKIWARI_PROGRAM) + " --render --base-dir " + dir.string() +
                                " --settings " + (dir / "none.ini").string() + " --clock-ms 1000" +
                                " --calendar 2026-12-05T18:12:00 " + args + " >" + out.string() + " 2>" + err.string();
        const int rc = std::system(cmd.c_str());
        auto text = [](const fs::path& p) {
            auto b = readBytes(p);
            return std::string(b.begin(), b.end());
        };
        return RunResult{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, text(out), text(err)};
    }
    std::string showPath() {
        writeBytes(dir / "show.sc3", kShow);
        return (dir / "show.sc3").string();
    }
};
}  // namespace

TEST_F(RenderMode, StateAtTheEnd) {
    RunResult r = run("--ticks 5 --script " + showPath() + " --state " + (dir / "state.json").string());
    ASSERT_EQ(r.status, 0) << r.err;
    auto bytes = readBytes(dir / "state.json");
    const std::string json(bytes.begin(), bytes.end());
    ASSERT_FALSE(json.empty());
    // The first newline is also the last character, which rules out any other.
    EXPECT_EQ(json.find('\n'), json.size() - 1);   // one object, one line
    EXPECT_NE(json.find("{\"tick\":5,"), std::string::npos);

    // The engine reset seeds from the clock and calendar: 1000 + 12 x 5 + 6 x 18 - 12 x 0 + 2026.
    uint32_t state = 3194;
    // The reported state must equal the one after this single call, so the failed picture load and
    // the remaining ticks may not draw from the generator.
    const uint32_t drawn = randomBelow(state, 1000);
    EXPECT_NE(json.find("\"randomState\":" + std::to_string(state) + ","), std::string::npos);
    // The script writes only work[5] and work[6]; the 30 in work[0] is there without it, with
    // --settings naming a file that this test does not create.
    EXPECT_NE(json.find("\"work\":[30,0,0,0,0,7," + std::to_string(drawn) + ",0,"), std::string::npos);
    EXPECT_NE(json.find("\"flags\":[0,0,0,0,0,0,0,0,0,1,0,"), std::string::npos);
    EXPECT_NE(json.find("\"threads\":[{\"group\":0,\"members\":["), std::string::npos);
    // The second search starts one character past the first match, so it can only find another
    // group.
    EXPECT_EQ(json.find("{\"group\":", json.find("{\"group\":") + 1), std::string::npos);   // one thread

    // 64-bit FNV-1a over 3072 pixels of four bytes each. The fill colour 0x123456 lies in memory
    // lowest byte first; as every pixel is the same, row order does not affect the hash.
    uint64_t h = 0xcbf29ce484222325ull;
    for (int i = 0; i < 64 * 48; ++i)
        for (uint8_t b : {0x56, 0x34, 0x12, 0x00}) h = (h ^ b) * 0x100000001b3ull;
    EXPECT_NE(json.find("{\"index\":0,\"width\":64,\"height\":48,\"hash\":\"" + hex64(h) +
                        "\",\"layout\":{\"mode\":1,\"cellWidth\":64,\"cellHeight\":48,\"columns\":1}}"),
              std::string::npos)
        << json.substr(json.find("\"surfaces\""));
    EXPECT_NE(json.find("{\"index\":101,\"width\":640,\"height\":480,"), std::string::npos);
    // The failed picture load leaves the only debug entry. Its newline is escaped in the JSON as a
    // backslash and n, so the output stays on one line.
    EXPECT_NE(json.find("\"debug\":[\"WGLloadRes : Resource not found\\n\"]}"), std::string::npos);
    EXPECT_NE(json.find("\"drawTiles\":["), std::string::npos);
    EXPECT_NE(json.find("\"presentTilesDirty\":"), std::string::npos);
}

TEST_F(RenderMode, SeedReplacesTheClockSeed) {
    // run() still passes the clock and calendar, so this shows that --seed wins over them. One
    // tick is enough for the script to reach its Halt.
    RunResult r = run("--ticks 1 --seed 12345 --script " + showPath() + " --state " + (dir / "state.json").string());
    ASSERT_EQ(r.status, 0) << r.err;
    auto bytes = readBytes(dir / "state.json");
    const std::string json(bytes.begin(), bytes.end());
    uint32_t state = 12345;
    const uint32_t drawn = randomBelow(state, 1000);
    EXPECT_NE(json.find("\"randomState\":" + std::to_string(state) + ","), std::string::npos);
    EXPECT_NE(json.find("\"work\":[30,0,0,0,0,7," + std::to_string(drawn) + ","), std::string::npos);
}

TEST_F(RenderMode, StateLinesAndHashes) {
    RunResult r = run("--ticks 6 --frame-ms 20 --hashes --script " + showPath() + " --state " +
                (dir / "s.jsonl").string() + " --state-every 4");
    ASSERT_EQ(r.status, 0) << r.err;
    auto bytes = readBytes(dir / "s.jsonl");
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> ticks;
    // Keeps the text before the first comma, the tick member. With six ticks, every fourth gives a
    // line at 4, and the end adds one at 6.
    for (std::string line; std::getline(lines, line);) ticks.push_back(line.substr(0, line.find(',')));
    EXPECT_EQ(ticks, (std::vector<std::string>{"{\"tick\":4", "{\"tick\":6"}));
    // 20 ms between callbacks: logic, logic, drawn.
    std::istringstream out(r.out);
    std::vector<std::string> frames;
    // The search starts after "frame ", so the cut falls behind the number.
    for (std::string line; std::getline(out, line);) frames.push_back(line.substr(0, line.find(' ', 6)));
    EXPECT_EQ(frames, (std::vector<std::string>{"frame 3", "frame 6"}));
    ASSERT_FALSE(r.out.empty());
    // Two 16-character fields with one character between them follow the frame number; only the
    // length is checked, 41 in all.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')).size(), std::string("frame 3 ").size() + 16 + 1 + 16);
}

TEST_F(RenderMode, PicturesEveryKDrawnFrames) {
    // The count starts with the first drawn frame, so a step of 2 keeps 1, 3 and 5.
    RunResult r = run("--ticks 5 --window 152x112 --script " + showPath() + " --png " + (dir / "png").string() +
                " --png-every 2");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "png")) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame-000001.png", "frame-000003.png", "frame-000005.png"}));
    auto png = readBytes(dir / "png" / "frame-000001.png");
    // Guards the fixed offsets below. After the 8-byte signature and the chunk's length and type,
    // the width fills bytes 16 to 19 and the height 20 to 23, high byte first, so values under 256
    // show in the last byte alone.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[19], 152);   // IHDR width
    EXPECT_EQ(png[23], 112);
}

TEST_F(RenderMode, UnopenableFilesEndWithStatusOne) {
    RunResult r = run("--ticks 5 --script " + (dir / "missing.sc3").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Cannot open file '" + (dir / "missing.sc3").string() + "'"), std::string::npos) << r.err;

    // This time the script itself opens, and its ScriptLoad fails during a tick; the message then
    // names the file under the script directory.
    writeBytes(dir / "loads.sc3", kLoadsMissing);
    r = run("--ticks 5 --script " + (dir / "loads.sc3").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Cannot open file 'script\\nope.sc3'"), std::string::npos) << r.err;
}

// The debugger channel goes to stderr unless --quiet: kShow's load of picture 0 fails with a line.
TEST_F(RenderMode, DebugLinesOnStderrUnlessQuiet) {
    const std::string line = "WGLloadRes : Resource not found";
    RunResult r = run("--ticks 3 --script " + showPath());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    r = run("--ticks 3 --quiet --script " + showPath());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.find(line), std::string::npos) << r.err;
}

// A show image that cannot start is named; a script file too large to read ends the run.
TEST_F(RenderMode, ShowImagesThatCannotPlay) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"empty.sc3", "", "is empty"},
        {"short.sc3", std::string("SC3\0\x08", 5), "has no label 0"},
        {"past.sc3", std::string("SC3\0\x40\0\0\0\x08", 9), "has no label 0"},
    };
    for (const Case& c : cases) {
        writeBytes(dir / c.name, c.bytes);
        RunResult r = run("--ticks 3 --quiet --script " + (dir / c.name).string());
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_NE(r.err.find(std::string("yukiwari: the show image ") + (dir / c.name).string() + " " + c.said),
                  std::string::npos) << r.err;
    }
    RunResult r = run("--ticks 3 --script " + showPath());
    EXPECT_EQ(r.err.find("yukiwari: the show image"), std::string::npos) << r.err;

    writeBytes(dir / "huge.sc3", "");
    fs::resize_file(dir / "huge.sc3", (uint64_t(256) << 20) + 1);   // sparse
    r = run("--ticks 3 --script " + (dir / "huge.sc3").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is too large for a script image"), std::string::npos) << r.err;
}

TEST_F(RenderMode, BadOptions) {
    for (const char* args : {"--ticks", "--ticks -1", "--window 0x5", "--calendar 2026-02-30T00:00:00", "--bogus"}) {
        RunResult r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("yukiwari: "), std::string::npos) << args;
    }
}
// The presentation choices in the settings file move the window column of --hashes only: the back
// buffer is the same in every choice, the old form and its defaults written out give the same window,
// and every other choice gives a window of its own.
TEST_F(RenderMode, ChoicesMoveOnlyTheWindowColumn) {
    auto hashes = [&](const std::string& settingsBytes) {
        writeBytes(dir / "none.ini", settingsBytes);
        RunResult r = run("--ticks 40 --seed 1 --window 1366x768 --hashes");
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::pair<std::string, std::string>> frames;
        std::istringstream out(r.out);
        for (std::string word, tick, back, window; out >> word >> tick >> back >> window;) frames.emplace_back(back, window);
        return frames;
    };
    const std::string enlarged("001500\0", 7);
    const auto old = hashes(enlarged);
    ASSERT_GT(old.size(), 20u);
    EXPECT_EQ(hashes(enlarged + "scaling=stretch\nfilter=sharp\nmodeswitch=yes\nmonitors=span\n"), old);
    EXPECT_EQ(hashes(enlarged + "scaling=zoom\ncolour=blue\n"), old);   // unknown lines are ignored
    std::map<std::string, std::string> window;   // "scaling filter" -> the last frame's window hash
    for (const char* scaling : {"stretch", "fit", "fill", "integer", "centre"}) {
        for (const char* filter : {"sharp", "smooth", "sharp-smooth"}) {
            const std::string name = std::string(scaling) + " " + filter;
            SCOPED_TRACE(name);
            const auto frames = hashes(enlarged + "scaling=" + scaling + "\nfilter=" + filter + "\n");
            ASSERT_EQ(frames.size(), old.size());
            for (size_t i = 0; i < frames.size(); ++i) ASSERT_EQ(frames[i].first, old[i].first) << i;
            window[name] = frames.back().second;
        }
    }
    EXPECT_EQ(window["stretch sharp"], old.back().second);
    // On 1366x768 fit is 1.6 times the picture (below two, sharp-smooth is smooth), integer and
    // centre are the same 1:1 picture, and at 1:1 every filter is a copy.
    EXPECT_EQ(window["fit smooth"], window["fit sharp-smooth"]);
    for (const char* f : {"sharp", "smooth", "sharp-smooth"}) {
        EXPECT_EQ(window[std::string("centre ") + f], window["integer sharp"]) << f;
        EXPECT_EQ(window[std::string("integer ") + f], window["integer sharp"]) << f;
    }
    const std::vector<std::string> distinct = {"stretch sharp", "stretch smooth", "stretch sharp-smooth", "fit sharp", "fit smooth",
                                               "fill sharp", "fill smooth", "fill sharp-smooth", "integer sharp"};
    for (size_t i = 0; i < distinct.size(); ++i)
        for (size_t j = i + 1; j < distinct.size(); ++j) EXPECT_NE(window[distinct[i]], window[distinct[j]]) << distinct[i] << " / " << distinct[j];
    // Full screen that keeps the desktop's mode: the picture is scaled over the window, not put at 0, 0.
    const auto switched = hashes(std::string("101500\0scaling=fit\n", 19));
    const auto kept = hashes(std::string("101500\0scaling=fit\nmodeswitch=no\n", 33));
    const auto fit = hashes(enlarged + "scaling=fit\n");
    ASSERT_EQ(kept.size(), fit.size());
    EXPECT_NE(switched.back().second, kept.back().second);
    EXPECT_EQ(kept.back().second, fit.back().second);
}
#endif
