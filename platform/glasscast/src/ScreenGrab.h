// Grabbing a screen rectangle as a small picture: shared by the broadcast and the conference recorder.
#pragma once

#include <windows.h>
#include <stdint.h>
#include <vector>

// The rectangle (the whole primary screen when it is empty) scaled down by a whole factor until it fits
// nMaxWidth x nMaxHeight: pixels of 3 bytes (blue, green, red), rows top first, no padding. False when the
// screen could not be read. prcGrabbed (may be NULL) gets the rectangle actually read.
bool GrabScreen(RECT rc, int nMaxWidth, int nMaxHeight, std::vector<uint8_t>& pixels, int& nWidth, int& nHeight,
                RECT* prcGrabbed);
