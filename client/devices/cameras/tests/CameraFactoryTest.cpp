// The camera model table, the model names and the factory.
#include "CameraFactory.h"
#include "CameraPelcoD.h"
#include "CameraPelcoP.h"
#include "CameraPelcoP1.h"
#include "CameraPelcoSd.h"
#include "CameraSonyEvi.h"
#include "CameraSu301p.h"
#include "CameraSu320.h"
#include "CameraTac.h"
#include "CameraVcC50i.h"
#include "CameraVideotrecPwt.h"
#include "FakeSerialPort.h"

#include <gtest/gtest.h>

#include <string.h>
#include <typeinfo>

namespace
{
// Each row's nType must equal its row number, since that number is the index the factory and
// GetCameraModelName take; the size check pins a row at 36 bytes, a 4-byte int followed by the
// 32-byte name with no padding.
TEST(CameraModels, TableHoldsTheTenModelsInOrder)
{
    const char* names[] = {"SONY_EVI", "SU_320",  "SU_301P", "TAC",      "VIDEOTREC_PWT",
                           "PELCO_D",  "VC_C50i", "PELCO_P", "PELCO_P1", "PELCO_SD"};
    ASSERT_EQ(10, GetCameraModelCount());
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(i, CameraModelTable[i].nType);
        EXPECT_STREQ(names[i], CameraModelTable[i].szName);
    }
    EXPECT_EQ(4 + 32u, sizeof(CameraModelInfo));
}

// Each case gives index, buffer size, the expected return and the buffer text afterwards; for
// index 0 the 8-character "SONY_EVI" needs 9 bytes, so size 8 returns 0 and size 9 returns 8,
// while size 0, index 10 and index -1 all return 0.
TEST(CameraModels, NameNeedsRoomForItsTerminator)
{
    const struct
    {
        int nIndex;
        unsigned int nSize;
        int nResult;
        const char* pszBuffer; // afterwards
    } cases[] = {
        {0, 8, 0, "untouched"},  // "SONY_EVI" is 8 characters: no room for the NUL
        {0, 9, 8, "SONY_EVI"},   // one byte more
        {4, 13, 0, "untouched"}, // "VIDEOTREC_PWT"
        {4, 14, 13, "VIDEOTREC_PWT"}, {3, 64, 3, "TAC"},
        {9, 0, 0, "untouched"},       {10, 64, 0, "untouched"}, // past the table: the dialog's list ends here
        {-1, 64, 0, "untouched"},
    };
    for (const auto& c : cases)
    {
        char szBuffer[64];
        // The buffer starts as "untouched", with its NUL at byte 9 and 'x' from byte 10 on, so any
        // call that wrote a longer text would show at byte 10.
        memset(szBuffer, 'x', sizeof(szBuffer));
        strcpy(szBuffer, "untouched");
        EXPECT_EQ(c.nResult, GetCameraModelName(c.nIndex, szBuffer, c.nSize)) << c.nIndex << "/" << c.nSize;
        EXPECT_STREQ(c.pszBuffer, szBuffer) << c.nIndex << "/" << c.nSize;
        if (c.nResult == 0)
        {
            // A refused call must not have written past the preset text either.
            EXPECT_EQ('x', szBuffer[10]);
        }
    }
}

TEST(CameraModels, DialogListStopsAtTheFirstEmptyName)
{
    int nRows = 0;
    char szName[32];
    // Counting stops at the first 0 return, the way a list of names would be filled; matching the
    // count means no model in range has an empty name and the first index past the table yields 0.
    while (GetCameraModelName(nRows, szName, sizeof(szName)) > 0)
        ++nRows;
    EXPECT_EQ(GetCameraModelCount(), nRows);
}

TEST(CameraFactory, IndexChoosesTheControllerClass)
{
    FakeSerialLine line;
    // The scope puts the fake line in place for the controllers made below while it lives.
    CFakeSerialScope scope(&line);
    const std::type_info* classes[] = {
        &typeid(CCameraSonyEvi),      &typeid(CCameraSu320),   &typeid(CCameraSu301p), &typeid(CCameraTac),
        &typeid(CCameraVideotrecPwt), &typeid(CCameraPelcoD),  &typeid(CCameraVcC50i), &typeid(CCameraPelcoP),
        &typeid(CCameraPelcoP1),      &typeid(CCameraPelcoSd),
    };
    for (int i = 0; i < 10; ++i)
    {
        CCameraCtrl* pCtrl = CreateCameraCtrl(i, 0, NULL);
        ASSERT_NE(nullptr, pCtrl) << i;
        // typeid of the dereferenced pointer gives the controller's dynamic class, so index i must
        // make exactly the i-th class listed.
        EXPECT_EQ(*classes[i], typeid(*pCtrl)) << i;
        EXPECT_NE(nullptr, dynamic_cast<CCameraCtrlBase*>(pCtrl)) << i;
        DestroyCameraCtrl(&pCtrl);
        EXPECT_EQ(nullptr, pCtrl);
    }
    // Indices just past either end and far outside the table all give NULL.
    for (int nIndex : {10, -1, 11, 100, -100})
        EXPECT_EQ(nullptr, CreateCameraCtrl(nIndex, 0, NULL)) << nIndex;
}

