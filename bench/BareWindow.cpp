// bare_window: the floor that startup_bench sets kyv's start against. A bare
// Qt Widgets window of the size of a passage window paints 40 lines of text
// in a serif face; once it has painted, it grabs its picture and saves it
// (as kyv saves its passage picture, KYV_PASSAGE_PICTURE), then writes
// "Bare: window painted" to the log and waits to be closed.
//
//   bare_window LOG PICTURE
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int Lines = 40;

class TBareWindow : public QWidget
{
public:
    TBareWindow(QString log, QString picture) : Log(std::move(log)), Picture(std::move(picture))
    {
        setWindowTitle(QStringLiteral("Genesis 1"));
        resize(695, 478 + 400);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(16);
        painter.setFont(font);
        const int step = painter.fontMetrics().height();
        for (int line = 0; line < Lines; ++line)
            painter.drawText(4, (line + 1) * step,
                             QStringLiteral("%1 And God said, Let there be light: and there was light, and it was good.")
                                 .arg(line + 1));
        if (!Painted) {
            Painted = true;
            QTimer::singleShot(0, this, [this] { Finish(); });
        }
    }

private:
    void Finish()
    {
        const bool saved = grab().save(Picture);
        QFile file(Log);
        if (file.open(QIODevice::Append))
            file.write(saved ? "Bare: window painted\n" : "Bare: picture NOT saved\n");
    }

    QString Log, Picture;
    bool Painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bare_window LOG PICTURE\n");
        return 2;
    }
    TBareWindow window(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    window.show();
    return app.exec();
}
