// SPDX-License-Identifier: GPL-3.0-or-later
// The About dialog: its look, its keys, where each request puts it, and
// what OK and the close box leave behind.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <cmath>

#include "ui/frm_about.h"
#include "app/outer_frame.h"
#include "app/window_restore.h"
#include "app_fixture.h"

namespace aerimon::app::test {
namespace {

// Opens the About dialog through the main window's menu handler and checks its place, its keys and
// what each way of ending it leaves behind. The fixture cases call StartAndShow first, then give
// RunAbout a callback that works on the open dialog and has to end it. Where the place matters,
// the rectangle RunAbout returns is compared with edges worked out by Centred. The last two cases
// build the dialog on its own and check properties and pixels. Centred rounds halves away from
// zero: an owner at 100, 413 wide, and a dialog 284 wide give 64.5 + 100 = 164.5, so 165.
int Centred(int ownerStart, int ownerLength, int length) {
  return static_cast<int>(std::lround((ownerLength - length) / 2.0 + ownerStart));
}

// Has the shape of RunAbout's callback, so a case that needs nothing but OK passes it directly.
void PressOk(frmAbout& dialog) { QTest::mouseClick(dialog.cmdExit, Qt::LeftButton); }

TEST_F(AppTest, AboutIsCentredOverTheMainWindowWhereverItStands) {
  StartAndShow();
  struct Case {
    const char* what;
    bool move;
    QPoint to;
  } const cases[] = {
      {"as started", false, {}},
      {"moved to the corner", true, {0, 0}},
      {"moved elsewhere", true, {260, 140}},
      {"partly off the screen", true, {-200, -150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.move) {
      window_->move(c.to);
      // A move takes effect asynchronously, and the window manager may still be adding the frame.
      // Without this wait the owner rectangle read below could be the old one.
      ASSERT_TRUE(QTest::qWaitFor([&] { return OuterRect(*window_).topLeft() == c.to; }, 1000));
    }
    // Read again in each round, before the dialog opens, because the expected place follows from
    // where the main window stands now.
    const QRect owner = OuterRect(*window_);
    const QRect shown = RunAbout(PressOk);
    EXPECT_EQ(shown.left(), Centred(owner.left(), owner.width(), shown.width()));
    EXPECT_EQ(shown.top(), Centred(owner.top(), owner.height(), shown.height()));
    EXPECT_TRUE(owner.contains(shown)) << "the dialog is smaller than the main window";
  }
}

TEST_F(AppTest, OkHidesTheDialogAndTheNextRequestShowsTheSameOneAfresh) {
  StartAndShow();
  // A QPointer turns null when its object is destroyed, which is how these cases tell a hidden
  // dialog from a destroyed one.
  QPointer<frmAbout> first = startUp_->about().dialog();
  RunAbout(PressOk);
  ASSERT_FALSE(first.isNull()) << "OK only hides the dialog";
  EXPECT_FALSE(first->isVisible());

  // The main window is moved between the showings, so a dialog that merely kept its earlier place
  // would fail the checks below.
  window_->move(100, 80);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return OuterRect(*window_).topLeft() == QPoint(100, 80); }, 1000));
  const QRect owner = OuterRect(*window_);
  frmAbout* second = nullptr;
  const QRect shown = RunAbout([&](frmAbout& dialog) {
    second = &dialog;
    PressOk(dialog);
  });
  EXPECT_EQ(second, first.data());
  EXPECT_EQ(shown.left(), Centred(owner.left(), owner.width(), shown.width()));
  EXPECT_EQ(shown.top(), Centred(owner.top(), owner.height(), shown.height()));
}

TEST_F(AppTest, TheCloseBoxDestroysTheDialogAndTheNextRequestCreatesItAgain) {
  StartAndShow();
  QPointer<frmAbout> first = startUp_->about().dialog();
  // close() sends the same close event as the title bar's close box, so it stands in for a click
  // on the window manager's frame.
  const QRect before = RunAbout([](frmAbout& dialog) { dialog.close(); });
  EXPECT_TRUE(first.isNull()) << "the close box destroys the dialog";
  EXPECT_EQ(startUp_->about().dialog(), nullptr);

  QString caption;
  const QRect after = RunAbout([&](frmAbout& dialog) {
    caption = dialog.Label1->text();
    PressOk(dialog);
  });
  // The main window has not moved between the two showings, so equal rectangles mean both the same
  // size and the same place.
  EXPECT_EQ(after, before) << "created again, it looks and stands the same";
  EXPECT_EQ(caption, QStringLiteral("Aerimon 1.2版"));
  EXPECT_NE(startUp_->about().dialog(), nullptr);
}

