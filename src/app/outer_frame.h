// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Placing a top-level window by its outer frame: title bar, menu bar and
// border included.
//
// Under X11 the window manager frames a window only when it first maps it,
// so before the first showing nobody knows how thick the frame will be. The
// window is therefore placed in two steps: at once from an estimate of the
// frame (the frame of a window already on screen, or none), and again when
// the window has been exposed and its real frame is known, from the real
// outer size. The second step moves the window at most once, and only if
// it does not stand where it should (a wrong estimate, or a platform that
// placed the window on its own at the first showing). Qt places a top-level
// window's frame, not its client area, at the point given to move(), so
// only the size needs the frame.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace aerimon::app {

// Where the outer frame's top-left corner goes, in pixels, for an outer size.
using PlaceRule = std::function<QPoint(QSize outerSize)>;

// The frame the window manager has put around a window that is on screen;
// none for a window that has not been exposed yet.
QMargins KnownFrame(const QWidget& window);

// The window's outer rectangle as far as its frame is known (see KnownFrame).
QRect OuterRect(const QWidget& window);

// Moves the window by `rule`; see above for the two steps. `estimate` is
// used only while the window's own frame is not known.
void PlaceByOuterFrame(QWidget& window, QMargins estimate, PlaceRule rule);

}  // namespace aerimon::app
