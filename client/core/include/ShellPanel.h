// CShellPanel: the least form of a panel whose full class is not built yet: an empty dialog that records calls.
#pragma once

#include <afxwin.h>
#include <vector>

// A panel of the conference screen that is still to be built stands here with its template id and size:
// it creates an empty dialog window (child or popup), shows no content of its own, and records every call
// it gets (in Calls() and in the trace log) so that its users can be followed and tested.
class CShellPanel : public CDialog
{
public:
    CShellPanel(const char* pszClass, UINT nTemplateId);
    virtual ~CShellPanel();

    // Creates the empty window: a child of pParent with the template id as control id, or (bChild FALSE) a
    // popup owned by pParent; cx, cy in pixels. Hidden until ShowWindow.
    BOOL CreateShell(CWnd* pParent, BOOL bChild, int cx, int cy);

    UINT GetTemplateId() const { return m_nTemplateId; }
    const char* GetClassLabel() const { return m_pszClass; }
    // Every call recorded so far, as "Name args".
    const std::vector<CString>& Calls() const { return m_calls; }
    // The number of recorded calls that start with the text.
    int CountCalls(const char* pszPrefix) const;
    void ClearCalls() { m_calls.clear(); }

protected:
    // Records one call: printf-style text, also written to the trace log with the class name.
    void Record(const char* pszFormat, ...)
#ifdef __GNUC__
        __attribute__((format(ms_printf, 2, 3)))
#endif
        ;
    // Enter and Escape in a panel do not end it.
    virtual void OnOK() {}
    virtual void OnCancel() {}

private:
    const char* m_pszClass;
    UINT m_nTemplateId;
    std::vector<CString> m_calls;
};
