// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_box.h"

#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>

#include "app/centring.h"
#include "ui/frm_about.h"
#include "app/outer_frame.h"
#include "window/twips.h"

namespace aerimon::app {

using window::PixelsToTwips;
using window::TwipsToPixels;
namespace {

// The dialog belongs to the main window for the window manager: transient
// for it (WM_TRANSIENT_FOR under X11), so that the two are raised, lowered,
// minimised and restored as one, and a modal dialog can never be hidden on
// its own while the main window waits for it. Without this, Qt makes a
// dialog that has no parent widget transient for the session's leader
// window, which the window manager treats as a window of its own. The
// dialog keeps no parent widget: it is not a child of the main window, and
// ends with the program only.
void MakeTransientFor(QWidget& dialog, QWidget& mainWindow) {
  mainWindow.winId();
  dialog.winId();  // the native windows, so that the relation can be set before mapping
  QWindow* owner = mainWindow.windowHandle();
  QWindow* handle = dialog.windowHandle();
  if (owner != nullptr && handle != nullptr && handle->transientParent() != owner)
    handle->setTransientParent(owner);
}

}  // namespace

AboutBox::AboutBox() = default;
AboutBox::~AboutBox() = default;

void AboutBox::Load() {
  if (!dialog_) dialog_ = std::make_unique<frmAbout>();  // no owner widget
}

void AboutBox::Show(QWidget& mainWindow) {
  // The modal dialog blocks the main window, so a second request can come
  // only from outside the main window's input (a restore, a script); it
  // finds the dialog running and brings it to the front. A dialog is never
  // shown twice at once nor destroyed while its modal loop runs.
  if (showing_) {
    BringToFront();
    return;
  }
  const QScopedValueRollback<bool> showing(showing_, true);

  Load();  // again after the close box destroyed it
  // Modality takes effect only when the dialog is mapped afresh.
  if (dialog_->isVisible()) dialog_->hide();
  const QRect owner = OuterRect(mainWindow);
  // The dialog is framed by the same window manager as the main window, so
  // the main window's frame is the best guess until the dialog's own is known.
  PlaceByOuterFrame(*dialog_, KnownFrame(mainWindow), [owner](QSize outer) {
    const TwipsPlace place = CentreOverWindow(
        PixelsToTwips(owner.left()), PixelsToTwips(owner.top()), PixelsToTwips(owner.width()),
        PixelsToTwips(owner.height()), PixelsToTwips(outer.width()), PixelsToTwips(outer.height()));
    return QPoint(TwipsToPixels(place.left), TwipsToPixels(place.top));
  });
  // After the move: a native window created before it would be mapped as
  // one whose place is left to the window manager, which puts a transient
  // dialog where it likes.
  MakeTransientFor(*dialog_, mainWindow);

  dialog_->exec();
  if (dialog_->closedByCloseBox()) dialog_.reset();

  mainWindow.show();
  mainWindow.raise();
  mainWindow.activateWindow();
}

bool AboutBox::isShowing() const { return showing_; }

void AboutBox::BringToFront() {
  if (!dialog_ || !dialog_->isVisible()) return;
  dialog_->raise();
  dialog_->activateWindow();
}

}  // namespace aerimon::app
