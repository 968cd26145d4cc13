// The Hebrew interlinear conversion of unit CnvtInt: checks the Hebrew half
// of the analytical export (articles, poetry markers, quotes, footnote
// spacing, each changed note against its literal translation) and derives the
// working lists of the Hebrew interlinear from it. Every finding goes to a
// report or the error list; a single word never stops the tool.
#include "langtools/CnvtInt.h"
#include "langtools/AnalyticalTools.h"

#include "core/Common.h"
#include "core/CommonScreen.h"
#include "core/Strtstat.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"
#include "core/debug.h"
#include "langtools/CCAT.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/GrkHeb.h"
#include "search/GrkHebText.h"

#include <QFile>

#include <algorithm>

namespace CnvtInt {

namespace {

// Turns the analytical export into the Hebrew working lists, passing one list of lines from step
// to step. Lines beginning with "$$$" open a note and give the reference for the lines after them.
// The article report comes first because it needs the vowel points that are removed later;
// quotation marks and footnote spacing must then pass before anything else is derived. Changed
// notes are compared with their literal translation, and only without new findings are words,
// glosses and stems built. Word lines carry a reference tag and behind it a footnote tail, which
// must come off in the reverse order.
const QString TailMark = QStringLiteral(" {} ");

QString ConvCollapse(const QString &text) { return Common::RemoveExcessBlanks(text).trimmed(); }

// Compares by character code, case included and independent of the locale. Later steps rely on
// equal beginnings standing next to each other.
void ConvSort(QStringList &list)
{
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
}

// A missing file and a failed read look the same to the caller: ok is false and the list empty.
QStringList ConvLoad(const QString &fileName, bool &ok)
{
    TStringList lines;
    ok = QFile::exists(fileName) && StrngLst::LoadFromFile(lines, fileName);
    return ok ? lines.ToQStringList() : QStringList();
}

bool ConvSave(const QStringList &lines, const QString &fileName)
{
    TStringList list;
    list.SetLines(lines);
    return StrngLst::SaveToFile(list, fileName, true);
}

QString ReferenceOfHeader(const QString &header) { return DllMisc::Token(header, 2) + u' ' + DllMisc::Token(header, 3); }

// Both ends belong to the range, so a single verse is given as the same reference twice.
bool InRange(int verse, const char *from, const char *to)
{
    return verse >= CCAT::VerseNumberOf(QString::fromLatin1(from)) && verse <= CCAT::VerseNumberOf(QString::fromLatin1(to));
}

// The Aramaic passages of the Old Testament.
bool IsAramaicVerse(int verse)
{
    return InRange(verse, "Ezr 4:8", "Ezr 6:18") || InRange(verse, "Ezr 7:12", "Ezr 7:26") || InRange(verse, "Jer 10:11", "Jer 10:11")
           || InRange(verse, "Da 2:4", "Da 7:28");
}

// Returns the first code with its delimiters, as in "\!<01992>\!", because IsIgnoreStrongsNumber
// compares whole codes. An unclosed code counts as none.
QString StrongsCode(const QString &line)
{
    const qsizetype open = line.indexOf(QStringLiteral("\\!<"));
    if (open < 0)
        return QString();
    const qsizetype close = line.indexOf(QStringLiteral(">\\!"), open);
    return close < 0 ? QString() : line.mid(open, close + 3 - open);
}

bool IsAllDigitsText(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

// The tag's reference, "Ge 1:1" of " //#Ge 1:1//".
QString TagReference(const QString &tag)
{
    QString s = tag.trimmed();
    // The longer mark must go first; removing "//" before it would leave the "#" behind.
    s.remove(QStringLiteral("//#")).remove(QStringLiteral("//"));
    return s.trimmed();
}

// Takes all text from the first "//" to the end, so callers strip the footnote tail beforehand.
QString TagOf(const QString &line)
{
    const qsizetype at = line.indexOf(QStringLiteral("//"));
    return at < 0 ? QString() : line.mid(at).trimmed();
}

} // namespace

// ---------------------------------------------------------------- small helpers

QString TagAdd(const QString &line, const QString &tag) { return (line + u' ' + tag).trimmed(); }
QString TagDelete(const QString &line)
{
    const qsizetype at = line.indexOf(QStringLiteral("//"));
    return at < 0 ? line : line.left(at).trimmed();
}
// The mark is added even when there are no footnotes, so a word line can later be split at it in
// the same way in either case.
QString ParsingsAdd(const QString &line, const QString &footnotes) { return line + TailMark + footnotes; }
QString ParsingsExtract(const QString &line)
{
    const qsizetype at = line.indexOf(QStringLiteral("{}"));
    return at < 0 ? QString() : line.mid(at + 2).trimmed();
}
// Cuts at the first "{}", the same place where ParsingsExtract starts, so the two together divide
// a line without overlap.
QString ParsingsDelete(const QString &line)
{
    const qsizetype at = line.indexOf(QStringLiteral("{}"));
    return at < 0 ? line : line.left(at).trimmed();
}

bool IsPointedArticle(const QString &literal)
{
    static const QStringList words = {"every", "these", "their", "those", "each", "that", "this", "what", "her",
                                      "him",   "one",   "the",   "who",   "an",   "a",    "_"};
    // The added blank lets a word at the end of the text match. The blank is part of the search,
    // so "⁴the" is found but "⁴then" is not.
    const QString s = literal + u' ';
    for (const QString &word : words)
        if (s.contains(QStringLiteral("⁴") + word + u' '))
            return true;
    return false;
}

bool IsEmbeddedArticle(const QString &line) { return line.contains(QStringLiteral(":Bh-")) || line.contains(QStringLiteral(":Bh_")); }

bool IsIgnoreStrongsNumber(const QString &code)
{
    static const QStringList codes = {"", "\\!<0328>\\!", "\\!<01992>\\!", "\\!<02004>\\!", "\\!<02007>\\!"};
    return codes.contains(code);
}

bool IsAffixException(const QString &line)
{
    static const QStringList words = {"ebv h:rab", "bybo:m rwgm", "wn:qdu hwhy", "Myrmt:h-rye", "Nk:yrxa"};
    for (const QString &word : words)
        if (line.contains(word))
            return true;
    return false;
}

// ---------------------------------------------------------------- steps

QStringList FindPointedArticles(const QStringList &lines)
{
    // Compares two independent signs of the article: what the vowels of preposition and next
    // letter imply, and whether the literal translation marks an article word. Only a disagreement
    // is reported.
    QStringList report;
    QString reference;
    int verse = 0;
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("$$$"))) {
            reference = ReferenceOfHeader(line);
            verse = CCAT::VerseNumberOf(reference);
            continue;
        }
        if (!Analytical::IsHebrewLine(line) || IsAramaicVerse(verse))
            continue;
        const QString code = StrongsCode(line);
        if (IsIgnoreStrongsNumber(code) || Analytical::IsVerb(line, reference) || IsEmbeddedArticle(line))
            continue;
        const QString word = Analytical::GetOriginalHebrewTextForLine(line, reference);
        QString coded = word;
        coded.remove(GrkHeb::HebrewMarker);
        const QStringList parts = coded.split(u':');
        // Prefixes stand at the end of the coded word: the last preposition
        // there, and the part before it in the coded order follows it.
        int prep = -1;
        // Stops at 1, so the first part is never taken as a preposition and the part before the
        // one found exists.
        for (int k = int(parts.size()) - 1; k >= 1; --k)
            if (Analytical::IsHebrewPreposition(parts[k])) {
                prep = k;
                break;
            }
        bool implied = false;
        QString codes;
        if (prep >= 1 && Analytical::IsHebrewVowelPointedPreposition(parts[prep])) {
            QString prepCodes;
            // Keeps only the A and B codes of the preposition, in their order; they decide the
            // case below and appear in the report.
            for (QChar c : parts[prep])
                if (c == u'A' || c == u'B')
                    prepCodes += c;
            prepCodes += u'*';
            const QString letter = GrkHebText::GetNthHebrewLetterWithVowels(parts[prep - 1], 1);
            QString letterCodes = letter.contains(u'F') ? QStringLiteral("F") : QString();
            // Before a guttural the article is implied by an A under the preposition, reported as
            // "$:A*". Before another letter it takes an F on that letter and a B under the
            // preposition, reported as "F:B%".
            if (!letter.isEmpty() && GrkHebText::IsHebrewGuttural(letter[0])) {
                implied = prepCodes.contains(u'A');
                if (implied)
                    letterCodes = QStringLiteral("$");
            } else if (letterCodes.contains(u'F') && prepCodes.contains(u'B')) {
                implied = true;
                prepCodes.back() = u'%';
            }
            codes = letterCodes + u':' + prepCodes;
        }
        const QString literal = Analytical::GetLiteralTextForLine(line, reference);
        const bool articleWord = IsPointedArticle(literal);
        // This mark in the line silences both kinds of finding.
        const bool marked = line.contains(QStringLiteral("{§def-art}"));
        QString kind;
        if (implied && !articleWord && !marked)
            kind = QStringLiteral("Missing Article");
        else if (!implied && articleWord && !marked)
            kind = QStringLiteral("Extra Article");
        if (kind.isEmpty())
            continue;
        // The pointing codes lead the entry, so sorting brings findings of the same pointing
        // together, and the formatted verse number orders them within it.
        const QString entry = codes + u' ' + DllMisc::FmtDec(verse) + QStringLiteral(" \"") + word + QStringLiteral("\"  \"") + reference
                              + QStringLiteral("\" ") + code + QStringLiteral(" \"") + kind + u'"';
        // The leading blank sorts missing articles ahead of those extra articles whose entry
        // begins with a code.
        report << (kind.startsWith(u'M') ? u' ' + entry : entry);
    }
    ConvSort(report);
    return report;
}

