// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/control_look.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace aerimon::ui {
namespace {

// The application style with a group frame drawn as its outline alone. The
// style draws the frame into a layer of its own; every pixel of the layer
// no more opaque than the interior's shade is then cleared, so the outline
// (and the faint edge inside it) stay exactly as the style draws them, at
// any scale, and the interior shows the surface beneath.
class OutlineOnlyStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameGroupBox || option->rect.isEmpty()) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    const qreal ratio = painter->device()->devicePixelRatio();
    QImage layer((QSizeF(option->rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    QStyleOptionFrame frame;
    if (const auto* given = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
      frame = *given;
    } else {
      frame.QStyleOption::operator=(*option);
    }
    frame.rect.moveTo(0, 0);
    {
      QPainter layerPainter(&layer);
      QProxyStyle::drawPrimitive(element, &frame, &layerPainter, widget);
    }
    for (int y = 0; y < layer.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
      for (int x = 0; x < layer.width(); ++x) {
        if (qAlpha(line[x]) <= kInteriorShadeAlpha) line[x] = 0;
      }
    }
    painter->drawImage(option->rect.topLeft(), layer);
  }

 private:
  // Fusion's shade over a frame's interior is black at alpha 3 of 255; its
  // outline and the edge inside it are 7 and more.
  static constexpr int kInteriorShadeAlpha = 3;
};

}  // namespace

ColourPair ColoursOf(window::Colours colours) {
  switch (colours) {
    case window::Colours::Valid:
      return {QColor(128, 255, 128), QColor(0, 0, 0)};
    case window::Colours::Error:
      return {QColor(0, 0, 255), QColor(255, 255, 255)};
    case window::Colours::AsCreated:
      return {QColor(255, 255, 224), QApplication::palette().color(QPalette::WindowText)};
    case window::Colours::Neutral:
      break;
  }
  return {QColor(255, 255, 224), QColor(0, 0, 0)};
}

void SetBackgroundAndText(QWidget* widget, const QColor& background, const QColor& text) {
  // Most runs leave a label in the state it was in; a new palette would
  // make Qt propagate it and repaint the label for nothing.
  QPalette palette = widget->palette();
  if (widget->testAttribute(Qt::WA_SetPalette) && palette.color(QPalette::Window) == background &&
      palette.color(QPalette::WindowText) == text) {
    return;
  }
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, text);
  widget->setPalette(palette);
}

void ApplyColours(QLabel* label, window::Colours colours) {
  const ColourPair pair = ColoursOf(colours);
  SetBackgroundAndText(label, pair.background, pair.text);
}

QStyle* MakeOutlineOnlyFrameStyle(QObject* owner) {
  auto* style = new OutlineOnlyStyle(QStyleFactory::create(QApplication::style()->name()));
  style->setParent(owner);
  return style;
}

void ShowCaption(QLabel* label, const QString& caption) {
  // Most writes repeat what the label shows: the label and its accessible
  // name (whose change notifies assistive technology) are only written when
  // they change.
  if (caption != label->text()) label->setText(caption);
  const QString name = label->accessibleDescription() + QLatin1Char(' ') + caption.trimmed();
  if (name != label->accessibleName()) label->setAccessibleName(name);
}

}  // namespace aerimon::ui
