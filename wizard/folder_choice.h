// What the Welcome and feature pages check of a folder once its text passed:
// its long, final path within the budget, and whose folder it is (a new or
// empty folder, or the registered installation's). Shared by both pages.
#pragma once
#include <string>

// True when the folder may be installed into; else shows why (naming the
// registered folder when the product is installed elsewhere) and gives false.
bool AcceptFolderForInstallation(const std::wstring& folder);
