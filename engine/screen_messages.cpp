/*
 * Shows a message on screen, with the framework's box when it has no caption, else a captioned
 * box.
 */
#include "engine/screen_messages.h"

#include "framework/win_app.h"

int ShowMessage(const Message& message) {
    const std::wstring text = MessageText(message);
    if (message.Caption.empty()) return FrameworkMessageBox(text, message.Style);
    return ShowMessageBox(nullptr, text, message.Caption, message.Style, message.Language);
}
