// main.cpp - the program the link check links each layer into whole: it calls nothing, so every
// reference the layer makes must be met by the layers it uses and the platform.
int main() { return 0; }
