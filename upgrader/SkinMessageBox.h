// SkinMessageBox: the upgrader's message box, with button texts from the language file.
#pragma once

#include <afxwin.h>

// Deletes the box kept from the previous call, shows a new CdMessageBox with the buttons OK, Cancel,
// Yes and No labelled from the language file, and returns its result; the box lives until the next call.
INT_PTR SkinMessageBox(CWnd* pParent, const CString& strText, const CString& strCaption, UINT nType);
