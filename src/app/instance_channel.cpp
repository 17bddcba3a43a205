// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instance_channel.h"

#include <unistd.h>

#include <QDateTime>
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

// A lock file that cannot be read names no process, so its owner cannot be
// checked. One this old was left half-written by a start that died at that
// moment, not one being written right now by a start beside us.
constexpr qint64 kUnreadableLockAgeMs = 2000;

constexpr int kConnectRetryMs = 25;

QString CurrentDisplay(const QString& platformName) {
  if (platformName == QLatin1String("xcb")) return qEnvironmentVariable("DISPLAY");
  if (platformName.startsWith(QLatin1String("wayland")))
    return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
  return {};
}

}  // namespace

QString SessionKey(const QString& platformName, const QString& display) {
  QString session = display;
  // host:display.screen - the screen does not make another session.
  const qsizetype colon = session.lastIndexOf(QLatin1Char(':'));
  const qsizetype dot = session.lastIndexOf(QLatin1Char('.'));
  if (colon >= 0 && dot > colon) session.truncate(dot);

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
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!IsPrivateDirectory(runtime)) return std::nullopt;
  const QString platform = QGuiApplication::platformName();
  return ChannelPlaceIn(runtime, SessionKey(platform, CurrentDisplay(platform)));
}

InstanceChannel::InstanceChannel(std::optional<ChannelPlace> place,
                                 RestoreServer::Handler onRestore)
    : place_(std::move(place)), onRestore_(std::move(onRestore)) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::PreviousInstance() {
  if (!place_) return false;
  if (!TakeLock()) return true;
  server_ = std::make_unique<RestoreServer>(onRestore_);
  server_->Listen(place_->serverName);  // without it this instance still runs
  return false;
}

// True when this instance now holds the lock, or when the lock cannot be
// used at all (then this instance runs alone); false when another live
// instance holds it.
bool InstanceChannel::TakeLock() {
  lock_ = std::make_unique<QLockFile>(place_->lockFile);
  lock_->setStaleLockTime(0);  // stale only when its process is gone
  if (lock_->tryLock(0)) return true;
  if (lock_->error() != QLockFile::LockFailedError) return true;

  qint64 pid = 0;
  QString host, application;
  if (!lock_->getLockInfo(&pid, &host, &application)) {
    const QDateTime written = QFileInfo(place_->lockFile).lastModified();
    if (written.isValid() && written.msecsTo(QDateTime::currentDateTime()) > kUnreadableLockAgeMs &&
        lock_->removeStaleLockFile()) {
      return lock_->tryLock(0) || lock_->error() != QLockFile::LockFailedError;
    }
  }
  return false;
}

void InstanceChannel::SendRestore(const QString& title, std::chrono::milliseconds budget) {
  if (!place_) return;
  SendRestoreRequest(place_->serverName, title, budget);
}

bool SendRestoreRequest(const QString& serverName, const QString& title,
                        std::chrono::milliseconds budget) {
  const QByteArray request = RestoreRequest(title);
  if (request.isEmpty()) return false;
  const QDeadlineTimer deadline(budget);
  QLocalSocket socket;
  // The running instance takes the lock a moment before it opens its
  // socket: while the socket is not there yet, try again.
  for (;;) {
    socket.connectToServer(serverName, QIODevice::WriteOnly);
    if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
    socket.abort();
    if (deadline.remainingTime() <= kConnectRetryMs) return false;
    QThread::msleep(kConnectRetryMs);
  }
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
