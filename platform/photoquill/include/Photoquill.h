// Photoquill: the picture converter; export 1 writes a picture file as a JPEG file.
#pragma once

#ifdef PHOTOQUILL_BUILD
#define PHOTOQUILL_API extern "C" __declspec(dllexport)
#else
#define PHOTOQUILL_API extern "C" __declspec(dllimport)
#endif

// Ordinal 1: converts the picture at pszSource (BMP, PNG, GIF, JPEG, TIFF) into a JPEG file at pszTarget.
// Returns nonzero after the target was written, 0 on failure.
PHOTOQUILL_API int __stdcall PhotoquillToJpeg(const char* pszSource, const char* pszTarget);

typedef int(__stdcall* PFN_PhotoquillToJpeg)(const char* pszSource, const char* pszTarget);
