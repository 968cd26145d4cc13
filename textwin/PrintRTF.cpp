/*
 * Turns RTF text into positioned drawing calls on a TPrintCanvas. A run goes PrintStart, any
 * number of PrintText calls, then PrintEnd; PrintText may hold back one paragraph line, and
 * PrintTextString cuts lines into tokens. ProcessRTFCode changes the font, indents and position,
 * and PlaceToken wraps, breaks pages and hands the text to PrintTextData. X and Y are pixels
 * relative to the margins, which are added only when drawing. PrintNewPage prints the page title
 * through the same path, so it has to save and restore the layout state.
 */
#include "textwin/PrintRTF.h"

#include "core/Msgs.h"
#include "textwin/PrntRTF.h"
#include "textwin/TextWinServices.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace PrintRTFUnit {

const QString ParagraphStart = QStringLiteral("\\par ");

bool BeginsParagraph(const QString &line) { return line.startsWith(ParagraphStart); }

// The right-to-left heading words of the print jobs ("\ql \ltrpar " ... "\qr "
// ... "\rtlpar") are kept in files and on the clipboard, where word
// processors read them; the renderer lays out the direction itself, so it
// drops them instead of printing them as text.
bool IsDirectionWord(const QString &token)
{
    return token == u"\\ql" || token == u"\\ltrpar" || token == u"\\rtlpar";
}

// The first space at 1-based position From or later; 0 when none.
int SpaceFrom(const QString &text, int from)
{
    // From is 1-based while indexOf counts from 0; a miss gives -1 + 1 = 0.
    return int(text.indexOf(u' ', qMax(0, from - 1))) + 1;
}

} // namespace PrintRTFUnit

// The resolution has to be read before PrintInit, because the margin and size setters multiply by
// it. PrintInit also measures text, so it is left out when the canvas did not open.
TPrintRTF::TPrintRTF(TPrintCanvas *Canvas) : Canvas(Canvas)
{
    QString error;
    if (Canvas->Open(error)) {
        PixelsPerInchX = Canvas->PixelsPerInchX();
        PixelsPerInchY = Canvas->PixelsPerInchY();
        PrinterOpenFlg = true;
    } else if (!error.isEmpty()) {
        // An empty error is the user's cancel: nothing printed, nothing to say.
        Msgs::ErrMsgRtn(Msgs::ErrorPrintOpenError, error);
    }
    FTestMode = false;
    if (PrinterOpenFlg)
        PrintInit();
}

// ---- measures ---------------------------------------------------------------

void TPrintRTF::SetLeftMargin(int Value)
{
    FLeftMargin = Value;
    // Value is in tenths of an inch: 10 at 144 pixels per inch gives 144. The saved copy is what
    // PrintNewPage returns to after a second column.
    PLeftMargin = Value * PixelsPerInchX / 10;
    LeftMarginSave = PLeftMargin;
}

void TPrintRTF::SetTopMargin(int Value)
{
    FTopMargin = Value;
    // Vertical values count six lines to the inch, so 6 at 144 pixels per inch gives 144.
    PTopMargin = Value * PixelsPerInchY / 6;
}

void TPrintRTF::SetPageSize(int Value)
{
    FPageSize = Value;
    PPageSize = Value * PixelsPerInchY / 6;
}

void TPrintRTF::SetLineSize(int Value)
{
    FLineSize = Value;
    PLineSize = Value * PixelsPerInchX / 10;
    // The title keeps the full width even with two columns. A width of 1152 with spacing 14 leaves
    // (1152 - 14) / 2 = 569 for each column.
    PTitleSize = PLineSize;
    if (FTwoColumnsUp)
        PLineSize = (PLineSize - ColumnSpacing) / 2;
}

void TPrintRTF::SetColumns(bool Flag)
{
    FTwoColumnsUp = Flag;
    // Starting at the second column makes the next PrintNewPage open a real page instead of moving
    // to column two. ColumnSpacing must be set before SetLineSize, which uses it.
    Columns = clSecondColumn;
    ColumnSpacing = PixelsPerInchX / 10;
    if (Flag)
        SetLineSize(FLineSize);
}

