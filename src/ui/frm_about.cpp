// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frm_about.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/control_look.h"
#include "ui/window_font.h"
#include "window/definition.h"

namespace {

using aerimon::window::kAboutBox;
using aerimon::window::TwipsToPixels;

QRect PixelRect(const aerimon::window::TwipsRect& r) {
  return QRect(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width),
               TwipsToPixels(r.height));
}

// A string_view need not end in a null character, so its length is passed along.
QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QColor& kDialogGrey = aerimon::ui::kLightGrey;
const QColor kLabelWhite(255, 255, 255);
const QColor kLitEdge(255, 255, 255);
const QColor kShadedEdge(128, 128, 128);

// Set on each label, this keeps the normal weight whatever WindowFont() has; otherwise the labels
// would inherit the dialog's font.
QFont LabelFont() {
  QFont font = aerimon::ui::WindowFont();
  font.setWeight(QFont::Normal);
  return font;
}

QLabel* MakeLabel(QWidget* parent, const aerimon::window::AboutText& definition, Qt::Alignment align) {
  auto* label = new QLabel(Utf8(definition.text), parent);
  label->setGeometry(PixelRect(definition.place));
  label->setAlignment(align);
  label->setFont(LabelFont());
  label->setFocusPolicy(Qt::NoFocus);
  return label;
}

}  // namespace

// CustomizeWindowHint drops the default title bar buttons, so only the title and the close box
// listed here are asked for. The controls are children of the dialog, which deletes them.
frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(Utf8(kAboutBox.title));
  setFixedSize(TwipsToPixels(kAboutBox.clientWidth), TwipsToPixels(kAboutBox.clientHeight));
  setFont(aerimon::ui::WindowFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kDialogGrey);
  setPalette(colours);
  setAutoFillBackground(true);

  cmdExit = new QPushButton(Utf8(kAboutBox.ok.text), this);
  cmdExit->setGeometry(PixelRect(kAboutBox.ok.place));
  cmdExit->setDefault(true);

  Label1 = MakeLabel(this, kAboutBox.version, Qt::AlignRight | Qt::AlignTop);
  // A palette of its own keeps the white to this label; Label2 and Label3 do not fill their
  // background, so the dialog's grey shows through.
  QPalette white = Label1->palette();
  white.setColor(QPalette::Window, kLabelWhite);
  Label1->setPalette(white);
  Label1->setAutoFillBackground(true);

  Label2 = MakeLabel(this, kAboutBox.authors[0], Qt::AlignHCenter | Qt::AlignTop);
  Label3 = MakeLabel(this, kAboutBox.authors[1], Qt::AlignHCenter | Qt::AlignTop);

  connect(cmdExit, &QPushButton::clicked, this, &frmAbout::cmdExit_Click);
}

// Hiding sends no close event, so closedByCloseBox_ stays false; a close that goes through
// closeEvent leaves it true until the next showing.
void frmAbout::cmdExit_Click() { hide(); }

void frmAbout::paintEvent(QPaintEvent* event) {
  // Child widgets are painted after their parent, so the labels and the button lie over the
  // panel's lines.
  QDialog::paintEvent(event);
  QPainter painter(this);
  // The raised panel around the labels: 1-pixel lines, lit from the top left.
  for (const aerimon::window::AboutLine& line : kAboutBox.panel) {
    painter.setPen(QPen(line.lit ? kLitEdge : kShadedEdge, 0));  // cosmetic: one pixel wide
    painter.drawLine(TwipsToPixels(line.x1), TwipsToPixels(line.y1), TwipsToPixels(line.x2),
                     TwipsToPixels(line.y2));
  }
}

void frmAbout::showEvent(QShowEvent* event) {
  // Every showing starts afresh: how an earlier one ended does not count.
  closedByCloseBox_ = false;
  QDialog::showEvent(event);
  cmdExit->setFocus(Qt::OtherFocusReason);
}

void frmAbout::closeEvent(QCloseEvent* event) {
  // Set before the base class rejects and hides the dialog, so that code run by that already finds
  // the flag.
  closedByCloseBox_ = true;
  QDialog::closeEvent(event);
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
  // There is no Cancel button: Escape leaves the dialog open. Enter and
  // Space press the OK button.
  if (event->matches(QKeySequence::Cancel)) {
    // Returning here keeps Escape from QDialog's handler, which would reject the dialog and so
    // hide it.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
