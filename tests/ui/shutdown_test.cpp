// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the window and the Exit command end the program's event loop at
// once, with a hidden or a modal dialog still there. Each case runs the
// event loop itself; a watchdog ends a loop that would not stop.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include "window_fixture.h"

namespace aerimon::ui::test {
namespace {

class CloseCounter : public QObject {
 public:
  int closes = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) ++closes;
    return false;
  }
};

constexpr int kWatchdog = 99;

int RunLoop() {
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(kWatchdog); });
  watchdog.start(10000);
  return QCoreApplication::exec();
}

class ShutdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<frmMain>();
    ui = &Access::Controls(*window);
    window->FillDisplays();
    about = new QDialog(window.get());  // created hidden, as at start-up
    window->installEventFilter(&counter);
    window->show();
  }
  std::unique_ptr<frmMain> window;
  Widgets* ui = nullptr;
  QDialog* about = nullptr;
  CloseCounter counter;
};

TEST_F(ShutdownTest, ClosingTheWindowEndsTheProgram) {
  QTimer::singleShot(0, window.get(), [this] { window->close(); });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_EQ(counter.closes, 1);
}

TEST_F(ShutdownTest, ExitEndsTheProgramWithoutClosingTheWindow) {
  QTimer::singleShot(0, window.get(), [this] { ui->mnuexit->trigger(); });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_EQ(counter.closes, 0) << "Form_Unload runs only when the window closes";
}

TEST_F(ShutdownTest, ExitWhileTheAboutDialogIsModal) {
  bool dialogReturned = false;
  window->setAboutHandler([&] {
    about->exec();
    dialogReturned = true;
  });
  QTimer::singleShot(0, window.get(), [this] { ui->mnuabout->trigger(); });
  QTimer::singleShot(50, window.get(), [this] { ui->mnuexit->trigger(); });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_TRUE(dialogReturned);
}

TEST_F(ShutdownTest, ClosedBeforeTheLoopStartsTheLoopEndsAtOnce) {
  window->close();  // as a window closed while it loads
  EXPECT_EQ(RunLoop(), 0);
}

}  // namespace
}  // namespace aerimon::ui::test
