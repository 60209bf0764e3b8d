// The step in which Qt loads its platform plugin and connects to the
// display. Qt answers any failure there (a display that turns its
// connection away, a plugin that is missing or cannot start) with a fatal
// message, which ends the process by abort. Inside this step the fatal
// message instead leaves the step, which then reports the failure, so that
// WinInitialize can fail as it does without a display.
//
// While the step runs, Qt's messages are held back: they are handed to the
// previous message handler when the step succeeds and dropped when it
// fails, since a failed start-up shows nothing but its tones.
//
// After a failure the half-built application object is abandoned, not
// destroyed (Qt cannot take it apart); the process is expected to end. A
// second attempt fails at once.
#pragma once

#include <QApplication>
#include <functional>
#include <memory>

namespace pm::qt {

/// Runs `create` (which constructs the application object) as the
/// connection step; nullptr when Qt could not bring up its platform.
std::unique_ptr<QApplication> connectOnce(const std::function<QApplication*()>& create);

/// Whether a connection step has failed in this process: the application
/// object that exists then must not be used.
bool connectionStepFailed();

} // namespace pm::qt
