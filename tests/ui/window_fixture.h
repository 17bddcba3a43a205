// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real frmMain on the offscreen platform, driven as a user drives it:
// clicks into the boxes, typed keys, Return, steps and drags on the bars.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "display/state_texts.h"
#include "support/printers.h"
#include "support/frm_main_access.h"
#include "support/window_reading.h"
#include "ui/frm_main.h"

namespace aerimon::ui::test {

// What the window shows, in the engine's terms.
display::LabelText Shown(const QLabel* label);
display::TemperatureTexts ShownDry(const frmMain& window);
display::TemperatureTexts ShownWet(const frmMain& window);
display::MoistureTexts ShownMoisture(const frmMain& window);
display::VelocityTexts ShownVelocity(const frmMain& window);

// The expected texts for the window's present inputs.
display::StateTexts StateFor(int dry, int wet, int velocity, const std::string& pressure);

// Checks that the psychrometric results (relative humidity, enthalpy,
// moisture, dew point) are those of `expected`.
void ExpectPsychResults(const frmMain& window, const display::StateTexts& expected);
// Checks every display against `expected`, the velocity results included.
void ExpectAllDisplays(const frmMain& window, const display::StateTexts& expected);

// Types the text key by key; an empty text is a Delete key.
void TypeKeys(QWidget* widget, const QString& typed);

// Turns the mouse wheel over the middle of a bar: `angle` as Qt gives it,
// 120 a notch (y: away from the user; x: to the right).
void TurnWheel(QScrollBar* bar, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Click into the box (which selects its text), type, and press Return
  // (or the keypad's Enter).
  void Enter(QLineEdit* box, const QString& typed, Qt::Key enterKey = Qt::Key_Return);
  // Click into the box and type, without Enter.
  void Type(QLineEdit* box, const QString& typed);
  // Drags the thumb through the given positions and releases it; `during`
  // runs at each step with the thumb still held.
  void Drag(QScrollBar* bar, std::initializer_list<int> positions,
            const std::function<void(int)>& during = {});

  std::unique_ptr<frmMain> window;
  Widgets* ui = nullptr;  // the window's widgets
};

}  // namespace aerimon::ui::test
