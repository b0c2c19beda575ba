// CDlgDevice: the settings page's controls from one table (both layouts), the lists that do not depend on
// devices, and the exchange between the records and the controls.
#include "DlgDevice.h"

#include <commctrl.h>
#include <stdio.h>
#include <string.h>

#include "CameraFactory.h"
#include "ControlPlaces.h"
#include "DeviceFieldRules.h"
#include "LangText.h"
#include "SkinConfig.h"
#include "TraceLog.h"

namespace
{
// Kind picks the window class and style that CreateControls gives a row. PlaceForLanguage also
// handles two kinds in its own way: K_BUTTON rows are centred and keep their size, and K_LABEL
// rows have their text alignment switched.
enum Kind
{
    K_LABEL,
    K_TITLE,
    K_COMBO,
    K_CHECK,
    K_BUTTON,
    K_EDIT,
    K_SPIN,
};

// One control: its kind, id, caption (a language key, or a fixed text) and place in both layouts: the
// English one, and the one for the other languages (labels right-aligned, fields further right).
struct ControlRow
{
    Kind kind;
    UINT nID;
    const char* pszCaption;
    // y and cy are shared by both layouts, and only x and width change with the language. For a
    // drop-down combo, cy is the height of the closed box plus its opened list, which is why combo
    // rows use 200.
    int y, cy;
    int xEn, cxEn;
    int xOther, cxOther;
    // A bHidden row is created disabled and not visible. Such controls still get members attached,
    // and those members carry values between the records and the dialog.
    bool bHidden;
};

// The left column's label x, label width and field x. The first line is for the English layout and
// the second for the other layout.
const int kLabelEn = 18, kLabelEnW = 96, kFieldEn = 118;
const int kLabelOt = 12, kLabelOtW = 88, kFieldOt = 104;
// The right column's label and field x for both layouts. The right fields end at 404 in both:
// 312+92 in English, and 304+(92+8) otherwise.
const int kRightLabelEn = 224, kRightFieldEn = 312, kRightLabelOt = 216, kRightFieldOt = 304;

// A label sits 3 below its field's y so that its text lines up with the 22-high field beside it.
// For example, LABEL(2060, "Microphone:", 56) gives y 59 and height 18.
#define LABEL(id, text, y) {K_LABEL, id, text, y + 3, 18, kLabelEn, kLabelEnW, kLabelOt, kLabelOtW, false}
#define RLABEL(id, text, y) {K_LABEL, id, text, y + 3, 18, kRightLabelEn, 86, kRightLabelOt, 84, false}
// A combo gets height 200 for its opened list, and any other field gets 22. In the other layout
// the field is 14 wider and starts 14 further left. So a width of 286 gives 118+286 = 404 in
// English and 104+300 = 404 otherwise, and the right edge stays put.
#define FIELD(kind, id, y, w) {kind, id, "", y, kind == K_COMBO ? 200 : 22, kFieldEn, w, kFieldOt, w + 14, false}
#define RFIELD(kind, id, y, w) {kind, id, "", y, kind == K_COMBO ? 200 : 22, kRightFieldEn, w, kRightFieldOt, w + 8, false}

// A caption that starts with "IDS_" is a language key and is looked up through Caption; any other
// caption is shown as written. Every control starts at its English place, and PlaceForLanguage
// moves it afterwards.
const ControlRow kControls[] = {
    {K_TITLE, CDlgDevice::IDC_DEV_TITLE, "Audio and video settings", 10, 20, 14, 300, 14, 300, false},
    {K_TITLE, CDlgDevice::IDC_DEV_AUDIO_TITLE, "Audio", 36, 18, 60, 86, 60, 86, false},
    LABEL(2060, "Microphone:", 56),
    FIELD(K_COMBO, CDlgDevice::IDC_DEV_AUDIO_CAPTURE, 56, 286),
    LABEL(2061, "Format:", 82),
    FIELD(K_COMBO, CDlgDevice::IDC_DEV_AUDIO_FORMAT, 82, 286),
    LABEL(2062, "Speaker:", 108),
    FIELD(K_COMBO, CDlgDevice::IDC_DEV_AUDIO_PLAYER, 108, 286),
    {K_CHECK, CDlgDevice::IDC_DEV_VAD, "Silence detection", 136, 20, 20, 130, 20, 130, false},
    {K_CHECK, CDlgDevice::IDC_DEV_AUTOVOL, "Automatic volume", 136, 20, 152, 130, 152, 130, false},
    {K_CHECK, CDlgDevice::IDC_DEV_HIGHLOST, "Resist packet loss", 136, 20, 284, 130, 284, 130, false},
    {K_CHECK, CDlgDevice::IDC_DEV_AEC, "Echo cancellation", 158, 20, 20, 130, 20, 130, false},
    {K_CHECK, CDlgDevice::IDC_DEV_ANS, "Noise reduction", 158, 20, 152, 130, 152, 130, false},
    {K_CHECK, CDlgDevice::IDC_DEV_AGC, "Automatic gain", 158, 20, 284, 130, 284, 130, false},
    {K_CHECK, CDlgDevice::IDC_DEV_LOCALPLAY, "Local playback", 180, 20, 20, 130, 20, 130, false},
    {K_CHECK, CDlgDevice::IDC_DEV_USETCP, "Use TCP", 180, 20, 152, 130, 152, 130, false},
    {K_TITLE, CDlgDevice::IDC_DEV_VIDEO_TITLE, "Video", 211, 18, 60, 86, 60, 86, false},
    LABEL(2063, "Camera:", 232),
    FIELD(K_COMBO, CDlgDevice::IDC_DEV_VIDEO_DEVICE, 232, 196),
    {K_BUTTON, CDlgDevice::IDC_DEV_VIDEO_PROPERTIES, "IDS_VA", 231, 24, 320, 84, 320, 84, false},
    LABEL(2064, "Input:", 260),
    FIELD(K_COMBO, CDlgDevice::IDC_DEV_VIDEO_INPUT, 260, 100),
    RLABEL(2065, "Codec:", 260),
    RFIELD(K_COMBO, CDlgDevice::IDC_DEV_CODEC, 260, 92),
    LABEL(2066, "Image size:", 288),
    FIELD(K_COMBO, CDlgDevice::IDC_DEV_SIZE, 288, 100),
    RLABEL(2067, "Frame rate:", 288),
    RFIELD(K_EDIT, CDlgDevice::IDC_DEV_FRAMERATE, 288, 72),
    {K_SPIN, CDlgDevice::IDC_DEV_FRAMERATE_SPIN, "", 288, 22, 384, 20, 384, 20, false},
    LABEL(2068, "Bitrate:", 316),
    FIELD(K_COMBO, CDlgDevice::IDC_DEV_LEVEL, 316, 100),
    RLABEL(2069, "Maximum:", 316),
    RFIELD(K_COMBO, CDlgDevice::IDC_DEV_MAX_BITRATE, 316, 92),
    LABEL(2070, "Network:", 344),
    FIELD(K_COMBO, CDlgDevice::IDC_DEV_NETSTATUS, 344, 100),
    RLABEL(2071, "Camera port:", 344),
    RFIELD(K_COMBO, CDlgDevice::IDC_DEV_COMM_PORT, 344, 92),
    LABEL(2072, "Camera model:", 372),
    FIELD(K_COMBO, CDlgDevice::IDC_DEV_CAMERA_TYPE, 372, 100),
    RLABEL(2073, "Address:", 372),
    RFIELD(K_COMBO, CDlgDevice::IDC_DEV_COMM_ADDR, 372, 92),
    LABEL(2074, "Baud rate:", 400),
    FIELD(K_COMBO, CDlgDevice::IDC_DEV_BAUD, 400, 100),
    {K_BUTTON, CDlgDevice::IDC_DEV_DEFAULTS, "IDS_DS", 440, 24, 18, 100, 18, 100, false},
    {K_BUTTON, CDlgDevice::IDC_DEV_APPLY, "IDS_APPLY", 440, 24, 222, 86, 222, 86, false},
    {K_BUTTON, CDlgDevice::IDC_DEV_CANCEL, "IDS_POPCANCEL", 440, 24, 318, 86, 318, 86, false},
    {K_COMBO, CDlgDevice::IDC_DEV_ENCODE_MODE, "", 0, 100, 0, 60, 0, 60, true},
    {K_EDIT, CDlgDevice::IDC_DEV_KEY_INTERVAL, "", 0, 20, 0, 40, 0, 40, true},
    {K_SPIN, CDlgDevice::IDC_DEV_KEY_INTERVAL_SPIN, "", 0, 20, 40, 16, 40, 16, true},
    {K_COMBO, CDlgDevice::IDC_DEV_FIRST_DEVICE, "", 0, 100, 0, 60, 0, 60, true},
};

#undef LABEL
#undef RLABEL
#undef FIELD
#undef RFIELD

// The layout is English when no language file is set, when the file has an empty Language value,
// or when that value is exactly "English". Any other value gives the other layout.
bool IsEnglish()
{
    char szName[64] = "";
    if (!g_strLangFile.IsEmpty())
        GetPrivateProfileStringA("Language", "Language", "", szName, sizeof(szName), g_strLangFile);
    return szName[0] == 0 || CString(szName) == "English";
}

// Only captions starting with "IDS_" go through GetLangString.
CString Caption(const char* pszCaption)
{
    return strncmp(pszCaption, "IDS_", 4) == 0 ? GetLangString(pszCaption) : CString(pszCaption);
}

// The index is passed through SelectionFor along with the list's size and the value that means
// nothing. A combo that has no window yet is skipped, so this can run before the controls exist.
void SetSel(CComboBox& cb, int nIndex, int nNothing = FIELD_NOTHING_BYTE)
{
    if (cb.GetSafeHwnd() != NULL)
        cb.SetCurSel(SelectionFor(nIndex, cb.GetCount(), nNothing));
}

// The selection as a one-byte field (255: nothing) or a two-byte field (65535).
uint8_t SelByte(CComboBox& cb)
{
    // With no selection GetCurSel gives -1, which is stored as FIELD_NOTHING_BYTE.
    const int n = cb.GetCurSel();
    return n < 0 ? uint8_t(FIELD_NOTHING_BYTE) : uint8_t(n);
}

uint16_t SelWord(CComboBox& cb)
{
    const int n = cb.GetCurSel();
    return n < 0 ? uint16_t(FIELD_NOTHING_WORD) : uint16_t(n);
}

// The old entries are cleared first, so the combo ends up holding exactly items, in order.
void Refill(CComboBox& cb, const std::vector<std::string>& items)
{
    cb.ResetContent();
    for (const std::string& s : items)
        cb.AddString(s.c_str());
}

// An empty list leaves the combo empty and disabled. A device that reports no inputs or no sizes
// therefore shows a grey box.
void RefillEnabled(CComboBox& cb, const std::vector<std::string>& items)
{
    Refill(cb, items);
    cb.EnableWindow(!items.empty());
}
} // namespace

