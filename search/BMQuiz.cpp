/*
 * Turns the user's verse list into quiz word lists, marked verse texts and a concordance, written
 * as text files. Quizzing reads each listed verse once and builds two things side by side: the
 * verse lines and, per word, token lines that point back by list position and column. The token
 * lines are sorted, grouped by how many verses hold the word, and handed to OutputVersesAndLists.
 * Records travel between the steps as blank-separated text, so the field order and the fixed width
 * of the numbers are a contract between the functions.
 */
#include "search/BMQuiz.h"

#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/debug.h"
#include "engine/DLLCalls.h"
#include "engine/DLLVTxt.h"
#include "engine/MarkupCodes.h"
#include "platform/StringList.h"

#include <QHash>

#include <array>
#include <memory>

namespace BMQuiz {

namespace {

// Verse numbers, list positions and character positions are written 100000
// higher, so that the intermediate lines sort as text.
constexpr int ExternalBase = 100000;

// With six digits for 0 to 899999, text order is number order: 9 becomes 100009 and 10 becomes
// 100010. The mid(7) calls further down rely on this width plus one blank.
QString ToExternal(int n) { return QString::number(n + ExternalBase); }
// A missing field converts as 0 and comes out as -100000, which the position >= 0 tests reject.
int ToInternal(const QString &s) { return s.toInt() - ExternalBase; }

int Counted(const TVerseListArray &list)
{
    // Element 0 holds the count and the verses start at 1; a count of 10 in an array of 4 elements
    // is cut to 3.
    return list.isEmpty() ? 0 : qBound(0, int(list[0]), int(list.size()) - 1);
}

QString ToPassageReference(int verse)
{
    return DLLCalls::VrsToRef(VSN, KyvTypes::CurrentBibleVersion, verse, fmXref);
}

QString FirstToken(const QString &line) { return line.section(u' ', 0, 0); }

// 1-based start of token N (blank-separated), 0 when the text has fewer.
int TokenStart(const QString &text, int n)
{
    // A token starts at a non-blank that follows a blank or opens the text: in "Gen 1:1 In" token
    // 3 starts at 9.
    int count = 0;
    for (int i = 0; i < text.size(); ++i)
        if (text[i] != u' ' && (i == 0 || text[i - 1] == u' ') && ++count == n)
            return i + 1;
    return 0;
}

// The class library's sort: lines ignoring case.
void SortLines(QStringList &lines)
{
    TStringList list;
    list.SetLines(lines);
    list.Sort();
    lines = list.ToQStringList();
}

bool Save(const QStringList &lines, const QString &name)
{
    TStringList list;
    list.SetLines(lines);
    return StrngLst::SaveToFile(list, debug::DebugPathAndFileName(name), true);
}

QString RemoveFormatting(const QString &text)
{
    // The backslash takes the one character after it along, so "a\ib" becomes "ab".
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\') {
            ++i;
            continue;
        }
        result += text[i];
    }
    return result;
}

// Per distinct word of the verse (its lower case), the first of its lines.
void TokenizeVerse(const QString &text, int verse, int position, QStringList &target)
{
    // The cleaning replaces characters by blanks and never shortens the text, so a column found
    // here is also the column in the verse text.
    const QString cleaned = RemovePunctuationAndNumbers(text);
    QStringList words;
    for (int i = 0; i < cleaned.size();) {
        if (cleaned[i] == u' ') {
            ++i;
            continue;
        }
        int end = i;
        while (end < cleaned.size() && cleaned[end] != u' ')
            ++end;
        const QString word = cleaned.mid(i, end - i);
        // Fields: lower case, word as written, verse number, list position, column. "In" at column
        // 9 of verse 1, first in the list, gives "in In 100001 100000 100009".
        words << word.toLower() + u' ' + word + u' ' + ToExternal(verse) + u' ' + ToExternal(position) + u' ' +
                     ToExternal(i + 1);
        i = end;
    }
    // Lines of one word differ only in case and column, so the sort puts the leftmost occurrence
    // first and the loop keeps that one.
    SortLines(words);
    QString last;
    bool any = false;
    for (const QString &line : words) {
        const QString first = FirstToken(line);
        if (any && first == last)
            continue;
        any = true;
        last = first;
        target << line;
    }
}

// Lists k (0-based) of the token lines of the words found in exactly k + 1
// listed verses.
using TWordOccurrenceList = std::array<QStringList, MaxOccurrences>;

