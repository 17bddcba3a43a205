// SPDX-License-Identifier: GPL-3.0-or-later
// Any text confirmed in any box leaves the window working and every display
// well formed and consistent with the engine.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "display/entered_text.h"
#include "window_fixture.h"

namespace aerimon::ui::test {
namespace {

// Puts awkward texts, such as broken numbers, numbers beyond the double range and foreign scripts,
// into the temperature and pressure boxes and confirms them with Return. After each one the bars,
// results and captions are compared with a state computed afresh from the bar positions and the
// pressure text. The bars are not put back between texts, so a case starts from where the last one
// left them, while the pressure is reset after each text.
struct BadText {
  const char* what;
  QString text;
  bool pasted;  // characters a key click cannot give (tabs, control codes)
};

std::vector<BadText> BadTexts() {
  return {
      {"letters", "xyz", false},
      {"other scripts", QString::fromUtf8("温度٣٤ΔΩ😀"), false},
      {"control characters", QString::fromUtf8("1\t2\x01\x1b\x7f\n3"), true},
      {"a thousand digits", QString(1000, QLatin1Char('9')), false},
      {"a thousand digits after the point", "0." + QString(1000, QLatin1Char('7')), false},
      {"beyond the double range", "1e400", false},
      {"negative beyond the range", "-1e400", false},
      {"below the smallest double", "1e-400", false},
      {"lone minus", "-", false},
      {"lone plus", "+", false},
      {"lone point", ".", false},
      {"sign and point", "-.", false},
      {"exponent without digits", "1e", false},
      {"exponent first", "e5", false},
      {"blanks", "   ", false},
      {"words for numbers", "NaN inf", false},
      {"hexadecimal", "0x1F", false},
      {"decimal comma", "1,5", false},
  };
}

// " 51.02", "- 1.16", " 293.2", "< 0", " *******"
const QRegularExpression kWellFormedCaption(QStringLiteral(R"(^(-? \d+\.\d+|< 0| \*{7})$)"));

class BadInputTest : public WindowTest {
 protected:
  // Beyond the caption's form, each label must be in a known display state, and the wet bar must
  // not stand above the dry one. The pattern wants the sign or blank first and a digit before the
  // point: " 51.02" and "- 1.16" match, while "51.02", " .5", "nan" and "1e+300" do not.
  void ExpectWellFormed() {
    for (QLabel* label : {ui->lblKelDry, ui->lblFarDry, ui->lblKelWet, ui->lblFarWet,
                          ui->lblHum, ui->lblEnthalpy, ui->lblMoisture,
                          ui->lblMoisturekg, ui->lblDew, ui->lblVelocity,
                          ui->lblVelPress}) {
      EXPECT_TRUE(kWellFormedCaption.match(label->text()).hasMatch())
          << label->objectName().toStdString() << " shows \"" << Text(label) << '"';
      EXPECT_TRUE(ShownState(label).has_value()) << label->objectName().toStdString();
    }
    EXPECT_LE(ui->hsbWet->value(), ui->hsbDry->value());
  }
};

TEST_F(BadInputTest, AnyTextConfirmedInAnyBox) {
  ui->hsbVelocity->setValue(150);
  for (const BadText& bad : BadTexts()) {
    for (QLineEdit* box : {ui->txtCelDry, ui->txtCelWet, ui->txtBar}) {
      SCOPED_TRACE(std::string(bad.what) + " in " + box->objectName().toStdString());
      if (bad.pasted) {
        Type(box, QString());
        // insert() replaces a selection and otherwise adds at the cursor, so the assertion below
        // holds only if nothing of the old text is left.
        box->insert(bad.text);
        ASSERT_EQ(box->text(), bad.text);
      } else {
        Type(box, bad.text);
        ASSERT_EQ(box->text(), bad.text) << "nothing is filtered or cut short";
      }
      // Taken before Return, because confirming may rewrite the box.
      const std::string typed = Text(box);
      QTest::keyClick(box, Qt::Key_Return);

      if (box == ui->txtBar) {
        EXPECT_EQ(Text(box), display::NormalisePressureText(typed));
        const display::StateTexts expected = StateFor(ui->hsbDry->value(),
                                                      ui->hsbWet->value(), 150, Text(box));
        ExpectPsychResults(*window, expected);
        // Velocity is compared only for the pressure box: the temperature handlers do not
        // recompute it, so after them it may belong to an earlier dry bulb.
        EXPECT_EQ(ShownVelocity(*window), expected.velocity);
      } else {
        const std::string normalised = display::NormaliseTemperatureText(typed);
        const int position = display::TemperaturePositionFor(normalised, 0, 600);
        // Only the entered box's own bar has a known position; the other may have been pushed or
        // pulled along, so the results below use both bars as they now stand.
        EXPECT_EQ((box == ui->txtCelDry ? ui->hsbDry : ui->hsbWet)->value(), position);
        ExpectPsychResults(*window, StateFor(ui->hsbDry->value(), ui->hsbWet->value(), 150,
                                             Text(ui->txtBar)));
      }
      ExpectWellFormed();
    }
    // Back to the standard pressure for the next text; the window still
    // answers an ordinary input.
    QTest::mouseClick(ui->cmdBarReset, Qt::LeftButton);
    // At 600 the step moves nothing, and the results are then those the reset computed.
    ui->hsbDry->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ExpectPsychResults(*window, StateFor(ui->hsbDry->value(), ui->hsbWet->value(), 150,
                                         "101.325"));
  }
}

TEST_F(BadInputTest, ExtremePressuresKeepEveryDisplayWellFormed) {
  ui->hsbVelocity->setValue(400);
  for (const char* pressure : {"0", "-101.325", "1e-300", "1e300", "-1e300", "1e400", "0.000001"}) {
    for (int dry : {0, 200, 600}) {
      SCOPED_TRACE(std::string(pressure) + " at " + std::to_string(dry));
      ui->hsbDry->setValue(dry);
      // Half the dry position is never above it, so this pushes nothing and both bars stay where
      // they were put.
      ui->hsbWet->setValue(dry / 2);
      Enter(ui->txtBar, pressure);
      ExpectAllDisplays(*window, StateFor(dry, dry / 2, 400, Text(ui->txtBar)));
      ExpectWellFormed();
    }
  }
}

}  // namespace
}  // namespace aerimon::ui::test
