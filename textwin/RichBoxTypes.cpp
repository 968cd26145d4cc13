/*
 * Helpers for a text box's layout: they size and compare fonts, clean text, and convert between
 * document rows, internal paragraphs and external paragraphs. They keep no state of their own. The
 * paragraph conversions share InternalParagraphsPerExternalParagraph, so a change there moves them
 * all together.
 */
#include "textwin/RichBoxTypes.h"

#include "textwin/PrntRTF.h"

int PointsToPixels(int points)
{
    // Adding 36, half of 72, rounds to the nearest pixel: 11 points give 1092 / 72 = 15.
    return qMax(1, (qBound(0, points, PrntRTF::MaxFontPoints) * 96 + 36) / 72);
}

bool FontCompare(const TFontControl &a, const TFontControl &b)
{
    if (a.Size != b.Size || !(a.Style == b.Style) || a.Colour != b.Colour)
        return false;
    // Case folding maps each code unit to one code unit: names of different
    // lengths never match, and most names match exactly, which is cheap.
    if (a.Name.size() != b.Name.size())
        return false;
    return a.Name == b.Name || a.Name.compare(b.Name, Qt::CaseInsensitive) == 0;
}

void PrepareStringForRichTextBox(QStringList &lines) { TextWin::ConvertUniCodeRTFToStrings(lines); }

QString FixHyperlinkPath(const QString &s)
{
    QString out = s;
    // Takes one blank per backslash; of two blanks before it, one stays.
    out.replace(QStringLiteral(" \\"), QStringLiteral("\\"));
    return out;
}

QString RemoveControlCharactersFromText(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!PrntRTF::IsControlCharacter(c))
            out += c;
    qsizetype end = out.size();
    while (end > 0 && out[end - 1] == u' ')
        --end;
    out.truncate(end);
    return out;
}

namespace ParagraphNumbering {

int InternalParagraphsPerExternalParagraph(int rowsPerExternal)
{
    return rowsPerExternal == 1 ? 1 : rowsPerExternal + 1;
}

int ExternalTextRowToLineParagraphNo(int row, int rowsPerExternal)
{
    const int s = qMax(1, rowsPerExternal);
    // With 3 rows a verse fills 4 paragraphs: rows 1 to 3 give 1, row 4 gives 5.
    return ((row - 1) / s) * InternalParagraphsPerExternalParagraph(s) + 1;
}

int ParagraphNoToExternalParagraphNo(int paragraphNo, int rowsPerExternal, int baseParagraphNo)
{
    return (paragraphNo - 1) / InternalParagraphsPerExternalParagraph(qMax(1, rowsPerExternal)) + baseParagraphNo;
}

int ExternalParagraphNoToParagraphNo(int external, int rowsPerExternal, int baseParagraphNo)
{
    return (external - baseParagraphNo) * InternalParagraphsPerExternalParagraph(qMax(1, rowsPerExternal)) + 1;
}

} // namespace ParagraphNumbering
