// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window and the About box as they are created, written once:
// the window's title, its group frames, every control with its kind, frame,
// rectangle and tab index, the value it shows, its menus, and the About
// box's texts and places. The window model, the Qt window and the page are
// all made from these tables, so a control is added or renamed here alone.
//
// The frames, controls and menus are lists of rows, X(...), so that each
// user makes from a row what it needs: an enumerator, a member of the type
// that goes with the row's kind, the declarations of its handlers, an entry
// of a constexpr table (below). Places and sizes are in twips, 1440 to the
// inch; a control's place is relative to its frame (or to the client area,
// for a control of the client area).

// ---- the group frames ---------------------------------------------------------
// X(name, caption, left, top, width, height, tabIndex)
#define AERIMON_FRAMES(X)                                  \
  X(Frame1, "干球温度", 120, 120, 3495, 1695, 1)           \
  X(Frame2, "湿球温度", 120, 1920, 3495, 1695, 9)          \
  X(Frame3, "动 压", 120, 3720, 3495, 1455, 17)            \
  X(Frame4, "相对湿度 %", 3840, 120, 2175, 735, 23)        \
  X(Frame5, "焓", 3840, 960, 2175, 735, 26)                \
  X(Frame6, "含湿量", 3840, 1800, 2175, 1095, 29)          \
  X(Frame7, "露点温度", 3840, 3000, 2175, 735, 34)         \
  X(Frame8, "大气压力", 3840, 3840, 2175, 1335, 37)

// ---- the controls -------------------------------------------------------------
// X(name, kind, frame, text, left, top, width, height, tabIndex, unit, field, bar)
//   kind   ScrollBar, TextBox, ResultLabel, Button, or a fixed caption:
//          Caption (blue on grey), CentredCaption, PlainCaption (blue on the
//          platform's label background)
//   frame  the frame it lies in, or Client
//   text   a caption, or a text box's text as created
//   unit   the unit of the value it shows, for assistive tools
//   field  the displayed value it shows (output::Field), or NoField
//   bar    a scroll bar's (range, value as created), in tenths of its unit
// In the order the controls are created: where two touch, the later is
// drawn over the earlier (a value field over the caption row above it).
// The kind decides the handlers a control raises: a scroll bar _Change and
// _Scroll, a text box _KeyPress and _GotFocus, the button _Click.
#define AERIMON_CONTROLS(X)                                                                               \
  /* The button lies over Frame8 but belongs to the client area. */                                      \
  X(cmdBarReset, Button, Client, "恢复默认大气压", 4080, 4200, 1695, 375, 0, "", NoField, ())             \
                                                                                                          \
  X(hsbDry, ScrollBar, Frame1, "", 240, 480, 3015, 255, 3, "0.1 摄氏度", NoField, (kTemperatureBar, 200))          \
  X(Label1, Caption, Frame1, "摄氏度", 240, 960, 855, 255, 6, "", NoField, ())                            \
  X(Label2, Caption, Frame1, "开尔文", 1320, 960, 855, 255, 7, "", NoField, ())                           \
  X(Label3, Caption, Frame1, "华氏温度", 2400, 960, 855, 255, 8, "", NoField, ())                         \
  X(txtCelDry, TextBox, Frame1, "", 240, 1200, 855, 285, 2, "摄氏度", DryBulbCelsius, ())                 \
  X(lblKelDry, ResultLabel, Frame1, "", 1320, 1200, 855, 255, 4, "开尔文", DryBulbKelvin, ())             \
  X(lblFarDry, ResultLabel, Frame1, "", 2400, 1200, 855, 255, 5, "华氏温度", DryBulbFahrenheit, ())       \
                                                                                                          \
  X(hsbWet, ScrollBar, Frame2, "", 240, 480, 3015, 255, 11, "0.1 摄氏度", NoField, (kTemperatureBar, 140))         \
  X(Label6, Caption, Frame2, "摄氏度", 240, 960, 855, 255, 14, "", NoField, ())                           \
  X(Label5, Caption, Frame2, "开尔文", 1320, 960, 855, 255, 15, "", NoField, ())                          \
  X(Label4, Caption, Frame2, "华氏温度", 2400, 960, 855, 255, 16, "", NoField, ())                        \
  X(txtCelWet, TextBox, Frame2, "", 240, 1200, 855, 285, 10, "摄氏度", WetBulbCelsius, ())                \
  X(lblKelWet, ResultLabel, Frame2, "", 1320, 1200, 855, 255, 13, "开尔文", WetBulbKelvin, ())            \
  X(lblFarWet, ResultLabel, Frame2, "", 2400, 1200, 855, 255, 12, "华氏温度", WetBulbFahrenheit, ())      \
                                                                                                          \
  X(hsbVelocity, ScrollBar, Frame3, "", 240, 480, 3015, 255, 18, "0.1 m/s", NoField, (kVelocityBar, 0))         \
  X(lblVelPress, ResultLabel, Frame3, "", 240, 960, 1095, 255, 21, "Pa", VelocityPressure, ())            \
  X(Label10, Caption, Frame3, "Pa", 1440, 960, 255, 255, 19, "", NoField, ())                             \
  X(lblVelocity, ResultLabel, Frame3, "", 1920, 960, 735, 255, 22, "m/s", Velocity, ())                   \
  X(Label11, Caption, Frame3, "m/s", 2760, 960, 375, 195, 20, "", NoField, ())                            \
                                                                                                          \
  X(lblHum, ResultLabel, Frame4, "", 240, 360, 855, 255, 25, "", RelativeHumidity, ())                    \
  X(Label7, Caption, Frame4, "%", 1200, 360, 255, 255, 24, "", NoField, ())                               \
                                                                                                          \
  X(lblEnthalpy, ResultLabel, Frame5, "", 240, 360, 1095, 255, 28, "kJ/kg", Enthalpy, ())                 \
  X(Label8, Caption, Frame5, "kJ/kg", 1440, 360, 495, 255, 27, "", NoField, ())                           \
                                                                                                          \
  X(lblMoisture, ResultLabel, Frame6, "", 240, 360, 1095, 255, 30, "g/m3", AbsoluteHumidity, ())          \
  X(Label12, PlainCaption, Frame6, "g/m3", 1440, 360, 495, 255, 31, "", NoField, ())                      \
  X(lblMoisturekg, ResultLabel, Frame6, "", 240, 720, 1095, 255, 33, "kg/kg", MoistureContent, ())        \
  X(Label13, Caption, Frame6, "kg/kg", 1440, 720, 615, 255, 32, "", NoField, ())                          \
                                                                                                          \
  X(lblDew, ResultLabel, Frame7, "", 240, 360, 975, 255, 35, "摄氏度", DewPoint, ())                      \
  X(Label14, Caption, Frame7, "摄氏度", 1320, 360, 735, 255, 36, "", NoField, ())                         \
                                                                                                          \
  X(txtBar, TextBox, Frame8, "101.325", 240, 840, 855, 285, 38, "kPa", BarometricPressure, ())            \
  X(Label9, CentredCaption, Frame8, "kPa", 1200, 840, 345, 255, 39, "", NoField, ())

