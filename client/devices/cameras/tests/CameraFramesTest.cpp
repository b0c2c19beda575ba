// The frames each serial camera model writes, operation by operation, and the motion and zoom rules.
#include "CameraFactory.h"
#include "CameraTac.h"
#include "FakeSerialPort.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
// Model indices as the factory takes them; 1 and 2, the maker-library models, write no frames and
// are left out.
enum ModelIndex
{
    SONY_EVI = 0,
    TAC = 3,
    VIDEOTREC_PWT = 4,
    PELCO_D = 5,
    VC_C50I = 6,
    PELCO_P = 7,
    PELCO_P1 = 8,
    PELCO_SD = 9,
};

void FakeWait(DWORD dwMilliseconds)
{
    // TAC's waits go to FakeAdvance instead of a real sleep.
    FakeAdvance(dwMilliseconds);
}

// Runs the space-separated operations on a controller of the model, opened on COM1; returns the results
// ("1", "0", or "-" for Stop) and fills the frames written, in order.
std::string RunOperations(FakeSerialLine& line, int nModel, BYTE byAddress, const std::string& strOps,
                          std::vector<std::string>* pFrames)
{
    std::string strResults;
    {
        // The scope covers only this block, so the controller is created, run and destroyed while
        // the fake line is in place.
        CFakeSerialScope scope(&line);
        CCameraCtrl* pCtrl = CreateCameraCtrl(nModel, byAddress, NULL);
        // A NULL controller fails the case and returns empty results, so the caller's result
        // comparison fails too.
        EXPECT_NE(nullptr, pCtrl);
        if (!pCtrl)
            return strResults;
        // Only TAC is given the fake wait.
        if (CCameraTac* pTac = dynamic_cast<CCameraTac*>(pCtrl))
            pTac->SetWait(FakeWait);
        // OpenPort's result is not checked: models that swallow a port error still return TRUE,
        // and the frame checks show the outcome.
        pCtrl->OpenPort(1);
        std::istringstream ops(strOps);
        std::string op;
        while (ops >> op)
        {
            // -1 is neither TRUE nor FALSE, so it marks Stop, which returns nothing, and prints as
            // "-"; an unknown name also leaves it at -1 after failing the test.
            BOOL bResult = -1;
            if (op == "PanLeft")
                bResult = pCtrl->PanLeft();
            else if (op == "PanRight")
                bResult = pCtrl->PanRight();
            else if (op == "TiltUp")
                bResult = pCtrl->TiltUp();
            else if (op == "TiltDown")
                bResult = pCtrl->TiltDown();
            else if (op == "ZoomWide")
                bResult = pCtrl->ZoomWide();
            else if (op == "ZoomTele")
                bResult = pCtrl->ZoomTele();
            else if (op == "Stop")
                pCtrl->Stop();
            else
                ADD_FAILURE() << "unknown operation " << op;
            // Results are joined by single spaces to match pszResults, as in "1 0 -".
            if (!strResults.empty())
                strResults += " ";
            strResults += bResult == -1 ? "-" : bResult ? "1" : "0";
        }
        // Frames before the controller goes (TAC sends a Stop then; checked on its own).
        for (const Bytes& frame : line.writes)
            pFrames->push_back(HexOf(frame));
        // Destroying here, still inside the scope, lets TAC's closing Stop reach the fake line
        // after the frames were taken.
        DestroyCameraCtrl(&pCtrl);
    }
    return strResults;
}

std::string Joined(const std::vector<std::string>& frames)
{
    std::string text;
    for (const std::string& frame : frames)
        text += (text.empty() ? "" : " | ") + frame;
    return text;
}

// One run: the model and address given to the factory, the space-separated operations, the results
// RunOperations must return and the frames it must collect.
struct FrameCase
{
    int nModel;
    BYTE byAddress; // as the device dialog passes it to the factory
    const char* pszOps;
    const char* pszResults;
    const char* pszFrames; // every frame written, in order, separated by " | "
};

