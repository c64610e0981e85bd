#include "wizard/page_base.h"

#include "app/setup_state.h"
#include "framework/dialog_template.h"
#include "framework/display_scale.h"
#include "framework/gdi.h"
#include "framework/win_app.h"
#include "wizard/html_dlg.h"
#include "wizard/page_ids.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The choice icons' size at 96 dpi.
constexpr int kChoiceIconSize = 32;

HICON LoadChoiceIcon(CWnd& button, int id) {
    return LoadLibraryIcon(id, ScaleToDpi(kChoiceIconSize, DisplayDpi(button.m_hWnd)));
}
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
    if (backgroundId) SetBackground(backgroundId, BackgroundStretch);
    if (AttachIfPresent(IDC_HEADING, m_heading)) m_heading.SetTextColor(kWhite);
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
}

bool CPelmPage::AttachIfPresent(int id, CWnd& control) {
    if (control.m_hWnd) return true;
    return GetDlgItem(id) && control.SubclassDlgItem(static_cast<UINT>(id), this);
}

BOOL CPelmPage::OnCommand(UINT id, UINT code) {
    if (code == BN_CLICKED) {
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
    if (m_commonControlColours && kind == CTLCOLOR_STATIC) {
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
        m_pageFont.reset(::CreateFontIndirectW(&font));
    }

    // The dialog manager creates the controls in template order, each below
    // the ones before it, so the child list runs in template order too.
    HWND child = ::GetWindow(m_hWnd, GW_CHILD);
    for (const auto& item : layout->Items) {
        if (!child) break;
        if (LOWORD(::GetDlgCtrlID(child)) == LOWORD(item.Id)) {
            ::MoveWindow(child, pixels(item.X), pixels(item.Y), pixels(item.Width), pixels(item.Height), FALSE);
            if (m_pageFont) ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_pageFont.get()), FALSE);
        }
        child = ::GetWindow(child, GW_HWNDNEXT);
    }

    RECT frame{0, 0, pixels(layout->Width), pixels(layout->Height)};
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

LRESULT CPelmPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The page's own font for everyone who asks the page (labels take their
    // parent's font, the feature rows the page's); the dialog manager keeps
    // and frees the template's font it made itself.
    if (message == WM_GETFONT && m_pageFont) return reinterpret_cast<LRESULT>(m_pageFont.get());
    if (message == WM_INITDIALOG) {
        LayOutFromTemplate();
        // The templates sit at the screen origin; a page is centred only once
        // it has set itself up (the feature page measures its rows first).
        LRESULT result = CBitmapDialog::WindowProc(message, wParam, lParam);
        CenterWindow();
        return result;
    }
    return CBitmapDialog::WindowProc(message, wParam, lParam);
}

void CPelmPage::MakeTopmost() {
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

int CPelmPage::AskQuestion(const std::wstring& text) {
    return ShowMessageBox(m_hWnd, text, State().ProductName,
                          MB_YESNO | MB_ICONINFORMATION | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST);
}

void SetUpLinkLabel(CLabelEx& label) {
    label.SetTextColor(kWhite);
    HCURSOR cursor = ::LoadCursorW(ResourceModule(), MAKEINTRESOURCEW(IDC_LINK_CURSOR));
    label.SetLinkCursor(cursor);
    if (!cursor) label.LoadFallbackLinkCursor();
}

void SetUpChoiceButton(CButtonST& button) {
    button.SetColor(CButtonST::ForeIn, kWhite);
    button.SetColor(CButtonST::ForeOut, kWhite);
    button.Invalidate();
}

void ShowChoice(CButtonST& button, bool chosen) {
    button.SetIcons(LoadChoiceIcon(button, chosen ? IDI_CHOICE_CHOSEN : IDI_CHOICE_NOT_CHOSEN), nullptr);
}

void ShowFeatureChoice(CButtonST& button, bool chosen) {
    button.SetIcons(LoadChoiceIcon(button, chosen ? IDI_FEATURE_CHOSEN : IDI_FEATURE_NOT_CHOSEN), nullptr);
}

void ShowRequirementPage(CWnd& page, CWnd& linkLabel) {
    RECT client{};
    page.GetClientRect(&client);
    CHtmlDlg dialog(&page);
    dialog.SetPage(L"REQUIREMENT", linkLabel.GetWindowText(), client);
    dialog.DoModal();
}
