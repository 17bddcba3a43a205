// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing clipped, nothing overlapping, every text fitting its field. CTest
// runs this at the scale factors 1, 1.5 and 2, each in its own process.
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <gtest/gtest.h>

#include "display/label_text.h"
#include "ui/window_definition.h"
#include "window_fixture.h"

namespace aerimon::ui::test {
namespace {

// Measures the laid-out window with the real style and font metrics, so the outcome depends on the
// scale factor the process was started with. Frames and controls come from the window's definition
// tables, whose member pointers lead to the live widgets. Positions are compared inside one
// parent, or in client coordinates where the parents differ. Text is held against the room its
// label, box, button or frame leaves for it.
class GeometryTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    SCOPED_TRACE("scale factor " + qEnvironmentVariable("QT_SCALE_FACTOR", "1").toStdString());
  }

  // Asks the frame's style where it puts the caption, using an option filled from the frame
  // itself. The rectangle is in the frame's own coordinates, as is the geometry of its direct
  // children, so the two can be compared without mapping.
  QRect TitleArea(QGroupBox* frame) {
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = frame->alignment();
    return frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                          frame);
  }

  // The widths a text needs in its control, at the present scale.
  static int TextWidth(const QWidget* w, const QString& text) {
    return QFontMetrics(w->font()).horizontalAdvance(text);
  }

  // Uses contentsRect(), so a label's border and margins do not count as room for the text.
  void ExpectFits(QLabel* label, const QString& text) {
    const QRect room = label->contentsRect();
    EXPECT_LE(TextWidth(label, text), room.width())
        << label->objectName().toStdString() << " \"" << text.toStdString() << '"';
  }
};

TEST_F(GeometryTest, ControlsLieInsideTheirFramesBelowTheCaption) {
  for (const FrameDefinition& def : Frames()) {
    QGroupBox* frame = ui->*def.member;
    SCOPED_TRACE(def.row.name);
    const QRect title = TitleArea(frame);
    EXPECT_TRUE(window->centralWidget()->rect().contains(frame->geometry()));
    // The caption's left offset is kept free on both sides: with an offset of 8, a frame 200
    // pixels wide has 184 for its caption.
    EXPECT_LE(TextWidth(frame, frame->title()), frame->width() - 2 * title.left());
    for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      SCOPED_TRACE(child->objectName().toStdString());
      // The rectangle is drawn in by one pixel on each side, which keeps children off the frame's
      // outermost pixels.
      EXPECT_TRUE(frame->rect().adjusted(1, 1, -1, -1).contains(child->geometry()));
      EXPECT_GT(child->geometry().top(), title.bottom()) << "covers the frame caption";
    }
  }
}

// Where a label stands in the window (at `placed`), its text's own rectangle.
QRect TextRect(const QWidget* w, const QRect& placed) {
  const auto* label = static_cast<const QLabel*>(w);
  const QFontMetrics metrics(label->font());
  const QRect inside = label->contentsRect().translated(placed.topLeft());
  // Places a box of the text's size in the label according to its alignment. The later
  // intersection cuts off what would lie outside the label and could not be drawn.
  const QRect text = QStyle::alignedRect(
      Qt::LeftToRight, label->alignment(),
      QSize(metrics.horizontalAdvance(label->text()), metrics.height()), inside);
  return text.intersected(inside);
}

TEST_F(GeometryTest, NoControlsOverlap) {
  std::vector<std::pair<QWidget*, QRect>> placed;  // in client coordinates
  for (const ControlDefinition& def : Controls()) {
    // The definition holds member pointers of different widget types; the declared return type
    // brings them all to QWidget*.
    QWidget* w = std::visit([&](auto member) -> QWidget* { return ui->*member; }, def.member);
    // geometry() is relative to each control's parent, so controls in different frames must be
    // mapped to the client area before they are compared.
    placed.push_back({w, QRect(w->mapTo(window->centralWidget(), QPoint(0, 0)), w->size())});
  }
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const auto& [a, aRect] = placed[i];
      const auto& [b, bRect] = placed[j];
      SCOPED_TRACE(a->objectName().toStdString() + " and " + b->objectName().toStdString());
      // The unit captions above the temperature fields reach one pixel row
      // into them by their definition; the field is drawn over that row,
      // which must leave the caption's text clear.
      const QRect overlap = aRect.intersected(bRect);
      if (overlap.isEmpty()) continue;
      EXPECT_LE(overlap.height(), 1);
      for (const auto& [w, rect] : {placed[i], placed[j]}) {
        // TextRect casts to QLabel without a check, so other widgets must be kept from it here.
        if (qobject_cast<QLabel*>(w)) {
          EXPECT_FALSE(TextRect(w, rect).intersects(overlap));
        }
      }
    }
  }
  const std::vector<QGroupBox*> frames = {ui->Frame1, ui->Frame2, ui->Frame3,
                                          ui->Frame4, ui->Frame5, ui->Frame6,
                                          ui->Frame7, ui->Frame8};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    for (std::size_t j = i + 1; j < frames.size(); ++j) {
      // The frames share the client area as parent, so their geometries need no mapping.
      EXPECT_FALSE(frames[i]->geometry().intersects(frames[j]->geometry()));
    }
  }
}

TEST_F(GeometryTest, TextsFitTheirFields) {
  for (const ControlDefinition& def : Controls()) {
    if (auto* member = std::get_if<QLabel * Widgets::*>(&def.member)) {
      // get_if gives a pointer to the stored member pointer, hence two stars: one to reach the
      // member pointer, one to apply it to the widgets.
      QLabel* label = ui->**member;
      SCOPED_TRACE(def.row.name);
      ExpectFits(label, label->text());  // the captions and the start results
      // Only the height above the baseline is required to fit, not the font's full height.
      EXPECT_LE(QFontMetrics(label->font()).ascent(), label->contentsRect().height());
    }
  }
  // Typical and widest results.
  const std::pair<QLabel*, const char*> results[] = {
      {ui->lblKelDry, " 333.2"},     {ui->lblFarDry, " 140.0"},  {ui->lblFarWet, " 140.0"},
      {ui->lblHum, " 100.00"},        {ui->lblHum, " *******"},    {ui->lblEnthalpy, " 457.49"},
      {ui->lblMoisture, " 127.38"},   {ui->lblMoisturekg, " 0.14896"}, {ui->lblDew, " 59.69"},
      {ui->lblDew, " *******"},       {ui->lblVelocity, " 40.0"}, {ui->lblVelPress, " 1178.94"},
      {ui->lblMoisture, "< 0"},
  };
  for (const auto& [label, text] : results) ExpectFits(label, QString::fromLatin1(text));
  for (QLineEdit* box : {ui->txtCelDry, ui->txtCelWet, ui->txtBar}) {
    SCOPED_TRACE(box->objectName().toStdString());
    // Four pixels of the width are held back, so a text that just fills the box fails.
    EXPECT_LE(TextWidth(box, box->text()), box->width() - 4);
    EXPECT_LE(TextWidth(box, " 60.0"), box->width() - 4);
  }
  EXPECT_LE(TextWidth(ui->cmdBarReset, ui->cmdBarReset->text()), ui->cmdBarReset->width() - 4);
}

}  // namespace
}  // namespace aerimon::ui::test
