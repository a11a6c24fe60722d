// x11connection.h - the program's own connection to the X server. Opened once, before SDL opens its
// own, it carries every request the program makes itself (window probes, the search for a saver
// that runs already, presentation) and stays open until the process ends: a server that resets when
// its last client leaves never sees the program leave and come back.
#pragma once
#include <cstdint>
#include <string>

struct xcb_connection_t;

// Connects to $DISPLAY the first time; later calls say whether that worked. On failure *why names
// the display ("DISPLAY is not set", or its name).
bool X11open(std::string* why);
// The connection, or null when X11open has not succeeded.
xcb_connection_t* X11connection();
// The root window of the display's default screen, 0 without a connection.
uint32_t X11defaultRoot();
