// script_bench.cpp - dispatch-loop speed on a tight arithmetic loop, and a scheduler step of 1,000 threads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/script/dispatch.h"
#include "engine/script/image.h"
#include "engine/script/opcodes.h"
#include "engine/script/script.h"
#include "engine/script/threads.h"
#include "platform/debug.h"
#include "platform/resources.h"

namespace {
using Bytes = std::vector<uint8_t>;

void put(Bytes& b, std::initializer_list<uint8_t> bytes) { b.insert(b.end(), bytes); }
void label(Bytes& b, int k) {
    uint32_t at = static_cast<uint32_t>(b.size());
    for (int i = 0; i < 4; ++i) b[4 + 4 * k + i] = static_cast<uint8_t>(at >> (8 * i));
}

// Label 0: work[1] += work[2] * 3; work[3] ^= work[1]; Loop 0, 1000; GameExit; Jump 0.
// Label 1: work[1] += 1; GameExit; Jump 1.
Bytes program() {
    Bytes b(4 + 4 * 2, 0);
    label(b, 0);
    put(b, {OP_STATEMENT, EX_WORK, 10, 0x81, 0, EX_ADD_ASSIGN, 0, EX_WORK, 10, 0x82, 0, EX_MUL, 5, 0x83, 0, 0});
    put(b, {OP_STATEMENT, EX_WORK, 10, 0x83, 0, EX_XOR_ASSIGN, 0, EX_WORK, 10, 0x81, 0, 0});
    put(b, {OP_Loop, 0, 0, 0xA3, 0xE8, 0, 0});   // 1000 = 3 x 256 + 232
    put(b, {OP_GameExit, OP_Jump, 0, 0});
    label(b, 1);
    put(b, {OP_STATEMENT, EX_WORK, 10, 0x81, 0, EX_INC, 0, 0});
    put(b, {OP_GameExit, OP_Jump, 1, 0});
    return b;
}

void loadProgram() {
    PLTdebugCapture(false);   // nothing kept: the loop must not pay for the channel
    SCRresetState();
    SCRinitThreads();
    Bytes image = program();
    PLTresourceAdd("SCRIPT", 9001, image.data(), static_cast<uint32_t>(image.size()));
    SCRloadResource(9001, 0);
}

ScriptThread* spawnAt(int32_t group, uint16_t labelNumber) {
    ScriptThread* t = SCRallocThread(group);
    t->m[MEM_pc] = static_cast<int32_t>(SCRlabelAddress(0, labelNumber));
    SCRsetStartMembers(t);
    return t;
}

void BM_DispatchArithmeticLoop(benchmark::State& state) {
    loadProgram();
    SCRwork[2] = 7;
    ScriptThread* t = spawnAt(0, 0);
    SCRrunThread(t);   // first slice: no Jump before the body
    for (auto _ : state) SCRrunThread(t);
    // Per slice: Jump, 1000 x (two statements + Loop), GameExit.
    const double perSlice = 1 + 3 * 1000 + 1;
    state.counters["instructions/s"] = benchmark::Counter(perSlice * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(SCRwork[3]);
}
BENCHMARK(BM_DispatchArithmeticLoop);

void BM_SchedulerStep1000Threads(benchmark::State& state) {
    loadProgram();
    for (int i = 0; i < 1000; ++i) spawnAt(i % THR_GROUPS, 1);
    SCRrunStep();
    for (auto _ : state) SCRrunStep();
    // Per thread and step: Jump, the statement, GameExit.
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["instructions/s"] = benchmark::Counter(3000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(SCRwork[1]);
}
BENCHMARK(BM_SchedulerStep1000Threads);
}  // namespace

BENCHMARK_MAIN();
