#include "removal/uninstall.h"

#include <shellapi.h>
// RtlGenRandom (advapi32) needs the security header's definitions first.
#define SECURITY_WIN32
#include <ntsecapi.h>

#include "app/diagnostic_log.h"
#include "app/local_text.h"
#include "app/setup_state.h"
#include "engine/runners.h"
#include "framework/handles.h"
#include "framework/strings.h"
#include "framework/win_app.h"

namespace {

constexpr const wchar_t* kCompanionProductCode = L"{5A0C9E21-7B3D-4F60-9C18-2E4D6B8A0F37}";
constexpr size_t kPathBuffer = 260;

bool IsFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The setup's own mutex, opened again by name (the handle that start-up
// holds is a local of its own). Null in a process that holds none.
unique_handle OpenSetupMutex() {
    return unique_handle(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, LoadText(Text::MutexName).c_str()));
}

// Waits until another process owns the mutex, the uninstaller has ended, or
// the time is up. Owning it again ourselves means the uninstaller has not
// asked yet: give it back and look again.
void HandOverMutex(HANDLE mutex, HANDLE uninstaller) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kMutexHandOverMs) {
        if (uninstaller && WaitForSingleObject(uninstaller, 0) == WAIT_OBJECT_0) return;
        DWORD state = WaitForSingleObject(mutex, 0);
        if (state == WAIT_TIMEOUT) return;
        if (state == WAIT_OBJECT_0 || state == WAIT_ABANDONED) ReleaseMutex(mutex);
        Sleep(50);
    }
}

enum class StartWait { No, UntilDone };

// Starts an uninstaller through the shell. Without waiting: 1 when it
// started. Waiting: 1 when it ended with exit code 0. `started` tells whether
// it was started at all.
int StartUninstaller(const std::wstring& file, const wchar_t* parameters, StartWait wait, bool* started = nullptr) {
    if (started) *started = false;
    unique_handle mutex = OpenSetupMutex();
    // Our main thread owns the mutex since start-up; the uninstaller may take
    // it over, while our open handle keeps it in existence.
    if (mutex) ReleaseMutex(mutex.get());

    LogEvent(L"run: \"" + file + L"\" " + parameters);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpParameters = parameters;
    info.nShow = SW_SHOWNORMAL;
    const BOOL executed = ShellExecuteExW(&info);
    unique_handle process(info.hProcess);
    if (!executed || reinterpret_cast<INT_PTR>(info.hInstApp) <= 32) return 0;
    if (started) *started = true;
    if (wait == StartWait::UntilDone) {
        if (!process) return 0;
        WaitForSingleObject(process.get(), INFINITE);
        DWORD exitCode = 1;
        if (!GetExitCodeProcess(process.get(), &exitCode)) return 0;
        LogEvent(L"exit code " + DecimalText(exitCode) + L": \"" + file + L"\" " + parameters);
        return UninstallerOutcome(exitCode);
    }
    if (mutex) HandOverMutex(mutex.get(), process.get());
    return 1;
}

// Removes what a removal put into its temporary folder before it failed.
void RemoveTemporaryCopies(const std::wstring& folder) {
    for (const wchar_t* name : {L"\\PUninstall.exe", L"\\install.log", L"\\IntallerRes.dll"}) {
        DeleteFileW((folder + name).c_str());
    }
    RemoveDirectoryW(folder.c_str());
}

std::wstring Normalised(const std::wstring& folder) { return ToLower(TrimRight(Trim(folder), L'\\')); }

}  // namespace

bool RunsFromTarget(const std::wstring& setupFolder, const std::wstring& targetDir) {
    return Normalised(setupFolder) == Normalised(targetDir);
}

int UninstallerOutcome(DWORD exitCode) { return exitCode == 0 ? 1 : 0; }

std::wstring CreateUniqueFolder(const std::wstring& parent) {
    // The shared temporary folder is writable by other programs of the user;
    // a folder made afresh here holds only what removal puts into it, so no
    // planted library can sit beside the (elevated) uninstaller. Its name
    // comes from the system's random source, so nobody can make it first.
    for (int attempt = 0; attempt < 16; ++attempt) {
        unsigned long long random = 0;
        if (!RtlGenRandom(&random, sizeof(random))) return L"";
        std::wstring folder = parent + L"PUninstall." + HexText(random, 16);
        if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return L"";
    }
    return L"";
}

int UninstallProduct(RemovalWait wait) {
    const std::wstring target = State().TargetDir;
    // A mistyped folder must not cost the real installation its registration:
    // nothing is changed unless the folder holds this product's installation.
    if (target.empty() || !IsFile(target + L"\\install.log") || !IsFile(target + L"\\PUninstall")) {
        FrameworkMessageBox(FillPlaceholders(LoadText(Text::NoInstallationInFolder), {target}), MB_OK);
        return 0;
    }

    if (!RunProgram(target + L"\\pelm.exe", L" -UnRegserver -nologo")) ShowRegisterFailure(L"pelm.exe");

    std::wstring removeCompanion = std::wstring(L"msiexec ") + L" -x" + L" " + kCompanionProductCode + L" -q";
    // Neither a failed start nor a failure of msiexec stops the removal, and
    // a command line that does not fit is refused inside StartAndWait.
    StartAndWait(SystemFolder() + L"\\msiexec.exe", removeCompanion, kPathBuffer);

    wchar_t temp[MAX_PATH + 1] = {};
    DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) return 0;
    std::wstring folder = CreateUniqueFolder(temp);
    if (folder.empty()) return 0;
    std::wstring uninstaller = folder + L"\\PUninstall.exe";
    if (!CopyFileW((target + L"\\PUninstall").c_str(), uninstaller.c_str(), FALSE) ||
        !CopyFileW((target + L"\\install.log").c_str(), (folder + L"\\install.log").c_str(), FALSE) ||
        !CopyFileW((target + L"\\IntallerRes.dll").c_str(), (folder + L"\\IntallerRes.dll").c_str(), FALSE)) {
        RemoveTemporaryCopies(folder);
        return 0;
    }
    // The installed copy of the setup inside TargetDir cannot wait: the
    // uninstaller deletes its program file once it has ended.
    bool waits = wait == RemovalWait::WhenOutsideTarget && !RunsFromTarget(SetupFolder(), target);
    bool started = false;
    // Unattended, the uninstaller must not show its own windows either.
    const wchar_t* parameters = IsUnattended() ? L"/quiet /norestart" : L"/norestart";
    int result = StartUninstaller(uninstaller, parameters, waits ? StartWait::UntilDone : StartWait::No, &started);
    if (!started) RemoveTemporaryCopies(folder);
    return result;
}

int RollBackFailedInstallFrom(const std::wstring& setupFolder, RollBackWait wait) {
    const std::wstring logCopy = setupFolder + L"\\install.log";
    if (!CopyFileW((State().TargetDir + L"\\install.log").c_str(), logCopy.c_str(), FALSE)) return 0;
    const std::wstring uninstaller = setupFolder + L"\\PUninstall.exe";
    if (wait == RollBackWait::No) return StartUninstaller(uninstaller, L"/quiet /norestart", StartWait::No);
    int result = StartUninstaller(uninstaller, L"/quiet /norestart", StartWait::UntilDone);
    DeleteFileW(logCopy.c_str());
    return result;
}

int RollBackFailedInstall() { return RollBackFailedInstallFrom(SetupFolder()); }