void ExtractWordOccurrences(QStringList tokens, TWordOccurrenceList &lists)
{
    // Each listed verse gave at most one line per word, so after sorting the length of a run is
    // the number of listed verses with that word.
    SortLines(tokens);
    for (int i = 0; i < tokens.size();) {
        const QString word = FirstToken(tokens[i]);
        int end = i;
        while (end < tokens.size() && FirstToken(tokens[end]) == word)
            ++end;
        const int n = end - i;
        if (n <= MaxOccurrences)
            lists[n - 1] += tokens.mid(i, n);
        i = end;
    }
}

// External number, reference and the first WordCount words of each verse.
QStringList ExtractFirstWordsInVerse(const QStringList &verses, int wordCount)
{
    // Tokens 1 to 3 are the number and the reference, so the text starts at token 4 and five words
    // end before token 9. A verse without text still yields an empty entry.
    QStringList first;
    for (const QString &line : verses) {
        if (TokenStart(line, 4) == 0)
            first << QString();
        else if (const int end = TokenStart(line, 4 + wordCount); end == 0)
            first << line;
        else
            first << line.left(end - 1).trimmed();
    }
    return first;
}

// An entry equal (after its external number) to another drops out with it.
void EliminateDupicateFirstWordsInVerse(QStringList &list)
{
    // Counting comes first because both equal entries must go, not just the second. The reference
    // is part of the comparison, so different verses with the same opening words both stay.
    QHash<QString, int> seen;
    for (const QString &entry : list)
        ++seen[entry.mid(7)];
    QStringList kept;
    for (const QString &entry : list)
        if (seen.value(entry.mid(7)) == 1)
            kept << entry.mid(7);
    list = kept;
}

// Each run of lines with one first token becomes its first line followed by
// the second part of every further line, quoted.
void CondenseList(QStringList &list)
{
    // The lines Ark "Gen 6:14" and Ark "Ex 25:10" become Ark "Gen 6:14" "Ex 25:10".
    QStringList condensed;
    for (int i = 0; i < list.size();) {
        const QString word = FirstToken(list[i]);
        QString line = list[i];
        int end = i + 1;
        for (; end < list.size() && FirstToken(list[end]) == word; ++end)
            line += QStringLiteral(" \"") + list[end].section(u' ', 1).remove(u'"') + u'"';
        condensed << line;
        i = end;
    }
    list = condensed;
}

QString MarkAt(const QString &line, int position)
{
    // Position is 1-based, so 1 puts the mark before the first character; values out of range land
    // at the nearer end.
    QString marked = line;
    marked.insert(qBound(0, position - 1, int(marked.size())), u'~');
    return marked;
}

void CreateConcordance(const QStringList &verses, const QStringList &markers)
{
    // Markers must be sorted by word, with fields word, list position and column. The verses must
    // still be without "~", since TrimVerse takes the first one as the mark.
    QStringList concordance;
    for (int i = 0; i < markers.size();) {
        const QString word = FirstToken(markers[i]);
        int end = i;
        while (end < markers.size() && FirstToken(markers[end]) == word)
            ++end;
        concordance << u'~' + word + QStringLiteral(" (") + QString::number(end - i) + u')';
        for (; i < end; ++i) {
            const QStringList parts = markers[i].split(u' ');
            const int position = ToInternal(parts.value(1));
            if (position >= 0 && position < verses.size())
                concordance << TrimVerse(MarkAt(verses[position], ToInternal(parts.value(2))));
        }
    }
    Save(concordance, QStringLiteral("QuizCC.Txt"));
}

