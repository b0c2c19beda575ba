// Test helpers of the whiteboard tests: little-endian byte images, a scratch directory, small files.
#pragma once

#include <afx.h>

#include <string>
#include <vector>

// A little-endian byte image written field by field.
struct Bytes
{
    std::vector<BYTE> v;
    Bytes& u8(BYTE b);
    Bytes& u16(WORD w);
    Bytes& u32(DWORD d);
    Bytes& i32(LONG l) { return u32((DWORD)l); }
    Bytes& str(const char* s);
    Bytes& raw(const void* p, size_t n);
    Bytes& fill(size_t n, BYTE b);
    Bytes& add(const Bytes& other) { return raw(other.v.data(), other.v.size()); }
    UINT size() const { return (UINT)v.size(); }
    const BYTE* data() const { return v.data(); }
};

// A private directory for one test, removed with its files.
class CScratchDir
{
public:
    CScratchDir();
    ~CScratchDir();
    CString File(const char* name) const { return m_strPath + "\\" + name; }
    const CString& Path() const { return m_strPath; }
    // Names of the files in the directory.
    std::vector<CString> List() const;

private:
    CString m_strPath;
};

void WriteFileBytes(const char* path, const std::vector<BYTE>& bytes);
std::vector<BYTE> ReadFileBytes(const char* path);
// A 24-bit bottom-up BMP file of the given size, every pixel of one colour.
std::vector<BYTE> MakeBmp(int cx, int cy, COLORREF cr);
