#include "removal/uninstall.h"

#include <windows.h>

#include "app/diagnostic_log.h"
#include "app/local_text.h"
#include "app/registered_installation.h"
#include "app/setup_state.h"
#include "engine/runners.h"
#include "framework/folder_identity.h"
#include "framework/strings.h"
#include "framework/win_app.h"
#include "removal/uninstaller_run.h"
#include "removal/what_stayed.h"

namespace {

constexpr const wchar_t* kCompanionProductCode = L"{5A0C9E21-7B3D-4F60-9C18-2E4D6B8A0F37}";
constexpr size_t kPathBuffer = 260;
// What the uninstaller is started with, besides the folder's identity.
constexpr const wchar_t* kRemovalFiles[] = {L"install.log", L"PUninstall", L"IntallerRes.dll"};

bool IsFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void Refuse(const TextDef& text, std::initializer_list<std::wstring_view> values) {
    const std::wstring message = FillPlaceholders(LoadText(text), values);
    LogEvent(L"removal refused: " + message);
    FrameworkMessageBox(message, MB_OK);
}

// Whether `asked` may be removed: the registered installation's folder,
// holding what removal needs. Shows why not; `folder` gets the registered
// folder as it was registered.
bool CheckRemoval(const std::wstring& asked, std::wstring& folder) {
    const RegisteredInstallation registered = ReadRegisteredInstallation(State());
    switch (DecideFolderUse(FolderUse::Remove, GatherOwnershipFacts(asked, registered))) {
    case Ownership::NothingRegistered: Refuse(Text::NothingInstalled, {asked}); return false;
    case Ownership::Accepted: break;
    default: Refuse(Text::NotTheInstalledFolder, {asked, registered.Folder}); return false;
    }
    for (const wchar_t* name : kRemovalFiles) {
        if (!IsFile(registered.Folder + L"\\" + name)) {
            Refuse(Text::RemovalFileMissing, {registered.Folder, name});
            return false;
        }
    }
    folder = registered.Folder;
    return true;
}

// What only the setup knows how to undo: the product program's COM
// registration and the companion package. Neither failure stops the removal.
void UnregisterProduct(const std::wstring& folder) {
    if (!RunProgram(folder + L"\\pelm.exe", L" -UnRegserver -nologo")) ShowRegisterFailure(L"pelm.exe");
    std::wstring removeCompanion = std::wstring(L"msiexec ") + L" -x" + L" " + kCompanionProductCode + L" -q";
    StartAndWait(SystemFolder() + L"\\msiexec.exe", removeCompanion, kPathBuffer);
}

}  // namespace

bool RunsFromTarget(const std::wstring& setupFolder, const std::wstring& targetDir) {
    return SameFolder(setupFolder, targetDir);
}

int UninstallProduct(RemovalWait wait) {
    std::wstring folder;
    // A mistyped folder, a copy or a backup must not cost the real
    // installation anything: nothing changes unless this is the registered one.
    if (!CheckRemoval(TrimRight(State().TargetDir, L'\\'), folder)) return 0;

    UnregisterProduct(folder);
    const std::wstring copies =
        PrepareUninstallerFolder({folder + L"\\PUninstall", folder + L"\\IntallerRes.dll", folder + L"\\install.log"});
    if (copies.empty()) return 0;
    // The installed copy of the setup inside the folder cannot wait: the
    // uninstaller deletes its program file once it has ended.
    const bool waits = wait == RemovalWait::WhenOutsideTarget && !RunsFromTarget(SetupFolder(), folder);
    // Unattended, the uninstaller must not show its own windows either.
    UninstallerRun run = StartUninstaller(copies + L"\\PUninstall.exe", UninstallerParameters(IsUnattended(), folder),
                                          waits ? UninstallerWait::UntilDone : UninstallerWait::No);
    if (!run.Started) RemoveUninstallerFolder(copies);
    if (waits && run.Started) LogWhatStayed(L"the removal", folder);
    return run.Succeeded ? 1 : 0;
}

int RollBackFailedInstallFrom(const std::wstring& setupFolder) {
    const std::wstring target = TrimRight(State().TargetDir, L'\\');
    if (target.empty()) return 0;
    const std::wstring log = target + L"\\install.log";
    // Never written beside the setup: the medium may be read-only.
    const std::wstring copies = PrepareUninstallerFolder(
        {setupFolder + L"\\PUninstall.exe", setupFolder + L"\\IntallerRes.dll", IsFile(log) ? log : L""});
    if (copies.empty()) {
        LogWhatStayed(L"the rollback could not start; the failed installation", target);
        return 0;
    }
    UninstallerRun run =
        StartUninstaller(copies + L"\\PUninstall.exe", UninstallerParameters(true, target), UninstallerWait::UntilDone);
    if (!run.Started) RemoveUninstallerFolder(copies);
    LogWhatStayed(L"the rollback", target);
    return run.Succeeded ? 1 : 0;
}

int RollBackFailedInstall() { return RollBackFailedInstallFrom(SetupFolder()); }
