// Records the messages a dialog procedure receives, so that tests can
// compare the sequence with a table of expected messages.
//
// MessageRecorder::dialogProc is a window procedure that logs every call
// for the recorder alive at that moment (one at a time), then lets the
// test's handler answer, or WinDefDlgProc when the handler has no answer.
// compareMessages() matches a recorded sequence against expected rows: a
// row names the message and, optionally, mp1 and mp2; an optional row may
// be missing. It returns "" on a match and otherwise both sequences, named,
// side by side, for the failure message.
#pragma once

#include "pm/pm.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pm::test {

struct RecordedMessage {
    HWND hwnd;
    ULONG msg;
    ULONG mp1;
    ULONG mp2;
};

struct ExpectedMessage {
    ULONG msg;
    std::optional<ULONG> mp1 = std::nullopt;
    std::optional<ULONG> mp2 = std::nullopt;
    bool optional = false;
};

class MessageRecorder {
public:
    /// An answer, or nullopt to pass the message to WinDefDlgProc.
    using Handler = std::function<std::optional<MRESULT>(HWND, ULONG, MPARAM, MPARAM)>;

    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    static MRESULT dialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    /// Messages not to record (WM_CHAR, for instance, in a focus test).
    void ignore(std::vector<ULONG> messages) { m_ignored = std::move(messages); }

    /// What was recorded, for one window or (NULLHANDLE) for all.
    std::vector<RecordedMessage> messages(HWND hwnd = NULLHANDLE) const;
    /// The message numbers alone.
    std::vector<ULONG> messageIds(HWND hwnd = NULLHANDLE) const;
    void clear() { m_messages.clear(); }

private:
    std::vector<RecordedMessage> m_messages;
    std::vector<ULONG> m_ignored;
    Handler m_handler;
};

std::string messageName(ULONG msg);

std::string compareMessages(std::span<const RecordedMessage> actual,
                            std::span<const ExpectedMessage> expected);

} // namespace pm::test