// From the models' frame tables: each operation from idle, then Stop.
const FrameCase FRAME_CASES[] = {
    {PELCO_D, 0, "PanLeft Stop", "1 -", "FF 01 00 04 20 00 25 | FF 01 00 00 00 00 01"},
    {PELCO_D, 0, "PanRight Stop", "1 -", "FF 01 00 02 20 00 23 | FF 01 00 00 00 00 01"},
    {PELCO_D, 0, "TiltUp Stop", "1 -", "FF 01 00 08 10 10 29 | FF 01 00 00 00 00 01"},
    {PELCO_D, 0, "TiltDown Stop", "1 -", "FF 01 00 10 10 10 31 | FF 01 00 00 00 00 01"},
    {PELCO_D, 0, "ZoomWide Stop", "1 -", "FF 01 00 40 0A 0A 55 | FF 01 00 00 00 00 01"},
    {PELCO_D, 0, "ZoomTele Stop", "1 -", "FF 01 00 20 0A 0A 35 | FF 01 00 00 00 00 01"},
    {PELCO_SD, 3, "PanLeft Stop", "1 -", "FF 03 00 04 20 00 27 | FF 03 00 00 00 00 03"},
    {PELCO_SD, 3, "PanRight Stop", "1 -", "FF 03 00 02 20 00 25 | FF 03 00 00 00 00 03"},
    {PELCO_SD, 3, "TiltUp Stop", "1 -", "FF 03 00 08 10 10 2B | FF 03 00 00 00 00 03"},
    {PELCO_SD, 3, "TiltDown Stop", "1 -", "FF 03 00 10 10 10 33 | FF 03 00 00 00 00 03"},
    {PELCO_SD, 3, "ZoomWide Stop", "1 -", "FF 03 00 40 0A 0A 57 | FF 03 00 00 00 00 03"},
    {PELCO_SD, 3, "ZoomTele Stop", "1 -", "FF 03 00 20 0A 0A 37 | FF 03 00 00 00 00 03"},
    {PELCO_P, 1, "PanLeft Stop", "1 -", "A0 01 00 04 10 00 AF 1A | A0 01 00 00 00 00 AF 0E"},
    {PELCO_P, 1, "PanRight Stop", "1 -", "A0 01 00 02 10 00 AF 1C | A0 01 00 00 00 00 AF 0E"},
    {PELCO_P, 1, "TiltUp Stop", "1 -", "A0 01 00 08 00 30 AF 36 | A0 01 00 00 00 00 AF 0E"},
    {PELCO_P, 1, "TiltDown Stop", "1 -", "A0 01 00 10 00 30 AF 2E | A0 01 00 00 00 00 AF 0E"},
    {PELCO_P, 1, "ZoomWide Stop", "1 -", "A0 01 00 40 00 00 AF 4E | A0 01 00 00 00 00 AF 0E"},
    {PELCO_P, 1, "ZoomTele Stop", "1 -", "A0 01 00 20 00 00 AF 2E | A0 01 00 00 00 00 AF 0E"},
    {PELCO_P1, 3, "PanLeft Stop", "1 -", "A0 03 00 08 10 00 AF 14 | A0 03 00 00 00 00 AF 0C"},
    {PELCO_P1, 3, "PanRight Stop", "1 -", "A0 03 00 10 10 00 AF 0C | A0 03 00 00 00 00 AF 0C"},
    {PELCO_P1, 3, "TiltUp Stop", "1 -", "A0 03 10 00 00 30 AF 2C | A0 03 00 00 00 00 AF 0C"},
    {PELCO_P1, 3, "TiltDown Stop", "1 -", "A0 03 40 00 00 30 AF 7C | A0 03 00 00 00 00 AF 0C"},
    {PELCO_P1, 3, "ZoomWide Stop", "1 -", "A0 03 00 40 00 00 AF 4C | A0 03 00 00 00 00 AF 0C"},
    {PELCO_P1, 3, "ZoomTele Stop", "1 -", "A0 03 00 20 00 00 AF 2C | A0 03 00 00 00 00 AF 0C"},
    {SONY_EVI, 7, "PanLeft Stop", "1 -", "81 01 06 01 09 10 01 03 FF | 81 01 06 01 10 10 03 03 FF"},
    {SONY_EVI, 7, "PanRight Stop", "1 -", "81 01 06 01 09 10 02 03 FF | 81 01 06 01 10 10 03 03 FF"},
    {SONY_EVI, 7, "TiltUp Stop", "1 -", "81 01 06 01 03 07 03 01 FF | 81 01 06 01 10 10 03 03 FF"},
    {SONY_EVI, 7, "TiltDown Stop", "1 -", "81 01 06 01 03 07 03 02 FF | 81 01 06 01 10 10 03 03 FF"},
    {SONY_EVI, 7, "ZoomWide Stop", "1 -", "81 01 04 07 24 FF | 81 01 04 07 00 FF"},
    {SONY_EVI, 7, "ZoomTele Stop", "1 -", "81 01 04 07 34 FF | 81 01 04 07 00 FF"},
    {VC_C50I, 4, "PanLeft Stop", "1 -",
     "FF 30 30 00 90 30 EF | FF 30 30 00 A0 31 EF | FF 30 30 00 53 32 EF | FF 30 30 00 53 30 EF | FF 30 30 "
     "00 90 31 EF"},
    {VC_C50I, 4, "PanRight Stop", "1 -",
     "FF 30 30 00 90 30 EF | FF 30 30 00 A0 31 EF | FF 30 30 00 53 31 EF | FF 30 30 00 53 30 EF | FF 30 30 "
     "00 90 31 EF"},
    {VC_C50I, 4, "TiltUp Stop", "1 -",
     "FF 30 30 00 90 30 EF | FF 30 30 00 A0 31 EF | FF 30 30 00 53 33 EF | FF 30 30 00 53 30 EF | FF 30 30 "
     "00 90 31 EF"},
    {VC_C50I, 4, "TiltDown Stop", "1 -",
     "FF 30 30 00 90 30 EF | FF 30 30 00 A0 31 EF | FF 30 30 00 53 34 EF | FF 30 30 00 53 30 EF | FF 30 30 "
     "00 90 31 EF"},
    {VC_C50I, 4, "ZoomWide Stop", "1 -",
     "FF 30 30 00 90 30 EF | FF 30 30 00 A0 31 EF | FF 30 30 00 A2 32 EF | FF 30 30 00 A2 30 EF | FF 30 30 "
     "00 90 31 EF"},
    {VC_C50I, 4, "ZoomTele Stop", "1 -",
     "FF 30 30 00 90 30 EF | FF 30 30 00 A0 31 EF | FF 30 30 00 A2 31 EF | FF 30 30 00 A2 30 EF | FF 30 30 "
     "00 90 31 EF"},
    {VIDEOTREC_PWT, 9, "PanLeft Stop", "1 -", "FA 03 00 00 60 00 5D | FA 01 00 00 00 00 7B"},
    {VIDEOTREC_PWT, 9, "PanRight Stop", "1 -", "FA 04 00 00 60 00 5E | FA 01 00 00 00 00 7B"},
    {VIDEOTREC_PWT, 9, "TiltUp Stop", "1 -", "FA 01 00 00 60 00 5B | FA 01 00 00 00 00 7B"},
    {VIDEOTREC_PWT, 9, "TiltDown Stop", "1 -", "FA 02 00 00 60 00 5C | FA 01 00 00 00 00 7B"},
    {VIDEOTREC_PWT, 9, "ZoomWide Stop", "1 -", "FA 0C 00 00 60 00 66 | FA 01 00 00 00 00 7B"},
    {VIDEOTREC_PWT, 9, "ZoomTele Stop", "1 -", "FA 0B 00 00 60 00 65 | FA 01 00 00 00 00 7B"},
    {TAC, 2, "PanLeft", "0", "2A 30 30 36 03 30 30 32 00 35 35"},
    {TAC, 2, "PanRight", "0", "2A 30 30 36 04 30 30 32 00 35 36"},
    {TAC, 2, "TiltUp", "0", "2A 30 30 36 01 32 00 30 30 35 33"},
    {TAC, 2, "TiltDown", "0", "2A 30 30 36 02 32 00 30 30 35 34"},
    {TAC, 2, "ZoomWide", "0", "2A 30 30 37 35 30 32 30 30 42 38"},
    {TAC, 2, "ZoomTele", "0", "2A 30 30 37 35 30 34 30 30 42 41"},
    {TAC, 2, "Stop", "-", "2A 30 30 37 35 30 39 30 30 42 46"},
    // Worked examples.
    {PELCO_D, 1, "TiltDown", "1", "FF 02 00 10 10 10 32"},
    {PELCO_SD, 0, "PanLeft", "1", "FF 00 00 04 20 00 24"},
    {PELCO_P1, 3, "TiltUp", "1", "A0 03 10 00 00 30 AF 2C"},
    {VIDEOTREC_PWT, 0, "Stop", "-", "FA 01 00 00 00 00 7B"},
};

