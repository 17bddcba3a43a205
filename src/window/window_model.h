// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's behaviour, without a toolkit.
//
// The controls are the whole state of the program: the scroll bars hold the
// temperatures and the velocity, the pressure box holds the pressure as
// text, and the result labels hold the results as captions. The handlers,
// named <control>_<event>, keep the displays in step with the bars and run
// the calculation procedures, which read the controls each time they run and
// write their results into the captions and colour states of the labels.
// Later procedures read earlier results only from the captions (the
// relative humidity from lblHum), exactly as shown.
//
// Setting a bar's value raises that bar's change handler at once, nested in
// the setting call, and only when the value differs: so the handler that
// keeps the wet bulb at or below the dry bulb by setting the other bar runs
// that bar's change handler to its end before its own next step.
//
// A view shows the controls: it hands the user's actions to the model (a
// bar moved, a thumb dragged, a text edited, a key, the focus, a click) and
// is told of every value, text, selection, caption and colour state the
// model writes, at the moment it is written, so that it can show it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "fields/displayed_texts.h"
#include "window/engine.h"

namespace aerimon::window {

// The character code of the Enter key, as a text box's KeyPress handler
// gets it; a handler swallows a key by setting its code to 0.
inline constexpr std::int16_t kEnterKey = 13;

// The controls that hold a value, by their names.
enum class Control {
  hsbDry, hsbWet, hsbVelocity,
  txtCelDry, txtCelWet, txtBar,
  lblKelDry, lblFarDry, lblKelWet, lblFarWet,
  lblHum, lblEnthalpy, lblMoisture, lblMoisturekg, lblDew,
  lblVelocity, lblVelPress,
};
const char* NameOf(Control control);
// The control of that name (as the table of displayed values names it).
std::optional<Control> ControlNamed(std::string_view name);

// What of a control was written.
enum class Aspect { Value, Text, Selection, Caption, Colours };

class WindowModel;

// A horizontal scroll bar: a 16-bit value within its range.
class ScrollBar {
 public:
  ScrollBar(const ScrollBar&) = delete;
  ScrollBar& operator=(const ScrollBar&) = delete;

  std::int16_t Value() const { return value_; }
  std::int16_t Min() const { return min_; }
  std::int16_t Max() const { return max_; }
  std::int16_t SmallChange() const { return smallChange_; }  // an arrow
  std::int16_t LargeChange() const { return largeChange_; }  // a click in the trough
  bool Dragging() const { return dragging_; }

  // Sets the value, kept within the range; a value that differs from the
  // one held raises the change handler before this returns. A user's step
  // comes here as well as a value set by a handler.
  void SetValue(std::int16_t value);

  // The user's thumb drag: each move to a new position sets the value and
  // raises the scroll handler instead of the change handler; the end of a
  // drag that moved the value raises the change handler once, also when the
  // thumb was brought back to where it started.
  void BeginDrag();
  void DragTo(std::int16_t position);
  void EndDrag();

 private:
  friend class WindowModel;
  using Handler = void (WindowModel::*)();
  ScrollBar(WindowModel& form, Control control, std::int16_t min, std::int16_t max,
            std::int16_t value, Handler change, Handler scroll);
  std::int16_t Clamped(std::int16_t value) const;

  WindowModel& form_;
  const Control control_;
  const std::int16_t min_, max_;
  const std::int16_t smallChange_ = 1, largeChange_ = 10;
  std::int16_t value_;
  const Handler change_, scroll_;
  bool dragging_ = false;
  bool movedInDrag_ = false;
};

// A single-line text box: its text (UTF-8) and its selection, in characters.
class TextBox {
 public:
  TextBox(const TextBox&) = delete;
  TextBox& operator=(const TextBox&) = delete;

  const std::string& Text() const { return text_; }
  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }

  // The program writes the text.
  void SetText(std::string text);
  // The user's edit, which the view's box already shows: nothing is raised
  // (the boxes have no change handler) and nothing is shown back.
  void Edit(std::string text);
  void SetSelection(int start, int length);

 private:
  friend class WindowModel;
  TextBox(WindowModel& form, Control control, std::string text);

