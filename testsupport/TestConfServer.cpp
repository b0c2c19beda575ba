// The stand-in conference server hosted in a test program on a free loopback port.
#include "TestConfServer.h"

#include "TestFiles.h"

namespace
{
bool Fail(std::string* pstrError, const std::string& strWhy)
{
    if (pstrError != nullptr)
        *pstrError = strWhy;
    return false;
}
} // namespace

bool CTestConfServer::StartOnFreePort(const std::string& strIniText, std::string* pstrError)
{
    std::string strIni = m_dir.File("Servers.ini");
    if (!WriteWholeFile(strIni, strIniText))
        return Fail(pstrError, "cannot write " + strIni);
    std::string strError;
    if (!m_config.LoadFromIni(strIni.c_str(), strError))
        return Fail(pstrError, strError);
    SetLog(nullptr);
    if (!Start(m_config, 0) || GetPort() == 0)
        return Fail(pstrError, "the conference server did not start");
    return true;
}
