// bare_window: the floor that startup_bench sets kyv's start against. A bare
// Qt Widgets window of the size of a passage window paints 40 lines of text
// in a serif face; once it has painted, it writes "Bare: window painted" to
// the log (the bench's moment, taken before any picture is made, as kyv
// logs "Kyv: passage painted"), then saves its picture when one is asked
// for (as kyv saves its passage's, KYV_PASSAGE_PICTURE) and waits to be
// closed. With KYV_END_WHEN_PAINTED set it ends at that moment instead, its
// peak memory written in the line, as kyv does for the bench.
//
// Added costs, to show that the bench counts what comes before the moment
// and nothing after it: --work-before N / --work-after N run N million
// rounds of a loop before the first paint / after the moment;
// --memory-before N / --memory-after N fill N MB of memory there.
//
//   bare_window LOG [PICTURE] [--work-before N] [--work-after N] [--memory-before N] [--memory-after N]
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int Lines = 40;

struct TCosts {
    long WorkBefore = 0, WorkAfter = 0, MemoryBefore = 0, MemoryAfter = 0;
};

volatile unsigned Sink = 0;
std::vector<std::vector<char>> Held;

void Spend(long millions, long megabytes)
{
    unsigned value = Sink;
    for (long i = 0; i < millions * 1000000; ++i)
        value = value * 1664525u + 1013904223u;
    Sink = value;
    if (megabytes > 0) {
        Held.emplace_back(size_t(megabytes) << 20);
        std::memset(Held.back().data(), 1, Held.back().size());
    }
}

// The peak resident memory (VmHWM) in kB, as kyv gives it: not getrusage's,
// which keeps the starter's maximum across exec.
QByteArray PeakMemoryKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "-1";
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0);
    return "-1";
}

class TBareWindow : public QWidget
{
public:
    TBareWindow(QString log, QString picture, TCosts costs)
        : Log(std::move(log)), Picture(std::move(picture)), Costs(costs)
    {
        setWindowTitle(QStringLiteral("Genesis 1"));
        resize(695, 478 + 400);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!Painted)
            Spend(Costs.WorkBefore, Costs.MemoryBefore);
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
        const bool end = !qEnvironmentVariableIsEmpty("KYV_END_WHEN_PAINTED");
        QFile file(Log);
        if (file.open(QIODevice::Append)) {
            QByteArray line = "Bare: window painted";
            if (end)
                line += "; peak memory " + PeakMemoryKB() + " kB";
            file.write(line + '\n');
            file.close();
        }
        if (end)
            std::_Exit(0);
        Spend(Costs.WorkAfter, Costs.MemoryAfter);
        if (Picture.isEmpty())
            return;
        const bool saved = grab().save(Picture);
        if (file.open(QIODevice::Append))
            file.write(saved ? "Bare: picture saved\n" : "Bare: picture NOT saved\n");
    }

    QString Log, Picture;
    TCosts Costs;
    bool Painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    TCosts costs;
    const std::pair<const char *, long *> options[] = {{"--work-before", &costs.WorkBefore},
                                                       {"--work-after", &costs.WorkAfter},
                                                       {"--memory-before", &costs.MemoryBefore},
                                                       {"--memory-after", &costs.MemoryAfter}};
    for (const auto &[name, value] : options) {
        const qsizetype at = arguments.indexOf(QLatin1String(name));
        if (at >= 0 && at + 1 < arguments.size()) {
            *value = arguments[at + 1].toLong();
            arguments.remove(at, 2);
        }
    }
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: bare_window LOG [PICTURE] [--work-before N] [--work-after N] "
                             "[--memory-before N] [--memory-after N]\n");
        return 2;
    }
    TBareWindow window(arguments.value(0), arguments.value(1), costs);
    window.show();
    return app.exec();
}
