// Where a caption picture shows its access key. The picture buttons' captions
// are part of their pictures, so the artwork generator, which knows where it
// drew each letter, writes beside every caption picture with an access key an
// RCDATA resource of the same id (and by the same id rule for the scaled
// sets, framework/display_scale.h): one line "left top width height rrggbb",
// the underline's rectangle in that picture's pixels and the caption's colour.
// A button draws it while the keyboard cues show the access keys.
#pragma once
#include <windows.h>

#include <optional>
#include <string_view>

struct AccessKeyMark {
    RECT Rect{};
    COLORREF Colour = 0;
};

// Reads one mark; nullopt for anything malformed.
std::optional<AccessKeyMark> ParseAccessKeyMark(std::string_view text);

// The mark of picture `id` (its 96-dpi id) of `module` for a button of `size`
// pixels at `dpi`: the mark of the set the picture comes from, scaled from
// that picture's size to `size` as the picture is. nullopt without one.
std::optional<AccessKeyMark> LoadAccessKeyMark(HMODULE module, UINT id, int dpi, SIZE size);