TEST(CameraFactory, FailedCreateYieldsNoControllerAndLeaksNothing)
{
    FakeSerialLine line;
    // With port creation failing, every serial model yields NULL while models 1 and 2 are still
    // made; no frame may reach the line either way.
    line.bCreateFails = true;
    CFakeSerialScope scope(&line);
    for (int nIndex : {0, 3, 4, 5, 6, 7, 8, 9})
        EXPECT_EQ(nullptr, CreateCameraCtrl(nIndex, 0, NULL)) << nIndex;
    // The models driven through maker libraries need no port.
    for (int nIndex : {1, 2})
    {
        CCameraCtrl* pCtrl = CreateCameraCtrl(nIndex, 0, NULL);
        EXPECT_NE(nullptr, pCtrl) << nIndex;
        DestroyCameraCtrl(&pCtrl);
    }
    EXPECT_TRUE(line.writes.empty());
}

TEST(CameraFactory, DestroyAcceptsNothingToDestroy)
{
    DestroyCameraCtrl(NULL);
    CCameraCtrl* pCtrl = NULL;
    DestroyCameraCtrl(&pCtrl);
    EXPECT_EQ(nullptr, pCtrl);
}

TEST(CameraFactory, AddressReachesTheController)
{
    FakeSerialLine line;
    CFakeSerialScope scope(&line);
    const struct
    {
        int nIndex;
        BYTE byAddress;
        BYTE byStored;
    } cases[] = {{5, 0, 1}, {5, 7, 8}, {7, 0, 0}, {8, 7, 7}, {9, 7, 7}};
    for (const auto& c : cases)
    {
        CCameraCtrl* pCtrl = CreateCameraCtrl(c.nIndex, c.byAddress, NULL);
        CPelcoCameraCtrl* pPelco = dynamic_cast<CPelcoCameraCtrl*>(pCtrl);
        ASSERT_NE(nullptr, pPelco);
        EXPECT_EQ(c.byStored, pPelco->GetAddress()) << c.nIndex;
        DestroyCameraCtrl(&pCtrl);
    }
}

TEST(CameraCtrlBase, DefaultsAcceptEverythingAndSendNothing)
{
    // The base controller alone: port -1 before and after OpenPort(2), rate 9600 until set, and
    // every command accepted.
    CCameraCtrlBase ctrl;
    EXPECT_EQ(-1, ctrl.GetPort());
    EXPECT_EQ(9600, ctrl.GetBaudRate());
    ctrl.SetBaudRate(4800);
    EXPECT_EQ(4800, ctrl.GetBaudRate());
    EXPECT_TRUE(ctrl.Create(NULL));
    EXPECT_TRUE(ctrl.OpenPort(2));
    EXPECT_EQ(-1, ctrl.GetPort());
    EXPECT_TRUE(ctrl.PanLeft());
    EXPECT_TRUE(ctrl.PanLeft());
    EXPECT_TRUE(ctrl.PanRight());
    EXPECT_TRUE(ctrl.TiltUp());
    EXPECT_TRUE(ctrl.TiltDown());
    EXPECT_TRUE(ctrl.ZoomWide());
    EXPECT_TRUE(ctrl.ZoomTele());
    ctrl.Stop();
    ctrl.ClosePort();
}

TEST(CameraMakerModels, WithoutTheMakersLibraryPanAndTiltAreRefused)
{
    // Neither maker library lies in the program directory or the system directory.
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("CDll.dll"));
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("CDLL_301P.dll"));
    for (int nIndex : {1, 2})
    {
        CCameraCtrl* pCtrl = CreateCameraCtrl(nIndex, 5, NULL);
        ASSERT_NE(nullptr, pCtrl);
        // Opening succeeds even without the maker libraries; only pan and tilt are refused, while
        // zoom returns TRUE.
        EXPECT_TRUE(pCtrl->OpenPort(1));
        EXPECT_FALSE(pCtrl->PanLeft()) << nIndex;
        EXPECT_FALSE(pCtrl->PanRight()) << nIndex;
        EXPECT_FALSE(pCtrl->TiltUp()) << nIndex;
        EXPECT_FALSE(pCtrl->TiltDown()) << nIndex;
        EXPECT_TRUE(pCtrl->ZoomWide()) << nIndex;
        EXPECT_TRUE(pCtrl->ZoomTele()) << nIndex;
        pCtrl->Stop();
        DestroyCameraCtrl(&pCtrl);
    }
}
} // namespace
