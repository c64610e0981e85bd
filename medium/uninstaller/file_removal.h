// Deleting a file, a link or an empty folder without ever reaching through a
// link: a link named by removal goes as a link, and what it leads to stays.
//
// Windows removes a symbolic link or junction itself with DeleteFileW (a file
// link) or RemoveDirectoryW (a folder link). Wine 8 shows a Unix symbolic link
// as a reparse point only when it leads to a folder (attributes 0x410); a link
// to a file looks like a plain file. And Wine acts on what a link leads to:
// DeleteFileW on a file link deletes the file it points to and leaves the link
// (so does a delete-on-close handle opened with FILE_FLAG_OPEN_REPARSE_POINT),
// RemoveDirectoryW on a folder link removes the folder it points to when that
// is empty (else it fails with 145), MoveFileExW of a file link moves the file
// it points to, SetFileAttributesW changes that file, and there is no reparse
// point control. So a link is recognised by its final path as well, and under
// Wine it is removed with the host's unlink(2), which never follows it.
#pragma once
#include <string>

enum class EntryKind { Missing, File, Folder, Link };

// What `path` names, its last component not followed: a symbolic link, a
// junction or any other reparse point is a Link, and so is a name whose final
// path is not its own (a Unix link to a file under Wine).
EntryKind InspectEntry(const std::wstring& path);

// Removes the link `path` itself. False when it could not be removed (also
// under Wine on a host whose unlink this program cannot reach).
bool RemoveLink(const std::wstring& path);
