// SPDX-License-Identifier: GPL-3.0-or-later
// The window, its frames and their caption labels are one surface of light
// grey, as drawn: inside each frame, clear of its controls, and behind each
// caption label the window shows RGB(192, 192, 192), with no patch of
// another grey; each frame keeps its outline. CTest runs this at the scale
// factors 1, 1.5 and 2.
#include <QGroupBox>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ui/window_definition.h"
#include "window_fixture.h"

namespace aerimon::ui::test {
namespace {

const std::string kSurface = "#c0c0c0";  // RGB(192, 192, 192)

class SurfaceTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    QWidget* client = window->centralWidget();
    shot_ = client->grab().toImage();
    ratio_ = shot_.devicePixelRatio();
    client_ = client;
  }

  // The colour drawn at a point of `widget` (logical pixels).
  QColor ColourAt(const QWidget* widget, QPoint point) const {
    const QPoint inClient = widget->mapTo(client_, point);
    return shot_.pixelColor(static_cast<int>(inClient.x() * ratio_),
                            static_cast<int>(inClient.y() * ratio_));
  }
  std::string At(const QWidget* widget, QPoint point) const {
    return ColourAt(widget, point).name().toStdString();
  }

  QImage shot_;
  qreal ratio_ = 1;
  const QWidget* client_ = nullptr;
};

TEST_F(SurfaceTest, FramesAndCaptionLabelsShowTheWindowsGrey) {
  SCOPED_TRACE("scale factor " + qEnvironmentVariable("QT_SCALE_FACTOR", "1").toStdString());
  EXPECT_EQ(At(client_, {2, 2}), kSurface) << "the client area";
  for (const FrameDefinition& def : Frames()) {
    const QGroupBox* frame = ui->*def.member;
    SCOPED_TRACE(def.row.name);
    // Inside the outline: below the caption at the left, and at the bottom
    // right, where no control stands.
    EXPECT_EQ(At(frame, {8, 24}), kSurface);
    EXPECT_EQ(At(frame, {frame->width() - 8, frame->height() - 8}), kSurface);
    // The outline's top edge, 18 px below the frame's top, stays drawn.
    const int darkest = std::min({ColourAt(frame, {frame->width() / 2, 17}).red(),
                                  ColourAt(frame, {frame->width() / 2, 18}).red(),
                                  ColourAt(frame, {frame->width() / 2, 19}).red()});
    EXPECT_LT(darkest, 185) << "no outline";
  }
  for (const ControlDefinition& def : Controls()) {
    using window::ControlKind;
    const ControlKind kind = def.row.kind;
    if (kind != ControlKind::Caption && kind != ControlKind::CentredCaption &&
        kind != ControlKind::PlainCaption)
      continue;
    const QLabel* label = ui->*std::get<QLabel * Widgets::*>(def.member);
    SCOPED_TRACE(def.row.name);
    // The label's top corners, above its text.
    EXPECT_EQ(At(label, {0, 0}), kSurface);
    EXPECT_EQ(At(label, {label->width() - 1, 0}), kSurface);
  }
}

}  // namespace
}  // namespace aerimon::ui::test
