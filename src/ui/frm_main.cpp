// SPDX-License-Identifier: GPL-3.0-or-later
// Building frmMain from its definition tables (the frames, the controls in
// them, the tab order, the menu), binding its widgets to the window model,
// and the menu commands.
#include "ui/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "output/blocks.h"
#include "output/clipboard_copy.h"
#include "output/print_on_demand.h"
#include "ui/control_look.h"
#include "ui/text_box.h"
#include "ui/window_definition.h"
#include "ui/window_font.h"

// The icon is compiled into this static library; register it before use.
static void InitResources() { Q_INIT_RESOURCE(aerimon); }

namespace aerimon::ui {
namespace {

using window::ControlKind;
using window::EventKind;

QRect PixelRect(const window::TwipsRect& r) {
  using window::TwipsToPixels;
  return QRect(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width),
               TwipsToPixels(r.height));
}

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void StyleLabel(QLabel* label, ControlKind kind) {
  label->setTextFormat(Qt::PlainText);
  label->setAlignment((kind == ControlKind::CentredCaption ? Qt::AlignHCenter : Qt::AlignLeft) |
                      Qt::AlignVCenter);
  switch (kind) {
    case ControlKind::Caption:
    case ControlKind::CentredCaption:
      label->setAutoFillBackground(true);
      SetBackgroundAndText(label, kCaptionBackground, kCaptionText);
      break;
    case ControlKind::PlainCaption: {
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, kCaptionText);
      label->setPalette(palette);
      break;
    }
    case ControlKind::ResultLabel:
      label->setAutoFillBackground(true);
      label->setFrameStyle(QFrame::Box | QFrame::Plain);
      label->setLineWidth(1);
      ApplyColours(label, window::Colours::AsCreated);
      break;
    case ControlKind::ScrollBar:
    case ControlKind::TextBox:
    case ControlKind::Button:
      break;
  }
}


void StyleTextBox(QLineEdit* box) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, kTextBoxBackground);
  palette.setColor(QPalette::Text, kTextBoxText);
  box->setPalette(palette);
  box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Ends the program at once with status 0: every event loop returns, the
// hidden About dialog included, and no further handler runs. Called before
// the main event loop has started (a window closed while loading), it makes
// that loop return as soon as it starts.
void EndProgram() {
  if (QThread::currentThread()->loopLevel() > 0) {
    QCoreApplication::exit(0);
    return;
  }
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// The UTF-16 position in `text` after its first `characters` characters.
int Utf16Position(const QString& text, int characters) {
  qsizetype i = 0;
  for (int n = 0; n < characters && i < text.size(); ++n) {
    i += text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
  }
  return static_cast<int>(i);
}

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), widgets_(std::make_unique<Widgets>()) {
  InitResources();
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(Utf8(window::kWindowTitle));
  setWindowIcon(QIcon(QStringLiteral(":/aerimon/aerimon.xpm")));
  setFont(WindowFont());
  // A fixed single border: minimise and close, but no maximise or resizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(window::TwipsToPixels(window::kClientWidth),
                       window::TwipsToPixels(window::kClientHeight));
  client->setAutoFillBackground(true);
  SetBackgroundAndText(client, kWindowBackground,
                       QApplication::palette().color(QPalette::WindowText));
  setCentralWidget(client);

  BuildFrames();
  BuildControls();
  BuildMenu();
  ConnectHandlers();

  // The window takes exactly the size of the menu bar and the client area.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmMain::~frmMain() {
  // The widgets go first, while the model they report to is still there;
  // what they report as they go is no longer shown.
  model_.SetListener({});
  delete takeCentralWidget();
}

void frmMain::FillDisplays() { model_.FillDisplays(); }

void frmMain::BuildFrames() {
  Widgets& w = *widgets_;
  QStyle* const frameStyle = MakeOutlineOnlyFrameStyle(this);
  for (const FrameDefinition& def : Frames()) {
    auto* frame = new QGroupBox(Utf8(def.row.caption), centralWidget());
    frame->setObjectName(Utf8(def.row.name));
    frame->setGeometry(PixelRect(def.row.place));
    // The frames keep the platform's own colours for a group frame.
    frame->setPalette(QApplication::palette(frame));
    frame->setAutoFillBackground(true);
    frame->setStyle(frameStyle);
    frame->setFocusPolicy(Qt::NoFocus);
    frame->setAccessibleName(Utf8(def.row.caption));
    w.*def.member = frame;
  }
}

