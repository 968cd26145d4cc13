/*
 * Finds, loads, sizes, pans, copies and prints the picture of an image window. DispImg_FormInit
 * resolves the file and hands it to ShowPicture, which loads it into a TImageView and has
 * DispImg_Resize fit the window. The view keeps the decoded QImage, and the copy, print, pan and
 * fitting functions all read that one image. Printing goes through two replaceable functions,
 * ChoosePrinter and PrintFrame, with PrintImage drawing inside the frame. When bars appear around
 * the picture later, DispImg_FitToPicture has to run so that the window is measured again.
 */
#include "textwin/ui/DispImg.h"

#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/WinSysMessages.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "platform/Messages.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/PrintFraming.h"
#include "textwin/ui/TextBoxPlacement.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

TImageView::TImageView(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("Image"));
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture_ = new QLabel;
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // setWidget takes ownership of the label, which was made without a parent.
    setWidget(picture_);
    // The scroll area leaves the label's size alone, so the label keeps the picture's size set in
    // Load and scroll bars appear when it exceeds the viewport.
    setWidgetResizable(false);
}

bool TImageView::Load(const QString &path, QString &error)
{
    // The content decides the format: a picture stored without an extension,
    // or under a wrong one, is read as what it is.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // Applies the orientation stored in the file, so the size used for fitting and printing is
    // that of the upright picture.
    reader.setAutoTransform(true);
    // Read into a local first: a failed read returns before image_ is touched, and the earlier
    // picture stays in place.
    QImage image = reader.read();
    if (image.isNull()) {
        error = reader.errorString();
        return false;
    }
    image_ = image;
    picture_->setPixmap(QPixmap::fromImage(image_));
    picture_->resize(image_.size());
    return true;
}

void TImageView::mousePressEvent(QMouseEvent *event)
{
    // The label ignores mouse presses, so Qt passes them on to the viewport and they arrive here
    // in viewport coordinates, as the panning needs.
    DispImg::DispImg_FormMouseDown(this, event->button(), event->position().toPoint());
    QScrollArea::mousePressEvent(event);
}

namespace DispImg {

namespace {

QRect childArea()
{
    const WinSys::TWindow area = Services::TextWindowQueries.GetWindowChildSize(QStringLiteral("DispImg"));
    // An empty area would leave no room for a picture, so 800 by 600 at the origin stands in for
    // it.
    if (area.W > 0 && area.H > 0)
        return QRect(area.L, area.T, area.W, area.H);
    return QRect(0, 0, 800, 600);
}

QString moduleAbbreviation(TNoteType type, TNotePtr ptr)
{
    TBibleCtl *ctl = BibleFil::BibleCtl;
    if (!ctl || !ctl->FindModuleType(type, ptr))
        return QString();
    // The abbreviation is read before EndAccess ends the access that the successful find began.
    // Without a control or a matching module the result is empty, and the caption shows empty
    // brackets.
    const QString abbr = ctl->GetModuleAbr();
    ctl->EndAccess();
    return abbr;
}

// The frame the form is sized by: its sub-window inside the main window's
// area, else its own top-level window.
QWidget *outerFrameOf(QWidget *form)
{
    for (QWidget *w = form; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w))
            return w;
    return form;
}

// The codes tell the failures apart: 1 for a file that was found but could not be read, 2 for no
// file at the paths obtained, 3 when neither source gave a path.
void reportLoadError(const QString &code, TMdiChild *child, const QString &tried, const QString &named)
{
    const int nmbr = child->GetNoteNmbr();
    IOLib::SignalContinue(QStringLiteral("Error(") + code + QStringLiteral(") Loading Image.")
                          + QStringLiteral(" ImageNotePtr=") + Services::ShellQueries.NotePtrToStr(IMG, child->NotePtr)
                          + QStringLiteral(" ImageNoteNmbr=") + QString::number(nmbr)
                          + QStringLiteral(" NoteTypeImage=") + Services::ShellQueries.NoteTypeToStr(child->NoteTypeImage)
                          + QStringLiteral(" NotePtrImage=")
                          + Services::ShellQueries.NotePtrToStr(child->NoteTypeImage, child->NotePtrImage)
                          + QStringLiteral(" ImagePath <") + tried + QStringLiteral(">") + QStringLiteral(" FileName <")
                          + named + QStringLiteral(">")
                          + QStringLiteral(" Noteset likely defective. Redownload. If error persists contact creator "
                                           "of user noteset."));
}

} // namespace