// Drops a "\&" line when a Hebrew word line follows, directly or after one other line that does
// not begin with "\!(". Markers before the literal text stay. The word collection later stops at
// the first marker of a note, so one left among the Hebrew words would cut off the rest.
void RemoveHebrewPoetryMarkers(QStringList &lines)
{
    for (int k = 0; k + 2 < lines.size(); ++k) {
        if (!lines[k].startsWith(QStringLiteral("\\&")))
            continue;
        const QString &next = lines[k + 1];
        const bool hebrewNext = Analytical::IsHebrewLine(next);
        if ((hebrewNext && !next.startsWith(QStringLiteral("\\&")))
            || (!hebrewNext && !next.startsWith(QStringLiteral("\\!(")) && Analytical::IsHebrewLine(lines[k + 2]))) {
            lines.removeAt(k);
            // The next line has moved into this position and must be looked at as well.
            --k;
        }
    }
}

// Lines are numbered from 1 within their note. "word{" is reported, "word {" is not, and a brace
// at the very start of a line needs no blank. One finding a line is enough.
bool CheckFootnotes(const QStringList &lines, QStringList &errors)
{
    bool sound = true;
    QString header;
    int lineNo = 0;
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("$$$"))) {
            header = line;
            lineNo = 0;
            continue;
        }
        ++lineNo;
        for (qsizetype i = 1; i < line.size(); ++i)
            if (line[i] == u'{' && line[i - 1] != u' ') {
                errors << QStringLiteral("Missing Space before footnote: <") + header + QStringLiteral("> ") + QString::number(lineNo)
                              + u' ' + line;
                sound = false;
                break;
            }
    }
    return sound;
}

