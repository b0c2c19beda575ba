// The MD5 message digest of RFC 1321 and MD5String, the hexadecimal form passwords are sent in.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct MD5Context
{
    uint32_t state[4];   // chaining values A, B, C, D
    uint32_t count[2];   // number of bits hashed, low half first
    uint8_t buffer[64];  // input not yet compressed
};

void MD5Init(MD5Context* pContext);
void MD5Update(MD5Context* pContext, const void* pData, size_t nLength);
// Writes the 16-byte digest and wipes the context.
void MD5Final(uint8_t digest[16], MD5Context* pContext);

// MD5 of the text's bytes as 32 lower-case hexadecimal digits, in one process-wide buffer that the
// next call overwrites.
const char* MD5String(const char* pszText);
