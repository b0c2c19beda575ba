// Helpers of the upgrader tests: a scratch folder, whole files, a message pump, recorded message boxes.
#pragma once

#include <afxwin.h>

#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    // The folder with a trailing backslash.
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

bool WriteBytes(const std::string& path, const std::string& data);
bool ReadBytes(const std::string& path, std::string* pData);
bool FileExists(const std::string& path);
// The directory of the running test program, with a trailing backslash (build/bin).
std::string BinDir();
// Dispatches the messages of this thread for about dwMs milliseconds.
void PumpMessages(DWORD dwMs);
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
