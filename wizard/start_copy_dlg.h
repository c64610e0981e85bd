// The start-copy page: the last confirmation before the installation runs.
#pragma once
#include "wizard/page_base.h"

class CPelmStartCopyDlg : public CPelmPage {
public:
    CPelmStartCopyDlg();
    ~CPelmStartCopyDlg() override;

    BOOL OnInitDialog() override;
};
