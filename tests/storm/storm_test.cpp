// SPDX-License-Identifier: GPL-3.0-or-later
// The event storm: a long, seeded random sequence of user actions on the real
// window (keys and texts into the three boxes, Enter, steps, pages, keys,
// drags and the wheel on the three bars, the reset button, both copies),
// with the whole window checked after every action:
//   - the wet bulb at or below the dry bulb, every bar within its range;
//   - every display well formed for its kind, in the colour state that goes
//     with its caption;
//   - the temperature displays those of their bars (the dragging form while
//     a thumb is held and has moved), the boxes as the last handler left them
//     (an Enter that leaves the bar where it was keeps the normalised text of
//     a retyped value, and shows the bar's value for one clamped to it);
//   - each result what the engine gives for the inputs its procedure read the
//     last time it ran. Which procedures an action runs is the handler table:
//     a temperature change runs the three psychrometric ones (not the
//     velocity pressure), an Enter in a temperature box whose bar stays put
//     only CalcRH, a pressure edit without Enter none, and so on. So results
//     that are stale by design (the velocity pressure after a dry-bulb move,
//     the enthalpy after a lone CalcRH) are checked as stale;
//   - a copy puts exactly the block of the displayed texts on the clipboard;
//   - the work bounded: the dew-point search behind lblDew stays within its
//     evaluation limit.
// AERIMON_STORM_ACTIONS sets the number of actions, AERIMON_STORM_SEED the
// seed, AERIMON_STORM_TRACE (any value) prints every action; a failure
// reports the seed and the last actions before it.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/number_to_text.h"
#include "common/val_text.h"
#include "display/entered_text.h"
#include "output/blocks.h"
#include "display/state_texts.h"
#include "psychro/bars.h"
#include "window/engine.h"
#include "support/display_shape.h"
#include "support/frm_main_access.h"
#include "support/window_reading.h"
#include "ui/frm_main.h"

namespace {

using aerimon::fuzz::MatchesPattern;
using aerimon::ui::frmMain;
using aerimon::ui::Widgets;
using aerimon::ui::test::Position;
using aerimon::ui::test::ShownState;
using aerimon::ui::test::Text;
using namespace aerimon::display;
namespace engine = aerimon::window::engine;

LabelText AsLabelText(const engine::LabelShown& shown) { return {shown.caption, shown.colours}; }

std::string Describe(ColourState state) {
  switch (state) {
    case ColourState::AsCreated: return "as created";
    case ColourState::Neutral: return "neutral";
    case ColourState::Valid: return "valid";
    case ColourState::Error: return "error";
  }
  return "?";
}

std::string Quoted(std::string_view view) {
  const std::string text(view);
  return "\"" + (text.size() > 60 ? text.substr(0, 60) + "...(" + std::to_string(text.size()) + ")" : text) + "\"";
}

// Texts a user might type or paste: numbers of every size, units, scripts,
// markers, lone signs and points, very long ones.
const std::vector<QString>& NastyTexts() {
  static const std::vector<QString> texts = [] {
    std::vector<QString> t = {
        "", "abc", "-", "+", ".", "-.", "+.", "1.2.3", "--5", "1e", "1E+", "1e400", "-1e400", "1e-400",
        "1e308", "-1e308", "1.79769313486232E+308", "1e39", "3.4e38", "1e40", "1e-45", "4.9e-324",
        "0", "-0", "0.9", "0.5", "-300", "98.5 kPa", "  7 5 ", "< 0", " *******", "NaN", "nan", "inf",
        "-inf", "0x1p3", "1,5", "75", "-5", "70", "12.34", "20", "30", "600", "60.04", "60.05", "-0.05",
        "59.95", "0.04", "1e99999999999999999999", "-1e-99999999999", "１２", "二十", "٣٤", "😀",
        "\u200b1\u200b", "\u202e12", "ﬁ", "e5", ".e5", "5e-3x", "101.325", "100.000",
    };
    t.push_back(QString(1000, '9'));
    t.push_back("0." + QString(400, '0') + "1");
    t.push_back("1" + QString(330, '0'));
    t.push_back(QString(3000, 'x'));
    return t;
  }();
  return texts;
}

// Control characters can only be pasted, not typed.
const std::vector<QString>& PastedTexts() {
  static const std::vector<QString> texts = {"1\n2", "\t12", "1\r\n5", QString(QChar(0)) + "5",
                                             "\x01\x7f", "98.5\tkPa", "\x1b[31m12"};
  return texts;
}

struct TemperatureModel {
  QScrollBar* bar;
  QLineEdit* box;
  QLabel* kelvin;
  QLabel* fahrenheit;
  const char* name;
  // What the box shows: the bar's display, the Enter form of a typed text
  // whose bar stayed put, or an unconfirmed typed text.
  enum class Box { Display, Normalised, Typed } boxState = Box::Display;
  std::string normalised;
  bool scrolled = false;  // the thumb is held and has moved: dragging form
};

// What a procedure read the last time it ran.
struct ReadInputs {
  std::int16_t dry = 0, wet = 0, velocity = 0;
  std::string pressure, hum;
};

class Storm {
 public:
  Storm(frmMain& window, std::uint64_t seed)
      : w_(window),
        ui_(frmMain::TestAccess::Controls(window)),
        rng_(seed),
        dry_{ui_.hsbDry, ui_.txtCelDry, ui_.lblKelDry, ui_.lblFarDry, "dry", {}, {}, false},
        wet_{ui_.hsbWet, ui_.txtCelWet, ui_.lblKelWet, ui_.lblFarWet, "wet", {}, {}, false} {
    RanPsychrometric();
    RanVelocity();
    pressureExpected_ = Text(ui_.txtBar);
  }

