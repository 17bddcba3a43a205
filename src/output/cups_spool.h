// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands a finished print document to the CUPS print scheduler and passes on
// its answer. Qt's own CUPS printing submits the job without looking at the
// answer, so a queue that refuses jobs would swallow the report without a
// word; submitting here lets the Print command tell the user.
#include <QString>

namespace aerimon::output {

// Queues the PDF file `pdf` on the CUPS destination `printerName` ("queue"
// or "queue/instance", as QPrinterInfo names it) with the destination's own
// default options, as the job `title`. Returns an empty string when the
// scheduler took the job, otherwise the scheduler's reason.
QString SpoolPdfWithCups(const QString& printerName, const QString& pdf,
                         const QString& title);

}  // namespace aerimon::output
