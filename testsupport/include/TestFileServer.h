// The stand-in file server hosted in a test program on a free loopback port, over a scratch store folder.
#pragma once

#include "FileServer.h"
#include "TempDir.h"

class CTestFileServer : public CFileServer
{
public:
    // Starts the server on a port the system picks (GetPort), storing files under Store().
    bool StartOnFreePort() { return Start(0, m_store.Path().c_str()) && GetPort() != 0; }
    const TempDir& Store() const { return m_store; }

private:
    TempDir m_store{"filestore"};
};
