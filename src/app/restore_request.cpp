// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/restore_request.h"

#include <QStringDecoder>
#include <algorithm>

namespace aerimon::app {
namespace {

bool IsControl(char byte) {
  // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
  // characters without this cast.
  const auto value = static_cast<unsigned char>(byte);
  return value < 0x20 || value == 0x7f;
}

bool HasControl(QByteArrayView bytes) { return std::any_of(bytes.begin(), bytes.end(), IsControl); }

}  // namespace

QByteArray RestoreRequest(const QString& title) {
  const QByteArray encoded = title.toUtf8();
  // The limit counts encoded bytes, not characters: 100 two-byte letters fit, 101 do not.
  if (encoded.isEmpty() || encoded.size() > kMaxTitleBytes || HasControl(encoded)) return {};
  QByteArray request(kRestoreRequestLine.data(), kRestoreRequestLine.size());
  request += encoded;
  request += '\n';
  return request;
}

RestoreRequestReader::State RestoreRequestReader::Feed(QByteArrayView bytes) {
  if (bytes.isEmpty()) return state_;
  if (state_ != State::Incomplete) return state_ = State::Invalid;
  // Never hold more than one request's worth, whatever the peer sends.
  if (bytes.size() > kMaxRequestBytes - buffer_.size()) return state_ = State::Invalid;
  buffer_.append(bytes.data(), bytes.size());
  return state_ = Check();
}

RestoreRequestReader::State RestoreRequestReader::Check() {
  // Compares only what has arrived, so "aeri" stays Incomplete while a wrong first byte is refused
  // at once.
  const qsizetype head = std::min(buffer_.size(), kRestoreRequestLine.size());
  if (QByteArrayView(buffer_).first(head) != kRestoreRequestLine.first(head)) return State::Invalid;
  if (buffer_.size() <= kRestoreRequestLine.size()) return State::Incomplete;

  const QByteArrayView rest = QByteArrayView(buffer_).sliced(kRestoreRequestLine.size());
  const qsizetype end = rest.indexOf('\n');
  // An unfinished title is checked too, so one too long or with a control character fails before
  // its newline comes.
  const QByteArrayView titleBytes = end < 0 ? rest : rest.first(end);
  if (titleBytes.size() > kMaxTitleBytes || HasControl(titleBytes)) return State::Invalid;
  if (end < 0) return State::Incomplete;
  // The newline must be the last byte received; anything after it in the same chunk spoils the
  // request.
  if (end != rest.size() - 1 || titleBytes.isEmpty()) return State::Invalid;

  // Decoding waits for the whole line, as a chunk may end inside a character. Stateless makes a
  // sequence cut short at the end an error.
  QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString title = decode(titleBytes);
  if (decode.hasError()) return State::Invalid;
  title_ = std::move(title);
  return State::Complete;
}

}  // namespace aerimon::app
