/*
 * Records the messages a dialog procedure receives and checks them against an expected sequence.
 * dialogProc gets no recorder argument, so it finds one through g_current, which the most recently
 * constructed recorder sets. A message is recorded unless ignored, then offered to the handler,
 * and goes to WinDefDlgProc if the handler gives no answer. compareMessages returns an empty
 * string for a match and a readable report otherwise.
 */
#include "pm/test/message_recorder.h"

#include <algorithm>
#include <cstdio>

namespace pm::test {

namespace {

MessageRecorder* g_current = nullptr;

std::string hex(ULONG value) {
    // "0x", eight digits at most for a 32-bit value and the terminator take 11 bytes.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", static_cast<unsigned>(value));
    return buffer;
}

bool matches(const RecordedMessage& actual, const ExpectedMessage& expected) {
    // An expectation without mp1 or mp2 accepts whatever value arrived there.
    return actual.msg == expected.msg && (!expected.mp1 || *expected.mp1 == actual.mp1) &&
           (!expected.mp2 || *expected.mp2 == actual.mp2);
}

std::string describe(const RecordedMessage& m) {
    return messageName(m.msg) + " " + hex(m.mp1) + " " + hex(m.mp2);
}

std::string describe(const ExpectedMessage& m) {
    return messageName(m.msg) + " " + (m.mp1 ? hex(*m.mp1) : "*") + " " +
           (m.mp2 ? hex(*m.mp2) : "*") + (m.optional ? " (optional)" : "");
}

} // namespace

MessageRecorder::MessageRecorder() {
    g_current = this;
}

MessageRecorder::~MessageRecorder() {
    // A recorder made later may have taken over, and must stay current when this one goes. The one
    // that was current before is not reinstated.
    if (g_current == this) {
        g_current = nullptr;
    }
}

MRESULT MessageRecorder::dialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    MessageRecorder* recorder = g_current;
    if (recorder == nullptr) {
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
    // Recording comes before the handler, so messages sent from within the handler are listed
    // after the one that caused them. Ignoring a message only keeps it off the list; the handler
    // still sees it.
    if (std::find(recorder->m_ignored.begin(), recorder->m_ignored.end(), msg) ==
        recorder->m_ignored.end()) {
        recorder->m_messages.push_back({hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
    }
    if (recorder->m_handler) {
        // An answer of zero still counts as an answer; only an empty optional lets the default
        // procedure run.
        if (std::optional<MRESULT> answer = recorder->m_handler(hwnd, msg, mp1, mp2)) {
            return *answer;
        }
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

std::vector<RecordedMessage> MessageRecorder::messages(HWND hwnd) const {
    std::vector<RecordedMessage> result;
    for (const RecordedMessage& m : m_messages) {
        // NULLHANDLE selects the messages of all windows, in order of arrival.
        if (hwnd == NULLHANDLE || m.hwnd == hwnd) {
            result.push_back(m);
        }
    }
    return result;
}

std::vector<ULONG> MessageRecorder::messageIds(HWND hwnd) const {
    std::vector<ULONG> ids;
    for (const RecordedMessage& m : messages(hwnd)) {
        ids.push_back(m.msg);
    }
    return ids;
}

std::string messageName(ULONG msg) {
    switch (msg) {
    case WM_CREATE:
        return "WM_CREATE";
    case WM_DESTROY:
        return "WM_DESTROY";
    case WM_ENABLE:
        return "WM_ENABLE";
    case WM_SHOW:
        return "WM_SHOW";
    case WM_MOVE:
        return "WM_MOVE";
    case WM_SIZE:
        return "WM_SIZE";
    case WM_ACTIVATE:
        return "WM_ACTIVATE";
    case WM_SETFOCUS:
        return "WM_SETFOCUS";
    case WM_COMMAND:
        return "WM_COMMAND";
    case WM_SYSCOMMAND:
        return "WM_SYSCOMMAND";
    case WM_HELP:
        return "WM_HELP";
    case WM_CLOSE:
        return "WM_CLOSE";
    case WM_CONTROL:
        return "WM_CONTROL";
    case WM_INITDLG:
        return "WM_INITDLG";
    case WM_TRACKFRAME:
        return "WM_TRACKFRAME";
    case WM_SETICON:
        return "WM_SETICON";
    case WM_QUERYICON:
        return "WM_QUERYICON";
    case WM_BUTTON1DOWN:
        return "WM_BUTTON1DOWN";
    case WM_CHAR:
        return "WM_CHAR";
    default:
        return hex(msg);
    }
}

// Walks both sequences once without backtracking. An optional expectation is used up when it
// matches and skipped when it does not, so expecting an optional A and then a required A fails for
// a single received A: the optional one takes it.
std::string compareMessages(std::span<const RecordedMessage> actual,
                            std::span<const ExpectedMessage> expected) {
    std::size_t a = 0;
    std::size_t e = 0;
    bool ok = true;
    while (e < expected.size()) {
        if (a < actual.size() && matches(actual[a], expected[e])) {
            ++a;
            ++e;
        } else if (expected[e].optional) {
            ++e;
        } else {
            ok = false;
            break;
        }
    }
    // Meeting every expectation is not enough: messages left over also make a difference, and a
    // then points at the first of them.
    if (ok && a == actual.size()) {
        return "";
    }
    std::string report = "message sequence differs";
    // Positions count from zero, so #0 is the first message received.
    report += a < actual.size() ? " at received #" + std::to_string(a) : " at the end";
    report += "\nexpected:\n";
    for (const ExpectedMessage& m : expected) {
        report += "  " + describe(m) + "\n";
    }
    report += "received:\n";
    for (const RecordedMessage& m : actual) {
        report += "  " + describe(m) + "\n";
    }
    return report;
}

} // namespace pm::test
