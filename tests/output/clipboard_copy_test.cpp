// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a block on the clipboard: the text arrives exactly, and a
// clipboard that refuses it is reported to the user, not passed over.
#include "output/clipboard_copy.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "message_box_watch.h"

namespace aerimon::output {
namespace {

const std::string kBlock =
    "Aerimon V1.1\r\n"
    "Barometric Pressure = 一〇一 kPa\r\n"
    "Velocity =  0.0 m/s\r\n"
    "Velocity Pressure =  0.00 Pa\r\n";

TEST(CopyToClipboard, PutsTheWholeBlockOnTheClipboardAsPlainText) {
  test::MessageBoxWatch watch;
  QApplication::clipboard()->clear();
  EXPECT_TRUE(CopyToClipboard(kBlock, nullptr));
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), kBlock);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->formats(), QStringList{"text/plain"});
  EXPECT_FALSE(watch.shown());
}

TEST(CopyToClipboard, TellsTheUserWhenTheClipboardRefuses) {
  test::MessageBoxWatch watch;
  QString offered;
  const ClipboardWriter refusing = [&](const QString& text) {
    offered = text;
    return QStringLiteral("Another program holds the clipboard.");
  };
  EXPECT_FALSE(CopyToClipboard(kBlock, nullptr, refusing));
  EXPECT_EQ(offered.toStdString(), kBlock);
  ASSERT_TRUE(watch.shown());
  EXPECT_TRUE(watch.shown()->text.contains("not copied"));
  EXPECT_TRUE(watch.shown()->text.contains("Another program holds the clipboard."));

  // The program goes on: the next copy works as before.
  EXPECT_TRUE(CopyToClipboard(kBlock, nullptr));
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), kBlock);
}

}  // namespace
}  // namespace aerimon::output
