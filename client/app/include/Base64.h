// CBase64: the Base64 text form (standard alphabet, "=" fill) of the stored passwords.
#pragma once

#include <afx.h>
#include <stdint.h>
#include <vector>

class CBase64
{
public:
    // The text of nLength bytes. With bLineBreaks a "\n" follows each full group once the line has reached
    // 72 characters and more input follows (the stored form of the login dialog); without, one line.
    static CString Encode(const uint8_t* pData, int nLength, bool bLineBreaks);
    // The bytes of a text read in groups of four characters: one "\n" before a group is skipped, a
    // character outside the alphabet counts as 0, the "=" fill says how many bytes a group yields; a
    // trailing part shorter than a group is ignored. Never reads past the text's end.
    static std::vector<uint8_t> Decode(const char* pszText);
};
