// dialoglaunch.h - the configuration dialog run: settings in, the toolkit module, the OK logic out.
#pragma once
#include <cstdint>

// parentKind as in YKConfigDialogRequest. Returns the exit status: 0, or 1 when no dialog could be shown.
int DESKrunDialog(int32_t parentKind, uint64_t parent);