void OutputVersesAndLists(QStringList verses, QStringList firstWords, TWordOccurrenceList &lists)
{
    EliminateDupicateFirstWordsInVerse(firstWords);
    Save(firstWords, QStringLiteral("QuizWds.Txt"));
    QStringList markers, concordanceMarkers;
    for (int k = 0; k < MaxOccurrences; ++k) {
        QStringList &list = lists[k];
        for (QString &line : list) {
            const QStringList parts = line.split(u' ');
            QString word = parts.value(1);
            if (!word.isEmpty())
                word[0] = word[0].toUpper();
            line = word + u' ' + GetVerseReference(ToInternal(parts.value(2)));
            // Position and column come first here, so that sorting orders the marks by verse and
            // then from left to right.
            if (k == 0)
                markers << parts.value(3) + u' ' + parts.value(4) + u' ' + word;
            concordanceMarkers << word + u' ' + parts.value(3) + u' ' + parts.value(4);
        }
        // The files of one, two and three verses are written even when
        // empty: an old file would otherwise pass for this list's.
        if (k < 3) {
            CondenseList(list);
            Save(list, QStringLiteral("QuizWd") + QString::number(k + 1) + QStringLiteral(".Txt"));
        }
    }
    SortLines(markers);
    // Cutting the number and its blank brings the text back to the form in which TokenizeVerse
    // counted the columns.
    for (QString &line : verses)
        line = line.mid(7).replace(MarkupCodes::ReferenceMark, u' ');
    SortLines(concordanceMarkers);
    // This has to run before the marks go into the verses, because each inserted "~" shifts the
    // columns after it.
    CreateConcordance(verses, concordanceMarkers);
    // Going backwards inserts the rightmost mark of a verse first. With marks at 9 and 20,
    // starting at 9 would move the second word to 21.
    for (int i = int(markers.size()) - 1; i >= 0; --i) {
        const QStringList parts = markers[i].split(u' ');
        const int position = ToInternal(parts.value(0));
        if (position >= 0 && position < verses.size())
            verses[position] = MarkAt(verses[position], ToInternal(parts.value(1)));
    }
    Save(verses, QStringLiteral("QuizVrs.Txt"));
}

} // namespace

QString GetVerseReference(int Verse) { return u'"' + ToPassageReference(Verse) + u'"'; }

QString GetTextForVerse(int Verse)
{
    QString text;
    if (DLLVTxt::VerseTxt(VSN, KyvTypes::CurrentBibleVersion, Verse, TDataBaseOptions(), text, fmXref) !=
        DLLVTxt::vtBuilt)
        return ToPassageReference(Verse);
    // All removal of characters belongs here, before the text is returned, because word columns
    // are counted in the result.
    text = RemoveFormatting(text);
    text.remove(QStringLiteral("||"));
    text.remove(QChar(0x00B6));
    text = text.simplified();
    text.replace(MarkupCodes::ReferenceMark, u' ');
    // The reference mark that opened the text is a blank now.
    if (text.startsWith(u' '))
        text.remove(0, 1);
    return text;
}

QString RemovePunctuationAndNumbers(const QString &Text)
{
    QString text = Text;
    const int third = TokenStart(text, 3);
    // With fewer than three tokens there is only a reference; everything is blanked and the verse
    // yields no words.
    const int referenceEnd = third == 0 ? int(text.size()) : third - 1;
    for (int i = 0; i < referenceEnd; ++i)
        text[i] = u' ';
    for (int i = referenceEnd; i < text.size(); ++i) {
        const QChar c = text[i];
        if (UniCode::IsAlphaNumeric(c) || c == u' ' || c == u'-')
            continue;
        // This keeps "God’s" one word, while the mark in "sons’ " turns into a blank.
        if (c == QChar(0x2019) && i + 1 < text.size() && text[i + 1] == u's')
            continue;
        text[i] = u' ';
    }
    return text;
}

QString TrimVerse(const QString &Text)
{
    QString text = Text;
    const int s = TokenStart(text, 3);
    const int m = int(text.indexOf(u'~')) + 1;
    if (s == 0 || m == 0)
        return text;
    int blanks = 0;
    // The first blank met is the one right before the mark, so the fourth stands before the third
    // preceding word. "In the beginning God ~created" loses "In "; with fewer than four blanks
    // nothing is cut.
    for (int i = m - 1; i >= s; --i)
        if (text[i - 1] == u' ' && ++blanks == 4) {
            text.remove(s - 1, i - s + 1);
            break;
        }
    // The cut falls on the last blank at or before position s + 35, so no word is split; with s =
    // 9 that is position 44.
    if (text.size() > s + 35) {
        const int blank = int(text.lastIndexOf(u' ', s + 35 - 1)) + 1;
        if (blank > 0)
            text.truncate(blank - 1);
    }
    return text;
}

void Quizzing()
{
    const TVerseListArray &list = KyvTypes::UserVerseList;
    QStringList verses, tokens;
    for (int i = 1; i <= Counted(list); ++i) {
        const QString text = GetTextForVerse(list[i]);
        verses << ToExternal(list[i]) + u' ' + text + u' ';
        // The 0-based position i - 1 is the index of this verse in verses, so both lists must grow
        // together.
        TokenizeVerse(text, list[i], i - 1, tokens);
    }
    auto lists = std::make_unique<TWordOccurrenceList>();
    ExtractWordOccurrences(tokens, *lists);
    OutputVersesAndLists(verses, ExtractFirstWordsInVerse(verses, 5), *lists);
}

} // namespace BMQuiz
