// A message for the person at the screen, or for the log when nobody is
// there: a text of the resource library by its id, with its English default,
// and the values that go into its "%s". Failures travel as messages up to the
// one place that shows them (a sink); the rules that find them show nothing.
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

// Shows the message: the framework's box for one without caption, else a box
// with its caption and style. Unattended, nothing appears and the log gets it.
// Returns the answer.
int ShowMessage(const Message& message);

// Where messages go: the screen, or what a caller puts in its place.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual int Show(const Message& message) = 0;
};

// The screen (the log when unattended), on the calling thread.
class ScreenMessages : public MessageSink {
public:
    int Show(const Message& message) override { return ShowMessage(message); }
};
