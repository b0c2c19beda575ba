// Squeezel.dll: the codec stand-in. Codecs come from Squeezel.ini (beside the DLL, or the file SQUEEZEL_INI
// names); an encoder writes frames of the set sizes, a key frame every K frames, and every call is
// journalled into the file SQUEEZEL_JOURNAL names, when it names one.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "Squeezel.h"

namespace
{
// The number of encoder slots; a handle is a slot's index plus one, so handles run from 1 to 64
// and 0 means none.
const int MAX_ENCODERS = 64;

// One open encoder's settings, read from its codec's INI section at open, and its count of frames
// encoded so far.
struct Encoder
{
    // Open claims the first slot that is not taken and close clears this flag again.
    bool bUsed;
    int nCodecType;
    int nKeyBytes;
    int nFrameBytes;
    int nKeyInterval;
    // The next frame's number; key frames are chosen from it.
    unsigned nFrames;
};

Encoder g_encoders[MAX_ENCODERS];
// Overrides the non-key frame size of every encoder, open or opened later, from its next frame on;
// key frames keep the INI's size.
int g_nFrameBytesOption = 0;   // 0: the INI's
int g_nKeyIntervalOption = 0;  // 0: the INI's
// Guards the slots and the two options; it is initialised at process attach, before any export
// takes it.
CRITICAL_SECTION g_cs;
HMODULE g_hSelf = NULL;

struct Lock
{
    Lock() { EnterCriticalSection(&g_cs); }
    ~Lock() { LeaveCriticalSection(&g_cs); }
};

void IniPath(char* pszPath, DWORD nSize)
{
    // The DWORD subtraction accepts only results from 1 to nSize - 1: an unset variable gives 0,
    // which wraps to the largest value, and one too long for the buffer gives its needed size, at
    // least nSize.
    if (GetEnvironmentVariableA("SQUEEZEL_INI", pszPath, nSize) - 1 < nSize - 1)
        return;
    DWORD n = GetModuleFileNameA(g_hSelf, pszPath, nSize);
    char* pSlash = n ? strrchr(pszPath, '\\') : NULL;
    // The INI name replaces the module's file name only when the buffer has room for it and its
    // terminator after the last backslash; otherwise the path is left empty.
    if (pSlash && (size_t)(pSlash - pszPath) + 14 < nSize)
        strcpy(pSlash + 1, "Squeezel.ini");
    else
        pszPath[0] = '\0';
}

void Journal(const char* pszFormat, ...)
{
    char szPath[MAX_PATH];
    // Nothing is journalled unless the variable is set and fits in the buffer.
    DWORD n = GetEnvironmentVariableA("SQUEEZEL_JOURNAL", szPath, sizeof(szPath));
    if (n == 0 || n >= sizeof(szPath))
        return;
    char szLine[512];
    va_list args;
    va_start(args, pszFormat);
    // Formats into all but two bytes, then caps the length at 509, since on truncation vsnprintf
    // returns the full length: a 600-character line keeps 509 characters, gets its newline at
    // index 509, and 510 bytes are written. WriteFile takes the length, so no terminator is
    // needed.
    int nLen = vsnprintf(szLine, sizeof(szLine) - 2, pszFormat, args);
    va_end(args);
    if (nLen < 0)
        return;
    if (nLen > (int)sizeof(szLine) - 3)
        nLen = (int)sizeof(szLine) - 3;
    szLine[nLen++] = '\n';
    // The file is opened and closed for each line, appending, so it can be read or removed while
    // the DLL is loaded.
    HANDLE h = CreateFileA(szPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return;
    DWORD dwWritten = 0;
    WriteFile(h, szLine, (DWORD)nLen, &dwWritten, NULL);
    CloseHandle(h);
}

int Clamp(int n)
{
    // Keeps a size between 0 and SQUEEZEL_MAX_OUTPUT.
    return n < 0 ? 0 : n > SQUEEZEL_MAX_OUTPUT ? SQUEEZEL_MAX_OUTPUT : n;
}
} // namespace

extern "C"
{

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
    {
        g_hSelf = hInstance;
        InitializeCriticalSection(&g_cs);
    }
    return TRUE;
}

__declspec(dllexport) INT32 __cdecl SqueezelGetVersion(char* pszBuffer, INT32 nSize)
{
    static const char VERSION[] = "Squeezel stand-in 1.0";
    Journal("version");
    // The buffer needs room for the text and its terminator; otherwise nothing is written and 0 is
    // returned, else the length without the terminator.
    if (!pszBuffer || nSize <= (INT32)strlen(VERSION))
        return 0;
    strcpy(pszBuffer, VERSION);
    return (INT32)strlen(VERSION);
}

__declspec(dllexport) INT32 __cdecl SqueezelSetOption(INT32 nOption, INT32 nValue, INT32 nReserved)
{
    Journal("option %d %d %d", nOption, nValue, nReserved);
    Lock lock;
    // An unknown option changes nothing and returns 0.
    if (nOption == SQUEEZEL_OPTION_FRAME_BYTES)
        g_nFrameBytesOption = Clamp(nValue);
    else if (nOption == SQUEEZEL_OPTION_KEY_INTERVAL)
        g_nKeyIntervalOption = nValue > 0 ? nValue : 0;
    else
        return 0;
    return 1;
}

__declspec(dllexport) INT32 __cdecl SqueezelGetCodecInfo(INT32 nCodec, CodecInfo* pInfo)
{
    char szIni[MAX_PATH], szSection[32];
    IniPath(szIni, sizeof(szIni));
    sprintf(szSection, "Codec%d", (int)nCodec);
    // A missing section or key yields -1, so only codecs whose Type is 0 to 7 are reported.
    int nType = (int)GetPrivateProfileIntA(szSection, "Type", -1, szIni);
    Journal("info codec=%d type=%d", nCodec, nType);
    if (!pInfo || nType < 0 || nType > 7)
        return 0;
    pInfo->nCodecType = nType;
    pInfo->nReserved = 0;
    return 1;
}

__declspec(dllexport) INT32 __cdecl SqueezelOpenEncoder(INT32 nCodecType, BITMAPINFOHEADER* pFormat,
                                                        EncoderOpenParams* pParams)
{
    if (!pFormat || !pParams)
        return 0;
    char szIni[MAX_PATH], szSection[32];
    IniPath(szIni, sizeof(szIni));
    // The first codec of that type gives the sizes.
    int nCodec = -1;
    // Once a match is found the loop stops before the next sprintf, so szSection still names the
    // matching section for the reads below.
    for (int i = 0; i < 64 && nCodec < 0; i++)
    {
        sprintf(szSection, "Codec%d", i);
        if ((int)GetPrivateProfileIntA(szSection, "Type", -1, szIni) == nCodecType)
            nCodec = i;
    }
    INT32 hEncoder = 0;
    if (nCodec >= 0)
    {
        Lock lock;
        for (int i = 0; i < MAX_ENCODERS && !hEncoder; i++)
        {
            if (g_encoders[i].bUsed)
                continue;
            Encoder& e = g_encoders[i];
            e.bUsed = true;
            e.nCodecType = nCodecType;
            // The INI's sizes are clamped to the output limit; the key interval is taken as it
            // stands.
            e.nKeyBytes = Clamp((int)GetPrivateProfileIntA(szSection, "KeyBytes", 4000, szIni));
            e.nFrameBytes = Clamp((int)GetPrivateProfileIntA(szSection, "FrameBytes", 1000, szIni));
            e.nKeyInterval = (int)GetPrivateProfileIntA(szSection, "KeyInterval", 15, szIni);
            e.nFrames = 0;
            // A failed open, for want of a matching codec or of a free slot, returns 0.
            hEncoder = i + 1;
        }
    }
    Journal("open type=%d w=%ld h=%ld bits=%d compression=%08lx quality=%d rate=%d bitrate=%d mode=%d -> %d",
            nCodecType, (long)pFormat->biWidth, (long)pFormat->biHeight, pFormat->biBitCount,
            (unsigned long)pFormat->biCompression, pParams->nQuality, pParams->nFrameRate, pParams->nBitRate,
            pParams->nMode, hEncoder);
    return hEncoder;
}

__declspec(dllexport) INT32 __cdecl SqueezelEncodeFrame(INT32 hEncoder, EncodeFrameRecord* pFrame)
{
    if (!pFrame || !pFrame->pInput || pFrame->nInputLength <= 0 || !pFrame->pOutput)
        return 0;
    int nBytes = 0, bKey = 0;
    unsigned nFrame = 0;
    {
        // The frame number and size are decided under the lock, so two threads encoding on one
        // handle get different frame numbers.
        Lock lock;
        if (hEncoder < 1 || hEncoder > MAX_ENCODERS || !g_encoders[hEncoder - 1].bUsed)
            return 0;
        Encoder& e = g_encoders[hEncoder - 1];
        // With an interval of 15, frames 0, 15 and 30 are key frames; with an interval of 0 or
        // less only frame 0 is.
        int nInterval = g_nKeyIntervalOption ? g_nKeyIntervalOption : e.nKeyInterval;
        nFrame = e.nFrames++;
        bKey = nInterval > 0 ? (nFrame % (unsigned)nInterval == 0) : nFrame == 0;
        // The frame-size option replaces only the size of non-key frames.
        nBytes = bKey ? e.nKeyBytes : (g_nFrameBytesOption ? g_nFrameBytesOption : e.nFrameBytes);
    }
    // The frame number, then bytes that follow the input's first byte.
    for (int i = 0; i < nBytes; i++)
        pFrame->pOutput[i] = (BYTE)(pFrame->pInput[0] + i);
    // The output is written outside the lock from values taken under it, so the caller's buffer
    // must hold nBytes, at most SQUEEZEL_MAX_OUTPUT; the filler bytes wrap at 256 and the number
    // is in the machine's byte order.
    if (nBytes >= 4)
        memcpy(pFrame->pOutput, &nFrame, 4);
    pFrame->nOutputLength = nBytes;
    pFrame->bKeyFrame = bKey;
    Journal("encode %d in=%d out=%d key=%d", hEncoder, pFrame->nInputLength, nBytes, bKey);
    return 1;
}

__declspec(dllexport) void __cdecl SqueezelCloseEncoder(INT32* phEncoder)
{
    if (!phEncoder)
        return;
    INT32 h = *phEncoder;
    Journal("close %d", h);
    Lock lock;
    // Out-of-range handles are ignored, but the caller's handle is zeroed in every case, so
    // closing it again does nothing.
    if (h >= 1 && h <= MAX_ENCODERS)
        g_encoders[h - 1].bUsed = false;
    *phEncoder = 0;
}

} // extern "C"
