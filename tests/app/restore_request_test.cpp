// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <vector>

#include "app/restore_request.h"

namespace aerimon::app {
namespace {

using State = RestoreRequestReader::State;

// The four Chinese characters take three UTF-8 bytes each, so a small chunk can end in the middle
// of a character.
const QString kTitle = QStringLiteral("Aerimon - 免费软件");

TEST(RestoreRequest, ReadsBackTheTitleInAnyChunking) {
  const QByteArray request = RestoreRequest(kTitle);
  ASSERT_FALSE(request.isEmpty());
  // 16 is the length of the first line with its line feed, so there the title starts a new chunk;
  // the last size sends everything in one call.
  for (qsizetype chunk : {qsizetype{1}, qsizetype{3}, qsizetype{16}, request.size()}) {
    SCOPED_TRACE(chunk);
    RestoreRequestReader reader;
    State state = State::Incomplete;
    for (qsizetype at = 0; at < request.size(); at += chunk) {
      // Checked before each feed, so a reader that reports Complete ahead of the last chunk fails
      // here.
      EXPECT_EQ(state, State::Incomplete);
      state = reader.Feed(QByteArrayView(request).sliced(at, std::min(chunk, request.size() - at)));
    }
    EXPECT_EQ(state, State::Complete);
    EXPECT_EQ(reader.title(), kTitle);
  }
}

TEST(RestoreRequest, RefusesTitlesItCannotSend) {
  EXPECT_TRUE(RestoreRequest(QString()).isEmpty());
  EXPECT_TRUE(RestoreRequest(QStringLiteral("two\nlines")).isEmpty());
  // An ASCII letter is one byte in UTF-8, so characters count as bytes: the limit itself still
  // fits, one more does not.
  EXPECT_TRUE(RestoreRequest(QString(kMaxTitleBytes + 1, QLatin1Char('a'))).isEmpty());
  EXPECT_FALSE(RestoreRequest(QString(kMaxTitleBytes, QLatin1Char('a'))).isEmpty());
}

// The row over the limit has no closing line feed and is Invalid already: the reader does not wait
// for the end of a title that is too long. The NUL row gives its length, 8, because the array
// would otherwise stop at the NUL.
TEST(RestoreRequest, AnythingButTheExactFormIsDropped) {
  const QByteArray line = "aerimon-restore\n";
  struct Case {
    const char* what;
    QByteArray bytes;
    State state;
  } const cases[] = {
      {"the request", line + "Aerimon\n", State::Complete},
      {"the first line alone", line, State::Incomplete},
      {"title still coming", line + "Aer", State::Incomplete},
      {"another first line", "aerimon-restorX\n", State::Invalid},
      {"a shell command", "$(rm -rf ~)\n", State::Invalid},
      {"upper case", "AERIMON-RESTORE\nAerimon\n", State::Invalid},
      {"empty title", line + "\n", State::Invalid},
      {"bytes after the end", line + "Aerimon\nmore", State::Invalid},
      {"a second request behind", line + "Aerimon\n" + line, State::Invalid},
      {"carriage return in the title", line + "Aerimon\r\n", State::Invalid},
      {"NUL in the title", line + QByteArray("Aer\0mon\n", 8), State::Invalid},
      {"escape sequence", line + "\x1b]0;x\x07\n", State::Invalid},
      {"invalid UTF-8", line + "\xff\xfe\n", State::Invalid},
      {"overlong UTF-8 slash", line + "\xc0\xaf\n", State::Invalid},
      {"title at the limit", line + QByteArray(kMaxTitleBytes, 'a') + "\n", State::Complete},
      {"title over the limit, unfinished", line + QByteArray(kMaxTitleBytes + 1, 'a'), State::Invalid},
      {"a megabyte", QByteArray(1 << 20, 'a'), State::Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreRequestReader reader;
    EXPECT_EQ(reader.Feed(c.bytes), c.state);
  }
}

TEST(RestoreRequest, StaysDroppedWhateverFollows) {
  RestoreRequestReader reader;
  // No line feed is needed for the refusal; the mismatch with the first line is enough.
  EXPECT_EQ(reader.Feed("nonsense"), State::Invalid);
  EXPECT_EQ(reader.Feed("aerimon-restore\nAerimon\n"), State::Invalid);

  RestoreRequestReader done;
  EXPECT_EQ(done.Feed("aerimon-restore\nAerimon\n"), State::Complete);
  // Complete is not final: a single byte in a later feed still turns it into Invalid.
  EXPECT_EQ(done.Feed("x"), State::Invalid);
}

}  // namespace
}  // namespace aerimon::app
