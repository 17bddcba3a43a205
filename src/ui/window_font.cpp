// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_font.h"

#include <QStringList>

namespace aerimon::ui {

QFont WindowFont() {
  // Qt tries a family's substitutes only where the family itself is not
  // installed, so the substitute is registered without asking the font
  // database whether it is: that question would load the whole database
  // (every family and its styles) before the window is built.
  static const bool registered = [] {
    QFont::insertSubstitutions(QString::fromLatin1(kWindowFontFamily),
                               {QString::fromLatin1(kSubstituteFamily)});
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
