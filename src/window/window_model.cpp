// SPDX-License-Identifier: GPL-3.0-or-later
// The window model: its controls built from the window definition, the
// dispatch of the user's actions to the handlers of each control's kind,
// the handlers, and the calculation procedures.
#include "window/window_model.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace aerimon::window {

// ---- the controls -----------------------------------------------------------

ScrollBar::ScrollBar(WindowModel& form, const ControlRow& row, Handler change, Handler scroll)
    : form_(form), control_(row.control), min_(row.bar.range.minimum), max_(row.bar.range.maximum),
      value_(static_cast<std::int16_t>(row.bar.value)), change_(change), scroll_(scroll) {}

std::int16_t ScrollBar::Clamped(int value) const {
  return static_cast<std::int16_t>(std::clamp<int>(value, min_, max_));
}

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

void ScrollBar::Wheel(int up, int left, bool byPage) {
  const bool sideways = std::abs(static_cast<long long>(left)) > std::abs(static_cast<long long>(up));
  if (!sideways && left != 0) return;
  // A notch is 120; the turn is kept far below any overflow, and the
  // remainder kept is below one step.
  constexpr int kNotch = 120;
  constexpr int kStepsPerNotch = 3;
  const int turn = std::clamp(sideways ? left : up, -1000 * kNotch, 1000 * kNotch);
  int steps = 0;
  if (byPage) {
    steps = turn * largeChange_ / kNotch;
    wheelTurn_ = 0;
  } else {
    // A turn the other way starts afresh.
    if ((wheelTurn_ < 0 && turn > 0) || (wheelTurn_ > 0 && turn < 0)) wheelTurn_ = 0;
    wheelTurn_ += turn * kStepsPerNotch * smallChange_;
    steps = wheelTurn_ / kNotch;
    wheelTurn_ -= steps * kNotch;
    if (steps == 0) {
      // Short of a step: kept while the bar can still move that way.
      const bool canMove = wheelTurn_ > 0 ? value_ < max_ : value_ > min_;
      if (!canMove) wheelTurn_ = 0;
      return;
    }
  }
  steps = std::clamp<int>(steps, -largeChange_, largeChange_);
  const std::int16_t before = value_;
  SetValue(Clamped(value_ + steps));
  if (value_ == before) wheelTurn_ = 0;
}

TextBox::TextBox(WindowModel& form, const ControlRow& row)
    : form_(form), control_(row.control), text_(row.text) {}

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

Label::Label(WindowModel& form, const ControlRow& row) : form_(form), control_(row.control) {}

void Label::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  form_.Shown(control_, Aspect::Caption);
}

void Label::SetColours(Colours colours) {
  colours_ = colours;
  form_.Shown(control_, Aspect::Colours);
}

// ---- the window ---------------------------------------------------------------

