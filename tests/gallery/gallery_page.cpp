#include "tests/gallery/gallery_page.h"

#include <richedit.h>

#include <cstdio>
#include <cstring>

#include "framework/display_scale.h"
#include "framework/keyboard_cues.h"
#include "framework/win_app.h"
#include "tests/gallery/sample_content.h"
#include "wizard/feature_dlg.h"
#include "wizard/page_ids.h"

namespace {

constexpr UINT_PTR kCloseTimer = 77;
constexpr UINT_PTR kShownTimer = 78;
constexpr UINT kShownMessage = WM_APP + 1;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The button bitmaps as the page Parts load them.
constexpr PictureButtonSpec Back{IDC_BACK, IDB_BACK_NORMAL, IDB_BACK_PRESSED, IDB_BACK_HOVER, 0};
constexpr PictureButtonSpec Next{IDC_NEXT, IDB_NEXT_NORMAL, IDB_NEXT_PRESSED, IDB_NEXT_HOVER, 0};
constexpr PictureButtonSpec Cancel{IDCANCEL, IDB_CANCEL_NORMAL, IDB_CANCEL_PRESSED, IDB_CANCEL_HOVER, 0};
constexpr PictureButtonSpec Finish{IDC_NEXT, IDB_FINISH_NORMAL, IDB_FINISH_PRESSED, IDB_FINISH_HOVER, 0};

}  // namespace

const std::vector<GalleryVariant>& GalleryVariants() {
    static const std::vector<GalleryVariant> variants{
        {L"welcome", IDD_WELCOME, IDB_WELCOME,
         {{IDC_WELCOME_FEATURES, IDB_WELCOME_FEATURES_NORMAL, IDB_WELCOME_FEATURES_PRESSED, IDB_WELCOME_FEATURES_HOVER, 0}, {IDC_WELCOME_NEXT, IDB_WELCOME_NEXT_NORMAL, IDB_WELCOME_NEXT_PRESSED, IDB_WELCOME_NEXT_HOVER, 0}, {IDC_WELCOME_BROWSE, IDB_BROWSE_NORMAL, IDB_BROWSE_PRESSED, IDB_BROWSE_HOVER, 0}, {IDCANCEL, IDB_CANCEL_LARGE_NORMAL, IDB_CANCEL_LARGE_PRESSED, IDB_CANCEL_LARGE_HOVER, 0}},
         {IDC_WELCOME_FOLDER_LABEL, IDC_HEADING}, true, {}, {}, GalleryExtra::Welcome},
        {L"license", IDD_LICENSE, IDB_LICENSE, {Back, {IDC_NEXT, IDB_NEXT_NORMAL, IDB_NEXT_PRESSED, IDB_NEXT_HOVER, IDB_NEXT_DISABLED}, Cancel},
         {IDC_HEADING}, true, {{IDC_ACCEPT, false}, {IDC_DECLINE, true}}, {IDC_NEXT}, GalleryExtra::Licence},
        {L"license-accepted", IDD_LICENSE, IDB_LICENSE, {Back, {IDC_NEXT, IDB_NEXT_NORMAL, IDB_NEXT_PRESSED, IDB_NEXT_HOVER, IDB_NEXT_DISABLED}, Cancel},
         {IDC_HEADING}, true, {{IDC_ACCEPT, true}, {IDC_DECLINE, false}}, {}, GalleryExtra::Licence},
        {L"features", IDD_FEATURES, IDB_PAGE, {{IDC_FEATURE_BROWSE, IDB_BROWSE_NORMAL, IDB_BROWSE_PRESSED, IDB_BROWSE_HOVER, 0}, Back, Next, Cancel},
         {IDC_HEADING, IDC_FEATURE_FOLDER_LABEL}, true, {}, {}, GalleryExtra::Features},
        {L"features-modify", IDD_FEATURES, IDB_PAGE, {{IDC_FEATURE_BROWSE, IDB_BROWSE_NORMAL, IDB_BROWSE_PRESSED, IDB_BROWSE_HOVER, 0}, Back, Next, Cancel},
         {IDC_HEADING, IDC_FEATURE_FOLDER_LABEL}, true, {}, {}, GalleryExtra::FeaturesModify},
        {L"start-copy", IDD_START_COPY, IDB_PAGE, {Back, {IDC_NEXT, IDB_INSTALL_NORMAL, IDB_INSTALL_PRESSED, IDB_INSTALL_HOVER, 0}, Cancel},
         {IDC_HEADING}, true, {}, {}, GalleryExtra::None},
        {L"maintenance", IDD_MAINTENANCE, IDB_PAGE, {{IDC_BACK, IDB_BACK_NORMAL, IDB_BACK_PRESSED, IDB_BACK_HOVER, IDB_BACK_DISABLED}, Next, Cancel},
         {IDC_HEADING}, false, {{IDC_MODIFY, false}, {IDC_REPAIR, false}, {IDC_REMOVE, true}}, {}, GalleryExtra::None},
        {L"error", IDD_COMPLETE_ERROR, IDB_PAGE, {Finish}, {IDC_HEADING}, false, {}, {}, GalleryExtra::None},
        {L"finish", IDD_FINISH, IDB_FINISH_INSTALL, {Finish}, {IDC_HEADING}, false, {{IDC_CLASSIC_OFF, true}, {IDC_CLASSIC_ON, false}}, {},
         GalleryExtra::Finish},
        {L"finish-repair", IDD_FINISH, IDB_FINISH_MAINTENANCE, {Finish}, {IDC_HEADING}, false, {}, {},
         GalleryExtra::FinishRepair},
        {L"copy-files", IDD_COPY_FILES, IDB_SLIDE1, {{IDCANCEL, IDB_CANCEL_LARGE_NORMAL, IDB_CANCEL_LARGE_PRESSED, IDB_CANCEL_LARGE_HOVER, 0}}, {IDC_HEADING, IDC_COPY_TEXT}, true, {}, {},
         GalleryExtra::CopyFiles},
    };
    return variants;
}

