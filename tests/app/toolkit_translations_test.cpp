// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own menus in the window's Chinese: a right click on a text box or a
// scroll bar of the real window opens its context menu, whose captions are
// read from the menu as it is shown.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <string>

#include "app/toolkit_translations.h"
#include "app_fixture.h"

namespace aerimon::app::test {
namespace {

// The captions of the context menu that a right click in the middle of
// `control` opens, without their shortcuts and separators, joined by " | ";
// the menu is closed again once read (or after 3 s without one).
std::string ContextMenuCaptions(QWidget& control) {
  QStringList captions;
  bool read = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr || !popup->isVisible()) return;
    poll.stop();
    read = true;
    for (const QAction* action : popup->actions()) {
      if (!action->isSeparator()) captions << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    popup->close();
  });
  poll.start(10);
  const QPoint middle = control.rect().center();
  QContextMenuEvent click(QContextMenuEvent::Mouse, middle, control.mapToGlobal(middle));
  // A scroll bar runs its menu here until it closes; a text box only opens
  // its menu and returns.
  QApplication::sendEvent(&control, &click);
  if (!QTest::qWaitFor([&read] { return read; }, 3000)) {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
  return captions.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(AppTest, TextBoxAndScrollBarContextMenusAreInChinese) {
  ASSERT_TRUE(InstallToolkitTranslations(*qApp)) << "Qt's translations (qt6-translations-l10n) are missing";
  StartAndShow();
  // Qt's simplified Chinese captions (Debian 12's qtbase_zh_CN).
  const std::string boxMenu = "撤消(&U) | 重做(&R) | 剪切(&T) | 复制(&C) | 粘贴(&P) | 删除 | 全选";
  const std::string barMenu = "滚动至此 | 左边缘 | 右边缘 | 向左翻页 | 向右翻页 | 向左滚动 | 向右滚动";
  const struct {
    const char* name;
    QWidget* control;
    const std::string& captions;
  } cases[] = {
      {"txtCelDry", ui().txtCelDry, boxMenu},   {"txtCelWet", ui().txtCelWet, boxMenu},
      {"txtBar", ui().txtBar, boxMenu},         {"hsbDry", ui().hsbDry, barMenu},
      {"hsbWet", ui().hsbWet, barMenu},         {"hsbVelocity", ui().hsbVelocity, barMenu},
  };
  for (const auto& c : cases) EXPECT_EQ(ContextMenuCaptions(*c.control), c.captions) << c.name;
}

}  // namespace
}  // namespace aerimon::app::test
