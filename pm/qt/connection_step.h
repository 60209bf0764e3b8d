// The step in which Qt loads its platform plugin and connects to the
// display. Qt answers any failure there (a display that turns its
// connection away, a plugin that is missing or cannot start) with a fatal
// message, after which it would abort. Inside this step the fatal message
// instead ends the process the way a program of this system ends when
// WinInitialize finds no display: one 2000 Hz tone and exit code 1, nothing
// written (the README's start-up failures). The end comes from within Qt's
// message handler, without returning into Qt or leaving its frames. A
// display that goes away while Qt connects can make Qt fault instead: that
// too ends the step with exit code 1 (without the tone, which cannot be
// played from a signal handler).
//
// While the step runs, Qt's messages are held back: they are handed to the
// previous message handler when the step succeeds and dropped when it
// fails, since a failed start-up shows nothing but its tones.
#pragma once

#include <QApplication>
#include <functional>
#include <memory>

namespace pm::qt {

/// Runs `create` (which constructs the application object) as the
/// connection step. Returns the application object; does not return when
/// Qt could not bring up its platform.
std::unique_ptr<QApplication> connectOnce(const std::function<QApplication*()>& create);

} // namespace pm::qt
