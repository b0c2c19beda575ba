// Chromashift.dll: the colour-space converter the capture library uses (our stand-in's public header).
#pragma once

#include <windows.h>

// The converter object of ordinal 1: three virtual operations, in this order.
class IChromashiftConverter
{
public:
    // Prepares the conversion of frames in the source format to nWidth x nHeight I420; FALSE when the
    // source format is not one it converts.
    virtual BOOL Prepare(BITMAPINFOHEADER bihSource, INT32 nWidth, INT32 nHeight, INT32 nReserved) = 0;
    // The converted frame (nWidth * nHeight * 3 / 2 bytes, owned by the converter), or NULL when the
    // frame is shorter than its format or the converter is not prepared.
    virtual const BYTE* Convert(const BYTE* pFrame, INT32 nLength) = 0;
    // Destroys the converter.
    virtual void Destroy() = 0;

protected:
    ~IChromashiftConverter() {}
};

typedef IChromashiftConverter*(__cdecl* PFN_ChromashiftCreate)(); // 1
