// The one flow by which the Welcome and feature pages settle the
// installation folder when Next is pressed, on the rules of app/folder_rules.
#pragma once
#include <string>

#include "app/folder_rules.h"
#include "framework/dialog.h"
#include "wizard/wizard_session.h"

// `folderText` is the page's folder text, exchanged with its edit box. The
// text is normalised (the edit box shows it again when it kept a trailing
// backslash) and becomes the session's folder; then it is judged (its text,
// the final path's length, whose folder it is), the drive must have room (a
// network folder is spared), and the setup record is written. True when the
// page may go on; otherwise the user has been told why.
bool SettleTypedFolder(CDialog& page, FolderAsker asker, std::wstring& folderText, WizardSession& session);
