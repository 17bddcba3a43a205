// SPDX-License-Identifier: GPL-3.0-or-later
// The Copy and About commands, chosen from the menus.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "output/blocks.h"
#include "window_fixture.h"

namespace aerimon::ui::test {
namespace {

using output::Field;

// Triggers the menu actions and checks what leaves the window: the displayed texts, the blocks
// copied to the clipboard and the call to the About handler. The copied blocks are built from the
// same displayed texts the window hands out, so the first test ties those texts to the controls
// and the later ones only compare blocks.
class MenuCommandsTest : public WindowTest {};

TEST_F(MenuCommandsTest, DisplayedTextsAreTheControlsTexts) {
  Type(ui->txtBar, "98.5 kPa");  // unconfirmed: taken as it stands
  // Typing starts no calculation, so the results below are still those of the start values
  // although the pressure field already reads "98.5 kPa".
  const output::DisplayedTexts texts = window->displayedTexts();
  EXPECT_EQ(texts[Field::DryBulbCelsius], " 20.0");
  EXPECT_EQ(texts[Field::DryBulbKelvin], " 293.2");
  EXPECT_EQ(texts[Field::WetBulbFahrenheit], " 57.2");
  EXPECT_EQ(texts[Field::RelativeHumidity], " 51.02");
  EXPECT_EQ(texts[Field::AbsoluteHumidity], " 8.92");
  EXPECT_EQ(texts[Field::MoistureContent], " 0.00749");
  EXPECT_EQ(texts[Field::BarometricPressure], "98.5 kPa");
  EXPECT_EQ(texts[Field::Velocity], " 0.0");
  // Every field from the control that shows it.
  const std::pair<Field, std::string> shown[] = {
      {Field::DryBulbCelsius, Text(ui->txtCelDry)},
      {Field::DryBulbKelvin, Text(ui->lblKelDry)},
      {Field::DryBulbFahrenheit, Text(ui->lblFarDry)},
      {Field::WetBulbCelsius, Text(ui->txtCelWet)},
      {Field::WetBulbKelvin, Text(ui->lblKelWet)},
      {Field::WetBulbFahrenheit, Text(ui->lblFarWet)},
      {Field::RelativeHumidity, Text(ui->lblHum)},
      {Field::Enthalpy, Text(ui->lblEnthalpy)},
      {Field::AbsoluteHumidity, Text(ui->lblMoisture)},
      {Field::MoistureContent, Text(ui->lblMoisturekg)},
      {Field::DewPoint, Text(ui->lblDew)},
      {Field::BarometricPressure, Text(ui->txtBar)},
      {Field::Velocity, Text(ui->lblVelocity)},
      {Field::VelocityPressure, Text(ui->lblVelPress)},
  };
  for (const auto& [field, text] : shown) {
    SCOPED_TRACE(output::Definition(field).csvColumn);
    EXPECT_EQ(texts[field], text);
  }
}

TEST_F(MenuCommandsTest, CopyCommandsPutTheirBlocksOnTheClipboard) {
  struct Case {
    QAction* action;
    // A plain function pointer, so each case names the block function whose output its action must
    // copy.
    std::string (*block)(const output::DisplayedTexts&);
  } cases[] = {
      {ui->mnupsych, &output::PsychBlock},
      {ui->mnuveloc, &output::VelocityBlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action->text().toStdString());
    // Without this, a command that copied nothing could pass on a text left from before.
    QGuiApplication::clipboard()->clear();
    c.action->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.block(window->displayedTexts()));
  }
}

TEST_F(MenuCommandsTest, PsychByItsAccessKey) {
  QGuiApplication::clipboard()->clear();
  // popup() returns at once, unlike exec(), so the test can go on to send the key.
  ui->mnucopy->popup(window->mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->mnucopy));
  QTest::keyClick(ui->mnucopy, Qt::Key_P);
  EXPECT_FALSE(ui->mnucopy->isVisible());
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            output::PsychBlock(window->displayedTexts()));
}

TEST_F(MenuCommandsTest, AboutRunsTheShellsHandlerAtOnce) {
  ui->mnuabout->trigger();  // no handler yet: nothing happens
  int shown = 0;
  window->setAboutHandler([&] { ++shown; });
  ui->mnuabout->trigger();
  // The count is read right after trigger(), so the handler must run inside it. One and not two
  // shows that the earlier trigger was not kept for later.
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace aerimon::ui::test
