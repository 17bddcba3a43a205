// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/removal_on_signal.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <utility>

namespace aerimon::cli {
namespace {

// The path the handler removes; null when there is none. The handler only
// reads it, and unlink(), signal() and raise() are async-signal-safe.
std::atomic<const char*> g_path{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

extern "C" void RemoveThenEnd(int signal) {
  if (const char* path = g_path.load()) ::unlink(path);
  // The signal is blocked while its handler runs: raised again with the
  // default action, it ends the process as soon as the handler returns.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

RemovalOnSignal::RemovalOnSignal(std::string path)
    : path_(std::move(path)), previousPath_(g_path.exchange(path_.c_str())) {
  for (int i = 0; i < 3; ++i) {
    struct sigaction action {};
    action.sa_handler = RemoveThenEnd;
    sigemptyset(&action.sa_mask);
    if (::sigaction(kSignals[i], nullptr, &previous_[i]) != 0) continue;
    if (previous_[i].sa_handler == SIG_IGN) continue;
    installed_[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

RemovalOnSignal::~RemovalOnSignal() {
  g_path.store(previousPath_);
  for (int i = 0; i < 3; ++i) {
    if (installed_[i] && !previousPath_) ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

SignalsHeld::SignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
  ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace aerimon::cli
