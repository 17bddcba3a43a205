// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <chrono>
#include <functional>

#include "fields/displayed_texts.h"
#include "output/print/nothing_printed.h"

class QFont;
class QWidget;

namespace aerimon::output {

// Called in the window's thread once the user has been told how a Print
// command ended: printed is true only when the print service took the job.
using PrintDone = std::function<void(bool printed)>;

// How long the print service may leave a request unanswered before the user
// is told that it does not answer.
inline constexpr std::chrono::milliseconds kPrintServiceLimit{5000};

// Prints the one-page report on the default printer, with no dialog: the
// title (the main window's caption) centred by its width in `windowFont`,
// then the value lines. Returns at once: the texts are taken now, and the
// job (finding the default printer, laying out the page for it, handing it
// to the print service) runs on a thread of its own, so the window goes on
// answering while the print service is slow or stopped. When nothing can be
// printed (no default printer, the job refused, the painter failing, the
// print service not answering within `limit`) a message box over `parent`
// says why. `done` then follows, unless the program ends first.
void PrintReport(const QString& title, const DisplayedTexts& texts, const QFont& windowFont,
                 QWidget* parent, PrintDone done = {},
                 std::chrono::milliseconds limit = kPrintServiceLimit);


}  // namespace aerimon::output
