// SPDX-License-Identifier: GPL-3.0-or-later
// Form_Load of the only instance: every display filled, the window centred
// by its outer frame, the About dialog created hidden, nothing shown.
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <cmath>

#include "ui/frm_about.h"
#include "app/outer_frame.h"
#include "app_fixture.h"

namespace aerimon::app::test {
namespace {

QString TextOf(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  return qobject_cast<const QLineEdit*>(control)->text();
}

TEST_F(AppTest, FormLoadFillsEveryDisplayBeforeTheWindowIsShown) {
  ASSERT_EQ(startUp_->Form_Load(), StartUp::Outcome::Running);
  EXPECT_FALSE(window_->isVisible()) << "main() shows the window, Form_Load does not";
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Aerimon - 免费软件"));

  struct Case {
    const char* name;
    const QWidget* control;
    const char* shown;
  } const cases[] = {
      {"txtCelDry", ui().txtCelDry, " 20.0"},   {"lblKelDry", ui().lblKelDry, " 293.2"},
      {"lblFarDry", ui().lblFarDry, " 68.0"},   {"txtCelWet", ui().txtCelWet, " 14.0"},
      {"lblKelWet", ui().lblKelWet, " 287.2"},  {"lblFarWet", ui().lblFarWet, " 57.2"},
      {"lblHum", ui().lblHum, " 51.02"},        {"lblEnthalpy", ui().lblEnthalpy, " 38.60"},
      {"lblMoisturekg", ui().lblMoisturekg, " 0.00749"},
      {"lblMoisture", ui().lblMoisture, " 8.92"},
      {"lblDew", ui().lblDew, " 9.69"},         {"lblVelocity", ui().lblVelocity, " 0.0"},
      {"lblVelPress", ui().lblVelPress, " 0.00"}, {"txtBar", ui().txtBar, "101.325"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextOf(c.control), QString::fromUtf8(c.shown));
  }

  const QColor valid(128, 255, 128), neutral(255, 255, 224);
  for (const QLabel* label : {ui().lblHum, ui().lblMoisture, ui().lblMoisturekg}) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_EQ(label->palette().color(QPalette::Window), valid);
  }
  EXPECT_EQ(ui().lblDew->palette().color(QPalette::Window), neutral);

  ASSERT_NE(startUp_->about().dialog(), nullptr) << "the About dialog is created at start-up";
  EXPECT_FALSE(startUp_->about().dialog()->isVisible());
}

// Run also with a scale factor that makes the screen smaller than the
// window: the frame then starts above and left of the screen.
TEST_F(AppTest, FormLoadCentresTheOuterFrameOnTheWholeScreen) {
  StartAndShow();
  const QRect screen = window_->screen()->geometry();
  const QRect outer = OuterRect(*window_);
  // Half pixels from an odd difference go away from zero.
  const auto centred = [](int whole, int part) {
    return static_cast<int>(std::lround((whole - part) / 2.0));
  };
  EXPECT_EQ(outer.left(), screen.left() + centred(screen.width(), outer.width()));
  EXPECT_EQ(outer.top(), screen.top() + centred(screen.height(), outer.height()));
  if (outer.width() > screen.width()) {
    EXPECT_LT(outer.left(), screen.left());
  }
  if (outer.height() > screen.height()) {
    EXPECT_LT(outer.top(), screen.top());
  }
  RecordProperty("screen", QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toStdString());
}

TEST_F(AppTest, ClosingTheWindowEndsTheEventLoopDespiteTheHiddenDialog) {
  StartAndShow();
  ASSERT_NE(startUp_->about().dialog(), nullptr);
  QTimer::singleShot(50, window_.get(), [this] { window_->close(); });
  QTimer::singleShot(3000, qApp, [] { QCoreApplication::exit(1); });  // a hang fails, not blocks
  EXPECT_EQ(QApplication::exec(), 0);
}

}  // namespace
}  // namespace aerimon::app::test
