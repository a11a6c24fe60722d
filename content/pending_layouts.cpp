// pending_layouts.cpp - placeholder until the layout tables land.
#include "content/layouts.h"
void SHOWsetWaveVolume(int32_t) {}
