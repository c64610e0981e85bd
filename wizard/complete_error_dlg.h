// The error page: ends every run that did not complete.
#pragma once
#include "wizard/page_base.h"

class CPelmCompleteErrorDlg : public CPelmPage {
public:
    CPelmCompleteErrorDlg();
    ~CPelmCompleteErrorDlg() override;

    BOOL OnInitDialog() override;
};
