// frameguard.h - the guard that keeps a frame tick and the release of the engine apart.
#pragma once

// Held by a tick while it works; taken by the destroy sequence around the release.
class FrameGuardTick {
public:
    FrameGuardTick();
    ~FrameGuardTick();
    FrameGuardTick(const FrameGuardTick&) = delete;
    FrameGuardTick& operator=(const FrameGuardTick&) = delete;
};

class FrameGuardExclusive {
public:
    FrameGuardExclusive();
    ~FrameGuardExclusive();
    FrameGuardExclusive(const FrameGuardExclusive&) = delete;
    FrameGuardExclusive& operator=(const FrameGuardExclusive&) = delete;

private:
    bool locked_;
};

// Gives the guard up for good when the calling thread holds it as a tick (the process is ending).
void frameGuardAbandon();
