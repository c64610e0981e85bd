/*
 * Checks two helpers of the feature page. One places each row of controls by stepping down from
 * two placeholder rectangles. The other gives feature names captions whose access keys avoid the
 * keys already taken on the page.
 */
#include "wizard/feature_dlg.h"

#include "framework/access_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(FeatureRows, StepDownFromThePlaceholdersByTheRowStep) {
    const RECT button{16, 140, 216, 179}, second{16, 184, 216, 223}, description{200, 151, 600, 167};
    // The step is the distance between the tops of the two placeholder buttons: 184 - 140 = 44.
    FeatureRowLayout layout = RowLayoutFrom(button, second, description);
    EXPECT_EQ(layout.Step, 44);
    struct Case {
        int Row;
        LONG ButtonTop;
        LONG DescriptionTop;
    };
    // Row n moves a rectangle down by n steps and keeps its height and horizontal edges. Row 3
    // puts the button at 140 + 3 * 44 = 272 and the description at 151 + 132 = 283.
    for (const Case& c : {Case{0, 140, 151}, Case{1, 184, 195}, Case{3, 272, 283}}) {
        RECT b = RowRect(layout.Button, c.Row, layout.Step);
        RECT d = RowRect(layout.Description, c.Row, layout.Step);
        EXPECT_EQ(b.top, c.ButtonTop);
        EXPECT_EQ(b.bottom - b.top, 39);
        EXPECT_EQ(b.left, 16);
        EXPECT_EQ(d.top, c.DescriptionTop);
        EXPECT_EQ(d.right, 600);
    }
}

// Feature names from Setup.ini get access keys no other control of the page
// has: a word's first letter, else any letter or digit, else a letter in
// brackets as Chinese captions write it; their own ampersands stay text.
TEST(FeatureRows, NamesGetFreeAccessKeys) {
    struct Case {
        const wchar_t* Name;
        const wchar_t* Taken;
        const wchar_t* Caption;
        wchar_t Key;
    };
    const Case cases[] = {
        {L"Sample drawings", L"BNRF", L"&Sample drawings", L'S'},
        {L"Rendering add-on", L"BNRF", L"Rendering &add-on", L'A'},
        {L"First", L"BNRF", L"F&irst", L'I'},
        {L"Pelmora 2016", L"P", L"Pelmora &2016", L'2'},
        {L"Tools & Samples", L"T", L"Tools && &Samples", L'S'},
        {L"示例图纸", L"BNRF", L"示例图纸(&A)", L'A'},
        {L"渲染插件", L"ABNRF", L"渲染插件(&C)", L'C'},
        {L"abc", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ", L"abc", 0},
    };
    for (const Case& c : cases) {
        std::wstring taken = c.Taken;
        // taken is passed by reference and the chosen key is appended to it, which is why the test
        // later checks taken.back().
        const std::wstring caption = CaptionWithAccessKey(c.Name, taken);
        EXPECT_EQ(caption, c.Caption);
        EXPECT_EQ(AccessKeyOf(caption), c.Key) << testing::PrintToString(caption);
        // Stripping the marks gives back the name itself; any bracketed key comes after it, so
        // only the name's length is compared.
        EXPECT_EQ(WithoutAccessKeyMarks(caption).substr(0, wcslen(c.Name)), c.Name) << "shown as it is";
        // When every letter is taken, no key is chosen (Key 0) and the caption is the name
        // unchanged.
        if (c.Key) {
            EXPECT_EQ(taken.back(), c.Key);
        }
    }
    // A doubled ampersand is literal text, not a mark, so it yields no key.
    EXPECT_EQ(AccessKeyOf(L"Tools && Samples"), 0);
    EXPECT_EQ(WithoutAccessKeyMarks(L"&Next"), L"Next");
    EXPECT_EQ(WithoutAccessKeyMarks(L"\u4e0b\u4e00\u6b65(&N)"), L"\u4e0b\u4e00\u6b65(N)");
}

}  // namespace
