/*
 * Guards the choice of installation folder: free space judged against a fixed minimum, the message
 * for a failed verdict, existence tested through the ANSI code page, and emptiness found by
 * listing entries.
 */
#include "app/path_checks.h"

#include "framework/handles.h"
#include "framework/strings.h"

#include <io.h>

DiskSpace DiskSpaceVerdict(bool queried, ULONGLONG availableBytes) {
    if (!queried) return DiskSpace::QueryFailed;
    // The comparison is strict: exactly 524288000 free bytes counts as Enough, and one byte less
    // as NotEnough.
    return availableBytes < kMinimumFreeBytes ? DiskSpace::NotEnough : DiskSpace::Enough;
}

DiskSpace CheckDiskSpace(const std::wstring& driveOrFolder) {
    ULARGE_INTEGER available{};
    // Only the bytes available to the calling user are asked for; a failed query leaves available
    // at zero, but the verdict then ignores it.
    bool queried = GetDiskFreeSpaceExW(driveOrFolder.c_str(), &available, nullptr, nullptr) != FALSE;
    return DiskSpaceVerdict(queried, available.QuadPart);
}

std::optional<Message> DiskSpaceMessage(DiskSpace verdict) {
    switch (verdict) {
    case DiskSpace::Enough: break;
    case DiskSpace::NotEnough: return TextMessage(Text::NotEnoughSpace);
    case DiskSpace::QueryFailed: return TextMessage(Text::DiskSpaceQueryFailed);
    }
    return std::nullopt;
}

bool PathExists(const std::wstring& path) {
    bool lossless = true;
    std::string ansi = NarrowAnsi(path, &lossless);
    // A lossy conversion names some other path (with "?" in it); a longer path
    // is tested whole rather than cut, which could name a different folder.
    if (!lossless || ansi.empty() || ansi.find('\0') != std::string::npos) return false;
    // Mode 0 of _access tests existence only, not permissions.
    return _access(ansi.c_str(), 0) == 0;
}

bool IsFolderEmpty(const std::wstring& folder) {
    if (!PathExists(folder)) return true;
    WIN32_FIND_DATAW data;
    unique_hfind find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    // A folder that cannot be listed counts as empty here, the opposite of ContentOf.
    if (!find) return true;
    do {
        std::wstring_view name = data.cFileName;
        if (name != L"." && name != L"..") return false;
    } while (FindNextFileW(find.get(), &data));
    return true;
}
