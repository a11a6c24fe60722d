// xpresent.h - presentation on an XCB connection of its own. Large 32-bit surfaces live in shared
// memory that the server reads itself: 1:1 copies go to the window row by row straight from the back
// buffer; scaled forms render by change into a shared window image. Each tick ends by asking the
// server for a sync, and the next one collects the answer before it writes that memory again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/present/views.h"
#include "platform/surfacebits.h"

// Every call below with SDLvideoLock held.

// Opens the presentation for the window on the server of `display` (an Xlib Display*, may be null);
// false when it cannot be drawn this way (not X11, another
// visual than 24-bit true colour, no shared memory): the caller then presents through SDL.
bool X11presentOpen(void* display, uint64_t window);
void X11presentClose();

// Pixel memory for a surface: shared memory while the presentation is open and the surface is one
// the window may show 1:1 (32 bits, at least minWidth x minHeight); nullptr otherwise. Zeroed.
void* X11presentAllocPixels(const SurfaceBits& s, size_t bytes, int32_t minWidth, int32_t minHeight);
// Frees memory X11presentAllocPixels gave (also after X11presentClose); false for memory that is not its own.
bool X11presentFreePixels(void* pixels);

// The window's size changed (or may have): measured again, the window image follows, all repainted.
void X11presentSizeChanged();
// The window lost its contents: everything is put again at the next flush.
void X11presentExposed();
// The display was released: the back buffer seen last is not to be read any more.
void X11presentForgetBack();

// BLTcopy and BLTstretch onto the window, the logical size as given. Return 0 when nothing could be drawn.
int X11presentCopy(const SurfaceBits* back, Rect r, int32_t wx, int32_t wy, int32_t logicalWidth, int32_t logicalHeight);
int X11presentStretch(const SurfaceBits* back, int32_t width, int32_t height, int32_t logicalWidth, int32_t logicalHeight);
// Views (nullptr: none) and the filter they are scaled with: while set, copies and stretches only say the back buffer may have changed,
// and the flush renders it into every view of the window image by change.
void X11presentSetViews(const std::vector<BLTview>* views, PresentFilter filter);
// End of a presentation: a pending repaint, then a sync: asked for, or also waited for with `wait`.
void X11presentFlush(bool wait);
// Before the back buffer or the window image is written again: waits for the last sync's answer.
void X11presentBeforeWrite();

// Tests: reads the window back after a flush and compares it with the plain rendering of the last
// whole-buffer presentation. Counts frames compared and frames that differed.
void X11presentSetVerify(bool on);
void X11presentVerifyCounts(uint32_t* compared, uint32_t* differed);
