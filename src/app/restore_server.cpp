// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/restore_server.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <memory>

#include "app/restore_request.h"

namespace aerimon::app {
namespace {

constexpr int kBacklog = 64;
constexpr int kAnswerWaitMs = 200;

// A listening socket bound to `path`, or -1 with errno set (EADDRINUSE when
// a socket file is already there). bind() never replaces an existing file,
// which is what makes the name a server's own.
int BindListening(const QString& path) {
  const QByteArray encoded = QFile::encodeName(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (encoded.isEmpty() || static_cast<size_t>(encoded.size()) >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  qstrncpy(address.sun_path, encoded.constData(), sizeof address.sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(encoded.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, kBacklog) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// The process at the other end of a connected local socket, 0 where the
// kernel does not say.
pid_t PeerProcess(const QLocalSocket& socket) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  const auto fd = static_cast<int>(socket.socketDescriptor());
  if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return 0;
  return credentials.pid;
}

}  // namespace

bool ServerAnswers(const QString& name) {
  QLocalSocket probe;
  probe.connectToServer(name, QIODevice::WriteOnly);
  const bool answered = probe.waitForConnected(kAnswerWaitMs);
  probe.abort();
  return answered;
}

RestoreServer::RestoreServer(Handler onRestore, QObject* parent)
    : RestoreServer(std::move(onRestore), Limits{}, parent) {}

RestoreServer::RestoreServer(Handler onRestore, Limits limits, QObject* parent)
    : QObject(parent), onRestore_(std::move(onRestore)), limits_(limits) {
  connect(&server_, &QLocalServer::newConnection, this, &RestoreServer::AcceptPending);
}

RestoreServer::~RestoreServer() {
  // The open sockets belong to the listening socket; close them while the
  // list they are kept in still exists.
  const auto sockets = server_.findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly);
  for (QLocalSocket* socket : sockets) {
    disconnect(socket, nullptr, this, nullptr);
    delete socket;
  }
  open_.clear();
}

RestoreServer::ListenResult RestoreServer::Listen(const QString& name) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = BindListening(name);
    if (fd >= 0) {
      if (server_.listen(fd)) return ListenResult::Listening;
      ::close(fd);
      QFile::remove(name);
      return ListenResult::Failed;
    }
    if (errno != EADDRINUSE) return ListenResult::Failed;
    if (ServerAnswers(name)) return ListenResult::AnotherListening;
    // Nobody answers on it: what an instance that was killed leaves behind.
    QFile::remove(name);
  }
  return ListenResult::Failed;
}

void RestoreServer::AcceptPending() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    while (!open_.empty() && openConnections() >= limits_.maxOpenConnections) Close(OneToMakeWay());
    Serve(socket);
  }
}

QLocalSocket* RestoreServer::OneToMakeWay() const {
  // At most maxOpenConnections places: counting them each time is cheap.
  const auto placesOf = [this](pid_t peer) {
    return std::count_if(open_.begin(), open_.end(),
                         [peer](const Connection& c) { return c.peer == peer; });
  };
  const Connection* chosen = &open_.front();
  auto most = placesOf(chosen->peer);
  for (const Connection& c : open_) {  // oldest first: the first of the most wins
    const auto places = placesOf(c.peer);
    if (places > most) {
      chosen = &c;
      most = places;
    }
  }
  return chosen->socket;
}

void RestoreServer::Close(QLocalSocket* socket) {
  const auto it = std::find_if(open_.begin(), open_.end(),
                               [socket](const Connection& c) { return c.socket == socket; });
  if (it == open_.end()) return;  // closed already
  open_.erase(it);
  socket->abort();
  socket->deleteLater();
}

void RestoreServer::Serve(QLocalSocket* socket) {
  open_.push_back({socket, PeerProcess(*socket)});
  socket->setReadBufferSize(kMaxRequestBytes + 1);

  auto reader = std::make_shared<RestoreRequestReader>();
  auto readAvailable = [this, socket, reader] {
    if (reader->state() != RestoreRequestReader::State::Incomplete) return;  // answered already
    while (socket->bytesAvailable() > 0 &&
           reader->state() == RestoreRequestReader::State::Incomplete) {
      reader->Feed(socket->read(kMaxRequestBytes + 1));
    }
    if (reader->state() == RestoreRequestReader::State::Incomplete) return;
    const bool complete = reader->state() == RestoreRequestReader::State::Complete;
    const QString title = reader->title();
    Close(socket);  // one request per connection, and never an answer
    if (complete && onRestore_) onRestore_(title);
  };
  connect(socket, &QLocalSocket::readyRead, socket, readAvailable);
  // A peer may send its request and hang up at once: what it sent still counts.
  connect(socket, &QLocalSocket::disconnected, this, [this, socket, readAvailable] {
    readAvailable();
    Close(socket);
  });
  QTimer::singleShot(limits_.requestTimeoutMs, socket, [this, socket] { Close(socket); });

  // Bytes that came with the connection itself.
  if (socket->bytesAvailable() > 0) readAvailable();
}

}  // namespace aerimon::app
