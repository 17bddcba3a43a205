// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A single-line text box that raises the window's KeyPress and GotFocus
// handlers. KeyPress gets the character code of the key (kEnterKey for
// Return and for the keypad's Enter); a handler that sets it to 0 swallows the key, so
// the box never sees it. Every other key reaches the box unchanged: nothing
// is filtered and the length is not limited below Qt's default. GotFocus
// runs when the focus moves into the box (Tab, a click, code), not when it
// only returns there from a menu or another window.
#include <QLineEdit>
#include <cstdint>
#include <functional>

namespace aerimon::ui {

class TextBox : public QLineEdit {
  Q_OBJECT

 public:
  using KeyPressHandler = std::function<void(std::int16_t& keyAscii)>;
  using GotFocusHandler = std::function<void()>;

  explicit TextBox(QWidget* parent = nullptr);

  void setKeyPressHandler(KeyPressHandler handler) { keyPress_ = std::move(handler); }
  void setGotFocusHandler(GotFocusHandler handler) { gotFocus_ = std::move(handler); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  KeyPressHandler keyPress_;
  GotFocusHandler gotFocus_;
  // The click that brought the focus would put the cursor where it lands
  // and drop the selection that GotFocus made; this press keeps it.
  bool focusedByThisClick_ = false;
  bool keepSelectionUntilRelease_ = false;
};

// The character code a key press hands to a KeyPress handler, or -1 for a
// key that has none (arrows, function keys, a character beyond 16 bits).
int KeyAsciiOf(const QKeyEvent& event);

}  // namespace aerimon::ui
