// CShadeButtonST: a CButtonST that paints no background of its own, so its
// face shows the parent's background only in transparent mode, which is how
// the pages use it (the choice buttons, the feature rows and the Welcome
// page's frame around the product name).
#pragma once
#include <windows.h>

#include "controls/button_st.h"

class CShadeButtonST : public CButtonST {
public:
    CShadeButtonST();
    ~CShadeButtonST() override;

protected:
    DWORD OnDrawBackground(CDC* dc, RECT* rect) override;
};