// Lets gtest name a failing parameter by model, address and operations rather than by the struct's
// raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << "model " << c.nModel << " address " << int(c.byAddress) << ": " << c.pszOps;
}

// One fixture serves both instantiations below, the frame tables and the motion rules.
class CameraFrames : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(CameraFrames, WritesTheModelsFrames)
{
    // Each run gets a fresh FakeSerialLine, so frames from one case never reach another.
    const FrameCase& c = GetParam();
    FakeSerialLine line;
    std::vector<std::string> frames;
    EXPECT_EQ(c.pszResults, RunOperations(line, c.nModel, c.byAddress, c.pszOps, &frames));
    EXPECT_EQ(c.pszFrames, Joined(frames)) << "model " << c.nModel << ": " << c.pszOps;
}

// Each FRAME_CASES row sends one operation from idle, then Stop where the row has one; the Pelco D
// rows at address 0 carry 01 as their second byte, one above the dialog's address.
INSTANTIATE_TEST_SUITE_P(EveryModelAndOperation, CameraFrames, ::testing::ValuesIn(FRAME_CASES));

// The motion and zoom rules: a movement of a kind under way refuses another of that kind, Stop sends
// the stop of what is under way, motion stop first.
const FrameCase RULE_CASES[] = {
    {PELCO_D, 0, "PanLeft PanLeft", "1 0", "FF 01 00 04 20 00 25"},
    {PELCO_D, 0, "PanLeft TiltUp", "1 0", "FF 01 00 04 20 00 25"},
    {PELCO_D, 0, "Stop", "-", ""},
    {PELCO_D, 0, "PanLeft ZoomWide ZoomTele Stop", "1 1 0 -",
     "FF 01 00 04 20 00 25 | FF 01 00 40 0A 0A 55 | FF 01 00 00 00 00 01 | FF 01 00 00 00 00 01"},
    {PELCO_D, 0, "PanLeft Stop PanRight", "1 - 1",
     "FF 01 00 04 20 00 25 | FF 01 00 00 00 00 01 | FF 01 00 02 20 00 23"},
    {PELCO_P, 1, "ZoomTele Stop Stop", "1 - -", "A0 01 00 20 00 00 AF 2E | A0 01 00 00 00 00 AF 0E"},
    {SONY_EVI, 0, "PanLeft ZoomTele Stop", "1 1 -",
     "81 01 06 01 09 10 01 03 FF | 81 01 04 07 34 FF | 81 01 06 01 10 10 03 03 FF | 81 01 04 07 00 FF"},
    {SONY_EVI, 200, "TiltUp TiltUp", "1 0", "81 01 06 01 03 07 03 01 FF"},
    {VC_C50I, 0, "Stop", "-", "FF 30 30 00 90 31 EF"},
    {VC_C50I, 0, "PanLeft PanLeft", "1 0",
     "FF 30 30 00 90 30 EF | FF 30 30 00 A0 31 EF | FF 30 30 00 53 32 EF"},
    {VC_C50I, 0, "PanLeft ZoomWide Stop", "1 1 -",
     "FF 30 30 00 90 30 EF | FF 30 30 00 A0 31 EF | FF 30 30 00 53 32 EF | FF 30 30 00 90 30 EF | "
     "FF 30 30 00 A0 31 EF | FF 30 30 00 A2 32 EF | FF 30 30 00 53 30 EF | FF 30 30 00 A2 30 EF | "
     "FF 30 30 00 90 31 EF"},
    {VIDEOTREC_PWT, 0, "TiltUp TiltUp", "1 0", "FA 01 00 00 60 00 5B"},
    {VIDEOTREC_PWT, 0, "PanLeft ZoomWide Stop PanLeft", "1 1 - 1",
     "FA 03 00 00 60 00 5D | FA 0C 00 00 60 00 66 | FA 01 00 00 00 00 7B | FA 03 00 00 60 00 5D"},
    // TAC keeps no flags: every call sends its request.
    {TAC, 0, "PanLeft PanLeft", "0 0", "2A 30 30 36 03 30 30 32 00 35 35 | 2A 30 30 36 03 30 30 32 00 35 35"},
};

