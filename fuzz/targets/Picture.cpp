// A picture of a picture module: the input is the file "Maps00/i00001" (a
// picture is stored with or without an extension). Its path is completed as
// the image window completes it and the picture shown in an image window
// fitted to a child area, as opening it shows it (nothing painted). Seeds
// (KYV_FUZZ_SEED=FOLDER writes them): a small map as PNG, BMP and JPEG; a
// one-pixel GIF is kept beside them (Qt writes no GIF).
#include "fuzz/FuzzSupport.h"
#include "textwin/ui/DispImg.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QWidget>

namespace {

int Argc = 1;
char Name[] = "kyvfuzz";
char *Argv[] = {Name, nullptr};

QWidget *Form()
{
    static QWidget *form = new QWidget;
    return form;
}

QByteArray Map(const char *format)
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(QColor(230, 220, 190));
    QPainter painter(&image);
    painter.setPen(QColor(30, 60, 150));
    painter.drawLine(2, 30, 45, 3);
    painter.drawEllipse(QPoint(20, 14), 6, 4);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(Argc, Argv);
    // A few bytes may declare a picture of tens of megabytes; filled under
    // the sanitizers that takes seconds. The reader's limit is lowered here
    // so that an input is a decoding, not a fill.
    QImageReader::setAllocationLimit(16);
    Fuzz::Start();
    const QString seeds = qEnvironmentVariable("KYV_FUZZ_SEED");
    if (!seeds.isEmpty())
        for (const char *format : {"PNG", "BMP", "JPG"})
            Fuzz::Put(seeds + QLatin1Char('/'), QStringLiteral("map.") + QString::fromLatin1(format).toLower(), Map(format));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = Fuzz::Scratch() + QStringLiteral("Maps00/");
    Fuzz::Put(folder, QStringLiteral("i00001"), data, size);
    FuzzGuard([&] {
        QString path = folder + QStringLiteral("i00001");
        if (!DispImg::DispImg_GetImagePath(path))
            return;
        QString error;
        DispImg::ShowPicture(Form(), path, QRect(0, 0, 1024, 700), error);
    });
    Fuzz::EndInput();
    return 0;
}
