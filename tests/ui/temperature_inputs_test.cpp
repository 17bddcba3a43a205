// SPDX-License-Identifier: GPL-3.0-or-later
// The dry- and wet-bulb inputs: the bars, their text boxes and the results
// that follow them.
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOption>
#include <gtest/gtest.h>

#include <algorithm>

#include "display/label_text.h"
#include "display/temperature_display.h"
#include "support/entered_text_cases.h"
#include "window_fixture.h"

namespace aerimon::ui::test {
namespace {

using display::ColourState;

// Moves the dry- and wet-bulb bars by typing, code, keys, wheel and mouse, and checks the texts
// and results that follow. A bar position counts tenths of a degree Celsius, and the wet bar may
// not stand above the dry one, so moving either can take the other along. A held thumb shows the
// scroll forms and starts no calculation for its own bar; the change handler runs at release.
// Expected values come from the display functions for the same positions, so most tests need only
// say where both bars end.
class TemperatureTest : public WindowTest {};

TEST_F(TemperatureTest, StartUpFillsEveryDisplay) {
  ExpectAllDisplays(*window, StateFor(200, 140, 0, "101.325"));
  // Position 200 is 20.0 °C, and 20 × 1.8 + 32 gives 68.0 °F. The leading blank stands where a
  // negative value has its minus sign.
  EXPECT_EQ(ShownDry(*window), (display::TemperatureTexts{" 20.0", " 293.2", " 68.0"}));
  EXPECT_EQ(ShownWet(*window), (display::TemperatureTexts{" 14.0", " 287.2", " 57.2"}));
  EXPECT_EQ(Shown(ui->lblHum), (display::LabelText{" 51.02", ColourState::Valid}));
  EXPECT_EQ(Text(ui->lblEnthalpy), " 38.60");
  EXPECT_EQ(Shown(ui->lblMoisturekg), (display::LabelText{" 0.00749", ColourState::Valid}));
  EXPECT_EQ(Shown(ui->lblMoisture), (display::LabelText{" 8.92", ColourState::Valid}));
  EXPECT_EQ(Shown(ui->lblDew), (display::LabelText{" 9.69", ColourState::Neutral}));
  EXPECT_EQ(Text(ui->lblVelocity), " 0.0");
}

TEST_F(TemperatureTest, EnterInATemperatureBox) {
  using aerimon::test::TemperatureBox;
  constexpr TemperatureBox Dry = TemperatureBox::Dry;
  for (const aerimon::test::TemperatureEnterCase& c : aerimon::test::kTemperatureEnterCases) {
    SCOPED_TRACE(c.what);
    ui->hsbDry->setValue(c.dryBefore);
    ui->hsbWet->setValue(c.wetBefore);
    QLineEdit* box = c.box == Dry ? ui->txtCelDry : ui->txtCelWet;
    Enter(box, QString::fromUtf8(c.typed));
    // The entered box is held against the table's own text, while the other box must show the
    // computed Celsius text. That is why the dry and wet displays are compared field by field here
    // and not as a whole.
    EXPECT_EQ(Text(box), c.boxAfter);
    EXPECT_EQ(ui->hsbDry->value(), c.dry);
    EXPECT_EQ(ui->hsbWet->value(), c.wet);
    const display::StateTexts expected = StateFor(c.dry, c.wet, 0, "101.325");
    EXPECT_EQ(ShownDry(*window).kelvin, expected.dry.kelvin);
    EXPECT_EQ(ShownDry(*window).fahrenheit, expected.dry.fahrenheit);
    EXPECT_EQ(ShownWet(*window).kelvin, expected.wet.kelvin);
    EXPECT_EQ(ShownWet(*window).fahrenheit, expected.wet.fahrenheit);
    EXPECT_EQ(Text(c.box == Dry ? ui->txtCelWet : ui->txtCelDry),
              (c.box == Dry ? expected.wet : expected.dry).celsius);
    ExpectPsychResults(*window, expected);
  }
}

TEST_F(TemperatureTest, KeypadEnterActsLikeReturn) {
  Enter(ui->txtCelDry, "25", Qt::Key_Enter);
  EXPECT_EQ(ui->hsbDry->value(), 250);
  EXPECT_EQ(Text(ui->txtCelDry), " 25.0");
  ExpectPsychResults(*window, StateFor(250, 140, 0, "101.325"));
}

TEST_F(TemperatureTest, OtherKeysReachTheBoxAndStartNothing) {
  Type(ui->txtCelDry, "-5x");
  EXPECT_EQ(Text(ui->txtCelDry), "-5x");
  EXPECT_EQ(ui->hsbDry->value(), 200);
  // The typed text stands in for the dry Celsius value; everything else must still be the start
  // state, which shows that no key ran a handler.
  ExpectAllDisplays(*window, [] {
    auto s = StateFor(200, 140, 0, "101.325");
    s.dry.celsius = "-5x";
    return s;
  }());
}

TEST_F(TemperatureTest, SettingABarFromCodeRaisesChangeOnlyForANewValue) {
  Type(ui->txtCelDry, "abc");
  // Qt raises valueChanged only when the value differs, so no handler runs and "abc" is left
  // standing.
  ui->hsbDry->setValue(200);  // the value it holds
  EXPECT_EQ(Text(ui->txtCelDry), "abc");
  ui->hsbDry->setValue(199);  // runs hsbDry_Change inside setValue
  EXPECT_EQ(Text(ui->txtCelDry), " 19.9");
  ExpectPsychResults(*window, StateFor(199, 140, 0, "101.325"));
}

TEST_F(TemperatureTest, TheSwallowedEnterNeverReachesTheBox) {
  int returnPressed = 0, editingFinished = 0;
  // The counters go when the test ends; the connections must go first (the
  // window's teardown still raises editingFinished).
  QObject receiver;
  QObject::connect(ui->txtCelWet, &QLineEdit::returnPressed, &receiver, [&] { ++returnPressed; });
  QObject::connect(ui->txtCelWet, &QLineEdit::editingFinished, &receiver, [&] { ++editingFinished; });
  Enter(ui->txtCelWet, "10");
  // QLineEdit raises both signals when it handles Return itself. Zero for both, with the bar moved
  // to 100, shows that the key was acted on and kept from the box.
  EXPECT_EQ(returnPressed, 0);
  EXPECT_EQ(editingFinished, 0);
  EXPECT_EQ(ui->hsbWet->value(), 100);
}

TEST_F(TemperatureTest, FocusSelectsTheWholeText) {
  // By the keyboard as well as by the click of Type().
  ui->cmdBarReset->setFocus(Qt::OtherFocusReason);
  // Relies on the tab order leading from the reset button to the dry-bulb box.
  QTest::keyClick(ui->cmdBarReset, Qt::Key_Tab);
  ASSERT_TRUE(ui->txtCelDry->hasFocus());
  EXPECT_EQ(ui->txtCelDry->selectedText(), ui->txtCelDry->text());
  EXPECT_EQ(ui->txtCelDry->selectionStart(), 0);
  // A value typed next replaces the old text.
  QTest::keyClicks(ui->txtCelDry, "31");
  EXPECT_EQ(Text(ui->txtCelDry), "31");
}

TEST_F(TemperatureTest, FocusComingBackFromAMenuKeepsTheTypedText) {
  Type(ui->txtCelWet, "12");
  // Needed for the later check to mean anything: the text must be unselected before the menu
  // opens.
  ASSERT_FALSE(ui->txtCelWet->hasSelectedText());
  ui->mnucopy->popup(window->mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->mnucopy));
  QTest::keyClick(ui->mnucopy, Qt::Key_Escape);
  ASSERT_TRUE(ui->txtCelWet->hasFocus());
  EXPECT_FALSE(ui->txtCelWet->hasSelectedText());
  // If the returning focus had selected the text, "3" would replace "12" and the box would read
  // "3" and not "123".
  QTest::keyClicks(ui->txtCelWet, "3");
  EXPECT_EQ(Text(ui->txtCelWet), "123");
}

// Each case starts at dry 200 and wet 140, acts on one bar and names where both must end. Wheel
// turns are given in Qt's angle units, 120 to a notch; a notch is three steps, so 40 units make
// one step, and with Shift a notch is a page of ten.
TEST_F(TemperatureTest, StepsOfTheBarRaiseChange) {
  struct Case {
    const char* what;
    // Picks the bar from the widgets when the case runs; a lambda without captures converts to
    // this function pointer.
    QScrollBar* (*bar)(Widgets&);
    std::function<void(QScrollBar*)> act;
    int dry, wet;
  } cases[] = {
      {"arrow", [](Widgets& w) { return w.hsbDry; },
       [](QScrollBar* b) { b->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, 201, 140},
      {"page", [](Widgets& w) { return w.hsbDry; },
       [](QScrollBar* b) { b->triggerAction(QAbstractSlider::SliderPageStepSub); }, 190, 140},
      {"key", [](Widgets& w) { return w.hsbWet; },
       [](QScrollBar* b) {
         // The key is sent after the bar has the focus, as it would be for a user.
         b->setFocus();
         QTest::keyClick(b, Qt::Key_Right);
       },
       200, 141},
      {"wet bar to its maximum pushes the dry bar", [](Widgets& w) { return w.hsbWet; },
       [](QScrollBar* b) { b->triggerAction(QAbstractSlider::SliderToMaximum); }, 600, 600},
      {"page step beyond the maximum stays in range", [](Widgets& w) { return w.hsbDry; },
       [](QScrollBar* b) {
         // From 595 a page of ten would reach 605; the bar stops at 600.
         b->setValue(595);
         b->triggerAction(QAbstractSlider::SliderPageStepAdd);
       },
       600, 140},
      {"arrow below the minimum stays in range", [](Widgets& w) { return w.hsbWet; },
       [](QScrollBar* b) {
         // Starts the bar at its minimum, so the step has nowhere to go and the wet bar stays at
         // 0.
         b->setValue(0);
         b->triggerAction(QAbstractSlider::SliderSingleStepSub);
       },
       200, 0},
      // The wheel: three small steps a notch, each notch one change.
      {"three wheel notches up", [](Widgets& w) { return w.hsbDry; },
       [](QScrollBar* b) {
         for (int i = 0; i < 3; ++i) TurnWheel(b, {0, 120});
       },
       209, 140},
      {"a wheel notch down pulls the wet bar", [](Widgets& w) { return w.hsbDry; },
       [](QScrollBar* b) {
         // Starts just above the wet bar at 140, so one notch, 141 - 3 = 138, takes the dry bar
         // below it and the wet bar must follow to 138.
         b->setValue(141);
         TurnWheel(b, {0, -120});
       },
       138, 138},
      {"a sideways wheel to the left", [](Widgets& w) { return w.hsbWet; },
       [](QScrollBar* b) { TurnWheel(b, {120, 0}); }, 200, 143},
      {"a third of a notch is one step", [](Widgets& w) { return w.hsbWet; },
       [](QScrollBar* b) { TurnWheel(b, {0, 40}); }, 200, 141},
      {"a wheel notch with Shift is a page", [](Widgets& w) { return w.hsbDry; },
       [](QScrollBar* b) { TurnWheel(b, {0, -120}, Qt::ShiftModifier); }, 190, 140},
      {"a diagonal turn moves nothing", [](Widgets& w) { return w.hsbDry; },
       [](QScrollBar* b) { TurnWheel(b, {30, 120}); }, 200, 140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The dry bar goes first: after a case that ended at 600 and 600 this pulls the wet bar to
    // 200, and the next line then brings it to 140 without pushing anything.
    ui->hsbDry->setValue(200);
    ui->hsbWet->setValue(140);
    c.act(c.bar(*ui));
    EXPECT_EQ(ui->hsbDry->value(), c.dry);
    EXPECT_EQ(ui->hsbWet->value(), c.wet);
    // Change forms (leading blank) on both, and fresh results.
    ExpectAllDisplays(*window, [&] {
      auto s = StateFor(c.dry, c.wet, 0, "101.325");
      // The temperature handlers do not recompute the velocity, so its texts stay those of the
      // start state whatever the bars do.
      s.velocity = StateFor(200, 140, 0, "101.325").velocity;
      return s;
    }());
  }
}

TEST_F(TemperatureTest, DragShowsTheScrollFormsAndChangeRunsAtRelease) {
  const display::StateTexts before = StateFor(200, 140, 0, "101.325");
  // The callback runs for each position while the thumb is held; the checks after the call see the
  // state after release.
  Drag(ui->hsbDry, {250, 300, 320}, [&](int position) {
    EXPECT_EQ(ui->hsbDry->value(), position) << "the handler reads the dragged position";
    EXPECT_EQ(ShownDry(*window), display::ScrollDisplay(static_cast<std::int16_t>(position)));
    // No calculation of its own while the thumb is held.
    ExpectPsychResults(*window, before);
  });
  ExpectPsychResults(*window, StateFor(320, 140, 0, "101.325"));
  EXPECT_EQ(ShownDry(*window), (display::TemperatureTexts{" 32.0", " 305.2", " 89.6"}));
}

TEST_F(TemperatureTest, DragToTheLeftEnd) {
  Drag(ui->hsbDry, {0}, [&](int) {
    // The scroll forms have no leading blank and no zero before the point. They can also differ in
    // value from the change forms: at position 0 the Kelvin text is "273.0" while dragging and "
    // 273.2" after release.
    EXPECT_EQ(ShownDry(*window), (display::TemperatureTexts{".0", "273.0", "32.0"}));
  });
  EXPECT_EQ(ShownDry(*window), (display::TemperatureTexts{" 0.0", " 273.2", " 32.0"}));
}

TEST_F(TemperatureTest, DragBelowTheOtherBarMovesItAtEveryStep) {
  Drag(ui->hsbDry, {150, 130, 100}, [&](int position) {
    // The wet bar starts at 140 and follows only when the dry one goes below it: positions 150,
    // 130 and 100 give 140, 130 and 100.
    const int wet = std::min(position, 140);
    EXPECT_EQ(ui->hsbWet->value(), wet);
    EXPECT_EQ(ShownWet(*window), display::ChangeDisplay(static_cast<std::int16_t>(wet)));
    // The wet bar's change handler ran its calculations with the dry bulb
    // at the dragged position.
    if (position < 140) ExpectPsychResults(*window, StateFor(position, wet, 0, "101.325"));
  });
  ExpectAllDisplays(*window, [] {
    auto s = StateFor(100, 100, 0, "101.325");
    s.velocity = StateFor(200, 140, 0, "101.325").velocity;
    return s;
  }());

  // Raising the wet bulb above the dry one pushes the dry bar.
  Drag(ui->hsbWet, {120}, [&](int) {
    EXPECT_EQ(ui->hsbDry->value(), 120);
    // The pushed bar gets a real change and shows the change form at once, while the bar under the
    // thumb still shows the scroll form.
    EXPECT_EQ(ShownDry(*window), display::ChangeDisplay(120));
    EXPECT_EQ(ShownWet(*window), display::ScrollDisplay(120));
  });
  EXPECT_EQ(ShownWet(*window), display::ChangeDisplay(120));
}

TEST_F(TemperatureTest, DragBackToItsStartStillComputesTheFinalState) {
  // On the way the wet bulb is pulled down; at release the results must be
  // those of the final dry bulb with that wet bulb.
  Drag(ui->hsbDry, {100, 200});
  // The dry bar ends where it began, so a check for a changed value at release would skip the
  // calculation. The wet bar stays at 100 and does not return to 140.
  EXPECT_EQ(ui->hsbDry->value(), 200);
  EXPECT_EQ(ui->hsbWet->value(), 100);
  EXPECT_EQ(ShownDry(*window), display::ChangeDisplay(200));
  ExpectPsychResults(*window, StateFor(200, 100, 0, "101.325"));
}

TEST_F(TemperatureTest, MouseDragOnTheThumb) {
  QScrollBar* bar = ui->hsbDry;
  // Filled by hand, because the scroll bar's own function for this is protected. The style needs
  // range, position and steps to work out where the thumb lies.
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = Qt::Horizontal;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.subControls = QStyle::SC_All;
  const QRect thumb =
      bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
  const QPoint start = thumb.center();
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, start);
  // A press beside the thumb would step or page the bar instead of holding it, and the rest would
  // then test something else.
  ASSERT_TRUE(bar->isSliderDown());
  // A move names no newly pressed button but lists the left one as held, which is what makes it a
  // drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(40, 0)), bar->mapToGlobal(QPointF(start + QPoint(40, 0))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &move);
  // How far 40 pixels carry the value depends on the bar's width and style, so the position is
  // read back and only its direction is fixed.
  const int dragged = bar->value();
  EXPECT_GT(dragged, 200);
  EXPECT_EQ(ShownDry(*window), display::ScrollDisplay(static_cast<std::int16_t>(dragged)));
  // Released at the point the move reached, so the value stays and only the texts change, from
  // scroll to change form.
  QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, start + QPoint(40, 0));
  EXPECT_FALSE(bar->isSliderDown());
  EXPECT_EQ(ShownDry(*window), display::ChangeDisplay(static_cast<std::int16_t>(dragged)));
  ExpectPsychResults(*window, StateFor(dragged, 140, 0, "101.325"));
}

}  // namespace
}  // namespace aerimon::ui::test
