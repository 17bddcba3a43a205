// SPDX-License-Identifier: GPL-3.0-or-later
// Reaching the window by keyboard and through assistive tools, and the font
// every caption is drawn in.
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QRawFont>
#include <gtest/gtest.h>

#include <set>

#include "output/blocks.h"
#include "ui/window_definition.h"
#include "window_fixture.h"

namespace aerimon::ui::test {
namespace {

// Drives a window with simulated keys and slider actions, then checks its widgets, its
// accessibility interfaces and the clipboard. The window and its widgets come from the WindowTest
// fixture. AllControls gathers the frames and controls from the window's definition tables, so the
// tests for reachability and for fonts cover a control as soon as it is listed there.
class AccessTest : public WindowTest {
 protected:
  std::vector<QWidget*> AllControls() {
    std::vector<QWidget*> all;
    for (const FrameDefinition& def : Frames()) all.push_back(ui->*def.member);
    for (const ControlDefinition& def : Controls()) {
      // The members point to different widget types, and std::visit needs one return type for all
      // of them, hence the explicit QWidget*.
      all.push_back(std::visit([&](auto member) -> QWidget* { return ui->*member; },
                               def.member));
    }
    return all;
  }
};

// Walks down from a node and records the objects it meets. The root has depth 0, so nodes down to
// depth 20 are recorded and a cyclic or runaway tree still ends. A null child is skipped.
void CollectObjects(QAccessibleInterface* node, std::set<QObject*>& found, int depth = 0) {
  if (!node || depth > 20) return;
  found.insert(node->object());
  for (int i = 0; i < node->childCount(); ++i) CollectObjects(node->child(i), found, depth + 1);
}

TEST_F(AccessTest, EveryControlIsReachableAndNamed) {
  std::set<QObject*> reachable;
  CollectObjects(QAccessible::queryAccessibleInterface(window.get()), reachable);
  for (QWidget* control : AllControls()) {
    SCOPED_TRACE(control->objectName().toStdString());
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(node, nullptr);
    // A control can have an interface of its own and still be missing from its parent's children,
    // so the query above does not replace this check.
    EXPECT_TRUE(reachable.count(control)) << "not reachable from the window";
    EXPECT_FALSE(node->text(QAccessible::Name).trimmed().isEmpty());
  }
}

TEST_F(AccessTest, ValuesCarryQuantityAndUnit) {
  struct Case {
    QWidget* control;
    const char* description;
    const char* nameHas;  // found in the accessible name after start-up
  } cases[] = {
      {ui->txtCelDry, "干球温度 摄氏度", "干球温度"},
      {ui->txtCelWet, "湿球温度 摄氏度", "湿球温度"},
      {ui->txtBar, "大气压力 kPa", "大气压力"},
      {ui->lblKelDry, "干球温度 开尔文", "293.2"},
      {ui->lblFarWet, "湿球温度 华氏温度", "57.2"},
      {ui->lblHum, "相对湿度 %", "51.02"},
      {ui->lblEnthalpy, "焓 kJ/kg", "38.60"},
      {ui->lblDew, "露点温度 摄氏度", "9.69"},
      {ui->lblVelPress, "动 压 Pa", "动 压"},
      {ui->hsbVelocity, "动 压 0.1 m/s", "动 压"},
  };
  // The start values are 20.0 and 14.0 degrees Celsius: 20.0 + 273.15 = 293.15, shown as 293.2,
  // and 14.0 * 1.8 + 32 = 57.2. The description must match exactly, while the name need only
  // contain its part.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->objectName().toStdString());
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(c.control);
    EXPECT_EQ(node->text(QAccessible::Description), QString::fromUtf8(c.description));
    EXPECT_TRUE(node->text(QAccessible::Name).contains(QString::fromUtf8(c.nameHas)))
        << node->text(QAccessible::Name).toStdString();
  }
}

TEST_F(AccessTest, NewResultsAreAnnounced) {
  // A new result renames its label (Qt announces a name change to assistive
  // tools): quantity, unit and the value now shown.
  const std::vector<QLabel*> labels = {ui->lblHum, ui->lblDew, ui->lblKelDry};
  // The old names are copied before the bar moves, since the move replaces them.
  std::vector<QString> before;
  for (QLabel* label : labels) before.push_back(label->accessibleName());
  // The slider signals its change synchronously, so the new names can be read at once without
  // running the event loop.
  ui->hsbDry->triggerAction(QAbstractSlider::SliderPageStepAdd);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(labels[i]->objectName().toStdString());
    const QString name = QAccessible::queryAccessibleInterface(labels[i])->text(QAccessible::Name);
    EXPECT_NE(name, before[i]);
    EXPECT_TRUE(name.startsWith(labels[i]->accessibleDescription()));
    // Captions may start with a blank, which the name need not repeat.
    EXPECT_TRUE(name.endsWith(labels[i]->text().trimmed())) << name.toStdString();
  }
}

