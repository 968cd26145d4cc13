#include "textwin/RichBoxTypes.h"

#include "textwin/PrntRTF.h"

bool FontCompare(const TFontControl &a, const TFontControl &b)
{
    return a.Size == b.Size && a.Style == b.Style && a.Colour == b.Colour &&
           a.Name.compare(b.Name, Qt::CaseInsensitive) == 0;
}

void PrepareStringForRichTextBox(QStringList &lines) { TextWin::ConvertUniCodeRTFToStrings(lines); }

QString FixHyperlinkPath(const QString &s)
{
    QString out = s;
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
