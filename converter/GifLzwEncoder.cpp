// LZW compressor of GIF image data: 9- to 12-bit codes on an open-addressed hash of prefix and pixel.
#include "GifLzwEncoder.h"

#include <string.h>

CGifLzwEncoder::CGifLzwEncoder()
    : m_pFile(NULL), m_nInitBits(9), m_nBits(9), m_nMaxCode(511), m_nClearCode(256), m_nEndCode(257),
      m_nFreeCode(258), m_bClear(FALSE), m_dwAccum(0), m_nAccumBits(0), m_nPacket(0)
{
    ClearHash();
    memset(m_codes, 0, sizeof(m_codes));
}

BOOL CGifLzwEncoder::Compress(FILE* pFile, int nInitBits, NextPixelFn pfnNext, void* pContext)
{
    if (!pFile || !pfnNext || nInitBits < 3 || nInitBits > kMaxBits)
        return FALSE;
    m_pFile = pFile;
    m_nInitBits = nInitBits;
    m_nBits = nInitBits;
    m_nMaxCode = (1 << m_nBits) - 1;
    // Example: nInitBits 9 gives clear code 256, end code 257, first free code 258 and a largest
    // code of 511.
    m_nClearCode = 1 << (nInitBits - 1);
    m_nEndCode = m_nClearCode + 1;
    m_nFreeCode = m_nClearCode + 2;
    m_bClear = FALSE;
    m_dwAccum = 0;
    m_nAccumBits = 0;
    m_nPacket = 0;

    // The first pixel is the opening prefix; with no pixels at all, only the clear and end codes
    // are written.
    int ent = pfnNext(pContext);
    ClearHash();
    Output(m_nClearCode);
    if (ent >= 0)
    {
        int c;
        while ((c = pfnNext(pContext)) >= 0)
        {
            // The pixel sits above the 12-bit prefix code, so each prefix-and-pixel pair has its
            // own key. The probe starts at (c << 4) ^ ent: pixel 3 after prefix 258 gives 48 ^ 258
            // = 306.
            LONG key = ((LONG)c << kMaxBits) + ent;
            int i = (c << 4) ^ ent;
            if (m_hashKeys[i] == key)
            {
                ent = m_codes[i];
                continue;
            }
            if (m_hashKeys[i] >= 0)
            {
                // Secondary probe, stepping down by the distance to the table's end.
                int disp = (i == 0) ? 1 : kHashSize - i;
                BOOL bFound = FALSE;
                do
                {
                    if ((i -= disp) < 0)
                        i += kHashSize;
                    if (m_hashKeys[i] == key)
                    {
                        ent = m_codes[i];
                        bFound = TRUE;
                        break;
                    }
                } while (m_hashKeys[i] >= 0);
                if (bFound)
                    continue;
            }
            // No longer string is known, so the prefix is written and the pixel starts the next
            // string.
            Output(ent);
            ent = c;
            // Codes stop at 4095; once 4096 would be next, the table is cleared instead.
            if (m_nFreeCode < kMaxMaxCode)
            {
                m_codes[i] = (WORD)m_nFreeCode++;
                m_hashKeys[i] = key;
            }
            else
                ClearBlock();
        }
        Output(ent);
    }
    Output(m_nEndCode);
    return !ferror(pFile);
}

void CGifLzwEncoder::ClearHash()
{
    for (int i = 0; i < kHashSize; i++)
        m_hashKeys[i] = -1;
}

// All codes are in use: start a new table and tell the decoder with a clear code.
void CGifLzwEncoder::ClearBlock()
{
    ClearHash();
    m_nFreeCode = m_nClearCode + 2;
    m_bClear = TRUE;
    Output(m_nClearCode);
}

void CGifLzwEncoder::Output(int nCode)
{
    // Keeps only the bits not yet written, then appends the code above them. After one 9-bit code,
    // one byte goes out and one bit stays.
    m_dwAccum &= (1UL << m_nAccumBits) - 1;
    m_dwAccum |= (DWORD)nCode << m_nAccumBits;
    m_nAccumBits += m_nBits;
    while (m_nAccumBits >= 8)
    {
        CharOut((BYTE)(m_dwAccum & 0xFF));
        m_dwAccum >>= 8;
        m_nAccumBits -= 8;
    }

    // The code size grows once the next free code no longer fits; a clear returns it to the start.
    if (m_nFreeCode > m_nMaxCode || m_bClear)
    {
        if (m_bClear)
        {
            m_nBits = m_nInitBits;
            m_nMaxCode = (1 << m_nBits) - 1;
            m_bClear = FALSE;
        }
        else
        {
            m_nBits++;
            // At 12 bits the limit is 4096, which m_nFreeCode never passes, so the size stays at
            // 12 until a clear.
            m_nMaxCode = (m_nBits == kMaxBits) ? kMaxMaxCode : (1 << m_nBits) - 1;
        }
    }

    if (nCode == m_nEndCode)
    {
        // Writes the last partial byte; m_nAccumBits may drop below zero, which ends the loop.
        while (m_nAccumBits > 0)
        {
            CharOut((BYTE)(m_dwAccum & 0xFF));
            m_dwAccum >>= 8;
            m_nAccumBits -= 8;
        }
        FlushPacket();
        fflush(m_pFile);
    }
}

void CGifLzwEncoder::CharOut(BYTE c)
{
    m_packet[m_nPacket++] = c;
    if (m_nPacket >= kPacketSize)
        FlushPacket();
}

void CGifLzwEncoder::FlushPacket()
{
    if (m_nPacket > 0)
    {
        // Each sub-block is a length byte followed by that many bytes.
        fputc(m_nPacket, m_pFile);
        fwrite(m_packet, 1, m_nPacket, m_pFile);
        m_nPacket = 0;
    }
}
