// image_test.cpp - slots and images: labels, the engine reset, file images replacing and dying, release.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/files/fileio.h"
#include "sc3.h"

namespace {
class Images : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        SCRinitThreads();
    }
    // A file image as the file loader hands it over: a zero-filled heap buffer the slot will own.
    static int adopt(const Sc3& image, int32_t slot, const char* path = "script\\test.sc3") {
        auto* buffer = static_cast<uint8_t*>(fileAllocZeroed(image.bytes.size() + 1));
        std::memcpy(buffer, image.bytes.data(), image.bytes.size());
        return SCRadoptFileImage(path, slot, buffer, static_cast<uint32_t>(image.bytes.size()));
    }
    // A current directory holding script/<name> with the image's bytes; removed by the caller's scope.
    struct ScriptDir {
        std::filesystem::path dir, previous;
        ScriptDir(const char* name, const Sc3& image) {
            namespace fs = std::filesystem;
            dir = fs::temp_directory_path() / ("scr_image_test_" + std::to_string(::getpid()));
            fs::create_directories(dir / "script");
            std::ofstream out(dir / "script" / name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(image.bytes.data()), static_cast<std::streamsize>(image.bytes.size()));
            previous = fs::current_path();
            fs::current_path(dir);
        }
        ~ScriptDir() {
            std::filesystem::current_path(previous);
            std::filesystem::remove_all(dir);
        }
    };
    static bool readable(uint32_t address) {
        int32_t v;
        return SCRread32(address, &v) == 1;
    }
};

TEST_F(Images, LabelAddresses) {
    Sc3 image(3);
    image.place(0) << Bytes{1, 2, 3, 4, 5};
    image.place(1) << Bytes{6};
    image.placeAt(2, 9999);   // past the image
    load(image, 4);
    uint32_t l0 = SCRlabelAddress(4, 0);
    EXPECT_NE(l0, 0u);
    EXPECT_EQ(SCRlabelAddress(4, 1), l0 + 5);
    int32_t v = 0;
    ASSERT_TRUE(SCRread32(l0, &v));
    EXPECT_EQ(v, 0x04030201);
    EXPECT_EQ(SCRlabelAddress(3, 0), 0u) << "an empty slot";
    EXPECT_TRUE(debugLines().empty());
    struct Case { int32_t slot; uint32_t label; const char* line; };
    for (const Case c : {Case{4, 2, "SCRlabelAddress : Label out of range\n"},
                         Case{4, 7, "SCRlabelAddress : Label out of range\n"},   // entry past the image's end
                         Case{4, 0xFFFFFFFF, "SCRlabelAddress : Label out of range\n"},
                         Case{10, 0, "SCRlabelAddress : Bad slot\n"}, Case{-1, 0, "SCRlabelAddress : Bad slot\n"}}) {
        PLTdebugClear();
        EXPECT_EQ(SCRlabelAddress(c.slot, c.label), 0u);
        EXPECT_EQ(debugLines(), (std::vector<std::string>{c.line}));
    }
}

TEST_F(Images, ImageWithoutTheMagicRunsAllTheSame) {
    Sc3 image(1);
    image.place(0) << bump(1) << op(OP_Halt);
    std::memcpy(image.bytes.data(), "XYZW", 4);
    ScriptThread* t = boot(image);
    ASSERT_NE(t, nullptr);
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], 1);
}

TEST_F(Images, ResetBootsLabelZeroInGroupZero) {
    Sc3 image(2);
    image.placeAt(1, 0);
    image.place(0) << op(OP_Halt);
    SCRwork[5] = 3;
    SCRsetFlag(2, 1);
    PLTresourceAdd("SCRIPT", 103, image.bytes.data(), static_cast<uint32_t>(image.bytes.size()));
    EXPECT_EQ(SCRreset(103, 2), 1);
    ScriptThread* t = SCRgroupFirst(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, &SCRrecords[0]);
    EXPECT_EQ(SCRgroupNext(t), nullptr);
    EXPECT_EQ(static_cast<uint32_t>(t->m[MEM_pc]), SCRlabelAddress(2, 0));
    EXPECT_EQ(SCRlabelAddress(2, 0) & 0xFFFFFF, 12u);
    EXPECT_EQ(t->m[MEM_slot], 2);
    EXPECT_EQ(t->m[MEM_cell], -1);
    EXPECT_EQ(t->m[MEM_shadowCell], -1);
    EXPECT_EQ(t->m[MEM_shadowX], 0x2800000);
    EXPECT_EQ(t->m[MEM_flags], 0);
    EXPECT_EQ(t->m[MEM_result], 0);
    EXPECT_EQ(SCRwork[5], 0);
    EXPECT_EQ(SCRgetFlag(2), 0);
    EXPECT_EQ(SCRgroupFlags(0), GRP_VISIBLE);
}

