// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_model.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace aerimon::window {

const char* NameOf(Control control) {
  switch (control) {
    case Control::hsbDry: return "hsbDry";
    case Control::hsbWet: return "hsbWet";
    case Control::hsbVelocity: return "hsbVelocity";
    case Control::txtCelDry: return "txtCelDry";
    case Control::txtCelWet: return "txtCelWet";
    case Control::txtBar: return "txtBar";
    case Control::lblKelDry: return "lblKelDry";
    case Control::lblFarDry: return "lblFarDry";
    case Control::lblKelWet: return "lblKelWet";
    case Control::lblFarWet: return "lblFarWet";
    case Control::lblHum: return "lblHum";
    case Control::lblEnthalpy: return "lblEnthalpy";
    case Control::lblMoisture: return "lblMoisture";
    case Control::lblMoisturekg: return "lblMoisturekg";
    case Control::lblDew: return "lblDew";
    case Control::lblVelocity: return "lblVelocity";
    case Control::lblVelPress: return "lblVelPress";
  }
  return "?";
}

std::optional<Control> ControlNamed(std::string_view name) {
  for (int i = 0; i <= static_cast<int>(Control::lblVelPress); ++i) {
    const auto control = static_cast<Control>(i);
    if (name == NameOf(control)) return control;
  }
  return std::nullopt;
}

// ---- the controls -----------------------------------------------------------

ScrollBar::ScrollBar(WindowModel& form, Control control, std::int16_t min, std::int16_t max,
                     std::int16_t value, Handler change, Handler scroll)
    : form_(form), control_(control), min_(min), max_(max), value_(value), change_(change),
      scroll_(scroll) {}

std::int16_t ScrollBar::Clamped(std::int16_t value) const { return std::clamp(value, min_, max_); }

void ScrollBar::SetValue(std::int16_t value) {
  value = Clamped(value);
  if (value == value_) return;
  value_ = value;
  form_.Shown(control_, Aspect::Value);
  (form_.*change_)();
}

void ScrollBar::BeginDrag() {
  dragging_ = true;
  movedInDrag_ = false;
}

void ScrollBar::DragTo(std::int16_t position) {
  if (!dragging_) BeginDrag();
  position = Clamped(position);
  if (position == value_) return;
  value_ = position;
  movedInDrag_ = true;
  form_.Shown(control_, Aspect::Value);
  (form_.*scroll_)();
}

void ScrollBar::EndDrag() {
  const bool moved = dragging_ && movedInDrag_;
  dragging_ = false;
  movedInDrag_ = false;
  if (moved) (form_.*change_)();
}

TextBox::TextBox(WindowModel& form, Control control, std::string text)
    : form_(form), control_(control), text_(std::move(text)) {}

void TextBox::SetText(std::string text) {
  text_ = std::move(text);
  form_.Shown(control_, Aspect::Text);
}

void TextBox::Edit(std::string text) { text_ = std::move(text); }

void TextBox::SetSelection(int start, int length) {
  selStart_ = start;
  selLength_ = length;
  form_.Shown(control_, Aspect::Selection);
}

Label::Label(WindowModel& form, Control control) : form_(form), control_(control) {}

void Label::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  form_.Shown(control_, Aspect::Caption);
}

void Label::SetColours(Colours colours) {
  colours_ = colours;
  form_.Shown(control_, Aspect::Colours);
}

// ---- the window ---------------------------------------------------------------

WindowModel::WindowModel()
    : hsbDry(*this, Control::hsbDry, 0, 600, 200, &WindowModel::hsbDry_Change,
             &WindowModel::hsbDry_Scroll),
      hsbWet(*this, Control::hsbWet, 0, 600, 140, &WindowModel::hsbWet_Change,
             &WindowModel::hsbWet_Scroll),
      hsbVelocity(*this, Control::hsbVelocity, 0, 400, 0, &WindowModel::hsbVelocity_Change,
                  &WindowModel::hsbVelocity_Scroll),
      txtCelDry(*this, Control::txtCelDry, ""),
      txtCelWet(*this, Control::txtCelWet, ""),
      txtBar(*this, Control::txtBar, "101.325"),
      lblKelDry(*this, Control::lblKelDry),
      lblFarDry(*this, Control::lblFarDry),
      lblKelWet(*this, Control::lblKelWet),
      lblFarWet(*this, Control::lblFarWet),
      lblHum(*this, Control::lblHum),
      lblEnthalpy(*this, Control::lblEnthalpy),
      lblMoisture(*this, Control::lblMoisture),
      lblMoisturekg(*this, Control::lblMoisturekg),
      lblDew(*this, Control::lblDew),
      lblVelocity(*this, Control::lblVelocity),
      lblVelPress(*this, Control::lblVelPress) {}

