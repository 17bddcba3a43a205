// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print/print_module.h"

#include <QtGlobal>
#include <type_traits>

#include "output/print/print_report.h"

// Checked against the loader's type: a change to either fails the build.
extern "C" Q_DECL_EXPORT void aerimon_print_report(
    const QString& title, const aerimon::output::DisplayedTexts& texts, const QFont& windowFont,
    QWidget* parent, const std::function<void(bool printed)>& done) {
  aerimon::output::PrintReport(title, texts, windowFont, parent, done);
}

static_assert(std::is_same_v<decltype(&aerimon_print_report), aerimon::output::PrintReportEntry>);
