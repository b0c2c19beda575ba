// Message-map entry macros (ON_WM_*, ON_MESSAGE, ON_COMMAND, control notifications, reflection).
#pragma once

// Every entry converts its handler to a pointer to a CCmdTarget member of the exact signature (the
// static_cast checks it), and CWnd dispatches by the entry's signature code.
#define AFX_MSG_ENTRY(msg, code, id, lastId, sig, type, fn)                                                \
    {msg, (UINT)(code), (UINT)(id), (UINT)(lastId), sig, AfxMsgPtr(static_cast<type>(&ThisClass::fn))},

// Window messages.
#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, 0, 0, 0, AfxSig_i_CS, int (CCmdTarget::*)(LPCREATESTRUCT), OnCreate)
// Each window-message entry leaves the notification code and both ids at 0, so only the message
// number selects it; OnDestroy takes no arguments and returns nothing.
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, 0, 0, 0, AfxSig_v_v, void (CCmdTarget::*)(), OnDestroy)
#define ON_WM_NCDESTROY() AFX_MSG_ENTRY(WM_NCDESTROY, 0, 0, 0, AfxSig_v_v, void (CCmdTarget::*)(), OnNcDestroy)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, 0, 0, 0, AfxSig_v_v, void (CCmdTarget::*)(), OnClose)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, 0, 0, 0, AfxSig_v_v, void (CCmdTarget::*)(), OnPaint)
#define ON_WM_NCPAINT() AFX_MSG_ENTRY(WM_NCPAINT, 0, 0, 0, AfxSig_v_v, void (CCmdTarget::*)(), OnNcPaint)
#define ON_WM_CANCELMODE() AFX_MSG_ENTRY(WM_CANCELMODE, 0, 0, 0, AfxSig_v_v, void (CCmdTarget::*)(), OnCancelMode)
// The macro is split across two lines only for length; it expands to the same kind of single entry
// as its neighbours, with a void handler taking no arguments.
#define ON_WM_SYSCOLORCHANGE()                                                                             \
    AFX_MSG_ENTRY(WM_SYSCOLORCHANGE, 0, 0, 0, AfxSig_v_v, void (CCmdTarget::*)(), OnSysColorChange)
// OnTimer takes a UINT_PTR, not a UINT, so a handler declared with UINT fails the static_cast and
// does not compile.
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, 0, 0, 0, AfxSig_v_up, void (CCmdTarget::*)(UINT_PTR), OnTimer)
// OnSize takes the size type and the two client dimensions as (UINT, int, int).
#define ON_WM_SIZE() AFX_MSG_ENTRY(WM_SIZE, 0, 0, 0, AfxSig_v_u_ii, void (CCmdTarget::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() AFX_MSG_ENTRY(WM_MOVE, 0, 0, 0, AfxSig_v_ii, void (CCmdTarget::*)(int, int), OnMove)
// OnSizing takes the edge code and a writable RECT pointer, so a handler can change the rectangle
// it is given.
#define ON_WM_SIZING() AFX_MSG_ENTRY(WM_SIZING, 0, 0, 0, AfxSig_v_u_pr, void (CCmdTarget::*)(UINT, LPRECT), OnSizing)
#define ON_WM_GETMINMAXINFO()                                                                              \
    AFX_MSG_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, AfxSig_v_mmi, void (CCmdTarget::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_SYSCOMMAND()                                                                                 \
    AFX_MSG_ENTRY(WM_SYSCOMMAND, 0, 0, 0, AfxSig_v_u_l, void (CCmdTarget::*)(UINT, LPARAM), OnSysCommand)
// OnEraseBkgnd is one of the handlers that returns a value, a BOOL; the entry's signature code
// lets CWnd pass that return value on.
#define ON_WM_ERASEBKGND()                                                                                 \
    AFX_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0, AfxSig_b_D, BOOL (CCmdTarget::*)(CDC*), OnEraseBkgnd)
// The handler names the child window whose colours are asked for, and returns the brush as an
// HBRUSH.
#define ON_WM_CTLCOLOR()                                                                                   \
    AFX_MSG_ENTRY(WM_CTLCOLOR, 0, 0, 0, AfxSig_hb_D_W_u, HBRUSH (CCmdTarget::*)(CDC*, CWnd*, UINT), OnCtlColor)
