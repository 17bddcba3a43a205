// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instance_channel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include "app/restore_request.h"

namespace aerimon::app {
namespace {

constexpr qsizetype kMaxKeyLength = 64;

// How long a start waits for a running instance to answer on its socket
// when the lock cannot tell who holds it: a start that has just created the
// lock opens its socket within moments.
constexpr std::chrono::milliseconds kUnreadableLockWait(700);

constexpr int kConnectRetryMs = 25;

QString CurrentDisplay(const QString& platformName) {
  if (platformName == QLatin1String("xcb")) return qEnvironmentVariable("DISPLAY");
  if (platformName.startsWith(QLatin1String("wayland")))
    return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
  return {};
}

// Retries a connection to `serverName` until one is accepted or `budget`
// is spent; the socket is then connected.
bool ConnectWithin(QLocalSocket& socket, const QString& serverName,
                   const QDeadlineTimer& deadline) {
  // The running instance takes the lock a moment before it opens its
  // socket: while the socket is not there yet, try again.
  for (;;) {
    socket.connectToServer(serverName, QIODevice::WriteOnly);
    if (socket.waitForConnected(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0))))
      return true;
    socket.abort();
    if (deadline.remainingTime() <= kConnectRetryMs) return false;
    QThread::msleep(kConnectRetryMs);
  }
}

bool AnswersWithin(const QString& serverName, std::chrono::milliseconds budget) {
  QLocalSocket socket;
  const bool answered = ConnectWithin(socket, serverName, QDeadlineTimer(budget));
  socket.abort();
  return answered;
}

// A folder of this user alone for the lock and socket where the runtime
// folder cannot be trusted: in the user's own cache folder, which no other
// user can create first.
QString FallbackFolder() {
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (cache.isEmpty() || !QDir().mkpath(cache)) return {};
  const QString folder = QDir(cache).filePath(QStringLiteral("aerimon"));
  ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);  // an existing one is checked below
  return IsPrivateDirectory(folder) ? folder : QString();
}

}  // namespace

void SayOnStandardError(const QString& message) {
  const QByteArray line = (QStringLiteral("aerimon: ") + message + QLatin1Char('\n')).toLocal8Bit();
  std::fputs(line.constData(), stderr);
  std::fflush(stderr);
}