QStringList ExtractLiteralTranslation(const QStringList &lines)
{
    QStringList out;
    // Runs when the next header shows that the note is complete. A note without a literal half
    // still yields its header, so the output keeps an entry for it.
    const auto closeNote = [&](const QString &header, const QStringList &note) {
        if (header.isEmpty())
            return;
        out << header;
        const int start = Analytical::StartOfLiteral(note);
        if (start < 0)
            return;
        QStringList literal;
        for (int k = start; k < note.size(); ++k) {
            QString line = note[k];
            // Both other markers become "\&", and the rest of such a line is dropped.
            if (line.startsWith(QStringLiteral("\\+")) || line.startsWith(QStringLiteral("\\="))) {
                literal << QStringLiteral("\\&");
                continue;
            }
            line.replace(u'_', u' ');
            line = CCAT::RemoveMarkups(line);
            line = CCAT::RemoveMarkupsForPsalmTitles(line, line.contains(QStringLiteral("«")));
            // A line ending in " -" hands its hyphen to the next one: "foo -" and "bar" become
            // "foo" and "-bar". This relies on the earlier line having been trimmed already.
            if (!literal.isEmpty() && literal.last().endsWith(QStringLiteral(" -"))) {
                literal.last().chop(2);
                line.prepend(u'-');
            }
            literal << ConvCollapse(line);
        }
        // Variant readings are joined to the last literal line; a note without one has no place
        // for them.
        const QString variants = Analytical::GetVariantReadings(note, header, CCAT::VerseNumberOf(ReferenceOfHeader(header)));
        if (!variants.isEmpty() && !literal.isEmpty())
            literal.last() = ConvCollapse(literal.last() + u' ' + variants);
        out << literal;
    };
    QString header;
    QStringList note;
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("$$$"))) {
            closeNote(header, note);
            header = line;
            note.clear();
        } else {
            note << line;
        }
    }
    // No header follows the last note, so it has to be closed here.
    closeNote(header, note);
    return out;
}