TEST_F(AppTest, AfterTheDialogTheMainWindowIsShownAndInFront) {
  StartAndShow();
  // The close box goes second, so the OK round works on the dialog made by the start-up and leaves
  // it in place for the next.
  for (bool byCloseBox : {false, true}) {
    SCOPED_TRACE(byCloseBox ? "close box" : "OK");
    RunAbout([&](frmAbout& dialog) {
      if (byCloseBox) {
        dialog.close();
      } else {
        PressOk(dialog);
      }
    });
    EXPECT_TRUE(window_->isVisible());
    // Activation comes back from the window system as an event, so it is waited for and not read
    // at once.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST_F(AppTest, TheOkButtonHasTheFocusAndEnterOrSpacePressIt) {
  StartAndShow();
  struct Case {
    const char* what;
    Qt::Key key;
    bool hides;
  } const cases[] = {
      {"Return", Qt::Key_Return, true},
      {"Enter", Qt::Key_Enter, true},
      {"Space", Qt::Key_Space, true},
      {"Escape: there is no Cancel", Qt::Key_Escape, false},
      {"a letter", Qt::Key_A, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool focused = false, hidden = false;
    RunAbout([&](frmAbout& dialog) {
      // Read inside the callback, since the focus moves away as soon as the dialog is hidden.
      focused = QApplication::focusWidget() == dialog.cmdExit;
      // The key goes to whatever widget has the focus, as a real key press would, and not to
      // cmdExit by name.
      QTest::keyClick(QApplication::focusWidget(), c.key);
      hidden = !dialog.isVisible();
      // Escape and the letter leave the dialog up, so the callback ends it here. RunAbout has
      // stopped its timer by now, and nothing else would end the modal loop.
      if (!hidden) PressOk(dialog);
    });
    EXPECT_TRUE(focused);
    EXPECT_EQ(hidden, c.hides);
  }
}

// What a second start's restore, or any request from outside the blocked
// main window, can do while the dialog is up: bring it forward. The dialog
// is never shown a second time inside its own modal loop, nor destroyed
// under it, even when an earlier showing ended by the close box.
TEST_F(AppTest, ARequestWhileTheDialogIsUpNeverRunsOrDestroysItTwice) {
  StartAndShow();
  frmAbout* dialog = startUp_->about().dialog();
  ASSERT_NE(dialog, nullptr);
  dialog->show();  // shown without modality, then closed by its close box
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  // Leaves the dialog with an earlier showing that ended by the close box, the state from which
  // the modal showing below has to start clean.
  dialog->close();

  QPointer<frmAbout> during;
  bool stillUp = false, stillModal = false;
  RunAbout([&](frmAbout& shown) {
    during = &shown;
    startUp_->about().Show(*window_);  // returns at once
    // Lets anything the second request has queued take effect before the state is read.
    QApplication::processEvents();
    stillUp = !during.isNull() && during->isVisible();
    stillModal = QApplication::activeModalWidget() == during.data();
    // Tested first, so that a destroyed dialog ends in failed expectations instead of a click
    // through a dangling pointer.
    if (!during.isNull()) PressOk(*during);
  });
  EXPECT_TRUE(stillUp);
  EXPECT_TRUE(stillModal);
  EXPECT_FALSE(during.isNull()) << "OK hides the dialog; it is kept";
  EXPECT_FALSE(startUp_->about().isShowing());
}

// How one showing ended does not carry over to the next: a dialog closed
// by its close box while it was up without modality is hidden by OK the
// next time, not destroyed.
TEST_F(AppTest, EachShowingStartsAfresh) {
  StartAndShow();
  QPointer<frmAbout> dialog = startUp_->about().dialog();
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
  // Closed outside a modal showing, the dialog lives on; the last check relies on it still being
  // the same object.
  dialog->close();
  RunAbout(PressOk);
  EXPECT_FALSE(dialog.isNull()) << "OK only hides the dialog";
  EXPECT_EQ(startUp_->about().dialog(), dialog.data());
}

// For the window manager the dialog belongs to the main window (transient
// for it), so the two are minimised, restored and raised as one; and a
// restore of the main window while the dialog is up brings the pair back
// with the dialog in front, where it stands.
TEST_F(AppTest, TheDialogIsTransientForTheMainWindowAndARestoreBringsThePairBack) {
  StartAndShow();
  // The order matters: the first round ends with close(), which destroys the start-up's dialog, so
  // the second round gets a new one.
  for (bool recreated : {false, true}) {
    SCOPED_TRACE(recreated ? "created again after the close box" : "as created at start-up");
    QWindow* transientParent = nullptr;
    QRect before, after;
    bool dialogActive = false, mainRestored = false;
    RunAbout([&](frmAbout& dialog) {
      transientParent = dialog.windowHandle()->transientParent();
      before = dialog.geometry();
      window_->showMinimized();
      // EXPECT and not ASSERT: a failed ASSERT would return from the callback before close() and
      // leave the modal loop running.
      EXPECT_TRUE(QTest::qWaitFor([&] { return window_->isMinimized(); }, 1000));
      EXPECT_TRUE(RestoreMainWindow(*window_, QStringLiteral("Aerimon - 免费软件")));
      mainRestored = QTest::qWaitFor([&] { return !window_->isMinimized(); }, 1000);
      // Waiting for both the main window and the dialog gives the pair time to settle before the
      // geometry is read again.
      dialogActive = QTest::qWaitForWindowActive(&dialog, 1000);
      after = dialog.geometry();
      dialog.close();
    });
    EXPECT_EQ(transientParent, window_->windowHandle());
    EXPECT_TRUE(mainRestored);
    EXPECT_TRUE(dialogActive) << "the modal dialog is in front of the pair";
    EXPECT_EQ(after, before) << "the dialog stays where it stands";
  }
}

TEST(AboutDialog, LooksAsDefined) {
  frmAbout dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("关于"));
  // At 15 twips to the pixel, 4230 / 15 = 282 and 2175 / 15 = 145.
  EXPECT_EQ(dialog.size(), QSize(282, 145));  // 4230 x 2175 twips
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "not resizable";
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(dialog.parentWidget(), nullptr) << "no owner window";
  EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
  EXPECT_EQ(dialog.font().pointSize(), 9);
  EXPECT_EQ(dialog.font().weight(), QFont::Bold);

  EXPECT_EQ(dialog.cmdExit->text(), QStringLiteral("好"));
  EXPECT_EQ(dialog.cmdExit->geometry(), QRect(24, 24, 65, 41));
  EXPECT_EQ(dialog.cmdExit->font().weight(), QFont::Bold);
  EXPECT_TRUE(dialog.cmdExit->isDefault());

  struct Case {
    const char* what;
    const QLabel* label;
    QRect place;  // pixels: twips / 15
    Qt::Alignment horizontal;
  } const labels[] = {
      {"Label1", dialog.Label1, {128, 24, 121, 33}, Qt::AlignRight},
      {"first author line", dialog.Label2, {40, 88, 209, 17}, Qt::AlignHCenter},
      {"second author line", dialog.Label3, {40, 104, 209, 17}, Qt::AlignHCenter},
  };
  for (const Case& c : labels) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.label->geometry(), c.place);
    // The mask drops the vertical bits, so a label's vertical alignment does not affect this
    // check.
    EXPECT_EQ(c.label->alignment() & Qt::AlignHorizontal_Mask, c.horizontal);
    EXPECT_EQ(c.label->font().weight(), QFont::Normal);
    EXPECT_EQ(c.label->font().pointSize(), 9);
    EXPECT_EQ(c.label->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(c.label->text().isEmpty());
  }
  EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Aerimon 1.2版"));
  EXPECT_EQ(dialog.Label1->palette().color(QPalette::Window), QColor(255, 255, 255));
  // A plain label paints its palette's window colour only when this flag is set, so the white
  // above needs both.
  EXPECT_TRUE(dialog.Label1->autoFillBackground());
}

