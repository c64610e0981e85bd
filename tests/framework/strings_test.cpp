// Texts from the resource library and values from Setup.ini are data: filling
// their placeholders must never read anything in them as a printf directive.
#include <gtest/gtest.h>

#include "framework/strings.h"

namespace {

TEST(FillPlaceholders, FillsEachPlaceholderInTurnAndReadsNothingElse) {
    struct Case {
        const wchar_t* Text;
        std::initializer_list<std::wstring_view> Values;
        const wchar_t* Expected;
    };
    const Case cases[] = {
        {L"'%s' ended with exit code %s.", {L"C:\\a.exe", L"5"}, L"'C:\\a.exe' ended with exit code 5."},
        // Other directives in a translation stay as they are (printf would read a missing argument).
        {L"%d%n %x: %s", {L"value"}, L"%d%n %x: value"},
        // A value that looks like a placeholder is not filled again.
        {L"%s and %s", {L"%s", L"b"}, L"%s and b"},
        // Fewer values than placeholders: the rest stay; more values: the rest are ignored.
        {L"%s, %s", {L"one"}, L"one, %s"},
        {L"only %s", {L"one", L"two"}, L"only one"},
        {L"no placeholder", {L"x"}, L"no placeholder"},
        {L"%s", {L""}, L""},
    };
    for (const Case& c : cases) EXPECT_EQ(FillPlaceholders(c.Text, c.Values), c.Expected) << c.Text;
}

}  // namespace

namespace {

TEST(NumberText, DecimalAndHexDigits) {
    EXPECT_EQ(DecimalText(0), L"0");
    EXPECT_EQ(DecimalText(1603), L"1603");
    EXPECT_EQ(DecimalText(-42), L"-42");
    EXPECT_EQ(DecimalText(4294967295ll), L"4294967295");
    EXPECT_EQ(DecimalText(-9223372036854775807ll - 1), L"-9223372036854775808");
    EXPECT_EQ(HexText(0, 16), L"0000000000000000");
    EXPECT_EQ(HexText(0xA1B2C3D4E5F60718ull, 16), L"A1B2C3D4E5F60718");
    EXPECT_EQ(HexText(0xFFull, 1), L"FF");
}

}  // namespace