void TPrintRTF::SetLineSpacing(TSpacing Spacing)
{
    int width = 0, height = 0;
    PrintTextSizeXY(width, height, QStringLiteral(" "));
    FLineSpacing = Spacing == spOnePointFiveLines || Spacing == spTwoLines ? Spacing : spOneLine;
    // The factor counts half lines: a height of 24 gives a pitch of 24, 36 or 48. Any other
    // spacing value falls back to one line.
    const int factor = FLineSpacing == spTwoLines ? 4 : FLineSpacing == spOnePointFiveLines ? 3 : 2;
    PLineSpacing = factor * height / 2;
}

// An inch has 1440 twips, so when IndentTwips returns 720 the result at 144 pixels per inch is 72.
int TPrintRTF::Twips(int N) const { return PrntRTF::IndentTwips(N) * PixelsPerInchX / 1440; }

void TPrintRTF::PrintTextSizeXY(int &Width, int &Height, const QString &Text)
{
    const QSize size = Canvas->TextExtent(TextWin::ToUnicodeHebrewConsonantalText(Text));
    Width = size.width();
    // The percentage reaches the line pitch through SetLineSpacing: a height of 24 at 150 percent
    // becomes 36.
    Height = size.height() * PercentSpacingAdjustment / 100;
}

// ---- the run ----------------------------------------------------------------

void TPrintRTF::PrintInit()
{
    const TOpt &opt = KyvTypes::Opt;
    Canvas->Font.Bold = Canvas->Font.Italic = Canvas->Font.Underline = false;
    SetLeftMargin(opt.LeftMargin);
    SetTopMargin(opt.TopMargin);
    // Y counts from the top margin down, so the margin is taken off the usable height.
    SetPageSize(opt.PageSize - opt.TopMargin);
    SetLineSize(opt.LineSize);
    PageNo = 0;
    SetLineSpacing(spOneLine);
    // The title is cleared with the rest, so it has to be set after PrintStart; PrintFile saves it
    // and puts it back for this reason.
    FPageTitle.clear();
    FPrintDirection = prLeftToRight;
    PFirstIndent = PLeftIndent = PRightIndent = 0;
    FirstLinePosition = SmallFontLineHeightAdjustment = BaseFontSize = X = Y = 0;
    // No text stands on the current line yet, so ItalicsPad adds nothing.
    YCord = -1;
    FirstParagraphLine.clear();
    InFontTable = false;
    FirstTime = true;
    // Options that were never set would give every line the same height.
    AdjustLineSpacing(opt.LineSpacing > 0 ? opt.LineSpacing : 100);
}

void TPrintRTF::PrintStart()
{
    PrintInit();
    if (FTestMode)
        return;
    // Saved after PrintInit, so the font that PrintEnd puts back has bold, italic and underline
    // off.
    SaveFont = Canvas->Font;
    Canvas->BeginDocument();
    Canvas->Font = PrintQualityFont(SaveFont);
}

// A paragraph line still held has no following line to take its indents from and is printed as it
// is, before the document is closed.
void TPrintRTF::PrintEnd()
{
    if (!FirstParagraphLine.isEmpty()) {
        const QString held = FirstParagraphLine;
        FirstParagraphLine.clear();
        PrintTextString(held);
    }
    if (FTestMode)
        return;
    Canvas->Font = SaveFont;
    Canvas->EndDocument();
}

