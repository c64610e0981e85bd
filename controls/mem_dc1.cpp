/*
 * Double-buffers painting: the constructor makes a bitmap the size of the target's clip box and
 * moves its origin so callers draw in target coordinates, and the destructor blits the result
 * back.
 */
#include "controls/mem_dc1.h"

CMemDC1::CMemDC1(CDC* target) : m_target(target) {
    target->GetClipBox(&m_rect);
    CreateCompatibleDC(target);
    m_bitmap.CreateCompatibleBitmap(target->m_hDC, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
    m_oldBitmap = SelectObject(m_bitmap);
    SetWindowOrg(m_rect.left, m_rect.top);
}

CMemDC1::~CMemDC1() {
    m_target->BitBlt(m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, m_hDC,
                     m_rect.left, m_rect.top, SRCCOPY);
    if (m_oldBitmap) SelectObject(m_oldBitmap);
    DeleteDC();
    m_bitmap.DeleteObject();
}
