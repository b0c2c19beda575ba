// SkinMessageBox: one kept CdMessageBox at a time, relabelled from the language file.
#include "SkinMessageBox.h"

#include "LangText.h"
#include "dMessageBox.h"

namespace
{
CdMessageBox* g_pMessageBox = NULL;

// Frees the last box when the program ends.
struct MessageBoxKeeper
{
    ~MessageBoxKeeper()
    {
        delete g_pMessageBox;
        g_pMessageBox = NULL;
    }
} g_keeper;
} // namespace

INT_PTR SkinMessageBox(CWnd* pParent, const CString& strText, const CString& strCaption, UINT nType)
{
    delete g_pMessageBox;
    g_pMessageBox = new CdMessageBox(pParent, strText, strCaption, nType);
    g_pMessageBox->SetButtonText(IDOK, GetLangString("IDS_POPOK"));
    g_pMessageBox->SetButtonText(IDCANCEL, GetLangString("IDS_POPCANCEL"));
    g_pMessageBox->SetButtonText(IDYES, GetLangString("IDS_POPYES"));
    g_pMessageBox->SetButtonText(IDNO, GetLangString("IDS_POPNO"));
    return g_pMessageBox->DoModal();
}
