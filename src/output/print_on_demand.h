// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "fields/displayed_texts.h"

class QFont;
class QWidget;

namespace aerimon::output {

// PrintReport, through the print module: loads the module on the first call
// from the program's own folder (the build tree) or from the folder it is
// installed in, found relative to the program. Returns at once; `done`
// follows in the window's thread with whether the report was printed. When
// the module cannot be loaded, tells the user that nothing was printed and
// why, and `done` gets false.
void PrintReportOnDemand(const QString& title, const DisplayedTexts& texts,
                         const QFont& windowFont, QWidget* parent,
                         const std::function<void(bool printed)>& done = {});

// The same, looking for the module in `folders` only, in that order.
void PrintReportOnDemand(const QStringList& folders, const QString& title,
                         const DisplayedTexts& texts, const QFont& windowFont, QWidget* parent,
                         const std::function<void(bool printed)>& done = {});

// Where the program looks for the print module, in order.
QStringList PrintModuleFolders();

}  // namespace aerimon::output
