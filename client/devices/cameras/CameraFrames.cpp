// Builders and checks of the serial camera frames that carry an address or a check byte.
#include "CameraFrames.h"

#include <string.h>

void BuildPelcoDFrame(BYTE byAddress, const BYTE abyCommand[4], BYTE abyFrame[PELCO_D_FRAME_SIZE])
{
    abyFrame[0] = 0xFF;
    abyFrame[1] = byAddress;
    memcpy(abyFrame + 2, abyCommand, 4);
    BYTE bySum = 0;
    // The sum wraps at 256. For example, address 0x80 with a first command byte 0x80 and the rest
    // 0 gives a check byte of 0x00.
    for (int i = 1; i <= 5; ++i)
        bySum = static_cast<BYTE>(bySum + abyFrame[i]);
    abyFrame[6] = bySum;
}

void BuildPelcoPFrame(BYTE byAddress, const BYTE abyData[4], BYTE abyFrame[PELCO_P_FRAME_SIZE])
{
    abyFrame[0] = 0xA0;
    abyFrame[1] = byAddress;
    memcpy(abyFrame + 2, abyData, 4);
    abyFrame[6] = 0xAF;
    // The XOR covers the start byte 0xA0 and the end byte 0xAF as well as the address and data.
    BYTE byXor = 0;
    for (int i = 0; i <= 6; ++i)
        byXor = static_cast<BYTE>(byXor ^ abyFrame[i]);
    abyFrame[7] = byXor;
}

namespace
{
void TacCheckDigits(const BYTE* pFrame, BYTE* pHigh, BYTE* pLow)
{
    static const char HEX[] = "0123456789ABCDEF";
    BYTE bySum = 0;
    // The sum of bytes 0 to 8 wraps at 256 and is written as two hex digits. For example, a sum of
    // 0x3C gives '3' and 'C'.
    for (int i = 0; i <= 8; ++i)
        bySum = static_cast<BYTE>(bySum + pFrame[i]);
    *pHigh = static_cast<BYTE>(HEX[bySum >> 4]);
    *pLow = static_cast<BYTE>(HEX[bySum & 0x0F]);
}
} // namespace

void BuildTacRequest(const BYTE abyCommand[6], BYTE abyFrame[TAC_FRAME_SIZE])
{
    abyFrame[0] = '*';
    // Bytes 1 and 2 stay '0', the command then overwrites bytes 3 to 8, and the check digits are
    // written last over bytes 9 and 10.
    memset(abyFrame + 1, '0', TAC_FRAME_SIZE - 1);
    memcpy(abyFrame + 3, abyCommand, 6);
    WriteTacCheck(abyFrame);
}

void WriteTacCheck(BYTE abyFrame[TAC_FRAME_SIZE])
{
    TacCheckDigits(abyFrame, &abyFrame[9], &abyFrame[10]);
}

BOOL IsTacCheckValid(const BYTE abyFrame[TAC_FRAME_SIZE])
{
    BYTE byHigh, byLow;
    // The check digits are recomputed from bytes 0 to 8, so a change to any of them makes the
    // check fail.
    TacCheckDigits(abyFrame, &byHigh, &byLow);
    return abyFrame[9] == byHigh && abyFrame[10] == byLow;
}
