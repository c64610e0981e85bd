/*
 * Holds the one resource library that localised texts come from, and reads strings out of it,
 * falling back to each text's English default. LoadResourceLibrary loads the library lazily, and
 * SetTextLibrary can put another module in its place. LoadLocalText and LoadText both go through
 * LoadResourceLibrary, so the first text asked for loads the library.
 */
#include "app/local_text.h"

#include "framework/startup_trace.h"
#include "framework/strings.h"

#include <atomic>
#include <cwchar>

namespace {
// Loaded once on the main thread at start-up; read by the install thread too.
std::atomic<HMODULE> g_library{nullptr};
}  // namespace

std::wstring ResourceLibraryPath() { return ModuleFolder(nullptr) + L"\\IntallerRes.dll"; }

HMODULE LoadResourceLibrary() {
    // A failed load leaves the handle null, so each later call tries the file again.
    if (!g_library) {
        TraceSpan span("resource library: load");
        g_library = LoadLibraryExW(ResourceLibraryPath().c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    }
    return g_library;
}

HMODULE TextLibrary() { return g_library; }

void SetTextLibrary(HMODULE library) { g_library = library; }

const wchar_t* LoadLocalText(LocalText& text, int id, const wchar_t* defaultText) {
    text.Id = id;
    text.DefaultText = defaultText;
    text.Buffer[0] = L'\0';
    HMODULE module = LoadResourceLibrary();
    int loaded = module ? LoadStringW(module, static_cast<UINT>(id), text.Buffer, 1000) : 0;
    if (loaded <= 0) {
        if (defaultText) {
            wcsncpy(text.Buffer, defaultText, 999);
            text.Buffer[999] = L'\0';
        } else {
            text.Buffer[0] = L'\0';
        }
    } else {
        // LoadStringW returns the number of characters copied, not counting the terminator; the
        // terminator goes right after them, at index 999 at most.
        text.Buffer[loaded < 1000 ? loaded : 999] = L'\0';
    }
    return text.Buffer;
}

std::wstring LoadText(const TextDef& def) {
    LocalText text;
    return LoadLocalText(text, def.Id, def.DefaultText);
}
