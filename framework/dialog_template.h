// What a dialog template of a resource module says about its layout: the
// dialog's size, its font, and each item's rectangle and id, in dialog units
// and in template order (the order in which the dialog manager creates the
// controls). Reads DIALOG and DIALOGEX templates.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct DialogTemplateItem {
    int Id;            // as the control reports it (GetDlgCtrlID): 16 bits for DIALOG templates
    short X, Y, Width, Height;
};

struct DialogTemplateLayout {
    short Width = 0, Height = 0;
    bool HasFont = false;    // DS_SETFONT
    WORD PointSize = 0;
    WORD Weight = FW_NORMAL;
    BYTE Italic = 0;
    BYTE CharSet = DEFAULT_CHARSET;
    std::wstring FaceName;
    std::vector<DialogTemplateItem> Items;
};

std::optional<DialogTemplateLayout> ReadDialogTemplateLayout(HMODULE module, UINT templateId);
// The same from template bytes (`size` bytes at `data`).
std::optional<DialogTemplateLayout> ParseDialogTemplateLayout(const void* data, size_t size);