const GalleryVariant* FindGalleryVariant(const std::wstring& name) {
    for (const auto& variant : GalleryVariants())
        if (name == variant.Name) return &variant;
    return nullptr;
}

CGalleryPage::CGalleryPage(const GalleryVariant& variant, const GalleryOptions& options)
    : CPelmPage(static_cast<UINT>(variant.TemplateId)), m_variant(variant), m_options(options) {
    // The Welcome page keeps the base dialog's control colours.
    m_commonControlColours = variant.Extra != GalleryExtra::Welcome;
}

CGalleryPage::~CGalleryPage() = default;

BOOL CGalleryPage::OnInitDialog() {
    // The page base skins the heading and the link; the footer buttons are
    // the variant's own pictures below.
    InitPage(static_cast<UINT>(m_variant.Extra == GalleryExtra::CopyFiles ? IDB_SLIDESHOW_FIRST - 1 + m_options.Slide
                                                                          : m_variant.Background),
             {});
    for (const auto& pictures : m_variant.Buttons) {
        auto button = std::make_unique<CSoftBitmapButton>();
        button->SubclassDlgItem(static_cast<UINT>(pictures.Id), this);
        button->LoadBitmaps(pictures.Normal, pictures.Pressed, pictures.Hover, pictures.Disabled);
        m_buttons.push_back(std::move(button));
    }
    for (int id : m_variant.Labels) {
        if (id == IDC_HEADING) continue;
        auto label = std::make_unique<CLabelEx>();
        label->SubclassDlgItem(static_cast<UINT>(id), this);
        label->SetTextColor(kWhite);
        m_labels.push_back(std::move(label));
    }
    for (const auto& entry : m_variant.Choices) {
        auto choice = std::make_unique<CShadeButtonST>();
        choice->SubclassDlgItem(static_cast<UINT>(entry.Id), this);
        ShowChoice(*choice, entry.Chosen);
        SetUpChoiceButton(*choice);
        DescribeByNextText(*choice);
        m_choices.push_back(std::move(choice));
    }
    for (int id : m_variant.Disabled) ::EnableWindow(GetDlgItem(id), FALSE);
    // Enter's button and the first focus, as the pages have them.
    if (GetDlgItem(IDC_NEXT)) SetMainButton(IDC_NEXT);
    if (GetDlgItem(IDC_WELCOME_NEXT)) SetMainButton(IDC_WELCOME_NEXT);
    HWND first = nullptr;
    if (m_variant.TemplateId == IDD_START_COPY) first = GetDlgItem(IDC_NEXT);
    if (m_variant.TemplateId == IDD_COPY_FILES) first = GetDlgItem(IDCANCEL);

    switch (m_variant.Extra) {
    case GalleryExtra::Welcome:
        m_decoration.SubclassDlgItem(IDC_SHADE, this);
        m_decoration.SetAccessibleHidden(true);
        SetDlgItemText(IDC_WELCOME_FOLDER, SampleTargetDir());
        break;
    case GalleryExtra::Licence:
        m_licenceText.SubclassDlgItem(IDC_LICENSE_TEXT, this);
        StreamLicence();
        first = m_licenceText.m_hWnd;
        break;
    case GalleryExtra::Features:
    case GalleryExtra::FeaturesModify:
        AddFeatureRows();
        SetDlgItemText(IDC_FEATURE_FOLDER, SampleTargetDir());
        if (m_variant.Extra == GalleryExtra::FeaturesModify) {
            for (int id : {IDC_FEATURE_FOLDER_LABEL, IDC_FEATURE_BROWSE, IDC_FEATURE_FOLDER})
                ::ShowWindow(GetDlgItem(id), SW_HIDE);
        }
        break;
    case GalleryExtra::Finish:
    case GalleryExtra::FinishRepair: {
        // The finish page's bold choice font.
        LOGFONTW font{};
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(GetDlgItem(IDC_CLASSIC_OFF), WM_GETFONT, 0, 0)), sizeof font, &font);
        font.lfHeight = -ScaleToDpi(15, Dpi());
        font.lfWeight = FW_BOLD;
        m_choiceFont.CreateFontIndirect(&font);
        for (auto& choice : m_choices) choice->SetFont(m_choiceFont.Handle(), TRUE);
        if (m_variant.Extra == GalleryExtra::FinishRepair) {
            ::ShowWindow(GetDlgItem(IDC_CLASSIC_OFF), SW_HIDE);
            ::ShowWindow(GetDlgItem(IDC_CLASSIC_ON), SW_HIDE);
        }
        break;
    }
    case GalleryExtra::CopyFiles:
        m_progress.SubclassDlgItem(IDC_PROGRESS, this);
        m_progress.ShowWindow(SW_SHOW);
        m_progress.SetRange(0, 11);
        m_progress.SetPos(m_options.ProgressStep);
        m_progress.SetBackgroundColor(RGB(58, 58, 58));
        m_progress.SetBarColor(RGB(252, 200, 15));
        break;
    case GalleryExtra::None:
        break;
    }
    if (m_options.CloseAfterMs > 0) SetTimer(kCloseTimer, static_cast<UINT>(m_options.CloseAfterMs));
    PostMessage(kShownMessage);
    if (!first) return TRUE;
    FocusFirst(first);
    return FALSE;
}

