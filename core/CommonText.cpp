// Replacement, search, counting, blanks, tokens at an offset, line breaking.
#include "core/Common.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/StrPos.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"

using namespace StrPos;

namespace Common {

// Replacement --------------------------------------------------------------

namespace {

// One pass over S from the first match on. Matches compares the candidate
// at a position; FirstEqual is the cheap first-character test before it.
template <typename FirstEqual, typename Matches>
QString ReplaceFrom(const QString &s, qsizetype first, qsizetype oldLength, const QString &newText,
                    FirstEqual firstEqual, Matches matches)
{
    QString result;
    // Start at the source length; append grows the buffer geometrically
    // however long New is, so a long result is always complete.
    result.reserve(s.size());
    // The text before the first match is copied as it stands, so the loop starts testing at that
    // match.
    result.append(QStringView(s).left(first));
    qsizetype i = first;
    while (i < s.size()) {
        if (i + oldLength <= s.size() && firstEqual(i) && matches(i)) {
            result.append(newText);
            // Skipping the whole match keeps matches from overlapping, and the inserted text is
            // never searched: replacing "aa" by "b" in "aaa" gives "ba".
            i += oldLength;
        } else {
            result.append(s[i]);
            ++i;
        }
    }
    return result;
}

// Raises the first letter of the first token and leaves any characters before it alone.
// FindStartOfToken counts from 1, hence p - 1; without a token the text comes back unchanged.
QString UpperFirstLetter(const QString &s)
{
    const int p = UniCode::FindStartOfToken(s);
    if (p <= 0)
        return s;
    QString result = s;
    result[p - 1] = UniCode::ToUpper(result[p - 1]);
    return result;
}

} // namespace

QString ReplaceString(const QString &s, const QString &oldText, const QString &newText)
{
    if (oldText.isEmpty())
        return s;
    const qsizetype first = s.indexOf(oldText);
    if (first < 0)
        return s;
    const QChar head = oldText[0];
    const QStringView old(oldText);
    return ReplaceFrom(
        s, first, oldText.size(), newText, [&](qsizetype i) { return s[i] == head; },
        [&](qsizetype i) { return QStringView(s).mid(i, old.size()) == old; });
}

QString ReplaceString(const QString &s, QChar oldCh, QChar newCh)
{
    QString result = s;
    result.replace(oldCh, newCh);
    return result;
}

// Ignores case when matching, but copies the unmatched characters from s, so they keep their case;
// newText goes in exactly as given.
QString ReplaceStringText(const QString &s, const QString &oldText, const QString &newText)
{
    if (oldText.isEmpty())
        return s;
    const int firstPos = PosText(oldText, s);
    if (firstPos == 0)
        return s;
    // Positions found in upper are used as positions in s, so this relies on ToUpper keeping one
    // character for one.
    const QString upper = UniCode::ToUpper(s);
    const QString upperOld = UniCode::ToUpper(oldText);
    const QChar head = upperOld[0];
    return ReplaceFrom(
        s, firstPos - 1, oldText.size(), newText, [&](qsizetype i) { return upper[i] == head; },
        [&](qsizetype i) { return QStringView(upper).mid(i, upperOld.size()) == QStringView(upperOld); });
}

// Replaces oldText as written and then, if its first letter is lower case, its capitalised form
// too: "word" to "term" turns "word Word" into "term Term". A newText of exactly backslash and n
// stands for a line break.
QString ReplaceStringWithCase(const QString &s, const QString &oldText, const QString &newText)
{
    const QString replacement = newText == QStringLiteral("\\n") ? QStringLiteral("\r\n") : newText;
    QString result = ReplaceString(s, oldText, replacement);
    const int letter = UniCode::FindStartOfToken(oldText);
    if (letter > 0 && UniCode::IsLower(oldText[letter - 1])) {
        const QString capitalOld = UpperFirstLetter(oldText);
        if (capitalOld != oldText)
            result = ReplaceString(result, capitalOld, UpperFirstLetter(replacement));
    }
    return result;
}

// Search and comparison ----------------------------------------------------

int PosText(const QString &sub, const QString &s)
{
    return Pos(UniCode::ToLower(sub), UniCode::ToLower(s));
}

// Skips the first offset characters but returns a position counted from 1 in the whole of s: "b"
// in "abcb" from offset 2 is found at 2 in "cb", giving 4. No match gives -1 here, whereas an
// offset of 0 or less takes the other overload, whose no-match value is 0.
int PosText(const QString &sub, const QString &s, int offset)
{
    if (offset <= 0)
        return PosText(sub, s);
    const int p = PosText(sub, s.mid(offset));
    return p == 0 ? -1 : p + offset;
}

int CompareString(const QString &s, const QString &pattern)
{
    int result;
    // A closing asterisk limits the comparison to the characters before it, so "Genesis" against
    // "Gen*" compares "Gen" with "Gen". An asterisk elsewhere has no special meaning.
    if (pattern.endsWith(QLatin1Char('*'))) {
        const qsizetype n = pattern.size() - 1;
        result = UniCode::SysCompareText(s.left(n), pattern.left(n));
    } else {
        result = UniCode::SysCompareText(s, pattern);
    }
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int FindLastOccuranceOfCharacter(const QString &s, QChar ch)
{
    const qsizetype i = s.lastIndexOf(ch);
    return i < 0 ? -1 : int(i) + 1;
}

// Compares by character code, with the shorter text padded with blanks, so "ab" equals "ab ". A
// "?" on either side matches one character; a "*" on either side ends the comparison as equal,
// whatever follows.
int WildStringCompare(const QString &s1, const QString &s2)
{
    const qsizetype n = std::max(s1.size(), s2.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c1 = i < s1.size() ? s1[i] : QChar(u' ');
        const QChar c2 = i < s2.size() ? s2[i] : QChar(u' ');
        if (c1 == u'*' || c2 == u'*')
            return 0;
        if (c1 != u'?' && c2 != u'?' && c1 != c2)
            return int(c1.unicode()) - int(c2.unicode());
    }
    return 0;
}

int WildStringCompareText(const QString &s1, const QString &s2)
{
    return WildStringCompare(UniCode::ToLower(s1), UniCode::ToLower(s2));
}

// Fills each "?" with the character at the same position in source: "a?c?" with "xyz" gives
// "ayc?", the last one staying because source has no fourth character.
QString WildStringCopy(const QString &pattern, const QString &source)
{
    QString result = pattern;
    for (qsizetype i = 0; i < result.size() && i < source.size(); ++i)
        if (result[i] == u'?')
            result[i] = source[i];
    return result;
}

// Counting -----------------------------------------------------------------

int CountCharacters(const QString &s, QChar ch)
{
    return int(s.count(ch));
}

int CountStrings(const QString &s, const QString &sub)
{
    // An empty text is found at every position and would never move the search on, so the loop
    // below would not end.
    if (sub.isEmpty()) {
        IOLib::SignalContinue(QStringLiteral("Common.CountStrings Count string is null."));
        return 0;
    }
    if (sub.size() == 1)
        return CountCharacters(s, sub[0]);
    int count = 0;
    qsizetype i = 0;
    while ((i = s.indexOf(sub, i)) >= 0) {
        ++count;
        // Occurrences are counted without overlap: "aa" occurs twice in "aaaa".
        i += sub.size();
    }
    return count;
}

int CountStrings(const TStringList &lines, const QString &sub)
{
    int count = 0;
    for (int i = 0; i < lines.Count(); ++i)
        count += CountStrings(lines[i], sub);
    return count;
}

// Blanks and small edits -----------------------------------------------------

QString RemoveExcessBlanks(const QString &s)
{
    const QString trimmed = Trim(s);
    QString result;
    result.reserve(trimmed.size());
    for (QChar c : trimmed)
        if (!(c == u' ' && result.endsWith(QLatin1Char(' '))))
            result += c;
    return result;
}

// Shrinks each run of blanks to one, but unlike RemoveExcessBlanks keeps a single blank at either
// end.
QString DeleteSpaces(const QString &s)
{
    QString result = s;
    qsizetype before;
    // One pass only replaces pairs, so a long run needs several: 5 blanks become 3, then 2, then
    // 1. The pass that shortens nothing ends the loop.
    do {
        before = result.size();
        result.replace(QStringLiteral("  "), QStringLiteral(" "));
    } while (result.size() < before);
    return result;
}

QString GetEditBoxText(const QString &s)
{
    return Trim(s);
}

QString DeleteShortCutKey(const QString &caption)
{
    QString result = caption;
    result.remove(QLatin1Char('&'));
    return result;
}

QString FormatHypens(const QString &s)
{
    QString result = ReplaceString(ReplaceString(s, QStringLiteral("- "), QStringLiteral("-")), QStringLiteral(" -"),
                                   QStringLiteral("-"));
    // Walking from the end means an inserted blank shifts only positions already visited. Stopping
    // at 2 guarantees a character before the hyphen.
    for (int i = Length(result); i >= 2; --i) {
        if (At(result, i) != u'-')
            continue;
        const QChar before = At(result, i - 1);
        const bool digitAfter = i < Length(result) && UniCode::IsNumeric(QString(At(result, i + 1)));
        if (before != u' ' && before != u'/' && digitAfter)
            Insert(QStringLiteral(" "), result, i);
    }
    return result;
}

QString DeCapitaliseText(const QString &s)
{
    QString result = UniCode::ToUpper(s);
    bool lowered = false;
    for (qsizetype i = 1; i < result.size(); ++i) {
        const QChar previous = result[i - 1];
        // The class of the preceding character decides, so the first character of the text always
        // stays upper case, as does a letter straight after "#".
        if (UniCode::IsUpper(result[i]) && UniCode::IsCharacterType(previous) < UniCode::ctNumber && previous != u'#') {
            result[i] = UniCode::ToLower(result[i]);
            lowered = true;
        }
    }
    // Puts the S after a curly apostrophe in lower case whatever class the apostrophe has. The
    // pattern includes the blank, so an S that ends the text is not changed here.
    if (lowered)
        result.replace(QStringLiteral("\u2019S "), QStringLiteral("\u2019s "));
    return result;
}

// Tokens and words ---------------------------------------------------------

QString GetTokenAtOffset(const QString &s, int offset)
{
    // Offset counts from 1, and one past the end is taken as the last character.
    const int at = std::min(offset, Length(s));
    if (at < 1)
        return {};
    // If the character at offset is not part of a word, start stays there and the word right after
    // it is returned: in "ab cd", offset 2 gives "ab" and offset 3 gives "cd". Two non-word
    // characters in a row give an empty text.
    int start = at;
    while (start >= 1 && UniCode::IsTokenCharacter(At(s, start)))
        --start;
    // Start is now the last non-word character at or before Offset (or 0).
    int end = start + 1;
    while (end <= Length(s) && UniCode::IsTokenCharacter(At(s, end)))
        ++end;
    return Copy(s, start + 1, end - start - 1);
}

int GetLastTokenNumberOnLine(const QString &s)
{
    int n = 0;
    // Token numbers start at 1, so the last number that is found is also the count; a line without
    // tokens gives 0.
    while (DllMisc::TokenPos(s, n + 1) > 0)
        ++n;
    return n;
}

QString GetLastTokenOnLine(const QString &s)
{
    const int n = GetLastTokenNumberOnLine(s);
    return n == 0 ? QString() : DllMisc::Token(s, n);
}

void PlaceHolder(const QString &s, QChar &ch)
{
    for (char16_t c = 1; c <= 31; ++c)
        if (!s.contains(QChar(c))) {
            ch = QChar(c);
            return;
        }
    // All 31 control characters occur in s, so the one returned here is not unique to the
    // placeholder; callers get no sign of this.
    ch = QChar(1);
}

// Line breaking and paragraphs -----------------------------------------------

int BufBreak(const QString &text, int width, int maxWidth)
{
    if (Length(text) <= width)
        return Length(text);
    // Positions count from 1, and those past the end count as blank, so the end of the text is a
    // valid break.
    auto isBlank = [&](int position) { return position > Length(text) || At(text, position) == u' '; };
    int i = 0;
    // Searches outwards from width in both directions, the left side first at each distance. With
    // width 6 and maxWidth 8, "abcdefg hi" breaks at the blank in position 8 and returns 7. The
    // limit width - 2 keeps width - i - 1 at 1 or more.
    while (i <= width - 2) {
        if (isBlank(width - i - 1) && isBlank(width - i)) {
            i += 2;
            continue;
        }
        if (isBlank(width - i) && !isBlank(width - i - 1))
            return width - i - 1;
        if (width + i <= maxWidth && isBlank(width + i))
            return width + i - 1;
        ++i;
    }
    // No blank is within reach, so the word is cut at width.
    return width;
}

// Takes the next line off the front of text. The blank at a break stays at the start of the
// remaining text, and a width of 0 or less removes nothing, so a caller looping until text is
// empty needs a positive width.
QString BufChop(QString &text, int width, int maxWidth)
{
    QString line = text.left(std::max(BufBreak(text, width, maxWidth), 0));
    // A carriage return inside the piece ends the line early and stays as its last character.
    const qsizetype cr = line.indexOf(QLatin1Char('\r'));
    if (cr >= 0)
        line.truncate(cr + 1);
    text.remove(0, line.size());
    return line;
}

// Lines hold at most width - 1 characters, because the breaking blank must itself lie within
// width: "ab cd" at width 5 becomes "ab" and "cd". A longer word is kept whole and runs on to the
// next blank.
QString WrapLine(const QString &text, int width)
{
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        qsizetype cut = -1;
        for (qsizetype pos = width; pos >= 1 && cut < 0; --pos)
            if (pos > rest.size() || rest[pos - 1] == u' ')
                cut = pos - 1;
        if (cut < 0)
            cut = rest.indexOf(u' ');
        if (cut < 0)
            cut = rest.size();
        lines << rest.left(cut);
        // Drops the breaking blank along with the line. At least one character goes each time,
        // even when cut is 0, so the loop ends.
        rest.remove(0, std::min(cut + 1, rest.size()));
    }
    return lines.join(QStringLiteral("\r\n"));
}

// Joins lines into paragraphs in place; an empty line or one starting with a blank begins a new
// paragraph. The lines "a", "b", " c", "d" become "a b" and " c d".
void WrapLines(TStringList &lines)
{
    while (lines.Count() > 0 && lines[lines.Count() - 1].isEmpty())
        lines.Delete(lines.Count() - 1);
    // A list of nothing but empty lines is empty by now, and lines[0] below needs an entry.
    if (lines.Count() == 0)
        return;
    TStringList *result = StrngLst::TStringListCreate(QStringLiteral("COMMON.WrapLines:Lines"));
    QString paragraph = lines[0];
    for (int i = 1; i < lines.Count(); ++i) {
        const QString &line = lines[i];
        if (line.isEmpty() || line[0] == u' ') {
            if (!paragraph.isEmpty())
                result->Add(paragraph);
            if (Trim(line).isEmpty())
                result->Add(QString());
            paragraph = line;
        } else {
            paragraph += QLatin1Char(' ') + line;
        }
    }
    if (!paragraph.isEmpty())
        result->Add(paragraph);
    // The list is overwritten only now because the loop still reads from it; the working list is
    // then freed under the name it was created with.
    lines.SetLines(result->ToQStringList());
    StrngLst::TStringListFreeAndNil(QStringLiteral("COMMON.WrapLines:Lines"), result);
}

} // namespace Common
