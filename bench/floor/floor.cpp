// SPDX-License-Identifier: GPL-3.0-or-later
// The reference program of the start-up benchmark: the least a window with
// the calculator's size and kinds of controls costs to start. A plain
// QMainWindow of the same client size with a three-item menu bar, the eight
// group frames with their captions, three scroll bars, three text boxes and
// the fixed caption labels; no colours, no fonts of its own, no icon, no
// calculation, no About dialog, no single-instance channel. Its captions are
// the calculator's own, so that both programs pay for the same glyphs.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>

#include "app/first_paint_exit.h"

namespace {

constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch

QRect FromTwips(int left, int top, int width, int height) {
  return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
          height / kTwipsPerPixel};
}

struct Frame {
  const char* caption;
  int left, top, width, height;  // twips, in the client area
};

constexpr Frame kFrames[] = {
    {"干球温度", 120, 120, 3495, 1695}, {"湿球温度", 120, 1920, 3495, 1695},
    {"动 压", 120, 3720, 3495, 1455},   {"相对湿度 %", 3840, 120, 2175, 735},
    {"焓", 3840, 960, 2175, 735},       {"含湿量", 3840, 1800, 2175, 1095},
    {"露点温度", 3840, 3000, 2175, 735}, {"大气压力", 3840, 3840, 2175, 1335},
};

// Inside each of the three wide frames: a scroll bar, a text box and a row
// of captions; inside the narrow ones one caption each.
void FillWideFrame(QGroupBox& frame, const char* caption) {
  auto* bar = new QScrollBar(Qt::Horizontal, &frame);
  bar->setGeometry(FromTwips(240, 480, 3015, 255));
  bar->setRange(0, 600);
  auto* box = new QLineEdit(&frame);
  box->setGeometry(FromTwips(240, 1200, 855, 285));
  for (int column = 0; column < 3; ++column) {
    auto* label = new QLabel(QString::fromUtf8(caption), &frame);
    label->setGeometry(FromTwips(240 + 1080 * column, 960, 855, 255));
  }
}

void FillNarrowFrame(QGroupBox& frame, const char* caption) {
  auto* label = new QLabel(QString::fromUtf8(caption), &frame);
  label->setGeometry(FromTwips(1200, 360, 615, 255));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Aerimon floor"));

  QMenuBar* menu = window.menuBar();
  QMenu* file = menu->addMenu(QStringLiteral("文件"));
  file->addAction(QStringLiteral("打印"));
  file->addSeparator();
  file->addAction(QStringLiteral("退出"));
  QMenu* copy = menu->addMenu(QStringLiteral("复制"));
  copy->addAction(QStringLiteral("&Psych"));
  copy->addAction(QStringLiteral("&Veloc"));
  menu->addAction(QStringLiteral("关于"));

  auto* client = new QWidget;
  client->setFixedSize(6150 / kTwipsPerPixel, 5310 / kTwipsPerPixel);
  int index = 0;
  for (const Frame& f : kFrames) {
    auto* frame = new QGroupBox(QString::fromUtf8(f.caption), client);
    frame->setGeometry(FromTwips(f.left, f.top, f.width, f.height));
    if (index < 3) {
      FillWideFrame(*frame, index == 2 ? "m/s" : "摄氏度");
    } else {
      FillNarrowFrame(*frame, "kPa");
    }
    ++index;
  }
  window.setCentralWidget(client);
  window.layout()->setSizeConstraint(QLayout::SetFixedSize);

  aerimon::app::InstallFirstPaintExit(window);
  window.show();
  return app.exec();
}
