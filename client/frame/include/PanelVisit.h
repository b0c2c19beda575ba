// The lists of panels that a language switch and a skin change reach: each panel that exists is handed to a
// visitor with its own re-reading, so that the switch runs the list and a check can read it.
#pragma once

#include <afxwin.h>
#include <functional>
#include <vector>

class VDlgMain;

// Called for each existing panel of a list, in the list's order, with what the panel does for it.
using PanelVisitor = std::function<void(CWnd* pPanel, const std::function<void()>& run)>;

// The panels that reload their skin pictures: toolbar, info bar, the two tabs, chat, audio panel, command
// panel, login popup, user list, A/V settings, roll call (not for the chair's skin), file transfer, media
// page, document list, document-open dialog, the video windows, whiteboard, co-browsing frame.
void ForEachSkinPanel(VDlgMain& dlg, BOOL bChairsSkin, const PanelVisitor& visit);

// The panels of a list that exist, in its order.
template <class ForEach> std::vector<CWnd*> PanelsOf(ForEach forEach)
{
    std::vector<CWnd*> panels;
    forEach([&panels](CWnd* pPanel, const std::function<void()>&) { panels.push_back(pPanel); });
    return panels;
}
