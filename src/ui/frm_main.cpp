// SPDX-License-Identifier: GPL-3.0-or-later
// Building frmMain from its definition tables: the frames, the controls in
// them, the tab order, the menu, and the connections of the notifications.
#include "ui/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "ui/colour_states.h"
#include "ui/end_program.h"
#include "ui/scroll_notifications.h"
#include "ui/text_box.h"
#include "ui/window_definition.h"
#include "ui/window_font.h"

namespace aerimon::ui {
namespace {

QRect PixelRect(int left, int top, int width, int height) {
  return QRect(Px(left), Px(top), Px(width), Px(height));
}

QString Utf8(const char* text) { return QString::fromUtf8(text); }

void StyleLabel(QLabel* label, Style style) {
  label->setTextFormat(Qt::PlainText);
  label->setAlignment((style == Style::CaptionCentred ? Qt::AlignHCenter : Qt::AlignLeft) |
                      Qt::AlignVCenter);
  switch (style) {
    case Style::CaptionLabel:
    case Style::CaptionCentred:
      label->setAutoFillBackground(true);
      SetBackgroundAndText(label, kCaptionBackground, kCaptionText);
      break;
    case Style::CaptionPlain: {
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, kCaptionText);
      label->setPalette(palette);
      break;
    }
    case Style::ResultLabel:
      label->setAutoFillBackground(true);
      label->setFrameStyle(QFrame::Box | QFrame::Plain);
      label->setLineWidth(1);
      ApplyCreationColours(label);
      break;
    case Style::None:
    case Style::TextBox:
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

}  // namespace
}  // namespace aerimon::ui

using namespace aerimon::ui;

// The icon is compiled into this static library; register it before use.
static void InitResources() { Q_INIT_RESOURCE(aerimon); }

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  InitResources();
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(Utf8(kWindowTitle));
  setWindowIcon(QIcon(QStringLiteral(":/aerimon/aerimon.xpm")));
  setFont(WindowFont());
  // A fixed single border: minimise and close, but no maximise or resizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(Px(kClientWidth), Px(kClientHeight));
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

frmMain::~frmMain() = default;

void frmMain::BuildFrames() {
  for (const FrameDefinition& def : Frames()) {
    auto* frame = new QGroupBox(Utf8(def.caption), centralWidget());
    frame->setObjectName(QString::fromLatin1(def.name));
    frame->setGeometry(PixelRect(def.left, def.top, def.width, def.height));
    // The frames keep the platform's own colours for a group frame.
    frame->setPalette(QApplication::palette(frame));
    frame->setAutoFillBackground(true);
    frame->setFocusPolicy(Qt::NoFocus);
    frame->setAccessibleName(Utf8(def.caption));
    this->*def.member = frame;
  }
}

void frmMain::BuildControls() {
  struct Focusable {
    int tabIndex;
    QWidget* widget;
  };
  std::vector<Focusable> focusChain;

  for (const ControlDefinition& def : Controls()) {
    QWidget* parentWidget = def.frame ? static_cast<QWidget*>(this->*def.frame) : centralWidget();
    const QString caption = Utf8(def.caption);
    const QString frameCaption = def.frame ? (this->*def.frame)->title() : QString();
    const QString unit = Utf8(def.unit);
    QWidget* widget = nullptr;

    if (auto* member = std::get_if<QScrollBar * frmMain::*>(&def.member)) {
      auto* bar = new QScrollBar(Qt::Horizontal, parentWidget);
      bar->setFocusPolicy(Qt::StrongFocus);
      bar->setSingleStep(kArrowStep);
      bar->setPageStep(kPageStep);
      // Qt's horizontal scroll bar turns its keys round by default (Right
      // would lower the value); here Right and Page Up raise it, as the
      // thumb moves.
      bar->setInvertedControls(false);
      bar->setAccessibleName(frameCaption);
      this->*(*member) = bar;
      widget = bar;
    } else if (auto* member = std::get_if<QLineEdit * frmMain::*>(&def.member)) {
      auto* box = new TextBox(parentWidget);
      box->setText(caption);
      StyleTextBox(box);
      box->setAccessibleName(frameCaption + QLatin1Char(' ') + unit);
      this->*(*member) = box;
      widget = box;
    } else if (auto* member = std::get_if<QLabel * frmMain::*>(&def.member)) {
      auto* label = new QLabel(caption, parentWidget);
      StyleLabel(label, def.style);
      label->setFocusPolicy(Qt::NoFocus);
      // A result label is named by its quantity and unit; SetResult adds the
      // value it shows, so that assistive tools announce every new result.
      label->setAccessibleName(def.style == Style::ResultLabel
                                   ? frameCaption + QLatin1Char(' ') + unit
                                   : caption);
      this->*(*member) = label;
      widget = label;
    } else if (auto* member = std::get_if<QPushButton * frmMain::*>(&def.member)) {
      auto* button = new QPushButton(caption, parentWidget);
      button->setAutoDefault(false);
      button->setAccessibleName(caption);
      this->*(*member) = button;
      widget = button;
    }

    widget->setObjectName(QString::fromLatin1(def.name));
    widget->setGeometry(PixelRect(def.left, def.top, def.width, def.height));
    if (!frameCaption.isEmpty()) {
      widget->setAccessibleDescription(unit.isEmpty() ? frameCaption
                                                      : frameCaption + QLatin1Char(' ') + unit);
    }
    if (widget->focusPolicy() != Qt::NoFocus) focusChain.push_back({def.tabIndex, widget});
  }

  for (const ScrollRange& range : ScrollRanges()) {
    QScrollBar* bar = this->*range.member;
    bar->setRange(range.minimum, range.maximum);
    bar->setValue(range.initial);
  }

  // The button lies inside Frame8's rectangle and is drawn over it.
  cmdBarReset->raise();

  std::sort(focusChain.begin(), focusChain.end(),
            [](const Focusable& a, const Focusable& b) { return a.tabIndex < b.tabIndex; });
  for (std::size_t i = 1; i < focusChain.size(); ++i) {
    QWidget::setTabOrder(focusChain[i - 1].widget, focusChain[i].widget);
  }
}

void frmMain::BuildMenu() {
  QMenuBar* bar = menuBar();
  mnufile = bar->addMenu(Utf8("文件"));
  mnufile->setObjectName(QStringLiteral("mnufile"));
  mnuprint = mnufile->addAction(Utf8("打印"));
  mnu001 = mnufile->addSeparator();
  mnuexit = mnufile->addAction(Utf8("退出"));

  mnucopy = bar->addMenu(Utf8("复制"));
  mnucopy->setObjectName(QStringLiteral("mnucopy"));
  mnupsych = mnucopy->addAction(QStringLiteral("&Psych"));
  mnuveloc = mnucopy->addAction(QStringLiteral("&Veloc"));

  // An item of the bar itself: it acts at once and opens no submenu.
  mnuabout = bar->addAction(Utf8("关于"));

  const std::pair<QAction*, const char*> names[] = {
      {mnuprint, "mnuprint"}, {mnu001, "mnu001"},   {mnuexit, "mnuexit"},
      {mnupsych, "mnupsych"}, {mnuveloc, "mnuveloc"}, {mnuabout, "mnuabout"},
  };
  for (const auto& [action, name] : names) action->setObjectName(QString::fromLatin1(name));
}

void frmMain::ConnectHandlers() {
  ConnectScrollNotifications(hsbDry, [this] { hsbDry_Change(); }, [this] { hsbDry_Scroll(); });
  ConnectScrollNotifications(hsbWet, [this] { hsbWet_Change(); }, [this] { hsbWet_Scroll(); });
  ConnectScrollNotifications(
      hsbVelocity, [this] { hsbVelocity_Change(); }, [this] { hsbVelocity_Scroll(); });

  struct BoxHandlers {
    QLineEdit* box;
    void (frmMain::*keyPress)(std::int16_t&);
    void (frmMain::*gotFocus)();
  };
  const BoxHandlers boxes[] = {
      {txtCelDry, &frmMain::txtCelDry_KeyPress, &frmMain::txtCelDry_GotFocus},
      {txtCelWet, &frmMain::txtCelWet_KeyPress, &frmMain::txtCelWet_GotFocus},
      {txtBar, &frmMain::txtBar_KeyPress, &frmMain::txtBar_GotFocus},
  };
  for (const BoxHandlers& handlers : boxes) {
    auto* box = static_cast<TextBox*>(handlers.box);
    box->setKeyPressHandler(
        [this, keyPress = handlers.keyPress](std::int16_t& keyAscii) { (this->*keyPress)(keyAscii); });
    box->setGotFocusHandler([this, gotFocus = handlers.gotFocus] { (this->*gotFocus)(); });
  }

  connect(cmdBarReset, &QPushButton::clicked, this, &frmMain::cmdBarReset_Click);
  connect(mnuprint, &QAction::triggered, this, &frmMain::mnuprint_Click);
  connect(mnuexit, &QAction::triggered, this, &frmMain::mnuexit_Click);
  connect(mnupsych, &QAction::triggered, this, &frmMain::mnupsych_Click);
  connect(mnuveloc, &QAction::triggered, this, &frmMain::mnuveloc_Click);
  connect(mnuabout, &QAction::triggered, this, &frmMain::mnuabout_Click);
}

void frmMain::closeEvent(QCloseEvent* event) {
  event->accept();
  Form_Unload();
}

void frmMain::Form_Unload() { EndProgram(); }
