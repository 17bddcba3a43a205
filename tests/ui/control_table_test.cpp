// SPDX-License-Identifier: GPL-3.0-or-later
// The window definition walked row by row: the window model and the Qt
// window have exactly its frames, controls and menu items, each where and
// as the row says. (The page is walked against it in tests/web.)
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/text_box.h"
#include "ui/window_definition.h"
#include "window/definition.h"
#include "window/twips.h"
#include "window_fixture.h"

namespace aerimon::ui::test {
namespace {

using window::ControlKind;
using window::kControlRows;

QRect Pixels(const window::TwipsRect& r) {
  using window::TwipsToPixels;
  return {TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width), TwipsToPixels(r.height)};
}

std::string Name(const QObject* object) { return object->objectName().toStdString(); }

TEST(ControlTable, NamesAndIdsAgree) {
  std::set<std::string_view> names;
  for (const window::ControlRow& row : kControlRows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(names.insert(row.name).second) << "named twice";
    EXPECT_EQ(window::NameOf(row.control), row.name);
    EXPECT_EQ(window::ControlNamed(row.name), row.control);
  }
  EXPECT_EQ(window::ControlNamed("lbldew"), std::nullopt) << "names are exact";
  EXPECT_EQ(window::ControlNamed("Frame1"), std::nullopt) << "a frame is no control";
}

// The model holds a value for every scroll bar, text box and result label,
// as created, and nothing for the others.
TEST(ControlTable, TheModelHasExactlyTheValueControls) {
  const window::WindowModel model;
  for (const window::ControlRow& row : kControlRows) {
    SCOPED_TRACE(row.name);
    const window::ScrollBar* bar = model.BarNamed(row.control);
    const window::TextBox* box = model.BoxNamed(row.control);
    const window::Label* label = model.LabelNamed(row.control);
    EXPECT_EQ(bar != nullptr, row.kind == ControlKind::ScrollBar);
    EXPECT_EQ(box != nullptr, row.kind == ControlKind::TextBox);
    EXPECT_EQ(label != nullptr, row.kind == ControlKind::ResultLabel);
    if (bar != nullptr) {
      EXPECT_EQ(bar->Min(), row.bar.range.minimum);
      EXPECT_EQ(bar->Max(), row.bar.range.maximum);
      EXPECT_EQ(bar->Value(), row.bar.value);
    }
    if (box != nullptr) {
      EXPECT_EQ(box->Text(), row.text);
    }
    // A control that shows a displayed value holds it.
    EXPECT_EQ(row.field.has_value(), box != nullptr || label != nullptr);
  }
}

class ControlTableWindowTest : public WindowTest {};

// Every frame and control of the definition is a widget of its kind, in its
// frame at its place, and the client area holds no other named widget.
TEST_F(ControlTableWindowTest, TheWindowHasExactlyTheDefinitionsWidgets) {
  QWidget* client = window->centralWidget();
  std::set<std::string> expected;
  for (const FrameDefinition& def : Frames()) {
    SCOPED_TRACE(def.row.name);
    QGroupBox* frame = ui->*def.member;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Name(frame), def.row.name);
    EXPECT_EQ(frame->parentWidget(), client);
    EXPECT_EQ(frame->geometry(), Pixels(def.row.place));
    EXPECT_EQ(frame->title().toStdString(), def.row.caption);
    expected.insert(std::string(def.row.name));
  }
  for (const window::ControlRow& row : kControlRows) {
    SCOPED_TRACE(row.name);
    QWidget* widget = WidgetOf(*ui, row.control);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(Name(widget), row.name);
    const bool ofItsKind = row.kind == ControlKind::ScrollBar ? qobject_cast<QScrollBar*>(widget) != nullptr
                           : row.kind == ControlKind::TextBox ? qobject_cast<TextBox*>(widget) != nullptr
                           : row.kind == ControlKind::Button  ? qobject_cast<QPushButton*>(widget) != nullptr
                                                              : qobject_cast<QLabel*>(widget) != nullptr;
    EXPECT_TRUE(ofItsKind) << widget->metaObject()->className();
    const std::string parent = row.frame == window::Frame::Client ? std::string()
                                                                  : std::string(window::RowOf(row.frame).name);
    EXPECT_EQ(widget->parentWidget() == client ? std::string() : Name(widget->parentWidget()), parent);
    EXPECT_EQ(widget->geometry(), Pixels(row.place));
    if (qobject_cast<QLabel*>(widget) != nullptr && row.kind != ControlKind::ResultLabel) {  // a fixed caption
      EXPECT_EQ(static_cast<QLabel*>(widget)->text().toStdString(), row.text);
    }
    expected.insert(std::string(row.name));
  }
  std::set<std::string> named;
  for (const QWidget* w : client->findChildren<QWidget*>()) {
    // Qt's own parts of a widget (a scroll bar's or a box's innards) carry
    // names beginning with "qt_".
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) named.insert(Name(w));
  }
  EXPECT_EQ(named, expected);
}

// The menu bar and its submenus hold exactly the definition's items, each
// under its parent, in its order, with its caption.
TEST_F(ControlTableWindowTest, TheMenuHasExactlyTheDefinitionsItems) {
  std::vector<std::string> shown, defined;
  for (QAction* top : window->menuBar()->actions()) {
    QMenu* menu = top->menu();
    shown.push_back((menu != nullptr ? Name(menu) : Name(top)) + " " + top->text().toStdString());
    if (menu == nullptr) continue;
    for (QAction* item : menu->actions()) {
      shown.push_back(Name(menu) + "/" + Name(item) + (item->isSeparator() ? "" : " " + item->text().toStdString()));
    }
  }
  for (const window::MenuRow& row : window::kMenuRows) {
    const std::string caption = row.kind == window::MenuKind::Separator ? "" : " " + std::string(row.caption);
    if (row.parent == window::MenuItem::Bar) {
      defined.push_back(std::string(row.name) + caption);
    } else {
      defined.push_back(std::string(window::kMenuRows[static_cast<std::size_t>(row.parent)].name) + "/" +
                        std::string(row.name) + caption);
    }
  }
  EXPECT_EQ(shown, defined);
}

}  // namespace
}  // namespace aerimon::ui::test
