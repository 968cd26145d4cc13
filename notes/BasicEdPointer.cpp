/*
 * Finds what surrounds a character index by scanning outward from it in the edit text.
 * GetHypertextAtIndex first asks IsTextAtIndexHighLighted and only then looks back for the opening
 * code, while GetWordAtIndex tries a Greek or Hebrew run before a plain word. Both pass their
 * result through Cleaned, so it can differ from the text at those positions.
 */
#include "notes/BasicEdPointer.h"

#include "core/UniCode.h"
#include "notes/BasicEdLines.h"
#include "search/GrkHebText.h"

#include <algorithm>

namespace BasicEd {

namespace {

const QString Superscripts = QStringLiteral("²³¹⁴ᵃ§ᵇᶜᵈᵉᶠᶢʰⁱᵏʲˡᵐⁿᵒᵖʳˢᵗᵘᵛˣʸᶻᵆᴬᴭᴮᴯᴰᴱᴲᴳᴴᴵᴶᴷᴸᴹᴺᴻᴼᴽᴾᴿᵀᵁⱽ");

// Start of the nearest paired code ending at or before Index, or -1.
int PairedCodeBefore(const QString &Text, int Index)
{
    // Starting at Index - 2 keeps both characters of the code before Index: for Index 5 the first
    // pair tried is 3 and 4.
    for (int i = std::min(Index, int(Text.size())) - 2; i >= 0; --i)
        if (IsBalancedFormatCode(Text.mid(i, 2)))
            return i;
    return -1;
}

// Occurrences of Code ending at or before Index, each skipped whole.
int CountCode(const QString &Text, const QString &Code, int Index)
{
    int count = 0;
    // Skipping a match whole keeps overlaps out: four backslashes hold the code "\\" twice, not
    // three times.
    for (qsizetype i = 0; i + Code.size() <= std::min<qsizetype>(Index, Text.size());)
        if (QStringView(Text).mid(i, Code.size()) == Code) {
            ++count;
            i += Code.size();
        } else {
            ++i;
        }
    return count;
}

QString Cleaned(QString Text)
{
    // The pair goes first, so that a CR LF break becomes one blank and not two.
    Text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    Text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    Text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    Text.remove(QLatin1String("!!"));
    return Text;
}

} // namespace

bool IsTextAtIndexHighLighted(const QString &Text, int Index)
{
    // Index is applied to this copy unchanged, so the call has to keep the length of the text.
    const QString text = GrkHebText::SuppressGreekAcuteAccent(Text);
    const int code = PairedCodeBefore(text, Index);
    // Only the nearest code's kind is counted. In "a \@b\@ c", index 4 has one "\@" before it and
    // is inside; index 8 has two and is outside.
    if (code >= 0)
        return CountCode(text, text.mid(code, 2), Index) % 2 == 1;
    for (int i = std::min(Index, int(text.size())) - 1; i >= 0; --i) {
        if (text[i] == u'{')
            return true;
        if (text[i] == u'}')
            return false;
    }
    return false;
}

QString GetHypertextAtIndex(const QString &Text, int Index, bool IncludeLeadingControlCode)
{
    if (!IsTextAtIndexHighLighted(Text, Index))
        return QString();
    for (int i = std::min(Index, int(Text.size())) - 1; i >= 0; --i) {
        QString open, close;
        if (Text[i] == u'{') {
            open = QStringLiteral("{");
            close = QStringLiteral("}");
        } else if (i + 1 < Text.size() && IsBalancedFormatCode(Text.mid(i, 2))) {
            open = close = Text.mid(i, 2);
        } else {
            continue;
        }
        const qsizetype end = Text.indexOf(close, i + open.size());
        if (end < 0)
            return QString();
        if (IncludeLeadingControlCode)
            return Cleaned(Text.mid(i, end + close.size() - i));
        return Cleaned(Text.mid(i + open.size(), end - i - open.size()));
    }
    return QString();
}

QString GetWordAtIndex(const QString &Text, int Index, bool SuperscriptsCount)
{
    if (Index < 0 || Index >= Text.size())
        return QString();
    const int marker = GrkHebText::IsInGreekHebrewText(Text, Index);
    if (marker > 0)
        return Cleaned(GrkHebText::ExtractGreekHebrewText(Text, marker));
    const QString extra = SuperscriptsCount ? Superscripts : QString();
    const auto token = [&](int i) { return UniCode::IsTokenCharacterEx(Text[i], extra); };
    // An index on a character that is no token character gives an empty result, even right beside
    // a word.
    if (!token(Index))
        return QString();
    int start = Index, end = Index;
    while (start > 0 && token(start - 1))
        --start;
    while (end + 1 < Text.size() && token(end + 1))
        ++end;
    return Cleaned(Text.mid(start, end - start + 1));
}

} // namespace BasicEd