void frmMain::BuildControls() {
  Widgets& w = *widgets_;
  struct Focusable {
    int tabIndex;
    QWidget* widget;
  };
  std::vector<Focusable> focusChain;

  for (const ControlDefinition& def : Controls()) {
    const window::ControlRow& row = def.row;
    QWidget* parentWidget = def.frame ? static_cast<QWidget*>(w.*def.frame) : centralWidget();
    const QString caption = Utf8(row.text);
    const QString frameCaption = def.frame ? (w.*def.frame)->title() : QString();
    const QString unit = Utf8(row.unit);
    QWidget* widget = nullptr;

    if (auto* member = std::get_if<QScrollBar * Widgets::*>(&def.member)) {
      auto* bar = new QScrollBar(Qt::Horizontal, parentWidget);
      bar->setFocusPolicy(Qt::StrongFocus);
      // Qt's horizontal scroll bar turns its keys round by default (Right
      // would lower the value); here Right and Page Up raise it, as the
      // thumb moves.
      bar->setInvertedControls(false);
      bar->setAccessibleName(frameCaption);
      w.*(*member) = bar;
      widget = bar;
    } else if (auto* member = std::get_if<TextBox * Widgets::*>(&def.member)) {
      auto* box = new TextBox(parentWidget);
      StyleTextBox(box);
      box->setAccessibleName(frameCaption + QLatin1Char(' ') + unit);
      w.*(*member) = box;
      widget = box;
    } else if (auto* member = std::get_if<QLabel * Widgets::*>(&def.member)) {
      auto* label = new QLabel(caption, parentWidget);
      StyleLabel(label, row.kind);
      label->setFocusPolicy(Qt::NoFocus);
      // A result label is named by its quantity and unit; ShowCaption adds
      // the value it shows, so that assistive tools announce every new result.
      label->setAccessibleName(row.kind == ControlKind::ResultLabel
                                   ? frameCaption + QLatin1Char(' ') + unit
                                   : caption);
      w.*(*member) = label;
      widget = label;
    } else if (auto* member = std::get_if<QPushButton * Widgets::*>(&def.member)) {
      auto* button = new QPushButton(caption, parentWidget);
      button->setAutoDefault(false);
      button->setAccessibleName(caption);
      w.*(*member) = button;
      widget = button;
    }

    widget->setObjectName(Utf8(row.name));
    widget->setGeometry(PixelRect(row.place));
    if (!frameCaption.isEmpty()) {
      widget->setAccessibleDescription(unit.isEmpty() ? frameCaption
                                                      : frameCaption + QLatin1Char(' ') + unit);
    }
    if (widget->focusPolicy() != Qt::NoFocus) focusChain.push_back({row.tabIndex, widget});

    // The bars' ranges, steps and values and the boxes' texts are the model's.
    if (const window::ScrollBar* bar = model_.BarNamed(row.control)) {
      auto* barWidget = static_cast<QScrollBar*>(widget);
      barWidget->setRange(bar->Min(), bar->Max());
      barWidget->setSingleStep(bar->SmallChange());
      barWidget->setPageStep(bar->LargeChange());
      barWidget->setValue(bar->Value());
    } else if (const window::TextBox* box = model_.BoxNamed(row.control)) {
      static_cast<TextBox*>(widget)->setText(QString::fromStdString(box->Text()));
    }
  }

  // The button lies inside Frame8's rectangle and is drawn over it.
  w.cmdBarReset->raise();

  std::sort(focusChain.begin(), focusChain.end(),
            [](const Focusable& a, const Focusable& b) { return a.tabIndex < b.tabIndex; });
  for (std::size_t i = 1; i < focusChain.size(); ++i) {
    QWidget::setTabOrder(focusChain[i - 1].widget, focusChain[i].widget);
  }
}

void frmMain::BuildMenu() {
  Widgets& w = *widgets_;
  QMenuBar* bar = menuBar();
  for (const MenuDefinition& def : Menus()) {
    const window::MenuRow& row = def.row;
    QMenu* parent = row.parent == window::MenuItem::Bar
                        ? nullptr
                        : w.*std::get<QMenu * Widgets::*>(Menus()[static_cast<std::size_t>(row.parent)].member);
    QObject* made = nullptr;
    if (auto* member = std::get_if<QMenu * Widgets::*>(&def.member)) {
      QMenu* menu = bar->addMenu(Utf8(row.caption));
      w.*(*member) = menu;
      made = menu;
    } else {
      QAction*& action = w.*std::get<QAction * Widgets::*>(def.member);
      if (row.kind == window::MenuKind::Separator) {
        action = parent->addSeparator();
      } else {
        // An item of the bar itself acts at once and opens no submenu.
        action = parent != nullptr ? parent->addAction(Utf8(row.caption)) : bar->addAction(Utf8(row.caption));
        connect(action, &QAction::triggered, this, [this, command = row.command] { Run(command); });
      }
      made = action;
    }
    made->setObjectName(Utf8(row.name));
  }
}

