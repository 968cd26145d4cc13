// lite_text_bench [MODULEDIR]: lays out Psalm 119 of the King James module
// with its verse labels in the reader's text box (the measuring pass), then
// draws one page from a line in the middle. Without an argument it uses the
// reader's fixture module of this build tree (see lite_verse_bench).
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBVersionStaticData.h"
#include "lite/data/db/DataBase.h"
#include "lite/bench/LiteBenchFixture.h"
#include "lite/ui/text/Canvas.h"
#include "lite/ui/text/Fonts.h"
#include "lite/ui/text/TextBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString module = argc > 1 ? QString::fromLocal8Bit(argv[1]) : LiteBench::FixtureModule();
    Global::SetTracing(true);
    DBGlobal::InitializeGlobal();
    DBVersionStaticData::Initialize();
    TDataBase db;
    if (!QFileInfo::exists(module + "/Text.Dat") || !db.Open(module)) {
        std::fprintf(stderr, "lite_text_bench: cannot open %s\n",
                     qPrintable(module));
        return 1;
    }
    // Psalm 119 as the passage painter hands it over: each verse's number
    // between two verse marks, then the verse.
    const QChar mark(0xFF57);
    const int first = db.BookChapterVerseToVerseNumber(18, 119, 1, false);
    QString text;
    for (int v = 1; v <= db.LastVerseInChapter(18, 119); ++v)
        text += mark + QString::number(v) + mark + QLatin1Char(' ') + db.GetVerseText(first + v - 1);

    TCanvas canvas;
    canvas.SetSize(QSize(600, 900));
    TWindow window;
    window.Canvas = &canvas;
    window.WritingArea = QRectF(0, 0, 600, 900);
    TTextBox box;
    QElapsedTimer timer;
    timer.start();
    box.TextBoxInitial(window, QStringLiteral("KJV"), DBVersionText::ntVSN, text);
    const double coldMs = double(timer.nsecsElapsed()) / 1e6;
    constexpr int kRuns = 20;
    double measureMs = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        timer.restart();
        box.TextBoxInitial(window, QStringLiteral("KJV"), DBVersionText::ntVSN, text);
        measureMs = std::min(measureMs, double(timer.nsecsElapsed()) / 1e6);
    }
    double pageMs = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        box.SetLineCtlIndex(box.LineCtlEnd / 2);
        timer.restart();
        box.Canvas_Paint(true);
        pageMs = std::min(pageMs, double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("Psalm 119 (%lld characters, %d lines): measuring pass %.2f ms (target under 10 ms; first, "
                "making the fonts: %.2f ms)\n",
                static_cast<long long>(text.size()), box.LineCtlEnd + 1, measureMs, coldMs);
    std::printf("one page of %d lines drawn: %.2f ms (target under 5 ms)\n", box.LinesPerScreen + 1, pageMs);
    Fonts::FreeAndNullAllFonts();
    return 0;
}