// The steps depend on their order. Controls are created first, because the members are then
// attached to them by ID. The skin buttons must be subclassed before they get their pictures.
// Placement for the language comes last and moves everything away from the English places used at
// creation.
void CDlgDevice::CreateControls()
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    // ICC_WIN95_CLASSES registers the up-down class that the K_SPIN rows need.
    InitCommonControlsEx(&icc);
    // CreatePointFont takes tenths of a point, so 90 gives a 9-point font.
    m_font.CreatePointFont(90, "宋体");
    for (const ControlRow& r : kControls)
    {
        // A hidden row gets WS_DISABLED instead of WS_VISIBLE.
        DWORD dwStyle = WS_CHILD | (r.bHidden ? WS_DISABLED : WS_VISIBLE);
        const char* pszClass = "STATIC";
        switch (r.kind)
        {
        case K_LABEL: dwStyle |= SS_LEFT; break;
        case K_TITLE: dwStyle |= SS_LEFT; break;
        case K_COMBO: pszClass = "COMBOBOX"; dwStyle |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP; break;
        case K_CHECK: pszClass = "BUTTON"; dwStyle |= BS_AUTOCHECKBOX | WS_TABSTOP; break;
        // The buttons are owner-drawn so that CSkinButton can paint its pictures on them.
        case K_BUTTON: pszClass = "BUTTON"; dwStyle |= BS_OWNERDRAW | WS_TABSTOP; break;
        case K_EDIT: pszClass = "EDIT"; dwStyle |= WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP; break;
        // With UDS_SETBUDDYINT, the spin writes its position as text into its buddy edit.
        // FillFixedLists sets the buddy.
        case K_SPIN: pszClass = "msctls_updown32"; dwStyle |= UDS_SETBUDDYINT | UDS_ARROWKEYS; break;
        }
        HWND hCtl = ::CreateWindowExA(0, pszClass, Caption(r.pszCaption), dwStyle, r.xEn, r.y, r.cxEn, r.cy,
                                      m_hWnd, (HMENU)(UINT_PTR)r.nID, AfxGetInstanceHandle(), NULL);
        // A control that failed to create gets no font. Later, GetDlgItem finds nothing for it,
        // and PlaceForLanguage skips it.
        if (hCtl != NULL)
            ::SendMessageA(hCtl, WM_SETFONT, (WPARAM)(HFONT)m_font, FALSE);
    }
    // Attach only ties each wrapper object to the handle that already exists. Unlike the skin
    // buttons below, the window's procedure is not replaced.
    const struct
    {
        CWnd* pWnd;
        UINT nID;
    } members[] = {
        {&m_cbCapture, IDC_DEV_AUDIO_CAPTURE}, {&m_cbFormat, IDC_DEV_AUDIO_FORMAT}, {&m_cbPlayer, IDC_DEV_AUDIO_PLAYER},
        {&m_cbDevice, IDC_DEV_VIDEO_DEVICE},   {&m_cbInput, IDC_DEV_VIDEO_INPUT},   {&m_cbCodec, IDC_DEV_CODEC},
        {&m_cbSize, IDC_DEV_SIZE},             {&m_cbLevel, IDC_DEV_LEVEL},         {&m_cbMaxBitrate, IDC_DEV_MAX_BITRATE},
        {&m_cbNetStatus, IDC_DEV_NETSTATUS},   {&m_cbPort, IDC_DEV_COMM_PORT},      {&m_cbCameraType, IDC_DEV_CAMERA_TYPE},
        {&m_cbAddress, IDC_DEV_COMM_ADDR},     {&m_cbBaud, IDC_DEV_BAUD},           {&m_cbEncodeMode, IDC_DEV_ENCODE_MODE},
        {&m_cbFirstDevice, IDC_DEV_FIRST_DEVICE}, {&m_spinFrameRate, IDC_DEV_FRAMERATE_SPIN},
        {&m_spinKeyInterval, IDC_DEV_KEY_INTERVAL_SPIN},
    };
    for (const auto& m : members)
        m.pWnd->Attach(::GetDlgItem(m_hWnd, m.nID));
    // SubclassWindow routes each button's messages through its CSkinButton so that the pictures
    // can be drawn. Each button's ID is chosen by comparing pointers.
    for (CSkinButton* pButton : {&m_btnApply, &m_btnCancel, &m_btnDefaults, &m_btnProperties})
    {
        const UINT nID = pButton == &m_btnApply ? IDC_DEV_APPLY : pButton == &m_btnCancel ? IDC_DEV_CANCEL
                         : pButton == &m_btnDefaults ? IDC_DEV_DEFAULTS : IDC_DEV_VIDEO_PROPERTIES;
        pButton->SubclassWindow(::GetDlgItem(m_hWnd, nID));
        pButton->SetFont(&m_font);
        pButton->ShowCaption(TRUE);
    }
    // The pictures are loaded only after the subclassing above, because LoadButtonPictures skips
    // any button that has no window yet.
    LoadButtonPictures();
    m_frame.Load(110, 113);
    ApplyDlgLangText(m_hWnd, IDD);
    PlaceForLanguage();
}

