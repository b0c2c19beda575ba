// The video window's files: snapshots named after users (hostile names stay in the folder, numbering, the
// prompt) and the local recording's entry points (folder, recorder, pictures, red mark, stop).
#include "VideoWindowTestSupport.h"

#include <algorithm>
#include <string>
#include "LangText.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "PromptDlg.h"
#include "ScopedModalHook.h"
#include "TempDir.h"

namespace
{
bool Exists(const std::string& strPath)
{
    return GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names of the entries of a folder (without "." and "..").
std::vector<std::string> Entries(const std::string& strFolder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((strFolder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        std::string s = fd.cFileName;
        if (s != "." && s != "..")
            names.push_back(s);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

// Answers every prompt with OK and keeps its style and message.
struct PromptCatcher
{
    std::vector<int> styles;
    std::vector<std::string> messages;
    ScopedModalHook hook{[this](const AFX_MODAL_REQUEST* p, INT_PTR* pn) {
        if (p->nStage != afxModalBefore)
            return FALSE;
        if (p->nIDTemplate == IDD_PROMPT && p->pWnd)
        {
            CPromptDlg* pDlg = static_cast<CPromptDlg*>(p->pWnd);
            styles.push_back(pDlg->m_nStyle);
            messages.push_back((LPCSTR)pDlg->m_strMessage);
        }
        *pn = IDOK;
        return TRUE;
    }};
};
} // namespace

class VideoWindowFilesTest : public VideoWindowFixture
{
protected:
    void SetUp() override
    {
        VideoWindowFixture::SetUp();
        m_strPhotos = m_dir.File("photos");
        CreateDirectoryA(m_strPhotos.c_str(), NULL);
        m_host.m_strPhotoPath = m_strPhotos.c_str();
        m_host.m_strRecordPath = m_dir.File("records").c_str();
    }
    TempDir m_dir{"videowindow"};
    std::string m_strPhotos;
};

TEST_F(VideoWindowFilesTest, SnapshotWithAHostileUserNameStaysInItsFolder)
{
    ShowMedia(811, "whatever");
    PromptCatcher prompts;
    for (const char* pszName : {"..\\..\\evil", "../up", "C:\\Windows\\x", "CON", "sub\\dir\\name", "a:b*?<>|\""})
    {
        m_host.m_strUserName = pszName;
        Command(ID_VIDEO_SNAPSHOT);
    }
    // Every file is in the snapshot folder, nothing beside it or above it.
    std::vector<std::string> expected = {"___.._evil.bmp", "___up.bmp", "C__Windows_x.bmp", "_CON.bmp",
                                         "sub_dir_name.bmp", "a_b______.bmp"};
    std::vector<std::string> found = Entries(m_strPhotos);
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, found);
    std::vector<std::string> top = Entries(m_dir.Path());
    EXPECT_EQ(std::vector<std::string>{"photos"}, top);
    EXPECT_FALSE(Exists(m_dir.Path() + "\\..\\evil.bmp"));
    // The user asked for is the media id's user (channel bits cleared); each save was announced.
    EXPECT_EQ("name 808", m_host.m_journal.front());
    ASSERT_EQ(6u, prompts.messages.size());
    EXPECT_EQ(std::string((LPCSTR)GetLangString("IDS_SAVEPHOTOINFO")) + m_strPhotos + "\\___.._evil.bmp",
              prompts.messages[0]);
    // What was written is the engine's picture, a BMP file.
    std::string strData;
    FILE* f = fopen((m_strPhotos + "\\___up.bmp").c_str(), "rb");
    ASSERT_NE(nullptr, f);
    char sz[2] = {0, 0};
    fread(sz, 1, 2, f);
    fclose(f);
    EXPECT_EQ('B', sz[0]);
    EXPECT_EQ('M', sz[1]);
}

TEST_F(VideoWindowFilesTest, SnapshotsAreNumberedAndPromptByFullScreenState)
{
    ShowMedia(808, "Alice");
    m_host.m_strUserName = "Alice";
    // A folder given with trailing backslashes still gets single ones.
    m_host.m_strPhotoPath = (m_strPhotos + "\\\\").c_str();
    PromptCatcher prompts;
    EXPECT_STREQ((m_strPhotos + "\\Alice.bmp").c_str(), (LPCSTR)m_pWnd->TakeSnapshot());
    EXPECT_STREQ((m_strPhotos + "\\Alice_1.bmp").c_str(), (LPCSTR)m_pWnd->TakeSnapshot());
    m_host.m_bFullScreen = TRUE;
    EXPECT_STREQ((m_strPhotos + "\\Alice_2.bmp").c_str(), (LPCSTR)m_pWnd->TakeSnapshot());
    std::vector<int> expected = {PROMPT_OPENPHOTOS, PROMPT_OPENPHOTOS, PROMPT_OK};
    EXPECT_EQ(expected, prompts.styles);
    // A gap is filled first.
    DeleteFileA((m_strPhotos + "\\Alice_1.bmp").c_str());
    EXPECT_STREQ((m_strPhotos + "\\Alice_1.bmp").c_str(), (LPCSTR)m_pWnd->TakeSnapshot());
}

TEST_F(VideoWindowFilesTest, SnapshotIsSilentWithoutFolderPictureOrName)
{
    PromptCatcher prompts;
    // No picture yet: a renderer attached but nothing arrived.
    CFakeRenderer renderer;
    m_pWnd->SetMediaId(808);
    m_pWnd->AttachRenderer(&renderer);
    EXPECT_STREQ("", (LPCSTR)m_pWnd->TakeSnapshot());
    EXPECT_TRUE(renderer.m_journal.empty());
    // A picture, but the renderer refuses to save.
    m_pWnd->SendMessage(WM_VIDEO_RECEIVED);
    EXPECT_STREQ("", (LPCSTR)m_pWnd->TakeSnapshot());
    ASSERT_EQ(1u, renderer.m_journal.size());
    EXPECT_EQ("snapshot " + m_strPhotos + "\\Bob.bmp", renderer.m_journal[0]);
    // Unknown user, no folder.
    m_host.m_strUserName = "";
    EXPECT_STREQ("", (LPCSTR)m_pWnd->TakeSnapshot());
    m_host.m_strUserName = "Bob";
    m_host.m_strPhotoPath = "";
    EXPECT_STREQ("", (LPCSTR)m_pWnd->TakeSnapshot());
    EXPECT_EQ(1u, renderer.m_journal.size());
    EXPECT_TRUE(prompts.styles.empty());
    EXPECT_TRUE(Entries(m_strPhotos).empty());
    m_pWnd->SetMediaId(0);
}

TEST_F(VideoWindowFilesTest, LocalRecordingFeedsTheRecorderAndShowsTheRedMark)
{
    ShowMedia(808, "../Bob-2");
    Command(ID_VIDEO_LOCALRECORD);
    ASSERT_TRUE(m_pWnd->IsLocalRecording());
    CFakeRecorder* pRecorder = m_host.m_pRecorder;
    ASSERT_NE(nullptr, pRecorder);
    // The recordings folder is made; the title names one folder inside it.
    EXPECT_TRUE(Exists(m_dir.File("records")));
    EXPECT_EQ(m_dir.File("records") + "\\___Bob-2", pRecorder->m_strFolder);
    BITMAPINFOHEADER bih;
    m_pWnd->GetRenderer()->GetVideoFormat(&bih);
    EXPECT_EQ("start " + std::to_string(bih.biWidth) + "x" + std::to_string(bih.biHeight), pRecorder->m_journal[0]);
    // Pictures reach the recorder, with the recorder as context.
    ASSERT_TRUE(PumpUntil([pRecorder] { return pRecorder->Frames() >= 2; }, 5000));
    EXPECT_TRUE(pRecorder->m_bContextWasSelf);
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(m_pWnd->m_hWnd, m_cx - 12, 12) == RGB(255, 0, 0); }, 5000))
        << "red mark";
    ASSERT_TRUE(m_pWnd->BuildContextMenu());
    EXPECT_TRUE(m_pWnd->GetContextMenu().GetMenuState(ID_VIDEO_LOCALRECORD, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(m_pWnd->GetContextMenu().GetMenuState(ID_VIDEO_CYCLE, MF_BYCOMMAND) & MF_GRAYED)
        << "a recording window does not cycle";
    // Stop: no more pictures, no mark.
    Command(ID_VIDEO_LOCALRECORD);
    EXPECT_FALSE(m_pWnd->IsLocalRecording());
    EXPECT_EQ("stop", pRecorder->m_journal.back());
    LONG nFrames = pRecorder->Frames();
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(m_pWnd->m_hWnd, m_cx - 12, 12) != RGB(255, 0, 0); }, 5000))
        << "the mark goes";
    PumpFor(600);
    EXPECT_EQ(nFrames, pRecorder->Frames());
    // Start again, then empty the window: the recording stops with it.
    Command(ID_VIDEO_LOCALRECORD);
    ASSERT_TRUE(m_pWnd->IsLocalRecording());
    EXPECT_EQ(pRecorder, m_host.m_pRecorder) << "the window keeps its recorder";
    m_pWnd->SetMediaId(0);
    EXPECT_FALSE(m_pWnd->IsLocalRecording());
    EXPECT_EQ("stop", pRecorder->m_journal.back());
    // The renderer let go of the recorder before the window forgot it: no picture reaches the stopped recorder.
    nFrames = pRecorder->Frames();
    PumpFor(600);
    EXPECT_EQ(nFrames, pRecorder->Frames());
}