// Each control's member built from its row, with its kind's handlers.
#define AERIMON_MODEL_INIT(name, kind, ...) AERIMON_MODEL_INIT_##kind(name)
#define AERIMON_MODEL_INIT_ScrollBar(name) \
  name(*this, RowOf(Control::name), &WindowModel::name##_Change, &WindowModel::name##_Scroll),
#define AERIMON_MODEL_INIT_TextBox(name) name(*this, RowOf(Control::name)),
#define AERIMON_MODEL_INIT_ResultLabel(name) name(*this, RowOf(Control::name)),
#define AERIMON_MODEL_INIT_Caption(name)
#define AERIMON_MODEL_INIT_CentredCaption(name)
#define AERIMON_MODEL_INIT_PlainCaption(name)
#define AERIMON_MODEL_INIT_Button(name)

WindowModel::WindowModel() : AERIMON_CONTROLS(AERIMON_MODEL_INIT) listener_() {}

namespace {

// Each control's member and handlers, by the control's place in the table.
struct Slot {
  ScrollBar WindowModel::*bar = nullptr;
  TextBox WindowModel::*box = nullptr;
  Label WindowModel::*label = nullptr;
  void (WindowModel::*keyPress)(std::int16_t&) = nullptr;
  void (WindowModel::*gotFocus)() = nullptr;
  void (WindowModel::*click)() = nullptr;
};

#define AERIMON_MODEL_SLOT(name, kind, ...) AERIMON_MODEL_SLOT_##kind(name),
#define AERIMON_MODEL_SLOT_ScrollBar(name) Slot{.bar = &WindowModel::name}
#define AERIMON_MODEL_SLOT_TextBox(name)                                         \
  Slot{.box = &WindowModel::name, .keyPress = &WindowModel::name##_KeyPress, \
       .gotFocus = &WindowModel::name##_GotFocus}
#define AERIMON_MODEL_SLOT_ResultLabel(name) Slot{.label = &WindowModel::name}
#define AERIMON_MODEL_SLOT_Caption(name) Slot{}
#define AERIMON_MODEL_SLOT_CentredCaption(name) Slot{}
#define AERIMON_MODEL_SLOT_PlainCaption(name) Slot{}
#define AERIMON_MODEL_SLOT_Button(name) Slot{.click = &WindowModel::name##_Click}

constexpr Slot kSlots[] = {AERIMON_CONTROLS(AERIMON_MODEL_SLOT)};
static_assert(std::size(kSlots) == kControlCount);

const Slot& SlotOf(Control control) { return kSlots[Index(control)]; }

}  // namespace

ScrollBar* WindowModel::BarNamed(Control control) {
  return const_cast<ScrollBar*>(std::as_const(*this).BarNamed(control));
}
TextBox* WindowModel::BoxNamed(Control control) {
  return const_cast<TextBox*>(std::as_const(*this).BoxNamed(control));
}
Label* WindowModel::LabelNamed(Control control) {
  return const_cast<Label*>(std::as_const(*this).LabelNamed(control));
}

const ScrollBar* WindowModel::BarNamed(Control control) const {
  const auto member = SlotOf(control).bar;
  return member != nullptr ? &(this->*member) : nullptr;
}
const TextBox* WindowModel::BoxNamed(Control control) const {
  const auto member = SlotOf(control).box;
  return member != nullptr ? &(this->*member) : nullptr;
}
const Label* WindowModel::LabelNamed(Control control) const {
  const auto member = SlotOf(control).label;
  return member != nullptr ? &(this->*member) : nullptr;
}

int WindowModel::Handle(const Event& event) {
  const Slot& slot = SlotOf(event.control);
  ScrollBar* bar = BarNamed(event.control);
  // Far beyond any bar's range either way; the bar keeps its own.
  const auto position = static_cast<std::int16_t>(std::clamp(event.value, INT16_MIN, INT16_MAX));
  switch (event.kind) {
    case EventKind::Change:
      if (bar != nullptr && bar->Dragging()) {
        bar->DragTo(position);
        bar->EndDrag();
      } else if (bar != nullptr) {
        bar->SetValue(position);
      } else if (TextBox* box = BoxNamed(event.control)) {
        box->Edit(std::string(event.text));
      }
      return 0;
    case EventKind::Scroll:
      if (bar != nullptr) bar->DragTo(position);
      return 0;
    case EventKind::Wheel:
      if (bar != nullptr) bar->Wheel(event.value, event.across, event.byPage);
      return 0;
    case EventKind::KeyPress: {
      std::int16_t key = position;
      if (slot.keyPress != nullptr) (this->*slot.keyPress)(key);
      return key;
    }
    case EventKind::GotFocus:
      if (slot.gotFocus != nullptr) (this->*slot.gotFocus)();
      return 0;
    case EventKind::Click:
      if (slot.click != nullptr) (this->*slot.click)();
      return 0;
  }
  return 0;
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
  Show(Showing(output::Field::RelativeHumidity),
       engine::RelativeHumidity(hsbWet.Value(), hsbDry.Value(), txtBar.Text()));
}

// The relative humidity reaches the later procedures only as its label
// shows it (rounded to two decimals, "< 0" for none).
const std::string& WindowModel::HumidityCaption() {
  return Showing(output::Field::RelativeHumidity).Caption();
}

void WindowModel::CalcEnthalpy() {
  Showing(output::Field::Enthalpy).SetCaption(engine::Enthalpy(hsbDry.Value(), HumidityCaption()));
}

void WindowModel::CalcMoisture() {
  engine::MoistureShown shown = engine::Moisture(hsbDry.Value(), txtBar.Text(), HumidityCaption());
  Show(Showing(output::Field::DewPoint), std::move(shown.dewPoint));
  Show(Showing(output::Field::AbsoluteHumidity), std::move(shown.absoluteHumidity));
  Show(Showing(output::Field::MoistureContent), std::move(shown.moistureContent));
}

void WindowModel::CalcVelocityPressure() {
  engine::VelocityShown shown =
      engine::VelocityPressure(hsbVelocity.Value(), hsbDry.Value(), txtBar.Text());
  Showing(output::Field::Velocity).SetCaption(std::move(shown.velocity));
  Showing(output::Field::VelocityPressure).SetCaption(std::move(shown.velocityPressure));
}

// ---- what the copies and the report take ----------------------------------------

output::DisplayedTexts WindowModel::displayedTexts() const {
  return output::ReadDisplayedTexts([this](const output::FieldDefinition& field) -> std::string {
    const Control control = ShowingField(field.field);
    if (const TextBox* box = BoxNamed(control)) return box->Text();
    return LabelNamed(control)->Caption();
  });
}

}  // namespace aerimon::window
