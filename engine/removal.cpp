#include "engine/removal.h"

#include <windows.h>

#include <optional>

#include "app/diagnostic_log.h"
#include "app/registered_installation.h"
#include "engine/plan.h"
#include "engine/process_start.h"
#include "engine/runners.h"
#include "engine/uninstaller_run.h"
#include "engine/what_stayed.h"
#include "framework/folder_identity.h"
#include "framework/strings.h"

namespace {

constexpr const wchar_t* kCompanionProductCode = L"{5A0C9E21-7B3D-4F60-9C18-2E4D6B8A0F37}";
constexpr size_t kPathBuffer = 260;
// What the uninstaller is started with, besides the folder's identity.
constexpr const wchar_t* kRemovalFiles[] = {L"install.log", L"PUninstall", L"IntallerRes.dll"};

// Why `asked` may not be removed: it must be the registered installation's
// folder, holding what removal needs. Nothing when it may; `folder` then gets
// the registered folder as it was registered.
std::optional<Message> RefusalOf(const ProductInfo& product, const std::wstring& asked, std::wstring& folder) {
    const RegisteredInstallation registered = ReadRegisteredInstallation(product);
    switch (DecideFolderUse(FolderUse::Remove, GatherOwnershipFacts(asked, registered))) {
    case Ownership::NothingRegistered: return TextMessage(Text::NothingInstalled, {asked});
    case Ownership::Accepted: break;
    default: return TextMessage(Text::NotTheInstalledFolder, {asked, registered.Folder});
    }
    for (const wchar_t* name : kRemovalFiles) {
        if (!IsExistingFile(registered.Folder + L"\\" + name)) {
            return TextMessage(Text::RemovalFileMissing, {registered.Folder, name});
        }
    }
    folder = registered.Folder;
    return std::nullopt;
}

// What only the setup knows how to undo: the product program's COM
// registration and the companion package. Neither failure stops the removal.
void UnregisterProduct(const ProductInfo& product, const std::wstring& folder, MessageSink& sink) {
    const RunResult unregistered = RunProgram(folder + L"\\pelm.exe", kUnregisterServerArguments);
    if (!unregistered.Succeeded) sink.Show(FailureNotice(L"pelm.exe", Text::RegisterFailed, product.ProductName));
    StartAndWait(SystemFolder() + L"\\msiexec.exe", CompanionRemovalCommandLine(), kPathBuffer);
}

}  // namespace

std::wstring CompanionRemovalCommandLine() {
    return std::wstring(L"msiexec ") + L" -x" + L" " + kCompanionProductCode + L" -q";
}

std::optional<Message> RemovalRefusal(const RemovalRequest& request, std::wstring& registeredFolder) {
    return RefusalOf(request.Product, TrimRight(request.TargetDir, L'\\'), registeredFolder);
}

bool RunsFromTarget(const std::wstring& setupFolder, const std::wstring& targetDir) {
    return SameFolder(setupFolder, targetDir);
}

bool RemoveInstallation(const RemovalRequest& request, MessageSink& sink) {
    std::wstring folder;
    // A mistyped folder, a copy or a backup must not cost the real
    // installation anything: nothing changes unless this is the registered one.
    if (auto refusal = RemovalRefusal(request, folder)) {
        LogEvent(L"removal refused: " + MessageText(*refusal));
        sink.Show(*refusal);
        return false;
    }
    UnregisterProduct(request.Product, folder, sink);
    const std::wstring copies =
        PrepareUninstallerFolder({folder + L"\\PUninstall", folder + L"\\IntallerRes.dll", folder + L"\\install.log"});
    if (copies.empty()) return false;
    // The installed copy of the setup inside the folder cannot wait: the
    // uninstaller deletes its program file once it has ended.
    const bool waits = request.Wait == RemovalWait::WhenOutsideTarget && !RunsFromTarget(request.SetupFolder, folder);
    UninstallerRun run = StartUninstaller(copies + L"\\PUninstall.exe", UninstallerParameters(request.Quiet, folder),
                                          waits ? UninstallerWait::UntilDone : UninstallerWait::No);
    if (!run.Started) RemoveUninstallerFolder(copies);
    if (waits && run.Started) LogWhatStayed(L"the removal", request.Product, folder);
    return run.Succeeded;
}

bool RollBack(const InstallPlan& plan) {
    const InstallRequest& request = plan.Request;
    const std::wstring target = TrimRight(request.TargetDir, L'\\');
    if (target.empty()) return false;
    const std::wstring log = target + L"\\install.log";
    const std::wstring& setup = request.SetupFolder;
    // Never written beside the setup: the medium may be read-only.
    const std::wstring copies = PrepareUninstallerFolder(
        {setup + L"\\PUninstall.exe", setup + L"\\IntallerRes.dll", IsExistingFile(log) ? log : L""});
    if (copies.empty()) {
        LogWhatStayed(L"the rollback could not start; the failed installation", request.Product, target);
        return false;
    }
    UninstallerRun run =
        StartUninstaller(copies + L"\\PUninstall.exe", UninstallerParameters(true, target), UninstallerWait::UntilDone);
    if (!run.Started) RemoveUninstallerFolder(copies);
    LogWhatStayed(L"the rollback", request.Product, target);
    return run.Succeeded;
}
