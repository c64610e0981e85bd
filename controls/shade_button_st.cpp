/*
 * A CButtonST whose background drawing does nothing, leaving the face unpainted.
 */
#include "controls/shade_button_st.h"

CShadeButtonST::CShadeButtonST() = default;

CShadeButtonST::~CShadeButtonST() = default;

DWORD CShadeButtonST::OnDrawBackground(CDC*, RECT*) { return 0; }
