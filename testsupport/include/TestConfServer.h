// The stand-in conference server hosted in a test program on a free loopback port, from an INI text.
#pragma once

#include <string>

#include "ConfServer.h"
#include "ConfServerConfig.h"
#include "TempDir.h"

class CTestConfServer : public CConfServer
{
public:
    // Writes the INI text into a scratch folder, loads it and starts the server quietly on a port the
    // system picks (GetPort). False with the reason when the INI is refused or the server cannot start.
    bool StartOnFreePort(const std::string& strIniText, std::string* pstrError = nullptr);
    const CConfServerConfig& Config() const { return m_config; }

private:
    TempDir m_dir{"confserver"};
    CConfServerConfig m_config;
};
