#pragma once
// The image window: one picture of a module in a text window of kind ctIMG.
// The picture is read by its content (BMP, PNG, JPEG, GIF, with or without
// an extension); the window is fitted to it within the child area, with
// scroll bars for a larger picture that a left click pans; the picture goes
// to the clipboard and to the printer, scaled to the page width or as it is.
#include <QImage>
#include <QScrollArea>

#include <functional>

class QLabel;
class QPainter;
class QPrinter;
class TMdiChild;

class TImageView : public QScrollArea {
    Q_OBJECT
public:
    explicit TImageView(QWidget *parent = nullptr);
    // Reads Path whatever its extension says; false with Error set when it
    // cannot be read.
    bool Load(const QString &path, QString &error);
    const QImage &Image() const { return image_; }
    QLabel *Picture() const { return picture_; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage image_;
    QLabel *picture_ = nullptr;
};

namespace DispImg {

// Path, given without its extension, completed with the extension of the
// first file that matches Path + ".*"; Path itself when a file of that name
// exists (a picture stored without an extension). False (Path emptied) when
// there is neither.
bool DispImg_GetImagePath(QString &path);
// Loads the window's picture; gives the caption (empty after a failed load,
// which is reported and closes the window).
QString DispImg_FormInit(TMdiChild *child);
// Fits the window to its picture again once its tool bar and tabs show.
void DispImg_FitToPicture(TMdiChild *child);
// Shows the picture at Path in Form's image view (made when missing) and fits
// Form to it within ChildArea; false with Error when it cannot be read.
bool ShowPicture(QWidget *form, const QString &path, const QRect &childArea, QString &error);
TImageView *ImageViewOf(QWidget *form);
// Fits the form's client area to the picture within ChildArea; the view's
// scroll bars carry what does not fit.
void DispImg_Resize(TImageView *view, QWidget *form, const QRect &childArea);
// A left click at Pos (viewport coordinates) shows the part of a large
// picture that lies at the same fraction of its width and height.
void DispImg_FormMouseDown(TImageView *view, Qt::MouseButton button, const QPoint &pos);
void DispImg_Copy(QWidget *form);

// The rectangle a picture is printed in, from one inch in on each side, at
// the largest whole multiple of its size that fits the printable width; a
// picture wider than that is scaled down to the printable width.
QRect PrintRect(const QSize &picture, int pageWidth, int dpiX, int dpiY);
// Draws the picture on Printer (the program's printer): fitted to the page
// width, or as it is at the page's origin, inside PrintFrame (the program's
// print framing; tests watch it).
bool PrintImage(const QImage &image, QPrinter &printer, bool asIs);
using TPrintFrame = std::function<bool(QPrinter &, const std::function<void(QPainter &)> &)>;
TPrintFrame &PrintFrame();
// The window's print commands: the printer the user picks (the print
// dialog), then PrintImage.
using TChoosePrinter = std::function<bool(QPrinter &, QWidget *owner)>;
TChoosePrinter &ChoosePrinter();
void DispImg_Print(QWidget *form);
void DispImg_PrintAsIS(QWidget *form);

} // namespace DispImg