void CDlgDevice::PlaceForLanguage()
{
    // The language is read once per call, and every row is then placed for it.
    const bool bEnglish = IsEnglish();
    for (const ControlRow& r : kControls)
    {
        CWnd* pCtl = GetDlgItem(r.nID);
        if (pCtl == NULL)
            continue;
        const int x = bEnglish ? r.xEn : r.xOther, cx = bEnglish ? r.cxEn : r.cxOther;
        // A skin button is centred on its place instead of being sized to it. For example, Apply
        // has x 222 and width 86, so a picture 80 wide lands at x 222+(86-80)/2 = 225.
        if (r.kind == K_BUTTON)
        {
            // A skin button keeps its picture's size, centred on its place.
            CRect rcButton;
            pCtl->GetWindowRect(&rcButton);
            pCtl->SetWindowPos(NULL, x + (cx - rcButton.Width()) / 2, r.y + (r.cy - rcButton.Height()) / 2, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            continue;
        }
        // FALSE skips repainting while the controls move.
        pCtl->MoveWindow(x, r.y, cx, r.cy, FALSE);
        if (r.kind == K_LABEL)
        {
            // Both alignment bits are cleared before one is set, so a label switches cleanly
            // between the two layouts.
            const LONG_PTR lStyle = ::GetWindowLongPtrA(pCtl->m_hWnd, GWL_STYLE) & ~(LONG_PTR)(SS_LEFT | SS_RIGHT);
            ::SetWindowLongPtrA(pCtl->m_hWnd, GWL_STYLE, lStyle | (bEnglish ? SS_LEFT : SS_RIGHT));
        }
    }
    // The dialog is then sized to DIALOG_CX by DIALOG_CY through SizeRounded.
    SizeRounded(*this, DIALOG_CX, DIALOG_CY, 7);
}

void CDlgDevice::LoadButtonPictures()
{
    // Apply and Cancel: normal, pressed, hover, disabled; the wide buttons the same from their own pictures.
    const struct
    {
        CSkinButton* pButton;
        int nNormal, nPressed, nHover, nDisabled;
    } kFaces[] = {
        {&m_btnApply, 119, 116, 118, 130},   {&m_btnCancel, 119, 116, 118, 130},
        {&m_btnDefaults, 128, 128, 129, 130}, {&m_btnProperties, 128, 128, 129, 130},
    };
    // Each entry gives the picture numbers in the order normal, pressed, hover, disabled. Defaults
    // and Properties use the same picture for normal and pressed. A button with no window is
    // skipped, so a call made before CreateControls does nothing.
    for (const auto& f : kFaces)
        if (f.pButton->GetSafeHwnd() != NULL)
            f.pButton->SetBitmaps(f.nNormal, f.nPressed, f.nHover, f.nDisabled);
}

void CDlgDevice::FillFixedLists()
{
    // The model list is filled only while it is empty, so repeated calls do not add the names
    // twice. Entry 0 is "none", so the model at table index i is list entry i+1.
    if (m_cbCameraType.GetCount() == 0)
    {
        m_cbCameraType.AddString(GetLangString("IDS_NONE"));
        for (int i = 0; i < GetCameraModelCount(); ++i)
        {
            char szName[64] = "";
            // A return of 0 means the index was out of range or the name did not fit in 64 bytes.
            // The loop stops there.
            if (GetCameraModelName(i, szName, sizeof(szName)) == 0)
                break;
            m_cbCameraType.AddString(szName);
        }
    }
    m_cbEncodeMode.ResetContent();
    m_cbEncodeMode.AddString("MPEG4");
    m_cbEncodeMode.AddString("H264");
    m_cbEncodeMode.SetCurSel(0);
    m_cbPort.ResetContent();
    // Entry 0 is "none", so COM1 is entry 1.
    m_cbPort.AddString(GetLangString("IDS_NONE"));
    for (const char* psz : {"COM1", "COM2", "COM3", "COM4"})
        m_cbPort.AddString(psz);
    m_cbAddress.ResetContent();
    // Addresses 0 to 15, where each entry's index equals its address.
    for (int i = 0; i < 16; ++i)
    {
        char sz[8];
        snprintf(sz, sizeof(sz), "%d", i);
        m_cbAddress.AddString(sz);
    }
    m_cbBaud.ResetContent();
    // The entries follow BaudRates, so an entry's index is the one that BaudRateAt and BaudIndexOf
    // convert to and from a rate.
    for (int nRate : BaudRates)
    {
        char sz[8];
        snprintf(sz, sizeof(sz), "%d", nRate);
        m_cbBaud.AddString(sz);
    }
    m_cbNetStatus.ResetContent();
    for (const char* pszKey : {"IDS_NO", "IDS_LIT", "IDS_SOM", "IDS_MAY"})
        m_cbNetStatus.AddString(GetLangString(pszKey));
    m_cbSize.ResetContent();
    // The entries use the "W X H" text that UpdateDataVideoParam searches for and that
    // SizeTextToIndex reads. When FillInputsAndSizes runs later, it replaces them with the
    // device's own sizes.
    for (const VideoSize& s : VideoSizeTable)
    {
        char sz[32];
        snprintf(sz, sizeof(sz), "%d X %d", s.nWidth, s.nHeight);
        m_cbSize.AddString(sz);
    }
    m_spinKeyInterval.SetBuddy(GetDlgItem(IDC_DEV_KEY_INTERVAL));
    // The range 1 to 255 fits the one-byte KeyInterval field.
    m_spinKeyInterval.SetRange(1, 255);
    m_spinFrameRate.SetBuddy(GetDlgItem(IDC_DEV_FRAMERATE));
    // The upper limit is the room's maximum frame rate, or 30 when there is none (0 or below).
    // UpdateDataVideoParam later reads this range back to check the stored frame rate.
    m_spinFrameRate.SetRange(1, short(m_nRoomMaxFrameRate > 0 ? m_nRoomMaxFrameRate : 30));
}

// Both lists take their names from the level table, but Maximum has "infinite" at entry 0. So
// level i is entry i in the Bitrate list and entry i+1 in Maximum.
void CDlgDevice::FillLevelLists()
{
    m_cbLevel.ResetContent();
    m_cbMaxBitrate.ResetContent();
    m_cbMaxBitrate.AddString(GetLangString("IDS_INFINITE"));
    for (const CString& str : m_control.Levels().GetNames())
    {
        m_cbLevel.AddString(str);
        m_cbMaxBitrate.AddString(str);
    }
}

void CDlgDevice::RefreshDeviceLists()
{
    DeviceParamLists lists;
    // Only the lists of the own devices are collected here. Remote lists reach FillInputsAndSizes
    // through m_remote.
    m_control.CollectDeviceLists(&lists);
    Refill(m_cbCapture, lists.audioCapture);
    m_cbFormat.ResetContent();
    for (const AudioFormatEntry& f : lists.formats)
        m_cbFormat.SetItemData(m_cbFormat.AddString(f.strName.c_str()), DWORD_PTR(f.nID));
    Refill(m_cbPlayer, lists.players);
    Refill(m_cbDevice, lists.videoDevices);
    Refill(m_cbFirstDevice, lists.videoDevices);
    Refill(m_cbCodec, lists.codecs);
    // The copy is kept so that FillInputsAndSizes can refill inputs and sizes when another camera
    // is picked, without collecting the lists again.
    m_localLists = lists;
    FillInputsAndSizes(m_control.OwnParam().VideoSel);
}

void CDlgDevice::FillInputsAndSizes(int nDevice)
{
    // The dialog shows the remote user's lists while it edits that user's devices, and the own
    // lists otherwise.
    const DeviceParamLists& lists = m_remote.IsRemote() ? m_remote.GetRemoteLists() : m_localLists;
    // A static empty list gives a lasting object to refer to when the index is out of range.
    static const std::vector<std::string> s_none;
    // An index outside 0 to DEVICE_MAX_VIDEO-1, such as the nothing value 255, leaves both combos
    // empty and disabled.
    const bool bIn = nDevice >= 0 && nDevice < DEVICE_MAX_VIDEO;
    RefillEnabled(m_cbInput, bIn ? lists.inputs[nDevice] : s_none);
    RefillEnabled(m_cbSize, bIn ? lists.sizes[nDevice] : s_none);
}

// When bSave is TRUE the controls are read into *p, and otherwise *p is shown in the controls. The
// checks table links each check box to its byte field through a member pointer, and a save stores
// 1 or 0 in it.
void CDlgDevice::UpdateDataDeviceParam(DeviceParam* p, BOOL bSave)
{
    const struct
    {
        UINT nID;
        uint8_t DeviceParam::*pField;
    } checks[] = {
        {IDC_DEV_VAD, &DeviceParam::VAD},         {IDC_DEV_AUTOVOL, &DeviceParam::AutoVol}, {IDC_DEV_HIGHLOST, &DeviceParam::HighLost},
        {IDC_DEV_AEC, &DeviceParam::AEC},         {IDC_DEV_ANS, &DeviceParam::ANS},         {IDC_DEV_AGC, &DeviceParam::AGC},
        {IDC_DEV_LOCALPLAY, &DeviceParam::LocalPlay}, {IDC_DEV_USETCP, &DeviceParam::UseTCP},
    };
    if (bSave)
    {
        p->Capture = SelByte(m_cbCapture);
        p->Formate = SelByte(m_cbFormat);
        p->Player = SelByte(m_cbPlayer);
        const int nFormat = m_cbFormat.GetCurSel();
        // With no format selected, FormateID keeps its old value while Formate becomes the nothing
        // value.
        if (nFormat >= 0)
            p->FormateID = uint8_t(m_cbFormat.GetItemData(nFormat));
        for (const auto& c : checks)
            p->*c.pField = IsDlgButtonChecked(c.nID) == BST_CHECKED ? 1 : 0;
        // A save always writes 0 to FirstSel, although loading shows whatever FirstSel holds.
        p->FirstSel = 0;
        p->VideoSel = SelByte(m_cbDevice);
        // The video part is saved only when a camera is selected. With none selected, VideoSel
        // holds the nothing value and p->Video stays as it was.
        if (m_cbDevice.GetCurSel() >= 0)
            UpdateDataVideoParam(p->VideoSel, p, TRUE);
        return;
    }
    SetSel(m_cbCapture, p->Capture);
    SetSel(m_cbFormat, p->Formate);
    SetSel(m_cbPlayer, p->Player);
    for (const auto& c : checks)
        CheckDlgButton(c.nID, p->*c.pField ? BST_CHECKED : BST_UNCHECKED);
    SetSel(m_cbFirstDevice, p->FirstSel);
    SetSel(m_cbDevice, p->VideoSel);
    // If SetSel leaves no camera selected, for example because the list is empty, the camera combo
    // is disabled and the video controls are not loaded.
    const bool bDevice = m_cbDevice.GetCurSel() >= 0;
    m_cbDevice.EnableWindow(bDevice);
    if (bDevice)
        UpdateDataVideoParam(m_cbDevice.GetCurSel(), p, FALSE);
}

void CDlgDevice::UpdateDataVideoParam(int nIndex, DeviceParam* p, BOOL bSave)
{
    // A bad index is logged and *p is left untouched, both when saving and when loading.
    if (nIndex < 0 || nIndex >= DEVICE_MAX_VIDEO)
    {
        TraceLog("CDlgDevice::UpdateDataVideoParam() Failed VideoIndex=%d Update=%d\n", nIndex, int(bSave));
        return;
    }
    VideoConfig& v = p->Video[nIndex];
    if (bSave)
    {
        v.Input = SelByte(m_cbInput);
        CString strSize;
        if (m_cbSize.GetCurSel() >= 0)
            m_cbSize.GetLBText(m_cbSize.GetCurSel(), strSize);
        v.Size = uint8_t(SizeTextToIndex(strSize));
        v.Codec = SelByte(m_cbCodec);
        v.EncodeMode = SelByte(m_cbEncodeMode);
        // CSpinButtonCtrl::GetPos returns the position in the low word, so only that word is kept.
        v.FrameRate = uint8_t(LOWORD(m_spinFrameRate.GetPos()));
        v.KeyInterval = uint8_t(LOWORD(m_spinKeyInterval.GetPos()));
        // An empty level list (none at or below the room's bitrate here) leaves the level as it was: level 0
        // is no level, and a changed level restarts the camera.
        if (m_cbLevel.GetCurSel() >= 0)
            v.LevelSelect = uint8_t(m_cbLevel.GetCurSel() + 1);
        // These fields are signed, so the nothing value 255 is stored as -1.
        v.CommPort = int8_t(SelByte(m_cbPort));
        v.CameraType = int8_t(SelByte(m_cbCameraType));
        v.NetStatus = SelByte(m_cbNetStatus);
        v.MaxBitrate = SelWord(m_cbMaxBitrate);
        v.CommAddr = SelWord(m_cbAddress);
        // With no baud rate selected, BaudRateAt is given -1.
        v.CameBtl = uint16_t(BaudRateAt(m_cbBaud.GetCurSel()));
        return;
    }
    SetSel(m_cbInput, v.Input);
    SetSel(m_cbEncodeMode, v.EncodeMode);
    SetSel(m_cbCodec, v.Codec);
    // A LevelSelect of 0 means no level and is passed on as -1.
    SetSel(m_cbLevel, v.LevelSelect - 1);
    SetSel(m_cbNetStatus, v.NetStatus);
    SetSel(m_cbMaxBitrate, v.MaxBitrate, FIELD_NOTHING_WORD);
    SetSel(m_cbPort, v.CommPort);
    SetSel(m_cbCameraType, v.CameraType);
    SetSel(m_cbAddress, v.CommAddr, FIELD_NOTHING_ADDRESS);
    // A size index beyond the table goes through SetSel unchanged. An index inside the table is
    // looked up by its "W X H" text in the device's list. If the text is missing, the first entry
    // is selected, or nothing is selected when the list is empty.
    if (v.Size >= VIDEO_SIZE_COUNT)
        SetSel(m_cbSize, v.Size);
    else
    {
        char sz[32];
        snprintf(sz, sizeof(sz), "%d X %d", VideoSizeTable[v.Size].nWidth, VideoSizeTable[v.Size].nHeight);
        const int nAt = m_cbSize.FindStringExact(-1, sz);
        m_cbSize.SetCurSel(nAt >= 0 ? nAt : (m_cbSize.GetCount() > 0 ? 0 : -1));
    }
    int nLower = 0, nUpper = 0;
    m_spinFrameRate.GetRange(nLower, nUpper);
    // A stored frame rate outside the spin's range shows as 15. For example, with the range 1 to
    // 30, a stored 60 shows as 15.
    m_spinFrameRate.SetPos(v.FrameRate >= nLower && v.FrameRate <= nUpper ? v.FrameRate : 15);
    // A key interval of 0 shows as 15.
    m_spinKeyInterval.SetPos(v.KeyInterval >= 1 ? v.KeyInterval : 15);
    m_cbBaud.SetCurSel(BaudIndexOf(v.CameBtl));
}

void CDlgDevice::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // The skin's title band and bottom edge around the body; the body alone without the skin's pictures.
    if (!m_frame.Paint(&dc, rc.Width(), rc.Height(), g_crBackCol, g_crLineCol))
        dc.FillSolidRect(&rc, g_crBackCol);
    CPen pen(PS_SOLID, 1, g_crLineCol);
    CPen* pOld = dc.SelectObject(&pen);
    const int w = rc.Width(), h = rc.Height();
    // These lines draw two group frames and a separator. The top lines at y 45 and 220 leave a gap
    // from 55 to 150 where the titles sit: the Audio title spans x 60 to 146. The sides run down
    // to h-6, and a line at h-40 separates the Apply, Cancel and Defaults buttons.
    const int lines[][4] = {
        {10, 45, 55, 45},     {150, 45, w - 10, 45},  {10, 220, 55, 220},   {150, 220, w - 10, 220},
        {10, 45, 10, h - 6},  {w - 10, 45, w - 10, h - 6}, {10, h - 6, w - 10, h - 6}, {10, h - 40, w - 10, h - 40},
    };
    for (const auto& l : lines)
    {
        dc.MoveTo(l[0], l[1]);
        dc.LineTo(l[2], l[3]);
    }
    // The old pen is put back before pen is destroyed at the end of the scope.
    dc.SelectObject(pOld);
}

HBRUSH CDlgDevice::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Static controls, and button colour requests that come with a window, get a transparent
    // background and the background brush. That brush is created on first use and then reused.
    if (nCtlColor == CTLCOLOR_STATIC || (nCtlColor == CTLCOLOR_BTN && pWnd != NULL))
    {
        if (m_brBack.GetSafeHandle() == NULL)
            m_brBack.CreateSolidBrush(g_crBackCol);
        pDC->SetBkMode(TRANSPARENT);
        if (pWnd != NULL && pWnd->GetDlgCtrlID() == IDC_DEV_TITLE)
        {
            // White on the skin's title band, which shows through.
            pDC->SetTextColor(RGB(240, 240, 240));
            return (HBRUSH)::GetStockObject(NULL_BRUSH);
        }
        return (HBRUSH)m_brBack.GetSafeHandle();
    }
    // Every other kind of colour request falls through to CShellPanel.
    return CShellPanel::OnCtlColor(pDC, pWnd, nCtlColor);
}
