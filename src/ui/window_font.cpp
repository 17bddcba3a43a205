// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace aerimon::ui {

QFont WindowFont() {
  static const bool registered = [] {
    if (!QFontDatabase::hasFamily(QString::fromLatin1(kWindowFontFamily))) {
      QFont::insertSubstitutions(QString::fromLatin1(kWindowFontFamily),
                                 {QString::fromLatin1(kSubstituteFamily)});
    }
    return true;
  }();
  (void)registered;
  QFont font(QString::fromLatin1(kWindowFontFamily));
  font.setPointSize(9);
  font.setWeight(QFont::Bold);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  return font;
}

}  // namespace aerimon::ui
