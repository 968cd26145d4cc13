/*
 * Collects a report as plain lines in one shared record and, on closing, saves them as text or
 * wraps them into an RTF document. PrintOpen must come first, as it clears the title and the
 * counters; PrintTitle, PrintNewPage and PrintLine then fill the record, and PrintClose takes the
 * lines out and decides by IsPrinterOutput which form they get. Target, title and counters stay in
 * the record after closing, while the font entry also outlives the next PrintOpen.
 */
#include "bookkeeping/BKPrint.h"

#include "bookkeeping/BkRtns.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/UniCodeMarkup.h"
#include "platform/StringList.h"

#include <optional>

namespace BKPrint {

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString PageBreak = QStringLiteral("\\page");

struct TReport {
    // An open report without lines differs from no open report: only the latter makes PrintClose
    // fail at once.
    std::optional<QStringList> Lines;   // present while a report is open
    QString Target;
    bool ToFile = false;
    QString Title;
    int LineCount = 0;
    int PageNo = 0;
    MwpCntrl::TFontEntry FontEntry;
};

TReport &Report()
{
    static TReport report;
    return report;
}

QString PlainFontEntry(const QString &name) { return QLatin1Char(' ') + name; }

// The printer options the report sets for its layout, put back when the
// document is done, whatever happened meanwhile.
class TReportLayout {
public:
    explicit TReportLayout(bool toFile) : saved_(KyvTypes::Opt)
    {
        TOpt &opt = KyvTypes::Opt;
        opt.TopMargin = 4;
        opt.LeftMargin = toFile ? 5 : 6;
        opt.LineSize = 80;
        opt.PageSize = 59;
        opt.LineSpacing = 90;
    }
    ~TReportLayout()
    {
        TOpt &opt = KyvTypes::Opt;
        opt.TopMargin = saved_.TopMargin;
        opt.LeftMargin = saved_.LeftMargin;
        opt.LineSize = saved_.LineSize;
        opt.PageSize = saved_.PageSize;
        opt.LineSpacing = saved_.LineSpacing;
    }
    TReportLayout(const TReportLayout &) = delete;
    TReportLayout &operator=(const TReportLayout &) = delete;

private:
    struct TSaved {
        explicit TSaved(const TOpt &opt)
            : TopMargin(opt.TopMargin), LeftMargin(opt.LeftMargin), LineSize(opt.LineSize), PageSize(opt.PageSize),
              LineSpacing(opt.LineSpacing)
        {
        }
        int32_t TopMargin, LeftMargin, LineSize, PageSize, LineSpacing;
    } saved_;
};

// A report line as RTF text: the characters RTF reserves escaped, every
// character above 127 as a Unicode escape (so names like "Zoë Café" reach
// the file and the printer whole), and the paragraph end.
QString RtfLine(const QString &line)
{
    // The page break is itself an RTF word and must leave before the backslashes are doubled.
    if (line == PageBreak)
        return line + QStringLiteral("\\par ");
    QString text = line;
    // Backslashes go first, since the brace replacements add some: a { becomes \{, while the
    // reverse order would turn it into \\{ and leave an open group. The Unicode escapes come last
    // for the same reason.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('{'), QStringLiteral("\\{"));
    text.replace(QLatin1Char('}'), QStringLiteral("\\}"));
    return UniCode::ConvertStringToUniCodeRTF(text) + QStringLiteral("\\par ");
}

// Reads the printer options, so it has to run while a TReportLayout is in place.
QString RtfHeader(bool toFile)
{
    const TOpt &opt = KyvTypes::Opt;
    const MwpCntrl::TFontEntry &fontEntry = Report().FontEntry ? Report().FontEntry : PlainFontEntry;
    QString header = MwpCntrl::BuildRTFHeaderText(true, opt.PrinterFontName, opt.StandardMenuFixedFont, 10,
                                                  opt.PrinterFontStyle, KyvTypes::CurrentBibleVersion,
                                                  KyvTypes::AlternateVersions, wcPassageWindow, fontEntry);
    if (toFile)
        header += GetRtfCodesForMarginSettings(false, QString());
    return header + QStringLiteral("\\f4 ");
}

bool SaveLines(const QStringList &lines, const QString &target)
{
    TStringList list;
    list.SetLines(lines);
    return StrngLst::SaveToFile(list, target, true);
}

bool CloseAsRtf(const TReport &report, const QStringList &lines)
{
    // Lives until the return value has been computed, so saving and printing still see the
    // report's layout.
    const TReportLayout layout(report.ToFile);
    Services::CoreQueries.HTXTBOX(VSN, KyvTypes::CurrentBibleVersion, 3, 0, true, 10, 10);
    const QString header = RtfHeader(report.ToFile);
    QStringList document;
    document.reserve(lines.size() + 2);
    document << header;
    for (const QString &line : lines)
        document << RtfLine(line);
    document << QStringLiteral("}");
    if (report.ToFile)
        return SaveLines(document, report.Target);
    return Services::TextWindowQueries.PrintRTFDocument(header, report.Title, document);
}

} // namespace

void PrintOpen(const QString &Target, bool ToFile)
{
    TReport &report = Report();
    report.Lines = QStringList();
    report.Target = Target;
    report.ToFile = ToFile;
    report.Title.clear();
    report.LineCount = 0;
    report.PageNo = 0;
}