// A line that begins a paragraph and has text is held until the next call, since its indents may
// stand in the line after it. If the next line begins a paragraph too, both are printed unchanged
// and neither stays held. A bare paragraph mark is printed at once.
void TPrintRTF::PrintText(const QString &Line)
{
    if (!FirstParagraphLine.isEmpty()) {
        QString held = FirstParagraphLine;
        QString line = Line;
        FirstParagraphLine.clear();
        if (!PrintRTFUnit::BeginsParagraph(line))
            FixFirstParagraphLine(held, line);
        PrintTextString(held);
        PrintTextString(line);
    } else if (PrintRTFUnit::BeginsParagraph(Line) && Line.size() > PrintRTFUnit::ParagraphStart.size()) {
        FirstParagraphLine = Line;
    } else {
        PrintTextString(Line);
    }
}

void TPrintRTF::PrintLongString(QString Text)
{
    while (!Text.isEmpty()) {
        // Empty lines between two breaks are passed on, but a break at the very end adds none.
        const qsizetype end = Text.indexOf(QStringLiteral("\r\n"));
        PrintText(end < 0 ? Text : Text.left(end));
        Text = end < 0 ? QString() : Text.mid(end + 2);
    }
}

void TPrintRTF::PrintFile(const QString &FileName)
{
    QFile file(FileName);
    // A file that cannot be opened returns before any document is begun.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString title = FPageTitle;
    PrintStart();
    FPageTitle = title;
    QTextStream in(&file);
    while (!in.atEnd())
        PrintText(in.readLine());
    file.close();
    PrintEnd();
}

// Moves the indent codes from the start of Next to the held line. Held "\par Gen 1" and Next
// "\fi-360\li360 Text" become "\par \fi-360\li360 Gen 1" and "Text". Without "\fi" in Next both
// stay as they are.
void TPrintRTF::FixFirstParagraphLine(QString &Held, QString &Next)
{
    const int p = int(Next.indexOf(QStringLiteral("\\fi"))) + 1;
    if (p == 0)
        return;
    QString prefix;
    const int q = PrintRTFUnit::SpaceFrom(Next, p + 4);
    if (q > 0) {
        prefix = Next.left(q);
        Next.remove(0, q);
    }
    const int heldAt = int(Held.indexOf(QStringLiteral("\\fi"))) + 1;
    // Without "\fi" in Held the search starts at position 4 and finds the blank after "\par", so
    // the old paragraph mark is removed before a new one is put in front.
    const int heldSpace = PrintRTFUnit::SpaceFrom(Held, heldAt + 4);
    if (heldSpace > 0)
        Held.remove(0, heldSpace);
    Held = PrintRTFUnit::ParagraphStart + prefix + Held;
}

// ---- tokens -----------------------------------------------------------------

void TPrintRTF::PrintTextString(QString Line)
{
    Line = PrntRTF::ProtectEscapedBackslashes(Line);
    int position = 1;
    QString token;
    for (;;) {
        // Kept because GetToken moves position on, while loading the colour table needs the place
        // where its token began.
        const int tokenStart = position;
        PrntRTF::GetToken(Line, position, token);
        if (token.isEmpty())
            break;
        if (token == u"{" || token == u"}" || token[0] == u'\r' || token[0] == u'\n')
            continue;
        bool fromUnicode = false;
        if (token[0] == u'\\') {
            int n = 0;
            const PrntRTF::TRTFNames word = PrntRTF::MatchControlWord(token, n);
            if (word == PrntRTF::rtfUnknown) {
                if (PrintRTFUnit::IsDirectionWord(token))
                    continue;
            } else {
                bool lineDone = false;
                ProcessRTFCode(word, n, Line, tokenStart, position, token, lineDone);
                if (lineDone)
                    break;
                fromUnicode = word == PrntRTF::rtfUnicode;
            }
            // An escaped brace comes back as "\{" and becomes "{" here. Unknown control words lose
            // their backslash as well and are printed as text.
            if (token.startsWith(u'\\'))
                token.remove(0, 1);
        }
        // Skips the one substitute character that follows a Unicode code in the text; otherwise it
        // would be printed as well.
        if (fromUnicode)
            ++position;
        else
            token.replace(PrntRTF::EscapedBackslash, u'\\');
        if (!token.isEmpty())
            PlaceToken(token);
    }
}

