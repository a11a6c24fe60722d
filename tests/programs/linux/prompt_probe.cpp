// prompt_probe.cpp - shows the file prompt of the SDL backend once and prints the answer (1 Retry,
// 0 Cancel), for the desktop tests.
#include <cstdio>

#include "platform/sdl/sdlvideo.h"

int main(int argc, char** argv) {
    int answer = SDLvideo.askRetryCancel(argc > 1 ? argv[1] : "Cannot open file 'graph\\missing.bmp'");
    std::printf("answer=%d\n", answer);
    return 0;
}