TEST_F(Images, ResetWithoutTheResource) {
    EXPECT_EQ(SCRreset(4242, 0), 0);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"SCRloadResource : Resource not found\n"}));
    for (int g = 0; g < THR_GROUPS; ++g) EXPECT_EQ(SCRgroupFirst(g), nullptr);
    PLTdebugClear();
    EXPECT_EQ(SCRreset(4242, 10), 0);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"SCRloadResource : Bad slot\n"}));
}

TEST_F(Images, OneResourceInTwoSlotsGivesEqualAddresses) {
    Sc3 image(1);
    image.place(0) << op(OP_Halt);
    PLTresourceAdd("SCRIPT", 7, image.bytes.data(), static_cast<uint32_t>(image.bytes.size()));
    ASSERT_EQ(SCRloadResource(7, 0), 1);
    ASSERT_EQ(SCRloadResource(7, 5), 1);
    EXPECT_EQ(SCRlabelAddress(0, 0), SCRlabelAddress(5, 0));
}

TEST_F(Images, ThreadInAResourceImageGoesOnAfterAFileTakesItsSlot) {
    Sc3 resource(2);
    resource.place(0) << op(OP_Wait, {EN(1)}) << bump(1) << op(OP_Jump, {L(1)});
    resource.place(1) << bump(9) << op(OP_Halt);
    load(resource, 0);
    uint32_t old = SCRlabelAddress(0, 0);
    ScriptThread* t = spawn(0, 0);
    SCRrunStep();   // waiting inside the resource image
    Sc3 file(2);
    file.place(0) << op(OP_Halt);
    file.place(1) << bump(2) << op(OP_Halt);
    ASSERT_EQ(adopt(file, 0), 1);
    EXPECT_TRUE(readable(old)) << "resource memory is never freed";
    EXPECT_STREQ(SCRslots[0].name, "script\\test.sc3");
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], 1) << "the old bytes run on";
    EXPECT_EQ(SCRwork[2], 1) << "the next jump by label goes into the file image";
    EXPECT_EQ(SCRwork[9], 0);
    EXPECT_FALSE(THRflags(t) & THR_ENDED);
}

TEST_F(Images, ThreadInAReplacedFileImageIsEndedNotRunInFreedMemory) {
    Sc3 first(1);
    first.place(0) << op(OP_Wait, {EN(1)}) << bump(1) << op(OP_Halt);
    ASSERT_EQ(adopt(first, 1), 1);
    uint32_t old = SCRlabelAddress(1, 0);
    ScriptThread* t = spawn(0, 0, 1);
    SCRrunStep();
    Sc3 second(1);
    second.place(0) << bump(2) << op(OP_Halt);
    ASSERT_EQ(adopt(second, 1), 1);
    EXPECT_FALSE(readable(old)) << "the old buffer is freed and its addresses refused";
    EXPECT_NE(SCRlabelAddress(1, 0), old) << "the new image gets addresses of its own";
    SCRrunStep();
    EXPECT_EQ(SCRwork[1], 0);
    EXPECT_TRUE(THRflags(t) & THR_ENDED);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"SCRrunThread : Bad address\n"}));
    // Addresses of a dead image stay refused while the table has other entries to hand out.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(adopt(second, 2), 1);
    EXPECT_FALSE(readable(old));
}

TEST_F(Images, ScriptLoadOfTheRunningFileImageEndsTheThread) {
    Sc3 image(2);
    image.place(0) << op(OP_ScriptLoad, {EN(1), L(1)}) << bump(1) << op(OP_Halt);
    image.place(1).text("next.sc3");
    ASSERT_EQ(adopt(image, 1), 1);
    ScriptDir files("next.sc3", image);   // a real file, so a finished file helper finds it
    ScriptThread* t = spawn(0, 0, 1);
    SCRrunStep();   // the load frees the bytes under pc; whatever the file helper gives, they are gone
    EXPECT_EQ(SCRwork[1], 0);
    EXPECT_TRUE(THRflags(t) & THR_ENDED);
    EXPECT_TRUE(logged("SCRrunThread : Bad address\n"));
    EXPECT_STREQ(SCRslots[1].name, "script\\next.sc3");
}