void TPrintRTF::ProcessRTFCode(int Word, int N, const QString &Line, int TokenStart, int &Position, QString &Token,
                               bool &LineDone)
{
    using namespace PrntRTF;
    TPrintFont &font = Canvas->Font;
    const QString word = Token;
    // Cleared so that pure formatting codes place nothing; the codes that yield text fill it
    // again.
    Token.clear();
    switch (Word) {
    case rtfBold: font.Bold = N != 0; break;
    case rtfItalic: font.Italic = N != 0; break;
    case rtfUnderline: font.Underline = N != 0; break;
    case rtfColour:
        if (PrintInColour) {
            // A number beyond the document's colour table is ignored.
            if (N >= 0 && N < ColourTable.size())
                font.Colour = ColourTable[N];
        } else {
            // Without colour printing, colour 18 is shown by underlining, and any other colour
            // number switches the underline off.
            font.Underline = N == 18;
        }
        break;
    case rtfFirstIndent: PFirstIndent = Twips(N); break;
    case rtfFontSize: ChangeFontSize(N); break;
    case rtfFontTable: InFontTable = true; break;
    case rtfFont:
        if (InFontTable) {
            LoadFontTable(Line, InFontTable, FontNameTable, FontCharSetTable);
            // The loader takes the whole line, so the caller must not go on cutting it into
            // tokens.
            LineDone = true;
        } else {
            SelectFont(N);
        }
        break;
    case rtfLeftIndent: {
        const int left = Twips(N);
        // Must be computed before PLeftIndent is overwritten: going from 0 to 72 gives 72, going
        // back from 72 to 36 gives 0.
        LineAdjust = qMax(0, left - PLeftIndent);
        PLeftIndent = left;
        break;
    }
    case rtfParagraphDefaults: SetParagraphDefaults(); break;
    case rtfParagraph:
        SetParagraphDefaults();
        Y += PLineSpacing;
        if (Y > PPageSize)
            PrintNewPage();
        break;
    case rtfOpenBrace: Token = word; break;
    case rtfCloseBrace: Token = word + u' '; break;
    case rtfCentre:
    case rtfRight: {
        const int start = Position;
        Align(Word == rtfCentre, Line, Position);
        // Align has moved Position to the end of the run, so the whole run becomes one token and
        // is placed in one piece.
        Token = Line.mid(start - 1, Position - start);
        break;
    }
    case rtfPage:
        // A page break before anything was printed is ignored, so no empty page comes first.
        if (PageNo > 0)
            PrintNewPage();
        break;
    case rtfRightIndent: PRightIndent = Twips(N); break;
    case rtfUnicode: Token = QChar(UnicodeUnit(N)); break;
    case rtfColourTable: LoadColourTable(Line, TokenStart, Position, ColourTable); break;
    default: break;  // "\slmult1", "\sl", "\ansi", "\plain", "\rtf"
    }
}

void TPrintRTF::Align(bool Centre, const QString &Line, int &Position)
{
    // The run to align ends before the next backslash or at the end of the line. Position is
    // 1-based, hence the shifts by one.
    const qsizetype next = Line.indexOf(u'\\', qMax(0, Position - 1));
    const int end = next < 0 ? int(Line.size()) + 1 : int(next) + 1;
    const QString run = Line.mid(Position - 1, qMax(0, end - Position));
    Position = qMax(Position, end);
    int width = 0, height = 0;
    PrintTextSizeXY(width, height, run);
    // With a line of 1152, a run of 200 and no indents, free is 952: X becomes 476 when centred
    // and 952 when set to the right.
    const int free = PLineSize - width - PLeftIndent - PRightIndent;
    X = Centre ? free / 2 : free;
}