  // Runs the actions; gives the first failure, or "" when all held.
  std::string Run(int actions) {
    std::string failure = Check();
    for (action_ = 0; action_ < actions && failure.empty(); ++action_) {
      Act();
      failure = Check();
    }
    if (failure.empty() && dragging_) {
      EndDrag();
      failure = Check();
    }
    if (failure.empty()) return {};
    std::ostringstream report;
    report << "after action " << action_ << ": " << failure << "\nlast actions:";
    for (const std::string& line : history_) report << "\n  " << line;
    return report.str();
  }

  int maxDewPointEvaluations() const { return maxEvaluations_; }

 private:
  // ---- the actions --------------------------------------------------------

  void Act() {
    if (dragging_) {
      if (Chance(0.8)) MoveDrag(Pick(dragging_->minimum() - 20, dragging_->maximum() + 20));
      else EndDrag();
      return;
    }
    switch (Pick(0, 13)) {
      case 0: case 1: case 2: EnterText(RandomBox(), RandomText()); break;
      case 3: TypeText(RandomBox(), RandomText()); break;
      case 4: PressEnter(RandomBox()); break;
      case 5: case 6: StepBar(RandomBar()); break;
      case 7: KeyOnBar(RandomBar()); break;
      case 8: BeginDrag(RandomBar()); break;
      case 9: Reset(); break;
      case 10: Copy(Chance(0.5)); break;
      case 11: FocusBox(RandomBox()); break;
      case 12: TurnWheel(RandomBar()); break;
      default: EnterText(ui_.txtBar, RandomPressure()); break;
    }
  }

  void EnterText(QLineEdit* box, const QString& text) {
    TypeText(box, text);
    PressEnter(box);
  }

  void TypeText(QLineEdit* box, const QString& text) {
    const bool paste = text.size() > 40 || std::any_of(text.begin(), text.end(), [](QChar c) {
                         return c.unicode() < 0x20 || c.unicode() == 0x7f;
                       });
    Log(std::string(paste ? "paste " : "type ") + Quoted(text.toStdString()) + " into " +
        box->objectName().toStdString());
    if (Chance(0.8)) {
      // A click from elsewhere, which selects the whole text to be replaced.
      ui_.cmdBarReset->setFocus(Qt::OtherFocusReason);
      QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
    } else {
      box->setFocus(Qt::TabFocusReason);
    }
    if (paste) box->insert(text);
    else TypeKeys(box, text);
    if (box == ui_.txtBar) pressureTyped_ = true;
    else Model(box).boxState = TemperatureModel::Box::Typed;
  }