// The reading before the bracket comes first, then one entry for each Hebrew word inside, each
// with the same tag. A line such as "A [\^b\^ x \^c\^ y]" gives "A", "\^b\^ x" and "\^c\^ y".
QStringList ProcessVariantReadings(const QString &line, const QString &tag)
{
    const qsizetype open = line.indexOf(u'[');
    if (open < 0)
        return {TagAdd(line, tag)};
    QStringList out{TagAdd(line.left(open).trimmed(), tag)};
    QString bracket = line.mid(open + 1);
    // Takes the last closing bracket; without one the rest of the line counts as bracket text.
    const qsizetype close = bracket.lastIndexOf(u']');
    if (close >= 0)
        bracket.truncate(close);
    // A new word begins at every second "\^" code (the opening code of a word).
    QList<qsizetype> starts;
    int codes = 0;
    // The search resumes two characters on, past the code just found. Codes 0, 2, 4 open a word,
    // codes 1, 3, 5 close it.
    for (qsizetype at = bracket.indexOf(GrkHeb::HebrewMarker); at >= 0; at = bracket.indexOf(GrkHeb::HebrewMarker, at + 2))
        if (codes++ % 2 == 0)
            starts << at;
    for (int k = 0; k < starts.size(); ++k) {
        const qsizetype end = k + 1 < starts.size() ? starts[k + 1] : bracket.size();
        const QString word = bracket.mid(starts[k], end - starts[k]).trimmed();
        if (!word.isEmpty())
            out << TagAdd(word, tag);
    }
    return out;
}

// Expects sorted lines, because a new entry begins whenever the leading number changes; the same
// number met again later would open a second entry. "1984 8761 praise" gives "$$$ 01984", "\=",
// the stem and form of 8761, and "8761 praise".
QStringList CreateLitHebLexicon(const QStringList &glosses)
{
    QStringList out;
    QString number;
    bool first = false;
    for (const QString &line : glosses) {
        const QString head = line.left(4);
        // Lines that do not start with four digits, or have nothing after them, carry no entry
        // number and are left out.
        if (line.size() < 5 || !IsAllDigitsText(head))
            continue;
        if (head != number) {
            number = head;
            out << QStringLiteral("$$$ 0") + number << QStringLiteral("\\=");
            first = true;
        }
        const QString rest = line.mid(5);
        // Only the first line of an entry is examined for a verb parsing number, so the
        // description stands once at its head.
        if (first && rest.size() >= 4 && IsAllDigitsText(rest.left(4))) {
            QString text;
            HebrewStrongsType(rest.left(4).toInt(), text);
            if (!text.isEmpty())
                out << text;
        }
        first = false;
        out << rest;
    }
    return out;
}

