/*
 * Turns the one-line text resource that sits beside a caption picture into an underline rectangle
 * and a colour, scaled to the button's size. LoadAccessKeyMark finds the resource for the artwork
 * set chosen for the display dpi, falling back to the design-dpi id. It passes the text to
 * ParseAccessKeyMark, which reads four decimal numbers and one hexadecimal colour through
 * ReadNumber. It then maps the rectangle from the chosen picture's pixel size to the requested
 * size.
 */
#include "controls/access_key_mark.h"

#include "framework/display_scale.h"

namespace {
// A decimal or (with `hex`) hexadecimal number at `at`, past blanks.
std::optional<long> ReadNumber(std::string_view text, size_t& at, bool hex = false) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    long value = 0;
    size_t digits = 0;
    // `at` is shared with the caller and left on the first character that is not a digit, so
    // successive calls walk along the line.
    for (; at < text.size(); ++at, ++digits) {
        const char ch = text[at];
        int digit = -1;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (hex && ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        else if (hex && ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        if (digit < 0) break;
        // A ninth digit makes the number malformed rather than being read further.
        if (digits >= 8) return std::nullopt;
        value = value * (hex ? 16 : 10) + digit;
    }
    // No digit at all, whether at the end of the text or at another character, is malformed; for
    // example "12 x" yields 12 and then nullopt.
    if (digits == 0) return std::nullopt;
    return value;
}

// The view points into the module's resource data, not a copy. A missing or unloadable resource
// gives nullopt.
std::optional<std::string_view> MarkResource(HMODULE module, UINT id) {
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!found) return std::nullopt;
    const DWORD size = ::SizeofResource(module, found);
    const char* data = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
    if (!data) return std::nullopt;
    return std::string_view(data, size);
}

// A zero or negative source size leaves the value unscaled; otherwise MulDiv scales with rounding,
// e.g. 30 from 100 to 150 gives 45.
LONG Scale(LONG value, LONG to, LONG from) { return from > 0 ? ::MulDiv(value, to, from) : value; }
}  // namespace

std::optional<AccessKeyMark> ParseAccessKeyMark(std::string_view text) {
    size_t at = 0;
    auto left = ReadNumber(text, at);
    auto top = ReadNumber(text, at);
    auto width = ReadNumber(text, at);
    auto height = ReadNumber(text, at);
    auto colour = ReadNumber(text, at, true);
    // Text after the colour is ignored. For example, "10 20 30 2 1a2b3c" gives the rectangle {10,
    // 20, 40, 22}.
    if (!left || !top || !width || !height || !colour || *width <= 0 || *height <= 0) return std::nullopt;
    AccessKeyMark mark;
    mark.Rect = {*left, *top, *left + *width, *top + *height};
    // The colour is read as one number 0xRRGGBB and split into bytes, because RGB stores red in
    // the low byte.
    mark.Colour = RGB((*colour >> 16) & 0xFF, (*colour >> 8) & 0xFF, *colour & 0xFF);
    return mark;
}

std::optional<AccessKeyMark> LoadAccessKeyMark(HMODULE module, UINT id, int dpi, SIZE size) {
    // The same choice of set as the picture's (LoadArtworkBitmap).
    int set = NearestArtworkDpi(dpi);
    std::optional<std::string_view> text = MarkResource(module, ArtworkBitmapId(id, set));
    // If the scaled set has no mark, the mark of the design-dpi id is used, and `set` follows it.
    if (!text && set != kDesignDpi) {
        set = kDesignDpi;
        text = MarkResource(module, id);
    }
    if (!text) return std::nullopt;
    std::optional<AccessKeyMark> mark = ParseAccessKeyMark(*text);
    if (!mark) return std::nullopt;
    // The size comes from the same set as the text, so the mark scales with the picture it
    // describes.
    const SIZE picture = BitmapResourceSize(module, ArtworkBitmapId(id, set));
    RECT& rect = mark->Rect;
    // Example: a picture 200 pixels wide drawn on a button 300 wide moves a left edge of 20 to 30.
    rect = {Scale(rect.left, size.cx, picture.cx), Scale(rect.top, size.cy, picture.cy),
            Scale(rect.right, size.cx, picture.cx), Scale(rect.bottom, size.cy, picture.cy)};
    // However small the display, the line stays visible.
    if (rect.bottom <= rect.top) rect.bottom = rect.top + 1;
    return mark;
}
