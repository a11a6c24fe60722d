// state.h - GraphicsState: every piece of the graphics layer's state in one record (surfaces, tile
// maps, the composition memo, the display, the dissolve orders), the types it is made of, and the
// names the layer's files use for its parts.
#pragma once
#include <cstdint>
#include "engine/graphics/sprite.h"
#include "platform/surfacebits.h"

inline constexpr int WGL_SURFACES = 103;

// Size, pixel memory, platform handles, stamp (WGLsurfaceSerial at its last change) and damage (the
// compositor's record for the back buffer) are what the platform sees; the cells are the engine's.
struct Surface : SurfaceBits {
    int32_t cellMode, cellWidth, cellHeight, columns;
    const uint8_t* cellTable;   // CELL_TABLE: Rect records in a script image (not owned)
    uint32_t cellTableCount;    // records that lie inside the image; cells beyond fail to resolve
};

inline constexpr int TILE_SIZE = 40, TILE_COLUMNS = 16, TILE_ROWS = 12;

// 16 x 12 byte flags stored column after column: tile (c, r) is byte c * 12 + r.
struct TileMap {
    uint8_t tiles[TILE_COLUMNS * TILE_ROWS];
    uint8_t dirty;
};

// Tiles whose recomposition would write exactly the pixels already in the back buffer are left as
// they are (compose_memo.cpp); the present marks are those a whole composition writes.
struct ComposeMemoStats {
    uint32_t composed, partial, repeats;   // frames recomposed whole, in part, not at all
    uint32_t differed;   // with verify: frames whose whole recomposition changed a pixel or a mark
    uint8_t verify;      // tests: recompose the other frames whole as well, and compare
};

// What the composition memo keeps of a frame (compose_memo.cpp says how it is used).
inline constexpr int MEMO_SPRITES = 64;   // a frame with more visible sprites is always recomposed

// Every member a sprite's drawing reads, the rectangle its cell resolved to (the cell's table may
// live in a script image that changes without a layout call), the stamps of both its surfaces,
// then where it lands on screen (not compared: it follows from the rest).
inline constexpr int MEMO_DRAWN_MEMBERS[] = {
    MEM_flags, MEM_cell, MEM_cell2, MEM_x, MEM_y, MEM_effect1, MEM_effect2, MEM_colorKey,
    MEM_waveSkip, MEM_waveStep, MEM_waveAmplitude, MEM_wavePhase,
    MEM_clipLeft, MEM_clipTop, MEM_clipRight, MEM_clipBottom,
};
inline constexpr int MEMO_MEMBER_COUNT = sizeof MEMO_DRAWN_MEMBERS / sizeof MEMO_DRAWN_MEMBERS[0];
inline constexpr int MEMO_COMPARED_WORDS = MEMO_MEMBER_COUNT + 6;

struct MemoSprite {
    int32_t compared[MEMO_COMPARED_WORDS];
    Rect onScreen;   // w = 0: draws nothing through the tiles
};

struct MemoFrame {
    bool repeatable;   // the frame qualifies; a later frame may reuse its pixels
    bool partial;      // its sprites all draw through tiles, so tiles may be recomposed alone
    int count;
    const Surface* back;
    MemoSprite sprites[MEMO_SPRITES];
};

struct ComposeMemo {
    MemoFrame frames[2];   // the one being built and the kept one, by turns
    int building;
    bool kept;             // frames[1 - building] describes the back buffer's present pixels
    uint32_t backStamp;    // the back buffer's stamp right after that composition
    TileMap presented;     // the present marks that composition wrote
};

// What the host chose for the display, handed to the setup and kept until the release.
struct DisplayChoices {
    int32_t fullScreen;    // 1: switch the display to the logical size
    int32_t enlarged;      // 1 (and not full screen): stretch the picture over the desktop
    int32_t smallWindow;   // 1: the preview window, which never changes the display
    int32_t desktopWidth, desktopHeight, desktopDepth;   // depth 8 or less: a palette display
};

struct DisplayState {
    DisplayChoices choices;
    int32_t logicalWidth, logicalHeight;
    int32_t modeDepth, modeWidth, modeHeight;
    int32_t screenWidth, screenHeight;
    uint8_t fitsLogical[3];   // 32, 24, 16 bits at 640x480
    uint8_t fitsDesktop[3];   // 32, 24, 16 bits at the desktop size
    int32_t measured;         // a setup has measured the mode
    int32_t windowHeld, paletteHeld;
    int32_t modeRefused;      // full screen asked for 640x480 and the system refused: shown as windowed
};

struct GridPos {
    uint16_t x, y;
};
inline constexpr int DISSOLVE640_SIZE = 76800, DISSOLVE336_SIZE = 40320, DISSOLVE600_SIZE = 72000;

// Called, when set, after every resource load with its slot, id, alpha choice (1 = with alpha plane)
// and result; tests and tools watch the show's picture loads through it. Null by default.
using WGLloadObserverFn = void (*)(int32_t index, int32_t id, int withAlpha, int result);

// The graphics layer is one per process: this record is its whole state, all zero when the process
// starts. WGLresetState releases every surface and puts it back to zero.
struct GraphicsState {
    Surface* surfaces[WGL_SURFACES];
    // Counts changes to surfaces: created, filled, drawn into, handed out for direct writes, given a
    // layout. Each change stamps its surface with the new count, so a stamp names one state of one
    // surface; the compositor compares stamps between frames (compose_memo.cpp). Wrapping is
    // harmless: 2^32 changes would have to fall between two frames to repeat a stamp.
    uint32_t surfaceSerial;
    int64_t pixelBytes;     // pixel memory of the surfaces now in the table
    uint64_t pixelWork;     // pixels worked on for scripts since the script engine last took the count
    TileMap drawTiles;      // to recompose; never cleared
    TileMap presentTiles;   // written this frame
    ComposeMemo memo;
    ComposeMemoStats composeMemoStats;
    DisplayState display;
    GridPos dissolveOrder640[DISSOLVE640_SIZE];
    GridPos dissolveOrder336[DISSOLVE336_SIZE];
    GridPos dissolveOrder600[DISSOLVE600_SIZE];
    WGLloadObserverFn loadObserver;
};

extern GraphicsState WGLstate;
// Releases every surface, then puts every member back to its process-start value (zero).
void WGLresetState();

// The names the layer's files and its tests use for the parts of the record.
inline constexpr auto& WGLsurfaces = WGLstate.surfaces;
inline constexpr auto& WGLsurfaceSerial = WGLstate.surfaceSerial;
inline constexpr auto& WGLpixelBytes = WGLstate.pixelBytes;
inline constexpr auto& WGLpixelWork = WGLstate.pixelWork;
inline constexpr auto& drawTiles = WGLstate.drawTiles;
inline constexpr auto& presentTiles = WGLstate.presentTiles;
inline constexpr auto& WGLcomposeMemoStats = WGLstate.composeMemoStats;
inline constexpr auto& WGLdisplay = WGLstate.display;
inline constexpr auto& dissolveOrder640 = WGLstate.dissolveOrder640;
inline constexpr auto& dissolveOrder336 = WGLstate.dissolveOrder336;
inline constexpr auto& dissolveOrder600 = WGLstate.dissolveOrder600;
inline constexpr auto& WGLloadObserver = WGLstate.loadObserver;
