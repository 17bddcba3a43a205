// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it is created, before the start-up calculation fills it.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "ui/frm_main.h"
#include "window_fixture.h"

namespace aerimon::ui::test {
namespace {

// Checks a newly constructed main window against literal values: input ranges, texts, colours,
// geometry, icon and menus. The fixture builds a separate window for each test and does not fill
// the displays, so the checks see what construction alone has set. Most tests walk a table or list
// of widgets, with a trace naming the widget that failed. Colours are read from the palette roles
// through the two helpers, not from painted pixels.
QColor Background(const QWidget* w) { return w->palette().color(QPalette::Window); }
QColor Foreground(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

class CreatedWindowTest : public ::testing::Test {
 protected:
  frmMain window;
  // Bound from `window`, so it must stay declared after it: members are initialised in the order
  // of their declaration.
  Widgets& ui = Access::Controls(window);
};

TEST_F(CreatedWindowTest, InputsHoldTheirStartValues) {
  // Bar positions are tenths: 200 stands for 20.0 degrees and 140 for 14.0.
  struct Case {
    const char* name;
    QScrollBar* bar;
    int minimum, maximum, value;
  } cases[] = {
      {"hsbDry", ui.hsbDry, 0, 600, 200},
      {"hsbWet", ui.hsbWet, 0, 600, 140},
      {"hsbVelocity", ui.hsbVelocity, 0, 400, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.bar->minimum(), c.minimum);
    EXPECT_EQ(c.bar->maximum(), c.maximum);
    EXPECT_EQ(c.bar->value(), c.value);
    EXPECT_EQ(c.bar->singleStep(), 1);
    EXPECT_EQ(c.bar->pageStep(), 10);
    EXPECT_EQ(c.bar->orientation(), Qt::Horizontal);
  }
  // The pressure has its text from creation. The Celsius boxes are still empty although their bars
  // already hold 200 and 140, so setting up the bars must not write the displays.
  EXPECT_EQ(Text(ui.txtBar), "101.325");
  EXPECT_EQ(Text(ui.txtCelDry), "");
  EXPECT_EQ(Text(ui.txtCelWet), "");
}

TEST_F(CreatedWindowTest, ResultLabelsStartEmptyAndNeutralInTheSystemTextColour) {
  // Taken from the application at run time because the system text colour depends on platform and
  // theme; a literal would tie the test to one of them.
  const QColor systemText = QApplication::palette().color(QPalette::WindowText);
  for (QLabel* label : {ui.lblKelDry, ui.lblFarDry, ui.lblKelWet, ui.lblFarWet,
                        ui.lblHum, ui.lblEnthalpy, ui.lblMoisture, ui.lblMoisturekg,
                        ui.lblDew, ui.lblVelocity, ui.lblVelPress}) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_EQ(label->text(), QString());
    // A plain child widget paints its Window colour only with this flag on; without it the
    // background colour checked next would not be seen.
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(Background(label), QColor(255, 255, 224));
    EXPECT_EQ(Foreground(label), systemText);
    EXPECT_EQ(label->frameShape(), QFrame::Box);
    EXPECT_EQ(label->lineWidth(), 1);
    // The alignment value carries vertical flags too, so the mask keeps the horizontal part alone.
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  }
}

TEST_F(CreatedWindowTest, CaptionsAndTheirColours) {
  struct Case {
    QWidget* widget;
    const char* caption;
    // False for Label12 alone: it must not fill its own background, so its background colour is
    // not compared.
    bool greyBackground;
    Qt::Alignment horizontal;
  } cases[] = {
      {ui.Label1, "摄氏度", true, Qt::AlignLeft},  {ui.Label2, "开尔文", true, Qt::AlignLeft},
      {ui.Label3, "华氏温度", true, Qt::AlignLeft}, {ui.Label4, "华氏温度", true, Qt::AlignLeft},
      {ui.Label5, "开尔文", true, Qt::AlignLeft},  {ui.Label6, "摄氏度", true, Qt::AlignLeft},
      {ui.Label7, "%", true, Qt::AlignLeft},       {ui.Label8, "kJ/kg", true, Qt::AlignLeft},
      {ui.Label9, "kPa", true, Qt::AlignHCenter},  {ui.Label10, "Pa", true, Qt::AlignLeft},
      {ui.Label11, "m/s", true, Qt::AlignLeft},    {ui.Label12, "g/m3", false, Qt::AlignLeft},
      {ui.Label13, "kg/kg", true, Qt::AlignLeft},  {ui.Label14, "摄氏度", true, Qt::AlignLeft},
  };
  for (const Case& c : cases) {
    // The cast is unchecked, so each widget entered in the table must really be a QLabel.
    auto* label = static_cast<QLabel*>(c.widget);
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_EQ(label->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, c.horizontal);
    EXPECT_EQ(label->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(Foreground(label), QColor(0, 0, 255));
    EXPECT_EQ(label->autoFillBackground(), c.greyBackground);
    if (c.greyBackground) {
      EXPECT_EQ(Background(label), QColor(192, 192, 192));
    }
  }
  for (QLineEdit* box : {ui.txtCelDry, ui.txtCelWet, ui.txtBar}) {
    SCOPED_TRACE(box->objectName().toStdString());
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Without a validator, and with at least Qt's default length limit of 32767, the boxes take
    // free text such as "98.5 kPa".
    EXPECT_EQ(box->validator(), nullptr);
    EXPECT_GE(box->maxLength(), 32767);
  }
  EXPECT_EQ(ui.cmdBarReset->text(), QString::fromUtf8("恢复默认大气压"));
}

TEST_F(CreatedWindowTest, FramesInTwoColumns) {
  struct Case {
    QGroupBox* frame;
    const char* caption;
    // Position and size within the client area, at 15 twips a pixel: a width of 233 comes from
    // 3495 twips. Frame3 ends at 248 + 97 = 345 and Frame8 at 256 + 89 = 345, so both columns
    // close on the same line.
    QRect pixels;  // twips / 15
  } cases[] = {
      {ui.Frame1, "干球温度", {8, 8, 233, 113}},    {ui.Frame2, "湿球温度", {8, 128, 233, 113}},
      {ui.Frame3, "动 压", {8, 248, 233, 97}},       {ui.Frame4, "相对湿度 %", {256, 8, 145, 49}},
      {ui.Frame5, "焓", {256, 64, 145, 49}},          {ui.Frame6, "含湿量", {256, 120, 145, 73}},
      {ui.Frame7, "露点温度", {256, 200, 145, 49}}, {ui.Frame8, "大气压力", {256, 256, 145, 89}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(c.frame->title(), QString::fromUtf8(c.caption));
    EXPECT_EQ(c.frame->geometry(), c.pixels);
    // Geometry is relative to the parent, so the rectangles above hold only for direct children of
    // the central widget.
    EXPECT_EQ(c.frame->parentWidget(), window.centralWidget());
  }
  // Controls lie in their frames, at their own offsets.
  EXPECT_EQ(ui.hsbDry->parentWidget(), ui.Frame1);
  // Counted from the frame's corner: with Frame1 at (8, 8) the bar starts at (24, 40) in the
  // client area.
  EXPECT_EQ(ui.hsbDry->geometry(), QRect(16, 32, 201, 17));
  EXPECT_EQ(ui.txtBar->parentWidget(), ui.Frame8);
  EXPECT_EQ(ui.txtBar->geometry(), QRect(16, 56, 57, 19));
  EXPECT_EQ(ui.Label11->geometry(), QRect(184, 64, 25, 13));
  EXPECT_EQ(ui.lblKelWet->parentWidget(), ui.Frame2);
}

TEST_F(CreatedWindowTest, ButtonIsAChildOfTheClientDrawnOverFrame8) {
  QPushButton* button = ui.cmdBarReset;
  // The button and Frame8 are siblings, so their rectangles share one coordinate system and can be
  // compared directly.
  EXPECT_EQ(button->parentWidget(), window.centralWidget());
  EXPECT_EQ(button->geometry(), QRect(272, 280, 113, 25));
  EXPECT_TRUE(ui.Frame8->geometry().contains(button->geometry()));
  // childAt gives the topmost child at a point. Were the button below Frame8 in the stacking
  // order, the frame would be found here and would take the clicks.
  EXPECT_EQ(window.centralWidget()->childAt(button->geometry().center()), button);
}

TEST_F(CreatedWindowTest, WindowTitleSizeAndBorder) {
  // The sizes are read after showing, when the layout and the menu bar have their final heights.
  window.show();
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Aerimon - 免费软件"));
  EXPECT_EQ(window.centralWidget()->size(), QSize(410, 354));
  // The menu bar's height varies with style and font, so it is read from the window and added to
  // the fixed client height of 354.
  EXPECT_EQ(window.size(), QSize(410, 354 + window.menuBar()->height()));
  EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the user cannot resize the window";
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(Background(window.centralWidget()), QColor(192, 192, 192));
}

TEST_F(CreatedWindowTest, IconIsA32PixelOpaqueImageOfAtMostSixteenColours) {
  // QIcon does not scale a smaller image up to the size asked for, so the size check below fails
  // if the icon has no image of 32 pixels.
  const QImage image = window.windowIcon().pixmap(32, 32).toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(32, 32));
  // A set keeps each colour once, so its size is the number of different colours in the image.
  QSet<QRgb> colours;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      EXPECT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
      colours.insert(image.pixel(x, y));
    }
  }
  EXPECT_LE(colours.size(), 16);
  EXPECT_TRUE(colours.contains(qRgb(0, 0, 255))) << "blue letters on the display";
}

TEST_F(CreatedWindowTest, MenuTreeAndAccessKeys) {
  const QList<QAction*> bar = window.menuBar()->actions();
  // ASSERT rather than EXPECT, because the entries are indexed next and a shorter list would be
  // read past its end.
  ASSERT_EQ(bar.size(), 3);
  EXPECT_EQ(bar[0]->text(), QString::fromUtf8("文件"));
  EXPECT_EQ(bar[0]->menu(), ui.mnufile);
  EXPECT_EQ(bar[1]->text(), QString::fromUtf8("复制"));
  EXPECT_EQ(bar[1]->menu(), ui.mnucopy);
  EXPECT_EQ(bar[2], ui.mnuabout);
  EXPECT_EQ(ui.mnuabout->text(), QString::fromUtf8("关于"));
  EXPECT_EQ(ui.mnuabout->menu(), nullptr) << "About acts at once";

  const QList<QAction*> file = ui.mnufile->actions();
  ASSERT_EQ(file.size(), 3);
  EXPECT_EQ(file[0], ui.mnuprint);
  EXPECT_EQ(ui.mnuprint->text(), QString::fromUtf8("打印"));
  EXPECT_EQ(file[1], ui.mnu001);
  // The separator is an action as well, which is why the File menu counts three entries.
  EXPECT_TRUE(ui.mnu001->isSeparator());
  EXPECT_EQ(file[2], ui.mnuexit);
  EXPECT_EQ(ui.mnuexit->text(), QString::fromUtf8("退出"));

  const QList<QAction*> copy = ui.mnucopy->actions();
  ASSERT_EQ(copy.size(), 2);
  EXPECT_EQ(copy[0], ui.mnupsych);
  EXPECT_EQ(copy[1], ui.mnuveloc);
  // The mnemonic comes from the letter after "&" in the caption. A caption without one gives an
  // empty sequence, as the loop below expects of the plain entries.
  EXPECT_EQ(QKeySequence::mnemonic(ui.mnupsych->text()), QKeySequence(Qt::ALT | Qt::Key_P));
  EXPECT_EQ(QKeySequence::mnemonic(ui.mnuveloc->text()), QKeySequence(Qt::ALT | Qt::Key_V));
  for (QAction* plain : {ui.mnuprint, ui.mnuexit, ui.mnuabout}) {
    EXPECT_TRUE(QKeySequence::mnemonic(plain->text()).isEmpty());
  }
}

}  // namespace
}  // namespace aerimon::ui::test
