// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include "output/displayed_texts.h"

class QFont;
class QWidget;

namespace aerimon::output {

// Prints the one-page report on the default printer, with no dialog: the
// title (the main window's caption) centred by its width in `windowFont`,
// then the value lines. When nothing can be printed (no default printer,
// the job refused, the painter failing) tells the user why in a message box
// over `parent` and returns false.
bool PrintReport(const QString& title, const DisplayedTexts& texts,
                 const QFont& windowFont, QWidget* parent);

}  // namespace aerimon::output
