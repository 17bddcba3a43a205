// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/restore_server.h"

#include <QLocalSocket>
#include <QTimer>
#include <memory>

#include "app/restore_request.h"

namespace aerimon::app {
namespace {

void Drop(QLocalSocket* socket) {
  socket->abort();
  socket->deleteLater();
}

}  // namespace

RestoreServer::RestoreServer(Handler onRestore, QObject* parent)
    : RestoreServer(std::move(onRestore), Limits{}, parent) {}

RestoreServer::RestoreServer(Handler onRestore, Limits limits, QObject* parent)
    : QObject(parent), onRestore_(std::move(onRestore)), limits_(limits) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &RestoreServer::AcceptPending);
}

RestoreServer::~RestoreServer() {
  // The open sockets belong to the listening socket; close them while the
  // count they report to still exists.
  const auto sockets = server_.findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly);
  for (QLocalSocket* socket : sockets) {
    disconnect(socket, nullptr, this, nullptr);
    delete socket;
  }
}

bool RestoreServer::Listen(const QString& name) {
  QLocalServer::removeServer(name);
  return server_.listen(name);
}

void RestoreServer::AcceptPending() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    if (open_ >= limits_.maxOpenConnections) {
      Drop(socket);
      continue;
    }
    Serve(socket);
  }
}

void RestoreServer::Serve(QLocalSocket* socket) {
  ++open_;
  connect(socket, &QObject::destroyed, this, [this] { --open_; });
  socket->setReadBufferSize(kMaxRequestBytes + 1);

  auto reader = std::make_shared<RestoreRequestReader>();
  auto readAvailable = [this, socket, reader] {
    while (socket->bytesAvailable() > 0 &&
           reader->state() == RestoreRequestReader::State::Incomplete) {
      reader->Feed(socket->read(kMaxRequestBytes + 1));
    }
    if (reader->state() == RestoreRequestReader::State::Incomplete) return;
    const bool complete = reader->state() == RestoreRequestReader::State::Complete;
    Drop(socket);  // one request per connection, and never an answer
    if (complete && onRestore_) onRestore_(reader->title());
  };
  connect(socket, &QLocalSocket::readyRead, socket, readAvailable);
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  QTimer::singleShot(limits_.requestTimeoutMs, socket, [socket] { Drop(socket); });

  // Bytes that came with the connection itself.
  if (socket->bytesAvailable() > 0) readAvailable();
}

}  // namespace aerimon::app
