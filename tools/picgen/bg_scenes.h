// bg_scenes.h - the background scenes, one function per picture id.
#pragma once
#include "pg_scene.h"

void PGscene211(PGimage& img);
