// facilities.cpp - the installed windowing-and-drawing and timer facilities (set by a backend at start).
#include "platform/timer.h"
#include "platform/video.h"

constinit const PlatformVideo* platformVideo = nullptr;
constinit const PlatformTimer* platformTimer = nullptr;
