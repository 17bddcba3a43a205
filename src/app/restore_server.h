// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running instance's end of the restore channel: a local socket that
// only this user can open, listening in the user's private runtime folder.
//
// Every connection gets a bounded time and a bounded number of bytes to
// deliver one exact restore request; anything else (other bytes, too many
// bytes, too slow a peer) is dropped and the socket closed, without ever
// waiting inside the event loop. Bytes are read as they arrive, so a
// request that is complete is served at once. The number of connections
// open at a time is bounded; when a new peer comes while all places are
// taken, the oldest connection (one still waiting for its request, since a
// complete one is closed at once) makes way for it, so that peers that only
// hold connections open can delay a second start but never shut it out.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>

class QLocalSocket;

namespace aerimon::app {

class RestoreServer final : public QObject {
 public:
  struct Limits {
    int requestTimeoutMs = 1000;  // from connection to a complete request
    int maxOpenConnections = 32;  // a further peer closes the oldest
  };
  // Runs with the requested title once a request is complete.
  using Handler = std::function<void(const QString& title)>;

  enum class ListenResult {
    Listening,         // this server now owns the socket
    AnotherListening,  // a live server answers under that name: left alone
    Failed,            // no socket could be opened
  };

  explicit RestoreServer(Handler onRestore, QObject* parent = nullptr);
  RestoreServer(Handler onRestore, Limits limits, QObject* parent = nullptr);
  ~RestoreServer() override;

  // Listens under `name` (a socket path). The name is taken only if no
  // socket is there; a socket file that nobody answers on (left behind by
  // an instance that was killed) is replaced, one that a live server
  // answers on never is.
  ListenResult Listen(const QString& name);
  QString serverName() const { return server_.fullServerName(); }
  int openConnections() const { return static_cast<int>(open_.size()); }

 private:
  void AcceptPending();
  void Serve(QLocalSocket* socket);
  void Close(QLocalSocket* socket);

  Handler onRestore_;
  Limits limits_;
  QLocalServer server_;
  std::deque<QLocalSocket*> open_;  // oldest first
};

// True when a server accepts a connection under `name` right now.
bool ServerAnswers(const QString& name);

}  // namespace aerimon::app
