// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file removed when the process is ended by SIGINT, SIGTERM or SIGHUP
// while it exists: the chart's temporary file, which an interrupted run
// would otherwise leave behind. After the removal the process ends by the
// same signal with its default action, so its parent sees the usual status
// (130, 143 or 129 in a shell).
//
// One file at a time: a later one takes the place of an earlier one until it
// is destroyed. A signal that was ignored when the guard was made (nohup)
// stays ignored.
#include <csignal>
#include <string>

namespace aerimon::cli {

class RemovalOnSignal {
 public:
  explicit RemovalOnSignal(std::string path);
  ~RemovalOnSignal();
  RemovalOnSignal(const RemovalOnSignal&) = delete;
  RemovalOnSignal& operator=(const RemovalOnSignal&) = delete;

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  std::string path_;  // the text the handler unlinks: made before it is armed
  const char* previousPath_;
  struct sigaction previous_[3];
  bool installed_[3] = {false, false, false};
};

// Holds back SIGINT, SIGTERM and SIGHUP for its lifetime, on the calling
// thread (the only one when a file is made): made before a temporary file
// and ended after its RemovalOnSignal is armed, so that a signal that comes
// in between is taken once the file can be removed, instead of ending the
// run with the file left behind.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace aerimon::cli