TEST_F(Images, WritesReachFileImagesButNotResourceImages) {
    Sc3 image(2);
    image.place(0) << Bytes{0, 0, 0, 0};
    image.place(1);
    ASSERT_EQ(adopt(image, 1), 1);
    load(image, 2);
    EXPECT_TRUE(SCRwrite32(SCRlabelAddress(1, 0), 0x11223344));
    int32_t v = 0;
    ASSERT_TRUE(SCRread32(SCRlabelAddress(1, 0), &v));
    EXPECT_EQ(v, 0x11223344);
    EXPECT_FALSE(SCRwrite32(SCRlabelAddress(2, 0), 1));
    EXPECT_FALSE(SCRwrite32(SCRlabelAddress(1, 0) + 1, 1)) << "the last three bytes: a write would run past the end";
}

TEST_F(Images, ReleaseFreesFileImagesAndKeepsResourceImages) {
    Sc3 image(1);
    image.place(0) << op(OP_Halt);
    ASSERT_EQ(adopt(image, 3), 1);
    load(image, 4);
    uint32_t file = SCRlabelAddress(3, 0);
    SCRreleaseSlots();
    for (const ScriptSlot& s : SCRslots) EXPECT_STREQ(s.name, "");
    EXPECT_FALSE(readable(file));
    EXPECT_EQ(SCRlabelAddress(3, 0), 0u);
    EXPECT_NE(SCRlabelAddress(4, 0), 0u);
}

TEST_F(Images, ResourceLoadIntoAFileSlotFreesTheFileImage) {
    Sc3 image(1);
    image.place(0) << op(OP_Halt);
    ASSERT_EQ(adopt(image, 3), 1);
    uint32_t file = SCRlabelAddress(3, 0);
    load(image, 3);
    EXPECT_FALSE(readable(file));
    EXPECT_STREQ(SCRslots[3].name, "script\\test.sc3") << "a resource load leaves the name";
}

TEST_F(Images, FailedOrEmptyFileLeavesTheSlotEmpty) {
    EXPECT_EQ(SCRadoptFileImage("script\\gone.sc3", 2, nullptr, 0), 0);
    EXPECT_EQ(SCRadoptFileImage("script\\empty.sc3", 2, static_cast<uint8_t*>(fileAllocZeroed(1)), 0), 0);
    EXPECT_EQ(SCRlabelAddress(2, 0), 0u);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"SCRloadFile : Cannot read file\n", "SCRloadFile : Empty file\n"}));
    EXPECT_EQ(SCRloadFile("script\\x.sc3", 11), 0);
}

TEST_F(Images, LoadFileReadsThroughTheFileHelpers) {
    Sc3 image(1);
    image.place(0) << bump(1) << op(OP_Halt);
    ScriptDir files("next.sc3", image);
    uint8_t* probe = fileReadAll("script\\next.sc3");
    if (!probe) GTEST_SKIP() << "the file helpers are still placeholders";
    fileFree(probe);
    uint32_t label0 = 0;
    EXPECT_EQ(SCRloadFile("script\\next.sc3", 6, &label0), 1);
    EXPECT_EQ(label0, SCRlabelAddress(6, 0));
    ScriptThread* t = spawn(0, 0, 6);
    SCRrunThread(t);
    EXPECT_EQ(SCRwork[1], 1);
}
}  // namespace

// A table layout reads its Rect records from the script image; when that file image is replaced and
// freed, the surface's cells stop resolving instead of reading freed memory.
TEST_F(Images, ReplacedFileImageTakesItsCellTablesAlong) {
    Sc3 first(2);
    first.place(0) << op(OP_Halt);
    first.place(1) << Bytes{0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0};   // Rect (0, 0, 10, 10)
    ASSERT_EQ(adopt(first, 3), 1);
    ASSERT_EQ(WGLcreateSurface(5, 16, 16, 32), 1);
    uint32_t available = 0;
    const uint8_t* table = SCRimageSpan(SCRlabelAddress(3, 1), &available);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(WGLapplyLayoutOperand(5, CELL_TABLE, table, 16), 1);
    Rect r{};
    ASSERT_EQ(WGLgetCellRect(5 << 16, &r), 1);
    EXPECT_EQ(r.w, 10);
    Sc3 second(1);
    second.place(0) << op(OP_Halt);
    ASSERT_EQ(adopt(second, 3), 1);
    EXPECT_EQ(WGLgetCellRect(5 << 16, &r), 0);
    WGLreleaseSurface(5);
}
