// TRichBox: the word or hypertext span under the pointer or the caret, cut out
// of the box text by fixed rules (the callers classify what they get), and the
// box's case-insensitive text search.
#include "textwin/ui/RichBox.h"

#include "core/NeighbourServices.h"
#include "core/UniCode.h"

using PrntRTF::IsControlCharacter;

namespace {

// Superscript digits and letters and the section sign: always part of a word.
const QString &GrammarSymbols()
{
    static const QString symbols = [] {
        QString s;
        for (char16_t c : {u'\u00B2', u'\u00B3', u'\u00B9', u'\u2074', u'\u1D43', u'\u00A7', u'\u1D47', u'\u1D9C',
                           u'\u1D48', u'\u1D49', u'\u1DA0', u'\u1DA2', u'\u02B0', u'\u2071', u'\u1D4F', u'\u02B2',
                           u'\u02E1', u'\u1D50', u'\u207F', u'\u1D52', u'\u1D56', u'\u02B3', u'\u02E2', u'\u1D57',
                           u'\u1D58', u'\u1D5B', u'\u02E3', u'\u02B8', u'\u1DBB', u'\u1D46'})
            s += QChar(c);
        for (char16_t c = 0x1D2C; c <= 0x1D41; ++c)
            s += QChar(c);
        s += QChar(0x2C7D);
        return s;
    }();
    return symbols;
}

const QString HebrewExtra = QStringLiteral("!+?_@-:|");

bool HasHebrew(const QString &text)
{
    for (QChar c : text)
        if (TextWin::IsUnicodeHebrew(c))
            return true;
    return false;
}

} // namespace

bool TRichBox::IsNewItem(const QString &text)
{
    return !text.isEmpty() && (text[0].unicode() == PrntRTF::MarkerFontChange || text[0].unicode() == PrntRTF::MarkerParagraph);
}

// A word is found only while the pointer is over its line's text; at 10 pixels
// or less from the left edge the pointer counts as over it.
static bool IsOverLine(const TRichBox &box, int token, int pointerX, int y)
{
    const QRect line = box.LineRectangle(token);
    return TRichBox::IsPointInRectangle(TCaret{qMax(10, pointerX), y, -1}, line);
}

QString TRichBox::GetWordAtPoint(QPoint point, bool includeLeadingControlCode, const QString &extra)
{
    if (!IsTextBoxLoaded() || FText.isEmpty())
        return QString();
    const int token = PointToTokenControlPtr(point);
    if (!IsOverLine(*this, token, MousePointerCaret.X, point.y()))
        return QString();
    const QString &grammar = GrammarSymbols();
    const QString wordExtra = grammar + extra;
    const int size = int(FText.size());
    int i = qMin(AdjustSelStartForControlCharacters(FTokenControl[size_t(token)].SelStart), size - 1);
    while (i < size && !UniCode::IsTokenCharacterEx(FText[i], grammar))
        ++i;
    if (i >= size)
        return QString();
    int first = i;
    while (first > 0 && UniCode::IsTokenCharacterEx(FText[first - 1], wordExtra))
        --first;
    int last = i;
    while (last + 1 < size && UniCode::IsTokenCharacterEx(FText[last + 1], wordExtra))
        ++last;
    QString word = RemoveControlCharactersFromText(FText.mid(first, last - first + 1)).trimmed();
    if (includeLeadingControlCode && first > 0 && IsControlCharacter(FText[first - 1]))
        word.prepend(FText[first - 1]);
    return word;
}

QString TRichBox::GetWordAtCaret(const TCaret &caret, bool includeLeadingControlCode)
{
    if (!IsTextBoxLoaded())
        return QString();
    // A screen reader follows the caret, not the pointer.
    if (Services::ShellQueries.IsJawsScreenReader())
        MousePointerCaret = caret;
    const QPoint point = CaretToPoint(caret);
    const QString word = GetWordAtPoint(point, includeLeadingControlCode, QString());
    if (HasHebrew(word))
        return GetWordAtPoint(point, includeLeadingControlCode, HebrewExtra);
    return word;
}

QString TRichBox::GetWordAtMousePointer(bool includeLeadingControlCode)
{
    return GetWordAtCaret(MousePointerCaret, includeLeadingControlCode);
}