// The reflected form is offset by WM_REFLECT_BASE and goes to the control itself, so its CtlColor
// handler has no CWnd* argument and no On prefix, unlike ON_WM_CTLCOLOR above.
#define ON_WM_CTLCOLOR_REFLECT()                                                                           \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, AfxSig_hb_D_u, HBRUSH (CCmdTarget::*)(CDC*, UINT),    \
        CtlColor)
// OnNcHitTest returns an LRESULT and takes the point as a CPoint.
#define ON_WM_NCHITTEST()                                                                                  \
    AFX_MSG_ENTRY(WM_NCHITTEST, 0, 0, 0, AfxSig_l_p, LRESULT (CCmdTarget::*)(CPoint), OnNcHitTest)
// Every mouse entry built on this helper shares one handler shape, (UINT flags, CPoint point), and
// differs only in message and method name.
#define AFX_MOUSE_ENTRY(msg, fn) AFX_MSG_ENTRY(msg, 0, 0, 0, AfxSig_v_u_p, void (CCmdTarget::*)(UINT, CPoint), fn)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
// The non-client mouse entries reuse the same (UINT, CPoint) shape as the client-area ones.
#define ON_WM_NCMOUSEMOVE() AFX_MOUSE_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() AFX_MOUSE_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_MOUSE_ENTRY(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_SETCURSOR()                                                                                  \
    AFX_MSG_ENTRY(WM_SETCURSOR, 0, 0, 0, AfxSig_b_W_u_u, BOOL (CCmdTarget::*)(CWnd*, UINT, UINT), OnSetCursor)
