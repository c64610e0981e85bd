/*
 * Shows the shell folder picker from a wizard page, starting at the folder in the page's edit box,
 * and writes the chosen folder back through BrowseResultFolder. The callback preselects that start
 * folder and shows each selection's path in the status line. A scoped guard keeps OLE initialized
 * while the dialog runs.
 */
#include "wizard/browse_folder.h"

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include "app/folder_rules.h"
#include "app/local_text.h"
#include "framework/handles.h"

namespace {
// Selects the current folder when the dialog opens and keeps the status line
// showing the file-system path of the selection.
int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
    switch (message) {
    case BFFM_INITIALIZED:
        ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
        ::SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, data);
        break;
    case BFFM_SELCHANGED: {
        wchar_t path[MAX_PATH] = L"";
        if (::SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path)) {
            ::SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
        }
        break;
    }
    default: break;
    }
    return 0;
}

struct OleSession {
    // A failed OleInitialize is kept so the destructor skips OleUninitialize.
    HRESULT Result = ::OleInitialize(nullptr);
    ~OleSession() {
        if (SUCCEEDED(Result)) ::OleUninitialize();
    }
};
}  // namespace

void BrowseForTargetFolder(CDialog& page, std::wstring& folderText, const std::wstring& productName) {
    page.UpdateData(TRUE);
    OleSession ole;
    std::wstring title = LoadText(Text::BrowseTitle);
    // This copy must outlive the dialog, because the callback gets its pointer through lParam.
    std::wstring start = folderText;

    BROWSEINFOW info{};
    info.hwndOwner = page.m_hWnd;
    info.pidlRoot = nullptr;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    unique_cotaskmem<PIDLIST_ABSOLUTE> chosen(::SHBrowseForFolderW(&info));
    // Null on Cancel, so folderText and the edit box keep the values just read.
    if (!chosen) return;

    wchar_t path[MAX_PATH] = L"";
    // This fails for items with no file-system path, and then nothing is written back.
    if (::SHGetPathFromIDListW(chosen.get(), path)) {
        folderText = BrowseResultFolder(path, productName);
        page.UpdateData(FALSE);
    }
}