QString TRichBox::GetHypertextAtPoint(QPoint point, bool includeLeadingControlCode) const
{
    if (!IsTextBoxLoaded() || FText.isEmpty())
        return QString();
    const int token = PointToTokenControlPtr(point);
    if (!IsOverLine(*this, token, MousePointerCaret.X, point.y()))
        return QString();
    // Font changes count as paragraph breaks here. The box text itself stays
    // as it is: the selection and the copies read it.
    QString text = FText;
    if (text[0].unicode() == PrntRTF::MarkerFontChange)
        text.replace(QChar(PrntRTF::MarkerFontChange), QChar(PrntRTF::MarkerParagraph));
    const int size = int(text.size());
    const int start = qMin(AdjustSelStartForControlCharacters(FTokenControl[size_t(token)].SelStart), size - 1);
    int s = start;
    QChar terminator = u' ';
    for (int k = start; k >= 0; --k) {
        const QChar c = text[k];
        if (c.unicode() == PrntRTF::MarkerLineBreak)
            continue;
        if (IsControlCharacter(c)) {
            terminator = c;
            break;
        }
        if (c == u'{') {
            terminator = u'}';
            break;
        }
        if (c == u'<' || c == u'(') {
            s = k + 1;
            terminator = c == u'<' ? u'>' : u')';
            break;
        }
        // A backslash left in the text (a link written with single
        // backslashes) is no part of a reference: what lies before it is
        // another span.
        if (c == u'\\' && k < start) {
            s = k + 1;
            break;
        }
        s = k;
        if (c == u'#')
            break;
    }
    int e = start;
    const bool link = s < size && text[s] == u'#';
    bool linkCut = false;
    for (int k = start + 1; k < size; ++k) {
        const QChar c = text[k];
        if (c.unicode() == PrntRTF::MarkerLineBreak)
            continue;
        if (IsControlCharacter(c) || (!link && c == terminator))
            break;
        // A link ends where a stray backslash stands or the next link
        // begins: the span never reaches into another reference.
        if (link && (c == u'#' || c == u'\\')) {
            linkCut = true;
            break;
        }
        e = k;
        if (!link && c == u'}')
            break;
    }
    QString span = text.mid(s, qMax(0, e - s + 2));
    if (span.endsWith(u'>') || span.endsWith(u')') || linkCut)
        span.chop(1);
    span.replace(QChar(PrntRTF::MarkerLineBreak), QChar(u' '));
    span.remove(TextWin::Services().SpacerBeforeItalics);
    span = RemoveControlCharactersFromText(span).trimmed();
    if (span.endsWith(u'}') && !span.startsWith(u'{'))
        span.prepend(u'{');
    if (includeLeadingControlCode && s > 0 && IsControlCharacter(text[s - 1]))
        span.prepend(text[s - 1]);
    return span;
}

QString TRichBox::GetHypertextAtCaret(const TCaret &caret, bool includeLeadingControlCode) const
{
    if (!IsTextBoxLoaded())
        return QString();
    return GetHypertextAtPoint(CaretToPoint(caret), includeLeadingControlCode);
}

QString TRichBox::GetHypertextAtCaret(bool includeLeadingControlCode) const
{
    return GetHypertextAtCaret(RichBoxCaret, includeLeadingControlCode);
}

QString TRichBox::GetHypertextAtMousePointer(bool includeLeadingControlCode) const
{
    return GetHypertextAtCaret(MousePointerCaret, includeLeadingControlCode);
}

// The selection position of SearchStr from SelStartPos on; not found gives a
// position before SelStartPos (-1 from the start).
int TRichBox::FindText(const QString &searchStr, int selStartPos, int, int) const
{
    const int from = AdjustSelStartForControlCharacters(selStartPos);
    const QString text = UniCode::ToLower(FText);
    const qsizetype found = searchStr.isEmpty() ? -1 : text.indexOf(UniCode::ToLower(searchStr), qMax(0, from));
    if (found >= 0)
        return AdjustSelStartWithoutControlCharacters(int(found));
    return selStartPos == 0 ? -1 : selStartPos - 1;
}
