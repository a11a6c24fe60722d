// pg_container.h - a generated picture as the packed container the program embeds.
#pragma once
#include <cstdint>
#include <vector>
#include "pg_output.h"

// The picture block (24-bit rows, bottom-up; the alpha plane top row first when the picture has
// one) packed into a scrambled container. Empty if the encoder refuses the block.
std::vector<uint8_t> PGcontainer(const PGpixels& px);
// The same block before packing (for measuring the encoder).
std::vector<uint8_t> PGpictureBlock(const PGpixels& px);
