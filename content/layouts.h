// layouts.h - the show's layout tables and SetWaveVolume, which fills the scene's picture list.
#pragma once
#include <cstdint>

extern const int32_t SHOWbackgroundLayouts[15];
extern const int32_t SHOWcharacterTable[48];

void SHOWfillPictureList(int32_t layout);
