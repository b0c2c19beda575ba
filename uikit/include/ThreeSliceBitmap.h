// CThreeSliceBitmap: a skin bitmap's size with two split positions (fixed head, stretchable middle, fixed
// tail).
#pragma once

#include <windows.h>

class CThreeSliceBitmap
{
public:
    CThreeSliceBitmap();
    virtual ~CThreeSliceBitmap();

    // Stores the splits and the orientation (non-zero: the slices lie side by side) and reads the size of
    // skin bitmap nID; the size stays as it was when the skin lacks the bitmap.
    void LoadFromSkin(UINT nID, int nFirstSplit, int nSecondSplit, BOOL bHorizontal);
    // The height of the bitmap last loaded (0 before any successful load).
    int GetHeight() const { return m_nHeight; }
    int GetWidth() const { return m_nWidth; }
    int GetFirstSplit() const { return m_nFirstSplit; }
    int GetSecondSplit() const { return m_nSecondSplit; }
    BOOL IsHorizontal() const { return m_bHorizontal; }

    // The source and destination of slice nSlice (0 head, 1 middle, 2 tail) when the bitmap is drawn into a
    // rectangle of nLength pixels along its axis: the head and tail keep their size, the middle stretches.
    // FALSE when the slice is empty.
    BOOL GetSlice(int nSlice, int nLength, RECT* prcSource, RECT* prcDest) const;

private:
    BOOL m_bHorizontal;
    int m_nWidth;
    int m_nHeight;
    int m_nFirstSplit;
    int m_nSecondSplit;
};