// ---------------------------------------------------------------- the tool

bool ConvertHebrewInterlinearWords()
{
    const QString work = debug::DeveloperWorkPath();
    if (work.isEmpty()) {
        IOLib::SignalContinueInfo(QStringLiteral("CnvtInt.ConvertHebrewInterlinearWords: No developer work folder is set"));
        return false;
    }
    // Clears the use counts, so that the report at the end covers this run alone.
    Setup();
    Strtstat::ProgressFormBegin(cpProgramWorking, QStringLiteral("Hebrew Interlinear Conversion"));
    bool ok = false;
    bool cancelled = false;
    QStringList lines = ConvLoad(work + QStringLiteral("_Analytical.Exp"), ok);
    // Kept until the end and shown there; it does not hold back the conversion.
    const QString stop = CCAT::CheckParsingsForInterlinear();
    QStringList errors;

    // Must come before the vowels are removed, since the check reads the pointing.
    ConvSave(FindPointedArticles(lines), work + QStringLiteral("Articles.Txt"));
    RemoveHebrewPoetryMarkers(lines);
    // Both checks run before either result is tested, so the user gets the findings of both in one
    // run.
    const bool quotes = CheckQuotes(lines, errors, true);
    const bool footnotes = CheckFootnotes(lines, errors);
    if (quotes && footnotes) {
        for (QString &line : lines) {
            bool state = false;
            line = GrkHebText::RemoveHebrewVowels(line, state);
        }
        // Year, month and day in this order compare correctly as text. Without a stored date the
        // zeros lie before every stamp, and all notes count as changed.
        QStringList last = ConvLoad(work + QStringLiteral("_LastDate.Chk"), ok);
        const QString lastRun = ok && !last.isEmpty() ? last.first().trimmed() : QStringLiteral("0000/00/00");
        const QString today = WinSys::Now().toString(QStringLiteral("yyyy/MM/dd"));
        // Taken now because the loop below strips the same lines and adds tails to them.
        const QStringList literal = ExtractLiteralTranslation(lines);

        // Notes: footnotes set aside, markup removed; changed notes compared
        // with their literal translation.
        const int reportedBefore = int(errors.size());
        QString header;
        QStringList note;
        const auto closeNote = [&] {
            if (header.isEmpty())
                return;
            const qsizetype stamp = header.indexOf(u'<');
            // Compares as much of the stamp as the stored date is long. An equal date counts as
            // changed, so notes edited on the day of the last run are compared again; so are notes
            // without a stamp.
            const bool changed = stamp < 0 || header.mid(stamp + 1, lastRun.size()) >= lastRun;
            if (!changed)
                return;
            // The comparison rewrites both lists, so it gets copies. Only its findings are kept.
            QStringList checked = note, display = note;
            const QString reference = ReferenceOfHeader(header);
            CheckInterlinearWithLiteral(checked, display, errors, reference, CCAT::VerseNumberOf(reference));
        };
        for (int k = 0; k < lines.size() && !cancelled; ++k) {
            QString line = lines[k];
            if (line.startsWith(QStringLiteral("$$$"))) {
                // Cancel is asked between verses.
                cancelled = AnalyticalTools::IsCancelled();
                if (cancelled)
                    break;
                // Must run before header and note are replaced, as it reads both.
                closeNote();
                header = line;
                note.clear();
                if (k + 1 < lines.size() && lines[k + 1].startsWith(QStringLiteral("\\=")))
                    errors << QStringLiteral("Missing Poetry Marker for note: ") + header;
                continue;
            }
            // The note keeps the line as it was before the clean-up below, which changes only the
            // list.
            note << line;
            line = RemoveContructFromLine(line);
            QString notes;
            // A line with unmatched footnotes keeps them in its text. The finding also prevents
            // the word lists from being built.
            if (IsValidFootnote(line)) {
                line = RemoveFootnotes(line, k + 1, header, notes);
            } else {
                const QString text = QStringLiteral("ConvertHebrewInterlinearWords Unmatched footnotes: ") + header;
                errors << text;
                WinSys::StartupLog(text);
            }
            line = CCAT::RemoveMarkups(line);
            line.remove(QStringLiteral("!!"));
            // Lines other than headers all get the tail mark, and the footnotes travel in it until
            // the glosses are made.
            line = ParsingsAdd(line, notes);
            lines[k] = line;
        }
        // Closes the last note, which no header follows.
        if (!cancelled)
            closeNote();

        if (!cancelled && int(errors.size()) == reportedBefore) {
            QStringList words;
            QString reference;
            for (const QString &line : lines) {
                if (line.startsWith(QStringLiteral("$$$"))) {
                    reference = ReferenceOfHeader(line);
                    continue;
                }
                if (line.startsWith(QStringLiteral("\\&")) || line.startsWith(QStringLiteral("\\+"))
                    || line.startsWith(QStringLiteral("\\="))) {
                    // An empty reference makes the loop skip everything up to the next header, so
                    // only the word lines ahead of a note's first marker are collected.
                    reference.clear();
                    continue;
                }
                if (reference.isEmpty())
                    continue;
                const QString tail = ParsingsExtract(line);
                QString body = ParsingsDelete(line);
                if (!Analytical::IsHebrewLine(body))
                    continue;
                body = CCAT::FormatHebrewLinePrefixesAndSuffixesInternal(body);
                body.replace(QStringLiteral("-\\^"), QStringLiteral("+\\^")).replace(QStringLiteral("\\^-"), QStringLiteral("\\^"));
                // The tag goes on before the tail; the later steps take off the tail first and
                // then find the tag at the end of the line.
                words << ParsingsAdd(TagAdd(body, QStringLiteral("//#") + reference + QStringLiteral("//")), tail);
            }
            const QString lastTag = words.isEmpty() ? QString() : TagReference(TagOf(ParsingsDelete(words.last())));
            // The colon is kept so that "Ge 1:" does not also match "Ge 10:". Without words the
            // text stays empty and no line belongs to the last chapter.
            const QString lastChapter = lastTag.left(lastTag.indexOf(u':') + 1);
            const auto inLastChapter = [&](const QString &tag) {
                return !lastChapter.isEmpty() && TagReference(tag).startsWith(lastChapter);
            };

            QStringList expanded;
            QString askedTag;
            // Goes backwards and puts each result in front, so the words and their readings end up
            // in their original order.
            for (int k = int(words.size()) - 1; k >= 0 && !cancelled; --k) {
                const QString tail = ParsingsExtract(words[k]);
                const QString tagged = ConvCollapse(ParsingsDelete(words[k]));
                const QString tag = TagOf(tagged);
                // Cancel is asked once for each run of words with the same tag.
                if (tag != askedTag) {
                    askedTag = tag;
                    cancelled = AnalyticalTools::IsCancelled();
                    if (cancelled)
                        break;
                }
                QStringList readings = ProcessVariantReadings(TagDelete(tagged), tag);
                for (int r = int(readings.size()) - 1; r >= 0; --r) {
                    QString reading = RemoveItalics(TagDelete(readings[r]));
                    QString ignored;
                    if (IsValidFootnote(reading))
                        reading = RemoveFootnotes(reading, 0, tag, ignored);
                    // This joined word becomes two entries. The second is put in front first, so
                    // "praise" comes before "Jah" in the list.
                    if (reading.contains(QStringLiteral("hy:wllh")) && reading.contains(QStringLiteral("3050"))) {
                        expanded.prepend(ParsingsAdd(TagAdd(QStringLiteral("\\^hy\\^ Jah 3050"), tag), tail));
                        expanded.prepend(ParsingsAdd(TagAdd(QStringLiteral("\\^wllh\\^ praise 1984 8761"), tag), tail));
                        continue;
                    }
                    expanded.prepend(ParsingsAdd(TagAdd(ConvCollapse(reading), tag), tail));
                }
            }

            QStringList glosses, stems;
            // With no words left the next loop does not run; otherwise its own question about
            // Cancel could overwrite the answer already given.
            if (cancelled)
                expanded.clear();
            QString glossTag;
            for (const QString &line : expanded) {
                if (Common::IsStatusUpdate(1000))
                    Strtstat::ProgressFormStatus(TagReference(TagOf(ParsingsDelete(line))));
                const QString tail = ParsingsExtract(line);
                const QString tagged = ParsingsDelete(line);
                const QString tag = TagOf(tagged);
                // The glosses take as long as the words: Cancel is asked
                // between their verses too.
                if (tag != glossTag) {
                    glossTag = tag;
                    cancelled = AnalyticalTools::IsCancelled();
                    if (cancelled)
                        break;
                }
                QString gloss;
                // Also raises the affix counts. Errors added here come after the test above, so
                // they are reported but do not stop the lists.
                const QString reduced = EliminateExtraneousWords(TagDelete(tagged), gloss, tail, TagReference(tag), errors);
                gloss.replace(QStringLiteral(" _"), QString(QChar(0xFFF3))).replace(u'_', u' ').replace(QChar(0xFFF3), QStringLiteral(" _"));
                if (gloss.contains(QStringLiteral("//#")))
                    gloss += QStringLiteral(" ???");
                // Only glosses of the last chapter keep their tag, which later sets them apart
                // from the rest.
                if (inLastChapter(tag))
                    gloss += u' ' + tag;
                if (!gloss.trimmed().isEmpty())
                    glosses << gloss;
                QString stemLine = reduced;
                stemLine.replace(QStringLiteral(" _ "), QString(QChar(0xFFF3))).replace(u'_', u' ').replace(QChar(0xFFF3), QStringLiteral(" _ "));
                QString stemTag = TagReference(tag);
                const QString unmatched = Analytical::GetOriginalHebrewTextForLine(
                    stemLine.mid(stemLine.indexOf(GrkHeb::HebrewMarker)), stemTag);
                // A colon left in the unmatched Hebrew means that an affix found no rendering, so
                // the reference is marked unless the word is a known exception.
                if (unmatched.contains(u':') && !IsAffixException(stemLine))
                    stemTag += QStringLiteral("???");
                // The padding and the blank put the reference at position 51 when the stem line
                // has at most 50 characters; the check below reads it from there.
                stems << stemLine.leftJustified(50) + u' ' + stemTag;
            }
            if (cancelled) {
                Strtstat::ProgressFormEnd(cpProgramWorking);
                return false;
            }
            ConvSort(stems);
            int invalid = 0;
            for (QString &stem : stems) {
                const QString reference = stem.mid(51);
                const QString hebrew = stem.mid(stem.indexOf(GrkHeb::HebrewMarker));
                // Cuts out the first pair of Hebrew codes with the text between them, which holds
                // the parts left unmatched.
                const QString first = hebrew.left(hebrew.indexOf(GrkHeb::HebrewMarker, 2) + 2);
                if (!lastChapter.isEmpty() && reference.startsWith(lastChapter) && first.contains(u':') && !IsAffixException(stem)) {
                    stem += QStringLiteral(" *** Invalid Prefix");
                    ++invalid;
                }
            }
            // Added after the sort, so it stays the last line.
            if (invalid > 0)
                stems << QStringLiteral("Invalid Suffix Count: ") + QString::number(invalid);
            ConvSave(stems, work + QStringLiteral("Int.Txt"));

            // The gloss list.
            ConvSort(glosses);
            // Glosses that differ only in tag, case or a possessive "'s" count as one; the first
            // spelling is the one kept.
            const auto plain = [](const QString &line) {
                QString s = TagDelete(line);
                s.remove(QStringLiteral("'s"));
                return s.toLower().trimmed();
            };
            QStringList merged, tagged;
            QList<int> counts;
            for (const QString &line : glosses) {
                // Collected before merging, so a tagged gloss is listed again even when it
                // disappears into a count.
                if (line.contains(QStringLiteral("//")))
                    tagged << line;
                if (!merged.isEmpty() && plain(merged.last()) == plain(line)) {
                    ++counts.last();
                    continue;
                }
                merged << line;
                counts << 1;
            }
            // The descriptions must be loaded before AutoAddVerbParsings looks them up below.
            AutoLoadParsings();
            QStringList lex;
            for (int k = 0; k < merged.size(); ++k) {
                QString line = merged[k];
                if (counts[k] > 1)
                    line += QStringLiteral(" (") + QString::number(counts[k]) + u')';
                const QString numbers = GetStrongs(line);
                const bool prevDiffers = k == 0 || GetStrongs(merged[k - 1]) != numbers;
                const bool nextDiffers = k + 1 >= merged.size() || GetStrongs(merged[k + 1]) != numbers;
                // The star marks a gloss whose numbers differ from those of both neighbours, that
                // is, the only rendering in its group. A list of one line gets none.
                if (prevDiffers && nextDiffers && merged.size() > 1)
                    line += u'*';
                if (line.contains(u'(') && DllMisc::Token(line, 3).isEmpty())
                    line += QStringLiteral(" _???");
                if (line.contains(QStringLiteral("//")))
                    line = AutoAddVerbParsings(line, true);
                lex << line;
            }
            lex << tagged;
            ConvSave(lex, work + QStringLiteral("Lex.Txt"));
            // Sorted only after saving: "Lex.Txt" keeps the tagged glosses at its end, while the
            // lexicon needs equal numbers side by side.
            ConvSort(lex);
            const QStringList litHeb = CreateLitHebLexicon(lex);
            if (!ConvSave(litHeb, work + QStringLiteral("_LitHeb.Exp")))
                ConvSave(litHeb, work + QStringLiteral("_LitHeb.Exp"));
        }
        // Only a run that went through moves the date on and writes the
        // literal translation: a cancelled one leaves every file as it was.
        if (!cancelled) {
            ConvSave({today}, work + QStringLiteral("_LastDate.Chk"));
            ConvSave(literal, work + QStringLiteral("_Literal.Exp"));
        }
    }

    // Reached when Cancel was pressed while the notes were being compared; a later Cancel has
    // already returned above.
    if (cancelled) {
        Strtstat::ProgressFormEnd(cpProgramWorking);
        return false;
    }
    const QString errorFile = work + QStringLiteral("Errors.Txt");
    // An old error file is removed after a run without findings, so the file always belongs to the
    // latest completed run.
    if (errors.isEmpty()) {
        QFile::remove(errorFile);
    } else {
        ConvSave(errors, errorFile);
        IOLib::SignalContinueInfo(QStringLiteral("Errors in Processing Hebrew stored in ") + errorFile + u'.');
    }
    if (!stop.isEmpty())
        IOLib::SignalContinueInfo(stop);
    // Written even when the quotation or footnote check stopped the conversion; the counts are
    // then the zeros set by Setup.
    FormatAffixesCounts();
    // Closes the progress form opened at the start. The cancelled exits do the same, and any new
    // return after that opening has to as well.
    Strtstat::ProgressFormEnd(cpProgramWorking);
    return true;
}

} // namespace CnvtInt
