// SPDX-License-Identifier: GPL-3.0-or-later
// The pressure box, its reset button and the velocity bar. The pressure box
// text is the pressure itself: the calculations read it afresh every run,
// confirmed with Enter or not.
#include <QLineEdit>

#include "common/number_to_text.h"
#include "psychro/entered_text.h"
#include "ui/frm_main.h"
#include "ui/result_label.h"

namespace {

constexpr double kStandardPressure = 101.325;  // kPa

}  // namespace

void frmMain::txtBar_KeyPress(std::int16_t& KeyAscii) {
  if (KeyAscii != 13) return;
  txtBar->setText(
      QString::fromStdString(aerimon::psychro::NormalisePressureText(aerimon::ui::Utf8Of(txtBar->text()))));
  KeyAscii = 0;
  CalcRH();
  CalcVelocityPressure();
  CalcEnthalpy();
  CalcMoisture();
}

void frmMain::txtBar_GotFocus() { txtBar->setSelection(0, static_cast<int>(txtBar->text().size())); }

void frmMain::cmdBarReset_Click() {
  txtBar->setText(QString::fromStdString(aerimon::NumberToText(kStandardPressure)));
  CalcRH();
  CalcEnthalpy();
  CalcMoisture();
  CalcVelocityPressure();
}

void frmMain::hsbVelocity_Change() { CalcVelocityPressure(); }
void frmMain::hsbVelocity_Scroll() { CalcVelocityPressure(); }
