// SPDX-License-Identifier: GPL-3.0-or-later
// A second start: Form_Load hands over to the running instance and closes
// its own window, which ends the program, so these cases get a process of
// their own. And the running instance's side: the window found by its title
// and brought back.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QTest>

#include "ui/frm_about.h"
#include "app/window_restore.h"
#include "app_fixture.h"

namespace aerimon::app::test {
namespace {

const QString kTitle = QStringLiteral("Aerimon - 免费软件");

class HandOverTest : public AppTest {
 protected:
  // The running instance, on the same channel as the fixture's window.
  void StartRunningInstance() {
    running_ = std::make_unique<InstanceChannel>(
        ChannelPlaceIn(dir_.path(), QStringLiteral("test")),
        [this](const QString& title) { asked_.push_back(title); });
    ASSERT_FALSE(running_->PreviousInstance());
  }

  void ExpectNothingOfTheFirstStart() {
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("bye bye"));
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(startUp_->about().dialog(), nullptr) << "no About dialog in a second start";
    EXPECT_TRUE(ui().lblHum->text().isEmpty()) << "no calculation in a second start";
    EXPECT_TRUE(ui().txtCelDry->text().isEmpty());
    EXPECT_TRUE(ui().lblVelPress->text().isEmpty());
  }

  std::unique_ptr<InstanceChannel> running_;
  std::vector<QString> asked_;
};

TEST_F(HandOverTest, ASecondStartAsksTheRunningInstanceWithTheSavedTitle) {
  StartRunningInstance();
  EXPECT_EQ(startUp_->Form_Load(), StartUp::Outcome::HandedOver);
  ExpectNothingOfTheFirstStart();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !asked_.empty(); }, 2000));
  EXPECT_EQ(asked_, std::vector<QString>{kTitle}) << "the title saved before the retitling";
}

TEST_F(HandOverTest, ASecondStartEndsInTimeWhenNobodyAnswers) {
  // A lock holder that never opens its socket.
  QLockFile held(ChannelPlaceIn(dir_.path(), QStringLiteral("test")).lockFile);
  ASSERT_TRUE(held.tryLock(0));
  QElapsedTimer timer;
  timer.start();
  // Nothing was handed over: the start says so (standard error, a failure
  // status) instead of ending as if it had.
  EXPECT_EQ(startUp_->Form_Load(), StartUp::Outcome::NotHandedOver);
  EXPECT_LT(timer.elapsed(), 1000);
  ExpectNothingOfTheFirstStart();
}

TEST(RestoreWindow, BringsTheTitledWindowBackFromMinimised) {
  frmMain window;
  window.move(120, 90);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRect normal = window.geometry();
  window.showMinimized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMinimized(); }, 1000));

  EXPECT_TRUE(RestoreMainWindow(window, kTitle));
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(window.geometry(), normal);
}

TEST(RestoreWindow, LeavesANormalWindowWhereItIsAndActivatesIt) {
  frmMain window;
  QWidget other;
  window.move(60, 40);
  window.show();
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  const QRect normal = window.geometry();

  EXPECT_TRUE(RestoreMainWindow(window, kTitle));
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(window.geometry(), normal);
  EXPECT_EQ(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
}

TEST(RestoreWindow, FindsOnlyTheExactTitle) {
  frmMain window;
  window.showMinimized();
  for (const QString& asked : {kTitle + QLatin1Char(' '), QStringLiteral("Aerimon"),
                               kTitle.toUpper(), QStringLiteral("bye bye")}) {
    SCOPED_TRACE(asked.toStdString());
    EXPECT_FALSE(RestoreMainWindow(window, asked));
  }
  EXPECT_TRUE(window.isMinimized()) << "no window restored for another title";
}

// A request names a title, but only the main window is ever restored: no
// other window of the program is shown, whatever title is asked for or it
// bears.
TEST(RestoreWindow, NeverShowsAnyWindowButTheMainWindow) {
  frmMain window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  frmAbout about;  // hidden, as between showings
  QWidget lookalike;
  lookalike.setWindowTitle(kTitle);  // hidden, bearing the main window's title

  for (const QString& asked : {QStringLiteral("关于"), about.windowTitle(), QStringLiteral("bye bye")}) {
    SCOPED_TRACE(asked.toStdString());
    EXPECT_FALSE(RestoreMainWindow(window, asked));
  }
  EXPECT_TRUE(RestoreMainWindow(window, kTitle));
  QTest::qWait(50);
  EXPECT_FALSE(about.isVisible());
  EXPECT_FALSE(lookalike.isVisible());
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace aerimon::app::test
