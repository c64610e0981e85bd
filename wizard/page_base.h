// What every wizard page shares: the page icon, the background, the common
// control colours, the white heading, the footer buttons (Back, Next, Cancel)
// with their pictures and commands, the link label, the radio-like choice
// icons, the question box, and centring once the page is set up.
//
// And what the keyboard and screen readers need of every page: Enter presses
// the page's main button (Next, or the page's own, SetMainButton) unless the
// focus is on another button; Esc is Cancel; the focus ring around the folder
// box and the licence text (system controls, which draw none of their own);
// every static text tells screen readers it is one. In high contrast the
// texts the page's picture carries are shown as text (IDC_PICTURE_TEXT +
// picture id), with the page's name in the header band.
#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>

#include "controls/bitmap_dialog.h"
#include "controls/button_st.h"
#include "controls/label_ex.h"
#include "controls/soft_bitmap_button.h"
#include "framework/handles.h"
#include "wizard/page_ids.h"

class CPelmPage : public CBitmapDialog {
public:
    explicit CPelmPage(UINT templateId);
    ~CPelmPage() override;

    // The display scale the page was laid out for.
    int Dpi() const { return m_dpi; }

protected:
    // The pictures of the footer buttons the page's template has: normal,
    // pressed and hover, and a disabled picture where there is one (0: none).
    struct FooterPictures {
        const int* Back = nullptr;
        int BackDisabled = 0;
        const int* Next = nullptr;
        int NextDisabled = 0;
        const int* Cancel = nullptr;
    };

    // Base initialisation, small icon and background (none for 0: the page
    // chooses it), in that order; then the heading turns white, the footer
    // buttons get their pictures and the link label its colour and cursor.
    void InitPage(UINT backgroundId, const FooterPictures& footer);

    // Cancel (the button, Escape, closing the window) ends the page with
    // kResultCancel; Back and Next clicked end it with kResultBack and
    // kResultNext. Pages override these where they do more.
    void OnCancel() override { EndDialog(kResultCancel); }
    virtual void OnBack() { EndDialog(kResultBack); }
    virtual void OnNext() { EndDialog(kResultNext); }
    // Back, Next and the link of the pages that have them; the rest goes to
    // the base dialog.
    BOOL OnCommand(UINT id, UINT code) override;
    // White text on the page picture for statics; the rest as the base colours it.
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override;
    // IDOK ends no page: the flows have no row for it, and on the copy-files
    // page it must not end the page while the install thread runs. Enter
    // presses the main button instead, where the page has one.
    void OnOK() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnBackgroundChanged(UINT bitmapId) override;

    // The button Enter presses while the focus is on no other button (the
    // dialog's default button). InitPage makes it Next where there is one.
    void SetMainButton(int id);
    // Gives `control` the focus as the page opens (the dialog manager would
    // give it to the first tab stop); return FALSE from OnInitDialog after it.
    void FocusFirst(HWND control);

    void MakeTopmost();
    // The page's own Yes/No question: captioned with the product's name,
    // information icon, system-modal, foreground and topmost. Returns the button chosen.
    int AskQuestion(const std::wstring& text, const std::wstring& caption);

    // Pages that keep the base dialog's colours (the Welcome page) clear this.
    bool m_commonControlColours = true;

    unique_hicon m_pageIcon;
    CLabelEx m_heading;
    CSoftBitmapButton m_backButton;
    CSoftBitmapButton m_nextButton;
    CSoftBitmapButton m_cancelButton;
    CLabelEx m_link;

private:
    // Binds `control` to item `id` when the template has it.
    bool AttachIfPresent(int id, CWnd& control);
    // Every static text no object took, so that it answers screen readers
    // as a text (the system's proxy calls it a plain client area under Wine).
    void BindPlainTexts();
    // The pictures' texts: shown in high contrast, for the current picture only.
    void ShowPictureTexts();
    // The focus ring outside a focused edit control, which draws none itself.
    HWND FocusedEdit() const;
    RECT EditRingRect(HWND edit) const;
    void InvalidateEditRing(HWND edit);
    void DrawEditRing(CDC& dc);

    // Before the page sets itself up: every control and the page itself get
    // their pixel rectangles from the template's dialog units at 1.5 px per
    // unit times the display scale, and the page font is made from the
    // template's face and point size at that scale. So the page does not
    // depend on the dialog manager's units, which follow whatever font the
    // machine substitutes for the template's face.
    void LayOutFromTemplate();

    int m_dpi = 96;
    CFont m_pageFont;
    std::vector<std::unique_ptr<CStatic>> m_plainTexts;
};

// White link text and the link cursor: the library's cursor IDC_LINK_CURSOR when it has
// one, else the label's own hand cursor.
void SetUpLinkLabel(CLabelEx& label);
// White choice text for both states, repainted.
void SetUpChoiceButton(CButtonST& button);
// Shows a choice button as chosen (IDI_CHOICE_CHOSEN) or not
// (IDI_CHOICE_NOT_CHOSEN); the feature buttons use IDI_FEATURE_CHOSEN and
// IDI_FEATURE_NOT_CHOSEN. The icon is 32 x 32 pixels at 96 dpi, scaled with
// the button's display. The first makes the button a radio choice, the
// second a check box, with that state for the keyboard and screen readers.
void ShowChoice(CButtonST& button, bool chosen);
void ShowFeatureChoice(CButtonST& button, bool chosen);
// The text of the static that follows `button` (its explanation) becomes its
// accessible description.
void DescribeByNextText(CButtonST& button);
// Icon `id` of the resource library at its natural size (the caller owns it).
HICON LoadLibraryIcon(int id);
// Icon `id` of the resource library at `size` x `size` pixels.
HICON LoadLibraryIcon(int id, int size);

// The requirement page over `page`: titled with the link's text, as large as
// the page's client area.
void ShowRequirementPage(CWnd& page, CWnd& linkLabel);
