// A small editor standing in for a word processor in the X11 desktop tests:
// it puts its first argument on the clipboard (when given), shows an edit
// box titled by its second, and writes the box's text to standard output, one
// line per change, so the test sees what a paste brought in.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString clip = args.value(1);
    QPlainTextEdit edit;
    edit.setWindowTitle(args.value(2, QStringLiteral("Test Writer")));
    edit.resize(300, 200);
    QObject::connect(&edit, &QPlainTextEdit::textChanged, [&] {
        std::printf("text:%s\n", edit.toPlainText().toUtf8().constData());
        std::fflush(stdout);
    });
    if (!clip.isEmpty())
        QGuiApplication::clipboard()->setText(clip);
    edit.show();
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
