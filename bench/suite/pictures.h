// pictures.h - the show's own built-in pictures for the decoder benchmarks: each container as
// stored, and the picture block it decodes to.
#pragma once
#include <cstdint>
#include <vector>

struct ShowPicture {
    int32_t id;
    const uint8_t* container;   // the resource bytes (scrambled)
    uint32_t length;            // container length L
    std::vector<uint8_t> block; // the decoded picture block
};
// Every GCP resource of the program, decoded once; empty without the built-in pictures.
const std::vector<ShowPicture>& showPictures();
int64_t showPictureBytes();   // decoded bytes of all of them
