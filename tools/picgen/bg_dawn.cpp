// bg_dawn.cpp - morning scenes: dawn over the snowfields, noon on the frozen lake, the high range.
#include "bg_scenes.h"

// Dawn over the snowfields: rose and peach sky, the sun just clear of a lavender range.
void PGscene211(PGimage& img) {
    const PGrgb sky[] = {PGhex(0x2E3A6E), PGhex(0x5F5E9A), PGhex(0xB38AB0), PGhex(0xF0B3A8), PGhex(0xFCD9B0)};
    PGskyGradient(img, sky, 5, 0, 300);
    PGlightGlow(img, 430, 262, 26, 160, PGhex(0xFFE2B0), 0.9f, 0.35f);
    PGcloudParams cl{40, 230, 190, 26, 0.42f, 0.22f, PGhex(0xFFC8B8), PGhex(0x8C78A8), 0.75f, 40, 45, 2111};
    PGclouds(img, cl);
    PGsunDisc(img, 430, 262, 13, PGhex(0xFFF4DA));
    PGrangeParams far{300, 110, 2.2f, 0.8f, PGhex(0xF7C9C0), PGhex(0x9A8DBE), PGhex(0x6E6590), 0.35f,
                      PGhex(0xE2B8C0), 0.62f, 0.85f, -1.0f, 2112};
    PGmountainRange(img, far);
    PGrangeParams near{322, 60, 3.0f, 0.6f, PGhex(0xFAD4C8), PGhex(0x8E86BC), PGhex(0x5C5580), 0.5f,
                       PGhex(0xD4AECA), 0.3f, 0.75f, -1.0f, 2113};
    PGmountainRange(img, near);
    PGfogBand(img, 280, 318, 345, PGhex(0xE9C3C8), 0.55f, 2114);
    PGdriftParams d1{334, 6, 3.0f, PGhex(0xFFE6D8), PGhex(0xF2D2D2), PGhex(0xA7A3D2), 5, 0.0f, PGhex(0xFFFFFF), -1, 2115};
    PGsnowDrift(img, d1);
    PGdriftParams d2{360, 10, 2.2f, PGhex(0xFFEDE2), PGhex(0xF1D9DA), PGhex(0x9C9BD0), 9, 0.3f, PGhex(0xFFF8F0), -1, 2116};
    PGsnowDrift(img, d2);
    PGdriftParams d3{405, 16, 1.6f, PGhex(0xFFF2EA), PGhex(0xEDDDE2), PGhex(0x8F92CC), 16, 0.6f, PGhex(0xFFFFFF), -1, 2117};
    PGsnowDrift(img, d3);
    PGdriftParams d4{455, 14, 1.2f, PGhex(0xFFF5EE), PGhex(0xEAE0E8), PGhex(0x8A8FCC), 22, 1.0f, PGhex(0xFFFFFF), -1, 2118};
    PGsnowDrift(img, d4);
    PGvignette(img, 0.35f, PGhex(0x2A2A55));
}
