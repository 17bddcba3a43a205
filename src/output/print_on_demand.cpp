// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print_on_demand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>

#include "output/print/nothing_printed.h"
#include "output/print/print_module.h"

namespace aerimon::output {
namespace {

// The module's file name and the folder it is installed in, relative to the
// installed program; both are fixed when the program is built. Nothing from
// outside the program decides which file is loaded.
constexpr char kModuleFileName[] = AERIMON_PRINT_MODULE_FILE;
constexpr char kInstalledModuleFolder[] = AERIMON_PRINT_MODULE_FROM_PROGRAM;

// Loads the module from the first of `folders` that holds it. Returns its
// entry, or nullptr with why in `why`. A loaded module stays loaded.
PrintReportEntry LoadEntry(const QStringList& folders, QString& why) {
  QStringList reasons;
  for (const QString& folder : folders) {
    const QString path = QDir(folder).absoluteFilePath(QString::fromLatin1(kModuleFileName));
    if (!QFileInfo(path).isFile()) continue;
    QLibrary module(path);
    if (!module.load()) {
      reasons << QStringLiteral("The print module %1 could not be loaded: %2")
                     .arg(QDir::toNativeSeparators(path), module.errorString());
      continue;
    }
    auto entry = reinterpret_cast<PrintReportEntry>(module.resolve(kPrintReportEntryName));
    if (entry != nullptr) return entry;
    reasons << QStringLiteral("The print module %1 has no entry \"%2\": %3")
                   .arg(QDir::toNativeSeparators(path), QString::fromLatin1(kPrintReportEntryName),
                        module.errorString());
    module.unload();
  }
  if (reasons.isEmpty()) {
    QStringList shown;
    for (const QString& folder : folders) shown << QDir::toNativeSeparators(folder);
    reasons << QStringLiteral("The print module %1 is not installed (looked in %2).")
                   .arg(QString::fromLatin1(kModuleFileName), shown.join(QStringLiteral(", ")));
  }
  why = reasons.join(QLatin1Char('\n'));
  return nullptr;
}

}  // namespace

QStringList PrintModuleFolders() {
  const QString program = QCoreApplication::applicationDirPath();
  return {program, QDir::cleanPath(program + QLatin1Char('/') +
                                   QString::fromLatin1(kInstalledModuleFolder))};
}

void PrintReportOnDemand(const QStringList& folders, const QString& title,
                         const DisplayedTexts& texts, const QFont& windowFont, QWidget* parent,
                         const std::function<void(bool printed)>& done) {
  QString why;
  const PrintReportEntry entry = LoadEntry(folders, why);
  if (entry == nullptr) {
    ShowNothingPrinted(parent, why);
    if (done) done(false);
    return;
  }
  entry(title, texts, windowFont, parent, done);
}

void PrintReportOnDemand(const QString& title, const DisplayedTexts& texts,
                         const QFont& windowFont, QWidget* parent,
                         const std::function<void(bool printed)>& done) {
  PrintReportOnDemand(PrintModuleFolders(), title, texts, windowFont, parent, done);
}

}  // namespace aerimon::output
