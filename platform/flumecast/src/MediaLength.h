// The length of a media file: a WAV file's from its header, any other from the engine's settings.
#pragma once

#include <windows.h>

// Seconds of sound in an open WAV file (data bytes / bytes per second); false when the header is broken.
// A data chunk longer than the file counts only the bytes that are there.
bool WavSeconds(HANDLE hFile, double* pdSeconds);

// Whether the path ends in ".wav" (any case).
bool IsWavPath(const wchar_t* pszPath);
