#include "engine/install_sequence.h"

#include <objbase.h>
#include <shlobj.h>

#include <cwchar>
#include <exception>

#include "app/folder_rules.h"
#include "app/library_check.h"
#include "app/registered_installation.h"
#include "app/local_text.h"
#include "app/setup_ini.h"
#include "app/setup_record.h"
#include "app/setup_state.h"
#include "engine/install_log.h"
#include "engine/install_messages.h"
#include "engine/registration.h"
#include "engine/runners.h"
#include "framework/folder_identity.h"
#include "framework/handles.h"
#include "framework/strings.h"
#include "framework/win_app.h"

namespace {

enum class Form { Interactive, Silent };

// How one run of the sequence reports: the interactive job shows a failure
// notice and posts WM_INSTALL_FAILED; the silent form only stops.
struct JobReport {
    Form form;
    HWND page;
    bool finalPosted = false;

    void Post(UINT message) {
        if (page) PostMessageW(page, message, 0, 0);
    }
    void Finish(UINT message) {
        Post(message);
        finalPosted = true;
    }
    bool Fail(const std::wstring& name, bool registerFailure = false) {
        if (form == Form::Interactive) {
            if (registerFailure) {
                ShowRegisterFailure(name);
            } else {
                ShowInstallFailure(name);
            }
            Finish(WM_INSTALL_FAILED);
        }
        return false;
    }
};

std::wstring CommonProgramFilesFolder() {
    wchar_t path[MAX_PATH] = {};
    // The 32-bit program on 64-bit Windows gets the "(x86)" folder for
    // CSIDL_PROGRAM_FILES_COMMON; the 64-bit build asks for that folder by name.
#ifdef _WIN64
    const int csidl = CSIDL_PROGRAM_FILES_COMMONX86;
#else
    const int csidl = CSIDL_PROGRAM_FILES_COMMON;
#endif
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return L"";
    return path;
}

bool PathExistsAsFile(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The installed copy of Setup.ini keeps what the wizard chose, for Modify and Repair.
void WriteBackSelections(const std::wstring& installedSetupIni) {
    const SetupState& state = State();
    WriteFeatureChecks(installedSetupIni, state);
    if (state.InstallMode != Install) WriteClassicChoice(installedSetupIni, state.Classic);
}

// Every step of both forms; true when all of them were done.
bool RunSequence(JobReport& report, const std::wstring& setup) {
    const bool interactive = report.form == Form::Interactive;
    HWND page = report.page;
    const std::wstring msi = setup + L"\\Msi\\";
    const std::wstring files = setup + L"\\files\\";

    if (interactive) {
        report.Post(WM_INSTALL_STARTED);
        // A new installation needs the medium's uninstaller for its rollback
        // and its removal; without it nothing is installed. (Modify and Repair
        // run from the installed copy, whose uninstaller is "PUninstall".)
        if (State().InstallMode == Install && !CheckMediumUninstaller(setup)) return report.Fail(L"PUninstall.exe");
        if (!WindowsInstallerRegistered() && !RunQuietPackage(msi + L"WindowsInstaller-KB893803-v2-x86.exe", page)) {
            return report.Fail(L"WindowsInstaller-KB893803-v2-x86.exe");
        }
    }
    // Read once: the configuration runner may change TargetDir, nothing else here does.
    const int is64Package = State().Is64BitPackage;
    const int is64System = State().Is64BitSystem;
    if (is64Package == 0 && !RunQuietPackage(msi + L"vcredist_x86_10.exe", page)) {
        return report.Fail(L"vcredist_x86_10.exe");
    }
    if (is64System == 1 && !RunQuietPackage(msi + L"vcredist_x64_10.exe", page)) {
        return report.Fail(L"vcredist_x64_10.exe");
    }
    if (is64Package == 1 && !RunMsiPackage(msi + L"msxml6_x64.msi", page)) return report.Fail(L"msxml6_x64.msi");
    if (is64Package == 0 && !RunMsiPackage(msi + L"msxml6.msi", page) && !interactive) return false;
    if (!RunPassivePackage(files + L"pelm_global.exe", page)) return report.Fail(L"pelm_global.exe");
    if (!RunPassivePackage(files + L"pelm_local.exe", page)) return report.Fail(L"pelm_local.exe");

    for (const FeatureRecord& feature : State().Features) {
        if (feature.Check != 1) continue;
        for (const std::wstring& entry : SplitFeaturePackages(feature.Package)) {
            if (IsExecutableEntry(entry)) {
                if (!RunPassivePackage(files + entry, page)) return report.Fail(entry);
            } else if (!RunMsiPackage(msi + entry, page)) {
                // A feature package that Windows Installer did not install
                // fails its step like any other package (1627, 1619, 1603...).
                return report.Fail(entry);
            }
        }
    }

    if (!RunPassivePackage(files + L"pelm_help.exe", page)) return report.Fail(L"pelm_help.exe");
    if (!RunPassivePackage(files + L"pelm_encryption.exe", page)) return report.Fail(L"pelm_encryption.exe");
    if (interactive) report.Post(WM_PACKAGE_STARTED);

    const std::wstring target = State().TargetDir;
    CopyFileW((setup + L"\\Setup.exe").c_str(), (target + L"\\Setup.exe").c_str(), FALSE);
    CopyFileW((setup + L"\\IntallerRes.dll").c_str(), (target + L"\\IntallerRes.dll").c_str(), FALSE);
    CopyFileW((setup + L"\\PUninstall.exe").c_str(), (target + L"\\PUninstall").c_str(), FALSE);
    CopyFileW(SetupIniPath(setup).c_str(), SetupIniPath(target).c_str(), FALSE);

    if (interactive && PathExistsAsFile(SetupIniPath(target))) WriteBackSelections(SetupIniPath(target));

    std::wstring common = CommonProgramFilesFolder();
    if (!common.empty()) {
        common += L"\\Orvanti\\";
        CreateDirectoryChain(common);
        std::wstring thumbnail = common + L"dwgthumb.dll";
        CopyFileW((target + L"\\dwgthumb.dll").c_str(), thumbnail.c_str(), FALSE);
        if (!RunRegsvr32(thumbnail)) return report.Fail(L"dwgthumb.dll", true);
    }

    const int num = State().Num;
    if ((interactive || num == 1 || num == 44) && !RunProgram(target + L"\\pelm.exe", L" -Regserver -nologo")) {
        return report.Fail(L"pelm.exe", true);
    }

    if (!interactive || State().InstallMode != Install) {
        const wchar_t* tool = is64Package == 1 ? L"WriteRegister_x64.exe" : L"WriteRegister.exe";
        if (!RunConfigurationTool(files + tool, page)) return report.Fail(tool);
    }

    // The silent form registers too: without the Uninstall entry the next
    // start does not see the product, and without the log records the
    // uninstaller leaves the entry and the shortcuts behind.
    RegisterInstallation();
    DeleteFileW((State().TargetDir + L"\\uninst.exe").c_str());
    if (interactive) {
        report.Post(WM_PACKAGE_FINISHED);
        report.Finish(WM_INSTALL_FINISHED);
    }
    return true;
}

}  // namespace

bool WindowsInstallerRegistered() {
    CLSID clsid;
    return SUCCEEDED(CLSIDFromProgID(L"WindowsInstaller.Installer", &clsid));
}

void RunInstallJobFrom(HWND page, const std::wstring& setupFolder) {
    JobReport report{Form::Interactive, page};
    try {
        RunSequence(report, setupFolder);
    } catch (...) {
        // Exhausted memory or any other fault inside the job: the page must
        // not be left waiting for a final notice.
        if (!report.finalPosted) report.Finish(WM_INSTALL_FAILED);
    }
}

void RunInstallJob(HWND page) {
    try {
        RunInstallJobFrom(page, SetupFolder());
    } catch (...) {
        if (page) PostMessageW(page, WM_INSTALL_FAILED, 0, 0);
    }
}

bool CheckSilentInstallFolder(std::wstring& folder) {
    std::wstring resolved, offending;
    const RegisteredInstallation registered = ReadRegisteredInstallation(State());
    FolderRefusal refusal = CheckInstallFolderText(folder, resolved, offending);
    if (refusal == FolderRefusal::None) refusal = CheckInstallFolderOnDisk(resolved, registered, offending);
    if (refusal != FolderRefusal::None) {
        FrameworkMessageBox(InstallFolderRefusalMessage(refusal, resolved, offending), MB_OK);
        return false;
    }
    // The registered folder keeps the spelling it was registered with, so the
    // entry, the setup record and the uninstaller's target stay one text.
    folder = registered.Registered() && SameFolder(resolved, registered.Folder) ? registered.Folder : resolved;
    return true;
}

bool CheckMediumUninstaller(const std::wstring& setupFolder) {
    const std::wstring uninstaller = setupFolder + L"\\PUninstall.exe";
    DWORD attributes = GetFileAttributesW(uninstaller.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    FrameworkMessageBox(FillPlaceholders(LoadText(Text::FileMissing), {uninstaller}), MB_OK);
    return false;
}

bool CheckMediumLibrary(const std::wstring& setupFolder) {
    const std::wstring path = setupFolder + L"\\IntallerRes.dll";
    // Loaded on its own as a data file: the copy start-up loaded may be
    // another medium's (tests), and nothing of it runs.
    unique_hmodule library(
        LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    switch (CheckResourceLibrary(path, library.get())) {
    case LibraryState::Usable: return true;
    case LibraryState::Missing:
        FrameworkMessageBox(FillPlaceholders(LoadText(Text::MediumLibraryMissing), {path}), MB_OK);
        return false;
    case LibraryState::Damaged:
        FrameworkMessageBox(FillPlaceholders(LoadText(Text::MediumLibraryDamaged), {path}), MB_OK);
        return false;
    }
    return false;
}

namespace {

// Everything that can be checked before the first change: the folder (from
// the command line, else Setup.ini's default), then the medium.
bool CheckBeforeChange(const CommandLineMap& commandLine, const std::wstring& setupFolder, std::wstring& folder) {
    auto target = commandLine.find(L"TARGETDIR");
    folder = target != commandLine.end() ? TargetDirFromCommandLine(target->second) : State().TargetDir;
    return CheckSilentInstallFolder(folder) && CheckMediumUninstaller(setupFolder) && CheckMediumLibrary(setupFolder);
}

}  // namespace

int RunSilentInstallFrom(const CommandLineMap& commandLine, const std::wstring& setupFolder,
                         const SilentRollBack& rollBack) {
    // One transaction: from the setup record on, every way out but success
    // (a failed step, an exception) is rolled back before the run ends.
    bool changed = false;
    try {
        SetupState& state = State();
        std::wstring folder;
        if (!CheckBeforeChange(commandLine, setupFolder, folder)) return 0;
        state.TargetDir = folder;
        auto num = commandLine.find(L"NUM");
        if (num != commandLine.end()) state.Num = _wtoi(num->second.c_str());
        changed = true;
        WriteSetupRecord();
        JobReport report{Form::Silent, nullptr};
        if (RunSequence(report, setupFolder)) return 1;
    } catch (...) {
    }
    if (changed && rollBack) {
        try {
            // As the interactive road does on WM_INSTALL_FAILED, but the run
            // ends only once the machine is clean.
            rollBack(setupFolder);
        } catch (...) {
        }
    }
    return 0;
}

int RunSilentInstall(const CommandLineMap& commandLine, const SilentRollBack& rollBack) {
    try {
        return RunSilentInstallFrom(commandLine, SetupFolder(), rollBack);
    } catch (...) {
        return 0;
    }
}
