// Symbolic links for tests that check a link is never followed out of a
// folder. Wine's CreateSymbolicLinkW makes nothing, but Wine shows a Unix
// symbolic link inside a drive as a reparse point that leads to its target, as
// Windows shows a link or junction; so under Wine the test makes a Unix link.
#pragma once
#include <string>

// Makes `link` a symbolic link to `target` (a file or a folder, both Windows
// paths). True when the link exists afterwards.
bool MakeSymbolicLink(const std::wstring& link, const std::wstring& target);
