// How the serial camera models open and close their port.
#include "CameraFactory.h"
#include "CameraTac.h"
#include "FakeSerialPort.h"

#include <gtest/gtest.h>

namespace
{
// Members are built in order, the line before the scope that is given its address, and the
// destructor body frees the controller before either goes, so its port closes while the fake is
// still in place.
class CameraPort : public ::testing::Test
{
protected:
    CameraPort() : m_scope(&m_line) {}
    ~CameraPort() override { DestroyCameraCtrl(&m_pCtrl); }

    CCameraCtrl* Make(int nModel)
    {
        // Kept in m_pCtrl so the destructor frees it even when an assertion ends the test early.
        m_pCtrl = CreateCameraCtrl(nModel, 0, NULL);
        EXPECT_NE(nullptr, m_pCtrl);
        if (CCameraTac* pTac = dynamic_cast<CCameraTac*>(m_pCtrl))
            pTac->SetWait([](DWORD dwMs) { FakeAdvance(dwMs); });
        return m_pCtrl;
    }
    // NULL for a controller not derived from CSerialCameraCtrl.
    CSerialCameraCtrl* Serial() { return dynamic_cast<CSerialCameraCtrl*>(m_pCtrl); }

    FakeSerialLine m_line;
    CFakeSerialScope m_scope;
    CCameraCtrl* m_pCtrl = NULL;
};

TEST_F(CameraPort, StoredRateModelsOpenAtTheRateSetBeforehand)
{
    for (int nModel : {0, 5, 7, 8, 9})
    {
        m_line.journal.clear();
        CCameraCtrl* pCtrl = Make(nModel);
        // The rate set before OpenPort(2) shows in the open line for models 0, 5, 7, 8 and 9.
        pCtrl->SetBaudRate(4800);
        EXPECT_TRUE(pCtrl->OpenPort(2));
        EXPECT_EQ(std::vector<std::string>{"open 2 4800,n,8,1 1024/512"}, m_line.journal) << nModel;
        EXPECT_TRUE(Serial()->IsPortOpenFlag());
        DestroyCameraCtrl(&m_pCtrl);
    }
}

TEST_F(CameraPort, StartRates)
{
    // All models open at 9600 except Pelco SD (9) at 2400; TAC (3) passes its settings with
    // blanks, "9600, n , 8, 1", with 512-byte buffers both ways and XON/XOFF.
    const struct
    {
        int nModel;
        const char* pszOpen;
    } cases[] = {
        {0, "open 1 9600,n,8,1 1024/512"}, {5, "open 1 9600,n,8,1 1024/512"},
        {7, "open 1 9600,n,8,1 1024/512"}, {8, "open 1 9600,n,8,1 1024/512"},
        {9, "open 1 2400,n,8,1 1024/512"}, {6, "open 1 9600,n,8,1 1024/512"},
        {4, "open 1 9600,n,8,1 1024/512"}, {3, "open 1 9600, n , 8, 1 512/512 xon"},
    };
    for (const auto& c : cases)
    {
        m_line.journal.clear();
        Make(c.nModel)->OpenPort(1);
        EXPECT_EQ(std::vector<std::string>{c.pszOpen}, m_line.journal) << c.nModel;
        DestroyCameraCtrl(&m_pCtrl);
    }
}

TEST_F(CameraPort, FixedRateModelsIgnoreTheStoredRate)
{
    for (int nModel : {3, 4, 6})
    {
        m_line.journal.clear();
        CCameraCtrl* pCtrl = Make(nModel);
        // Models 3, 4 and 6 open at 9600 even after SetBaudRate(2400).
        pCtrl->SetBaudRate(2400);
        pCtrl->OpenPort(4);
        ASSERT_EQ(1u, m_line.journal.size());
        EXPECT_EQ(0u, m_line.journal[0].find("open 4 9600,")) << nModel;
        DestroyCameraCtrl(&m_pCtrl);
    }
}

TEST_F(CameraPort, SamePortOrOneOutsideOneToFourKeepsTheOpenPort)
{
    for (int nModel : {0, 3, 4, 5, 6, 7, 8, 9})
    {
        CCameraCtrl* pCtrl = Make(nModel);
        EXPECT_TRUE(pCtrl->OpenPort(2));
        m_line.journal.clear();
        // Port 2 again, or 5, 0 or -1 outside COM1-COM4, returns TRUE without touching the line,
        // and GetPort stays 2.
        for (int nPort : {2, 5, 0, -1})
            EXPECT_TRUE(pCtrl->OpenPort(nPort)) << nModel << " port " << nPort;
        EXPECT_TRUE(m_line.journal.empty()) << nModel;
        EXPECT_EQ(2, dynamic_cast<CCameraCtrlBase*>(pCtrl)->GetPort());
        DestroyCameraCtrl(&m_pCtrl);
    }
}

TEST_F(CameraPort, AnotherPortClosesTheOldOneFirst)
{
    for (int nModel : {0, 3, 4, 5, 6, 7, 8, 9})
    {
        CCameraCtrl* pCtrl = Make(nModel);
        pCtrl->OpenPort(1);
        m_line.journal.clear();
        // Moving from port 1 to 3 journals a close, then an open of 3.
        EXPECT_TRUE(pCtrl->OpenPort(3));
        ASSERT_EQ(2u, m_line.journal.size()) << nModel;
        EXPECT_EQ("close", m_line.journal[0]);
        EXPECT_EQ(0u, m_line.journal[1].find("open 3 ")) << nModel;
        EXPECT_EQ(3, dynamic_cast<CCameraCtrlBase*>(pCtrl)->GetPort());
        DestroyCameraCtrl(&m_pCtrl);
    }
}

TEST_F(CameraPort, PortErrorIsSwallowedAndFramesAreLost)
{
    // Port 3 fails to open: models 0, 4, 5 and 6 still return TRUE, leave the open flag clear,
    // accept PanLeft and write nothing, while the journal records the failed attempt.
    m_line.missingPorts = {3};
    for (int nModel : {0, 4, 5, 6})
    {
        m_line.journal.clear();
        CCameraCtrl* pCtrl = Make(nModel);
        EXPECT_TRUE(pCtrl->OpenPort(3)) << nModel;
        EXPECT_FALSE(Serial()->IsPortOpenFlag());
        EXPECT_TRUE(pCtrl->PanLeft()) << nModel;
        pCtrl->Stop();
        EXPECT_TRUE(m_line.writes.empty());
        EXPECT_EQ("open 3 ", m_line.journal[0].substr(0, 7));
        EXPECT_NE(std::string::npos, m_line.journal[0].find("failed"));
        DestroyCameraCtrl(&m_pCtrl);
    }
    // TAC alone reports the failed open.
    EXPECT_FALSE(Make(3)->OpenPort(3));
}

TEST_F(CameraPort, FailedReopenLetsTheSamePortBeTriedAgain)
{
    // The open port 1 is closed before port 3 fails; the port flag must not claim a port is open, or
    // the next OpenPort(3) would do nothing and every frame would be lost.
    CCameraCtrl* pCtrl = Make(5);
    pCtrl->OpenPort(1);
    m_line.missingPorts = {3};
    // Port 1 is closed, then port 3 fails; OpenPort still returns TRUE.
    EXPECT_TRUE(pCtrl->OpenPort(3));
    EXPECT_FALSE(Serial()->IsPortOpenFlag());
    m_line.missingPorts.clear();
    m_line.journal.clear();
    // With the port back, the same call opens port 3 and frames reach it.
    EXPECT_TRUE(pCtrl->OpenPort(3));
    EXPECT_EQ(std::vector<std::string>{"open 3 9600,n,8,1 1024/512"}, m_line.journal);
    EXPECT_TRUE(pCtrl->PanLeft());
    EXPECT_EQ(1u, m_line.writes.size());
}

TEST_F(CameraPort, EveryModelTriesAPortThatFailedToOpenAgain)
{
    // A port in use or missing at the first command may be there at the next: every serial model opens
    // it again instead of taking the failed port for the open one.
    for (int nModel : {0, 3, 4, 5, 6, 7, 8, 9})
    {
        // Port 2 is missing only for the first OpenPort.
        m_line.missingPorts = {2};
        CCameraCtrl* pCtrl = Make(nModel);
        pCtrl->OpenPort(2);
        m_line.missingPorts.clear();
        m_line.journal.clear();
        m_line.writes.clear();
        EXPECT_TRUE(pCtrl->OpenPort(2)) << nModel;
        ASSERT_EQ(1u, m_line.journal.size()) << nModel;
        EXPECT_EQ(0u, m_line.journal[0].find("open 2 ")) << nModel;
        EXPECT_EQ(std::string::npos, m_line.journal[0].find("failed")) << nModel;
        pCtrl->PanLeft();
        EXPECT_FALSE(m_line.writes.empty()) << nModel << ": frames reach the reopened port";
        pCtrl->Stop();

        // Once open, the same port is left alone.
        m_line.journal.clear();
        EXPECT_TRUE(pCtrl->OpenPort(2)) << nModel;
        EXPECT_TRUE(m_line.JournalOf("open").empty()) << nModel;
        DestroyCameraCtrl(&m_pCtrl);
    }
}

TEST_F(CameraPort, ClosePortClosesOnlyForStoredRateModels)
{
    const struct
    {
        int nModel;
        bool bCloses;
    } cases[] = {{0, true}, {5, true}, {7, true}, {8, true}, {9, true}, {3, false}, {4, false}, {6, false}};
    for (const auto& c : cases)
    {
        CCameraCtrl* pCtrl = Make(c.nModel);
        pCtrl->OpenPort(1);
        m_line.journal.clear();
        pCtrl->ClosePort();
        EXPECT_EQ(c.bCloses ? std::vector<std::string>{"close"} : std::vector<std::string>{}, m_line.journal)
            << c.nModel;
        pCtrl->ClosePort(); // a second close finds the port closed
        EXPECT_EQ(c.bCloses ? 1u : 0u, m_line.journal.size());
        DestroyCameraCtrl(&m_pCtrl);
    }
}

TEST_F(CameraPort, DestroyingAControllerClosesItsPort)
{
    for (int nModel : {0, 3, 4, 5, 6, 7, 8, 9})
    {
        m_line.journal.clear();
        // The fake line counts port objects destroyed; destroying the controller must close and
        // destroy exactly one.
        int nDestroyed = m_line.nPortsDestroyed;
        Make(nModel)->OpenPort(1);
        DestroyCameraCtrl(&m_pCtrl);
        ASSERT_FALSE(m_line.journal.empty());
        EXPECT_EQ("close", m_line.journal.back()) << nModel;
        EXPECT_EQ(nDestroyed + 1, m_line.nPortsDestroyed);
    }
}

TEST_F(CameraPort, TacSendsStopBeforeItsPortCloses)
{
    Make(3)->OpenPort(1);
    m_line.journal.clear();
    DestroyCameraCtrl(&m_pCtrl);
    // TAC writes its stop frame on destruction, so exactly two entries: the write, then the close.
    ASSERT_EQ(2u, m_line.journal.size());
    EXPECT_EQ("write 2A 30 30 37 35 30 39 30 30 42 46", m_line.journal[0]);
    EXPECT_EQ("close", m_line.journal[1]);
}
} // namespace
