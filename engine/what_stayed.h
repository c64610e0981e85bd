// What a removal or rollback left of an installation, looked at once the
// uninstaller has ended, so that the diagnostic log says it in so many words.
#pragma once
#include <string>
#include <vector>

#include "app/setup_ini.h"

// The setup record, the product's "Uninstall" entry, and `folder` when it
// still holds anything (the administrator's LOG files aside), as log texts.
std::vector<std::wstring> WhatStayed(const ProductInfo& product, const std::wstring& folder);

// One log line: "<what> left nothing of the installation" or "<what> left: ...".
void LogWhatStayed(const std::wstring& what, const ProductInfo& product, const std::wstring& folder);
