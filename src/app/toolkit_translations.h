// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts in the window's language. The window's captions are
// simplified Chinese whatever the desktop's locale; the texts Qt itself
// shows in it (the context menus of the text boxes and scroll bars) come
// from Qt's translations for simplified Chinese (Debian installs them with
// qt6-translations-l10n). Where they are not installed, Qt's English texts
// stay.
class QCoreApplication;

namespace aerimon::app {

// Installs Qt's simplified Chinese translations on the application (which
// owns them from then on); false when they could not be loaded.
bool InstallToolkitTranslations(QCoreApplication& application);

}  // namespace aerimon::app
