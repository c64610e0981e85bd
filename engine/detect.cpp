#include "engine/detect.h"

#include <objbase.h>
#include <shlobj.h>

#include "app/library_check.h"
#include "engine/process_start.h"
#include "framework/handles.h"

namespace {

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

}  // namespace

MachineFacts DetectMachine() {
    MachineFacts facts;
    CLSID clsid;
    facts.WindowsInstallerRegistered = SUCCEEDED(CLSIDFromProgID(L"WindowsInstaller.Installer", &clsid));
    facts.CommonFilesFolder = CommonProgramFilesFolder();
    return facts;
}

std::optional<Message> CheckMediumUninstaller(const std::wstring& setupFolder) {
    const std::wstring uninstaller = setupFolder + L"\\PUninstall.exe";
    if (IsExistingFile(uninstaller)) return std::nullopt;
    return TextMessage(Text::FileMissing, {uninstaller});
}

std::optional<Message> CheckMediumLibrary(const std::wstring& setupFolder) {
    const std::wstring path = setupFolder + L"\\IntallerRes.dll";
    // Loaded on its own as a data file: the copy start-up loaded may be
    // another medium's (tests), and nothing of it runs.
    unique_hmodule library(
        LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    switch (CheckResourceLibrary(path, library.get())) {
    case LibraryState::Usable: return std::nullopt;
    case LibraryState::Missing: return TextMessage(Text::MediumLibraryMissing, {path});
    case LibraryState::Damaged: return TextMessage(Text::MediumLibraryDamaged, {path});
    }
    return TextMessage(Text::MediumLibraryDamaged, {path});
}
