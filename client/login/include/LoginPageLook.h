// The look the login's room and server pages share: background, size, shape, title, list and buttons.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include "BitmapDialog.h"
#include "SkinButton.h"
#include "TransparentStatic.h"

// Applies the pages' common look to a page whose window exists.
void ApplyLoginPageLook(CBitmapDialog* pPage, int nDialogId, CListCtrl& list, CTransparentStatic& title,
                        CSkinButton& back, CSkinButton& next, CSkinButton& cancel);
