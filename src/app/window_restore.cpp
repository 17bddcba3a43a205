// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_restore.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace aerimon::app {
namespace {

// Brings a window back to the front when the title shown for it equals the requested one. The
// title is read over Qt's own xcb connection, and Qt's window title stands in where that gives
// none. The comparison comes first, so a mismatch changes no window; after a match the main window
// is restored and then an active modal dialog is raised over it.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// With only_if_exists set, a name nobody has interned gives XCB_ATOM_NONE instead of creating an
// atom. A failed request gives the same, which TextProperty takes as an absent property.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, /*only_if_exists=*/1, static_cast<uint16_t>(std::strlen(name)),
                      name),
      nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A text property of `window`, decoded by its type; none when the window
// does not have it.
std::optional<QString> TextProperty(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t property, xcb_atom_t utf8) {
  if (property == XCB_ATOM_NONE) return std::nullopt;
  constexpr uint32_t kMaxLongs = 1024;  // 4 KiB, far beyond any title
  const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, /*_delete=*/0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                       kMaxLongs),
      nullptr));
  // A property the window lacks still gets a reply, with type None. Format 8 means the value is
  // bytes; items of 16 or 32 bits are not decoded as text.
  if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8) return std::nullopt;
  // The value points into the reply and has no terminating null, so its length goes along and the
  // QString copies it before the reply is freed.
  const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
  const int length = xcb_get_property_value_length(reply.get());
  if (reply->type == XCB_ATOM_STRING) return QString::fromLatin1(bytes, length);
  if (reply->type == utf8) return QString::fromUtf8(bytes, length);
  return QString::fromLocal8Bit(bytes, length);  // COMPOUND_TEXT and others
}

std::optional<QString> X11Title(const QWidget& window) {
  auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || window.windowHandle() == nullptr) return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  // Unlike winId(), internalWinId() does not create a native window; it gives 0 where there is
  // none.
  const auto id = static_cast<xcb_window_t>(window.internalWinId());
  if (connection == nullptr || id == 0) return std::nullopt;
  const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
  // A _NET_WM_NAME that is present but empty still counts as the title; WM_NAME is read only when
  // it is absent or unreadable.
  if (auto title = TextProperty(connection, id, Atom(connection, "_NET_WM_NAME"), utf8)) return title;
  return TextProperty(connection, id, XCB_ATOM_WM_NAME, utf8);
}

}  // namespace

void RestoreWindow(QWidget& window) {
  window.setWindowState((window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized |
                                                  Qt::WindowFullScreen)) |
                        Qt::WindowActive);
  window.show();
  window.raise();
  // Under X11 this is the window manager's activation request
  // (_NET_ACTIVE_WINDOW), which also brings back a minimised window.
  window.activateWindow();
}

QString ShownTitle(const QWidget& window) {
  if (auto title = X11Title(window)) return *title;
  return window.windowTitle();
}

bool RestoreMainWindow(QWidget& mainWindow, const QString& title) {
  if (!mainWindow.isWindow() || ShownTitle(mainWindow) != title) return false;
  RestoreWindow(mainWindow);
  // Raised after the main window, which has just gone on top and could otherwise cover the dialog
  // that blocks its input.
  if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != &mainWindow) {
    modal->raise();
    modal->activateWindow();
  }
  return true;
}

}  // namespace aerimon::app
