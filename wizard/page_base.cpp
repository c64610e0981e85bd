/*
 * Implements the common base of the wizard pages. WindowProc intercepts WM_INITDIALOG to size the
 * template's controls and font for the display's dpi before the page's own OnInitDialog runs;
 * afterwards it binds plain static texts, shows the high-contrast picture texts and centres the
 * page. Each page's OnInitDialog calls InitPage to attach the optional heading, footer buttons and
 * link, and OnCommand routes footer clicks to the virtual OnBack and OnNext. Painting adds a
 * keyboard focus ring around the focused edit and, in high contrast, the page's title.
 */
#include "wizard/page_base.h"

#include "controls/focus_ring.h"
#include "framework/dialog_template.h"
#include "framework/display_scale.h"
#include "framework/gdi.h"
#include "framework/high_contrast.h"
#include "framework/keyboard_cues.h"
#include "framework/win_app.h"
#include "resources/page_layout.h"
#include "wizard/html_dlg.h"
#include "wizard/page_ids.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The choice icons' size at 96 dpi.
constexpr int kChoiceIconSize = 32;

// The icon's edge follows the button's display: at 144 dpi, 32 becomes 48 pixels.
HICON LoadChoiceIcon(CWnd& button, int id) {
    return LoadLibraryIcon(id, ScaleToDpi(kChoiceIconSize, DisplayDpi(button.m_hWnd)));
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = L"";
    ::GetClassNameW(window, name, 64);
    return name;
}

bool IsEditControl(HWND window) {
    const std::wstring name = ClassOf(window);
    // Plain edits compare case-insensitively, and any class beginning with "RichEdit", such as
    // RichEdit20W, also counts.
    return lstrcmpiW(name.c_str(), L"Edit") == 0 || name.rfind(L"RichEdit", 0) == 0;
}

// Picture texts use ids strictly between IDC_PICTURE_TEXT and IDC_PICTURE_TEXT + 1000, and the
// offset names the background bitmap they go with.
bool IsPictureText(int id) { return id > IDC_PICTURE_TEXT && id < IDC_PICTURE_TEXT + 1000; }
}  // namespace

HICON LoadLibraryIcon(int id) {
    return static_cast<HICON>(::LoadImageW(ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, 0));
}

