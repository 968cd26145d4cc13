/*
 * Keeps a picture in an image of fixed resolution, opens a painter on it for the length of a scene
 * and shows it in a widget. BeginScene and EndScene count their nesting, so one painter serves the
 * inner scenes and OnSceneEnd runs once, after the outermost. The panel answers that with
 * update(), and its paint event lets OnPaint draw before the image is copied to the screen. Scenes
 * that end inside OnPaint ask for no further update, which would otherwise repeat without end.
 */
#include "lite/ui/text/Canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TCanvas::TCanvas() { SetSize(QSize(1, 1)); }

TCanvas::~TCanvas() = default;

void TCanvas::SetResolution(QImage &image)
{
    // Dots per metre for 72 dots per inch.
    const int dotsPerMetre = qRound(kDotsPerInch / 0.0254);
    // 72 / 0.0254 is 2834.6, so 2835 is set on both axes.
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
}

const QImage &TCanvas::MeasuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        SetResolution(image);
        return image;
    }();
    return device;
}

void TCanvas::SetSize(QSize size)
{
    // The painter must let go of the old image before it is replaced. Its begin on the new one
    // starts from default pen and font, so those set earlier in the scene are lost.
    if (painter_)
        painter_->end();
    // A side of 0 becomes 1, since a null image cannot be painted on: 0 by 300 gives 1 by 300.
    image_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    SetResolution(image_);
    image_.fill(Qt::white);
    if (painter_)
        painter_->begin(&image_);
}

void TCanvas::BeginScene()
{
    if (depth_++ == 0) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::TextAntialiasing);
    }
}

void TCanvas::EndScene()
{
    // An EndScene without a matching BeginScene is ignored, so the depth cannot go negative.
    if (depth_ == 0)
        return;
    if (--depth_ == 0) {
        // The painter is gone before the callback runs, so the callback finds a finished image and
        // no open scene.
        painter_.reset();
        if (OnSceneEnd)
            OnSceneEnd();
    }
}

void TCanvas::Clear(QRgb colour) { image_.fill(QColor::fromRgba(colour)); }

TCanvasPanel::TCanvasPanel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt need not erase the background first, because paintEvent covers the whole widget with the
    // image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_.OnSceneEnd = [this] {
        if (!inPaint_)
            update();
    };
}

TCanvasPanel::~TCanvasPanel() = default;

void TCanvasPanel::paintEvent(QPaintEvent *)
{
    // A panel resized while hidden gets its resize event only when shown.
    if (canvas_.Size() != size() && !canvas_.InScene())
        canvas_.SetSize(size());
    // A paint event that arrives while OnPaint is running skips the drawing and only copies the
    // image as it stands.
    if (OnPaint && !inPaint_) {
        // A paint that fails (a damaged module) must not stop every later one.
        struct TInPaint {
            bool &flag;
            ~TInPaint() { flag = false; }
        } guard{inPaint_};
        inPaint_ = true;
        OnPaint();
    }
    QPainter painter(this);
    painter.drawImage(rect(), canvas_.Image());
}

// The resized image starts out white; the text returns when the next paint event runs OnPaint.
void TCanvasPanel::resizeEvent(QResizeEvent *) { canvas_.SetSize(size()); }

void TCanvasPanel::mousePressEvent(QMouseEvent *event)
{
    if (OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), float(event->position().x()), float(event->position().y()));
}

void TCanvasPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (OnMouseMove)
        OnMouseMove(event->modifiers(), float(event->position().x()), float(event->position().y()));
}

void TCanvasPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), float(event->position().x()), float(event->position().y()));
}

void TCanvasPanel::keyPressEvent(QKeyEvent *event)
{
    const int key = Canvas::VirtualKey(event->key());
    // A key without a code is not offered to the handler. Unused keys go to QWidget, which lets
    // them travel on to the parent.
    if (OnKeyDown && key != 0 && OnKeyDown(key, event->modifiers()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

namespace Canvas {

int VirtualKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK::Return;
    case Qt::Key_PageUp: return VK::Prior;
    case Qt::Key_PageDown: return VK::Next;
    case Qt::Key_End: return VK::End;
    case Qt::Key_Home: return VK::Home;
    case Qt::Key_Left: return VK::Left;
    case Qt::Key_Up: return VK::Up;
    case Qt::Key_Right: return VK::Right;
    case Qt::Key_Down: return VK::Down;
    default: break;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey; // Qt's codes of these are their ASCII upper-case characters
    return 0;
}

} // namespace Canvas
