/*
 * Builds messages and renders their final text. TextMessage bundles a library text with its
 * values, and FixedMessage wraps a plain string as the only value of a bare placeholder.
 * MessageText looks the text up and fills the placeholders.
 */
#include "app/message.h"

#include "framework/strings.h"

namespace {
constexpr TextDef kAsGiven{0, L"%s"};
}  // namespace

Message TextMessage(const TextDef& text, std::vector<std::wstring> args) {
    Message message;
    message.Text = text;
    message.Args = std::move(args);
    return message;
}

Message FixedMessage(std::wstring text) { return TextMessage(kAsGiven, {std::move(text)}); }

std::wstring MessageText(const Message& message) {
    // Id 0 uses the default text directly and never consults the library; only the first three
    // values reach the placeholders, and any later ones are dropped.
    const std::wstring text = message.Text.Id == 0 ? std::wstring(message.Text.DefaultText) : LoadText(message.Text);
    const std::vector<std::wstring>& args = message.Args;
    switch (args.size()) {
    case 0: return message.Before + text;
    case 1: return message.Before + FillPlaceholders(text, {args[0]});
    case 2: return message.Before + FillPlaceholders(text, {args[0], args[1]});
    default: return message.Before + FillPlaceholders(text, {args[0], args[1], args[2]});
    }
}
