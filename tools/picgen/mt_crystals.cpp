// mt_crystals.cpp - six-fold snow crystals.
#include "chars.h"
void MTcrystal(PGimage&, int, int) {}