  // Key presses carrying the characters, as a keyboard (or an input method,
  // for other scripts) delivers them.
  static void TypeKeys(QLineEdit* box, const QString& text) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x7f; });
    if (ascii) {
      QTest::keyClicks(box, text);
      return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
      const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      const QString character = text.mid(i, n);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
      QApplication::sendEvent(box, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
      QApplication::sendEvent(box, &release);
      i += n - 1;
    }
  }

  void PressEnter(QLineEdit* box) {
    const std::string before = Text(box);
    const bool keypad = Chance(0.3);
    Log(std::string("Enter") + (keypad ? " (keypad)" : "") + " in " + box->objectName().toStdString() +
        " holding " + Quoted(before));
    const auto bars = Bars();
    QTest::keyClick(box, keypad ? Qt::Key_Enter : Qt::Key_Return,
                    keypad ? Qt::KeypadModifier : Qt::NoModifier);
    if (box == ui_.txtBar) {
      pressureTyped_ = false;
      pressureExpected_ = NormalisePressureText(before);
      RanPsychrometric();
      RanVelocity();
      return;
    }
    TemperatureModel& t = Model(box);
    const std::string normalised = NormaliseTemperatureText(before);
    const auto wanted = TemperaturePositionFor(normalised, t.bar->minimum(), t.bar->maximum());
    if (t.bar->value() != wanted) {
      failures_ += t.name + std::string(" bar at ") + std::to_string(t.bar->value()) + ", not " +
                   std::to_string(wanted) + " for " + Quoted(normalised) + "; ";
    }
    if (AfterBarChanges(bars)) {
      RanPsychrometric();
      return;
    }
    // The bar stayed put: a retyped value keeps its normalised text, a value
    // clamped to the limit the bar already stands at shows the bar's value.
    const std::string display(ChangeDisplay(Position(t.bar)).celsius);
    if (QString::fromStdString(display).trimmed().toStdString() == normalised) {
      t.boxState = TemperatureModel::Box::Normalised;
      t.normalised = normalised;
    } else {
      t.boxState = TemperatureModel::Box::Display;
    }
    RanRelativeHumidity();
  }

  void StepBar(QScrollBar* bar) {
    static constexpr QAbstractSlider::SliderAction kActions[] = {
        QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
        QAbstractSlider::SliderPageStepAdd,   QAbstractSlider::SliderPageStepSub,
        QAbstractSlider::SliderToMinimum,     QAbstractSlider::SliderToMaximum};
    const auto action = kActions[Pick(0, 5)];
    Log("trigger action " + std::to_string(action) + " on " + bar->objectName().toStdString());
    const auto bars = Bars();
    bar->triggerAction(action);
    ChangesRan(bars);
  }

  // The wheel over a bar: whole notches or a part, either wheel, now and
  // then with Shift (a page a notch) or a diagonal turn (none).
  void TurnWheel(QScrollBar* bar) {
    static constexpr int kTurns[] = {120, -120, 40, -40, 360, -600, 1};
    const int turn = kTurns[Pick(0, 6)];
    const QPoint angle = Chance(0.2) ? QPoint(turn, Chance(0.2) ? turn / 4 : 0) : QPoint(0, turn);
    const Qt::KeyboardModifiers modifiers = Chance(0.2) ? Qt::ShiftModifier : Qt::NoModifier;
    Log("wheel " + std::to_string(angle.x()) + "," + std::to_string(angle.y()) +
        (modifiers ? " with Shift" : "") + " on " + bar->objectName().toStdString());
    const auto bars = Bars();
    const QPointF at(bar->width() / 2.0, bar->height() / 2.0);
    QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    ChangesRan(bars);
  }

  void KeyOnBar(QScrollBar* bar) {
    static constexpr Qt::Key kKeys[] = {Qt::Key_Left,   Qt::Key_Right, Qt::Key_PageUp,
                                        Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    const Qt::Key key = kKeys[Pick(0, 5)];
    Log("key " + std::to_string(key) + " on " + bar->objectName().toStdString());
    const auto bars = Bars();
    bar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar, key);
    ChangesRan(bars);
  }

  void BeginDrag(QScrollBar* bar) {
    Log("press the thumb of " + bar->objectName().toStdString());
    dragging_ = bar;
    bar->setSliderDown(true);
  }

  void MoveDrag(int position) {
    Log("drag " + dragging_->objectName().toStdString() + " to " + std::to_string(position));
    const auto bars = Bars();
    dragging_->setSliderPosition(position);
    const auto now = Bars();
    if (now == bars) return;
    movedInDrag_ = true;
    if (dragging_ == ui_.hsbVelocity) {
      RanVelocity();
      return;
    }
    TemperatureModel& dragged = Model(dragging_);
    TemperatureModel& other = &dragged == &dry_ ? wet_ : dry_;
    dragged.scrolled = true;
    dragged.boxState = TemperatureModel::Box::Display;
    if (other.bar->value() != bars[&other == &dry_ ? 0 : 1]) {
      // The scroll handler moved the other bar, whose change handler ran.
      other.boxState = TemperatureModel::Box::Display;
      RanPsychrometric();
    }
  }

  void EndDrag() {
    Log("release the thumb of " + dragging_->objectName().toStdString());
    QScrollBar* bar = dragging_;
    dragging_ = nullptr;
    bar->setSliderDown(false);
    if (movedInDrag_) {
      if (bar == ui_.hsbVelocity) {
        RanVelocity();
      } else {
        Model(bar).boxState = TemperatureModel::Box::Display;
        RanPsychrometric();
      }
    }
    if (bar != ui_.hsbVelocity) Model(bar).scrolled = false;
    movedInDrag_ = false;
  }

  void Reset() {
    Log("click cmdBarReset");
    QTest::mouseClick(ui_.cmdBarReset, Qt::LeftButton);
    pressureTyped_ = false;
    pressureExpected_ = "101.325";
    RanPsychrometric();
    RanVelocity();
  }

  void Copy(bool psych) {
    Log(psych ? "Copy > Psych" : "Copy > Veloc");
    // A clipboard that refused the text would open a message box; close it
    // rather than hang, and report it.
    bool boxShown = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&boxShown] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        boxShown = true;
        modal->close();
      }
    });
    guard.start(2000);
    (psych ? ui_.mnupsych : ui_.mnuveloc)->trigger();
    guard.stop();
    if (boxShown) failures_ += "the copy showed a message box; ";
    const auto texts = w_.displayedTexts();
    const std::string block = psych ? aerimon::output::PsychBlock(texts) : aerimon::output::VelocityBlock(texts);
    const std::string got = QGuiApplication::clipboard()->text().toStdString();
    if (got != block) failures_ += "clipboard " + Quoted(got) + " is not the block " + Quoted(block) + "; ";
  }

  void FocusBox(QLineEdit* box) {
    Log("focus into " + box->objectName().toStdString());
    ui_.cmdBarReset->setFocus(Qt::OtherFocusReason);
    box->setFocus(Qt::TabFocusReason);
    if (box->selectedText() != box->text()) failures_ += box->objectName().toStdString() + " text not selected on focus; ";
  }

  // ---- the model ------------------------------------------------------------

  using BarValues = std::array<int, 3>;  // dry, wet, velocity
  BarValues Bars() const { return {ui_.hsbDry->value(), ui_.hsbWet->value(), ui_.hsbVelocity->value()}; }

  // After bars may have moved outside a drag: the change handlers of the
  // moved bars ran. True when a temperature bar moved.
  bool AfterBarChanges(const BarValues& before) {
    const auto& b = before;
    bool temperature = false;
    if (ui_.hsbDry->value() != b[0]) dry_.boxState = TemperatureModel::Box::Display, temperature = true;
    if (ui_.hsbWet->value() != b[1]) wet_.boxState = TemperatureModel::Box::Display, temperature = true;
    if (ui_.hsbVelocity->value() != b[2]) RanVelocity();
    return temperature;
  }
  void ChangesRan(const BarValues& before) {
    if (AfterBarChanges(before)) RanPsychrometric();
  }

  ReadInputs Current() const {
    return {Position(ui_.hsbDry), Position(ui_.hsbWet), Position(ui_.hsbVelocity), Text(ui_.txtBar),
            Text(ui_.lblHum)};
  }
  void RanRelativeHumidity() { rhRead_ = Current(); }
  void RanPsychrometric() {
    rhRead_ = Current();
    enthalpyRead_ = Current();
    moistureRead_ = Current();
  }
  void RanVelocity() { velocityRead_ = Current(); }

  // ---- the checks -----------------------------------------------------------

  std::string Check() {
    std::string f;
    f.swap(failures_);
    const auto fail = [&f](const std::string& what) { f += what + "; "; };

    // The window model behind the widgets holds what they show.
    aerimon::window::WindowModel& model = frmMain::TestAccess::Model(w_);
    const std::pair<const QScrollBar*, const aerimon::window::ScrollBar*> bars[] = {
        {ui_.hsbDry, &model.hsbDry}, {ui_.hsbWet, &model.hsbWet}, {ui_.hsbVelocity, &model.hsbVelocity}};
    for (const auto& [bar, held] : bars) {
      if (bar->value() != held->Value())
        fail(bar->objectName().toStdString() + " at " + std::to_string(bar->value()) + ", the model's at " +
             std::to_string(held->Value()));
    }
    const std::pair<const QLineEdit*, const aerimon::window::TextBox*> boxes[] = {
        {ui_.txtCelDry, &model.txtCelDry}, {ui_.txtCelWet, &model.txtCelWet}, {ui_.txtBar, &model.txtBar}};
    for (const auto& [box, held] : boxes) {
      if (Text(box) != held->Text())
        fail(box->objectName().toStdString() + " shows " + Quoted(Text(box)) + ", the model holds " +
             Quoted(held->Text()));
    }
    for (const QLabel* label : {ui_.lblKelDry, ui_.lblFarDry, ui_.lblKelWet, ui_.lblFarWet, ui_.lblHum,
                                ui_.lblEnthalpy, ui_.lblMoisture, ui_.lblMoisturekg, ui_.lblDew,
                                ui_.lblVelocity, ui_.lblVelPress}) {
      const std::string name = label->objectName().toStdString();
      const std::optional<aerimon::window::Control> control = aerimon::window::ControlNamed(name);
      const aerimon::window::Label* held = control ? model.LabelNamed(*control) : nullptr;
      if (held == nullptr || Text(label) != held->Caption())
        fail(name + " shows " + Quoted(Text(label)) + ", not the model's caption");
    }

    if (ui_.hsbWet->value() > ui_.hsbDry->value())
      fail("wet " + std::to_string(ui_.hsbWet->value()) + " above dry " + std::to_string(ui_.hsbDry->value()));
    for (auto [bar, max] : {std::pair{ui_.hsbDry, 600}, {ui_.hsbWet, 600}, {ui_.hsbVelocity, 400}}) {
      if (bar->minimum() != 0 || bar->maximum() != max || bar->value() < 0 || bar->value() > max)
        fail(bar->objectName().toStdString() + " at " + std::to_string(bar->value()) + " out of its range");
    }

    for (const TemperatureModel* t : {&dry_, &wet_}) {
      const auto position = Position(t->bar);
      const TemperatureTexts shown = t->scrolled ? ScrollDisplay(position) : ChangeDisplay(position);
      const std::string form = t->scrolled ? "###.0" : " ##0.0";
      Expect(f, t->kelvin, shown.kelvin);
      Expect(f, t->fahrenheit, shown.fahrenheit);
      if (!MatchesPattern(Text(t->kelvin), form) || !MatchesPattern(Text(t->fahrenheit), form))
        fail(std::string(t->name) + " labels not in the form " + form);
      switch (t->boxState) {
        case TemperatureModel::Box::Display: Expect(f, t->box, shown.celsius); break;
        case TemperatureModel::Box::Normalised:
          Expect(f, t->box, t->normalised);
          if (!MatchesPattern(t->normalised, "##0.0")) fail("normalised " + Quoted(t->normalised));
          break;
        case TemperatureModel::Box::Typed: break;
      }
    }
    if (!pressureTyped_) {
      Expect(f, ui_.txtBar, pressureExpected_);
      const std::string p = Text(ui_.txtBar);
      if (aerimon::NumberToText(aerimon::ValText(p)) != p) fail("txtBar " + Quoted(p) + " not a number text");
    }

    // Results, as the engine gives them for what each procedure last read.
    const LabelText rh = AsLabelText(engine::RelativeHumidity(rhRead_.wet, rhRead_.dry, rhRead_.pressure));
    Expect(f, ui_.lblHum, rh);
    const bool rhWellFormed = rh.state == ColourState::Valid
                                  ? MatchesPattern(rh.caption, " 0.00")
                                  : rh.caption == "< 0" || rh.caption == " *******";
    if (!rhWellFormed || rh.state == ColourState::Neutral) fail("lblHum " + Quoted(rh.caption));
    const std::string enthalpy = engine::Enthalpy(enthalpyRead_.dry, enthalpyRead_.hum);
    Expect(f, ui_.lblEnthalpy, enthalpy, ColourState::Neutral);
    if (!aerimon::fuzz::IsDisplayOf(enthalpy, " 0.00", false)) fail("lblEnthalpy " + Quoted(enthalpy));

    const engine::MoistureShown moisture =
        engine::Moisture(moistureRead_.dry, moistureRead_.pressure, moistureRead_.hum);
    const MoistureTexts m{AsLabelText(moisture.moistureContent), AsLabelText(moisture.absoluteHumidity),
                          AsLabelText(moisture.dewPoint)};
    Expect(f, ui_.lblMoisturekg, m.moistureContent);
    Expect(f, ui_.lblMoisture, m.absoluteHumidity);
    Expect(f, ui_.lblDew, m.dewPoint);
    if (m.moistureContent.state != m.absoluteHumidity.state) fail("moisture labels in different states");
    if (m.moistureContent.state == ColourState::Valid
            ? !MatchesPattern(m.moistureContent.caption, " 0.00000") ||
                  !MatchesPattern(m.absoluteHumidity.caption, " 0.00")
            : m.moistureContent.state != ColourState::Error)
      fail("moisture " + Quoted(m.moistureContent.caption) + " " + Quoted(m.absoluteHumidity.caption));
    if (m.dewPoint.state == ColourState::Neutral ? !MatchesPattern(m.dewPoint.caption, " 0.00")
                                                 : m.dewPoint.caption != " *******")
      fail("lblDew " + Quoted(m.dewPoint.caption));

    const engine::VelocityShown velocity =
        engine::VelocityPressure(velocityRead_.velocity, velocityRead_.dry, velocityRead_.pressure);
    const VelocityTexts v{velocity.velocity, velocity.velocityPressure};
    Expect(f, ui_.lblVelocity, v.velocity, ColourState::Neutral);
    Expect(f, ui_.lblVelPress, v.velocityPressure, ColourState::Neutral);
    if (!MatchesPattern(v.velocity, " 0.0") || !aerimon::fuzz::IsDisplayOf(v.velocityPressure, " 0.00", false))
      fail("velocity " + Quoted(v.velocity) + " " + Quoted(v.velocityPressure));

    // The work of the last CalcMoisture: its dew-point search.
    const PressureReading pressure = ReadPressureText(moistureRead_.pressure);
    const auto content = aerimon::psychro::MoistureOfAir(aerimon::psychro::BarValue(moistureRead_.dry),
                                                         pressure.leading,
                                                         ReadHumidityCaption(moistureRead_.hum).value_or(0))
                             .content;
    if (content && pressure.whole) {
      const int evaluations =
          aerimon::psychro::FindDewPoint(aerimon::psychro::VapourPressureForDewPoint(*pressure.whole, *content))
              .evaluations;
      maxEvaluations_ = std::max(maxEvaluations_, evaluations);
      if (evaluations > aerimon::psychro::kMaxDewPointEvaluations) fail(std::to_string(evaluations) + " dew-point evaluations");
    }
    return f;
  }

  void Expect(std::string& f, const QLineEdit* box, std::string_view want) {
    if (Text(box) != want)
      f += box->objectName().toStdString() + " shows " + Quoted(Text(box)) + ", expected " + Quoted(want) + "; ";
  }
  void Expect(std::string& f, const QLabel* label, std::string_view want) {
    if (Text(label) != want)
      f += label->objectName().toStdString() + " shows " + Quoted(Text(label)) + ", expected " + Quoted(want) + "; ";
  }
  void Expect(std::string& f, const QLabel* label, const LabelText& want) {
    Expect(f, label, want.caption, want.state);
  }
  void Expect(std::string& f, const QLabel* label, std::string_view caption, ColourState wantState) {
    Expect(f, label, caption);
    const auto state = ShownState(label);
    if (state != wantState)
      f += label->objectName().toStdString() + " in state " + (state ? Describe(*state) : "none") + ", expected " +
           Describe(wantState) + "; ";
  }

  // ---- randomness -----------------------------------------------------------

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  QLineEdit* RandomBox() {
    QLineEdit* boxes[] = {ui_.txtCelDry, ui_.txtCelWet, ui_.txtBar};
    return boxes[Pick(0, 2)];
  }
  QScrollBar* RandomBar() {
    QScrollBar* bars[] = {ui_.hsbDry, ui_.hsbWet, ui_.hsbVelocity};
    return bars[Pick(0, 2)];
  }
  TemperatureModel& Model(const QObject* control) {
    return control == dry_.bar || control == dry_.box ? dry_ : wet_;
  }

  QString RandomText() {
    if (Chance(0.3)) return NastyTexts()[Pick(0, static_cast<int>(NastyTexts().size()) - 1)];
    if (Chance(0.05)) return PastedTexts()[Pick(0, static_cast<int>(PastedTexts().size()) - 1)];
    // A temperature somewhere around the bars' range, with up to 3 decimals.
    const double t = std::uniform_real_distribution<double>(-10, 75)(rng_);
    return QString::number(t, 'f', Pick(0, 3));
  }

  QString RandomPressure() {
    switch (Pick(0, 4)) {
      case 0: return QString::number(std::uniform_real_distribution<double>(80, 110)(rng_), 'f', Pick(0, 3));
      case 1: return QString::number(std::uniform_real_distribution<double>(-50, 25)(rng_), 'g', Pick(1, 8));
      case 2: return QString("1e%1").arg(Pick(-330, 330));
      case 3: return QString::number(std::uniform_real_distribution<double>(0, 2)(rng_), 'g', Pick(1, 6));
      default: return RandomText();
    }
  }

  void Log(std::string line) {
    history_.push_back(std::to_string(action_) + ": " + std::move(line));
    if (trace_) std::fprintf(stderr, "%s\n", history_.back().c_str());
    if (history_.size() > 15) history_.pop_front();
  }

  frmMain& w_;
  Widgets& ui_;  // the window's widgets
  std::mt19937_64 rng_;
  TemperatureModel dry_, wet_;
  ReadInputs rhRead_, enthalpyRead_, moistureRead_, velocityRead_;
  bool pressureTyped_ = false;
  std::string pressureExpected_;
  QScrollBar* dragging_ = nullptr;
  bool movedInDrag_ = false;
  std::string failures_;  // found during an action, reported by the next Check
  std::deque<std::string> history_;
  int action_ = 0;
  int maxEvaluations_ = 0;
  const bool trace_ = std::getenv("AERIMON_STORM_TRACE") != nullptr;
};

int EnvironmentNumber(const char* name, long long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? static_cast<int>(std::strtoll(value, nullptr, 10)) : static_cast<int>(fallback);
}

TEST(EventStorm, EveryActionLeavesTheWindowConsistent) {
  const int actions = EnvironmentNumber("AERIMON_STORM_ACTIONS", 20000);
  const char* seedText = std::getenv("AERIMON_STORM_SEED");
  const std::uint64_t seed =
      seedText && *seedText ? std::strtoull(seedText, nullptr, 10) : std::random_device{}();

  frmMain window;
  window.FillDisplays();
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  Storm storm(window, seed);
  const std::string failure = storm.Run(actions);
  if (!failure.empty())
    ADD_FAILURE() << "seed " << seed << " (rerun with AERIMON_STORM_SEED=" << seed << ")\n" << failure;
  std::printf("storm: %d actions, seed %llu, longest dew-point search %d evaluations\n", actions,
              static_cast<unsigned long long>(seed), storm.maxDewPointEvaluations());
}

}  // namespace
