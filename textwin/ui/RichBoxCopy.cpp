// TRichBox: the selection as plain text and as RTF, and copying it to the
// clipboard (Clpbrd).
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/RichBox.h"

namespace {

// The colour the program marks words of Christ with.
constexpr TColor Green = 32768;

} // namespace

// Works on the whole of FText; the selection plays no part. The paragraph markers become CR LF
// before the cleaning step, so that step meets line breaks and not markers.
QString TRichBox::GetPlainTextForClipBoard() const
{
    QString text = FText;
    text.replace(QChar(PrntRTF::MarkerParagraph), QStringLiteral("\r\n"));
    return RemoveControlCharactersFromText(text);
}

// Returns only what changes between font entry previous and font entry index, then moves previous
// on to index, so calls must follow the order of the text. A previous of -1 means nothing has been
// written yet. When index equals previous or lies outside the table, the result is empty and
// previous stays.
QString TRichBox::FontControlToRTFString(int &previous, int index) const
{
    if (index == previous || index < 0 || index >= FFontControl.size())
        return QString();
    const TFontControl &font = FFontControl[index];
    const TFontControl *before = previous >= 0 && previous < FFontControl.size() ? &FFontControl[previous] : nullptr;
    QString out;
    if (!before || before->Name != font.Name) {
        // The header's font table names the font; its number is the control
        // word after the entry's opening brace ("{\f1\fswiss ..." gives "\f1 ").
        const QString header = FLines.value(0);
        const qsizetype at = font.Name.isEmpty() ? -1 : header.indexOf(font.Name);
        const qsizetype brace = at < 0 ? -1 : header.lastIndexOf(u'{', at);
        if (brace >= 0) {
            // Four characters are enough for "\f1\" or "\f12\"[:4]: the first loses its trailing
            // backslash and gives "\f1", the second gives "\f12".
            QString word = header.mid(brace + 1, 4);
            if (word.endsWith(u'\\'))
                word.chop(1);
            out += word + u' ';
        }
    }
    const auto style = [&](TFontStyle s, const char *on, const char *off) {
        const bool was = before && before->Style.Contains(s);
        const bool is = font.Style.Contains(s);
        if (is && !was)
            out += QLatin1String(on);
        else if (!is && was)
            out += QLatin1String(off);
    };
    style(fsBold, "\\b1 ", "\\b0 ");
    style(fsItalic, "\\i1 ", "\\i0 ");
    style(fsUnderline, "\\ul1 ", "\\ul0 ");
    // RTF counts font size in half points, so a Size of 12 is written as \fs24.
    if (!before || before->Size != font.Size)
        out += QStringLiteral("\\fs%1 ").arg(font.Size * 2);
    const bool wasGreen = before && before->Colour == Green;
    const bool isGreen = font.Colour == Green;
    // Green is the one colour that reaches the RTF. With PrintInColour off it shows as bold
    // instead.
    if (isGreen && !wasGreen)
        out += KyvTypes::Opt.PrintInColour ? QStringLiteral("\\cf18 ") : QStringLiteral("\\b1 ");
    else if (!isGreen && wasGreen)
        out += KyvTypes::Opt.PrintInColour ? QStringLiteral("\\cf17 ") : QStringLiteral("\\b0 ");
    previous = index;
    return out;
}

QString TRichBox::GetSelTextRTF()
{
    if (FSelLength == 0 || !IsTextBoxLoaded())
        return QString();
    const int start = GetSelStart();
    int first = SelStartToTokenControlPtr(start);
    // The last selected character is at start + length - 1: a start of 10 and a length of 5 cover
    // 10 to 14.
    int last = SelStartToTokenControlPtr(start + GetSelLength() - 1);
    if (last < first)
        std::swap(first, last);
    int font = -1;
    int line = FTokenControl[size_t(first)].TextBoxLineControlPtr;
    int paragraph = FLineControl[line].LineParagraphNo;
    QString out;
    for (int i = first; i <= last; ++i) {
        const TTokenControl &t = FTokenControl[size_t(i)];
        const int tokenParagraph = FLineControl[t.TextBoxLineControlPtr].LineParagraphNo;
        // One \par goes out for each paragraph number passed, so a step from 3 to 5 writes two and
        // the empty paragraph between them survives.
        for (int p = paragraph; p < tokenParagraph; ++p)
            out += QStringLiteral("\\par ");
        paragraph = tokenParagraph;
        // Tokens are taken whole, so a selection that starts or ends inside one still yields all
        // of its text.
        const QStringView text = TokenTextView(i);
        if (t.TextBoxLineControlPtr != line) {
            line = t.TextBoxLineControlPtr;
            // A wrapped line joins the one before it with a blank.
            if (!text.startsWith(u' ') && !out.isEmpty() && !out.endsWith(u' '))
                out += u' ';
        }
        out += FontControlToRTFString(font, t.FontControlPtr);
        for (QChar c : text) {
            // Braces open and close groups in RTF, so literal ones need a backslash in front.
            if (c == u'{' || c == u'}')
                out += u'\\';
            out += c;
        }
    }
    out.remove(u'#');
    return out;
}

void TRichBox::CopyToClipboard(bool appendFlg)
{
    if (!IsRichBoxExists(this))
        return;
    const QString text = GetSelText();
    if (!appendFlg)
        Clpbrd::ClipClr();
    Clpbrd::ClipAppend(text, true);
}

void TRichBox::CopyToClipboardRTF(bool formatRightToLeftTextFlg, bool appendFlg)
{
    if (!IsRichBoxExists(this))
        return;
    // The first entry of FLines is the RTF header, whose outer group is still open; the brace
    // added here closes it after the selected text.
    const QString rtf = FLines.value(0) + GetSelTextRTF() + u'}';
    if (!appendFlg)
        Clpbrd::ClipClr();
    Clpbrd::ClipAppendRTF(Clpbrd::TDataText{rtf, QString()}, formatRightToLeftTextFlg);
}
