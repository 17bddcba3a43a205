// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Talks to the CUPS print scheduler on a connection of its own whose every
// wait is bounded, and passes on its answers. Qt's own CUPS printing submits
// the job without looking at the answer, so a queue that refuses jobs would
// swallow the report without a word; and the library's shared connection
// waits minutes for a scheduler that has stopped answering. Here a
// scheduler that does not answer within a few seconds is reported as such.
#include <QString>
#include <atomic>
#include <chrono>

namespace aerimon::output {

// How long one request to the scheduler may go unanswered, and a flag that,
// once set (from any thread), makes every wait give up at its next tick
// (a tenth of a second).
struct SchedulerWait {
  std::chrono::milliseconds limit{5000};
  const std::atomic<bool>* cancelled = nullptr;
};

// The reason given when the scheduler took no notice of a request within
// `limit`: "The print service does not answer ...".
QString PrintServiceDoesNotAnswer(std::chrono::milliseconds limit);

enum class SchedulerAnswer {
  Answered,      // it answered (with or without a default destination)
  NotReachable,  // nothing listens where the scheduler is looked for
  NoAnswer,      // it took the connection but did not answer within the limit
  Cancelled,     // the wait was cancelled
};

// Asks the scheduler for the user's default destination, as the print
// dialogs do, to find out whether it answers at all.
SchedulerAnswer AskSchedulerForDefault(const SchedulerWait& wait);

// Queues the PDF file `pdf` on the CUPS destination `printerName` ("queue"
// or "queue/instance", as QPrinterInfo names it) with the destination's own
// default options, as the job `title`. Returns an empty string when the
// scheduler took the job, otherwise the scheduler's reason, or
// PrintServiceDoesNotAnswer when it did not answer in time.
QString SpoolPdfWithCups(const QString& printerName, const QString& pdf,
                         const QString& title, const SchedulerWait& wait = {});

}  // namespace aerimon::output
