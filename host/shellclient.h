// shellclient.h - the lifecycle as a window shell sees it: the table every program hands its shell.
#pragma once
#include "platform/shell.h"

const ShellClient& hostShellClient();