HICON LoadLibraryIcon(int id, int size) {
    return static_cast<HICON>(::LoadImageW(ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
}

CPelmPage::CPelmPage(UINT templateId) : CBitmapDialog(templateId), m_pageIcon(LoadLibraryIcon(IDI_PAGE)) {}

CPelmPage::~CPelmPage() = default;

void CPelmPage::InitPage(UINT backgroundId, const FooterPictures& footer) {
    CBitmapDialog::OnInitDialog();
    SetIcon(m_pageIcon.get(), FALSE);
    if (backgroundId) SetBackground(backgroundId);
    if (AttachIfPresent(IDC_HEADING, m_heading)) m_heading.SetTextColor(kWhite);
    // A footer button is attached only when the page gave its bitmaps and the template has the
    // control. The others stay without a window, which OnCommand and SetMainButton test through
    // m_hWnd.
    if (footer.Back && AttachIfPresent(IDC_BACK, m_backButton)) {
        m_backButton.LoadBitmaps(footer.Back[0], footer.Back[1], footer.Back[2], footer.BackDisabled);
    }
    if (footer.Next && AttachIfPresent(IDC_NEXT, m_nextButton)) {
        m_nextButton.LoadBitmaps(footer.Next[0], footer.Next[1], footer.Next[2], footer.NextDisabled);
    }
    if (footer.Cancel && AttachIfPresent(IDCANCEL, m_cancelButton)) {
        m_cancelButton.LoadBitmaps(footer.Cancel[0], footer.Cancel[1], footer.Cancel[2]);
    }
    if (AttachIfPresent(IDC_REQUIREMENT_LINK, m_link)) SetUpLinkLabel(m_link);
    // With a Next button present, Enter presses it as the default button.
    if (m_nextButton.m_hWnd) SetMainButton(IDC_NEXT);
}

void CPelmPage::SetMainButton(int id) { SendMessage(DM_SETDEFID, static_cast<WPARAM>(id)); }

void CPelmPage::FocusFirst(HWND control) {
    // An lParam of TRUE makes wParam the control's handle, and the dialog manager moves the focus
    // to it.
    if (control) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void CPelmPage::BindPlainTexts() {
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Children for which CWnd::FromHandle already returns an object are skipped, and so is any
        // child whose class is not Static.
        if (CWnd::FromHandle(child) || lstrcmpiW(ClassOf(child).c_str(), L"Static") != 0) continue;
        auto text = std::make_unique<CStatic>();
        if (text->SubclassWindow(child)) m_plainTexts.push_back(std::move(text));
    }
}

void CPelmPage::OnBackgroundChanged(UINT) {
    // Without a window there are no texts to update; WindowProc shows them after WM_INITDIALOG.
    if (m_hWnd) ShowPictureTexts();
}

void CPelmPage::ShowPictureTexts() {
    const bool system = HighContrastOn();
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        if (!IsPictureText(id)) continue;
        // A text is shown only in high contrast, and only when its offset matches the current
        // background: background 5 shows IDC_PICTURE_TEXT + 5 and hides the rest. ShowWindow runs
        // only when the visibility must change, and SW_SHOWNA does not activate the window.
        const bool shown = system && id == IDC_PICTURE_TEXT + static_cast<int>(BackgroundId());
        if ((::IsWindowVisible(child) != FALSE) != shown) ::ShowWindow(child, shown ? SW_SHOWNA : SW_HIDE);
    }
}

HWND CPelmPage::FocusedEdit() const {
    HWND focus = ::GetFocus();
    // Only an edit or rich edit that is a direct child of this page gets a ring.
    if (!focus || ::GetParent(focus) != m_hWnd || !IsEditControl(focus)) return nullptr;
    return focus;
}

RECT CPelmPage::EditRingRect(HWND edit) const {
    RECT rect{};
    ::GetWindowRect(edit, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    // As wide as a ring of two bands can be.
    return OutsideFocusRingRect(rect, m_dpi, FocusRingColours{0, true, 0});
}

void CPelmPage::InvalidateEditRing(HWND edit) {
    // Only around the edit: the page's erase would paint over the edit itself.
    RECT inner{};
    ::GetWindowRect(edit, &inner);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&inner), 2);
    const RECT outer = EditRingRect(edit);
    HRGN ring = ::CreateRectRgnIndirect(&outer);
    HRGN hole = ::CreateRectRgnIndirect(&inner);
    ::CombineRgn(ring, ring, hole, RGN_DIFF);
    ::InvalidateRgn(m_hWnd, ring, TRUE);
    ::DeleteObject(hole);
    ::DeleteObject(ring);
}

