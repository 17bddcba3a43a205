// SPDX-License-Identifier: GPL-3.0-or-later
// The pressure box, the reset button and the velocity bar.
#include <QApplication>
#include <gtest/gtest.h>

#include "psychro/velocity_pressure.h"
#include "support/entered_text_cases.h"
#include "window_fixture.h"

namespace aerimon::ui::test {
namespace {

// Changes the pressure by Enter, by unconfirmed typing and by the reset button, and the velocity
// by its bar, then compares the displays with states computed from the same inputs. The rule
// behind most checks is which event recomputes what: Enter and reset refresh everything, a
// temperature change refreshes only the psychrometric results, and a velocity change uses the dry
// bulb of that moment. The last test covers the label colours that go with the results.
class PressureVelocityTest : public WindowTest {};

TEST_F(PressureVelocityTest, EnterInThePressureBox) {
  ui->hsbVelocity->setValue(150);
  for (const aerimon::test::PressureEnterCase& c : aerimon::test::kPressureEnterCases) {
    SCOPED_TRACE(c.typed);
    Enter(ui->txtBar, QString::fromUtf8(c.typed));
    EXPECT_EQ(Text(ui->txtBar), c.text);
    ExpectAllDisplays(*window, StateFor(200, 140, 150, c.text));
  }
  // Shows that the comparisons above can tell one pressure from another; with equal velocity texts
  // a stale result would pass unnoticed.
  EXPECT_NE(StateFor(200, 140, 150, "98.5").velocity, StateFor(200, 140, 150, "101.325").velocity)
      << "the velocity pressure depends on the pressure";
}

TEST_F(PressureVelocityTest, UnconfirmedPressureIsReadByTheNextCalculation) {
  ui->hsbVelocity->setValue(100);
  const display::VelocityTexts velocityBefore = ShownVelocity(*window);
  Type(ui->txtBar, "90");
  EXPECT_EQ(Text(ui->txtBar), "90");
  ExpectPsychResults(*window, StateFor(200, 140, 100, "101.325"));  // typing starts nothing

  // The step from 200 to 201 runs the temperature handler, which reads "90" from the box although
  // Enter was never pressed.
  ui->hsbDry->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  ExpectPsychResults(*window, StateFor(201, 140, 100, "90"));
  EXPECT_EQ(ShownVelocity(*window), velocityBefore);
  // Proves that the unchanged velocity above is really an old result and not one that happens to
  // be the same at both pressures.
  EXPECT_NE(StateFor(201, 140, 100, "90").velocity, velocityBefore);
}

TEST_F(PressureVelocityTest, ResetRestoresTheStandardPressureAndRecomputes) {
  ui->hsbVelocity->setValue(55);
  // With Enter the results already follow 80 when the button is clicked; without it only the box
  // does. Both must end in the same state.
  for (bool confirmed : {true, false}) {
    SCOPED_TRACE(confirmed ? "after Enter" : "unconfirmed edit");
    if (confirmed) {
      Enter(ui->txtBar, "80");
    } else {
      Type(ui->txtBar, "80");
    }
    QTest::mouseClick(ui->cmdBarReset, Qt::LeftButton);
    EXPECT_EQ(Text(ui->txtBar), "101.325");
    ExpectAllDisplays(*window, StateFor(200, 140, 55, "101.325"));
  }
}

TEST_F(PressureVelocityTest, ResetByKeyboard) {
  Enter(ui->txtBar, "50");
  ui->cmdBarReset->setFocus(Qt::TabFocusReason);
  // Space presses a focused button, so this takes the same path as the mouse click.
  QTest::keyClick(ui->cmdBarReset, Qt::Key_Space);
  EXPECT_EQ(Text(ui->txtBar), "101.325");
  ExpectPsychResults(*window, StateFor(200, 140, 0, "101.325"));
}

TEST_F(PressureVelocityTest, VelocityFollowsEveryDragStepAndEveryStep) {
  // The dry bulb moved since the last velocity calculation: the velocity
  // pressure is for the dry bulb as it stands when the bar moves.
  ui->hsbDry->setValue(300);
  Drag(ui->hsbVelocity, {1, 10, 123, 399, 400}, [&](int position) {
    EXPECT_EQ(ShownVelocity(*window),
              display::ComputeState({300, 300, static_cast<std::int16_t>(position), "101.325"}).velocity);
  });
  EXPECT_EQ(Text(ui->lblVelocity), " 40.0");
  ui->hsbVelocity->triggerAction(QAbstractSlider::SliderPageStepSub);
  // A page is ten positions: 400 - 10 = 390.
  EXPECT_EQ(ui->hsbVelocity->value(), 390);
  EXPECT_EQ(ShownVelocity(*window), display::ComputeState({300, 300, 390, "101.325"}).velocity);
  // Three wheel notches down: 0.9 m/s.
  for (int i = 0; i < 3; ++i) TurnWheel(ui->hsbVelocity, {0, -120});
  // Each notch is three single steps, so three notches take off nine: 390 - 9 = 381.
  EXPECT_EQ(ui->hsbVelocity->value(), 381);
  EXPECT_EQ(ShownVelocity(*window), display::ComputeState({300, 300, 381, "101.325"}).velocity);
  // The temperature handlers leave the velocity results alone.
  ui->hsbDry->setValue(100);
  // The dry bar is now at 100, yet the velocity texts are still those computed for 300.
  EXPECT_EQ(ShownVelocity(*window), display::ComputeState({300, 300, 381, "101.325"}).velocity);
}

TEST_F(PressureVelocityTest, ColourStatesOfTheResultLabels) {
  struct Colours {
    QColor background, text;
  };
  const Colours neutral{{255, 255, 224}, {0, 0, 0}};
  const Colours valid{{128, 255, 128}, {0, 0, 0}};
  const Colours error{{0, 0, 255}, {255, 255, 255}};
  struct Case {
    const char* what;
    int dry, wet;
    const char* pressure;
    // The moisture colours apply to both moisture labels.
    Colours hum, moisture, dew;
  } cases[] = {
      {"start values", 200, 140, "101.325", valid, valid, neutral},
      {"relative humidity below zero", 600, 0, "101.325", error, error, error},
      {"saturated", 300, 300, "101.325", valid, valid, neutral},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With the dry bar at its maximum the wet bar can take its position without pushing it.
    // Lowering the dry bar afterwards pulls nothing, since no case has wet above dry: for the
    // saturated case 600, then wet 300, then dry 300.
    ui->hsbDry->setValue(600);
    ui->hsbWet->setValue(c.wet);
    ui->hsbDry->setValue(c.dry);
    Enter(ui->txtBar, c.pressure);
    ExpectPsychResults(*window, StateFor(c.dry, c.wet, 0, c.pressure));
    const std::pair<QLabel*, Colours> labels[] = {
        {ui->lblHum, c.hum},
        {ui->lblMoisture, c.moisture},
        {ui->lblMoisturekg, c.moisture},
        {ui->lblDew, c.dew},
    };
    for (const auto& [label, colours] : labels) {
      SCOPED_TRACE(label->objectName().toStdString());
      EXPECT_EQ(label->palette().color(QPalette::Window), colours.background);
      EXPECT_EQ(label->palette().color(QPalette::WindowText), colours.text);
    }
    // Ties text and colour together: "< 0" appears exactly when the error background does.
    EXPECT_EQ(Text(ui->lblHum) == "< 0", c.hum.background == error.background);
  }
  // Labels without colour states keep their creation colours.
  for (QLabel* label : {ui->lblEnthalpy, ui->lblKelDry, ui->lblVelPress}) {
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(255, 255, 224));
    EXPECT_EQ(label->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::WindowText));
  }
}

}  // namespace
}  // namespace aerimon::ui::test
