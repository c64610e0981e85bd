// The uninstaller's work: undo what install.log records, what the packages
// listed in their manifest, and the files and keys that the setup itself
// leaves, in the reverse order of the installation; only what the product
// owns (product_ownership.h), and never through a link (file_removal.h).
#pragma once
#include "medium/uninstaller/install_log_records.h"
#include "medium/uninstaller/product_ownership.h"

#include <functional>
#include <string>
#include <vector>

struct RemovalReport {
    std::vector<std::wstring> Leftovers;  // files, folders or keys that could not be removed
    std::vector<std::wstring> Skipped;    // what records named outside the product's own; left untouched
    // Product folders that stay because they hold what the installation did
    // not put there (the administrator's log, a user's drawing). Keeping them
    // is right, not a failure: everything of the product's in them is gone.
    std::vector<std::wstring> Kept;
};

// `progress` is told what is being removed (for the window); it may be empty.
RemovalReport RemoveInstallation(const InstallLogRecords& records, const ProductAreas& areas,
                                 const std::function<void(const std::wstring&)>& progress);
