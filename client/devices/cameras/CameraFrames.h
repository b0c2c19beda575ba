// Builders and checks of the serial camera frames that carry an address or a check byte.
#pragma once

#include <windows.h>

const int PELCO_D_FRAME_SIZE = 7;
const int PELCO_P_FRAME_SIZE = 8;
const int TAC_FRAME_SIZE = 11;

// Pelco-D: FF, address, the four command bytes, then the sum of bytes 1 to 5 modulo 256.
void BuildPelcoDFrame(BYTE byAddress, const BYTE abyCommand[4], BYTE abyFrame[PELCO_D_FRAME_SIZE]);

// Pelco-P: A0, address, the four data bytes, AF, then the XOR of bytes 0 to 6.
void BuildPelcoPFrame(BYTE byAddress, const BYTE abyData[4], BYTE abyFrame[PELCO_P_FRAME_SIZE]);

// TAC request: '*' and ten '0', bytes 3 to 8 set to abyCommand, then the check digits.
void BuildTacRequest(const BYTE abyCommand[6], BYTE abyFrame[TAC_FRAME_SIZE]);

// Writes into bytes 9 and 10 the sum of bytes 0 to 8 modulo 256 as two upper-case hex digits.
void WriteTacCheck(BYTE abyFrame[TAC_FRAME_SIZE]);

// TRUE when bytes 9 and 10 hold the check digits of bytes 0 to 8.
BOOL IsTacCheckValid(const BYTE abyFrame[TAC_FRAME_SIZE]);
