// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One instance per user and desktop session.
//
// A lock file in the user's private runtime folder is the previous-instance
// flag: whoever takes it is the running instance, whoever finds it taken is
// a second start. The lock holder listens on a local socket beside it for
// the one restore request a second start sends. Both names carry the
// desktop session (the display), so two desktops of one user each have
// their own instance. A lock left by an instance that was killed names a
// process that no longer exists and is taken over by the next start. Where
// the lock cannot tell (it cannot be written, or names no process), a live
// server answering on the socket is the running instance; nothing else is
// taken for one.
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "app/restore_server.h"

class QLockFile;

namespace aerimon::app {

struct ChannelPlace {
  QString lockFile;    // path of the instance lock
  QString serverName;  // path of the restore socket
};

// A file-name-safe key for the desktop session: the platform and its
// display, e.g. "xcb-_0" for DISPLAY=":0.0" (the screen number is left out:
// all screens of one X display are one session).
QString SessionKey(const QString& platformName, const QString& display);

// The lock and socket names for `sessionKey` in `directory`.
ChannelPlace ChannelPlaceIn(const QString& directory, const QString& sessionKey);

// True when `path` is a folder that only the current user can enter.
bool IsPrivateDirectory(const QString& path);

// The names for this user's current desktop session, in the runtime folder.
// When that folder is not this user's alone (without XDG_RUNTIME_DIR, Qt's
// runtime folder lies in the shared temporary folder, where another user
// can make it first), they are in a folder "aerimon" of the user's cache
// folder instead, and standard error says so once; none when neither can
// be had (the program then runs as if it were alone, rather than trust a
// shared folder).
std::optional<ChannelPlace> DefaultChannelPlace();

// One line "aerimon: <message>" on standard error.
void SayOnStandardError(const QString& message);

class InstanceChannel {
 public:
  InstanceChannel(std::optional<ChannelPlace> place, RestoreServer::Handler onRestore);
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // The previous-instance flag: true when another instance holds the lock,
  // or, where the lock cannot tell, answers on the socket. Otherwise this
  // instance takes the lock (when it can) and starts listening for restore
  // requests. Read it once.
  bool PreviousInstance();

  // A second start's request to the running instance to restore the window
  // titled `title`. Gives up within `budget`; returns whether the request
  // was delivered to the running instance's socket.
  bool SendRestore(const QString& title,
                   std::chrono::milliseconds budget = std::chrono::milliseconds(700));

  // Where the lock and socket are; none when the program runs alone.
  const std::optional<ChannelPlace>& place() const { return place_; }

  // The listening end, once this instance is the running one.
  const RestoreServer* server() const { return server_.get(); }

 private:
  enum class Lock {
    Taken,          // this instance holds it
    HeldByAnother,  // a live process of this program holds it
    Unreadable,     // there, but naming no process
    Unusable,       // cannot be created or written
  };
  Lock TakeLock();

  std::optional<ChannelPlace> place_;
  RestoreServer::Handler onRestore_;
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<RestoreServer> server_;
};

// Sends one restore request to the server `serverName`, retrying the
// connection while the running instance may still be opening its socket,
// and waits for the bytes to be written; all within `budget`. Reports
// nothing; returns whether the request went out.
bool SendRestoreRequest(const QString& serverName, const QString& title,
                        std::chrono::milliseconds budget);

}  // namespace aerimon::app
