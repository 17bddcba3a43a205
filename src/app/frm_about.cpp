// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frm_about.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/control_look.h"
#include "ui/window_font.h"
#include "window/twips.h"

namespace {

using aerimon::window::Px;

// Position and size are converted separately, so the right edge in pixels is Px(left) + Px(width),
// not Px(left + width).
QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(Px(left), Px(top), Px(width), Px(height));
}

const QColor& kDialogGrey = aerimon::ui::kLightGrey;
const QColor kLabelWhite(255, 255, 255);
const QColor kLitEdge(255, 255, 255);
const QColor kShadedEdge(128, 128, 128);

// The raised panel around the labels: 1-pixel lines, lit from the top left.
struct PanelLine {
  int x1, y1, x2, y2;  // twips
  // Refers to one of the edge colours above, which must live as long as the table.
  const QColor& colour;
};
// Drawn in this order, so the shaded lines come last and win the corners they share with the lit
// ones, at (3960, 240) and (240, 1920).
const PanelLine kPanel[] = {
    {240, 240, 3960, 240, kLitEdge},       // top
    {240, 240, 240, 1920, kLitEdge},       // left
    {240, 1920, 3960, 1920, kShadedEdge},  // bottom
    {3960, 240, 3960, 1920, kShadedEdge},  // right
};

QFont LabelFont() {
  QFont font = aerimon::ui::WindowFont();
  font.setWeight(QFont::Normal);
  return font;
}

// The label belongs to `parent`, which deletes it.
QLabel* MakeLabel(QWidget* parent, const QString& caption, QRect place, Qt::Alignment align) {
  auto* label = new QLabel(caption, parent);
  label->setGeometry(place);
  label->setAlignment(align);
  label->setFont(LabelFont());
  label->setFocusPolicy(Qt::NoFocus);
  return label;
}

}  // namespace

// Qt::CustomizeWindowHint drops the default window decorations, so the title bar and close button
// have to be asked for by name.
frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QStringLiteral("关于"));
  // No layout manages the children: they and the panel sit at fixed twips positions that fit this
  // size. The panel's right edge at 3960 leaves 270 twips of margin.
  setFixedSize(Px(4230), Px(2175));
  setFont(aerimon::ui::WindowFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kDialogGrey);
  setPalette(colours);
  setAutoFillBackground(true);

  cmdExit = new QPushButton(QStringLiteral("好"), this);
  cmdExit->setGeometry(TwipsRect(360, 360, 975, 615));
  cmdExit->setDefault(true);

  Label1 = MakeLabel(this, QStringLiteral("Aerimon 1.2版"), TwipsRect(1920, 360, 1815, 495),
                     Qt::AlignRight | Qt::AlignTop);
  QPalette white = Label1->palette();
  white.setColor(QPalette::Window, kLabelWhite);
  Label1->setPalette(white);
  // A label paints no background of its own, so the white would not show without this.
  Label1->setAutoFillBackground(true);

  Label2 = MakeLabel(this, QStringLiteral("Aerimon 项目"), TwipsRect(600, 1320, 3135, 255),
                     Qt::AlignHCenter | Qt::AlignTop);
  Label3 = MakeLabel(this, QStringLiteral("自由软件 GPL-3.0"), TwipsRect(600, 1560, 3135, 255),
                     Qt::AlignHCenter | Qt::AlignTop);

  connect(cmdExit, &QPushButton::clicked, this, &frmAbout::cmdExit_Click);
}

// Hiding ends exec() without a close event, so closedByCloseBox_ stays false and AboutBox keeps
// the dialog for the next request.
void frmAbout::cmdExit_Click() { hide(); }

void frmAbout::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  for (const PanelLine& line : kPanel) {
    painter.setPen(QPen(line.colour, 0));  // cosmetic: one pixel wide
    painter.drawLine(Px(line.x1), Px(line.y1), Px(line.x2), Px(line.y2));
  }
}

void frmAbout::showEvent(QShowEvent* event) {
  // Every showing starts afresh: how an earlier one ended does not count.
  closedByCloseBox_ = false;
  QDialog::showEvent(event);
  cmdExit->setFocus(Qt::OtherFocusReason);
}

// The base class hides the dialog, which ends exec(); AboutBox::Show then reads the flag and
// destroys the dialog.
void frmAbout::closeEvent(QCloseEvent* event) {
  closedByCloseBox_ = true;
  QDialog::closeEvent(event);
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
  // There is no Cancel button: Escape leaves the dialog open. Enter and
  // Space press the OK button.
  if (event->matches(QKeySequence::Cancel)) {
    // The base class would answer Escape with reject(), which hides the dialog.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
