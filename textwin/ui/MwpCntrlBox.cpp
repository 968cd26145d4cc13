/*
 * Prepares the RTF text of a text window and loads it into its rich box. MWPBox_FormInit resets
 * the TMwpCntrl state and puts in a header and trailer, MWPBox_FormUpdtEnd moves the collected
 * lines into the box, and MWPBox_FormEnd finishes with the limits and caret. MemoUpdtFlg links
 * them: it records whether the lines have been loaded since the last FormInit, so FormEnd loads
 * them only if needed. The font helpers supply the header's family and pitch words.
 */
#include "core/NeighbourServices.h"
#include "textwin/ui/MwpCntrlBox.h"

#include "textwin/RichBoxTypes.h"
#include "textwin/ui/RichBox.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace MwpCntrl {

namespace {

bool NameHas(const QString &name, std::initializer_list<const char *> words)
{
    for (const char *word : words)
        if (name.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// The family word of RTF for a face, from what the font database knows of it.
QString FamilyWord(const QString &name, const QFontInfo &info)
{
    // The order of tests decides. This exact name comes first, then the fixed pitch test, which
    // outranks names. Sans is tried before Serif, so "MS Sans Serif" gives \fswiss although it
    // contains both words.
    if (name == u"TimelTEE")
        return QStringLiteral("\\fnil");
    if (info.fixedPitch() || QFontDatabase::isFixedPitch(info.family()))
        return QStringLiteral("\\fmodern");
    if (NameHas(name, {"Sans", "Arial", "Helvetica", "Tahoma", "Verdana", "Segoe"}))
        return QStringLiteral("\\fswiss");
    if (NameHas(name, {"Serif", "Times", "Roman", "Georgia", "Book"}))
        return QStringLiteral("\\froman");
    if (NameHas(name, {"Script"}))
        return QStringLiteral("\\fscript");
    return QStringLiteral("\\fnil");
}

// Pitch of RTF: 2 for scalable (TrueType-like) faces, else 1 for variable
// pitch and 0 for fixed pitch.
int PitchNumber(const QFontInfo &info)
{
    // Scalable is tested first, so a scalable fixed-pitch face gives 2, not 0; its fixed pitch
    // then shows only in the family word.
    if (QFontDatabase::isScalable(info.family()))
        return 2;
    return info.fixedPitch() ? 0 : 1;
}

// Whether the metrics of a face can be read. The font system stands a near
// face in for a missing one, as the system's own font mapper does; what it
// cannot do is carry a name with control characters (a damaged module's font
// record) or load and measure a face it lists but whose file is broken.
bool FontMetricsReadable(const QString &name)
{
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    const QFont font(name);
    if (!QRawFont::fromFont(font).isValid())
        return false;
    const QFontMetrics metrics(font);
    return metrics.height() > 0 && metrics.averageCharWidth() > 0;
}

// Each name is reported once: it joins the shared list before the messages go out, and later
// headers using the same font stay quiet.
void ReportUnreadableFont(const QString &name)
{
    if (IncorrectlyInstalledFonts().contains(name))
        return;
    IncorrectlyInstalledFonts().append(name);
    TextWin::SignalContinue("Windows GetTextMetrics function failed for Fontname: \"" + name + ".\"");
    TextWin::Services().ErrMsgRtn("WarningNewFontsAddedToSystem", QDir(TextWin::Services().DataFolder).filePath(name));
}

} // namespace

QString MWPBox_MGetFontRTFHeader(QWidget *, const QString &fontName)
{
    QString name = fontName;
    name.replace(QStringLiteral("TimeITEE"), QStringLiteral("TimelTEE"));
    if (!FontMetricsReadable(name)) {
        ReportUnreadableFont(name);
        // An unreadable face still gets an entry, just the name after a space, without family or
        // pitch words.
        return " " + name;
    }
    // For a scalable fixed-pitch "Courier New" the result is "\fmodern\fprq2 Courier New".
    // QFontInfo describes the face actually matched, while the word tests use the requested name.
    const QFontInfo info{QFont(name)};
    return FamilyWord(name, info) + "\\fprq" + QString::number(PitchNumber(info)) + " " + name;
}

QString MWPBox_BuildRTFHeader(QWidget *form, bool full, const QString &fontName, const QString &fixedFontName,
                              int fontSize, TFontStyles fontStyle, int versionNotePtr,
                              const QVector<int> &altVersions, TWindowTypes windowType)
{
    return BuildRTFHeaderText(full, fontName, fixedFontName, fontSize, fontStyle, versionNotePtr, altVersions,
                              windowType, [form](const QString &name) { return MWPBox_MGetFontRTFHeader(form, name); });
}

void MWPBox_FormInit(TRichBox *box, TMwpCntrl &cntrl, bool, int versionNotePtr, const QVector<int> &altVersions,
                     TNoteType noteType, int notePtr, TWindowTypes windowType, bool rightToLeft)
{
    cntrl.MemoLines.clear();
    cntrl.MemoLinesExist = true;
    cntrl.MemoRTFHeader.clear();
    // An owner already set is kept; otherwise the box's parent becomes the form. With a null box
    // the text state is still prepared.
    if (box && !cntrl.MemoForm)
        cntrl.MemoForm = box->parentWidget();
    if (TRichBox::IsRichBoxExists(box)) {
        box->HookRichBoxCreate("MWPBox_FormInit", windowType);
        box->ClearLines();
        box->SetBiDiMode(rightToLeft);
    }
    cntrl.MemoSelStart = 0;
    cntrl.MemoSelLength = 0;
    cntrl.MemoMaxParaNo = -1;
    cntrl.MemoLoadLimit = InitialLoadLimit(windowType);
    cntrl.MemoThreshHold = InitialThreshHold;

    const TOpt &opt = KyvTypes::Opt;
    const QString displayFont = TextWin::Services().DisplayFontName(noteType, notePtr);
    QString header = MWPBox_BuildRTFHeader(box, true, displayFont, opt.FixedFontName, opt.GetFontSize(), opt.FontStyle,
                                           versionNotePtr, altVersions, windowType);
    cntrl.MemoRTFHeader = header;
    // The header goes in as paragraph 0 and the trailer as 1, after the lines and counters above
    // have been reset.
    MWPBox_ParaInsert(cntrl, 0, header);
    QString trailer = MWPBox_BuildRTFTrailer();
    MWPBox_ParaInsert(cntrl, 1, trailer);
    // Cleared last, so the next MWPBox_FormEnd knows these lines are not yet in the box.
    cntrl.MemoUpdtFlg = false;
}

void MWPBox_FormUpdtBegin(TRichBox *) {}

namespace {

// Limits apply only to passage windows, and not in screen reader mode; otherwise low and high are
// ignored.
void SetExtremeLimits(TRichBox *box, TWindowTypes windowType, int low, int high)
{
    if (!::Services::Shell.ScreenReaderMode() && windowType == wcPassageWindow)
        box->SetScrollBarExtremeLimits(low, high, ::Services::ShellQueries.ProjectorMode());
}

} // namespace

void MWPBox_FormUpdtEnd(TRichBox *box, TMwpCntrl &cntrl, TWindowTypes windowType, int numberOfVersions, int low,
                        int high)
{
    if (!TRichBox::IsRichBoxExists(box))
        return;
    cntrl.MemoUpdtFlg = true;
    box->SetColour(KyvTypes::Opt.BackColor[windowType]);
    // Preparation works on a copy, so MemoLines keeps the lines as they were inserted and can be
    // loaded again.
    QStringList lines = cntrl.MemoLines;
    PrepareStringForRichTextBox(lines);
    box->SetLines(lines);
    box->SetScrollBarSmallChange(numberOfVersions);
    SetExtremeLimits(box, windowType, low, high);
    box->HookRichBoxShow("MWPBox_FormUpdtEnd");
    box->SetSelLength(0);
}

void MWPBox_FormEnd(TRichBox *box, TMwpCntrl &cntrl, TWindowTypes windowType, int numberOfVersions, int low,
                    int high)
{
    if (!TRichBox::IsRichBoxExists(box))
        return;
    // If FormUpdtEnd has already run, only the limits are renewed and the focus hook called;
    // otherwise the full load happens here, without that focus call.
    if (cntrl.MemoUpdtFlg) {
        SetExtremeLimits(box, windowType, low, high);
        box->HookRichBoxSetFocus("MWPBox_FormEnd");
    } else {
        MWPBox_FormUpdtEnd(box, cntrl, windowType, numberOfVersions, low, high);
    }
    // Comes after the load, since SetLines replaces the text the position refers to. The 0 left by
    // FormInit means there is no position to restore.
    if (cntrl.MemoSelStart > 0)
        box->SetSelStart(cntrl.MemoSelStart);
    if (box->IsScrollBarActive())
        box->SetScrollBarThumbTab();
}

void MWPBox_ControlInit(TRichBox *box)
{
    if (!TRichBox::IsRichBoxExists(box))
        return;
    box->ClearLines();
    box->move(0, 0);
}

// For a plain text editor the number is the paragraph at the top left corner, counted from 0;
// wrapped rows do not add to it. A null or other control gives 0.
int MWPBox_GetFirstVisibleLine(QWidget *control)
{
    if (auto *box = qobject_cast<TRichBox *>(control))
        return box->GetFirstVisibleLineNumber();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->cursorForPosition(QPoint(0, 0)).blockNumber();
    return 0;
}

} // namespace MwpCntrl
