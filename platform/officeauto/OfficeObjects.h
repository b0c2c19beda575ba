// The stand-in's Office objects: each made from a member table and a handler over the shared document model.
#pragma once

#include <functional>
#include <initializer_list>

#include "AutoObject.h"

struct AutoMember
{
    DISPID dispid;
    BOOL bPut;
    const char* pszName;
};

typedef std::function<HRESULT(DISPID dispid, const CAutoArgs& args, VARIANT* pResult)> AutoHandler;

class CTableObject : public CAutoObject
{
public:
    CTableObject(const std::string& strName, std::shared_ptr<CDocumentModel> pModel,
                 std::initializer_list<AutoMember> members, AutoHandler handler);

protected:
    const char* MemberName(DISPID dispid, BOOL bPut) const override;
    HRESULT Member(DISPID dispid, BOOL bPut, const CAutoArgs& args, VARIANT* pResult) override;

private:
    std::vector<AutoMember> m_members;
    AutoHandler m_handler;
};

// The applications, each with a document model of its own.
CAutoObject* CreateWordApplication();
CAutoObject* CreateExcelApplication();
CAutoObject* CreatePowerPointApplication();

// Puts the picture on the clipboard as CF_BITMAP (the clipboard takes it); FALSE when the clipboard
// cannot be had. With the "nocopy" fault the clipboard is left empty.
BOOL PutPictureOnClipboard(HBITMAP hBitmap);
