// The toolbar tests' environment: UI font, program paths, skin 0 and the English language file.
#include "ToolbarTestEnv.h"

#include <gtest/gtest.h>

#include "LangText.h"
#include "SkinConfig.h"
#include "UIFont.h"

namespace
{
// Runs once around the whole test program, because it is registered at namespace scope through
// AddGlobalTestEnvironment.
class ToolbarEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        CreateUIFont();
        InitAppPaths();
        char szTemp[MAX_PATH];
        GetTempPathA(MAX_PATH, szTemp);
        // A per-process name keeps test runs from sharing one INI; for example, process 4242 gets
        // maintoolbar_gui_4242.ini in the temp folder.
        m_strConfig.Format("%smaintoolbar_gui_%lu.ini", szTemp, GetCurrentProcessId());
        g_strConfigIni = m_strConfig;
        // g_strConfigIni must already be set here, because UseTestSkin writes the skin number into
        // that file.
        UseTestSkin(0);
        g_strLangFile = g_strAppDir + "Language\\English.ini";
    }
    void TearDown() override
    {
        FreeSkinModule();
        DeleteFileA(m_strConfig);
    }
    CString m_strConfig;
};

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new ToolbarEnvironment);
} // namespace

void UseTestSkin(int nSkin)
{
    CString str;
    str.Format("%d", nSkin);
    WritePrivateProfileStringA("Skins", "Skin", str, g_strConfigIni);
    LoadSkin();
}
