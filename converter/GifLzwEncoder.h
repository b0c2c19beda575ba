// LZW compressor of GIF image data: variable-length codes in sub-blocks, written to an open file.
#pragma once

#include <windows.h>
#include <stdio.h>

class CGifLzwEncoder
{
public:
    // Returns the next palette index, or -1 after the last pixel.
    typedef int (*NextPixelFn)(void* pContext);

    CGifLzwEncoder();

    // Writes the codes of every pixel that pfnNext returns as data sub-blocks (1 to 254 bytes each,
    // without the block terminator), starting with a clear code and ending with the end code.
    // nInitBits is the code size after a clear (the minimum code size plus one). Returns FALSE when
    // the stream reports a write error.
    BOOL Compress(FILE* pFile, int nInitBits, NextPixelFn pfnNext, void* pContext);

private:
    enum
    {
        kHashSize = 5003, // prime, about 120% of the 4096 codes
        kMaxBits = 12,
        kMaxMaxCode = 1 << kMaxBits,
        kPacketSize = 254,
    };

    void ClearHash();
    void ClearBlock();
    void Output(int nCode);
    void CharOut(BYTE c);
    void FlushPacket();

    FILE* m_pFile;
    int m_nInitBits;
    int m_nBits;      // current code size
    int m_nMaxCode;   // largest code of the current size
    int m_nClearCode;
    int m_nEndCode;
    int m_nFreeCode;  // next code to assign
    BOOL m_bClear;    // the next code returns the size to m_nInitBits
    DWORD m_dwAccum;  // bits not yet written, least significant first
    int m_nAccumBits;
    BYTE m_packet[kPacketSize];
    int m_nPacket;
    LONG m_hashKeys[kHashSize]; // (pixel << 12) + prefix code, or -1 when free
    WORD m_codes[kHashSize];
};
