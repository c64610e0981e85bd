// Which folder a path really names. Two spellings of one folder (8.3 short
// names, another case, a trailing separator, "." and "..", a link or junction
// on the way) must compare equal, and a copy of a folder must not: decisions
// about what an installation owns are made on this identity, never on the
// text a user or a file supplied.
#pragma once
#include <string>

// The folder's full path as the file system resolves it: absolute, long names,
// every link or junction on the way followed to its final target, no trailing
// separator (a drive root keeps its "C:\"). A folder that does not exist yet
// is resolved through its deepest existing ancestor, with the missing names
// appended as written. Empty when the text is not a path at all.
std::wstring FinalFolderPath(const std::wstring& folder);

// True when both name the same folder (FinalFolderPath of each, compared
// without regard to case, as the file system does).
bool SameFolder(const std::wstring& first, const std::wstring& second);

// True when `path` lies inside `folder` (or is the folder itself). The last
// component of `path` is not followed: a link inside the folder is inside,
// whatever it points to; a path whose parent folder resolves outside is not.
bool IsInsideFolder(const std::wstring& path, const std::wstring& folder);