// In the Pelco D row "PanLeft ZoomWide ZoomTele Stop", pan and zoom are both accepted since they
// differ in kind, the second zoom is refused, and Stop writes two stop frames, motion first, then
// zoom, which for Pelco D are the same bytes; VC_C50I writes a frame even for a Stop with nothing
// under way, Pelco D none.
INSTANTIATE_TEST_SUITE_P(MotionRules, CameraFrames, ::testing::ValuesIn(RULE_CASES));

// The second byte of the frame carries the address: Pelco D sends the dialog's address plus one (0
// gives 01, 15 gives 10 hex), while Pelco SD, P and P1 send it unchanged.
TEST(CameraFrames, PelcoDAddressesCameraOneAboveTheDialogsAddress)
{
    const struct
    {
        int nModel;
        BYTE byAddress;
        BYTE bySent;
    } cases[] = {
        {PELCO_D, 0, 0x01},   {PELCO_D, 15, 0x10}, {PELCO_SD, 0, 0x00},
        {PELCO_SD, 15, 0x0F}, {PELCO_P, 0, 0x00},  {PELCO_P1, 15, 0x0F},
    };
    for (const auto& c : cases)
    {
        // A fresh line per case, so writes[0] is this case's frame.
        FakeSerialLine line;
        std::vector<std::string> frames;
        RunOperations(line, c.nModel, c.byAddress, "PanRight", &frames);
        // PanRight from idle must write a single frame, so the address is read from that one
        // frame.
        ASSERT_EQ(1u, line.writes.size());
        EXPECT_EQ(c.bySent, line.writes[0][1]) << "model " << c.nModel << " address " << int(c.byAddress);
    }
}

