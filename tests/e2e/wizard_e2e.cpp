/*
 * Supplies helpers for the end-to-end wizard tests. WizardMedium copies the built medium into a
 * scratch folder, edits its Setup.ini, places fixture programs whose runs are recorded beside
 * them, and can fake an installed product. CleanUpProduct is called both when a WizardMedium is
 * built and when it is destroyed, undoing a real installation with the medium's own uninstaller.
 * WizardRun starts Setup.exe with a log, waits for wizard pages by title, answers boxes and takes
 * screenshots. It kills the whole process tree when destroyed. Free functions split logs into
 * lines or records and click through the first three pages of a new installation.
 */
#include "tests/e2e/wizard_e2e.h"

#include <shlobj.h>

#include "medium/common/standin.h"
#include "tests/driver/diagnostics.h"

namespace wizard_e2e {

namespace {
// Copies the folder recursively, skipping the build system's files. Failures are not reported: a
// folder that cannot be listed is simply left empty.
void CopyTree(const std::wstring& from, const std::wstring& to) {
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((from + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L".." || name == L"CMakeFiles" || name == L"Makefile" ||
            name == L"cmake_install.cmake") {
            continue;
        }
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            CopyTree(from + L"\\" + name, to + L"\\" + name);
        } else {
            CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

std::wstring SpecialFolder(int csidl) {
    wchar_t path[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// The outcome is not reported. It waits only if the process started, and at most for timeoutMs.
void RunAndWait(const std::wstring& commandLine, DWORD timeoutMs) {
    driver::Process process = driver::Process::Start(commandLine);
    if (process.Started()) process.WaitForExit(timeoutMs);
}

}  // namespace

// Splits at '\n', drops a '\r' before it, and decodes each line as UTF-8. A trailing newline does
// not add an empty last line, and empty input gives no lines. For example, "a\r\nb" gives {"a",
// "b"}.
std::vector<std::wstring> TextLines(const std::string& bytes) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        // The end > start check keeps an empty line from reading the byte before it.
        const size_t length = end - start - (end > start && bytes[end - 1] == '\r' ? 1 : 0);
        lines.push_back(standin::Widen(bytes.substr(start, length), CP_UTF8));
        start = end + 1;
    }
    return lines;
}

std::wstring MediumSource() { return BuildDir() + L"\\medium"; }
std::wstring FixtureProgram() { return BuildDir() + L"\\tests\\wizard_fixture_program.exe"; }
std::wstring ScreenshotFolder() { return BuildDir() + L"\\..\\screenshots"; }

// CleanUpProduct is called with an empty target, so only the registry keys and links of an earlier
// run are removed. No uninstaller is run.
WizardMedium::WizardMedium() {
    m_medium = m_root / L"medium";
    m_target = m_root / L"Orvanti\\Pelmora 2016";
    CopyTree(MediumSource(), m_medium);
    CleanUpProduct(L"", L"");
}

// Passing the target lets a real installation made by the test be undone with its own log.
WizardMedium::~WizardMedium() { CleanUpProduct(m_medium, m_target); }

void WizardMedium::SetIni(const std::wstring& section, const std::wstring& key, const std::wstring& value) const {
    WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), File(L"Setup.ini").c_str());
}

// Each feature is "name|description|package|check|enable". Missing fields are padded as empty and
// extra ones are dropped. For example, "Help|Docs|pelm_help.exe|1" writes sub1 with an empty
// enable.
void WizardMedium::SetFeatures(const std::vector<std::wstring>& features) const {
    const std::wstring ini = File(L"Setup.ini");
    // A null key deletes the whole section, so features from an earlier layout cannot linger among
    // sections sub1 to sub9.
    for (int i = 1; i <= 9; ++i) WritePrivateProfileStringW((L"sub" + std::to_wstring(i)).c_str(), nullptr, nullptr, ini.c_str());
    SetIni(L"packnum", L"count", std::to_wstring(features.size()));
    for (size_t i = 0; i < features.size(); ++i) {
        std::vector<std::wstring> parts;
        size_t start = 0;
        for (;;) {
            size_t bar = features[i].find(L'|', start);
            parts.push_back(features[i].substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
            if (bar == std::wstring::npos) break;
            start = bar + 1;
        }
        parts.resize(5);
        const std::wstring section = L"sub" + std::to_wstring(i + 1);
        SetIni(section, L"name", parts[0]);
        SetIni(section, L"description", parts[1]);
        SetIni(section, L"package", parts[2]);
        SetIni(section, L"check", parts[3]);
        SetIni(section, L"enable", parts[4]);
    }
}

void WizardMedium::PlaceFixture(const std::wstring& relative, int delayMs) const {
    const std::wstring path = File(relative);
    CopyFileW(FixtureProgram().c_str(), path.c_str(), FALSE);
    // Deleting the runs file keeps runs from an earlier placement from being counted.
    DeleteFileW((path + L".runs").c_str());
    if (delayMs > 0) WriteFileBytes(path + L".delay", std::to_string(delayMs));
}

std::vector<std::wstring> WizardMedium::RunsOf(const std::wstring& relativeOrFull) const {
    // A path containing ':' is taken as a full path. Anything else is relative to the medium.
    std::wstring path = relativeOrFull.find(L':') == std::wstring::npos ? File(relativeOrFull) : relativeOrFull;
    return TextLines(ReadFileBytes(path + L".runs"));
}

// The faked product has no pelm.exe. CleanUpProduct therefore never runs the uninstaller on it and
// only deletes its registry entries and links.
void WizardMedium::FakeInstalledProduct(const std::vector<std::wstring>& installedChecks) const {
    std::vector<std::wstring> created;
    standin::CreateFolderChain(m_target, created);
    for (const wchar_t* name : {L"Setup.exe", L"IntallerRes.dll", L"Setup.ini"}) {
        CopyFileW(File(name).c_str(), (m_target + L"\\" + name).c_str(), FALSE);
    }
    const std::wstring installedIni = m_target + L"\\Setup.ini";
    for (size_t i = 0; i < installedChecks.size(); ++i) {
        WritePrivateProfileStringW((L"sub" + std::to_wstring(i + 1)).c_str(), L"check", installedChecks[i].c_str(),
                                   installedIni.c_str());
    }
    WritePrivateProfileStringW(L"SETUP", L"CLASSIC", L"0", installedIni.c_str());
    standin::AppendInstallLogRecord(m_target, L"CreateDirectory: \"" + m_target + L"\" (0)");
    CopyFileW(FixtureProgram().c_str(), (m_target + L"\\PUninstall").c_str(), FALSE);
    standin::WriteMachineString(kUninstallKey, L"InstallLocation", m_target);
    standin::WriteMachineString(kUninstallKey, L"Platfrom", L"x86");
    standin::WriteMachineString(kUninstallKey, L"DisplayName", kProductName);
}

void CleanUpProduct(const std::wstring& medium, const std::wstring& target) {
    (void)medium;
    // Only a target with both install.log and pelm.exe counts as a real installation to undo.
    if (!target.empty() && FileExists(target + L"\\install.log") && FileExists(target + L"\\pelm.exe")) {
        // The medium's own uninstaller undoes a real installation from its log,
        // as a rollback does: a copy beside the log, quiet.
        ScratchFolder removal(L"wizrm");
        CopyFileW((MediumSource() + L"\\PUninstall.exe").c_str(), (removal / L"PUninstall.exe").c_str(), FALSE);
        CopyFileW((MediumSource() + L"\\IntallerRes.dll").c_str(), (removal / L"IntallerRes.dll").c_str(), FALSE);
        CopyFileW((target + L"\\install.log").c_str(), (removal / L"install.log").c_str(), FALSE);
        // The uninstaller runs from a copy beside the log, quietly. Then the two companion MSI
        // products are removed by their product codes.
        RunAndWait(L"\"" + (removal / L"PUninstall.exe") + L"\" /quiet /norestart", 60000);
        RunAndWait(L"msiexec /x " + std::wstring(standin::kCompanionProductCode) + L" /quiet", 60000);
        RunAndWait(L"msiexec /x " + std::wstring(standin::kMigrationProductCode) + L" /quiet", 60000);
    }
    // These deletions happen in every case, including an empty target.
    standin::DeleteMachineTree(kUninstallKey);
    standin::DeleteMachineTree(standin::kSetupRecordKey);
    standin::DeleteMachineTree(standin::kProductKey);
    DeleteFileW((SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\Pelmora2016.lnk").c_str());
    RemoveTree(SpecialFolder(CSIDL_COMMON_PROGRAMS) + L"\\Orvanti\\Pelmora2016");
    // RemoveDirectoryW removes only an empty folder, so an Orvanti programs folder with other
    // content stays.
    RemoveDirectoryW((SpecialFolder(CSIDL_COMMON_PROGRAMS) + L"\\Orvanti").c_str());
}

// An existing LOG is kept as given. Otherwise " quiet=0" is added when no key=value follows the
// program, then LOG. For example, "\"Setup.exe\"" becomes "\"Setup.exe\" quiet=0 LOG=\"<log>\"".
std::wstring WithLog(const std::wstring& commandLine, const std::wstring& log) {
    if (!driver::LogFileOf(commandLine).empty()) return commandLine;
    // The program is quoted or ends at the first blank; a key=value pair follows it.
    const size_t programEnd = !commandLine.empty() && commandLine[0] == L'"' ? commandLine.find(L'"', 1)
                                                                                : commandLine.find(L' ');
    const bool hasKeys =
        programEnd != std::wstring::npos && commandLine.find(L'=', programEnd) != std::wstring::npos;
    return commandLine + (hasKeys ? L"" : L" quiet=0") + L" LOG=\"" + log + L"\"";
}

WizardRun::WizardRun(const std::wstring& commandLine, const std::wstring& folder,
                     const std::vector<std::wstring>& environment) {
    driver::StartOptions options;
    options.WorkingFolder = folder;
    options.ExtraEnvironment = environment;
    const std::wstring line = WithLog(commandLine, m_logFolder / L"setup.log");
    // The log path is read back from the final line, so a LOG the caller supplied is the one that
    // gets used.
    m_log = driver::LogFileOf(line);
    m_process = driver::Process::Start(line, options);
}

WizardRun::~WizardRun() { KillAll(); }

void WizardRun::KillAll() {
    if (m_process.Started()) m_process.KillTree();
}

// Waits for a window with this exact title other than previous, so a next page with the same title
// can be told apart. A message box also ends the wait. If no matching page stands beside the box,
// the box is saved in the diagnostics and nullptr is returned.
HWND WizardRun::WaitPage(const wchar_t* title, DWORD timeoutMs, HWND previous) {
    const std::wstring wanted = title;
    auto isPage = [&](HWND window) { return window != previous && driver::WindowText(window) == wanted; };
    const std::wstring what = L"page \"" + wanted + L"\"";
    HWND found = m_process.WaitForWindowMatching(
        [&](HWND window) { return isPage(window) || driver::IsMessageBox(window); }, timeoutMs, false, what);
    if (!found || isPage(found)) return found;
    // A box: the page may have come with it.
    for (HWND window : m_process.Windows()) {
        if (isPage(window)) return window;
    }
    const driver::MessageBoxInfo box = driver::ReadMessageBox(found);
    driver::SaveWaitDiagnostics(what + L", but a message box stands in the way: " + box.Caption + L" | " + box.Text,
                                timeoutMs);
    return nullptr;
}

// Returns an empty info if no box appears in time. After answering, it waits up to 10 s for the
// box to close.
driver::MessageBoxInfo WizardRun::AnswerBox(int buttonId, DWORD timeoutMs) {
    driver::MessageBoxInfo info;
    HWND box = m_process.WaitForMessageBox(timeoutMs);
    if (!box) return info;
    info = driver::ReadMessageBox(box);
    driver::AnswerDialog(box, buttonId);
    WaitGone(box, 10000);
    return info;
}

void WizardRun::Shot(HWND window, const std::wstring& name) {
    CreateDirectoryW(ScreenshotFolder().c_str(), nullptr);
    Sleep(700);   // let the page finish painting
    driver::SaveScreenshot(window, ScreenshotFolder() + L"\\" + name + L".bmp");
}

// A window that is destroyed or only hidden both count as gone.
bool WizardRun::WaitGone(HWND page, DWORD timeoutMs) {
    return WaitUntil([&] { return !IsWindow(page) || !IsWindowVisible(page); }, timeoutMs,
                     L"window \"" + driver::WindowText(page) + L"\" to go away");
}

bool WizardRun::WaitExit(DWORD timeoutMs) { return m_process.WaitForExit(timeoutMs); }

RECT ControlRect(HWND dialog, int id) {
    RECT rect{};
    HWND control = GetDlgItem(dialog, id);
    GetWindowRect(control, &rect);
    // Maps the control's two screen corners into the dialog's client coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Records start after each "\r\r\n" and run to the next separator or the end. Text before the
// first separator is dropped. For example, "x\r\r\nA\r\r\nB" gives {"A", "B"}.
std::vector<std::string> LogRecords(const std::string& bytes) {
    std::vector<std::string> records;
    const std::string separator = "\r\r\n";
    size_t position = bytes.find(separator);
    while (position != std::string::npos) {
        size_t next = bytes.find(separator, position + separator.size());
        records.push_back(bytes.substr(position + separator.size(),
                                       next == std::string::npos ? std::string::npos : next - position - separator.size()));
        position = next;
    }
    return records;
}

// Enters the folder on the welcome page, accepts the license, waits up to 5 s for Next to become
// enabled, then starts copying. Returns false at the first page or enable that does not come.
bool StartNewInstallation(WizardRun& run, const std::wstring& target) {
    HWND welcome = run.WaitPage(kWelcome);
    if (!welcome) return false;
    driver::SetControlText(welcome, IDC_WELCOME_FOLDER, target);
    driver::ClickButton(welcome, IDC_WELCOME_NEXT);
    HWND license = run.WaitPage(kLicense);
    if (!license) return false;
    driver::ClickButton(license, IDC_ACCEPT);
    if (!WaitUntil([&] { return driver::IsControlEnabled(license, IDC_NEXT); }, 5000)) return false;
    driver::ClickButton(license, IDC_NEXT);
    HWND start = run.WaitPage(kStartCopy);
    if (!start) return false;
    driver::ClickButton(start, IDC_NEXT);
    return true;
}

}  // namespace wizard_e2e
