// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one entry point of the print module, the shared module that holds the
// printed report and the libraries it needs (Qt's print support, libcups).
// The program loads it on the first Print, so that starting up does not pay
// for loading printing. Module and program are built together, by the same
// compiler, so Qt and C++ types may cross it.
#include <QString>
#include <functional>

#include "fields/displayed_texts.h"

class QFont;
class QWidget;

namespace aerimon::output {

// Same contract as PrintReport, with its default limit.
using PrintReportEntry = void (*)(const QString& title, const DisplayedTexts& texts,
                                  const QFont& windowFont, QWidget* parent,
                                  const std::function<void(bool printed)>& done);

// The name the module exports its PrintReportEntry under.
inline constexpr char kPrintReportEntryName[] = "aerimon_print_report";

}  // namespace aerimon::output
