// CSpeedTest: a speed test object that answers from the table in Pacegauge.ini.
#include "SpeedTest.h"

#include <windows.h>
#include <stdlib.h>
#include <string.h>

// Uses PACEGAUGE_INI only when it fits the buffer: GetEnvironmentVariableA answers 0 when the
// variable is unset and the needed size (at least MAX_PATH) when it is too long, so both fall
// through to the DLL's own folder.
std::string CSpeedTest::TablePath()
{
    char sz[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("PACEGAUGE_INI", sz, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        return sz;
    HMODULE hSelf = NULL;
    // Passing the address of a function of this module finds the DLL itself rather than the host
    // executable, and the unchanged reference count means nothing has to be freed.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&CSpeedTest::TablePath), &hSelf);
    n = GetModuleFileNameA(hSelf, sz, MAX_PATH);
    std::string path(sz, n);
    // Keeps the folder with its trailing separator; a module path without a separator yields the
    // bare file name.
    size_t slash = path.find_last_of("\\/");
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "Pacegauge.ini";
}

// Each item must be digits, a comma and digits, with only spaces after the loss: "40,0;30,0" gives
// (40,0),(30,0), while "40" or "40,0;" fails because the empty last item has no digits.
bool CSpeedTest::ParseSequence(const std::string& text, std::vector<std::pair<uint32_t, uint32_t>>& out)
{
    out.clear();
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(';', start);
        std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        char* pEnd = nullptr;
        unsigned long delay = strtoul(item.c_str(), &pEnd, 10);
        if (pEnd == item.c_str() || *pEnd != ',')
            return false;
        const char* pLoss = pEnd + 1;
        unsigned long loss = strtoul(pLoss, &pEnd, 10);
        while (*pEnd == ' ')
            ++pEnd;
        if (pEnd == pLoss || *pEnd)
            return false;
        out.emplace_back(uint32_t(delay), uint32_t(loss));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return !out.empty();
}

int CSpeedTest::Start(const char* pszAddress, int, int)
{
    std::string path = TablePath();
    char sz[1024];
    // A null or empty address looks up Default directly; a listed-nowhere address reads an empty
    // string and then Default, whose absence yields "10,0".
    GetPrivateProfileStringA("Speed", pszAddress && *pszAddress ? pszAddress : "Default", "", sz, sizeof(sz),
                             path.c_str());
    if (!*sz)
        GetPrivateProfileStringA("Speed", "Default", "10,0", sz, sizeof(sz), path.c_str());
    if (!ParseSequence(sz, m_answers))
        m_answers.assign(1, std::make_pair(10u, 0u)); // a malformed entry measures like an unknown server
    // Every Start restarts the sequence from its first pair.
    m_nNext = 0;
    m_bStarted = true;
    return 0;
}

int CSpeedTest::GetResult(SpeedTestResult* pResult)
{
    if (!pResult)
        return -1;
    // Zeroed before the started check, so reserved bytes always read 0 and a failure before Start
    // leaves the whole record zero.
    memset(pResult, 0, sizeof(*pResult));
    if (!m_bStarted)
        return -1;
    // Past the end the index stays on the last pair: with three pairs, the fourth and every later
    // call answer the third.
    const auto& answer = m_answers[m_nNext < m_answers.size() ? m_nNext : m_answers.size() - 1];
    if (m_nNext < m_answers.size())
        ++m_nNext;
    pResult->dwDelay = answer.first;
    pResult->dwLoss = answer.second;
    return 0;
}
