// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running instance's end of the restore channel: a local socket that
// only this user can open, listening in the user's private runtime folder.
//
// Every connection gets a bounded time and a bounded number of bytes to
// deliver one exact restore request; anything else (other bytes, too many
// bytes, too slow a peer, too many peers at once) is dropped and the socket
// closed, without ever waiting inside the event loop.
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

class QLocalSocket;

namespace aerimon::app {

class RestoreServer final : public QObject {
 public:
  struct Limits {
    int requestTimeoutMs = 1000;  // from connection to a complete request
    int maxOpenConnections = 32;  // further peers are closed at once
  };
  // Runs with the requested title once a request is complete.
  using Handler = std::function<void(const QString& title)>;

  explicit RestoreServer(Handler onRestore, QObject* parent = nullptr);
  RestoreServer(Handler onRestore, Limits limits, QObject* parent = nullptr);
  ~RestoreServer() override;

  // Listens under `name` (a socket path). A socket file left behind by an
  // instance that was killed is removed first; the caller holds the
  // instance lock, so no live server can own it.
  bool Listen(const QString& name);
  QString serverName() const { return server_.fullServerName(); }
  int openConnections() const { return open_; }

 private:
  void AcceptPending();
  void Serve(QLocalSocket* socket);

  Handler onRestore_;
  Limits limits_;
  QLocalServer server_;
  int open_ = 0;
};

}  // namespace aerimon::app
