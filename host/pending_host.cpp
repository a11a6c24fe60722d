// pending_host.cpp - placeholder definitions until the host lands.
#include <cstdlib>
#include <cstring>
#include "host/fileio.h"
#include "host/hoststate.h"
#include "host/lifecycle.h"
#include "host/settings.h"

// Defines the host globals and inert file and settings functions: opening, finding, reading or
// writing a file reports failure, and settingsLoad returns 1 without touching `settings`.
HostState host;
FrameClock frameClock;
int32_t mouseRefX = 30000, mouseRefY = 30000;
Settings settings;
ShellProc shellDefaultProc;
int fileExists(const char*) { return 0; }
PlatformFile fileOpenRetry(const char*) { return PlatformFile{-1}; }
uint8_t* fileReadAll(const char*, uint32_t*) { return nullptr; }
void fileFree(void* p) { std::free(p); }
// A request for zero bytes still asks for one, so null means only failure.
void* fileAllocZeroed(size_t n) { return std::calloc(n ? n : 1, 1); }
int fileWriteAll(const char*, const void*, size_t) { return 0; }
int32_t readDecimal(const char*) { return 0; }
const char* fileExtension(const char* n) { return n + std::strlen(n); }
void fatalExit(int32_t) { std::exit(1); }
int settingsLoad() { return 1; }
