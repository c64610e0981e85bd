// How the setup's process looks for DLLs, set before any of its code runs.
//
// The load configuration's DependentLoadFlags make Windows (10 and later)
// resolve the import tables of the DLLs the program imports in the
// system folder only; the program itself imports only KnownDLLs, which never
// come from anywhere else. GNU ld lays the structure out but leaves the
// header's entry for it empty: cmake/pe_load_config.py fills it in after
// each link, from the section named here.
//
// The TLS callback runs when the imports are resolved and before the C
// runtime starts: from then on every load by name searches the system folder
// only (framework/module.h).
#include <windows.h>

#include "framework/module.h"

namespace {

constexpr IMAGE_LOAD_CONFIG_DIRECTORY LoadConfiguration() {
    IMAGE_LOAD_CONFIG_DIRECTORY configuration{};
    configuration.Size = sizeof(configuration);
    // DependentLoadFlags, named Reserved1 in these headers.
    configuration.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;
    return configuration;
}

void NTAPI RestrictLibrarySearchAtStart(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_PROCESS_ATTACH) RestrictLibrarySearch();
}

}  // namespace

// The linker keeps both (program/CMakeLists.txt): nothing refers to them.
extern "C" {
__attribute__((section(".ldcfg"), used)) extern const IMAGE_LOAD_CONFIG_DIRECTORY _load_config_used = LoadConfiguration();
// Between the C runtime's own .CRT$XLA and .CRT$XLZ: a TLS callback.
__attribute__((section(".CRT$XLB"), used)) PIMAGE_TLS_CALLBACK setupRestrictLibrarySearch = RestrictLibrarySearchAtStart;
}
