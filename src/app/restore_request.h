// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one message that passes between two instances: a second start asks
// the running instance to restore its window. The request is a fixed first
// line followed by one line with the window title to look for, UTF-8, at
// most a few hundred bytes in all. The running instance acts on exactly this
// form and drops anything else; the title is only ever compared with the
// titles of its own windows.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace aerimon::app {

inline constexpr QByteArrayView kRestoreRequestLine = "aerimon-restore\n";
inline constexpr qsizetype kMaxTitleBytes = 200;
inline constexpr qsizetype kMaxRequestBytes = kRestoreRequestLine.size() + kMaxTitleBytes + 1;

// The request for `title`; empty when the title cannot be sent (empty, too
// long, or holding a control character).
QByteArray RestoreRequest(const QString& title);

// Reads one request as its bytes arrive, in chunks of any size.
class RestoreRequestReader {
 public:
  enum class State { Incomplete, Complete, Invalid };

  // Adds bytes. Once Invalid or Complete, any further byte makes it Invalid.
  State Feed(QByteArrayView bytes);
  State state() const { return state_; }
  // The requested title, once Complete.
  const QString& title() const { return title_; }

 private:
  State Check();

  QByteArray buffer_;
  State state_ = State::Incomplete;
  QString title_;
};

}  // namespace aerimon::app