void TPrintRTF::ChangeFontSize(int HalfPoints)
{
    HalfPoints = PrntRTF::ClampRTFNumber(HalfPoints, 2, 2 * PrntRTF::MaxFontPoints);
    Canvas->Font.Size = PrntRTF::FontSizeOfHalfPoints(HalfPoints);
    // SetLineSpacing recomputes the pitch for the new size. Text smaller than the base size gets
    // the old pitch back, so small runs do not pull lines together.
    const int pitch = PLineSpacing;
    SetLineSpacing(FLineSpacing);
    if (HalfPoints < BaseFontSize) {
        // Smaller text is moved down by the difference: base 24 and new size 16 give 8. The base
        // is the first size met and stays when a larger one follows.
        SmallFontLineHeightAdjustment = BaseFontSize - HalfPoints;
        PLineSpacing = pitch;
    } else {
        SmallFontLineHeightAdjustment = 0;
        if (BaseFontSize == 0)
            BaseFontSize = HalfPoints;
    }
}

void TPrintRTF::SelectFont(int N)
{
    // A number without a usable entry in the font table leaves the current font in place.
    if (N < 0 || N >= FontNameTable.size() || FontNameTable[N].isEmpty())
        return;
    Canvas->Font.Name = FontNameTable[N];
    Canvas->Font.CharSet = N < FontCharSetTable.size() ? FontCharSetTable[N] : 1;
    SetLineSpacing(FLineSpacing);
}

void TPrintRTF::SetParagraphDefaults()
{
    PFirstIndent = PLeftIndent = PRightIndent = 0;
    X = 0;
}

// ---- placing ----------------------------------------------------------------

int TPrintRTF::ItalicsPad(const QString &Token)
{
    const TPrintFont &font = Canvas->Font;
    // The pad applies only to upright text right after italics on the same line, and not to blanks
    // or the fixed font.
    if (!PreviousTokenWasItalicsFlg || font.Italic || font.Name == KyvTypes::Opt.PrinterFixedFontName ||
        Token == u" " || Y != YCord)
        return 0;
    const int space = Canvas->TextExtent(QStringLiteral(" ")).width();
    // A quarter of a blank, rounded up: a width of 10 gives 13 / 4 = 3.
    return (space + 3) / 4;
}

void TPrintRTF::PlaceToken(const QString &Token)
{
    if (FirstTime) {
        // Cleared before the page is opened, because the title comes back through this method and
        // would otherwise open pages without end.
        FirstTime = false;
        PrintNewPage();
    }
    int width = 0, height = 0;
    PrintTextSizeXY(width, height, Token);
    // X leaves out the indents, which are added when drawing, so they are taken off the limit
    // here. Tokens are not split: one wider than the line starts a new line and runs over the
    // edge.
    if (X + width > PLineSize - PFirstIndent - LineAdjust - PRightIndent) {
        // A closing brace stays on its line even if it passes the edge, instead of starting the
        // next line alone.
        if (Token.startsWith(u'}')) {
            PrintTextData(X + PLeftIndent + PFirstIndent, Y, Token, width);
            return;
        }
        X = 0;
        Y += PLineSpacing;
        YCord = -1;
        // The first-line indent holds only until the first wrap. A blank that causes the wrap is
        // dropped, so the new line does not begin with it.
        PFirstIndent = 0;
        if (Token == u" ")
            return;
    }
    if (Y > PPageSize) {
        PrintNewPage();
        YCord = -1;
        if (Token == u" ")
            return;
    }
    const int pad = ItalicsPad(Token);
    PrintTextData(X + PLeftIndent + PFirstIndent + pad, Y + SmallFontLineHeightAdjustment, Token, width);
    // Updated only after ItalicsPad has looked at the state of the token before.
    PreviousTokenWasItalicsFlg = Canvas->Font.Italic;
    YCord = Y;
    X += width + pad;
}