bool DispImg_GetImagePath(QString &path)
{
    const QFileInfo info(path);
    // Names with an added extension win over the bare name, in name order: for "12" with 12.bmp
    // and 12.jpg present, 12.bmp is taken. A path already ending in .jpg first looks for
    // "12.jpg.*" and then falls to the test for the file itself.
    const QStringList matches =
        QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files, QDir::Name);
    if (!matches.isEmpty()) {
        path = info.absolutePath() + QLatin1Char('/') + matches.first();
        return true;
    }
    if (info.isFile())
        return true;
    path.clear();
    return false;
}

TImageView *ImageViewOf(QWidget *form) { return form ? form->findChild<TImageView *>() : nullptr; }

bool ShowPicture(QWidget *form, const QString &path, const QRect &area, QString &error)
{
    TImageView *view = ImageViewOf(form);
    if (!view) {
        view = new TImageView(form);
        auto *layout = qobject_cast<QBoxLayout *>(form->layout());
        // A layout is made only when the form has none, since a widget holds one layout at a time.
        // An existing box layout receives the view with stretch 1, so the view takes the spare
        // room.
        if (!layout && !form->layout()) {
            layout = new QVBoxLayout(form);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        if (layout)
            layout->addWidget(view, 1);
    }
    if (!view->Load(path, error))
        return false;
    // Shown before fitting, because a layout passes over a hidden widget and the measurements in
    // DispImg_Resize would then be wrong.
    view->show();
    DispImg_Resize(view, form, area);
    return true;
}

// Works out the view's size, then changes the outer window by the same difference. With a 1000x500
// picture, an 800x600 area, a 10x40 frame and 16-pixel bars, the width is cut to 790, so a
// horizontal bar is needed and the height becomes 516. A 500x1000 picture is cut to 560 high and
// widened to 516 for the vertical bar.
void DispImg_Resize(TImageView *view, QWidget *form, const QRect &area)
{
    const QSize picture = view->Image().size();
    QWidget *outer = outerFrameOf(form);
    // The view's size counts only once the form's layout has placed it.
    if (outer->layout())
        outer->layout()->activate();
    if (form->layout())
        form->layout()->activate();
    // The frame around the view: the form's border and whatever the form
    // shows besides the picture (its tool bar).
    const QSize frame = outer->frameGeometry().size() - view->size();
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    int clientW = qMin(picture.width(), area.width() - frame.width());
    int clientH = qMin(picture.height(), area.height() - frame.height());
    bool horizontal = false;
    if (clientW < picture.width()) {
        horizontal = true;
        // The horizontal bar covers part of the height, so room for it is added as far as the area
        // allows.
        clientH = qMin(clientH + bar, area.height() - frame.height());
    }
    const int allowance = horizontal ? bar : 0;
    if (clientH >= picture.height() + allowance) {
        clientH = picture.height() + allowance;
    } else if (clientH < picture.height() + allowance) {
        // The height falls short, so a vertical bar will appear; its width is added to keep it
        // from covering the picture's right edge.
        clientW = qMin(clientW + bar, area.width() - frame.width());
    }
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Taken before the view is resized; afterwards the difference would be zero and the outer
    // window would not change.
    const QSize grow = QSize(clientW, clientH) - view->size();
    view->resize(clientW, clientH);
    outer->resize(outer->size() + grow);
    if (form->layout())
        form->layout()->activate();
}

// Maps the click's fraction of the viewport to the same fraction of the scroll range. For a
// 1000-wide picture in a 400-wide viewport, a click at x 200 gives 600 * 200 / 400 = 300, the
// middle of the range. The product is formed in 64 bits so that large pictures do not overflow it.
void DispImg_FormMouseDown(TImageView *view, Qt::MouseButton button, const QPoint &pos)
{
    if (button != Qt::LeftButton || !view || view->Image().isNull())
        return;
    const QSize client = view->viewport()->size();
    const QSize picture = view->Image().size();
    // Guards the divisions below against a viewport without extent.
    if (client.width() <= 0 || client.height() <= 0)
        return;
    if (picture.width() > client.width())
        view->horizontalScrollBar()->setValue(
            int(qint64(picture.width() - client.width()) * pos.x() / client.width()));
    if (picture.height() > client.height())
        view->verticalScrollBar()->setValue(
            int(qint64(picture.height() - client.height()) * pos.y() / client.height()));
}

void DispImg_Copy(QWidget *form)
{
    // The whole picture is copied at its loaded size, whatever part is scrolled into view.
    if (TImageView *view = ImageViewOf(form); view && !view->Image().isNull())
        QGuiApplication::clipboard()->setImage(view->Image());
}

QRect PrintRect(const QSize &picture, int pageWidth, int dpiX, int dpiY)
{
    if (picture.isEmpty())
        return QRect();
    const int printable = pageWidth - 2 * dpiX;
    const double ratio = double(picture.height()) / picture.width();
    // The whole multiple that fits. On a page 2550 wide at 300 dpi the printable width is 1950; a
    // 600x300 picture gives 975 / 300 = 3 and prints at 1800x900. The page height plays no part in
    // this.
    const int k = int(printable * ratio) / picture.height();
    if (k >= 1)
        return QRect(dpiX, dpiY, k * picture.width(), k * picture.height());
    // Wider than the page: scaled down to the printable width, not left out.
    return QRect(dpiX, dpiY, printable, qMax(1, int(printable * ratio)));
}

TPrintFrame &PrintFrame()
{
    // The program's print framing: portrait, the document begun with the
    // proof-quality font, and ended with the canvas font put back.
    static TPrintFrame frame = [](QPrinter &, const std::function<void(QPainter &)> &draw) {
        QFont saved;
        // When the start fails, nothing is drawn and the end step is not run. Otherwise the font
        // saved here is handed to DispImg_PrintEnd after drawing.
        if (!DispImg_PrintStart(saved))
            return false;
        draw(PrintFraming::PrinterCanvas());
        DispImg_PrintEnd(saved);
        return true;
    };
    return frame;
}

bool PrintImage(const QImage &image, QPrinter &printer, bool asIs)
{
    if (image.isNull())
        return false;
    // The lambda captures by reference, so a replacement frame must call it before returning and
    // not store it.
    return PrintFrame()(printer, [&](QPainter &painter) {
        if (asIs) {
            painter.drawImage(QPoint(0, 0), image);
            return;
        }
        // The full sheet is measured, margins included, because PrintRect takes off its own inch
        // on each side.
        const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
        painter.drawImage(PrintRect(image.size(), page.width(), printer.logicalDpiX(), printer.logicalDpiY()),
                          image);
    });
}

TChoosePrinter &ChoosePrinter()
{
    // The system's print dialog over the program's printer, shown modally
    // by the program's form convention (which frees it).
    static TChoosePrinter choose = [](QPrinter &printer, QWidget *owner) {
        // Where no printer exists the dialog offers only a file: it proposes
        // the Documents folder's, not one of the program's folders.
        if (printer.outputFileName().isEmpty() && QPrinterInfo::availablePrinters().isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(PrintFraming::DefaultPdfOutputFile());
        }
        auto *dialog = new QPrintDialog(&printer, owner);
        dialog->setObjectName(QStringLiteral("DispImgPrintDialog"));
        bool confirmed = false;
        // Confirmation is caught from the signal, since ShowForm's result is not used here. The
        // captured local outlives the dialog, which is gone before this function returns.
        QObject::connect(dialog, &QDialog::accepted, dialog, [&confirmed] { confirmed = true; });
        // Becomes null if ShowForm has already destroyed the dialog; the delete below then does
        // nothing instead of freeing it twice.
        const QPointer<QPrintDialog> alive(dialog);
        Services::CoreQueries.ShowForm(dialog);
        delete alive.data();
        // The dialog may confirm a file without a name: the file set for
        // the program's prints is kept then, otherwise the name is asked
        // for (never made up), and a cancel prints nothing.
        if (confirmed && printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
            QString pdf = PrintFraming::PdfOutputFile();
            if (pdf.isEmpty() && !PrintFraming::AskPdfOutputFile(owner, pdf))
                return false;
            printer.setOutputFileName(pdf);
        }
        return confirmed;
    };
    return choose;
}

namespace {

void print(QWidget *form, bool asIs)
{
    TImageView *view = ImageViewOf(form);
    // Tested before the printer dialog, so a window without a picture does not ask the user for a
    // printer.
    if (!view || view->Image().isNull())
        return;
    QPrinter &printer = PrintFraming::Printer();
    if (ChoosePrinter()(printer, form))
        PrintImage(view->Image(), printer, asIs);
}

} // namespace

void DispImg_Print(QWidget *form) { print(form, false); }
void DispImg_PrintAsIS(QWidget *form) { print(form, true); }

// Tries the picture the note names, then the module's own file for the same note number. Success
// returns a caption such as "12 (ABC)", with the abbreviation of the module that supplied the
// picture.
QString DispImg_FormInit(TMdiChild *child)
{
    const int nmbr = child->GetNoteNmbr();
    QString named;
    if (child->NoteTypeImage != ntUndefined)
        named = Common::GetImagePath(child->NoteTypeImage, child->NotePtrImage, nmbr);
    QString moduleFile;
    DLLCalls::NotePath(IMG, child->NotePtr, nmbr, moduleFile);
    // A copy, because DispImg_GetImagePath completes or empties its argument, while named must
    // stay as given for the error report.
    QString file = named;
    const bool namedExists = !named.isEmpty() && DispImg_GetImagePath(file);
    if (!namedExists) {
        file = moduleFile;
        if (file.isEmpty() || !DispImg_GetImagePath(file)) {
            reportLoadError(named.isEmpty() && moduleFile.isEmpty() ? QStringLiteral("3") : QStringLiteral("2"), child,
                            moduleFile, named);
            // The close is posted to the window's queue, not carried out here, so the child is
            // still there while this function and its caller finish.
            Platform::PostWindowMessage(child, WinSys::CM_CloseForm, 0, 0);
            return QString();
        }
    }
    const QString caption = QString::number(nmbr) + QStringLiteral(" (")
        + (namedExists ? moduleAbbreviation(child->NoteTypeImage, child->NotePtrImage)
                       : moduleAbbreviation(IMG, child->NotePtr))
        + QLatin1Char(')');
    QString error;
    const QRect area = childArea();
    if (!ShowPicture(child, file, area, error)) {
        reportLoadError(QStringLiteral("1"), child, file, named);
        Platform::PostWindowMessage(child, WinSys::CM_CloseForm, 0, 0);
        return QString();
    }
    // Centred after the fitting, since the position depends on the final size, and within the same
    // area the size was limited to.
    TextBox::CentreChild(child->Frame(), area);
    return caption;
}

// The tab row and tool bar a window shows after its picture was loaded take
// room from the picture: the window is fitted again around it.
void DispImg_FitToPicture(TMdiChild *child)
{
    TImageView *view = ImageViewOf(child);
    if (!view || view->Image().isNull())
        return;
    const QRect area = childArea();
    // The picture is not read again; DispImg_Resize measures the frame afresh, so the bars now
    // showing count as part of it.
    DispImg_Resize(view, child, area);
    TextBox::CentreChild(child->Frame(), area);
}


} // namespace DispImg
