// CDlgVoteResult: the vote result dialog: an empty hidden window until voting is built.
#include "DlgVoteResult.h"

CDlgVoteResult::CDlgVoteResult()
    : CShellPanel("CDlgVoteResult", IDD)
{
}

void CDlgVoteResult::UpdateTexts()
{
    Record("UpdateTexts");
}