ScrollBar* WindowModel::BarNamed(Control control) {
  switch (control) {
    case Control::hsbDry: return &hsbDry;
    case Control::hsbWet: return &hsbWet;
    case Control::hsbVelocity: return &hsbVelocity;
    default: return nullptr;
  }
}

TextBox* WindowModel::BoxNamed(Control control) {
  return const_cast<TextBox*>(std::as_const(*this).BoxNamed(control));
}

const TextBox* WindowModel::BoxNamed(Control control) const {
  switch (control) {
    case Control::txtCelDry: return &txtCelDry;
    case Control::txtCelWet: return &txtCelWet;
    case Control::txtBar: return &txtBar;
    default: return nullptr;
  }
}

Label* WindowModel::LabelNamed(Control control) {
  return const_cast<Label*>(std::as_const(*this).LabelNamed(control));
}

const Label* WindowModel::LabelNamed(Control control) const {
  switch (control) {
    case Control::lblKelDry: return &lblKelDry;
    case Control::lblFarDry: return &lblFarDry;
    case Control::lblKelWet: return &lblKelWet;
    case Control::lblFarWet: return &lblFarWet;
    case Control::lblHum: return &lblHum;
    case Control::lblEnthalpy: return &lblEnthalpy;
    case Control::lblMoisture: return &lblMoisture;
    case Control::lblMoisturekg: return &lblMoisturekg;
    case Control::lblDew: return &lblDew;
    case Control::lblVelocity: return &lblVelocity;
    case Control::lblVelPress: return &lblVelPress;
    default: return nullptr;
  }
}

void WindowModel::FillDisplays() {
  hsbWet_Change();
  hsbDry_Change();
  CalcVelocityPressure();
}

// ---- temperature inputs -------------------------------------------------------
// The bars are the temperatures; the boxes and labels only show them.

void WindowModel::ShowTemperature(const TemperatureControls& t, engine::TemperatureShown&& shown) {
  t.box.SetText(std::move(shown.celsius));
  t.kelvin.SetCaption(std::move(shown.kelvin));
  t.fahrenheit.SetCaption(std::move(shown.fahrenheit));
}

void WindowModel::KeepWetAtOrBelowDry(const TemperatureControls& t) {
  // The bar that moved wins: setting the other bar runs its change handler
  // to its end before this handler goes on.
  if (hsbDry.Value() < hsbWet.Value()) t.other.SetValue(t.bar.Value());
}

void WindowModel::TemperatureChange(const TemperatureControls& t) {
  ShowTemperature(t, engine::ChangeDisplay(t.bar.Value()));
  KeepWetAtOrBelowDry(t);
  CalcRH();
  CalcEnthalpy();
  CalcMoisture();
}

void WindowModel::TemperatureScroll(const TemperatureControls& t) {
  ShowTemperature(t, engine::ScrollDisplay(t.bar.Value()));
  KeepWetAtOrBelowDry(t);
}

void WindowModel::TemperatureKeyPress(const TemperatureControls& t, std::int16_t& KeyAscii) {
  if (KeyAscii != kEnterKey) return;
  const std::string normalised = engine::NormalisedTemperature(t.box.Text());
  t.box.SetText(normalised);
  // A different value raises the bar's change handler here, which rewrites
  // the text; the same value raises nothing and the text stays as normalised.
  const std::int16_t before = t.bar.Value();
  const std::int16_t position = engine::TemperaturePosition(normalised, t.bar.Min(), t.bar.Max());
  t.bar.SetValue(position);
  if (t.bar.Value() == before) {
    // A value beyond the range typed while the bar already stands at that
    // limit moves nothing; the box would go on showing the typed number
    // while every result, the copies and the report are for the limit. It
    // shows the bar's own value instead. A retyped value keeps its text.
    std::string shown = engine::ChangeDisplay(position).celsius;
    const std::size_t first = std::min(shown.find_first_not_of(' '), shown.size());
    if (std::string_view(shown).substr(first) != normalised) t.box.SetText(std::move(shown));
  }
  KeyAscii = 0;
  CalcRH();
}

