#pragma once
// Pictures for the image-window tests.
#include "engine/DLLCalls.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace TestPictures {

// A 1 x 1 GIF: Qt reads GIF but does not write it.
inline const QByteArray kGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

// A W x H picture: cyan with a yellow top-left quarter, so that its
// orientation and scale show.
inline QImage Picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, Qt::yellow);
    return image;
}

// Writes Image as picture Number of the picture module Pictures (a PNG file
// where the engine's note paths look for it).
inline void WriteModulePicture(TNotePtr Pictures, int Number, const QImage &Image)
{
    QString stem;
    EXPECT_TRUE(DLLCalls::NotePath(IMG, Pictures, Number, stem)) << Number;
    QDir().mkpath(QFileInfo(stem).absolutePath());
    EXPECT_TRUE(Image.save(stem + QStringLiteral(".png"), "PNG")) << stem.toStdString();
}

} // namespace TestPictures
