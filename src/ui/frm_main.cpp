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
#include <algorithm>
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
      ApplyColours(label, window::Colours::AsCreated);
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

QWidget* WidgetOf(const Widgets& w, window::Control control) {
  using window::Control;
  switch (control) {
    case Control::hsbDry: return w.hsbDry;
    case Control::hsbWet: return w.hsbWet;
    case Control::hsbVelocity: return w.hsbVelocity;
    case Control::txtCelDry: return w.txtCelDry;
    case Control::txtCelWet: return w.txtCelWet;
    case Control::txtBar: return w.txtBar;
    case Control::lblKelDry: return w.lblKelDry;
    case Control::lblFarDry: return w.lblFarDry;
    case Control::lblKelWet: return w.lblKelWet;
    case Control::lblFarWet: return w.lblFarWet;
    case Control::lblHum: return w.lblHum;
    case Control::lblEnthalpy: return w.lblEnthalpy;
    case Control::lblMoisture: return w.lblMoisture;
    case Control::lblMoisturekg: return w.lblMoisturekg;
    case Control::lblDew: return w.lblDew;
    case Control::lblVelocity: return w.lblVelocity;
    case Control::lblVelPress: return w.lblVelPress;
  }
  return nullptr;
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

frmMain::~frmMain() {
  // The widgets go first, while the model they report to is still there;
  // what they report as they go is no longer shown.
  model_.SetListener({});
  delete takeCentralWidget();
}

void frmMain::FillDisplays() { model_.FillDisplays(); }

void frmMain::BuildFrames() {
  Widgets& w = *widgets_;
  for (const FrameDefinition& def : Frames()) {
    auto* frame = new QGroupBox(Utf8(def.caption), centralWidget());
    frame->setObjectName(QString::fromLatin1(def.name));
    frame->setGeometry(PixelRect(def.left, def.top, def.width, def.height));
    // The frames keep the platform's own colours for a group frame.
    frame->setPalette(QApplication::palette(frame));
    frame->setAutoFillBackground(true);
    frame->setFocusPolicy(Qt::NoFocus);
    frame->setAccessibleName(Utf8(def.caption));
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
    QWidget* parentWidget = def.frame ? static_cast<QWidget*>(w.*def.frame) : centralWidget();
    const QString caption = Utf8(def.caption);
    const QString frameCaption = def.frame ? (w.*def.frame)->title() : QString();
    const QString unit = Utf8(def.unit);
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
      StyleLabel(label, def.style);
      label->setFocusPolicy(Qt::NoFocus);
      // A result label is named by its quantity and unit; ShowCaption adds
      // the value it shows, so that assistive tools announce every new result.
      label->setAccessibleName(def.style == Style::ResultLabel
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

    widget->setObjectName(QString::fromLatin1(def.name));
    widget->setGeometry(PixelRect(def.left, def.top, def.width, def.height));
    if (!frameCaption.isEmpty()) {
      widget->setAccessibleDescription(unit.isEmpty() ? frameCaption
                                                      : frameCaption + QLatin1Char(' ') + unit);
    }
    if (widget->focusPolicy() != Qt::NoFocus) focusChain.push_back({def.tabIndex, widget});
  }

  // The bars' ranges, steps and values and the boxes' texts are the model's.
  const std::pair<QScrollBar*, const window::ScrollBar&> bars[] = {
      {w.hsbDry, model_.hsbDry}, {w.hsbWet, model_.hsbWet}, {w.hsbVelocity, model_.hsbVelocity}};
  for (const auto& [widget, bar] : bars) {
    widget->setRange(bar.Min(), bar.Max());
    widget->setSingleStep(bar.SmallChange());
    widget->setPageStep(bar.LargeChange());
    widget->setValue(bar.Value());
  }
  const std::pair<TextBox*, const window::TextBox&> boxes[] = {
      {w.txtCelDry, model_.txtCelDry}, {w.txtCelWet, model_.txtCelWet}, {w.txtBar, model_.txtBar}};
  for (const auto& [widget, box] : boxes) widget->setText(QString::fromStdString(box.Text()));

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
  w.mnufile = bar->addMenu(Utf8("文件"));
  w.mnufile->setObjectName(QStringLiteral("mnufile"));
  w.mnuprint = w.mnufile->addAction(Utf8("打印"));
  w.mnu001 = w.mnufile->addSeparator();
  w.mnuexit = w.mnufile->addAction(Utf8("退出"));

  w.mnucopy = bar->addMenu(Utf8("复制"));
  w.mnucopy->setObjectName(QStringLiteral("mnucopy"));
  w.mnupsych = w.mnucopy->addAction(QStringLiteral("&Psych"));
  w.mnuveloc = w.mnucopy->addAction(QStringLiteral("&Veloc"));

  // An item of the bar itself: it acts at once and opens no submenu.
  w.mnuabout = bar->addAction(Utf8("关于"));

  const std::pair<QAction*, const char*> names[] = {
      {w.mnuprint, "mnuprint"}, {w.mnu001, "mnu001"},     {w.mnuexit, "mnuexit"},
      {w.mnupsych, "mnupsych"}, {w.mnuveloc, "mnuveloc"}, {w.mnuabout, "mnuabout"},
  };
  for (const auto& [action, name] : names) action->setObjectName(QString::fromLatin1(name));
}

void frmMain::ConnectHandlers() {
  const Widgets& w = *widgets_;
  model_.SetListener([this](window::Control control, window::Aspect aspect) {
    ShowControl(control, aspect);
  });

  // A bar's new value outside a thumb drag is a step (an arrow, a click in
  // the trough, a key, the wheel) or a value set from code; during a drag
  // the bar keeps tracking, so each move is the dragged position. Qt
  // reports a value at once, inside setValue, and not at all for the value
  // the bar already holds; the model does the same for its own bar, so a
  // value the model has just shown comes back to it as no change.
  const std::pair<QScrollBar*, window::ScrollBar*> bars[] = {
      {w.hsbDry, &model_.hsbDry}, {w.hsbWet, &model_.hsbWet}, {w.hsbVelocity, &model_.hsbVelocity}};
  for (const auto& [widget, bar] : bars) {
    widget->setTracking(true);
    connect(widget, &QScrollBar::sliderPressed, this, [bar = bar] { bar->BeginDrag(); });
    connect(widget, &QScrollBar::valueChanged, this, [widget = widget, bar = bar](int value) {
      const auto position = static_cast<std::int16_t>(value);
      if (widget->isSliderDown()) {
        bar->DragTo(position);
      } else {
        bar->SetValue(position);
      }
    });
    connect(widget, &QScrollBar::sliderReleased, this, [bar = bar] { bar->EndDrag(); });
  }

  struct BoxHandlers {
    TextBox* widget;
    window::TextBox* box;
    void (window::WindowModel::*keyPress)(std::int16_t&);
    void (window::WindowModel::*gotFocus)();
  };
  using M = window::WindowModel;
  const BoxHandlers boxes[] = {
      {w.txtCelDry, &model_.txtCelDry, &M::txtCelDry_KeyPress, &M::txtCelDry_GotFocus},
      {w.txtCelWet, &model_.txtCelWet, &M::txtCelWet_KeyPress, &M::txtCelWet_GotFocus},
      {w.txtBar, &model_.txtBar, &M::txtBar_KeyPress, &M::txtBar_GotFocus},
  };
  for (const BoxHandlers& b : boxes) {
    // What the user types or pastes is the box's text from then on.
    connect(b.widget, &QLineEdit::textChanged, this,
            [box = b.box](const QString& text) { box->Edit(text.toStdString()); });
    b.widget->setKeyPressHandler(
        [this, keyPress = b.keyPress](std::int16_t& keyAscii) { (model_.*keyPress)(keyAscii); });
    b.widget->setGotFocusHandler([this, gotFocus = b.gotFocus] { (model_.*gotFocus)(); });
  }
  connect(w.cmdBarReset, &QPushButton::clicked, this, [this] { model_.cmdBarReset_Click(); });

  connect(w.mnuprint, &QAction::triggered, this, &frmMain::mnuprint_Click);
  connect(w.mnuexit, &QAction::triggered, this, &frmMain::mnuexit_Click);
  connect(w.mnupsych, &QAction::triggered, this, &frmMain::mnupsych_Click);
  connect(w.mnuveloc, &QAction::triggered, this, &frmMain::mnuveloc_Click);
  connect(w.mnuabout, &QAction::triggered, this, &frmMain::mnuabout_Click);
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

// Ends the program directly; the window is not closed, so Form_Unload does
// not run.
void frmMain::mnuexit_Click() { EndProgram(); }

void frmMain::closeEvent(QCloseEvent* event) {
  event->accept();
  Form_Unload();
}

void frmMain::Form_Unload() { EndProgram(); }

}  // namespace aerimon::ui