void WindowModel::SelectAll(TextBox& box) {
  // In characters: the UTF-8 bytes that start one.
  const auto characters = std::count_if(box.Text().begin(), box.Text().end(),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  box.SetSelection(0, static_cast<int>(characters));
}

void WindowModel::hsbDry_Change() { TemperatureChange(Dry()); }
void WindowModel::hsbWet_Change() { TemperatureChange(Wet()); }
void WindowModel::hsbDry_Scroll() { TemperatureScroll(Dry()); }
void WindowModel::hsbWet_Scroll() { TemperatureScroll(Wet()); }
void WindowModel::txtCelDry_KeyPress(std::int16_t& KeyAscii) { TemperatureKeyPress(Dry(), KeyAscii); }
void WindowModel::txtCelWet_KeyPress(std::int16_t& KeyAscii) { TemperatureKeyPress(Wet(), KeyAscii); }
void WindowModel::txtCelDry_GotFocus() { SelectAll(txtCelDry); }
void WindowModel::txtCelWet_GotFocus() { SelectAll(txtCelWet); }

// ---- pressure and velocity inputs -----------------------------------------------
// The pressure box text is the pressure itself: the calculations read it
// afresh every run, confirmed with Enter or not.

void WindowModel::txtBar_KeyPress(std::int16_t& KeyAscii) {
  if (KeyAscii != kEnterKey) return;
  txtBar.SetText(engine::NormalisedPressure(txtBar.Text()));
  KeyAscii = 0;
  CalcRH();
  CalcVelocityPressure();
  CalcEnthalpy();
  CalcMoisture();
}

void WindowModel::txtBar_GotFocus() { SelectAll(txtBar); }

void WindowModel::cmdBarReset_Click() {
  txtBar.SetText(engine::StandardPressureText());
  CalcRH();
  CalcEnthalpy();
  CalcMoisture();
  CalcVelocityPressure();
}

void WindowModel::hsbVelocity_Change() { CalcVelocityPressure(); }
void WindowModel::hsbVelocity_Scroll() { CalcVelocityPressure(); }

// ---- the calculation procedures ---------------------------------------------------
// Each reads its inputs off the controls and writes its results back, the
// colour state before the caption.

namespace {

void Show(Label& label, engine::LabelShown&& shown) {
  label.SetColours(shown.colours);
  label.SetCaption(std::move(shown.caption));
}

}  // namespace

void WindowModel::CalcRH() {
  Show(lblHum, engine::RelativeHumidity(hsbWet.Value(), hsbDry.Value(), txtBar.Text()));
}

void WindowModel::CalcEnthalpy() {
  lblEnthalpy.SetCaption(engine::Enthalpy(hsbDry.Value(), lblHum.Caption()));
}

void WindowModel::CalcMoisture() {
  engine::MoistureShown shown = engine::Moisture(hsbDry.Value(), txtBar.Text(), lblHum.Caption());
  Show(lblDew, std::move(shown.dewPoint));
  Show(lblMoisture, std::move(shown.absoluteHumidity));
  Show(lblMoisturekg, std::move(shown.moistureContent));
}

void WindowModel::CalcVelocityPressure() {
  engine::VelocityShown shown =
      engine::VelocityPressure(hsbVelocity.Value(), hsbDry.Value(), txtBar.Text());
  lblVelocity.SetCaption(std::move(shown.velocity));
  lblVelPress.SetCaption(std::move(shown.velocityPressure));
}

// ---- what the copies and the report take ----------------------------------------

output::DisplayedTexts WindowModel::displayedTexts() const {
  return output::ReadDisplayedTexts([this](const output::FieldDefinition& field) -> std::string {
    const std::optional<Control> control = ControlNamed(field.control);
    if (!control) return {};
    if (field.kind == output::ControlKind::TextBox) {
      const TextBox* box = BoxNamed(*control);
      return box != nullptr ? box->Text() : std::string();
    }
    const Label* label = LabelNamed(*control);
    return label != nullptr ? label->Caption() : std::string();
  });
}

}  // namespace aerimon::window