void CPelmPage::DrawEditRing(CDC& dc) {
    HWND edit = FocusedEdit();
    // There is no ring while the window's focus cues are off or while the edit is hidden.
    if (!edit || !CuesOf(m_hWnd).Focus || !::IsWindowVisible(edit)) return;
    RECT rect{};
    ::GetWindowRect(edit, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    // The ring lies between the page and the edit's frame (WS_BORDER, in the
    // system's frame colour), and must stand out from both.
    const bool system = HighContrastOn();
    const COLORREF face = ::GetSysColor(system ? COLOR_WINDOW : COLOR_WINDOWFRAME);
    // Outside high contrast, the page colour is sampled from the pixel just outside the edit's
    // top-left corner, so the ring's colours are chosen against what is painted there.
    const COLORREF page = system ? face : ::GetPixel(dc, rect.left - 1, rect.top - 1);
    const RECT ring = OutsideFocusRingRect(rect, m_dpi, ChooseFocusRingColours(face, page));
    DrawFocusRing(dc, ring, m_dpi, face, page);
}

void CPelmPage::OnPaint() {
    CPaintDC dc(m_hWnd);
    if (HighContrastOn()) {
        // The picture's header band carries the product's name; the page's
        // own name stands there instead.
        RECT header{};
        GetClientRect(&header);
        // The band runs from the left margin to the client area's right edge and down to the
        // header height, both converted from page units at the page's dpi.
        header.left = PageUnitsToPixels(MARGIN_X, m_dpi);
        header.bottom = PageUnitsToPixels(HEADER_H, m_dpi);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        ScopedSelect font(dc, GetFont());
        // DT_NOPREFIX keeps an ampersand in the title as a plain character instead of an
        // access-key underline.
        dc.DrawText(GetWindowText(), &header, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    DrawEditRing(dc);
}

bool CPelmPage::AttachIfPresent(int id, CWnd& control) {
    // A control that is already attached counts as present. A template without the item returns
    // false without subclassing.
    if (control.m_hWnd) return true;
    return GetDlgItem(id) && control.SubclassDlgItem(static_cast<UINT>(id), this);
}

BOOL CPelmPage::OnCommand(UINT id, UINT code) {
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
        // Focus entering or leaving an edit adds or removes its ring, so the ring's band is
        // repainted.
        if (HWND edit = GetDlgItem(static_cast<int>(id)); edit && IsEditControl(edit)) InvalidateEditRing(edit);
    }
    if (code == BN_CLICKED) {
        // Back and Next reach OnBack and OnNext only when InitPage attached the button; otherwise
        // the click goes to the base.
        if (id == IDC_BACK && m_backButton.m_hWnd) {
            OnBack();
            return TRUE;
        }
        if (id == IDC_NEXT && m_nextButton.m_hWnd) {
            OnNext();
            return TRUE;
        }
        if (id == IDC_REQUIREMENT_LINK && m_link.m_hWnd) {
            ShowRequirementPage(*this, m_link);
            return TRUE;
        }
    }
    return CBitmapDialog::OnCommand(id, code);
}

HBRUSH CPelmPage::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    // In high contrast the base gives the system's colours.
    if (m_commonControlColours && kind == CTLCOLOR_STATIC && !HighContrastOn()) {
        dc->SetTextColor(kWhite);
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    }
    return CBitmapDialog::OnCtlColor(dc, control, kind);
}

void CPelmPage::LayOutFromTemplate() {
    m_dpi = DisplayDpi(m_hWnd);
    const auto layout = ReadDialogTemplateLayout(ResourceModule(), TemplateId());
    if (!layout) return;
    const int dpi = m_dpi;
    auto pixels = [dpi](int units) { return PageUnitsToPixels(units, dpi); };

    if (layout->HasFont) {
        LOGFONTW font{};
        font.lfHeight = PageFontHeight(layout->PointSize, dpi);
        font.lfWeight = layout->Weight;
        font.lfItalic = layout->Italic;
        font.lfCharSet = layout->CharSet;
        font.lfOutPrecision = OUT_DEFAULT_PRECIS;
        font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        font.lfQuality = DEFAULT_QUALITY;
        font.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
        lstrcpynW(font.lfFaceName, layout->FaceName.c_str(), LF_FACESIZE);
        m_pageFont.CreateFontIndirect(&font);
    }

    // The dialog manager creates the controls in template order, each below
    // the ones before it, so the child list runs in template order too.
    HWND child = ::GetWindow(m_hWnd, GW_CHILD);
    for (const auto& item : layout->Items) {
        if (!child) break;
        // Template items and children advance together. A child whose low 16-bit id differs from
        // its item's id stays where the dialog manager put it, and the walk stops when the
        // children run out.
        if (LOWORD(::GetDlgCtrlID(child)) == LOWORD(item.Id)) {
            ::MoveWindow(child, pixels(item.X), pixels(item.Y), pixels(item.Width), pixels(item.Height), FALSE);
            if (m_pageFont) ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_pageFont.Handle()), FALSE);
        }
        child = ::GetWindow(child, GW_HWNDNEXT);
    }

    // The window gets the template's size in pixels as its client area plus the frame its styles
    // add. SWP_NOREDRAW applies because this runs inside WM_INITDIALOG handling.
    RECT frame{0, 0, pixels(layout->Width), pixels(layout->Height)};
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

