// The stand-in web server hosted in a test program on a free loopback port, over a scratch web root.
#pragma once

#include <string>

#include "TempDir.h"
#include "TestFiles.h"
#include "WebServer.h"

class CTestWebServer : public CWebServer
{
public:
    // Starts the server on a port the system picks (GetPort), serving the files under Root().
    bool StartOnFreePort() { return Start(0, m_root.Path().c_str()) && GetPort() != 0; }
    const TempDir& Root() const { return m_root; }
    // Puts a page (its bytes as given) under the web root.
    bool AddFile(const std::string& strName, const std::string& strBytes)
    {
        return WriteWholeFile(m_root.File(strName), strBytes);
    }
    // http://127.0.0.1:port/ followed by the path (without its leading slash).
    std::string Url(const std::string& strPath = std::string()) const
    {
        return "http://127.0.0.1:" + std::to_string(GetPort()) + "/" + strPath;
    }

private:
    TempDir m_root{"webroot"};
};
