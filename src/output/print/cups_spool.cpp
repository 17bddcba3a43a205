// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print/cups_spool.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace aerimon::output {
namespace {

using Clock = std::chrono::steady_clock;

// Where this thread's shared connection of libcups goes while a bounded
// connection is open: nowhere. Some library calls fall back on the shared
// connection when a request on the given one fails (cupsGetNamedDest then
// enumerates every destination), and that connection waits minutes for a
// scheduler that has stopped; pointed at no scheduler, the fallback fails at
// once. The setting belongs to the calling thread only; afterwards it goes
// back to the user's configuration.
class SharedConnectionElsewhere {
 public:
  SharedConnectionElsewhere()
      : server_(cupsServer()), port_(ippPort()), encryption_(cupsEncryption()) {
    cupsSetServer("/dev/null/aerimon-no-scheduler");
  }
  ~SharedConnectionElsewhere() { cupsSetServer(nullptr); }
  SharedConnectionElsewhere(const SharedConnectionElsewhere&) = delete;
  SharedConnectionElsewhere& operator=(const SharedConnectionElsewhere&) = delete;

  // The scheduler the user's configuration names, as it was before.
  const char* server() const { return server_.constData(); }
  int port() const { return port_; }
  http_encryption_t encryption() const { return encryption_; }

 private:
  QByteArray server_;
  int port_;
  http_encryption_t encryption_;
};

// One connection to the scheduler. libcups calls Tick each time a wait for
// the scheduler has gone a tenth of a second without data; the wait goes on
// only while the request is younger than the limit and nobody cancelled.
class BoundedConnection {
 public:
  explicit BoundedConnection(const SchedulerWait& wait) : wait_(wait) {
    const auto started = Clock::now();
    http_ = httpConnect2(shared_.server(), shared_.port(), nullptr, AF_UNSPEC,
                         shared_.encryption(), /*blocking=*/1,
                         static_cast<int>(wait_.limit.count()), nullptr);
    connectError_ = errno;
    // A connection that was still not made at the limit: something holds the
    // address but does not answer.
    connectTimedOut_ = http_ == nullptr && Clock::now() - started >= wait_.limit;
    if (http_ != nullptr) httpSetTimeout(http_, 0.1, &Tick, this);
  }
  ~BoundedConnection() {
    if (http_ != nullptr) httpClose(http_);
  }
  BoundedConnection(const BoundedConnection&) = delete;
  BoundedConnection& operator=(const BoundedConnection&) = delete;

  http_t* http() const { return http_; }
  // Why no connection was made (an errno value).
  int connectError() const { return connectError_; }

  // Starts the clock for the next request.
  void startRequest() {
    deadline_ = Clock::now() + wait_.limit;
    timedOut_ = false;
  }

  // Why the last request failed, if the connection gave up on it.
  SchedulerAnswer gaveUp() const {
    if (http_ == nullptr) {
      return connectTimedOut_ ? SchedulerAnswer::NoAnswer : SchedulerAnswer::NotReachable;
    }
    if (cancelled()) return SchedulerAnswer::Cancelled;
    if (timedOut_) return SchedulerAnswer::NoAnswer;
    return SchedulerAnswer::Answered;
  }

 private:
  bool cancelled() const {
    return wait_.cancelled != nullptr && wait_.cancelled->load(std::memory_order_acquire);
  }
  static int Tick(http_t*, void* data) {
    auto* self = static_cast<BoundedConnection*>(data);
    if (self->cancelled()) return 0;
    if (Clock::now() >= self->deadline_) {
      self->timedOut_ = true;
      return 0;
    }
    return 1;  // keep waiting
  }

  SharedConnectionElsewhere shared_;  // first made, last gone
  SchedulerWait wait_;
  http_t* http_ = nullptr;
  bool connectTimedOut_ = false;
  int connectError_ = 0;
  Clock::time_point deadline_ = Clock::now();
  bool timedOut_ = false;
};

QString GaveUpReason(SchedulerAnswer answer, const SchedulerWait& wait) {
  switch (answer) {
    case SchedulerAnswer::NoAnswer:
      return PrintServiceDoesNotAnswer(wait.limit);
    case SchedulerAnswer::Cancelled:
      return QStringLiteral("The print job was cancelled.");
    case SchedulerAnswer::NotReachable:
      return QStringLiteral("The print service cannot be reached.");
    case SchedulerAnswer::Answered:
      break;
  }
  return {};
}

}  // namespace

QString PrintServiceDoesNotAnswer(std::chrono::milliseconds limit) {
  const double seconds = static_cast<double>(limit.count()) / 1000.0;
  return QStringLiteral("The print service does not answer (no reply within %1 s).")
      .arg(seconds, 0, 'g', 3);
}

SchedulerAnswer AskSchedulerForDefault(const SchedulerWait& wait) {
  BoundedConnection connection(wait);
  if (connection.http() == nullptr) return connection.gaveUp();
  connection.startRequest();
  cups_dest_t* dest = cupsGetNamedDest(connection.http(), nullptr, nullptr);
  if (dest != nullptr) {
    cupsFreeDests(1, dest);
    return SchedulerAnswer::Answered;
  }
  return connection.gaveUp();
}

QString SpoolPdfWithCups(const QString& printerName, const QString& pdf,
                         const QString& title, const SchedulerWait& wait) {
  const QByteArray queue = printerName.section(QLatin1Char('/'), 0, 0).toUtf8();
  const QByteArray instance = printerName.section(QLatin1Char('/'), 1).toUtf8();
  BoundedConnection connection(wait);
  if (connection.http() == nullptr) {
    if (connection.gaveUp() == SchedulerAnswer::NoAnswer) {
      return GaveUpReason(SchedulerAnswer::NoAnswer, wait);
    }
    return QStringLiteral("The print scheduler does not know the printer \"%1\" "
                          "(the print service cannot be reached: %2).")
        .arg(printerName, QString::fromLocal8Bit(std::strerror(connection.connectError())));
  }
  connection.startRequest();
  cups_dest_t* dest = cupsGetNamedDest(connection.http(), queue.constData(),
                                       instance.isEmpty() ? nullptr : instance.constData());
  if (dest == nullptr) {
    const QString gaveUp = GaveUpReason(connection.gaveUp(), wait);
    if (!gaveUp.isEmpty()) return gaveUp;
    return QStringLiteral("The print scheduler does not know the printer \"%1\" (%2).")
        .arg(printerName, QString::fromUtf8(cupsLastErrorString()));
  }
  connection.startRequest();
  const int job = cupsPrintFile2(connection.http(), queue.constData(),
                                 QFile::encodeName(pdf).constData(),
                                 title.toUtf8().constData(), dest->num_options,
                                 dest->options);
  cupsFreeDests(1, dest);
  if (job == 0) {
    const QString gaveUp = GaveUpReason(connection.gaveUp(), wait);
    if (!gaveUp.isEmpty()) return gaveUp;
    return QStringLiteral("The printer \"%1\" did not take the job: %2")
        .arg(printerName, QString::fromUtf8(cupsLastErrorString()));
  }
  return {};
}

}  // namespace aerimon::output
