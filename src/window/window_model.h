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
// relative humidity from its label), exactly as shown.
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
#include "window/definition.h"
#include "window/engine.h"

namespace aerimon::window {

// The character code of the Enter key, as a text box's KeyPress handler
// gets it; a handler swallows a key by setting its code to 0.
inline constexpr std::int16_t kEnterKey = 13;

// What of a control was written.
enum class Aspect { Value, Text, Selection, Caption, Colours };

// A user's action on a control, as a view hands it over.
//   Change    a bar's new value after a step (an arrow, a click in the
//             trough, a key) or at the end of a thumb drag; a text box's
//             text as the user has edited it (it has no handler: the text
//             is taken, nothing runs)
//   Scroll    the thumb dragged to a new value
//   Wheel     the mouse wheel turned over a bar
//   KeyPress  a character key in a text box, with its code
//   GotFocus  the focus came into a text box
//   Click     the button pressed
// An event of a kind the control does not take does nothing.
struct Event {
  Control control;
  EventKind kind;
  // Change, Scroll: the bar's value; KeyPress: the key code; Wheel: the
  // wheel's turn away from the user, 120 a notch.
  int value = 0;
  std::string_view text = {};  // Change of a text box, UTF-8
  // Wheel: a sideways wheel's turn to the left, 120 a notch, and whether
  // Shift or Ctrl was held (a page a notch).
  int across = 0;
  bool byPage = false;
};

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

  // The mouse wheel, 120 a notch: turned away from the user (`up`) or, on
  // a sideways wheel, to the left (`left`), it raises the value; a turn
  // both ways at once (a touchpad's diagonal) is none. A notch steps the
  // small change three times, as one new value (the change handler runs
  // once); a turn short of a step is kept until the wheel turns on the
  // same way, and one turn moves the bar by at most its large change. With
  // `byPage` a notch is the large change. At a limit nothing is kept.
  void Wheel(int up, int left, bool byPage);

 private:
  friend class WindowModel;
  using Handler = void (WindowModel::*)();
  ScrollBar(WindowModel& form, const ControlRow& row, Handler change, Handler scroll);
  std::int16_t Clamped(int value) const;

  WindowModel& form_;
  const Control control_;
  const std::int16_t min_, max_;
  const std::int16_t smallChange_ = 1, largeChange_ = 10;
  std::int16_t value_;
  const Handler change_, scroll_;
  bool dragging_ = false;
  bool movedInDrag_ = false;
  int wheelTurn_ = 0;  // a turn short of a step, in 120ths of a step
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
  TextBox(WindowModel& form, const ControlRow& row);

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
  Label(WindowModel& form, const ControlRow& row);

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

  // A user's action, handed to the control's handlers as the window
  // dispatches it. Gives the key code as a KeyPress handler left it (0: the
  // key is swallowed), and 0 for every other event.
  int Handle(const Event& event);

  // The control as the model holds it, or nullptr for a control of another kind.
  ScrollBar* BarNamed(Control control);
  TextBox* BoxNamed(Control control);
  Label* LabelNamed(Control control);
  const ScrollBar* BarNamed(Control control) const;
  const TextBox* BoxNamed(Control control) const;
  const Label* LabelNamed(Control control) const;

  // The controls that hold a value, one member each by its name (the
  // window definition's scroll bars, text boxes and result labels), as the
  // window creates them: the bars at 20.0 and 14.0 °C and 0.0 m/s, the
  // pressure "101.325", the °C boxes and every result label empty and
  // neutral. The fixed captions and the button hold nothing.
#define AERIMON_MODEL_MEMBER(name, kind, ...) AERIMON_MODEL_MEMBER_##kind(name)
#define AERIMON_MODEL_MEMBER_ScrollBar(name) ScrollBar name;  // tenths of its unit
#define AERIMON_MODEL_MEMBER_TextBox(name) TextBox name;
#define AERIMON_MODEL_MEMBER_ResultLabel(name) Label name;
#define AERIMON_MODEL_MEMBER_Caption(name)
#define AERIMON_MODEL_MEMBER_CentredCaption(name)
#define AERIMON_MODEL_MEMBER_PlainCaption(name)
#define AERIMON_MODEL_MEMBER_Button(name)
  AERIMON_CONTROLS(AERIMON_MODEL_MEMBER)

  // Fills every display from the stored inputs, as the program does before
  // it first shows its window: hsbWet_Change, hsbDry_Change, then
  // CalcVelocityPressure.
  void FillDisplays();

  // The handlers, <control>_<event>, that each control's kind raises.
#define AERIMON_MODEL_HANDLERS(name, kind, ...) AERIMON_MODEL_HANDLERS_##kind(name)
#define AERIMON_MODEL_HANDLERS_ScrollBar(name) \
  void name##_Change();                         \
  void name##_Scroll();
#define AERIMON_MODEL_HANDLERS_TextBox(name)    \
  void name##_KeyPress(std::int16_t& KeyAscii); \
  void name##_GotFocus();
#define AERIMON_MODEL_HANDLERS_Button(name) void name##_Click();
#define AERIMON_MODEL_HANDLERS_ResultLabel(name)
#define AERIMON_MODEL_HANDLERS_Caption(name)
#define AERIMON_MODEL_HANDLERS_CentredCaption(name)
#define AERIMON_MODEL_HANDLERS_PlainCaption(name)
  AERIMON_CONTROLS(AERIMON_MODEL_HANDLERS)

  // Every text the copies and the report take, as the controls hold it now:
  // each displayed value from the control that shows it.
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

  // The result label that shows a displayed value.
  Label& Showing(output::Field field) { return *LabelNamed(ShowingField(field)); }
  const std::string& HumidityCaption();

  void Shown(Control control, Aspect aspect) const {
    if (listener_) listener_(control, aspect);
  }

  Listener listener_;
};

}  // namespace aerimon::window