TEST_F(VideoWindowFilesTest, RecordingThatCannotStartLeavesNoMarkAndNoSink)
{
    ShowMedia(808, "Bob");
    // The recordings folder cannot be made (its parent is missing): the user is told.
    m_host.m_strRecordPath = m_dir.File("missing\\deeper").c_str();
    {
        PromptCatcher prompts;
        EXPECT_FALSE(m_pWnd->StartLocalRecord());
        ASSERT_EQ(1u, prompts.messages.size());
        EXPECT_EQ(std::string((LPCSTR)GetLangString("IDS_MES47")), prompts.messages[0]);
        EXPECT_EQ(PROMPT_OK, prompts.styles[0]);
    }
    EXPECT_EQ(nullptr, m_host.m_pRecorder);
    // The recorder refuses: no recording, no pictures, no mark.
    m_host.m_strRecordPath = m_dir.File("records").c_str();
    CFakeRenderer renderer;
    m_pWnd->AttachRenderer(&renderer);
    // A host whose recorders refuse to start.
    struct RefusingHost : CFakeHost
    {
        IVideoRecorder* CreateRecorder(Vdlgbase* p) override
        {
            CFakeHost::CreateRecorder(p);
            m_pRecorder->m_bAccept = FALSE;
            return m_pRecorder;
        }
    } host;
    host.m_strRecordPath = m_host.m_strRecordPath;
    m_pWnd->SetHost(&host);
    EXPECT_FALSE(m_pWnd->StartLocalRecord());
    m_pWnd->SetHost(&m_host);
    EXPECT_FALSE(m_pWnd->IsLocalRecording());
    std::vector<std::string> expected = {"sink", "nosink"};
    EXPECT_EQ(expected, renderer.m_journal);
    PumpFor(100);
    EXPECT_NE(RGB(255, 0, 0), ScreenPixel(m_pWnd->m_hWnd, m_cx - 12, 12));
    m_pWnd->SetMediaId(0);
}
