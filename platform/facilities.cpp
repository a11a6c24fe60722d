// facilities.cpp - the facility tables (windowing and drawing, the frame clock) a shell installs at run time.
#include "platform/timer.h"
#include "platform/video.h"

constinit const PlatformVideo* platformVideo = nullptr;
constinit const PlatformTimer* platformTimer = nullptr;
