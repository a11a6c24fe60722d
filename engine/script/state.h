// state.h - ScriptEngine: every piece of the script engine's state in one record, its sizes, and
// the names the engine's files use for its parts.
#pragma once
#include <cstdint>
#include "engine/script/thread.h"

inline constexpr int SCR_SLOTS = 10;
inline constexpr int SCR_WORK_COUNT = 1024;
inline constexpr int SCR_FLAG_COUNT = 1024;
// Records 0..1023 are the pool; 1024 + 2g and 1025 + 2g are group g's head and tail sentinels.
inline constexpr int SCR_RECORDS = THR_POOL_SIZE + 2 * THR_GROUPS;
inline constexpr int SCR_IMAGE_ENTRIES = 255;
inline constexpr int SCR_PATH_BYTES = 260;
inline constexpr int SCR_TOKEN_RECORDS = 1000;   // one record marks the end

// One loaded image. A file image whose slot got a new image is dead: bytes nullptr, and every
// address into its entry is refused until the entry is handed out again.
struct ScriptImage {
    const uint8_t* bytes;   // nullptr: unused or dead
    uint8_t* owned;         // the heap buffer of a file image (writable); nullptr for resource memory
    uint32_t size;
};

struct ScriptSlot {
    char name[SCR_PATH_BYTES];   // path of the file image; empty for resource images
    int32_t entry;               // image-table entry, -1 = no image
    bool fromResource;
};

struct ScriptToken {
    int32_t value;
    uint8_t priority;
    uint8_t code;   // an operator code 1..127, or SCR_NUMBER
};

// The engine is one per process: this record is its whole state. Its process-start values are
// zero but for those state.cpp sets (empty slots, the random state, the step budget); SCRresetState
// puts them all back.
struct ScriptEngine {
    // Threads and groups (pool.cpp), the run and draw list (lists.cpp).
    ScriptThread records[SCR_RECORDS];
    uint32_t groupFlagWords[THR_GROUPS];
    uint32_t freeHead;                            // thread reference, 0 = pool exhausted
    uint8_t threadLive[THR_POOL_SIZE];            // 1 while the record is in a group
    uint32_t threadGeneration[THR_POOL_SIZE];     // bumped on every free
    ScriptThread* list[THR_POOL_SIZE + 1];        // list[i]'s generation when listed: listGeneration[i]
    uint32_t listGeneration[THR_POOL_SIZE + 1];
    int createNesting;                            // first slices now running inside other slices
    // Slots and the image table (image.cpp).
    ScriptImage images[SCR_IMAGE_ENTRIES];
    ScriptSlot slots[SCR_SLOTS];
    int nextEntry;                                // where the round-robin hand-out of entries goes on
    // The evaluator (expr.cpp).
    ScriptToken tokens[SCR_TOKEN_RECORDS];
    int tokenCount;
    int scanned;                                  // tokens the running evaluation's passes looked at
    // Variables shared by scripts, the random generator, the input words (vars.cpp).
    int32_t work[SCR_WORK_COUNT];
    uint32_t flagWords[SCR_FLAG_COUNT / 32];
    uint32_t randomState;                         // 1 when the process starts
    int32_t keyStateA, keyStateB, pointerX, pointerY;   // no host feeds them, so they stay 0
    // The dispatch loop (dispatch.cpp).
    bool yieldFlag, fault;
    bool stopped;                                 // SCRstopThread ended the slice as a fault
    bool budgetReported;
    int64_t stepBudget;
    int64_t stepBudgetLimit;                      // what each step starts with (SCR_STEP_BUDGET)
};

extern ScriptEngine SCRengine;
// Frees the file images the engine owns, then puts every member back to its process-start value
// (tests and tools run many engines in one process).
void SCRresetState();

// The names the engine's files and its tests use for the parts of the record.
inline constexpr auto& SCRrecords = SCRengine.records;
inline constexpr auto& SCRgroupFlagWords = SCRengine.groupFlagWords;
inline constexpr auto& SCRfreeHead = SCRengine.freeHead;
inline constexpr auto& SCRthreadLive = SCRengine.threadLive;
inline constexpr auto& SCRthreadGeneration = SCRengine.threadGeneration;
inline constexpr auto& SCRlist = SCRengine.list;
inline constexpr auto& SCRlistGeneration = SCRengine.listGeneration;
inline constexpr auto& SCRimages = SCRengine.images;
inline constexpr auto& SCRslots = SCRengine.slots;
inline constexpr auto& SCRtokens = SCRengine.tokens;
inline constexpr auto& SCRtokenCount = SCRengine.tokenCount;
inline constexpr auto& SCRwork = SCRengine.work;
inline constexpr auto& SCRflagWords = SCRengine.flagWords;
inline constexpr auto& SCRrandomState = SCRengine.randomState;
inline constexpr auto& SCRkeyStateA = SCRengine.keyStateA;
inline constexpr auto& SCRkeyStateB = SCRengine.keyStateB;
inline constexpr auto& SCRpointerX = SCRengine.pointerX;
inline constexpr auto& SCRpointerY = SCRengine.pointerY;
inline constexpr auto& SCRyieldFlag = SCRengine.yieldFlag;
inline constexpr auto& SCRfault = SCRengine.fault;
inline constexpr auto& SCRstepBudget = SCRengine.stepBudget;
inline constexpr auto& SCRstepBudgetLimit = SCRengine.stepBudgetLimit;
