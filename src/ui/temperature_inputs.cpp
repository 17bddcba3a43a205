// SPDX-License-Identifier: GPL-3.0-or-later
// The dry- and wet-bulb handlers. Each pair of twins runs one shared
// implementation over the controls of its own temperature; the bars are the
// temperatures, the text boxes and labels only show them.
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "psychro/entered_text.h"
#include "psychro/temperature_display.h"
#include "ui/frm_main.h"
#include "ui/result_label.h"

using aerimon::ui::ShowCaption;
using aerimon::ui::Utf8Of;

namespace {

std::int16_t Position(const QScrollBar* bar) { return static_cast<std::int16_t>(bar->value()); }

// Writes one temperature's three displays: the box and its two labels.
void ShowTemperature(QLineEdit* box, QLabel* kelvin, QLabel* fahrenheit,
                     const aerimon::psychro::TemperatureTexts& texts) {
  box->setText(QString::fromStdString(texts.celsius));
  ShowCaption(kelvin, texts.kelvin);
  ShowCaption(fahrenheit, texts.fahrenheit);
}

}  // namespace

frmMain::TemperatureControls frmMain::DryControls() const {
  return {hsbDry, txtCelDry, lblKelDry, lblFarDry, hsbWet};
}

frmMain::TemperatureControls frmMain::WetControls() const {
  return {hsbWet, txtCelWet, lblKelWet, lblFarWet, hsbDry};
}

void frmMain::KeepWetAtOrBelowDry(const TemperatureControls& t) {
  // The bar that moved wins: setting the other bar runs its change handler
  // to its end, inside setValue, before this handler goes on.
  if (hsbDry->value() < hsbWet->value()) t.other->setValue(t.bar->value());
}

void frmMain::TemperatureChange(const TemperatureControls& t) {
  ShowTemperature(t.box, t.kelvin, t.fahrenheit, aerimon::psychro::ChangeDisplay(Position(t.bar)));
  KeepWetAtOrBelowDry(t);
  CalcRH();
  CalcEnthalpy();
  CalcMoisture();
}

void frmMain::TemperatureScroll(const TemperatureControls& t) {
  ShowTemperature(t.box, t.kelvin, t.fahrenheit, aerimon::psychro::ScrollDisplay(Position(t.bar)));
  KeepWetAtOrBelowDry(t);
}

void frmMain::TemperatureKeyPress(const TemperatureControls& t, std::int16_t& KeyAscii) {
  if (KeyAscii != 13) return;
  const std::string normalised = aerimon::psychro::NormaliseTemperatureText(Utf8Of(t.box->text()));
  t.box->setText(QString::fromStdString(normalised));
  // A different value raises the bar's change handler here, which rewrites
  // the text; the same value raises nothing and the text stays as normalised.
  const int before = t.bar->value();
  const std::int16_t position = aerimon::psychro::TemperaturePositionFor(
      normalised, static_cast<std::int16_t>(t.bar->minimum()),
      static_cast<std::int16_t>(t.bar->maximum()));
  t.bar->setValue(position);
  if (t.bar->value() == before) {
    // A value beyond the range typed while the bar already stands at that
    // limit moves nothing; the box would go on showing the typed number
    // while every result, the copies and the report are for the limit. It
    // shows the bar's own value instead. A retyped value keeps its text.
    const std::string shown = aerimon::psychro::ChangeDisplay(position).celsius;
    if (QString::fromStdString(shown).trimmed() != QString::fromStdString(normalised)) {
      t.box->setText(QString::fromStdString(shown));
    }
  }
  KeyAscii = 0;
  CalcRH();
}

void frmMain::hsbDry_Change() { TemperatureChange(DryControls()); }
void frmMain::hsbWet_Change() { TemperatureChange(WetControls()); }
void frmMain::hsbDry_Scroll() { TemperatureScroll(DryControls()); }
void frmMain::hsbWet_Scroll() { TemperatureScroll(WetControls()); }
void frmMain::txtCelDry_KeyPress(std::int16_t& KeyAscii) { TemperatureKeyPress(DryControls(), KeyAscii); }
void frmMain::txtCelWet_KeyPress(std::int16_t& KeyAscii) { TemperatureKeyPress(WetControls(), KeyAscii); }
void frmMain::txtCelDry_GotFocus() { txtCelDry->setSelection(0, static_cast<int>(txtCelDry->text().size())); }
void frmMain::txtCelWet_GotFocus() { txtCelWet->setSelection(0, static_cast<int>(txtCelWet->text().size())); }