void frmMain::ConnectHandlers() {
  model_.SetListener([this](window::Control control, window::Aspect aspect) {
    ShowControl(control, aspect);
  });

  for (const ControlDefinition& def : Controls()) {
    const window::Control control = def.row.control;
    QWidget* widget = WidgetOf(*widgets_, control);
    const auto handle = [this, control](EventKind kind, int value = 0, std::string_view text = {}) {
      return model_.Handle({control, kind, value, text});
    };
    switch (def.row.kind) {
      case ControlKind::ScrollBar: {
        // A bar's new value outside a thumb drag is a step (an arrow, a
        // click in the trough, a key) or a value set from code; during a
        // drag the bar keeps tracking, so each move is the dragged
        // position, and the release ends the drag. Qt reports a value at
        // once, inside setValue, and not at all for the value the bar
        // already holds; the model does the same for its own bar, so a
        // value the model has just shown comes back to it as no change.
        auto* bar = static_cast<QScrollBar*>(widget);
        bar->setTracking(true);
        connect(bar, &QScrollBar::valueChanged, this, [bar, handle](int value) {
          handle(bar->isSliderDown() ? EventKind::Scroll : EventKind::Change, value);
        });
        connect(bar, &QScrollBar::sliderReleased, this,
                [bar, handle] { handle(EventKind::Change, bar->value()); });
        // The wheel is the model's (see eventFilter).
        bar->installEventFilter(this);
        break;
      }
      case ControlKind::TextBox: {
        auto* box = static_cast<TextBox*>(widget);
        // What the user types or pastes is the box's text from then on.
        connect(box, &QLineEdit::textChanged, this, [handle](const QString& text) {
          const std::string utf8 = text.toStdString();
          handle(EventKind::Change, 0, utf8);
        });
        box->setKeyPressHandler([handle](std::int16_t& keyAscii) {
          keyAscii = static_cast<std::int16_t>(handle(EventKind::KeyPress, keyAscii));
        });
        box->setGotFocusHandler([handle] { handle(EventKind::GotFocus); });
        break;
      }
      case ControlKind::Button:
        connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
                [handle] { handle(EventKind::Click); });
        break;
      default:
        break;
    }
  }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QMainWindow::eventFilter(watched, event);
  const std::optional<window::Control> control =
      window::ControlNamed(watched->objectName().toStdString());
  if (!control) return false;
  // Qt's angle is the model's: 120 a notch, positive away from the user
  // and to the left.
  const auto& wheel = *static_cast<QWheelEvent*>(event);
  const bool byPage = (wheel.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
  model_.Handle({*control, EventKind::Wheel, wheel.angleDelta().y(), {}, wheel.angleDelta().x(), byPage});
  event->accept();
  return true;
}

void frmMain::ShowControl(window::Control control, window::Aspect aspect) {
  QWidget* widget = WidgetOf(*widgets_, control);
  switch (aspect) {
    case window::Aspect::Value:
      static_cast<QScrollBar*>(widget)->setValue(model_.BarNamed(control)->Value());
      break;
    case window::Aspect::Text:
      static_cast<TextBox*>(widget)->setText(QString::fromStdString(model_.BoxNamed(control)->Text()));
      break;
    case window::Aspect::Selection: {
      auto* box = static_cast<TextBox*>(widget);
      const window::TextBox& model = *model_.BoxNamed(control);
      const QString text = box->text();
      const int start = Utf16Position(text, model.SelStart());
      box->setSelection(start, Utf16Position(text, model.SelStart() + model.SelLength()) - start);
      break;
    }
    case window::Aspect::Caption:
      ShowCaption(static_cast<QLabel*>(widget), QString::fromStdString(model_.LabelNamed(control)->Caption()));
      break;
    case window::Aspect::Colours:
      ApplyColours(static_cast<QLabel*>(widget), model_.LabelNamed(control)->colours());
      break;
  }
}

output::DisplayedTexts frmMain::displayedTexts() const { return model_.displayedTexts(); }

void frmMain::setAboutHandler(std::function<void()> handler) { aboutHandler_ = std::move(handler); }

// ---- menu commands ------------------------------------------------------------
// The copies and the report take what the controls show, character for
// character, and compute nothing.

void frmMain::mnuprint_Click() {
  output::PrintReportOnDemand(windowTitle(), displayedTexts(), font(), this);
}

void frmMain::mnupsych_Click() { output::CopyToClipboard(output::PsychBlock(displayedTexts()), this); }

void frmMain::mnuveloc_Click() {
  output::CopyToClipboard(output::VelocityBlock(displayedTexts()), this);
}

void frmMain::mnuabout_Click() {
  if (aboutHandler_) aboutHandler_();
}

void frmMain::Run(window::Command command) {
  switch (command) {
    case window::Command::Print: mnuprint_Click(); break;
    case window::Command::Exit: mnuexit_Click(); break;
    case window::Command::CopyPsych: mnupsych_Click(); break;
    case window::Command::CopyVeloc: mnuveloc_Click(); break;
    case window::Command::About: mnuabout_Click(); break;
    case window::Command::None: break;
  }
}

// Ends the program directly; the window is not closed, so Form_Unload does
// not run.
void frmMain::mnuexit_Click() { EndProgram(); }

void frmMain::closeEvent(QCloseEvent* event) {
  event->accept();
  Form_Unload();
}

void frmMain::Form_Unload() { EndProgram(); }

}  // namespace aerimon::ui
