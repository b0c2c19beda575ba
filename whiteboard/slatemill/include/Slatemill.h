// The whiteboard library Slatemill.dll as a host loads it: its two exports by ordinal and what they hand out.
#pragma once

#include "FileTrsMgr.h"
#include "IDocDbEvent.h"
#include "IWBFileListSink.h"
#include "IWBFrame.h"
#include "WBDataCtr.h"
#include "WBLoginInfo.h"
#include "WBStoredFileItem.h"

class CWnd;

// Ordinal 1: the control object with its whiteboard window as a visible child of the parent, or NULL.
typedef CWBDataCtr*(WINAPI* PFN_InitTolvDataCtr)(CWnd* pParent);
// Ordinal 2: tears the object down and deletes it; 1, also for NULL.
typedef int(WINAPI* PFN_DestroyTolvDataCtr)(CWBDataCtr* pCtr);

const WORD SLATEMILL_ORDINAL_INIT = 1;
const WORD SLATEMILL_ORDINAL_DESTROY = 2;
