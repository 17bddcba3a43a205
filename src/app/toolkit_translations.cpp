// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace aerimon::app {

// Loads Qt's own catalogue for simplified Chinese and installs it on the application, or reports
// false and leaves nothing behind.
bool InstallToolkitTranslations(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  // The window's language, not the desktop's: qtbase_zh_CN.qm.
  const QLocale language(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
  if (!translator->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // The application is already its parent and would otherwise keep the empty translator until
    // exit.
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace aerimon::app
