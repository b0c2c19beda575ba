// Helpers of the upgrader tests: a scratch folder, whole files, a message pump, recorded message boxes.
#pragma once

#include "MessagePump.h"
#include "TempDir.h"
#include "TestFiles.h"

#include <afxwin.h>

#include <string>
#include <vector>

// A scratch folder of the shared test support, seen with a trailing backslash as the upgrader's paths are.
class ScratchDir
{
public:
    ScratchDir() : m_dir("upgrader"), m_path(m_dir.Path() + "\\") {}
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + name; }

private:
    TempDir m_dir;
    std::string m_path;
};

// The whole file (false when it cannot be opened).
inline bool ReadBytes(const std::string& path, std::string* pData)
{
    if (!FileExists(path))
        return false;
    *pData = ReadWholeFile(path);
    return true;
}
// The SHA-256 digest of a file as 64 lower-case hexadecimal digits ("" when it cannot be read).
std::string FileDigestHex(const std::string& path);

// While it lives, every modal dialog and message box of the process is answered with IDOK before it is
// shown; the texts and captions of the message boxes are kept.
class MessageBoxRecorder
{
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    struct Box
    {
        std::string text, caption;
    };
    std::vector<Box> boxes;

private:
    static BOOL CALLBACK Hook(const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult, void* pParam);
};
