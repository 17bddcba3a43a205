// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation procedures: each reads its inputs off the controls, asks
// the engine for the texts and colour states, and writes them back. Later
// procedures take the relative humidity from lblHum's caption, as shown.
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "psychro/enthalpy.h"
#include "psychro/moisture.h"
#include "psychro/relative_humidity.h"
#include "psychro/velocity_pressure.h"
#include "ui/frm_main.h"
#include "ui/result_label.h"

using aerimon::ui::ShowCaption;
using aerimon::ui::ShowLabelText;
using aerimon::ui::Utf8Of;

namespace {

std::int16_t Position(const QScrollBar* bar) { return static_cast<std::int16_t>(bar->value()); }

}  // namespace

void frmMain::CalcRH() {
  ShowLabelText(lblHum, aerimon::psychro::CalcRH(Position(hsbWet), Position(hsbDry), Utf8Of(txtBar->text())));
}

void frmMain::CalcEnthalpy() {
  ShowCaption(lblEnthalpy, aerimon::psychro::CalcEnthalpy(Position(hsbDry), Utf8Of(lblHum->text())));
}

void frmMain::CalcMoisture() {
  const aerimon::psychro::MoistureTexts texts = aerimon::psychro::CalcMoisture(
      Position(hsbDry), Utf8Of(txtBar->text()), Utf8Of(lblHum->text()));
  ShowLabelText(lblDew, texts.dewPoint);
  ShowLabelText(lblMoisture, texts.absoluteHumidity);
  ShowLabelText(lblMoisturekg, texts.moistureContent);
}

void frmMain::CalcVelocityPressure() {
  const aerimon::psychro::VelocityTexts texts = aerimon::psychro::CalcVelocityPressure(
      Position(hsbVelocity), Position(hsbDry), Utf8Of(txtBar->text()));
  ShowCaption(lblVelocity, texts.velocity);
  ShowCaption(lblVelPress, texts.velocityPressure);
}
