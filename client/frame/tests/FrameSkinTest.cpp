// The skin the room holds at the login: applied when the version is locked to the leader (GLVer 1), taken
// from the own skin and sent by the leader, and the room's skin lock shown as the version lock.
#include <gtest/gtest.h>

#include "DlgConfInfoBar.h"
#include "DlgMainToolbar.h"
#include "DlgMediaPlayer.h"
#include "FrameFixture.h"
#include "SkinConfig.h"
#include "TestFiles.h"

namespace
{
// The configuration INI: skin number 0 ("Skins" "Skin") and the version keys.
std::string Config(const char* pszVersionKeys)
{
    return std::string("[Skins]\r\nSkin=0\r\n[OEMVersion]\r\n") + pszVersionKeys;
}

int IniInt(FrameRoom& room, const char* pszSection, const char* pszKey)
{
    return (int)GetPrivateProfileIntA(pszSection, pszKey, -1, room.m_dir.File("Com.ini").c_str());
}
} // namespace

TEST(FrameSkinTest, AtTheLoginTheRoomsSkinIsAppliedUnderTheVersionLock)
{
    const struct
    {
        const char* pszName;
        const char* pszKeys;   // [OEMVersion]
        const char* pszParams; // the room's skin (1296) and skin lock (1297)
        int nSkin;             // the skin number after the login
    } cases[] = {
        {"room skin 1", "GLVer=1\r\n", "param 1296 01\n", 1},
        {"no room skin", "GLVer=1\r\n", "", 0},
        {"not locked to the leader", "GLVer=0\r\n", "param 1296 01\n", 0},
        {"the leader keeps his own", "GLVer=1\r\nbLeader=1\r\n", "param 1296 01\n", 0},
        {"the leader in a locked room", "GLVer=1\r\nbLeader=1\r\n", "param 1296 01\nparam 1297 01\n", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        {
            FrameRoom room("", std::string(kRoomScript) + c.pszParams, 1, Config(c.pszKeys));
            ASSERT_TRUE(room.m_pFrame != nullptr && room.m_pScript != nullptr);
            EXPECT_EQ(c.nSkin, g_nSkinIndex);
            if (c.nSkin != 0)
            {
                EXPECT_EQ(c.nSkin, IniInt(room, "Skins", "Skin")) << "kept for the next start";
                EXPECT_EQ(c.nSkin, IniInt(room, "OEMVersion", "OEMVer"));
            }
            ASSERT_TRUE(room.Open());
            EXPECT_EQ(c.nSkin, room.m_pFrame->m_pToolbar->GatherMenuState().nSkinIndex);
        }
        g_nSkinIndex = 0;
        LoadSkin();
    }
}

// The room's skin lock (1297) is the main dialog's version lock, which the system menu shows checked.
TEST(FrameSkinTest, TheRoomsSkinLockIsTheVersionLock)
{
    for (const char* pszLock : {"00", "01"})
    {
        SCOPED_TRACE(pszLock);
        FrameRoom room("", std::string(kRoomScript) + "param 1297 " + pszLock + "\n", 1,
                       Config("GLVer=1\r\nbLeader=1\r\n"));
        ASSERT_TRUE(room.Open());
        const BOOL bLocked = pszLock[1] == '1';
        EXPECT_EQ(bLocked, room.m_pFrame->IsVersionLocked());
        CDlgMainToolbar& toolbar = *room.m_pFrame->m_pToolbar;
        BCMenu* pSystem = toolbar.m_menus.Prepare(CToolbarMenus::ENTRY_SYSTEM, toolbar.GatherMenuState());
        ASSERT_NE(nullptr, pSystem);
        const UINT nState = ::GetMenuState(pSystem->GetSafeHmenu(), ID_TB_VERSION_LOCK, MF_BYCOMMAND);
        ASSERT_NE((UINT)-1, nState);
        EXPECT_EQ(bLocked, (nState & MF_CHECKED) != 0);
    }
    g_nSkinIndex = 0;
    LoadSkin();
}

// A skin picked from the menu reloads the pictures of every panel, the info bar and the media page too (the
// info bar kept the old skin's colours under the new toolbar).
TEST(FrameSkinTest, ASkinPickedFromTheMenuReloadsTheInfoBarAndTheMediaPage)
{
    FrameRoom room("", kRoomScript, 1, Config("GLVer=0\r\n"));
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    frame.m_pInfoBar->ClearCalls();
    frame.m_pMediaPlayer->ClearCalls();
    frame.SendMessage(WM_COMMAND, 33011, 0);
    EXPECT_EQ(2, g_nSkinIndex);
    EXPECT_EQ(1, frame.m_pInfoBar->CountCalls("ReloadSkin"));
    EXPECT_EQ(1, frame.m_pMediaPlayer->CountCalls("ReloadSkin"));
    g_nSkinIndex = 0;
    LoadSkin();
}