TEST(AboutDialog, DrawsARaisedPanelOfOnePixelLines) {
  frmAbout dialog;
  // grab() renders the widget into a pixmap without showing it, so no window frame shifts the
  // coordinates.
  const QImage image = dialog.grab().toImage();
  // Light on the top and left, shade on the bottom and right make the panel look raised. Grey at y
  // = 15 and y = 17 around the lit y = 16 proves a line one pixel thick.
  const QColor lit(255, 255, 255), shaded(128, 128, 128), grey(192, 192, 192);
  struct Case {
    const char* what;
    QPoint at;
    QColor colour;
  } const cases[] = {
      {"top edge", {100, 16}, lit},        {"left edge", {16, 80}, lit},
      {"bottom edge", {100, 128}, shaded}, {"right edge", {264, 80}, shaded},
      {"top-left corner", {16, 16}, lit},  {"bottom-right corner", {264, 128}, shaded},
      {"above the top edge", {100, 15}, grey}, {"below the top edge", {100, 17}, grey},
      {"inside the panel", {100, 75}, grey},   {"outside the panel", {270, 135}, grey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The points are logical pixels and the image holds device pixels: at a ratio of 2, (100, 16)
    // is read at (200, 32).
    EXPECT_EQ(image.pixelColor(c.at * image.devicePixelRatio()), c.colour);
  }
}

}  // namespace
}  // namespace aerimon::app::test
