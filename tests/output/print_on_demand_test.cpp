// SPDX-License-Identifier: GPL-3.0-or-later
// The print module is loaded when the user prints. When it is missing or is
// not a usable module, the user is told that nothing was printed and why,
// and the program goes on; when it is there, its printing runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "message_box_watch.h"
#include "print_wait.h"
#include "output/print_on_demand.h"
#include "support/qt_test_main.h"

namespace aerimon::output {
namespace {

enum class Folder { Empty, NotAModule, Built };

struct Case {
  const char* name;
  Folder folder;
  const char* why;  // in the message below "Nothing was printed."
};

TEST(PrintReportOnDemand, TellsTheUserWhatStoodInTheWay) {
  // The tests run with no print scheduler to reach, so the module's own
  // printing stops at the default printer.
  ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull());
  const Case cases[] = {
      {"no module in the folder", Folder::Empty, "is not installed"},
      {"a file of the module's name that is no library", Folder::NotAModule,
       "could not be loaded"},
      {"the module as built", Folder::Built, "No default printer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QString folder = scratch.path();
    if (c.folder == Folder::NotAModule) {
      QFile file(scratch.filePath(QStringLiteral(AERIMON_PRINT_MODULE_FILE)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("not a shared library\n");
    } else if (c.folder == Folder::Built) {
      folder = QStringLiteral(AERIMON_PRINT_MODULE_DIR);
    }
    for (int attempt = 1; attempt <= 2; ++attempt) {  // and the program goes on
      SCOPED_TRACE(attempt);
      const test::PrintEnd end = test::AwaitPrint([&](auto done) {
        PrintReportOnDemand({folder}, "Aerimon - 免费软件", DisplayedTexts(), QFont(), nullptr,
                            done);
      });
      ASSERT_TRUE(end.printed);
      EXPECT_FALSE(*end.printed);
      ASSERT_TRUE(end.message);
      const std::string text = end.message->text.toStdString();
      EXPECT_EQ(end.message->title, "Aerimon: nothing was printed");
      EXPECT_TRUE(end.message->text.startsWith("Nothing was printed.")) << text;
      EXPECT_TRUE(end.message->text.contains(c.why)) << text;
    }
  }
}

TEST(PrintModuleFolders, AreTheProgramsFolderAndAFolderBesideIt) {
  const QStringList folders = PrintModuleFolders();
  ASSERT_EQ(folders.size(), 2);
  EXPECT_EQ(folders[0], QCoreApplication::applicationDirPath());
  EXPECT_TRUE(folders[1].endsWith("/aerimon")) << folders[1].toStdString();
  EXPECT_NE(folders[1], folders[0]);
}

}  // namespace
}  // namespace aerimon::output

int main(int argc, char** argv) {
  aerimon::test::KeepPrintersOutOfReach();
  return aerimon::test::RunQtTests(argc, argv);
}