QString SessionKey(const QString& platformName, const QString& display) {
  QString session = display;
  // [host]:display[.screen]. The screen does not make another session, and
  // a host part "unix" or none at all both name the local display.
  const qsizetype colon = session.lastIndexOf(QLatin1Char(':'));
  if (colon >= 0) {
    QString host = session.first(colon);
    QString number = session.sliced(colon + 1);
    const qsizetype dot = number.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) number.truncate(dot);
    if (host == QLatin1String("unix")) host.clear();
    session = host + QLatin1Char(':') + number;
  }

  QString key = platformName + QLatin1Char('-') + session;
  for (QChar& c : key) {
    const bool safe = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                      (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                      (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                      c == QLatin1Char('_');
    if (!safe) c = QLatin1Char('_');
  }
  key.truncate(kMaxKeyLength);
  return key;
}

ChannelPlace ChannelPlaceIn(const QString& directory, const QString& sessionKey) {
  const QString stem = QDir(directory).filePath(QStringLiteral("aerimon-") + sessionKey);
  return {stem + QStringLiteral(".lock"), stem + QStringLiteral(".socket")};
}

bool IsPrivateDirectory(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  return info.isDir() && info.ownerId() == ::geteuid() && (info.permissions() & kOthers) == 0;
}

std::optional<ChannelPlace> DefaultChannelPlace() {
  const QString platform = QGuiApplication::platformName();
  const QString key = SessionKey(platform, CurrentDisplay(platform));
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (IsPrivateDirectory(runtime)) return ChannelPlaceIn(runtime, key);

  // Without XDG_RUNTIME_DIR, Qt's runtime folder lies in the shared
  // temporary folder, where another user may have made it first; such a
  // folder is never used.
  const QString fallback = FallbackFolder();
  if (!fallback.isEmpty()) {
    SayOnStandardError(QStringLiteral(
                           "no runtime folder of this user alone (XDG_RUNTIME_DIR unset or not "
                           "private); the single-instance lock and socket are kept in %1")
                           .arg(fallback));
    return ChannelPlaceIn(fallback, key);
  }
  SayOnStandardError(QStringLiteral(
      "no folder of this user alone for the single-instance lock (XDG_RUNTIME_DIR unset or not "
      "private, no private cache folder); this start does not look for a running instance"));
  return std::nullopt;
}

InstanceChannel::InstanceChannel(std::optional<ChannelPlace> place,
                                 RestoreServer::Handler onRestore)
    : place_(std::move(place)), onRestore_(std::move(onRestore)) {}

InstanceChannel::~InstanceChannel() = default;

// Whoever holds the lock is the running instance. Where the lock cannot say
// (it cannot be written, or its content names no process), the socket does:
// a live server that accepts a connection there is the running instance,
// and a socket is bound only where no file is, so of several starts that
// find the lock unusable one becomes the running instance.
bool InstanceChannel::PreviousInstance() {
  if (!place_) return false;
  switch (TakeLock()) {
    case Lock::Taken:
      break;
    case Lock::HeldByAnother:
      return true;
    case Lock::Unreadable:
      // No process to check and no clock to trust: it is live only if its
      // instance answers.
      if (AnswersWithin(place_->serverName, kUnreadableLockWait)) return true;
      if (lock_->removeStaleLockFile()) {
        const Lock again = TakeLock();
        if (again == Lock::HeldByAnother || again == Lock::Unreadable) return true;  // a start beside us took it
        if (again == Lock::Unusable) lock_.reset();
      } else {
        lock_.reset();  // it cannot even be removed: go by the socket alone
      }
      break;
    case Lock::Unusable:
      if (ServerAnswers(place_->serverName)) return true;
      lock_.reset();
      break;
  }

  server_ = std::make_unique<RestoreServer>(onRestore_);
  switch (server_->Listen(place_->serverName)) {
    case RestoreServer::ListenResult::Listening:
      return false;
    case RestoreServer::ListenResult::AnotherListening:
      // An instance that ran while the lock could not be used: it is the
      // running one.
      server_.reset();
      lock_.reset();
      return true;
    case RestoreServer::ListenResult::Failed:
      server_.reset();  // without a socket this instance still runs
      return false;
  }
  return false;
}

InstanceChannel::Lock InstanceChannel::TakeLock() {
  lock_ = std::make_unique<QLockFile>(place_->lockFile);
  lock_->setStaleLockTime(0);  // stale only when its process is gone
  if (lock_->tryLock(0)) return Lock::Taken;
  if (lock_->error() != QLockFile::LockFailedError) return Lock::Unusable;
  qint64 pid = 0;
  QString host, application;
  if (!lock_->getLockInfo(&pid, &host, &application)) return Lock::Unreadable;
  return Lock::HeldByAnother;
}

bool InstanceChannel::SendRestore(const QString& title, std::chrono::milliseconds budget) {
  if (!place_) return false;
  return SendRestoreRequest(place_->serverName, title, budget);
}

bool SendRestoreRequest(const QString& serverName, const QString& title,
                        std::chrono::milliseconds budget) {
  const QByteArray request = RestoreRequest(title);
  if (request.isEmpty()) return false;
  const QDeadlineTimer deadline(budget);
  QLocalSocket socket;
  if (!ConnectWithin(socket, serverName, deadline)) return false;
  socket.write(request);
  while (socket.bytesToWrite() > 0) {
    if (deadline.hasExpired() ||
        !socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
      return false;
  }
  socket.disconnectFromServer();
  return true;
}

}  // namespace aerimon::app
