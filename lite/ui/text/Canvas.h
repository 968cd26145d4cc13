#pragma once
// The surface the reader draws its text on and the panel that shows it.
//
// A canvas is an image at 72 dots per inch, so that a font size counts
// pixels on it: text measured with the font cache lands on the image at
// exactly the measured places, whatever the screen's resolution. Drawing
// happens inside a scene (nested begin and end); when the outermost scene
// ends, the panel shows the new picture.
#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;
class TFonts;

class TCanvas {
public:
    TCanvas();
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    // A new image of this size (the old picture is dropped).
    void SetSize(QSize size);
    QSize Size() const { return image_.size(); }
    const QImage &Image() const { return image_; }

    // The font and text colour text is measured and drawn with.
    const TFonts *Font = nullptr;
    QRgb FillColour = 0xFF000000;

    void BeginScene();
    void EndScene();
    bool InScene() const { return depth_ > 0; }
    // The painter of the open scene; null outside one.
    QPainter *Painter() const { return painter_.get(); }
    // Fills the whole image (inside a scene or not).
    void Clear(QRgb colour);
    // Runs when the outermost scene ends (the panel repaints itself).
    std::function<void()> OnSceneEnd;

    // The resolution every measuring and drawing device of the reader has.
    static constexpr int kDotsPerInch = 72;
    static void SetResolution(QImage &image);
    // A device of that resolution to measure text on.
    static const QImage &MeasuringDevice();

private:
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    int depth_ = 0;
};

// The panel that shows a canvas. It hands its paint, pointer and key events
// to whoever draws on it (a painter and its text box).
class TCanvasPanel : public QWidget {
public:
    explicit TCanvasPanel(QWidget *parent = nullptr);
    ~TCanvasPanel() override;

    TCanvas &Canvas() { return canvas_; }

    std::function<void()> OnPaint;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y)> OnMouseDown, OnMouseUp;
    std::function<void(Qt::KeyboardModifiers, float x, float y)> OnMouseMove;
    // Key as the reader's virtual-key code (Canvas::VirtualKey); true when used.
    std::function<bool(int key, Qt::KeyboardModifiers)> OnKeyDown;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TCanvas canvas_;
    bool inPaint_ = false;
};

namespace Canvas {

// The virtual-key codes the reader's key tables use.
namespace VK {
constexpr int Return = 13, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40;
}
// A Qt key as a virtual-key code: letters and digits as their upper-case
// character, the keys above as listed, anything else 0.
int VirtualKey(int qtKey);

} // namespace Canvas
