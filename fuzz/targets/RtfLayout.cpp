// The text box's RTF subset: the input, read as UTF-8 and cut at its line
// ends, is the document a window hands to its text box (header, paragraphs,
// trailer); the box tokenizes it and lays it out in display lines. Nothing is
// painted: the owner window is never shown.
#include "core/Colours.h"
#include "core/KyvTypes.h"
#include "fuzz/FuzzSupport.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/RichBox.h"

#include <QApplication>
#include <QWidget>

#include <memory>

namespace {

QWidget *Owner()
{
    static QWidget *owner = nullptr;
    if (!owner) {
        owner = new QWidget;
        owner->resize(400, 300);
    }
    return owner;
}

// The text windows' options with DejaVu fonts, so that a run repeats.
void UseOptions()
{
    TOpt &opt = KyvTypes::Opt;
    opt = TOpt();
    opt.FontName = QStringLiteral("DejaVu Sans");
    opt.SetFontSize(12);
    opt.FixedFontName = QStringLiteral("DejaVu Sans Mono");
    opt.SetFixedFontSize(10);
    opt.LineSpacing = 100;
    Colours::SetDefaultColours();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Never destroyed, as Fuzz::Start's application; the platform plug-in
    // comes from QT_QPA_PLATFORM, which scripts/fuzz sets to offscreen.
    new QApplication(*argc, *argv);
    Fuzz::Start();
    UseOptions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    FuzzGuard([&] {
        std::unique_ptr<TRichBox> box(new TRichBox(Owner()));
        box->setGeometry(0, 0, 400, 300);
        box->HookRichBoxCreate(QStringLiteral("fuzz"), wcPassageWindow);
        box->SetLines(lines);
        box->HookRichBoxShow(QStringLiteral("fuzz"));
    });
    Fuzz::EndInput();
    return 0;
}
