// Helpers of the upgrader tests.
#include "UpgraderTestHelpers.h"

#include "InstallerCheck.h"

namespace
{
void RemoveTree(const std::string& dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((dir + "*").c_str(), &fd);
    if (hFind != INVALID_HANDLE_VALUE)
    {
        do
        {
            std::string name = fd.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string path = dir + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path + "\\");
            else
            {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(hFind, &fd));
        FindClose(hFind);
    }
    RemoveDirectoryA(dir.c_str());
}
} // namespace

ScratchDir::ScratchDir()
{
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    static LONG s_nCount = 0;
    char szName[MAX_PATH + 64];
    wsprintfA(szName, "%supgrader-%lu-%ld\\", szTemp, GetCurrentProcessId(), InterlockedIncrement(&s_nCount));
    m_path = szName;
    CreateDirectoryA(m_path.c_str(), NULL);
}

ScratchDir::~ScratchDir() { RemoveTree(m_path); }

bool WriteBytes(const std::string& path, const std::string& data)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD dwWritten = 0;
    BOOL bOk = data.empty() || WriteFile(h, data.data(), (DWORD)data.size(), &dwWritten, NULL);
    CloseHandle(h);
    return bOk && dwWritten == data.size();
}

bool ReadBytes(const std::string& path, std::string* pData)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD dwSize = GetFileSize(h, NULL);
    pData->assign(dwSize, '\0');
    DWORD dwRead = 0;
    BOOL bOk = dwSize == 0 || ReadFile(h, &(*pData)[0], dwSize, &dwRead, NULL);
    CloseHandle(h);
    return bOk && dwRead == dwSize;
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string BinDir()
{
    char szPath[MAX_PATH];
    DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    std::string path(szPath, n);
    return path.substr(0, path.rfind('\\') + 1);
}

void PumpMessages(DWORD dwMs)
{
    DWORD dwStart = GetTickCount();
    do
    {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - dwStart < dwMs);
}

std::string FileDigestHex(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return "";
    BYTE digest[32];
    BOOL bOk = CInstallerCheck::HashFile(h, digest);
    CloseHandle(h);
    if (!bOk)
        return "";
    std::string hex;
    const char* digits = "0123456789abcdef";
    for (BYTE b : digest)
    {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

MessageBoxRecorder::MessageBoxRecorder() { AfxSetModalHook(Hook, this); }

MessageBoxRecorder::~MessageBoxRecorder() { AfxSetModalHook(NULL, NULL); }

BOOL CALLBACK MessageBoxRecorder::Hook(const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult, void* pParam)
{
    if (pRequest->nStage != afxModalBefore)
        return FALSE;
    if (pRequest->pWnd == NULL)
    {
        Box box;
        box.text = pRequest->lpszText != NULL ? pRequest->lpszText : "";
        box.caption = pRequest->lpszCaption != NULL ? pRequest->lpszCaption : "";
        static_cast<MessageBoxRecorder*>(pParam)->boxes.push_back(box);
    }
    *pnResult = IDOK;
    return TRUE;
}
