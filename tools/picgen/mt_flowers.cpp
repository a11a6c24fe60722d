// mt_flowers.cpp - early-spring flowers.
#include "chars.h"
void MTflower(PGimage&, int, int) {}
