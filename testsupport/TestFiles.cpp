// Whole-file reads and writes for tests, and the program directory they run from.
#include "TestFiles.h"

#include <windows.h>

namespace
{
// Shares reading, writing and deleting so that a file another handle holds open can still be read.
// It reads 4 KiB pieces until a read returns nothing; on a failure the bytes read so far stay in
// pData.
bool ReadAll(const std::string& strPath, std::string* pData)
{
    pData->clear();
    HANDLE hFile =
        CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                    OPEN_EXISTING, 0, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    char buf[4096];
    DWORD dwRead = 0;
    BOOL bOk;
    while ((bOk = ReadFile(hFile, buf, sizeof(buf), &dwRead, NULL)) && dwRead > 0)
        pData->append(buf, dwRead);
    CloseHandle(hFile);
    return bOk != FALSE;
}

bool WriteAll(const std::string& strPath, const char* pData, size_t nSize)
{
    // CREATE_ALWAYS creates the file or cuts an existing one to zero. Empty data makes an empty
    // file without calling WriteFile; other data goes in one WriteFile call and must be written
    // whole.
    HANDLE hFile = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD dwDone = 0;
    BOOL bOk = nSize == 0 || WriteFile(hFile, pData, (DWORD)nSize, &dwDone, NULL);
    CloseHandle(hFile);
    return bOk && (nSize == 0 || dwDone == nSize);
}
} // namespace

bool FileExists(const std::string& strPath)
{
    // True for folders as well as files.
    return GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadWholeFile(const std::string& strPath)
{
    // A missing file and an empty file both give an empty string.
    std::string strData;
    ReadAll(strPath, &strData);
    return strData;
}

bool ReadWholeFile(const std::string& strPath, std::vector<char>* pData)
{
    std::string strData;
    bool bOk = ReadAll(strPath, &strData);
    // pData gets whatever was read, even when the read failed.
    pData->assign(strData.begin(), strData.end());
    return bOk;
}

std::vector<unsigned char> ReadFileBytes(const std::string& strPath)
{
    std::string strData;
    ReadAll(strPath, &strData);
    return std::vector<unsigned char>(strData.begin(), strData.end());
}

bool WriteWholeFile(const std::string& strPath, const std::string& strData)
{
    return WriteAll(strPath, strData.data(), strData.size());
}

bool WriteWholeFile(const std::string& strPath, const std::vector<char>& data)
{
    return WriteAll(strPath, data.data(), data.size());
}

std::string ProgramDir()
{
    char szPath[MAX_PATH];
    // When the path does not fit, the length equals MAX_PATH and the string stays empty; rfind
    // then gives npos, npos + 1 wraps to 0, and the result is empty. Otherwise the result keeps
    // its trailing backslash.
    DWORD dwLength = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    std::string strPath(szPath, dwLength < MAX_PATH ? dwLength : 0);
    return strPath.substr(0, strPath.rfind('\\') + 1);
}

bool WriteSolidBmp(const std::string& strPath, int cx, int cy, unsigned long crColour)
{
    // BMP rows are padded to a multiple of four bytes: cx = 5 gives 15 bytes, padded to 16.
    int nStride = (cx * 3 + 3) & ~3;
    std::vector<BYTE> bits((size_t)nStride * cy, 0);
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
        {
            BYTE* p = &bits[(size_t)y * nStride + x * 3];
            // Pixels are stored blue, green, red.
            p[0] = GetBValue(crColour), p[1] = GetGValue(crColour), p[2] = GetRValue(crColour);
        }
    BITMAPFILEHEADER bf = {};
    BITMAPINFOHEADER bi = {};
    bi.biSize = sizeof bi;
    bi.biWidth = cx;
    bi.biHeight = cy;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    // The BMP file signature; the pixels start right after the two headers, at byte 54.
    bf.bfType = 0x4D42;
    bf.bfOffBits = sizeof bf + sizeof bi;
    bf.bfSize = bf.bfOffBits + (DWORD)bits.size();
    std::string data((const char*)&bf, sizeof bf);
    data.append((const char*)&bi, sizeof bi);
    data.append((const char*)bits.data(), bits.size());
    return WriteWholeFile(strPath, data);
}
