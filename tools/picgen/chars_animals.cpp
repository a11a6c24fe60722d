// chars_animals.cpp - snow animals: rabbit, owl, cat, bear, fox, bird, deer, dog.
#include <cmath>
#include "chars.h"

void FGsnowRabbit(PGimage&, int) {}
void FGsnowOwl(PGimage&, int) {}
void FGsnowCat(PGimage&, int) {}
void FGsnowBear(PGimage&, int) {}
void FGsnowFox(PGimage&, int) {}
void FGsnowBird(PGimage&, int) {}
void FGsnowDeer(PGimage&, int) {}
void FGsnowDog(PGimage&, int) {}