void CGalleryPage::AddFeatureRows() {
    std::vector<FeatureRowSpec> rows;
    for (const auto& feature : SampleFeatures(m_options.Chinese)) {
        rows.push_back({feature.Name, feature.Description, feature.Check == 1, feature.Enable != 0});
    }
    ::CreateFeatureRows(*this, rows, GetFont(), m_choices, m_featureTexts);
}

void CGalleryPage::StreamLicence() {
    struct Source {
        std::string Text;
        size_t Offset = 0;
    } source{SampleLicenceRtf(m_options.Chinese)};
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = [](DWORD_PTR cookie, BYTE* buffer, LONG wanted, LONG* given) -> DWORD {
        auto* from = reinterpret_cast<Source*>(cookie);
        size_t count = std::min(static_cast<size_t>(wanted), from->Text.size() - from->Offset);
        std::memcpy(buffer, from->Text.data() + from->Offset, count);
        from->Offset += count;
        *given = static_cast<LONG>(count);
        return 0;
    };
    ::SendMessageW(GetDlgItem(IDC_LICENSE_TEXT), EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
}

void CGalleryPage::OnPaint() {
    // As the pages do: the choice buttons take the freshly painted skin again.
    for (auto& choice : m_choices) choice->SetTransparent();
    CPelmPage::OnPaint();
}

void CGalleryPage::OnTimer(UINT_PTR id) {
    if (id == kCloseTimer) {
        KillTimer(kCloseTimer);
        EndDialog(IDCANCEL);
        return;
    }
    if (id == kShownTimer) {
        KillTimer(kShownTimer);
        // Every paint that the showing queued has run by now.
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        m_options.OnShown(*this);
        return;
    }
    CPelmPage::OnTimer(id);
}

BOOL CGalleryPage::OnCommand(UINT id, UINT code) {
    // Clicking choice buttons shows the other look, as the pages do.
    for (auto& choice : m_choices) {
        if (choice->GetDlgCtrlID() != static_cast<int>(id) || code != BN_CLICKED) continue;
        const bool feature = id >= IDC_FEATURE_BUTTON_FIRST;
        for (auto& other : m_choices) {
            if (feature && other.get() != choice.get()) continue;
            if (feature) ShowFeatureChoice(*other, true);
            else ShowChoice(*other, other.get() == choice.get());
        }
        Invalidate(TRUE);
        return TRUE;
    }
    if (id == IDCANCEL || id == IDC_NEXT || id == IDC_BACK || id == IDC_WELCOME_NEXT || id == IDC_WELCOME_FEATURES) {
        EndDialog(static_cast<INT_PTR>(id));
        return TRUE;
    }
    return CPelmPage::OnCommand(id, code);
}

void CGalleryPage::ReportPlacement() {
    RECT rect{};
    GetWindowRect(&rect);
    std::printf("RECT %ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    std::fflush(stdout);
}

LRESULT CGalleryPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kShownMessage) {
        if (m_options.FocusOn) {
            // As after Tab: the focus on the control, shown.
            FocusFirst(GetDlgItem(m_options.FocusOn));
            ShowKeyboardCues(m_hWnd, UISF_HIDEFOCUS);
        }
        if (m_options.PointAt) {
            RECT rect{};
            ::GetWindowRect(GetDlgItem(m_options.PointAt), &rect);
            ::SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        } else {
            // Keep the pointer off the page so no button shows its hover look.
            ::SetCursorPos(0, 0);
        }
        if (!m_reported) {
            m_reported = true;
            ReportPlacement();
            if (m_options.OnShown) SetTimer(kShownTimer, static_cast<UINT>(m_options.ShownDelayMs));
        }
        return 0;
    }
    return CPelmPage::WindowProc(message, wParam, lParam);
}
