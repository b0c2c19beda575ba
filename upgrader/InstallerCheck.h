// CInstallerCheck: lets a downloaded installer run only when its SHA-256 digest is one the deployment set.
#pragma once

#include <afx.h>

#include <vector>

class CInstallerCheck
{
public:
    enum Result
    {
        CHECK_PASSED,         // the file's digest is one of the configured digests
        CHECK_NOT_CONFIGURED, // no valid digest is configured: nothing may run
        CHECK_UNREADABLE,     // the file cannot be opened or read
        CHECK_MISMATCH,       // the file is not the installer the deployment expects
    };

    CInstallerCheck();
    ~CInstallerCheck();

    // Reads the accepted digests from [Upgrade] InstallerSHA256 of the configuration INI: one or more
    // digests of 64 hexadecimal digits, separated by commas, semicolons or blanks; other entries are
    // ignored. Returns the number of valid digests read.
    int LoadFromIni(LPCSTR pszConfigIni);
    // Adds one digest given as 64 hexadecimal digits; FALSE when the text is not one.
    BOOL AddDigest(LPCSTR pszHex);
    int GetDigestCount() const { return (int)m_digests.size(); }

    // Checks the file and, when it passes, keeps it open so that nobody can change or replace it until
    // Release: the file that was checked is the file that runs.
    Result CheckAndHold(LPCSTR pszFile);
    // Closes the held file (also done by the destructor and by the next check).
    void Release();

    // The SHA-256 digest of a whole open file, read from its start; FALSE when reading or hashing fails.
    static BOOL HashFile(HANDLE hFile, BYTE digest[32]);
    // 64 hexadecimal digits (either case) into 32 bytes; FALSE for any other text.
    static BOOL ParseDigest(LPCSTR pszHex, BYTE digest[32]);

    static LPCSTR INI_SECTION() { return "Upgrade"; }
    static LPCSTR INI_KEY() { return "InstallerSHA256"; }

private:
    struct Digest
    {
        BYTE b[32];
    };
    std::vector<Digest> m_digests;
    HANDLE m_hHeld;
};
