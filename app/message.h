// A message for the person at the screen, or for the log when nobody is
// there: a text of the resource library by its id, with its English default,
// and the values that go into its "%s". Failures travel as messages up to the
// one place that shows them (a sink, engine/screen_messages.h); app/ itself
// shows nothing.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "app/local_text.h"

struct Message {
    TextDef Text{0, L""};            // id 0: a fixed text, never looked up
    std::vector<std::wstring> Args;  // into the text's "%s", in order
    std::wstring Before;             // put before the text (the failure notices' "<name>,")
    std::wstring Caption;            // empty: the framework's box, titled with the program's name
    UINT Style = MB_OK;
    WORD Language = 0;               // the buttons' language (0: the user's)
};

// A text of the library with its values.
Message TextMessage(const TextDef& text, std::vector<std::wstring> args = {});
// A text that is not the library's (Windows Installer's, a fixed English one).
Message FixedMessage(std::wstring text);

// The text as shown: the library's (or the default), the values put in.
std::wstring MessageText(const Message& message);

// Where messages go: the screen, or what a caller puts in its place.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual int Show(const Message& message) = 0;
};