LRESULT CPelmPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The page's own font for everyone who asks the page (labels take their
    // parent's font, the feature rows the page's); the dialog manager keeps
    // and frees the template's font it made itself.
    if (message == WM_GETFONT && m_pageFont) return reinterpret_cast<LRESULT>(m_pageFont.Handle());
    if (message == WM_INITDIALOG) {
        // Laying out before the base handles WM_INITDIALOG means the page's OnInitDialog already
        // sees the scaled positions and font.
        LayOutFromTemplate();
        // The templates sit at the screen origin; a page is centred only once
        // it has set itself up (the feature page measures its rows first).
        LRESULT result = CBitmapDialog::WindowProc(message, wParam, lParam);
        BindPlainTexts();
        ShowPictureTexts();
        CenterWindow();
        return result;
    }
    if (message == WM_UPDATEUISTATE) {
        // A change of keyboard cues can show or hide the ring around the focused edit.
        if (HWND edit = FocusedEdit()) InvalidateEditRing(edit);
    }
    return CBitmapDialog::WindowProc(message, wParam, lParam);
}

void CPelmPage::MakeTopmost() {
    // Activation comes with showing; activating the hidden window first costs a round of focus changes.
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

int CPelmPage::AskQuestion(const std::wstring& text, const std::wstring& caption) {
    // The answer comes back from ShowMessageBox for a system-modal Yes/No box kept topmost and in
    // front.
    return ShowMessageBox(m_hWnd, text, caption,
                          MB_YESNO | MB_ICONINFORMATION | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST);
}

void SetUpLinkLabel(CLabelEx& label) {
    label.SetTextColor(kWhite);
    label.SetActsAsLink();
    HCURSOR cursor = ::LoadCursorW(ResourceModule(), MAKEINTRESOURCEW(IDC_LINK_CURSOR));
    label.SetLinkCursor(cursor);
    if (!cursor) label.LoadFallbackLinkCursor();
}

void SetUpChoiceButton(CButtonST& button) {
    button.SetColor(CButtonST::ForeIn, kWhite);
    button.SetColor(CButtonST::ForeOut, kWhite);
    button.Invalidate();
}

// This gives the radio look: pages show two of these with opposite values, so exactly one is
// chosen.
void ShowChoice(CButtonST& button, bool chosen) {
    button.SetChoiceKind(CButtonST::ChoiceKind::Radio);
    button.SetChosen(chosen);
    button.SetIcon(LoadChoiceIcon(button, chosen ? IDI_CHOICE_CHOSEN : IDI_CHOICE_NOT_CHOSEN));
}

void ShowFeatureChoice(CButtonST& button, bool chosen) {
    button.SetChoiceKind(CButtonST::ChoiceKind::Check);
    button.SetChosen(chosen);
    button.SetIcon(LoadChoiceIcon(button, chosen ? IDI_FEATURE_CHOSEN : IDI_FEATURE_NOT_CHOSEN));
}

void DescribeByNextText(CButtonST& button) {
    // This takes the next sibling in the z-order, which is the next control in template order.
    // Only a Static's text, up to 511 characters, becomes the description.
    HWND next = ::GetWindow(button.m_hWnd, GW_HWNDNEXT);
    if (next && lstrcmpiW(ClassOf(next).c_str(), L"Static") == 0) {
        wchar_t text[512] = L"";
        ::GetWindowTextW(next, text, 512);
        button.SetAccessibleDescription(text);
    }
}

void ShowRequirementPage(CWnd& page, CWnd& linkLabel) {
    RECT client{};
    page.GetClientRect(&client);
    CHtmlDlg dialog(&page);
    // The HTML page named REQUIREMENT opens in a modal dialog given the page's client rectangle
    // and the link's text.
    dialog.SetPage(L"REQUIREMENT", linkLabel.GetWindowText(), client);
    dialog.DoModal();
}