void PrintTitle(const QString &Title) { Report().Title = Title; }

void PrintNewPage(const QString &Left, const QString &Right)
{
    TReport &report = Report();
    ++report.PageNo;
    // The break is appended to the old page, and the count restarts after it. Page 1 begins with
    // two lines used, later pages with three.
    if (report.PageNo > 1 && IsPrinterOutput(report.Target))
        PrintLine(PageBreak);
    report.LineCount = 0;
    QString heading = BkRtns::PadLine(report.Title, 33) + Left;
    heading = BkRtns::PadLine(heading, 52) + Right;
    // The page number is never cut: PadLeft, not the cutting PadL.
    heading = BkRtns::PadLine(heading, 75) + BkRtns::PadLeft(QString::number(report.PageNo), 4);
    PrintLine(heading);
    PrintLine(QString());
    if (report.PageNo > 1)
        PrintLine(QString());
}

int PrintLine(const QString &Line)
{
    TReport &report = Report();
    if (!report.Lines)
        return PageLength - report.LineCount;
    report.Lines->append(Line);
    ++report.LineCount;
    return PageLength - report.LineCount;
}

bool IsNewPage(int Count)
{
    const TReport &report = Report();
    return IsPrinterOutput(report.Target) && report.LineCount + Count > PageLength;
}

bool IsPrinterOutput(const QString &Name)
{
    const TReport &report = Report();
    // Name matters only for the PRN test; a report opened for an RTF file counts as printer output
    // under any name, so PrintOpen must have run before.
    return Name.compare(QLatin1String("PRN"), Qt::CaseInsensitive) == 0 || (report.ToFile && !report.Target.isEmpty());
}

void DeleteLastLine()
{
    std::optional<QStringList> &lines = Report().Lines;
    if (!lines || lines->isEmpty())
        return;
    lines->removeLast();
    while (!lines->isEmpty() && lines->last().trimmed().isEmpty())
        lines->removeLast();
}

bool PrintClose()
{
    TReport &report = Report();
    if (!report.Lines)
        return false;
    // The report is closed whatever saving or printing does.
    const QStringList lines = std::move(*report.Lines);
    // Moving the lines out leaves the optional filled, so it is reset explicitly; a second close
    // then returns false.
    report.Lines.reset();
    return IsPrinterOutput(report.Target) ? CloseAsRtf(report, lines) : SaveLines(lines, report.Target);
}

QString GetRtfCodesForMarginSettings(bool TwoColumns, const QString &Header)
{
    const TOpt &opt = KyvTypes::Opt;
    const int ml = opt.LeftMargin;
    const int mt = opt.TopMargin;
    // Sizes are in units of 240 twips, one sixth of an inch: Letter is 51 units wide and 66 high.
    // More than 65 lines of top margin and text call for A4. A character takes six tenths of a
    // unit. With the report's file layout (left 5, top 4, 80 characters, 59 lines) 63 lines mean
    // Letter, and the left, top, right and bottom margins become 1200, 960, 360 and 720, the right
    // one raised from 0 to its minimum.
    const bool a4 = mt + opt.PageSize > 65;
    const int paperWidth = a4 ? 11906 : 12240;
    const int paperLines = a4 ? 70 : 66;
    const int widthUnits = a4 ? 49 : 51;
    QString codes = CRLF;
    if (a4)
        codes += QStringLiteral("\\paperw11906 \\paperh16838 ");
    const int rightUnits = qMax(0, widthUnits - ml - opt.LineSize * 6 / 10);
    const int bottomLines = paperLines - mt - opt.PageSize;
    auto atLeast = [](int value, int minimum) { return value > minimum ? value : minimum; };
    const int left = atLeast(ml * 240, 360);
    const int top = atLeast(mt * 240, 259);
    const int right = atLeast(rightUnits * 240, 360);
    const int bottom = atLeast(bottomLines * 240, 360);
    codes += QStringLiteral("\\margl%1 \\margt%2 \\margr%3 \\margb%4").arg(left).arg(top).arg(right).arg(bottom) + CRLF;
    if (!Header.isEmpty()) {
        // The tab stops are measured from the left margin: with 10680 twips between the margins
        // the centred one is at 5340.
        const int width = paperWidth - left - right;
        codes += QStringLiteral("{\\header \\tqc\\tx%1\\tqr\\tx%2 ").arg(width / 2).arg(width) + Header + CRLF;
    }
    if (TwoColumns)
        codes += QStringLiteral("\\cols2") + CRLF;
    return codes;
}

const QStringList &Lines()
{
    // Gives the reference something to refer to when no report is open. A reference to an open
    // report's lines ends with PrintClose.
    static const QStringList none;
    const TReport &report = Report();
    return report.Lines ? *report.Lines : none;
}

QString Title() { return Report().Title; }
int LineCount() { return Report().LineCount; }
int PageNo() { return Report().PageNo; }

// An empty function brings back PlainFontEntry, which RtfHeader takes when none is set.
void SetFontEntry(MwpCntrl::TFontEntry FontEntry) { Report().FontEntry = std::move(FontEntry); }

} // namespace BKPrint
