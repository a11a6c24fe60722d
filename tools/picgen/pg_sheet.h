// pg_sheet.h - the contact sheet: every picture as a labelled thumbnail on one PNG.
#pragma once
#include <string>
#include <vector>
#include "pg_output.h"

// `pictures` in catalogue order (empty entries are skipped). Characters are shown over a
// character-scene background, blended as the show blends them.
bool PGwriteContactSheet(const std::string& path, const std::vector<PGpixels>& pictures, int width);
