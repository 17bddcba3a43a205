// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_box.h"

#include <QWidget>

#include "app/centring.h"
#include "app/frm_about.h"
#include "app/outer_frame.h"
#include "app/twips.h"

namespace aerimon::app {

AboutBox::AboutBox() = default;
AboutBox::~AboutBox() = default;

void AboutBox::Load() {
  if (!dialog_) dialog_ = std::make_unique<frmAbout>();  // no owner window
}

void AboutBox::Show(QWidget& mainWindow) {
  Load();  // again after the close box destroyed it
  const QRect owner = OuterRect(mainWindow);
  // The dialog is framed by the same window manager as the main window, so
  // the main window's frame is the best guess until the dialog's own is known.
  PlaceByOuterFrame(*dialog_, KnownFrame(mainWindow), [owner](QSize outer) {
    const TwipsPlace place = CentreOverWindow(
        PixelsToTwips(owner.left()), PixelsToTwips(owner.top()), PixelsToTwips(owner.width()),
        PixelsToTwips(owner.height()), PixelsToTwips(outer.width()), PixelsToTwips(outer.height()));
    return QPoint(TwipsToPixels(place.left), TwipsToPixels(place.top));
  });

  dialog_->exec();
  if (dialog_->closedByCloseBox()) dialog_.reset();

  mainWindow.show();
  mainWindow.raise();
  mainWindow.activateWindow();
}

}  // namespace aerimon::app
