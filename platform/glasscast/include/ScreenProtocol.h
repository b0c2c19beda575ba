// The screen server's messages (Wirelatch framing: a u32 length, then the body); shared by the screen
// library and the stand-in screen server. All fields little-endian, packed.
#pragma once

#include <stdint.h>
#include <string.h>

namespace screenproto
{
enum Type : uint8_t
{
    LOGIN = 1,          // C->S 8 bytes: type, 0, u16 user, u32 the user's own access number
    LOGIN_REPLY = 2,    // S->C 8 bytes: type, 0, u16 0, i32 result (0 logged in)
    SEND_START = 3,     // C->S 4 bytes: type, control allowed (0/1), u16 0
    SEND_STOP = 4,      // C->S 4 bytes
    PICTURE = 5,        // both ways: type, 0, u16 sender, u16 width, u16 height, then width*height*3 bytes
                        // (rows top-down, blue-green-red, no padding); the server fills in the sender
    VIEW = 6,           // C->S 8 bytes: type, 0, u16 sender viewed, u32 that sender's access number
    VIEW_STOP = 7,      // C->S 4 bytes
    SENDER_STOPPED = 8, // S->C 4 bytes: type, 0, u16 sender
    KEY = 9,            // C->S, S->C 16 bytes: type, 0, u16 viewer (filled in by the server), u32 message,
                        // u32 wParam, u32 lParam
};

const uint32_t kPictureHeader = 8;
// Largest picture side either end accepts.
const uint16_t kMaxSide = 2048;

inline void Put16(uint8_t* p, uint16_t v)
{
    memcpy(p, &v, 2);
}
inline void Put32(uint8_t* p, uint32_t v)
{
    memcpy(p, &v, 4);
}
inline uint16_t Get16(const uint8_t* p)
{
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}
inline uint32_t Get32(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

// The fixed length of each message type (0: a picture, whose length follows from its header; -1: unknown).
inline int FixedLength(uint8_t bType)
{
    switch (bType)
    {
    case LOGIN:
    case LOGIN_REPLY:
    case VIEW:
        return 8;
    case SEND_START:
    case SEND_STOP:
    case VIEW_STOP:
    case SENDER_STOPPED:
        return 4;
    case KEY:
        return 16;
    case PICTURE:
        return 0;
    default:
        return -1;
    }
}

// Whether a received message has exactly the length its type and header give.
inline bool WellFormed(const uint8_t* p, size_t n)
{
    if (n < 4)
        return false;
    const int nFixed = FixedLength(p[0]);
    if (nFixed < 0)
        return false;
    if (nFixed > 0)
        return n == (size_t)nFixed;
    if (n < kPictureHeader)
        return false;
    const uint16_t w = Get16(p + 4), h = Get16(p + 6);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        return false;
    return n == kPictureHeader + (size_t)w * h * 3;
}
} // namespace screenproto