TEST_F(AccessTest, TabWalksTheControlsInTabIndexOrder) {
  const std::vector<std::string> expected = {"txtCelDry", "hsbDry",      "txtCelWet", "hsbWet",
                                             "hsbVelocity", "txtBar", "cmdBarReset"};
  // Starting on the last stop makes the first Tab wrap round to txtCelDry, so seven presses cover
  // the whole ring.
  ui->cmdBarReset->setFocus(Qt::TabFocusReason);
  std::vector<std::string> walked;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The key goes to whichever widget has the focus now, so each step starts where the previous
    // one ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    walked.push_back(QApplication::focusWidget()->objectName().toStdString());
  }
  EXPECT_EQ(walked, expected);
  // Backwards as well.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  // The loop ended on cmdBarReset, so one step back is the stop before it.
  EXPECT_EQ(QApplication::focusWidget(), ui->txtBar);
}

TEST_F(AccessTest, EveryInputWorksFromTheKeyboard) {
  // Tab into the dry bar, step it with the arrows and a page.
  ui->txtCelDry->setFocus(Qt::TabFocusReason);
  QTest::keyClick(ui->txtCelDry, Qt::Key_Tab);
  // The keys below are sent straight to the bar and would move it even without focus, so the Tab
  // is checked first.
  ASSERT_TRUE(ui->hsbDry->hasFocus());
  QTest::keyClick(ui->hsbDry, Qt::Key_Right);
  QTest::keyClick(ui->hsbDry, Qt::Key_PageUp);
  // From 200, the arrow adds 1 and the page 10.
  EXPECT_EQ(ui->hsbDry->value(), 211);
  ExpectPsychResults(*window, StateFor(211, 140, 0, "101.325"));
}

TEST_F(AccessTest, MenuCommandsFromTheKeyboard) {
  // Alt alone moves into the menu bar; Right to "复制", Down opens it, and
  // the access key P chooses "&Psych".
  ui->txtCelDry->setFocus(Qt::TabFocusReason);
  QTest::keyClick(ui->txtCelDry, Qt::Key_Alt);
  ASSERT_EQ(window->menuBar()->activeAction(), ui->mnufile->menuAction());
  QTest::keyClick(window->menuBar(), Qt::Key_Right);
  EXPECT_EQ(window->menuBar()->activeAction(), ui->mnucopy->menuAction());
  QTest::keyClick(window->menuBar(), Qt::Key_Down);
  // The popup must be on screen before it is sent the access key.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->mnucopy));
  // The clipboard outlives a single test; clearing it keeps an earlier copy from passing for this
  // one.
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(ui->mnucopy, Qt::Key_P);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            output::PsychBlock(window->displayedTexts()));
}

TEST_F(AccessTest, CaptionsAreDrawnInTheWindowFontWhichHasTheirGlyphs) {
  // Each caption is paired with the widget whose font draws it. Text boxes and scroll bars match
  // none of the casts and add nothing.
  std::vector<std::pair<QWidget*, QString>> captions;
  for (QWidget* control : AllControls()) {
    if (auto* frame = qobject_cast<QGroupBox*>(control)) captions.push_back({frame, frame->title()});
    if (auto* label = qobject_cast<QLabel*>(control)) captions.push_back({label, label->text()});
    if (auto* button = qobject_cast<QPushButton*>(control)) captions.push_back({button, button->text()});
  }
  // An action is not a widget and is checked against the menu bar's font.
  for (QAction* action : {ui->mnufile->menuAction(), ui->mnuprint, ui->mnuexit,
                          ui->mnucopy->menuAction(), ui->mnuabout}) {
    captions.push_back({window->menuBar(), action->text()});
  }
  for (const auto& [widget, caption] : captions) {
    SCOPED_TRACE(caption.toStdString());
    const QFont font = widget->font();
    // QFont holds only what was requested; QFontInfo tells which font was really resolved.
    const QFontInfo info(font);
    EXPECT_TRUE(info.family() == "MS Sans Serif" || info.family() == "WenQuanYi Micro Hei")
        << info.family().toStdString();
    EXPECT_EQ(info.pointSize(), 9);
    EXPECT_TRUE(info.bold());
    EXPECT_FALSE(info.italic());
    const QFontMetrics metrics(font);
    // A QRawFont is one physical font, here the one chosen for Simplified Chinese, so its check
    // does not count glyphs borrowed from a fallback font.
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
    for (QChar ch : caption) {
      // The ampersand marks an access key and is not drawn, and a space needs no glyph.
      if (ch.isSpace() || ch == QLatin1Char('&')) continue;
      EXPECT_TRUE(metrics.inFont(ch)) << "no glyph for U+" << std::hex << int(ch.unicode());
      EXPECT_TRUE(raw.supportsCharacter(ch)) << "no glyph for U+" << std::hex << int(ch.unicode());
    }
  }
}

}  // namespace
}  // namespace aerimon::ui::test