// ---- the menu -----------------------------------------------------------------
// X(name, kind, parent, caption, command)
//   kind     Menu (opens its submenu), Item (runs its command), Separator
//   parent   Bar (the menu bar) or the menu it is in
//   caption  as shown; '&' marks the next letter as the item's access key
//   command  what the item's Click handler does (the views run it)
#define AERIMON_MENU(X)                                \
  X(mnufile, Menu, Bar, "文件", None)                  \
  X(mnuprint, Item, mnufile, "打印", Print)            \
  X(mnu001, Separator, mnufile, "-", None)             \
  X(mnuexit, Item, mnufile, "退出", Exit)              \
  X(mnucopy, Menu, Bar, "复制", None)                  \
  X(mnupsych, Item, mnucopy, "&Psych", CopyPsych)      \
  X(mnuveloc, Item, mnucopy, "&Veloc", CopyVeloc)      \
  X(mnuabout, Item, Bar, "关于", About)

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

#include "fields/displayed_texts.h"
#include "psychro/bars.h"
#include "window/twips.h"

namespace aerimon::window {

// ---- the window -------------------------------------------------------------------

// A second instance finds the running one by this title.
inline constexpr std::string_view kWindowTitle = "Aerimon - 免费软件";
// The second instance's own title while it hands over, so that its search
// cannot find itself.
inline constexpr std::string_view kHandOverTitle = "bye bye";

// The client area below the menu bar.
inline constexpr int kClientWidth = 6150;   // twips
inline constexpr int kClientHeight = 5310;  // twips

struct TwipsRect {
  int left, top, width, height;  // twips
};

// ---- frames and controls, as constexpr tables ---------------------------------------

#define AERIMON_ENUMERATOR(name, ...) name,

// The frames, and Client: the client area itself, as a control's container.
enum class Frame { AERIMON_FRAMES(AERIMON_ENUMERATOR) Client };

// Every control, by its name, in table order.
enum class Control { AERIMON_CONTROLS(AERIMON_ENUMERATOR) };

#undef AERIMON_ENUMERATOR

#define AERIMON_COUNT(...) +1
inline constexpr std::size_t kControlCount = 0 AERIMON_CONTROLS(AERIMON_COUNT);
#undef AERIMON_COUNT

constexpr std::size_t Index(Control control) { return static_cast<std::size_t>(control); }
constexpr std::size_t Index(Frame frame) { return static_cast<std::size_t>(frame); }

// A control's kind decides what a view makes of it and the handlers it
// raises, <control>_<event>: a scroll bar _Change and _Scroll, a text box
// _KeyPress and _GotFocus, the button _Click; labels raise none.
enum class ControlKind { ScrollBar, TextBox, ResultLabel, Caption, CentredCaption, PlainCaption, Button };

// What the user does to a control, as a view reports it; each kind that a
// control's handlers answer runs them (see WindowModel::Handle).
enum class EventKind { Change, Scroll, KeyPress, GotFocus, Click, Wheel };
inline constexpr std::string_view kEventKindNames[] = {"Change", "Scroll", "KeyPress",
                                                       "GotFocus", "Click", "Wheel"};
constexpr std::string_view NameOf(EventKind kind) { return kEventKindNames[static_cast<int>(kind)]; }
constexpr std::optional<EventKind> EventKindNamed(std::string_view name) {
  for (int i = 0; i < static_cast<int>(std::size(kEventKindNames)); ++i) {
    if (kEventKindNames[i] == name) return static_cast<EventKind>(i);
  }
  return std::nullopt;
}

inline constexpr std::string_view kControlKindNames[] = {
    "ScrollBar", "TextBox", "ResultLabel", "Caption", "CentredCaption", "PlainCaption", "Button"};
constexpr std::string_view NameOf(ControlKind kind) { return kControlKindNames[static_cast<int>(kind)]; }

struct FrameRow {
  Frame frame;
  std::string_view name;
  std::string_view caption;  // UTF-8
  TwipsRect place;           // in the client area
  int tabIndex;
};

// A scroll bar's range (the engine's) and value as created, in tenths of
// its unit.
struct BarSettings {
  psychro::BarRange range{0, 0};
  int value = 0;
};

struct ControlRow {
  Control control;
  std::string_view name;
  ControlKind kind;
  Frame frame;
  std::string_view text;  // UTF-8: a caption, or a text box's text as created
  TwipsRect place;        // relative to the frame
  int tabIndex;
  std::string_view unit;  // UTF-8: the unit of the value shown, for assistive tools
  std::optional<output::Field> field;  // the displayed value it shows
  BarSettings bar;
};

namespace table {
using enum output::Field;
using psychro::kTemperatureBar;
using psychro::kVelocityBar;
inline constexpr std::optional<output::Field> NoField{};

#define AERIMON_UNPACK(...) __VA_ARGS__
#define AERIMON_FRAME_ROW(name, caption, left, top, width, height, tabIndex) \
  FrameRow{Frame::name, #name, caption, {left, top, width, height}, tabIndex},
#define AERIMON_CONTROL_ROW(name, kind, frame, text, left, top, width, height, tabIndex, unit, \
                            field, bar)                                                       \
  ControlRow{Control::name, #name, ControlKind::kind, Frame::frame, text,                      \
             {left, top, width, height}, tabIndex, unit, field, BarSettings{AERIMON_UNPACK bar}},

inline constexpr FrameRow kFrames[] = {AERIMON_FRAMES(AERIMON_FRAME_ROW)};
inline constexpr ControlRow kControls[] = {AERIMON_CONTROLS(AERIMON_CONTROL_ROW)};

#undef AERIMON_CONTROL_ROW
#undef AERIMON_FRAME_ROW
#undef AERIMON_UNPACK
}  // namespace table

// A frame's row; Client, the client area, has none.
constexpr const FrameRow& RowOf(Frame frame) { return table::kFrames[Index(frame)]; }
constexpr const ControlRow& RowOf(Control control) { return table::kControls[Index(control)]; }
inline constexpr auto& kFrameRows = table::kFrames;
inline constexpr auto& kControlRows = table::kControls;

constexpr std::string_view NameOf(Control control) { return RowOf(control).name; }

// The control of that name, exactly as the table spells it.
constexpr std::optional<Control> ControlNamed(std::string_view name) {
  for (const ControlRow& row : kControlRows) {
    if (row.name == name) return row.control;
  }
  return std::nullopt;
}

// The control that shows a displayed value.
constexpr Control ShowingField(output::Field field) {
  for (const ControlRow& row : kControlRows) {
    if (row.field == field) return row.control;
  }
  return Control{};  // not reached: every field has its control (checked below)
}

static_assert([] {
  for (std::size_t i = 0; i < kControlCount; ++i) {
    if (Index(kControlRows[i].control) != i) return false;
  }
  for (const output::FieldDefinition& field : output::kFields) {
    int showing = 0;
    for (const ControlRow& row : kControlRows) showing += row.field == field.field ? 1 : 0;
    if (showing != 1) return false;
  }
  return true;
}(), "every displayed value is shown by exactly one control");

// Every place in the tables is a whole number of pixels, so that no view
// has to round one (window/twips.h).
static_assert([] {
  const auto whole = [](const TwipsRect& r) {
    return WholePixels(r.left) && WholePixels(r.top) && WholePixels(r.width) && WholePixels(r.height);
  };
  for (const FrameRow& row : kFrameRows) {
    if (!whole(row.place)) return false;
  }
  for (const ControlRow& row : kControlRows) {
    if (!whole(row.place)) return false;
  }
  return whole({0, 0, kClientWidth, kClientHeight});
}(), "the window's places are whole pixels");

// ---- the menu ---------------------------------------------------------------------

#define AERIMON_ENUMERATOR(name, ...) name,
enum class MenuItem { AERIMON_MENU(AERIMON_ENUMERATOR) Bar };
#undef AERIMON_ENUMERATOR

enum class MenuKind { Menu, Item, Separator };
inline constexpr std::string_view kMenuKindNames[] = {"Menu", "Item", "Separator"};
constexpr std::string_view NameOf(MenuKind kind) { return kMenuKindNames[static_cast<int>(kind)]; }

// What a menu item's Click handler does.
enum class Command { None, Print, Exit, CopyPsych, CopyVeloc, About };
inline constexpr std::string_view kCommandNames[] = {"None",      "Print",     "Exit",
                                                     "CopyPsych", "CopyVeloc", "About"};
constexpr std::string_view NameOf(Command command) { return kCommandNames[static_cast<int>(command)]; }

static_assert(NameOf(EventKind::Wheel) == "Wheel" && NameOf(ControlKind::Button) == "Button" &&
                  NameOf(MenuKind::Separator) == "Separator" && NameOf(Command::About) == "About",
              "each name list follows its enumeration");

struct MenuRow {
  MenuItem item;
  std::string_view name;
  MenuKind kind;
  MenuItem parent;  // Bar: an item of the menu bar itself
  std::string_view caption;  // UTF-8
  Command command;
};

namespace table {
#define AERIMON_MENU_ROW(name, kind, parent, caption, command) \
  MenuRow{MenuItem::name, #name, MenuKind::kind, MenuItem::parent, caption, Command::command},
inline constexpr MenuRow kMenu[] = {AERIMON_MENU(AERIMON_MENU_ROW)};
#undef AERIMON_MENU_ROW
}  // namespace table
inline constexpr auto& kMenuRows = table::kMenu;

// ---- the About box --------------------------------------------------------------------

struct AboutText {
  std::string_view name;  // the dialog's own control name
  std::string_view text;  // UTF-8
  TwipsRect place;        // in the dialog's client area
};

struct AboutLine {
  std::string_view name;
  int x1, y1, x2, y2;  // twips
  bool lit;            // white where lit from the top left, grey where shaded
};

struct AboutBoxDefinition {
  std::string_view title;
  int clientWidth, clientHeight;  // twips
  AboutText ok;                   // the OK button, which hides the dialog
  AboutText version;              // product and version, right-aligned on white
  AboutText authors[2];           // centred
  AboutLine panel[4];             // the raised frame around them
};

// The version caption agrees with the build's version; checked where the
// window library is built (definition.cpp).
inline constexpr AboutBoxDefinition kAboutBox{
    "关于",
    4230,
    2175,
    {"cmdExit", "好", {360, 360, 975, 615}},
    {"Label1", "Aerimon 1.2版", {1920, 360, 1815, 495}},
    {{"Label2", "Aerimon 项目", {600, 1320, 3135, 255}},
     {"Label3", "自由软件 GPL-3.0", {600, 1560, 3135, 255}}},
    {{"Line5", 240, 240, 3960, 240, true},
     {"Line6", 240, 240, 240, 1920, true},
     {"Line7", 240, 1920, 3960, 1920, false},
     {"Line8", 3960, 240, 3960, 1920, false}},
};

static_assert([] {
  const auto whole = WholePixels;
  const AboutBoxDefinition& a = kAboutBox;
  for (const AboutText& t : {a.ok, a.version, a.authors[0], a.authors[1]}) {
    if (!whole(t.place.left) || !whole(t.place.top) || !whole(t.place.width) || !whole(t.place.height))
      return false;
  }
  for (const AboutLine& l : a.panel) {
    if (!whole(l.x1) || !whole(l.y1) || !whole(l.x2) || !whole(l.y2)) return false;
  }
  return whole(a.clientWidth) && whole(a.clientHeight);
}(), "the About box's places are whole pixels");

}  // namespace aerimon::window
