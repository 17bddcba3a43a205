// SPDX-License-Identifier: GPL-3.0-or-later
// The window model without any toolkit: the window's chains (typed texts
// with Enter, steps, drags, the reset button) with every display checked
// against the engine, and the order in which each event writes the
// controls, nested change handlers included.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fields/displayed_texts.h"
#include "display/state_texts.h"
#include "support/entered_text_cases.h"
#include "window/window_model.h"

namespace aerimon::window {
namespace engine {
// Runs the window model without a toolkit and compares its texts and colours with the engine's
// results for the same inputs. The first part calls handlers and bar methods directly; the second
// sends events through Handle and records, with a listener, which control was written and in what
// order. Nested change handlers show up there as blocks inside the outer handler's list. Tests on
// the fixture start after FillDisplays, while the others build their own model. PrintTo lets gtest
// show a label's caption and colour number when a comparison fails.
void PrintTo(const LabelShown& shown, std::ostream* os) {
  *os << '"' << shown.caption << "\" colours " << static_cast<int>(shown.colours);
}
}  // namespace engine

namespace {

// Brings an engine result into the form that Shown gives for a label, so one EXPECT_EQ covers both
// caption and colours.
engine::LabelShown Expected(const display::LabelText& text) {
  return {std::string(text.caption), text.state};
}
engine::LabelShown Shown(const Label& label) { return {label.Caption(), label.colours()}; }

// Inputs are bar positions in tenths, narrowed to the engine's 16 bits, so they must lie within
// that range.
display::StateTexts StateFor(int dry, int wet, int velocity, const std::string& pressure) {
  return display::ComputeState({static_cast<std::int16_t>(dry), static_cast<std::int16_t>(wet),
                                static_cast<std::int16_t>(velocity), pressure});
}

// Compares texts alone; the Kelvin and Fahrenheit labels have no colour states.
void ExpectTemperature(const TextBox& box, const Label& kelvin, const Label& fahrenheit,
                       const display::TemperatureTexts& expected) {
  EXPECT_EQ(box.Text(), expected.celsius);
  EXPECT_EQ(kelvin.Caption(), expected.kelvin);
  EXPECT_EQ(fahrenheit.Caption(), expected.fahrenheit);
}

// Enthalpy is checked by its caption because its label keeps the creation colours; the other four
// change colour with their result.
void ExpectPsychResults(const WindowModel& m, const display::StateTexts& expected) {
  EXPECT_EQ(Shown(m.lblHum), Expected(expected.relativeHumidity));
  EXPECT_EQ(m.lblEnthalpy.Caption(), expected.enthalpy);
  EXPECT_EQ(Shown(m.lblMoisturekg), Expected(expected.moisture.moistureContent));
  EXPECT_EQ(Shown(m.lblMoisture), Expected(expected.moisture.absoluteHumidity));
  EXPECT_EQ(Shown(m.lblDew), Expected(expected.moisture.dewPoint));
}

void ExpectVelocity(const WindowModel& m, const display::VelocityTexts& expected) {
  EXPECT_EQ(m.lblVelocity.Caption(), expected.velocity);
  EXPECT_EQ(m.lblVelPress.Caption(), expected.velocityPressure);
}

// Fits when all displays stem from the same inputs. After a temperature change the velocity texts
// are still the earlier ones, so callers first put those into `expected`.
void ExpectAllDisplays(const WindowModel& m, const display::StateTexts& expected) {
  ExpectTemperature(m.txtCelDry, m.lblKelDry, m.lblFarDry, expected.dry);
  ExpectTemperature(m.txtCelWet, m.lblKelWet, m.lblFarWet, expected.wet);
  ExpectPsychResults(m, expected);
  ExpectVelocity(m, expected.velocity);
}

// A user's focus into the box, the typed text, then a key; gives the key
// code as the handler left it.
int TypeAndPress(WindowModel& m, Control box, const std::string& typed, int key = kEnterKey) {
  m.Handle({box, EventKind::GotFocus});
  // The event replaces the whole text, as typing over a selection does, and starts no calculation.
  m.Handle({box, EventKind::Change, 0, typed});
  // A return of 0 means the handler swallowed the key; another value is the key passed on to the
  // box.
  return m.Handle({box, EventKind::KeyPress, key});
}

class WindowModelTest : public ::testing::Test {
 protected:
  // Leaves the bars at 200, 140 and 0 with pressure 101.325, the state that the fixture's tests
  // take as their start.
  void SetUp() override { m.FillDisplays(); }
  WindowModel m;
};

// Uses no fixture, because its SetUp would already have filled the labels that must be empty here.
TEST(WindowModelAsCreated, HoldsTheStartValuesAndEmptyNeutralLabels) {
  WindowModel m;
  // Holds references to the model's own bars, so the checks read the bars themselves and not
  // copies.
  const std::tuple<const ScrollBar&, int, int, int> bars[] = {
      {m.hsbDry, 0, 600, 200}, {m.hsbWet, 0, 600, 140}, {m.hsbVelocity, 0, 400, 0}};
  for (const auto& [bar, minimum, maximum, value] : bars) {
    EXPECT_EQ(bar.Min(), minimum);
    EXPECT_EQ(bar.Max(), maximum);
    EXPECT_EQ(bar.Value(), value);
    EXPECT_EQ(bar.SmallChange(), 1);
    EXPECT_EQ(bar.LargeChange(), 10);
  }
  EXPECT_EQ(m.txtBar.Text(), "101.325");
  EXPECT_EQ(m.txtCelDry.Text(), "");
  EXPECT_EQ(m.txtCelWet.Text(), "");
  for (const Label* label : {&m.lblKelDry, &m.lblFarDry, &m.lblKelWet, &m.lblFarWet, &m.lblHum,
                             &m.lblEnthalpy, &m.lblMoisture, &m.lblMoisturekg, &m.lblDew,
                             &m.lblVelocity, &m.lblVelPress}) {
    EXPECT_EQ(label->Caption(), "");
    EXPECT_EQ(label->colours(), Colours::AsCreated);
  }
}

TEST_F(WindowModelTest, FillDisplaysShowsTheStartState) {
  ExpectAllDisplays(m, StateFor(200, 140, 0, "101.325"));
  // Literals pin the engine's output, which the check above cannot do because both of its sides
  // rest on the engine. Position 200 is 20.0 Celsius, and 20 x 1.8 + 32 gives 68.0 Fahrenheit; 140
  // gives 14.0 and 57.2. The leading blank is part of the text.
  ExpectTemperature(m.txtCelDry, m.lblKelDry, m.lblFarDry, {" 20.0", " 293.2", " 68.0"});
  ExpectTemperature(m.txtCelWet, m.lblKelWet, m.lblFarWet, {" 14.0", " 287.2", " 57.2"});
  EXPECT_EQ(Shown(m.lblHum), (engine::LabelShown{" 51.02", Colours::Valid}));
  EXPECT_EQ(Shown(m.lblDew), (engine::LabelShown{" 9.69", Colours::Neutral}));
  EXPECT_EQ(m.lblVelPress.Caption(), " 0.00");
  // Labels without colour states keep their creation colours.
  EXPECT_EQ(m.lblEnthalpy.colours(), Colours::AsCreated);
  EXPECT_EQ(m.lblKelDry.colours(), Colours::AsCreated);
}

// The copies and the report take each value from the control that shows
// it; an unconfirmed edit as it stands.
TEST_F(WindowModelTest, DisplayedTextsAreTheNamedControlsTexts) {
  // The unit after the number shows that the text is passed on as it stands, neither parsed nor
  // put into another form.
  m.txtBar.Edit("98.5 kPa");
  const output::DisplayedTexts texts = m.displayedTexts();
  const std::pair<output::Field, const std::string&> shown[] = {
      {output::Field::DryBulbCelsius, m.txtCelDry.Text()},
      {output::Field::DryBulbKelvin, m.lblKelDry.Caption()},
      {output::Field::DryBulbFahrenheit, m.lblFarDry.Caption()},
      {output::Field::WetBulbCelsius, m.txtCelWet.Text()},
      {output::Field::WetBulbKelvin, m.lblKelWet.Caption()},
      {output::Field::WetBulbFahrenheit, m.lblFarWet.Caption()},
      {output::Field::RelativeHumidity, m.lblHum.Caption()},
      {output::Field::Enthalpy, m.lblEnthalpy.Caption()},
      {output::Field::AbsoluteHumidity, m.lblMoisture.Caption()},
      {output::Field::MoistureContent, m.lblMoisturekg.Caption()},
      {output::Field::DewPoint, m.lblDew.Caption()},
      {output::Field::BarometricPressure, m.txtBar.Text()},
      {output::Field::Velocity, m.lblVelocity.Caption()},
      {output::Field::VelocityPressure, m.lblVelPress.Caption()},
  };
  for (const auto& [field, text] : shown) {
    SCOPED_TRACE(output::Definition(field).csvColumn);
    // Two empty texts would compare equal and prove nothing, so each source must hold something.
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(texts[field], text);
  }
  EXPECT_EQ(texts[output::Field::BarometricPressure], "98.5 kPa");
}

// The same chains as the window's own tests, on the model alone.
TEST_F(WindowModelTest, EnterInATemperatureBox) {
  using aerimon::test::TemperatureBox;
  constexpr TemperatureBox Dry = TemperatureBox::Dry;
  for (const aerimon::test::TemperatureEnterCase& c : aerimon::test::kTemperatureEnterCases) {
    SCOPED_TRACE(c.what);
    // The cases share one model, so both bars are set anew for each. Setting a bar runs its change
    // handler, which may move the other: 600 and 600 left by one case become 200 and 200, then 200
    // and 140. The pair comes out as given only if wetBefore is not above dryBefore.
    m.hsbDry.SetValue(static_cast<std::int16_t>(c.dryBefore));
    m.hsbWet.SetValue(static_cast<std::int16_t>(c.wetBefore));
    TextBox& box = c.box == Dry ? m.txtCelDry : m.txtCelWet;
    EXPECT_EQ(TypeAndPress(m, c.box == Dry ? Control::txtCelDry : Control::txtCelWet, c.typed), 0)
        << "Enter is swallowed";
    // The box typed into has its own expected text, since Enter with an unchanged bar value does
    // not rewrite it in the engine's form. That is why the displays are checked one by one here
    // and not through ExpectTemperature.
    EXPECT_EQ(box.Text(), c.boxAfter);
    EXPECT_EQ(m.hsbDry.Value(), c.dry);
    EXPECT_EQ(m.hsbWet.Value(), c.wet);
    const display::StateTexts expected = StateFor(c.dry, c.wet, 0, "101.325");
    EXPECT_EQ(m.lblKelDry.Caption(), expected.dry.kelvin);
    EXPECT_EQ(m.lblFarDry.Caption(), expected.dry.fahrenheit);
    EXPECT_EQ(m.lblKelWet.Caption(), expected.wet.kelvin);
    EXPECT_EQ(m.lblFarWet.Caption(), expected.wet.fahrenheit);
    // The box that was not typed into must show the engine's form, also when its bar was pushed
    // along by the other.
    EXPECT_EQ((c.box == Dry ? m.txtCelWet : m.txtCelDry).Text(),
              (c.box == Dry ? expected.wet : expected.dry).celsius);
    ExpectPsychResults(m, expected);
  }
}

TEST_F(WindowModelTest, EnterInThePressureBox) {
  // At velocity 0 the velocity pressure reads 0.00, which could not tell a fresh calculation from
  // an old one; 150 is 15.0 and gives it a value to follow.
  m.hsbVelocity.SetValue(150);
  for (const aerimon::test::PressureEnterCase& c : aerimon::test::kPressureEnterCases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(TypeAndPress(m, Control::txtBar, c.typed), 0);
    EXPECT_EQ(m.txtBar.Text(), c.text);
    // The calculation is expected to use the text left in the box after Enter, not the text as
    // typed.
    ExpectAllDisplays(m, StateFor(200, 140, 150, c.text));
  }
}

TEST_F(WindowModelTest, OtherKeysReachTheBoxAndStartNothing) {
  for (Control box : {Control::txtCelDry, Control::txtCelWet, Control::txtBar}) {
    for (char key : {'5', 'x', '-', '\t', char(14)}) {
      SCOPED_TRACE(std::string(1, key));
      // An unchanged return value is how the model lets a key through to the box; Enter gives 0
      // instead.
      EXPECT_EQ(TypeAndPress(m, box, "-5x", key), key) << "the key reaches the box";
      EXPECT_EQ(m.BoxNamed(box)->Text(), "-5x");
    }
  }
  auto expected = StateFor(200, 140, 0, "101.325");
  // The typed text stays in the boxes, but no handler ran. The labels and results are therefore
  // still those of 200, 140 and 101.325, although the pressure box holds "-5x" as well.
  expected.dry.celsius = expected.wet.celsius = "-5x";
  ExpectTemperature(m.txtCelDry, m.lblKelDry, m.lblFarDry, expected.dry);
  ExpectPsychResults(m, expected);
  ExpectVelocity(m, expected.velocity);
}

TEST_F(WindowModelTest, StepsAndValuesSetOnABar) {
  // What the view hands over for an arrow, a page, a key or a value set
  // from code: the bar's new value.
  struct Case {
    const char* what;
    // A function that picks the bar from the model, because the table is built without naming a
    // particular model's bar. Lambdas without captures convert to this pointer type.
    ScrollBar& (*bar)(WindowModel&);
    int delta;
    int dry, wet;
  } cases[] = {
      {"arrow", [](WindowModel& w) -> ScrollBar& { return w.hsbDry; }, +1, 201, 140},
      {"page", [](WindowModel& w) -> ScrollBar& { return w.hsbDry; }, -10, 190, 140},
      {"wet bar to its maximum pushes the dry bar", [](WindowModel& w) -> ScrollBar& { return w.hsbWet; }, +460, 600, 600},
      {"beyond the maximum stays in range", [](WindowModel& w) -> ScrollBar& { return w.hsbDry; }, +405, 600, 140},
      {"below the minimum stays in range", [](WindowModel& w) -> ScrollBar& { return w.hsbWet; }, -141, 200, 0},
      {"dry below wet pulls the wet bar", [](WindowModel& w) -> ScrollBar& { return w.hsbDry; }, -100, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.hsbDry.SetValue(200);
    m.hsbWet.SetValue(140);
    ScrollBar& bar = c.bar(m);
    // The new value may lie outside the range and is clamped by the bar: 200 + 405 = 605 ends at
    // 600, and 140 - 141 = -1 ends at 0.
    bar.SetValue(static_cast<std::int16_t>(bar.Value() + c.delta));
    EXPECT_EQ(m.hsbDry.Value(), c.dry);
    EXPECT_EQ(m.hsbWet.Value(), c.wet);
    auto expected = StateFor(c.dry, c.wet, 0, "101.325");
    // Temperature changes do not recalculate the velocity displays, so these still come from the
    // start state.
    expected.velocity = StateFor(200, 140, 0, "101.325").velocity;
    ExpectAllDisplays(m, expected);
  }
}

TEST_F(WindowModelTest, SettingABarRaisesChangeOnlyForANewValue) {
  // The text serves as a marker: the change handler rewrites this box, so "abc" survives only if
  // the handler did not run.
  m.txtCelDry.Edit("abc");
  m.hsbDry.SetValue(200);  // the value it holds
  EXPECT_EQ(m.txtCelDry.Text(), "abc");
  m.hsbDry.SetValue(199);
  EXPECT_EQ(m.txtCelDry.Text(), " 19.9");
  ExpectPsychResults(m, StateFor(199, 140, 0, "101.325"));
}

TEST_F(WindowModelTest, DragShowsTheScrollFormsAndChangeRunsAtTheEnd) {
  // The drag stays above the wet bar's 140, so no other bar moves and the results must remain
  // these until the thumb is released.
  const display::StateTexts before = StateFor(200, 140, 0, "101.325");
  m.hsbDry.BeginDrag();
  for (int position : {250, 300, 320}) {
    m.hsbDry.DragTo(static_cast<std::int16_t>(position));
    EXPECT_EQ(m.hsbDry.Value(), position);
    // While the thumb is held the displays use the scroll form, which differs from the form
    // written by the change handler.
    ExpectTemperature(m.txtCelDry, m.lblKelDry, m.lblFarDry,
                      display::ScrollDisplay(static_cast<std::int16_t>(position)));
    ExpectPsychResults(m, before);  // no calculation of its own
  }
  m.hsbDry.EndDrag();
  // Releasing the thumb runs the change handler, which calculates for 320 and rewrites the
  // temperatures in the normal form.
  ExpectPsychResults(m, StateFor(320, 140, 0, "101.325"));
  ExpectTemperature(m.txtCelDry, m.lblKelDry, m.lblFarDry, {" 32.0", " 305.2", " 89.6"});

  // To the left end: the dragging form has no units digit and no blank.
  m.hsbDry.BeginDrag();
  m.hsbDry.DragTo(0);
  ExpectTemperature(m.txtCelDry, m.lblKelDry, m.lblFarDry, {".0", "273.0", "32.0"});
  m.hsbDry.EndDrag();
  // The same position 0 now reads " 0.0" and " 273.2" where the drag showed ".0" and "273.0".
  ExpectTemperature(m.txtCelDry, m.lblKelDry, m.lblFarDry, {" 0.0", " 273.2", " 32.0"});
}

TEST_F(WindowModelTest, DragBelowTheOtherBarMovesItAtEveryStep) {
  m.hsbDry.BeginDrag();
  for (int position : {150, 130, 100}) {
    m.hsbDry.DragTo(static_cast<std::int16_t>(position));
    // The wet bar follows only downwards: 150 leaves it at 140, then 130 and 100 take it along.
    const int wet = std::min(position, 140);
    EXPECT_EQ(m.hsbWet.Value(), wet);
    // The wet bar is moved by the handler and not by its own thumb, so its change handler writes
    // the normal form even during the drag.
    ExpectTemperature(m.txtCelWet, m.lblKelWet, m.lblFarWet,
                      display::ChangeDisplay(static_cast<std::int16_t>(wet)));
    // Results are recalculated mid-drag because the pushed wet bar runs its full change handler.
    // At 150 it does not move, so there is nothing new to check.
    if (position < 140) ExpectPsychResults(m, StateFor(position, wet, 0, "101.325"));
  }
  m.hsbDry.EndDrag();
  auto expected = StateFor(100, 100, 0, "101.325");
  expected.velocity = StateFor(200, 140, 0, "101.325").velocity;
  ExpectAllDisplays(m, expected);

  // A drag that moves nothing raises nothing at its end.
  m.txtCelDry.Edit("typed");
  m.hsbDry.BeginDrag();
  // The bar already stands at 100, so this is no movement and the release must leave the typed
  // text alone.
  m.hsbDry.DragTo(100);
  m.hsbDry.EndDrag();
  EXPECT_EQ(m.txtCelDry.Text(), "typed");
}

TEST_F(WindowModelTest, DragBackToItsStartStillComputesTheFinalState) {
  m.hsbDry.BeginDrag();
  // Pulls the wet bar down to 100 and calculates for 100 and 100.
  m.hsbDry.DragTo(100);
  m.hsbDry.DragTo(200);
  // The value equals the one before the drag, yet the change handler must run: the results on
  // display still belong to the dry value 100.
  m.hsbDry.EndDrag();
  // Moving the dry bar back up does not return the wet bar to its earlier 140.
  EXPECT_EQ(m.hsbWet.Value(), 100);
  ExpectTemperature(m.txtCelDry, m.lblKelDry, m.lblFarDry, display::ChangeDisplay(200));
  ExpectPsychResults(m, StateFor(200, 100, 0, "101.325"));
}

TEST_F(WindowModelTest, UnconfirmedPressureIsReadByTheNextCalculation) {
  m.hsbVelocity.SetValue(100);
  // Kept to show that the temperature step below leaves the velocity pressure alone, although the
  // pressure text has changed.
  const std::string velocityPressure = m.lblVelPress.Caption();
  m.txtBar.Edit("90");
  ExpectPsychResults(m, StateFor(200, 140, 100, "101.325"));  // typing starts nothing
  m.hsbDry.SetValue(201);
  // The step is calculated with the "90" in the box, though Enter was never pressed there.
  ExpectPsychResults(m, StateFor(201, 140, 100, "90"));
  EXPECT_EQ(m.lblVelPress.Caption(), velocityPressure);
  // The reset button restores the standard pressure and recomputes all four.
  m.cmdBarReset_Click();
  EXPECT_EQ(m.txtBar.Text(), "101.325");
  ExpectAllDisplays(m, StateFor(201, 140, 100, "101.325"));
}

TEST_F(WindowModelTest, VelocityFollowsChangesAndDragsButNotTheTemperatures) {
  m.hsbDry.SetValue(300);
  m.hsbVelocity.BeginDrag();
  for (int position : {1, 10, 123, 399, 400}) {
    m.hsbVelocity.DragTo(static_cast<std::int16_t>(position));
    // The wet bar still stands at 140 while the expected state is given 300 for both temperatures;
    // only its velocity part is compared.
    ExpectVelocity(m, display::ComputeState({300, 300, static_cast<std::int16_t>(position), "101.325"}).velocity);
  }
  m.hsbVelocity.EndDrag();
  EXPECT_EQ(m.lblVelocity.Caption(), " 40.0");
  m.hsbVelocity.SetValue(390);
  ExpectVelocity(m, display::ComputeState({300, 300, 390, "101.325"}).velocity);
  m.hsbDry.SetValue(100);
  // The dry bar is now at 100, but the velocity texts are still those calculated at 300.
  ExpectVelocity(m, display::ComputeState({300, 300, 390, "101.325"}).velocity);
}

TEST_F(WindowModelTest, FocusSelectsTheWholeTextInCharacters) {
  struct Case {
    // Lengths count characters, not bytes or UTF-16 units: the two Chinese characters take six
    // bytes in UTF-8 and count 2, and the emoji counts as one, so "1😀2" gives 3.
    const char* text;
    int characters;
  } cases[] = {{"", 0}, {" 20.0", 5}, {"温度", 2}, {"1😀2", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    m.txtCelWet.Edit(c.text);
    m.txtCelWet_GotFocus();
    EXPECT_EQ(m.txtCelWet.SelStart(), 0);
    EXPECT_EQ(m.txtCelWet.SelLength(), c.characters);
  }
}

// ---- the order of the writes --------------------------------------------------

std::string Write(Control control, Aspect aspect) {
  // Indexed by the enumerator's number, so the names must stand in the order of Aspect and cover
  // each of its values.
  static const char* const kAspects[] = {"value", "text", "selection", "caption", "colours"};
  return std::string(NameOf(control)) + "." + kAspects[static_cast<int>(aspect)];
}

using Writes = std::vector<std::string>;

// Joins two lists so that an expected order can be put together from the blocks below. The left
// one is taken by value and extended, which leaves the named constants unchanged.
Writes operator+(Writes a, const Writes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Writes kDryDisplays = {"txtCelDry.text", "lblKelDry.caption", "lblFarDry.caption"};
const Writes kWetDisplays = {"txtCelWet.text", "lblKelWet.caption", "lblFarWet.caption"};
// Where a label has colour states, its colours are written before its caption.
const Writes kCalcRH = {"lblHum.colours", "lblHum.caption"};
const Writes kCalcEnthalpy = {"lblEnthalpy.caption"};
// The dew point comes first, then absolute humidity, then moisture content; the comparison is
// strict, so this order counts.
const Writes kCalcMoisture = {"lblDew.colours",      "lblDew.caption",        "lblMoisture.colours",
                              "lblMoisture.caption", "lblMoisturekg.colours", "lblMoisturekg.caption"};
const Writes kCalcVelocityPressure = {"lblVelocity.caption", "lblVelPress.caption"};
// Must stay below its three parts: constants in one source file are initialised from top to
// bottom, and above them it would join empty lists.
const Writes kThreeCalculations = kCalcRH + kCalcEnthalpy + kCalcMoisture;

Event Change(Control c, int value) { return {c, EventKind::Change, value}; }
// The event holds a view of the text, not a copy, so the text must outlive the event. String
// literals do.
Event Edit(Control c, std::string_view text) { return {c, EventKind::Change, 0, text}; }
Event Scroll(Control c, int value) { return {c, EventKind::Scroll, value}; }
Event Key(Control c, int code) { return {c, EventKind::KeyPress, code}; }
// `up` travels in the event's value field; the sideways angle and the page flag have fields of
// their own.
Event Wheel(Control c, int up, bool byPage = false, int left = 0) {
  return {c, EventKind::Wheel, up, {}, left, byPage};
}

// Each user action as a view hands it over, through the model's own
// dispatch, and what it writes in which order.
TEST(WindowModelEvents, EachEventWritesTheControlsInItsOrder) {
  using C = Control;
  using K = EventKind;
  // The wet bar's change handler runs inside the dry bar's, after the dry displays are written.
  // The three calculations therefore appear twice, first from the inner handler and then from the
  // outer one.
  const Writes kDryBelowWet = Writes{"hsbDry.value"} + kDryDisplays + Writes{"hsbWet.value"} +
                              kWetDisplays + kThreeCalculations + kThreeCalculations;
  const Writes kVelocityStep = Writes{"hsbVelocity.value"} + kCalcVelocityPressure;
  struct Case {
    const char* event;
    // `setUp` brings the model into its starting state unrecorded; the writes of `act` are the
    // ones compared.
    std::vector<Event> setUp, act;
    // Enter writes its own box, then sets the bar, and calculates relative humidity last. "20"
    // leaves the bar at 200, so no change handler runs and just the text and that calculation
    // remain. "70" would be 700 and is cut to 600, where the bar stands already, so the text is
    // written a second time and again no handler runs. Enter in the pressure box calculates the
    // velocity pressure second, while the reset button does so last.
    Writes writes;
  } cases[] = {
      {"dry bar changed, dry still >= wet", {}, {Change(C::hsbDry, 250)},
       Writes{"hsbDry.value"} + kDryDisplays + kThreeCalculations},
      {"dry bar changed to below wet", {}, {Change(C::hsbDry, 100)}, kDryBelowWet},
      {"wet bar changed to above dry", {}, {Change(C::hsbWet, 300)},
       Writes{"hsbWet.value"} + kWetDisplays + Writes{"hsbDry.value"} + kDryDisplays +
           kThreeCalculations + kThreeCalculations},
      {"dry thumb dragged, dry still >= wet", {}, {Scroll(C::hsbDry, 150)},
       Writes{"hsbDry.value"} + kDryDisplays},
      {"dry thumb dragged below wet", {}, {Scroll(C::hsbDry, 100)},
       Writes{"hsbDry.value"} + kDryDisplays + Writes{"hsbWet.value"} + kWetDisplays + kThreeCalculations},
      {"end of a drag that moved", {Scroll(C::hsbDry, 150)}, {Change(C::hsbDry, 150)},
       kDryDisplays + kThreeCalculations},
      {"end of a drag brought back where it began", {Scroll(C::hsbDry, 250), Scroll(C::hsbDry, 200)},
       {Change(C::hsbDry, 200)}, kDryDisplays + kThreeCalculations},
      {"Enter in txtCelWet with a value above the dry bulb", {Edit(C::txtCelWet, "30")},
       {Key(C::txtCelWet, kEnterKey)},
       Writes{"txtCelWet.text", "hsbWet.value"} + kWetDisplays + Writes{"hsbDry.value"} + kDryDisplays +
           kThreeCalculations + kThreeCalculations + kCalcRH},
      {"Enter in a text box, bar value unchanged", {Edit(C::txtCelDry, "20")},
       {Key(C::txtCelDry, kEnterKey)}, Writes{"txtCelDry.text"} + kCalcRH},
      {"Enter in a text box clamped to the limit the bar stands at",
       {Change(C::hsbDry, 600), Edit(C::txtCelDry, "70")}, {Key(C::txtCelDry, kEnterKey)},
       Writes{"txtCelDry.text", "txtCelDry.text"} + kCalcRH},
      {"Enter in txtBar", {Edit(C::txtBar, "98.5")}, {Key(C::txtBar, kEnterKey)},
       Writes{"txtBar.text"} + kCalcRH + kCalcVelocityPressure + kCalcEnthalpy + kCalcMoisture},
      {"cmdBarReset_Click", {}, {{C::cmdBarReset, K::Click}},
       Writes{"txtBar.text"} + kCalcRH + kCalcEnthalpy + kCalcMoisture + kCalcVelocityPressure},
      {"hsbVelocity changed", {}, {Change(C::hsbVelocity, 5)}, kVelocityStep},
      {"hsbVelocity dragged", {}, {Scroll(C::hsbVelocity, 5)}, kVelocityStep},
      {"focus into txtBar", {}, {{C::txtBar, K::GotFocus}}, Writes{"txtBar.selection"}},
      {"a value the bar holds", {}, {Change(C::hsbWet, 140)}, Writes{}},
      {"another key", {}, {Key(C::txtBar, '7')}, Writes{}},
      {"an edit of a box runs nothing", {}, {Edit(C::txtBar, "90")}, Writes{}},
      // The wheel: one change handler per notch, as a step of three.
      {"a wheel notch on the dry bar", {}, {Wheel(C::hsbDry, 120)},
       Writes{"hsbDry.value"} + kDryDisplays + kThreeCalculations},
      {"three wheel notches on the velocity bar", {},
       {Wheel(C::hsbVelocity, 120), Wheel(C::hsbVelocity, 120), Wheel(C::hsbVelocity, 120)},
       kVelocityStep + kVelocityStep + kVelocityStep},
      {"a wheel notch down taking the dry bar below wet", {Change(C::hsbDry, 141)},
       {Wheel(C::hsbDry, -120)}, kDryBelowWet},
      {"a wheel turn short of a step", {}, {Wheel(C::hsbWet, 39)}, Writes{}},
      {"a wheel notch at the limit", {Change(C::hsbVelocity, 400)}, {Wheel(C::hsbVelocity, 120)}, Writes{}},
      // Events a control does not take.
      {"a click on a result label", {}, {{C::lblDew, K::Click}}, Writes{}},
      {"a key on a bar", {}, {Key(C::hsbDry, kEnterKey)}, Writes{}},
      {"a wheel over a text box", {}, {Wheel(C::txtBar, 120)}, Writes{}},
      {"focus into a caption", {}, {{C::Label9, K::GotFocus}}, Writes{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // A new model for each case, so that neither bar positions nor an unfinished wheel turn carry
    // over.
    WindowModel m;
    m.FillDisplays();
    for (const Event& e : c.setUp) m.Handle(e);
    Writes writes;
    // Attached after FillDisplays and the set-up events, whose writes would otherwise stand at the
    // head of the list.
    m.SetListener([&writes](Control control, Aspect aspect) { writes.push_back(Write(control, aspect)); });
    for (const Event& e : c.act) m.Handle(e);
    // Compares the whole list, so an extra, missing or displaced write fails; an empty list means
    // that the event must write nothing.
    EXPECT_EQ(writes, c.writes);
  }
}

TEST(WindowModelEvents, StartUpWritesTheControlsInItsOrder) {
  WindowModel m;
  Writes writes;
  // Here the listener is attached before FillDisplays, since the start-up writes are the ones to
  // record.
  m.SetListener([&writes](Control control, Aspect aspect) { writes.push_back(Write(control, aspect)); });
  m.FillDisplays();
  // No bar value appears, because the bars hold their start values from creation. The wet side is
  // filled before the dry side, each with its own three calculations, and the velocity comes last.
  EXPECT_EQ(writes, kWetDisplays + kThreeCalculations + kDryDisplays + kThreeCalculations +
                        kCalcVelocityPressure);
}

// The wheel's rule, as the Qt window's scroll bars took the wheel before
// the model had it: three notches up gave +0.9 on both a temperature and
// the velocity, a third of a notch one step; one turn moves at most a
// page, Shift or Ctrl make a notch a page, and the bar never leaves its
// range.
TEST(WindowModelEvents, TheWheelStepsABarThreeTimesANotch) {
  struct Turn {
    // Angle of the turn, 120 a notch and positive away from the user; `left` uses the same
    // measure.
    int up;
    bool byPage = false;
    int left = 0;
  };
  struct Case {
    const char* what;
    Control bar;
    int before;
    // Each turn is an event of its own, because remainders carry over between events. One step
    // takes 120 / 3 = 40, so 20 and 20 give one step. After 20, a turn of -20 drops the remainder,
    // and the next -20 makes -40, one step down to 199.
    std::vector<Turn> turns;
    // With `byPage` a notch is ten steps, so -60 gives -5 and 195. Without it, 480 would be twelve
    // steps and is held to ten: 210. Sideways, -240 gives -6 and 194. INT_MIN checks the limit at
    // the end of the range, where a plain negation would overflow.
    int after;
  } cases[] = {
      {"three notches up", Control::hsbDry, 200, {{120}, {120}, {120}}, 209},
      {"three notches up, velocity", Control::hsbVelocity, 0, {{120}, {120}, {120}}, 9},
      {"three notches down", Control::hsbVelocity, 9, {{-120}, {-120}, {-120}}, 0},
      {"a third of a notch is a step", Control::hsbDry, 200, {{40}}, 201},
      {"short turns add up", Control::hsbDry, 200, {{20}, {20}}, 201},
      {"a turn back starts afresh", Control::hsbDry, 200, {{20}, {-20}, {-20}}, 199},
      {"one fast turn moves at most a page", Control::hsbDry, 200, {{480}}, 210},
      {"a notch with Shift or Ctrl is a page", Control::hsbDry, 200, {{120, true}}, 210},
      {"half a notch with Shift is half a page", Control::hsbDry, 200, {{-60, true}}, 195},
      {"not beyond the maximum", Control::hsbDry, 598, {{120}}, 600},
      {"not below the minimum", Control::hsbWet, 1, {{-120}}, 0},
      {"a wet bar pushed up pushes the dry bar", Control::hsbWet, 200, {{120}}, 203},
      {"an absurd turn is one page", Control::hsbDry, 200, {{2'000'000'000}}, 210},
      {"a sideways wheel to the left raises it", Control::hsbDry, 200, {{0, false, 120}}, 203},
      {"a sideways wheel to the right lowers it", Control::hsbDry, 200, {{0, false, -240}}, 194},
      {"mostly sideways is sideways", Control::hsbDry, 200, {{-20, false, 120}}, 203},
      {"a diagonal turn moves nothing", Control::hsbDry, 200, {{120, false, 30}}, 200},
      {"an absurd sideways turn is one page", Control::hsbDry, 200, {{0, false, INT_MIN}}, 190},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowModel m;
    m.FillDisplays();
    // Goes through the change handler, so the other temperature bar may move too; a bar that
    // already holds the value stays as it is.
    m.Handle(Change(c.bar, c.before));
    for (const Turn& t : c.turns) m.Handle(Wheel(c.bar, t.up, t.byPage, t.left));
    EXPECT_EQ(m.BarNamed(c.bar)->Value(), c.after);
    // However the bars are turned, the wet bulb must not stand above the dry bulb.
    EXPECT_LE(m.hsbWet.Value(), m.hsbDry.Value());
    // Velocity 0 is passed even for the velocity cases, which does no harm because the
    // psychrometric results alone are compared.
    ExpectPsychResults(m, StateFor(m.hsbDry.Value(), m.hsbWet.Value(), 0, "101.325"));
  }

  // A turn short of a step at a limit is not kept for after the bar has
  // left it.
  WindowModel m;
  m.Handle(Change(Control::hsbVelocity, 400));
  // Half a step towards the maximum while the bar stands on it; this remainder must be dropped.
  m.Handle(Wheel(Control::hsbVelocity, 20));
  m.Handle(Change(Control::hsbVelocity, 390));
  m.Handle(Wheel(Control::hsbVelocity, 20));
  // The second 20 alone is short of the 40 for a step. Had the first been kept, the two would add
  // up and the bar would stand at 391.
  EXPECT_EQ(m.hsbVelocity.Value(), 390);
}

}  // namespace
}  // namespace aerimon::window
