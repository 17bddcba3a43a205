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
// taken, a connection still waiting for its request (a complete one is
// closed at once) makes way for it: the oldest of the process that holds
// the most places. A process that holds connections open, and opens a new
// one each time one is closed, so only ever pushes out its own: it can
// delay a second start but never shut it out, however slowly the second
// start gets to write its request.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <sys/types.h>
#include <deque>
#include <functional>

class QLocalSocket;

namespace aerimon::app {

class RestoreServer final : public QObject {
 public:
  struct Limits {
    int requestTimeoutMs = 1000;  // from connection to a complete request
    int maxOpenConnections = 32;  // a further peer closes one (see above)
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
  QLocalSocket* OneToMakeWay() const;

  Handler onRestore_;
  Limits limits_;
  QLocalServer server_;
  struct Connection {
    QLocalSocket* socket;
    pid_t peer;  // the process at the other end, 0 where it cannot be told
  };
  std::deque<Connection> open_;  // oldest first
};

// True when a server accepts a connection under `name` right now.
bool ServerAnswers(const QString& name);

}  // namespace aerimon::app
