// The screen as a message sink: the framework's box for a message without
// caption, else a box with its caption and style. Unattended, nothing appears
// and the log gets it (framework/win_app.h).
#pragma once
#include "app/message.h"

// Shows the message and returns the answer.
int ShowMessage(const Message& message);

// The screen (the log when unattended), on the calling thread.
class ScreenMessages : public MessageSink {
public:
    int Show(const Message& message) override { return ShowMessage(message); }
};
