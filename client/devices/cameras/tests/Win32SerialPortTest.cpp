// The Win32 serial port under Wine: a missing port fails cleanly; a harness-made COM1 carries the bytes.
#include "CameraFactory.h"
#include "SerialPort.h"
#include "Win32SerialPort.h"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace
{
SerialPortConfig Config(int nPort, const char* pszSettings)
{
    SerialPortConfig config = {};
    config.nPort = nPort;
    snprintf(config.szSettings, sizeof(config.szSettings), "%s", pszSettings);
    config.dwInBufferSize = 1024;
    config.dwOutBufferSize = 512;
    return config;
}

TEST(Win32SerialPort, MissingPortFailsCleanly)
{
    // COM3 has no device behind it in the test prefix; COM200 exists nowhere.
    for (int nPort : {3, 200})
    {
        CWin32SerialPort port;
        EXPECT_FALSE(port.Open(Config(nPort, "9600,n,8,1"))) << nPort;
        EXPECT_NE(0u, port.GetLastError());
        EXPECT_FALSE(port.IsOpen());
        const BYTE abyFrame[] = {0xFF, 0x01, 0x00, 0x04, 0x20, 0x00, 0x25};
        EXPECT_FALSE(port.Write(abyFrame, sizeof(abyFrame)));
        EXPECT_EQ(-1, port.GetInBufferCount());
        BYTE abyIn[16];
        EXPECT_EQ(-1, port.Read(abyIn, sizeof(abyIn)));
        port.Close();
    }
}

TEST(Win32SerialPort, BadSettingsOpenNothing)
{
    CWin32SerialPort port;
    EXPECT_FALSE(port.Open(Config(1, "9600,q,8,1")));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), port.GetLastError());
    EXPECT_FALSE(port.Open(Config(0, "9600,n,8,1")));
    EXPECT_FALSE(port.IsOpen());
}

TEST(Win32SerialPort, ControllersOnAMissingPortCarryOn)
{
    // The default port maker is the Win32 port.
    for (int nModel : {0, 3, 4, 5, 6, 7, 8, 9})
    {
        CCameraCtrl* pCtrl = CreateCameraCtrl(nModel, 0, NULL);
        ASSERT_NE(nullptr, pCtrl);
        EXPECT_EQ(nModel != 3, pCtrl->OpenPort(3)) << nModel;
        // Frames are lost without notice; TAC alone reports that nothing went out (and waits for nothing).
        EXPECT_EQ(nModel != 3, pCtrl->PanLeft()) << nModel;
        pCtrl->Stop();
        DestroyCameraCtrl(&pCtrl);
    }
}

// Run by the serial line harness (tests/SerialLineHarness.py), which maps COM1 of the Wine prefix to a
// pseudo-terminal, reads every byte written to it and answers the TAC requests.
TEST(Win32SerialPort, ControllersWriteTheirFramesToCom1)
{
    if (!getenv("CAMERA_SERIAL_HARNESS"))
        GTEST_SKIP() << "runs under the serial line harness only";
    const struct
    {
        int nModel;
        BYTE byAddress;
    } models[] = {{5, 0}, {7, 1}, {0, 0}, {6, 0}, {4, 0}, {3, 0}};
    for (const auto& m : models)
    {
        CCameraCtrl* pCtrl = CreateCameraCtrl(m.nModel, m.byAddress, NULL);
        ASSERT_NE(nullptr, pCtrl);
        ASSERT_TRUE(pCtrl->OpenPort(1));
        // TAC returns 1 only for a reply with a good check, which the harness sends.
        EXPECT_TRUE(pCtrl->PanLeft()) << m.nModel;
        EXPECT_EQ(m.nModel == 3 ? TRUE : FALSE, pCtrl->PanLeft()) << m.nModel;
        pCtrl->Stop();
        // Each controller finishes its frames before the next opens the port.
        Sleep(100);
        DestroyCameraCtrl(&pCtrl);
        Sleep(100);
    }
}
} // namespace
