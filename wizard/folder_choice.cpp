/*
 * Settles the folder typed on a page in order. It normalises the text into the session, judges it
 * against the registered installation, checks the drive for room unless the path is a network
 * path, and then writes the setup record.
 */
#include "wizard/folder_choice.h"

#include <windows.h>
#include <shlwapi.h>

#include "app/message.h"
#include "engine/screen_messages.h"
#include "app/path_checks.h"
#include "app/registered_installation.h"
#include "app/setup_record.h"

bool SettleTypedFolder(CDialog& page, FolderAsker asker, std::wstring& folderText, WizardSession& session) {
    const ProductInfo& product = session.Product();
    std::wstring& targetDir = session.Choices.TargetDir;
    bool keptBackslash = false;
    targetDir = NormaliseTypedFolder(asker, folderText, keptBackslash);
    if (keptBackslash) {
        folderText = targetDir;
        page.UpdateData(FALSE);
    }
    const FolderJudgement judgement = JudgeInstallFolder(asker, targetDir, ReadRegisteredInstallation(product));
    if (judgement.Refusal != FolderRefusal::None) {
        ShowMessage(FolderJudgementMessage(judgement, asker));
        return false;
    }
    if (!PathIsNetworkPathW(targetDir.c_str())) {
        if (auto noRoom = DiskSpaceMessage(CheckDiskSpace(DiskSpaceDrive(targetDir)))) {
            ShowMessage(*noRoom);
            return false;
        }
    }
    // A failed record write is only reported; the page still goes on.
    if (!WriteSetupRecord(product, targetDir, session.Start.Num)) ShowMessage(TextMessage(Text::RegistryCreateFailed));
    return true;
}
