// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include <QPalette>
#include <QWheelEvent>

namespace aerimon::ui::test {

// Reads the main window back into the engine's text structures and drives it with simulated mouse,
// key and wheel events. Expected texts come from the engine's own ComputeState, so a test compares
// widgets with a calculation on the same inputs. A label whose colours match no state is reported
// as a failure and then treated as Neutral, so the comparison can go on. SetUp has to bring up an
// active window first, because typing depends on keyboard focus.
display::LabelText Shown(const QLabel* label) {
  const auto state = ShownState(label);
  EXPECT_TRUE(state.has_value()) << label->objectName().toStdString() << " has colours of no state";
  return {Text(label), state.value_or(display::ColourState::Neutral)};
}

display::TemperatureTexts ShownDry(const frmMain& window) {
  const Widgets& w = Access::Controls(window);
  return {Text(w.txtCelDry), Text(w.lblKelDry), Text(w.lblFarDry)};
}
display::TemperatureTexts ShownWet(const frmMain& window) {
  const Widgets& w = Access::Controls(window);
  return {Text(w.txtCelWet), Text(w.lblKelWet), Text(w.lblFarWet)};
}
display::MoistureTexts ShownMoisture(const frmMain& window) {
  const Widgets& w = Access::Controls(window);
  return {Shown(w.lblMoisturekg), Shown(w.lblMoisture), Shown(w.lblDew)};
}
display::VelocityTexts ShownVelocity(const frmMain& window) {
  const Widgets& w = Access::Controls(window);
  return {Text(w.lblVelocity), Text(w.lblVelPress)};
}

// The engine takes 16-bit inputs, so the arguments must fit; the bars' 0 to 600 and 0 to 400 do.
display::StateTexts StateFor(int dry, int wet, int velocity, const std::string& pressure) {
  return display::ComputeState({static_cast<std::int16_t>(dry), static_cast<std::int16_t>(wet),
                                static_cast<std::int16_t>(velocity), pressure});
}

// Enthalpy is compared as text alone, while the other results are compared with their colour state
// too.
void ExpectPsychResults(const frmMain& w, const display::StateTexts& expected) {
  EXPECT_EQ(Shown(Access::Controls(w).lblHum), expected.relativeHumidity);
  EXPECT_EQ(Text(Access::Controls(w).lblEnthalpy), expected.enthalpy);
  EXPECT_EQ(ShownMoisture(w), expected.moisture);
}

void ExpectAllDisplays(const frmMain& w, const display::StateTexts& expected) {
  EXPECT_EQ(ShownDry(w), expected.dry);
  EXPECT_EQ(ShownWet(w), expected.wet);
  ExpectPsychResults(w, expected);
  EXPECT_EQ(ShownVelocity(w), expected.velocity);
}

void WindowTest::SetUp() {
  window = std::make_unique<frmMain>();
  ui = &Access::Controls(*window);
  window->FillDisplays();
  window->show();
  window->activateWindow();
  // Without an active window no box gets the focus and Type would fail; a fatal failure here keeps
  // the test body from running.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void WindowTest::TearDown() {
  // Cleared first, since it points to the widgets of the window destroyed next.
  ui = nullptr;
  window.reset();
}

void WindowTest::Type(QLineEdit* box, const QString& typed) {
  // Focus comes from elsewhere, so the click is the one that brings it.
  ui->cmdBarReset->setFocus(Qt::OtherFocusReason);
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, box->height() / 2));
  ASSERT_TRUE(box->hasFocus());
  ASSERT_EQ(box->selectedText(), box->text()) << "a click into the box selects the whole text";
  TypeKeys(box, typed);
}

void TypeKeys(QWidget* widget, const QString& typed) {
  if (typed.isEmpty()) {
    QTest::keyClick(widget, Qt::Key_Delete);  // clears the selected text
    return;
  }
  for (qsizetype i = 0; i < typed.size(); ++i) {
    const QChar ch = typed[i];
    // Printable ASCII goes as real key clicks; 0x7f is a control character and stays out.
    if (ch.unicode() >= 0x20 && ch.unicode() < 0x7f) {
      QTest::keyClick(widget, ch.toLatin1());
      continue;
    }
    // Characters of other scripts come as text from the input method.
    const qsizetype length = ch.isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, typed.mid(i, length), Qt::NoModifier);
    // Skips the second half of a surrogate pair: in "1😀2" the pair at index 1 is sent as one text,
    // and the loop goes on at index 3.
    i += length - 1;
  }
}

void TurnWheel(QScrollBar* bar, QPoint angle, Qt::KeyboardModifiers modifiers) {
  const QPointF at(bar->width() / 2.0, bar->height() / 2.0);
  // The pixel delta is left empty, so the angle is the one measure of the turn.
  QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(bar, &wheel);
}

void WindowTest::Enter(QLineEdit* box, const QString& typed, Qt::Key enterKey) {
  Type(box, typed);
  // Qt marks the keypad's Enter with KeypadModifier, while Return comes without it.
  QTest::keyClick(box, enterKey, enterKey == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
}

void WindowTest::Drag(QScrollBar* bar, std::initializer_list<int> positions,
                      const std::function<void(int)>& during) {
  // QAbstractSlider reports sliderMoved only while the slider is down, so this must come before
  // the first position.
  bar->setSliderDown(true);
  for (int position : positions) {
    bar->setSliderPosition(position);
    // The default is an empty function, and calling that would throw.
    if (during) during(position);
  }
  bar->setSliderDown(false);
}

}  // namespace aerimon::ui::test
