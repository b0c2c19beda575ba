// Little-endian readers and writers of the draw objects' byte images.
#pragma once

#include <windows.h>

#include <string.h>

// The lowest byte is written first; for example, 0x11223344 is written as 44 33 22 11. The caller
// must provide room for 4 bytes.
inline void PutU32(BYTE* p, DWORD v)
{
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
    p[2] = (BYTE)(v >> 16);
    p[3] = (BYTE)(v >> 24);
}

inline void PutU16(BYTE* p, WORD v)
{
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
}

inline DWORD GetU32(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

inline WORD GetU16(const BYTE* p)
{
    return (WORD)(p[0] | (p[1] << 8));
}

// The unsigned value is reinterpreted as signed, so the bytes FF FF FF FF read as -1.
inline LONG GetI32(const BYTE* p)
{
    return (LONG)GetU32(p);
}