  WindowModel& form_;
  const Control control_;
  std::string text_;
  int selStart_ = 0, selLength_ = 0;
};

// A result label: its caption (UTF-8) and its colour state.
class Label {
 public:
  Label(const Label&) = delete;
  Label& operator=(const Label&) = delete;

  const std::string& Caption() const { return caption_; }
  Colours colours() const { return colours_; }

  void SetCaption(std::string caption);
  void SetColours(Colours colours);

 private:
  friend class WindowModel;
  Label(WindowModel& form, Control control);

  WindowModel& form_;
  const Control control_;
  std::string caption_;
  Colours colours_ = Colours::AsCreated;
};

class WindowModel {
 public:
  // The view's part: told of each write as it happens.
  using Listener = std::function<void(Control, Aspect)>;

  WindowModel();
  WindowModel(const WindowModel&) = delete;
  WindowModel& operator=(const WindowModel&) = delete;

  void SetListener(Listener listener) { listener_ = std::move(listener); }

  // The control of that name, or nullptr for a control of another kind.
  ScrollBar* BarNamed(Control control);
  TextBox* BoxNamed(Control control);
  Label* LabelNamed(Control control);
  const TextBox* BoxNamed(Control control) const;
  const Label* LabelNamed(Control control) const;

  // The controls, as the window creates them: the bars at 20.0 and 14.0 °C
  // and 0.0 m/s, the pressure "101.325", the °C boxes and every result
  // label empty and neutral.
  ScrollBar hsbDry, hsbWet, hsbVelocity;  // tenths of °C, of m/s
  TextBox txtCelDry, txtCelWet, txtBar;
  Label lblKelDry, lblFarDry, lblKelWet, lblFarWet;
  Label lblHum, lblEnthalpy, lblMoisture, lblMoisturekg, lblDew;
  Label lblVelocity, lblVelPress;

  // Fills every display from the stored inputs, as the program does before
  // it first shows its window: hsbWet_Change, hsbDry_Change, then
  // CalcVelocityPressure.
  void FillDisplays();

  // Temperature inputs.
  void hsbDry_Change();
  void hsbWet_Change();
  void hsbDry_Scroll();
  void hsbWet_Scroll();
  void txtCelDry_KeyPress(std::int16_t& KeyAscii);
  void txtCelWet_KeyPress(std::int16_t& KeyAscii);
  void txtCelDry_GotFocus();
  void txtCelWet_GotFocus();

  // Pressure and velocity inputs.
  void txtBar_KeyPress(std::int16_t& KeyAscii);
  void txtBar_GotFocus();
  void cmdBarReset_Click();
  void hsbVelocity_Change();
  void hsbVelocity_Scroll();

  // Every text the copies and the report take, as the controls hold it now:
  // each field of the table of displayed values from the control it names.
  output::DisplayedTexts displayedTexts() const;

 private:
  friend class ScrollBar;
  friend class TextBox;
  friend class Label;

  // The controls of one temperature; the twin handlers share one
  // implementation over this.
  struct TemperatureControls {
    ScrollBar& bar;
    TextBox& box;
    Label& kelvin;
    Label& fahrenheit;
    ScrollBar& other;  // the bar the wet <= dry rule sets
  };
  TemperatureControls Dry() { return {hsbDry, txtCelDry, lblKelDry, lblFarDry, hsbWet}; }
  TemperatureControls Wet() { return {hsbWet, txtCelWet, lblKelWet, lblFarWet, hsbDry}; }
  void TemperatureChange(const TemperatureControls& t);
  void TemperatureScroll(const TemperatureControls& t);
  void TemperatureKeyPress(const TemperatureControls& t, std::int16_t& KeyAscii);
  void KeepWetAtOrBelowDry(const TemperatureControls& t);
  static void ShowTemperature(const TemperatureControls& t, engine::TemperatureShown&& shown);
  static void SelectAll(TextBox& box);

  // The calculation procedures.
  void CalcRH();
  void CalcEnthalpy();
  void CalcMoisture();
  void CalcVelocityPressure();

  void Shown(Control control, Aspect aspect) const {
    if (listener_) listener_(control, aspect);
  }

  Listener listener_;
};

}  // namespace aerimon::window
