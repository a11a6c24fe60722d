// main.cpp - the Linux program's entry.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("yukiwari 0.1.0");
        return 0;
    }
    std::fputs("yukiwari: not ready yet\n", stderr);
    return 0;
}
