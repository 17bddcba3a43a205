// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start_up.h"

#include <QScreen>

#include "app/centring.h"
#include "app/instance_channel.h"
#include "app/outer_frame.h"
#include "window/twips.h"
#include "ui/frm_main.h"

namespace aerimon::app {

using window::PixelsToTwips;
using window::TwipsToPixels;

StartUp::StartUp(ui::frmMain& window, InstanceChannel& channel) : window_(window), channel_(channel) {
  window_.setAboutHandler([this] { about_.Show(window_); });
}

StartUp::Outcome StartUp::Form_Load() {
  const QString savedTitle = window_.windowTitle();
  if (channel_.PreviousInstance())
    return HandOver(savedTitle) ? Outcome::HandedOver : Outcome::NotHandedOver;
  CentreWindow();
  about_.Load();
  window_.FillDisplays();
  return Outcome::Running;
}

bool StartUp::HandOver(const QString& savedTitle) {
  // From here on this window no longer bears the title the running
  // instance's window is known by.
  window_.setWindowTitle(QString::fromUtf8(window::kHandOverTitle.data(),
                                           static_cast<qsizetype>(window::kHandOverTitle.size())));
  const bool delivered = channel_.SendRestore(savedTitle);
  if (!delivered) {
    // Never end without a word when nothing was handed over.
    const QString socket = channel_.place() ? channel_.place()->serverName : QString();
    SayOnStandardError(QStringLiteral("another instance is running but did not take the "
                                      "restore request on %1; not starting a second one")
                           .arg(socket));
  }
  window_.close();  // Form_Unload ends this instance
  return delivered;
}

// The outer frame centred on the whole screen: the top first, then the left,
// each from twips in single precision. Qt takes both in one move, which ends
// where setting the top and then the left would. The frame is added by the
// window manager at the first showing; see PlaceByOuterFrame.
void StartUp::CentreWindow() {
  const QScreen* screen = window_.screen();
  const QRect whole = screen != nullptr ? screen->geometry() : QRect();
  PlaceByOuterFrame(window_, QMargins(), [whole](QSize outer) {
    const TwipsPlace place =
        CentreOnScreen(PixelsToTwips(whole.width()), PixelsToTwips(whole.height()),
                       PixelsToTwips(outer.width()), PixelsToTwips(outer.height()));
    return whole.topLeft() + QPoint(TwipsToPixels(place.left), TwipsToPixels(place.top));
  });
}

}  // namespace aerimon::app
