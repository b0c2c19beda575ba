// The maker-library models against the stand-in libraries: the probe runs beside each library (they load from
// the program's own directory only) and the libraries log the calls that reached them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "TempDir.h"
#include "TestFiles.h"

namespace
{
struct ProbeRun
{
    std::string output; // the probe's "<operation>=<result>" lines
    std::string log;    // the calls the maker library saw
};

// Runs the probe in bin\<folder> with the model, address and operations; nothing when it could not run.
ProbeRun Probe(const char* pszFolder, int nModel, int nAddress, const char* pszOps)
{
    ProbeRun run;
    TempDir dir("makers");
    const std::string strLog = dir.File("maker.log"), strOut = dir.File("out.txt");
    SetEnvironmentVariableA("CAMERA_MAKER_LOG", strLog.c_str());
    SECURITY_ATTRIBUTES sa = {sizeof(sa), NULL, TRUE};
    HANDLE hOut = CreateFileA(strOut.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, NULL);
    char szCmd[512];
    snprintf(szCmd, sizeof(szCmd), "%s\\CameraMakerProbe.exe %d %d %s", pszFolder, nModel, nAddress, pszOps);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hOut;
    si.hStdError = hOut;
    PROCESS_INFORMATION pi = {};
    if (CreateProcessA(NULL, szCmd, NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi))
    {
        WaitForSingleObject(pi.hProcess, 30000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(hOut);
    SetEnvironmentVariableA("CAMERA_MAKER_LOG", NULL);
    run.output = ReadWholeFile(strOut);
    run.log = ReadWholeFile(strLog);
    return run;
}

std::string Lines(std::string s)
{
    std::string out;
    for (char c : s)
        if (c != '\r')
            out += c;
    return out;
}
} // namespace

// SU_320 (model 1): each direction is ZX_Control(direction, address); zoom reaches nothing.
TEST(CameraMakerTest, Su320DrivesZxControlWithItsAddress)
{
    const ProbeRun run = Probe("cameramakers", 1, 5, "TiltDown PanLeft ZoomWide");
    EXPECT_EQ("TiltDown=1\nPanLeft=1\nZoomWide=1\n", Lines(run.output));
    EXPECT_EQ("ZX_Control 1 5\nZX_Control 2 5\n", Lines(run.log));
}

// SU_301P (model 2): every move opens the camera first; without MotoLeft the camera is closed and the move
// refused.
TEST(CameraMakerTest, Su301pOpensTheCameraForEachMoveAndClosesItWhenTheMoveIsMissing)
{
    const ProbeRun run = Probe("cameramakers", 2, 0, "PanLeft TiltUp");
    EXPECT_EQ("PanLeft=1\nTiltUp=1\n", Lines(run.output));
    EXPECT_EQ("GetCamNum\nGetCamName 0\nOpenCam 0\nMotoLeft\nGetCamNum\nGetCamName 0\nOpenCam 0\nMotoUp\n",
              Lines(run.log));

    const ProbeRun without = Probe("cameramakers\\noleft", 2, 0, "PanLeft");
    EXPECT_EQ("PanLeft=0\n", Lines(without.output));
    EXPECT_EQ("GetCamNum\nGetCamName 0\nOpenCam 0\nCloseCam\n", Lines(without.log));
}