// The wheel delta is a signed short, so scrolling in either direction reaches the handler with its
// sign kept.
#define ON_WM_MOUSEWHEEL()                                                                                 \
    AFX_MSG_ENTRY(WM_MOUSEWHEEL, 0, 0, 0, AfxSig_b_u_s_p, BOOL (CCmdTarget::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_SHOWWINDOW()                                                                                 \
    AFX_MSG_ENTRY(WM_SHOWWINDOW, 0, 0, 0, AfxSig_v_b_u, void (CCmdTarget::*)(BOOL, UINT), OnShowWindow)
// OnActivate takes the state, the other window and a BOOL, in that order, as the member-pointer
// type requires.
#define ON_WM_ACTIVATE()                                                                                   \
    AFX_MSG_ENTRY(WM_ACTIVATE, 0, 0, 0, AfxSig_v_u_W_b, void (CCmdTarget::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_NCACTIVATE() AFX_MSG_ENTRY(WM_NCACTIVATE, 0, 0, 0, AfxSig_b_b, BOOL (CCmdTarget::*)(BOOL), OnNcActivate)
#define ON_WM_ENABLE() AFX_MSG_ENTRY(WM_ENABLE, 0, 0, 0, AfxSig_v_b, void (CCmdTarget::*)(BOOL), OnEnable)
#define ON_WM_GETDLGCODE() AFX_MSG_ENTRY(WM_GETDLGCODE, 0, 0, 0, AfxSig_u_v, UINT (CCmdTarget::*)(), OnGetDlgCode)
// The focus entries hand over the other window as a CWnd*: the one losing focus for OnSetFocus and
// the one gaining it for OnKillFocus.
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, AfxSig_v_W, void (CCmdTarget::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, AfxSig_v_W, void (CCmdTarget::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED()                                                                             \
    AFX_MSG_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, AfxSig_v_W, void (CCmdTarget::*)(CWnd*), OnCaptureChanged)
#define ON_WM_WINDOWPOSCHANGING()                                                                          \
    AFX_MSG_ENTRY(WM_WINDOWPOSCHANGING, 0, 0, 0, AfxSig_v_wp, void (CCmdTarget::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED()                                                                           \
    AFX_MSG_ENTRY(WM_WINDOWPOSCHANGED, 0, 0, 0, AfxSig_v_wp, void (CCmdTarget::*)(WINDOWPOS*), OnWindowPosChanged)
// The scroll handlers take the code, the position and the scroll bar as a CScrollBar*.
#define ON_WM_HSCROLL()                                                                                    \
    AFX_MSG_ENTRY(WM_HSCROLL, 0, 0, 0, AfxSig_v_u_u_SB, void (CCmdTarget::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL()                                                                                    \
    AFX_MSG_ENTRY(WM_VSCROLL, 0, 0, 0, AfxSig_v_u_u_SB, void (CCmdTarget::*)(UINT, UINT, CScrollBar*), OnVScroll)
// Reflected scrolling drops the CScrollBar* argument, since the handler already runs in the scroll
// bar that sent the message.
#define ON_WM_HSCROLL_REFLECT()                                                                            \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, AfxSig_v_u_u, void (CCmdTarget::*)(UINT, UINT), HScroll)
#define ON_WM_VSCROLL_REFLECT()                                                                            \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, AfxSig_v_u_u, void (CCmdTarget::*)(UINT, UINT), VScroll)
// All keyboard entries share the shape (UINT, UINT, UINT) through this helper.
#define AFX_KEY_ENTRY(msg, fn) AFX_MSG_ENTRY(msg, 0, 0, 0, AfxSig_v_u_u_u, void (CCmdTarget::*)(UINT, UINT, UINT), fn)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_QUERYDRAGICON()                                                                              \
    AFX_MSG_ENTRY(WM_QUERYDRAGICON, 0, 0, 0, AfxSig_hc_v, HCURSOR (CCmdTarget::*)(), OnQueryDragIcon)
#define ON_WM_DROPFILES() AFX_MSG_ENTRY(WM_DROPFILES, 0, 0, 0, AfxSig_v_hd, void (CCmdTarget::*)(HDROP), OnDropFiles)
// The macro's name says HELPINFO, but the entry is for WM_HELP; the handler still has to be called
// OnHelpInfo.
#define ON_WM_HELPINFO() AFX_MSG_ENTRY(WM_HELP, 0, 0, 0, AfxSig_b_hi, BOOL (CCmdTarget::*)(HELPINFO*), OnHelpInfo)
// The owner-draw handlers get the control id as an int together with the structure pointer.
#define ON_WM_DRAWITEM()                                                                                   \
    AFX_MSG_ENTRY(WM_DRAWITEM, 0, 0, 0, AfxSig_v_i_dis, void (CCmdTarget::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM()                                                                                \
    AFX_MSG_ENTRY(WM_MEASUREITEM, 0, 0, 0, AfxSig_v_i_mis, void (CCmdTarget::*)(int, LPMEASUREITEMSTRUCT),          \
        OnMeasureItem)
// OnNcCalcSize takes a BOOL and NCCALCSIZE_PARAMS*; CControlBar relies on this entry to keep its
// borders.
#define ON_WM_NCCALCSIZE()                                                                                 \
    AFX_MSG_ENTRY(WM_NCCALCSIZE, 0, 0, 0, AfxSig_v_b_ncs, void (CCmdTarget::*)(BOOL, NCCALCSIZE_PARAMS*),           \
        OnNcCalcSize)
#define ON_WM_CONTEXTMENU()                                                                                \
    AFX_MSG_ENTRY(WM_CONTEXTMENU, 0, 0, 0, AfxSig_v_W_p, void (CCmdTarget::*)(CWnd*, CPoint), OnContextMenu)

// OnMouseActivate returns an int, unlike most window handlers here, which return void.
#define ON_WM_MOUSEACTIVATE()                                                                              \
    AFX_MSG_ENTRY(WM_MOUSEACTIVATE, 0, 0, 0, AfxSig_i_W_u_u, int (CCmdTarget::*)(CWnd*, UINT, UINT), OnMouseActivate)

// User and registered messages: LRESULT OnXxx(WPARAM, LPARAM). A registered message's id is read when
// the map is first used, after static initialisation has registered it.
#define ON_MESSAGE(message, fn)                                                                            \
    AFX_MSG_ENTRY(message, 0, 0, 0, AfxSig_l_w_l, LRESULT (CCmdTarget::*)(WPARAM, LPARAM), fn)
// This has the same shape as ON_MESSAGE; only the source of the message number differs.
#define ON_REGISTERED_MESSAGE(nMessageVariable, fn)                                                        \
    AFX_MSG_ENTRY(nMessageVariable, 0, 0, 0, AfxSig_l_w_l, LRESULT (CCmdTarget::*)(WPARAM, LPARAM), fn)

// Commands (menus, accelerators, buttons) and command UI.
#define ON_COMMAND(id, fn) AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AfxSigCmd_v, void (CCmdTarget::*)(), fn)
// ON_COMMAND above is a range of one, with first and last id the same; the range form gives its
// handler a UINT argument, which the single form lacks.
#define ON_COMMAND_RANGE(id, idLast, fn)                                                                   \
    AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, AfxSigCmd_RANGE, void (CCmdTarget::*)(UINT), fn)
// Command-UI entries use CN_UPDATE_COMMAND_UI instead of CN_COMMAND, so an update handler and a
// command handler can share one id without clashing.
#define ON_UPDATE_COMMAND_UI(id, fn)                                                                       \
    AFX_MSG_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, AfxSigCmdUI, void (CCmdTarget::*)(CCmdUI*), fn)
// Unlike ON_COMMAND_RANGE, the update range keeps the single-id signature and handler type, taking
// only the CCmdUI*.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn)                                                         \
    AFX_MSG_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, AfxSigCmdUI, void (CCmdTarget::*)(CCmdUI*), fn)

// Control notifications sent as WM_COMMAND.
#define ON_CONTROL(code, id, fn) AFX_MSG_ENTRY(WM_COMMAND, code, id, id, AfxSigCmd_v, void (CCmdTarget::*)(), fn)
// The code is the control's notification code in the WM_COMMAND, and the id range picks the
// controls.
#define ON_CONTROL_RANGE(code, id, idLast, fn)                                                             \
    AFX_MSG_ENTRY(WM_COMMAND, code, id, idLast, AfxSigCmd_RANGE, void (CCmdTarget::*)(UINT), fn)
// Each BN_, EN_, CBN_, LBN_ and STN_ macro below is ON_CONTROL with a fixed code, so their
// handlers all take no arguments.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_EN_VSCROLL(id, fn) ON_CONTROL(EN_VSCROLL, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)

// Notifications sent as WM_NOTIFY; the code is kept as its low 16 bits, as the message carries it.
#define ON_NOTIFY(code, id, fn)                                                                            \
    AFX_MSG_ENTRY(WM_NOTIFY, (WORD)(int)(code), id, id, AfxSigNotify_v, void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)
// The cast goes through int first, so negative notification codes keep their low word; for example
// -2 becomes 0xFFFE, the same value the entry is compared against.
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                                              \
    AFX_MSG_ENTRY(WM_NOTIFY, (WORD)(int)(code), id, idLast, AfxSigNotify_RANGE,                                     \
        void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)
// The single-id and range EX forms share AfxSigNotify_EX and one handler type, so even the single
// form's handler takes a UINT ahead of the NMHDR*, and returns a BOOL.
#define ON_NOTIFY_EX(code, id, fn)                                                                         \
    AFX_MSG_ENTRY(WM_NOTIFY, (WORD)(int)(code), id, id, AfxSigNotify_EX,                                            \
        BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)
#define ON_NOTIFY_EX_RANGE(code, id, idLast, fn)                                                           \
    AFX_MSG_ENTRY(WM_NOTIFY, (WORD)(int)(code), id, idLast, AfxSigNotify_EX,                                        \
        BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)

// Notifications reflected back to the control that sent them.
#define ON_NOTIFY_REFLECT(code, fn)                                                                        \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(int)(code), 0, 0, AfxSigNotify_v,                             \
        void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)
// The reflected EX form uses AfxSigNotify_b and has no UINT argument, unlike ON_NOTIFY_EX.
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                                     \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(int)(code), 0, 0, AfxSigNotify_b,                             \
        BOOL (CCmdTarget::*)(NMHDR*, LRESULT*), fn)
// Reflected entries leave both ids at 0, since they match in the control that sent the
// notification and not by its id in the parent.
#define ON_CONTROL_REFLECT(code, fn)                                                                       \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, AfxSigCmd_v, void (CCmdTarget::*)(), fn)
// This returns BOOL through AfxSigCmd_b, where ON_CONTROL_REFLECT's handler returns void.
#define ON_CONTROL_REFLECT_EX(code, fn)                                                                    \
    AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, AfxSigCmd_b, BOOL (CCmdTarget::*)(), fn)
