/*
 * Parses a dialog resource into the dialog's size, its font and each item's rectangle and id, in
 * either the classic DIALOG or the DIALOGEX layout. A private cursor walks the bytes forward only.
 * A read past the end does not touch memory; it sets a failure flag that stays set.
 * ParseDialogTemplateLayout reads the header, the optional font block and then the items, in the
 * order the format stores them. ReadDialogTemplateLayout only finds the RT_DIALOG resource and
 * passes its bytes on. A template that runs short anywhere yields nullopt, never a partial layout.
 */
#include "framework/dialog_template.h"

#include <cstring>

namespace {

// A forward-only reader over the template's WORD-aligned fields.
class TemplateCursor {
public:
    TemplateCursor(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    bool Ok() const { return m_ok; }
    template <typename T>
    T Read() {
        T value{};
        // Once a read would pass the end, m_ok stays false and every later Read returns a zero
        // value, so a caller may read a whole record and check Ok() once.
        if (m_offset + sizeof(T) > m_size) {
            m_ok = false;
            return value;
        }
        std::memcpy(&value, m_data + m_offset, sizeof(T));
        m_offset += sizeof(T);
        return value;
    }
    // A "sz_Or_Ord": 0 (none), 0xFFFF followed by an ordinal, or a string.
    std::wstring ReadNameOrOrdinal() {
        const WORD first = Read<WORD>();
        if (first == 0) return {};
        if (first == 0xFFFF) {
            // The ordinal is consumed but not kept; callers only need the cursor moved past it.
            Read<WORD>();
            return {};
        }
        // The first WORD was already the string's first character, so it is put back in front of
        // the rest.
        std::wstring text(1, static_cast<wchar_t>(first));
        return text + ReadString();
    }
    std::wstring ReadString() {
        std::wstring text;
        // Stops at the terminating 0 or when the data runs out; a string with no terminator leaves
        // m_ok false.
        for (WORD c = Read<WORD>(); m_ok && c != 0; c = Read<WORD>()) text += static_cast<wchar_t>(c);
        return text;
    }
    void Skip(size_t bytes) {
        if (m_offset + bytes > m_size) m_ok = false;
        else m_offset += bytes;
    }
    void AlignTo(size_t boundary) {
        // Rounds the offset up: offset 22 with boundary 4 gives 24. Clamping to m_size makes the
        // next Read fail instead of pointing past the buffer.
        const size_t aligned = (m_offset + boundary - 1) / boundary * boundary;
        m_offset = aligned <= m_size ? aligned : m_size;
    }

private:
    const BYTE* m_data;
    size_t m_size;
    size_t m_offset = 0;
    bool m_ok = true;
};

}  // namespace

std::optional<DialogTemplateLayout> ParseDialogTemplateLayout(const void* data, size_t size) {
    if (!data) return std::nullopt;
    TemplateCursor cursor(static_cast<const BYTE*>(data), size);
    DialogTemplateLayout layout;
    const WORD version = cursor.Read<WORD>();
    const WORD signature = cursor.Read<WORD>();
    // DIALOGEX starts with version 1 and signature 0xFFFF. Anything else is read as a classic
    // template, whose first DWORD is the style.
    const bool extended = version == 1 && signature == 0xFFFF;
    DWORD style = 0;
    WORD count = 0;
    if (extended) {
        cursor.Read<DWORD>();           // help id
        cursor.Read<DWORD>();           // extended style
        style = cursor.Read<DWORD>();
    } else {
        // DLGTEMPLATE: style, extended style (the two WORDs read are the style).
        style = MAKELONG(version, signature);
        cursor.Read<DWORD>();
    }
    count = cursor.Read<WORD>();
    cursor.Read<short>();               // x
    cursor.Read<short>();               // y
    layout.Width = cursor.Read<short>();
    layout.Height = cursor.Read<short>();
    cursor.ReadNameOrOrdinal();         // menu
    cursor.ReadNameOrOrdinal();         // window class
    cursor.ReadString();                // title
    // The font block is present only when the style has DS_SETFONT; weight, italic and charset
    // exist only in DIALOGEX.
    if (style & DS_SETFONT) {
        layout.HasFont = true;
        layout.PointSize = cursor.Read<WORD>();
        if (extended) {
            layout.Weight = cursor.Read<WORD>();
            layout.Italic = cursor.Read<BYTE>();
            layout.CharSet = cursor.Read<BYTE>();
        }
        layout.FaceName = cursor.ReadString();
    }
    for (WORD i = 0; i < count && cursor.Ok(); ++i) {
        // Each item record starts on a DWORD boundary, counted from the start of the template.
        cursor.AlignTo(4);
        DialogTemplateItem item{};
        if (extended) {
            cursor.Read<DWORD>();       // help id
            cursor.Read<DWORD>();       // extended style
            cursor.Read<DWORD>();       // style
        } else {
            cursor.Read<DWORD>();       // style
            cursor.Read<DWORD>();       // extended style
        }
        item.X = cursor.Read<short>();
        item.Y = cursor.Read<short>();
        item.Width = cursor.Read<short>();
        item.Height = cursor.Read<short>();
        // A DIALOG item id has 16 bits, so -1 reads back as 0xFFFF from the window.
        item.Id = extended ? static_cast<int>(cursor.Read<DWORD>()) : static_cast<int>(cursor.Read<WORD>());
        cursor.ReadNameOrOrdinal();     // class
        cursor.ReadNameOrOrdinal();     // title
        // The number of creation-data bytes that follow the title; they are skipped so the next
        // item can be found.
        const WORD extra = cursor.Read<WORD>();
        cursor.Skip(extra);
        // An item that ran past the end is not added; the loop then stops and the whole parse
        // fails below.
        if (cursor.Ok()) layout.Items.push_back(item);
    }
    if (!cursor.Ok()) return std::nullopt;
    return layout;
}

std::optional<DialogTemplateLayout> ReadDialogTemplateLayout(HMODULE module, UINT templateId) {
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(templateId), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    if (!found) return std::nullopt;
    const void* data = ::LockResource(::LoadResource(module, found));
    // A null from LockResource is rejected by the parser's first check.
    return ParseDialogTemplateLayout(data, ::SizeofResource(module, found));
}
