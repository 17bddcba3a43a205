// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_font.h"

#include <QFontDatabase>

namespace aerimon::ui {

QFont WindowFont() {
  // The family is asked for by a name that is installed. A request for a
  // missing family, even with a substitute registered for it, sends Qt
  // through fontconfig's fallback search for that name again for every
  // engine it builds (about 10 M instructions at start-up). The question
  // itself costs little beyond filling Qt's font database, which the first
  // font in use would fill anyway.
  static const QString family = QFontDatabase::hasFamily(QString::fromLatin1(kWindowFontFamily))
                                    ? QString::fromLatin1(kWindowFontFamily)
                                    : QString::fromLatin1(kSubstituteFamily);
  QFont font(family);
  font.setPointSize(9);
  font.setWeight(QFont::Bold);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  return font;
}

}  // namespace aerimon::ui