void TPrintRTF::PrintTextData(int X, int Y, const QString &Text, int Width)
{
    if (FTestMode || Text.isEmpty())
        return;
    const bool reversedStored = TextWin::Services().ReverseHebrewTextFlg();
    QString text = Text;
    if (FPrintDirection == prLeftToRight) {
        // Drawing from left to right, a token whose first character is Hebrew is reversed unless
        // the text is already stored reversed. Right to left it is the other way round: only text
        // stored reversed is turned.
        if (TextWin::IsUnicodeHebrew(text[0]) && !reversedStored)
            std::reverse(text.begin(), text.end());
        Canvas->TextOut(PLeftMargin + X, PTopMargin + Y, text);
    } else {
        if (reversedStored)
            std::reverse(text.begin(), text.end());
        // Mirrors the position within the line: width 1152, X 100, text width 50 and margin 144
        // give 1152 - 100 - 50 + 144 = 1146.
        Canvas->TextOut(PLineSize - X - Width + PLeftMargin, PTopMargin + Y, text);
    }
}

void TPrintRTF::PrintNewPage()
{
    if (FTwoColumnsUp) {
        if (Columns == clFirstColumn) {
            Columns = clSecondColumn;
            // The second column uses the same sheet, so neither the page number nor the canvas
            // advances. Margin 144, column 569 and spacing 14 put it at 727, and it starts below
            // the title.
            PLeftMargin = LeftMarginSave + PLineSize + ColumnSpacing;
            X = 0;
            Y = FirstLinePosition;
            return;
        }
        PLeftMargin = LeftMarginSave;
    }
    // BeginDocument already supplied the first page, so a new one is asked for only from the
    // second page on.
    if (!FTestMode && PageNo > 0)
        Canvas->NewPage();
    X = 0;
    Y = 0;
    ++PageNo;
    if (!FPageTitle.isEmpty()) {
        QString title = FPageTitle;
        const qsizetype at = title.indexOf(QStringLiteral("%n"));
        if (at >= 0)
            title.replace(at, 2, QString::number(PageNo));

        // The title runs through PrintText like any other line and changes the layout state, so
        // the state of the interrupted text is saved first.
        TPrintFont &font = Canvas->Font;
        const TPrintFont fontSave = font;
        const int smallSave = SmallFontLineHeightAdjustment, pitchSave = PLineSpacing;
        const QString heldSave = FirstParagraphLine;
        const TPrintDirection directionSave = FPrintDirection;
        const int leftSave = PLeftIndent, rightSave = PRightIndent, firstSave = PFirstIndent;
        const int adjustSave = LineAdjust;

        // The title is bold and about a quarter larger than the base size: 24 half points give (24
        // * 5 + 3) / 8 = 15 points.
        font.Bold = true;
        font.Italic = font.Underline = false;
        // Before any "\fs" the title keeps the current size rather than none.
        if (BaseFontSize > 0)
            font.Size = qMax(1, (BaseFontSize * 5 + 3) / 8);
        SmallFontLineHeightAdjustment = 0;
        // A line still held would otherwise be printed together with the title.
        FirstParagraphLine.clear();
        FPrintDirection = prLeftToRight;
        PLeftIndent = PRightIndent = PFirstIndent = LineAdjust = 0;
        PLineSize = PTitleSize;

        PrintText(title);

        font.Name = fontSave.Name;
        font.Size = fontSave.Size;
        font.Bold = fontSave.Bold;
        font.Italic = fontSave.Italic;
        font.Underline = fontSave.Underline;
        // Sets the column width again after the title used the full width.
        SetLineSize(FLineSize);
        PLineSpacing = pitchSave;
        PLeftIndent = leftSave;
        PRightIndent = rightSave;
        PFirstIndent = firstSave;
        FPrintDirection = directionSave;
        LineAdjust = adjustSave;

        Y += PLineSpacing;
        X = 0;
        // Remembered so that the second column starts level with the first line under the title.
        FirstLinePosition = Y;
        FirstParagraphLine = heldSave;
        SmallFontLineHeightAdjustment = smallSave;
    }
    // Done after the title, so the body starts in the first column and the next call moves on to
    // the second.
    if (FTwoColumnsUp && Columns == clSecondColumn) {
        Columns = clFirstColumn;
        PLeftMargin = LeftMarginSave;
    }
}
