/*
 * Builds the replacement table that turns a module's markup into RTF, and the size and font codes
 * that go into it. HTStrings settles the sizes, composes the shared codes, clears the table behind
 * Reps() and then runs the Add functions, each of which files entries under its own text kinds.
 * The table is one shared object, so a call replaces what an earlier call for another module left
 * there. Options and module facts are read during the call, so a change reaches the table only
 * when HTStrings runs again.
 */
#include "core/NeighbourServices.h"
#include "textwin/TextBox.h"

#include "engine/DLLCallsHT.h"

using namespace DLLCalls;

namespace TextBox {

namespace {

QString SizeCode(int halfPoints) { return "\\fs" + QString::number(halfPoints) + " "; }

bool TableChecked = false;

// One-character search texts the engine can carry safely.
bool IsPermittedSingleCharacter(QChar c)
{
    return c == QChar(0x1F) || c == u'[' || c == u'\\' || c == u']' || c == u'{' || c == u'}' ||
           c == QChar(0xAB) || c == QChar(0xBB);
}

// Needs a filled table. An entry outside the permitted set is reported but stays in the table.
void CheckSingleCharacterSearches()
{
    const TReps &reps = Reps();
    for (int i = 0; i <= reps.LastEntry; ++i) {
        const QString &search = reps.Entry[size_t(i)].SearchString;
        if (search.size() == 1 && !IsPermittedSingleCharacter(search[0]))
            TextWin::SignalContinue("TextBox:HtStrings - Invalid Search String <" +
                                    QString::number(search[0].unicode()) + ">");
    }
}

// Ready-made RTF pieces that the Add functions splice into their entries. N follows the fixed-font
// flag, while X is the fixed size in either case; with the flag set the two are equal.
struct TTableCodes {
    QString P, N, F, T, X;
};

void AddNotesDataBaseSearch(const TTableCodes &c)
{
    const TStringTypes k = Kinds({stNotesDataBaseSearch});
    for (const char *code : {"\\\\", "\\%", "\\@", "\\!", "\\$"})
        HTRep(k, QString::fromLatin1(code), QString(), QString(), fhNoChange);
    HTRep(k, QString(QChar(0x1F)), c.P + c.N + QChar(0x2026) + " ", QString(" ") + QChar(0x2026) + "\\par ", fhNormal);
}

void AddVerseText(const TTableCodes &c)
{
    const TStringTypes k = Kinds({stVerseText});
    const TextWin::TServices &s = TextWin::Services();
    HTRep(k, "||", "\\li360\\fi-360 " + c.P + c.N, "\\par ", fhNormal);
    HTRep(k, "|*", "\\li360\\fi-360 " + c.P + c.N, "\\par ", fhNormal);
    HTRep(k, "\\$", c.T, c.P + c.N, fhLarge);
    HTRep(k, QString(QChar(0x1F)), " ", " ", fhNoChange);
    // The no-break spaces sit inside the guillemets, so a line break cannot part a mark from the
    // quoted text. The opening text switches to the footnote size and the closing text returns to
    // N.
    const QString open = s.BeforeWindowsVista ? c.F + QChar(0xAB) : c.F + QChar(0xAB) + QChar(0xA0);
    const QString close = s.BeforeWindowsVista ? QChar(0xBB) + c.N : QString(QChar(0xA0)) + QChar(0xBB) + c.N;
    HTRep(k, "<<", open, open, fhSmallFontBegin);
    HTRep(k, ">>", close, close, fhSmallFontEnd);
}

void AddClipboard(const TTableCodes &c)
{
    const TStringTypes k = Kinds({stClipboard});
    const bool colour = KyvTypes::Opt.PrintInColour;
    // Without colour printing, bold stands in for colour 18, so the emphasis still shows on paper.
    // The first text switches the effect on and the second switches it off; both must choose by
    // the same option.
    HTRep(k, "\\\\", colour ? "\\cf18 " : "\\b1 ", colour ? "\\cf17 " : "\\b0 ", fhNoChange);
    HTRep(k, "\\_", colour ? "\\ul1 \\cf18 " : "\\ul1 \\b1 ", colour ? "\\ul0 \\cf17 " : "\\ul0 \\b0 ", fhNoChange);
    HTRep(k, "||", c.P + c.N, QString(), fhNoChange);
    HTRep(k, "\\page", "\\page", "\\page", fhNoChange);
    HTRep(k, "\\$", c.T, c.P + c.N, fhLarge);
    HTRep(k, QString(QChar(0x1F)), " ", " ", fhNoChange);
}

void AddEditorAndPrinting(const TTableCodes &c)
{
    HTRep(Kinds({stEditor}), "||", QString(), QString(), fhNoChange);
    // Both replacements are empty, so these codes drop out of unformatted printing instead of
    // appearing as text.
    for (const char *code : {"\\\\", "\\@", "\\_", "\\%", "||", "\\~", "\\;", "\\^", "\\&", "\\page", "\\.",
                             "\\:", "\\+", "\\-", "\\=", "\\!", "\\$"})
        HTRep(Kinds({stUnformattedPrinting}), QString::fromLatin1(code), QString(), QString(), fhNoChange);
    HTRep(Kinds({stNoteText}), "||", c.P + c.N, QString(), fhNormal);
}

void AddItalicsAndFootNotes(const TTableCodes &c, TNoteType noteType, int notePtr)
{
    const TextWin::TServices &s = TextWin::Services();
    const TStringTypes italics = Kinds({stItalics});
    HTRep(italics, "[[", "[[", "[[", fhNoChange);
    HTRep(italics, "]]", "]]", "]]", fhNoChange);
    // When the module means its square brackets as brackets, no entry is made for the single ones
    // and they do not switch italics. The doubled brackets above are entered either way and stand
    // for themselves.
    if (!s.ModuleSquareBracketsAsBrackets(noteType, notePtr)) {
        HTRep(italics, "[", "\\i1 ", "\\i1 ", fhNoChange);
        HTRep(italics, "]", "\\i0 ", "\\i0 ", fhNoChange);
    }
    const TStringTypes foot = Kinds({stFootNote});
    // In this mode braces carry no italics, spacer or small-font marks. GetFootNoteFontSize also
    // returns the full size then, so a footnote reads at the size of normal text.
    if (::Services::Shell.ScreenReaderMode()) {
        HTRep(foot, "{", c.F + "\\{", c.F + "\\{", fhNoChange);
        HTRep(foot, "}", "\\}" + c.N, "\\}" + c.N, fhNoChange);
    } else {
        const QString spacer(s.SpacerBeforeItalics);
        HTRep(foot, "{", c.F + "\\i1 \\{", c.F + "\\i1 \\{", fhSmallFontBegin);
        HTRep(foot, "}", spacer + "\\}\\i0 " + c.N, spacer + "\\}\\i0 ", fhSmallFontEnd);
    }
}

void AddVerseNote(const TTableCodes &c)
{
    const TStringTypes k = Kinds({stVerseNote});
    HTRep(k, "\\\\", "\\cf18 ", "\\cf17 ", fhNoChange);
    HTRep(k, "\\_", "\\ul1 \\cf18 ", "\\cf17 \\ul0 ", fhNoChange);
    HTRep(k, "\\%", "\\ul1 ", "\\ul0 ", fhNoChange);
    HTRep(k, "\\@", "\\i1 ", "\\i0 ", fhNoChange);
    HTRep(k, "\\!", c.F, c.N, fhSmall);
    HTRep(k, "\\:", "\\f", c.P, fhNoChange);
    HTRep(k, "\\.", "\\f10 ", c.P, fhNoChange);
    HTRep(k, "\\-", c.X + "\\f4 ", c.X + "\\f4 ", fhNoChange);
    HTRep(k, "\\+", c.P + c.N, c.P + c.N, fhNoChange);
    HTRep(k, "\\=", c.P + c.N, c.P + c.N, fhNoChange);
    HTRep(k, "\\&", "\\par ", "\\par ", fhNoChange);
    HTRep(k, "\\page", "\\page", "\\page", fhNoChange);
    HTRep(k, "\\$", c.T, "\\b0 " + c.N, fhLarge);
}

void AddFormattedAndRichText(const TTableCodes &c)
{
    const TStringTypes formatted = Kinds({stFormatted});
    HTRep(formatted, "\\~", "\\f3 ", c.P, fhNoChange);
    // The closing text starts with a left-to-right mark, so that neutral characters after a
    // right-to-left run, such as punctuation, are ordered with the text that follows.
    HTRep(formatted, "\\^", "\\f2 ", QChar(0x200E) + c.P, fhNoChange);
    HTRep(formatted, "\\;", "\\i1 ", "\\i0 ", fhNoChange);
    const TStringTypes unformatted = Kinds({stUnformatted});
    HTRep(unformatted, "\\~", "\\f3 ", "\\f4 ", fhNoChange);
    HTRep(unformatted, "\\^", "\\f2 ", "\\f4 ", fhNoChange);
    HTRep(unformatted, "\\;", "\\i1 ", "\\i0 ", fhNoChange);
    const TStringTypes rich = Kinds({stRichText});
    // Backslash and braces are RTF syntax; each is escaped here so that plain text containing them
    // cannot open a group or a control word.
    HTRep(rich, "\\", "\\\\", "\\\\", fhNoChange);
    HTRep(rich, "{", "\\{", "\\{", fhNoChange);
    HTRep(rich, "}", "\\}", "\\}", fhNoChange);
    HTRep(rich, " !!", " ", " ", fhNoChange);
}

} // namespace

// RTF's \fs counts half-points, hence the doubling: 12 points give \fs24.
QString GetNormalTextFontSize(int size) { return SizeCode(2 * size); }
QString GetFixedTextFontSize(int size) { return SizeCode(2 * size); }

QString GetFootNoteFontSize(int size)
{
    if (::Services::Shell.ScreenReaderMode() || ::Services::ShellQueries.ProjectorMode())
        return SizeCode(2 * size);
    // Two thirds of the base size, rounded up to a half-point: size 10 gives 42 / 3 = 14, which is
    // 7 points.
    return SizeCode((4 * size + 2) / 3);
}

// A quarter larger than the base, rounded up to a half-point: size 11 gives 284 / 10 = 28, which
// is 14 points.
QString GetHebrewFontSize(int size) { return SizeCode((25 * size + 9) / 10); }
QString GetQuotedTextFontSize(int size) { return SizeCode((18 * size + 9) / 10); }
// Bold is switched on and left on, so an entry that opens with this code needs a closing text that
// sets the weight again. P does so in verse text, an explicit \b0 in verse notes.
QString GetTitleFontSize(int size) { return "\\b1 " + SizeCode((22 * size + 9) / 10); }

QString FontReset(bool fixedFontFlg, TNoteType noteType, int notePtr)
{
    const TextWin::TServices &s = TextWin::Services();
    const QString weight = KyvTypes::Opt.FontStyle.Contains(fsBold) ? QStringLiteral("\\b1 ") : QStringLiteral("\\b0 ");
    // Returns before any module question is asked, and without the \cf17 colour code that the
    // other resets end with.
    if (fixedFontFlg)
        return "\\f4 " + weight;
    bool moduleFont = false;
    if (s.ModuleExists(noteType, notePtr)) {
        const TCodePage cp = s.ModuleCodePage(noteType, notePtr);
        const bool ownFont = s.ModuleUsesSpecialFont(noteType, notePtr);
        // Font 10 is the window's Bible version. A note set with a font of its
        // own is already the window's text font (font 1, named by the display
        // font of the set); font 10 would show it in the Bible's font.
        if (ownFont && noteType != VSN)
            return QStringLiteral("\\f1 ") + weight + "\\cf17 ";
        // A Bible version (VSN) with its own font gets here and takes font 10, as does a module
        // whose code page is not English, Greek or Hebrew. A module that does not exist keeps font
        // 1.
        moduleFont = (cp != CDPG_English && cp != CDPG_Greek && cp != CDPG_Hebrew) || ownFont;
    }
    return (moduleFont ? QStringLiteral("\\f10 ") : QStringLiteral("\\f1 ")) + weight + "\\cf17 ";
}

void HTStrings(int fontSize, int fixedFontSize, bool fixedFontFlg, TNoteType noteType, int notePtr)
{
    TReps &reps = Reps();
    // Read before HTClr, so that -1 finds the size stored by the previous call whatever the
    // clearing resets. The sizes are written back afterwards for the next call.
    const int size = fontSize == -1 ? reps.FontSize : fontSize;
    const int fixedSize = fixedFontSize == -1 ? reps.FixedFontSize : fixedFontSize;

    TTableCodes codes;
    codes.P = FontReset(fixedFontFlg, noteType, notePtr);
    codes.N = fixedFontFlg ? GetFixedTextFontSize(fixedSize) : GetNormalTextFontSize(size);
    codes.F = GetFootNoteFontSize(size);
    codes.T = GetTitleFontSize(size);
    codes.X = GetFixedTextFontSize(fixedSize);

    HTClr();
    reps.FontSize = size;
    reps.FixedFontSize = fixedSize;
    reps.NormalFont = codes.N;
    reps.SmallFont = codes.F;
    reps.LargeFont = codes.T;

    AddNotesDataBaseSearch(codes);
    AddVerseText(codes);
    AddClipboard(codes);
    AddEditorAndPrinting(codes);
    AddItalicsAndFootNotes(codes, noteType, notePtr);
    AddVerseNote(codes);
    AddFormattedAndRichText(codes);

    if (!TableChecked) {
        // Set before the check runs, so a report that led back into HTStrings would not start a
        // second check.
        TableChecked = true;
        CheckSingleCharacterSearches();
    }
}

void GetFont(TCodePage codePage, QString &name, int &size, bool &bold)
{
    const TextWin::TServices &s = TextWin::Services();
    name = s.DefaultFontName(codePage);
    if (name.isEmpty())
        name = KyvTypes::Opt.FontName;
    size = KyvTypes::Opt.GetFontSize();
    // The bold option counts for the English code page only; for the others bold comes back false
    // even when the option is set. FontReset makes no such distinction.
    bold = codePage == CDPG_English && KyvTypes::Opt.FontStyle.Contains(fsBold);
    if (codePage == CDPG_Hebrew && size < 15)
        size = 15;
}

void ResetHTStringsCheck() { TableChecked = false; }

} // namespace TextBox
