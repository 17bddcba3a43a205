// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_fixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "ui/frm_about.h"
#include "app/outer_frame.h"

namespace aerimon::app::test {

// Builds the main window, the channel and the start-up in that order, and works the About dialog
// from inside its own modal loop. RunAbout starts a 10 ms poll before the menu call; the poll
// fires in the dialog's event loop, and the call returns once the callback has ended the dialog.
void AppTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  window_ = std::make_unique<frmMain>();
  channel_ = std::make_unique<InstanceChannel>(
      ChannelPlaceIn(dir_.path(), QStringLiteral("test")),
      [this](const QString& title) { restored_.push_back(title); });
  startUp_ = std::make_unique<StartUp>(*window_, *channel_);
}

// The start-up was built on the other two objects, so it is destroyed before them.
void AppTest::TearDown() {
  startUp_.reset();
  channel_.reset();
  window_.reset();
}

void AppTest::StartAndShow() {
  ASSERT_EQ(startUp_->Form_Load(), StartUp::Outcome::Running);
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  QTest::qWait(150);  // the place settles once the frame is known
}

QRect AppTest::RunAbout(const std::function<void(frmAbout&)>& whileOpen) {
  QRect shown;
  bool ran = false;
  QTimer poll;
  int polls = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->windowHandle() || !dialog->windowHandle()->isExposed()) {
      if (++polls > 500) {  // 5 s: never leave the test hanging in the modal loop
        if (QWidget* modal = QApplication::activeModalWidget()) modal->hide();
      }
      return;
    }
    // Stopped before the waits below, which run the event loop and could otherwise enter this
    // handler again.
    poll.stop();
    ran = true;
    QTest::qWait(150);  // the place settles once the frame is known
    shown = OuterRect(*dialog);
    whileOpen(*dialog);
  });
  poll.start(10);
  frmMain::TestAccess::mnuabout_Click(*window_);
  EXPECT_TRUE(ran) << "the About dialog did not open";
  return shown;
}

}  // namespace aerimon::app::test
