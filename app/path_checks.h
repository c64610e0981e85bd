// Checks that guard the choice of the installation folder.
#pragma once
#include <windows.h>
#include <optional>
#include <string>

#include "app/message.h"

// The free space a target drive must offer to the caller: 500 MiB.
inline constexpr ULONGLONG kMinimumFreeBytes = 524288000ULL;

enum class DiskSpace {
    Enough,
    NotEnough,    // Text::NotEnoughSpace
    QueryFailed,  // Text::DiskSpaceQueryFailed
};

// The space on the drive (or folder) `driveOrFolder`.
DiskSpace CheckDiskSpace(const std::wstring& driveOrFolder);

// The verdict of CheckDiskSpace from the facts.
DiskSpace DiskSpaceVerdict(bool queried, ULONGLONG availableBytes);

// What the user is told about a drive without enough space; nothing when there is.
std::optional<Message> DiskSpaceMessage(DiskSpace verdict);

// True when the path exists. The path is tested in the ANSI code page; a path
// with characters the code page cannot represent does not exist.
bool PathExists(const std::wstring& path);

// True when the folder does not exist or holds no entries (hidden and system
// entries count); a file or an unreadable folder counts as empty.
bool IsFolderEmpty(const std::wstring& folder);