TEST(CameraFrames, VcC50iDropsWhatIsWaitingAfterEachFrame)
{
    FakeSerialLine line;
    // Seven bytes are already waiting before the port is used.
    line.waiting = BytesOf("FE 30 30 00 90 30 EF");
    std::vector<std::string> frames;
    RunOperations(line, VC_C50I, 0, "ZoomWide", &frames);
    // After each frame the controller asks what is waiting and reads all of it, 7 bytes after the
    // first frame and none after the others; the open line shows 9600,n,8,1 with buffer sizes
    // 1024/512.
    const std::vector<std::string> expected = {
        "open 1 9600,n,8,1 1024/512",
        "write FF 30 30 00 90 30 EF",
        "read 7",
        "write FF 30 30 00 A0 31 EF",
        "read 0",
        "write FF 30 30 00 A2 32 EF",
        "read 0",
        "close",
    };
    EXPECT_EQ(expected, line.journal);
    // Nothing may be left waiting once the operation ends.
    EXPECT_TRUE(line.waiting.empty());
}

TEST(CameraFrames, EveryFrameGoesOutInOneWrite)
{
    // A frame split over two writes could be torn apart by another writer or by a time-out.
    const struct
    {
        int nModel;
        size_t nSize;
    } cases[] = {{SONY_EVI, 9}, {TAC, 11}, {VIDEOTREC_PWT, 7}, {PELCO_D, 7}, {VC_C50I, 7}, {PELCO_P, 8}};
    for (const auto& c : cases)
    {
        FakeSerialLine line;
        std::vector<std::string> frames;
        RunOperations(line, c.nModel, 0, "PanLeft", &frames);
        ASSERT_FALSE(line.writes.empty());
        // Only the last write is measured; for VC_C50I, PanLeft writes three frames and the last
        // is the pan frame.
        EXPECT_EQ(c.nSize, line.writes.back().size()) << "model " << c.nModel;
    }
}
} // namespace
