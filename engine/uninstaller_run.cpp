#include "engine/uninstaller_run.h"

#include <shellapi.h>
// RtlGenRandom (advapi32) needs the security header's definitions first.
#define SECURITY_WIN32
#include <ntsecapi.h>

#include "app/diagnostic_log.h"
#include "app/local_text.h"
#include "engine/process_start.h"
#include "engine/runners.h"
#include "framework/handles.h"
#include "framework/strings.h"

namespace {

constexpr const wchar_t* kCopyNames[] = {L"\\PUninstall.exe", L"\\install.log", L"\\IntallerRes.dll"};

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

// Waits for `process` while serving the calling thread's windows, so that
// the wizard's page stays painted while a rollback runs. A WM_QUIT is put
// back for the loop that owns it.
void WaitServingWindows(HANDLE process) {
    while (MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                WaitForSingleObject(process, INFINITE);
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool CreateEmptyFile(const std::wstring& path) {
    unique_hfile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file);
}

}  // namespace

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

void RemoveUninstallerFolder(const std::wstring& folder) {
    for (const wchar_t* name : kCopyNames) DeleteFileW((folder + name).c_str());
    RemoveDirectoryW(folder.c_str());
}

std::wstring PrepareUninstallerFolder(const UninstallerSources& sources) {
    wchar_t temp[MAX_PATH + 1] = {};
    DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) return L"";
    const std::wstring folder = CreateUniqueFolder(temp);
    if (folder.empty()) return L"";
    const bool copied =
        CopyFileW(sources.Uninstaller.c_str(), (folder + L"\\PUninstall.exe").c_str(), FALSE) &&
        CopyFileW(sources.Library.c_str(), (folder + L"\\IntallerRes.dll").c_str(), FALSE) &&
        (sources.Log.empty() ? CreateEmptyFile(folder + L"\\install.log")
                             : CopyFileW(sources.Log.c_str(), (folder + L"\\install.log").c_str(), FALSE) != FALSE);
    if (copied) return folder;
    LogEvent(L"the uninstaller's folder could not be prepared (system error " + DecimalText(GetLastError()) +
             L"): " + folder);
    RemoveUninstallerFolder(folder);
    return L"";
}

std::wstring UninstallerParameters(bool quiet, const std::wstring& folder) {
    return std::wstring(quiet ? L"/quiet " : L"") + L"/norestart TARGETDIR=\"" + TrimRight(folder, L'\\') + L"\"";
}

bool UninstallerSucceeded(DWORD exitCode) { return exitCode == 0; }

UninstallerRun StartUninstaller(const std::wstring& program, const std::wstring& parameters, UninstallerWait wait) {
    UninstallerRun run;
    unique_handle mutex = OpenSetupMutex();
    // Our main thread owns the mutex since start-up; the uninstaller may take
    // it over, while our open handle keeps it in existence.
    if (mutex) ReleaseMutex(mutex.get());

    LogEvent(L"run: \"" + program + L"\" " + parameters);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    BOOL executed = ShellExecuteExW(&info);
    for (int attempt = 2; !executed && attempt <= 3 && StartFailureIsTransient(GetLastError()); ++attempt) {
        LogEvent(L"could not be started (system error " + DecimalText(GetLastError()) + L"), run again: \"" +
                 program + L"\"");
        Sleep(500);
        executed = ShellExecuteExW(&info);
    }
    unique_handle process(info.hProcess);
    if (!executed || reinterpret_cast<INT_PTR>(info.hInstApp) <= 32) {
        LogEvent(L"could not be started: \"" + program + L"\"");
        return run;
    }
    run.Started = true;
    if (wait == UninstallerWait::No) {
        if (mutex) HandOverMutex(mutex.get(), process.get());
        run.Succeeded = true;
        return run;
    }
    if (!process) return run;
    WaitServingWindows(process.get());
    DWORD exitCode = 1;
    if (!GetExitCodeProcess(process.get(), &exitCode)) return run;
    LogEvent(L"exit code " + DecimalText(exitCode) + L": \"" + program + L"\" " + parameters);
    run.Succeeded = UninstallerSucceeded(exitCode);
    return run;
}
