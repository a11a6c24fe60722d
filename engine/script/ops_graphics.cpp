// ops_graphics.cpp - opcodes handed to the graphics layer and the show: surfaces, pictures, transitions.
#include "engine/graphics/loader.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/transition.h"
#include "engine/script/dispatch.h"
#include "engine/script/image.h"
#include "engine/script/ops.h"
#include "engine/script/script.h"
#include "platform/debug.h"

namespace {
constinit SCRpictureListFill pictureListFill = nullptr;   // installed by the host (script.h)

// The layout label becomes a pointer into its image and the bytes left to the image's end, so
// the graphics layer can bound its reads; a label of an empty slot gives no data.
void applyLayout(int32_t surface, int32_t kind, uint32_t layout) {
    uint32_t available = 0;
    const uint8_t* data = SCRimageSpan(layout, &available);
    WGLapplyLayoutOperand(surface, kind, data, data ? available : 0);
}
}  // namespace

void SCRopLoadPic(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t surface = SCRevaluate(t);
    uint32_t name = SCRfetchLabelAddress(t);
    int32_t kind = SCRevaluate(t);
    uint32_t layout = SCRfetchLabelAddress(t);
    if (SCRfault) return;
    char path[SCR_PATH_BYTES];
    if (!SCRimagePath("LoadPic", "graph", name, path)) return;
    if (!WGLload(surface, path)) {
        PLTdebugOutput("Load Pic load error\n");
        return;
    }
    applyLayout(surface, kind, layout);
}

void SCRopCreateSurf(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t surface = SCRevaluate(t);
    int32_t width = SCRevaluate(t);
    int32_t height = SCRevaluate(t);
    int32_t kind = SCRevaluate(t);
    uint32_t layout = SCRfetchLabelAddress(t);
    if (SCRfault) return;
    if (!WGLcreateSurface(surface, width, height, 32)) {
        PLTdebugOutput("WGLcreateSurf : Surface create error\n");
        return;
    }
    applyLayout(surface, kind, layout);
}

void SCRopReleaseSurf(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t surface = SCRevaluate(t);
    if (!SCRfault) WGLreleaseSurface(surface);
}

void SCRopSurfFill(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t surface = SCRevaluate(t);
    uint32_t colour = static_cast<uint32_t>(SCRevaluate(t));
    if (!SCRfault)
        WGLfillSurface(surface, nullptr, static_cast<int32_t>((colour >> 16) & 0xFF),
                       static_cast<int32_t>((colour >> 8) & 0xFF), static_cast<int32_t>(colour & 0xFF));
}

void SCRopSetSurfInfo(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t surface = SCRevaluate(t);
    int32_t kind = SCRevaluate(t);
    uint32_t layout = SCRfetchLabelAddress(t);
    if (!SCRfault) applyLayout(surface, kind, layout);
}

void SCRopFillPictureList(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t layout = SCRevaluate(t);
    if (!SCRfault && pictureListFill) pictureListFill(layout, SCRwork, SCRrandom);
}

void SCRsetPictureListFill(SCRpictureListFill fill) { pictureListFill = fill; }

void SCRtransitionStep() {
    WGLtransitionStep(TransitionStep{SCRwork[4], SCRwork[5], SCRwork[1], SCRwork[8], SCRwork[9]}, SCRrandom);
}

void SCRopTransitionStep(ScriptThread* t) {
    SCRbeginOp(t);   // the step runs with pc already past the opcode
    SCRtransitionStep();
}

void SCRopLoadRandomCGfile(ScriptThread* t) {
    SCRbeginOp(t);
    int32_t surface = SCRevaluate(t);
    int32_t kind = SCRevaluate(t);
    uint32_t layout = SCRfetchLabelAddress(t);
    if (SCRfault) return;
    t->m[MEM_result] = 0;
    int ok = SCRwork[6] != 0 ? WGLloadRes(surface, SCRwork[3]) : WGLloadResAlpha(surface, SCRwork[3]);
    if (ok && (kind == CELL_GRID || kind == CELL_TABLE)) applyLayout(surface, kind, layout);
}
