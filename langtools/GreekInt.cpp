/*
 * Carries the accents of a tab-separated word list over into an exported Greek lexicon. The list
 * fills a table indexed by word number; then the lexicon is walked entry by entry, and the first
 * place that matches the entry's unaccented word or phrase is replaced by the accented form.
 * Matching ignores case, and a capital found in the lexicon is carried over to the accented word.
 * The table, the changed lexicon and a report of mismatches are written to the developer work
 * folder as separate files.
 */
#include "langtools/GreekInt.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "platform/StringList.h"
#include "search/GrkHeb.h"
#include "search/GrkHebText.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace GreekInt {

namespace {

// Ok is false both for an absent file and for one that fails to load, and the list is then empty.
QStringList IntLoad(const QString &fileName, bool &ok)
{
    TStringList lines;
    ok = QFile::exists(fileName) && StrngLst::LoadFromFile(lines, fileName);
    return ok ? lines.ToQStringList() : QStringList();
}

bool IntSave(const QStringList &lines, const QString &fileName)
{
    TStringList list;
    list.SetLines(lines);
    return StrngLst::SaveToFile(list, fileName, true);
}

QString Marked(const QString &word) { return GrkHeb::GreekMarker + word + GrkHeb::GreekMarker; }

// Unlike PhraseKey this keeps case and blanks, so the result can be searched for in a lexicon line
// and compared with it character by character.
QString WithoutAccents(const QString &word)
{
    QString s;
    for (QChar c : word)
        if (!GrkHeb::IsGreekAccent(c))
            s += c;
    return s;
}

// A Greek text as the lexicon and the word list may both write a phrase:
// without accents, breathings, elision marks and the brackets of an optional
// part (all of them accent characters of the coding), without blanks, in
// lower case.
QString PhraseKey(const QString &text)
{
    QString key;
    for (QChar c : text)
        if (!GrkHeb::IsGreekAccent(c) && !c.isSpace())
            key += c.toLower();
    return key;
}

// The first Greek run of Line (markers included) that holds Phrase as the
// lexicon writes it: its start, or -1; Length is the run's length.
qsizetype FindPhraseRun(const QString &line, const QString &phrase, qsizetype &length)
{
    const QString wanted = PhraseKey(phrase);
    const QString &marker = GrkHeb::GreekMarker;
    for (qsizetype at = line.indexOf(marker); at >= 0;) {
        const qsizetype end = line.indexOf(marker, at + marker.size());
        // Markers are taken in pairs; one without a partner ends the search. The next search
        // starts behind the closing marker, which would otherwise be taken for the start of a run.
        if (end < 0)
            break;
        if (PhraseKey(line.mid(at + marker.size(), end - at - marker.size())) == wanted) {
            length = end + marker.size() - at;
            return at;
        }
        at = line.indexOf(marker, end + marker.size());
    }
    return -1;
}

} // namespace

// Returns Accented, with its first letter raised if Found begins with the same letter as a
// capital: Found "Λογος" and Accented "λόγος" give "Λόγος". Found may begin with the Greek marker,
// which is dropped first.
QString FixGreekCase(const QString &found, const QString &accented)
{
    QString text = found;
    if (text.startsWith(GrkHeb::GreekMarker))
        text.remove(0, 2);
    if (text.isEmpty() || !text[0].isUpper())
        return accented;
    QString s = accented;
    for (QChar &c : s) {
        // Leading accents are passed over; the first other character decides, and the loop ends
        // there whether or not it was raised.
        if (GrkHeb::IsGreekAccent(c))
            continue;
        if (c.toUpper() == text[0])
            c = c.toUpper();
        break;
    }
    return s;
}

// Word with a star where it departs from Other: "abc" against "abd" gives "ab*c". Different
// lengths are not compared further and put the star at the end; equal words come back unchanged.
QString FlagDifference(const QString &word, const QString &other)
{
    if (word.size() != other.size())
        return word + u'*';
    for (int i = 0; i < word.size(); ++i)
        if (word[i] != other[i])
            return word.left(i) + u'*' + word.mid(i);
    return word;
}

bool AddAccentsToGreekLexicon()
{
    const QString work = debug::DeveloperWorkPath();
    if (work.isEmpty())
        return false;
    bool csvOk = false, exportOk = false;
    // The word list is read as it stands: its fields are separated by tabs.
    QStringList csv;
    {
        QFile file(work + QStringLiteral("Strongs.CSV"));
        csvOk = file.open(QIODevice::ReadOnly);
        if (csvOk) {
            QString text = QString::fromUtf8(file.readAll());
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            // Without this a carriage return would cling to the last word of each row and spoil
            // its match.
            text.remove(u'\r');
            csv = text.split(u'\n');
        }
    }
    QStringList lexicon = IntLoad(work + QStringLiteral("_Strong_Greek.Exp"), exportOk);
    if (!csvOk || !exportOk) {
        IOLib::SignalContinue(QStringLiteral("GreekInt.AddAccentsToGreekLexicon: File not found: ") + work
                              + (csvOk ? QStringLiteral("_Strong_Greek.Exp") : QStringLiteral("Strongs.CSV")));
        return false;
    }
    // Indexed by word number; an empty string means that the list has no word for it. A match
    // later replaces the word by the form put into the lexicon.
    QStringList table(WordTableSize);
    // A head word of more than one word is real in the public lexicon: the
    // first word is taken, and the lines are listed in the report with one
    // box for all of them.
    QStringList severalWords;
    // A head word of several words may be a phrase the lexicon heads its
    // entry with: such an entry takes the whole phrase and is no fault.
    QList<QPair<int, QString>> severalLines;
    QHash<int, QString> phrases;
    QSet<int> matchedAsPhrase;
    // Row 0 is passed over. In the others field 0 is the number, field 1 is not used, and the
    // words of all further fields are gathered.
    for (int k = 1; k < csv.size(); ++k) {
        const QStringList fields = csv[k].split(u'\t');
        bool numeric = false;
        const int number = fields.value(0).trimmed().toInt(&numeric);
        if (!numeric || number < 0 || number >= WordTableSize)
            continue;
        QStringList words;
        for (int f = 2; f < fields.size(); ++f)
            words << fields[f].split(u' ', Qt::SkipEmptyParts);
        if (!table[number].isEmpty()) {
            // The first row with a word keeps the number. The later row is filed under -1, which
            // never enters MatchedAsPhrase, so it is listed in the report in any case.
            if (words.size() > 1)
                severalLines.append({-1, csv[k]});
            IOLib::SignalContinue(QStringLiteral("Duplicate Index for <") + csv[k] + u'>');
            continue;
        }
        if (words.size() > 1) {
            severalLines.append({number, csv[k]});
            phrases.insert(number, words.join(u' '));
        }
        table[number] = words.value(0);
    }

    QStringList errors;
    int number = -1, count = 0;
    bool matched = false;
    QString label, plain, phrase, found;
    // Judges the entry just finished, so it must run before the next header overwrites Number,
    // Plain and Found, and once more after the loop for the last entry. More than two markers
    // means more than one Greek run, which is reported even for a matched entry.
    const auto closeEntry = [&] {
        if (number < 0 || number >= WordTableSize)
            return;
        if (!matched && !table[number].isEmpty())
            errors << QStringLiteral("1-") + label + QStringLiteral("No Match found for <") + FlagDifference(plain, found)
                          + QStringLiteral("> KyvGreek Word: ") + FlagDifference(found, plain);
        if (count > 2)
            errors << QStringLiteral("2-") + label + QStringLiteral("Unmatched Words in <") + plain + QStringLiteral("> KyvGreek Word: ")
                          + found + QStringLiteral(" Count ") + QString::number(count);
    };
    for (QString &line : lexicon) {
        line.replace(QStringLiteral("\\\\\\~ "), QStringLiteral("\\~\\\\ "));
        if (line.startsWith(QStringLiteral("$$$"))) {
            closeEntry();
            number = DllMisc::Token(line, 2).toInt();
            label = QStringLiteral("Word: ") + DllMisc::FmtDec(number) + u' ';
            plain = number >= 0 && number < WordTableSize ? Marked(WithoutAccents(table[number])) : QString();
            phrase = phrases.contains(number) ? Marked(WithoutAccents(phrases.value(number))) : QString();
            found.clear();
            count = 0;
            matched = false;
            continue;
        }
        if (number < 0 || number >= WordTableSize)
            continue;
        const qsizetype marker = line.indexOf(GrkHeb::GreekMarker);
        // Taken from the first line of the entry that has a marker, before any replacement, and
        // cut to the length of Plain; it serves only the report.
        if (count == 0 && marker >= 0)
            found = line.mid(marker, plain.size());
        // Counted ahead of the test for a finished match, so that the lines after the match count
        // too.
        count += int(line.count(GrkHeb::GreekMarker));
        if (matched || table[number].isEmpty())
            continue;
        // The phrase is tried before the single word: Plain has a marker right behind the first
        // word and so cannot match inside a longer run.
        if (!phrase.isEmpty()) {
            const qsizetype whole = line.indexOf(phrase, 0, Qt::CaseInsensitive);
            if (whole >= 0) {
                QString accented = phrases.value(number);
                const QString there = line.mid(whole, phrase.size());
                // The search ignores case, so a difference here can only be one of case.
                if (there != phrase)
                    accented = FixGreekCase(there, accented);
                table[number] = accented;
                line.replace(whole, phrase.size(), Marked(accented));
                matched = true;
                matchedAsPhrase.insert(number);
                continue;
            }
            // The lexicon may head the entry with the phrase written another
            // way: an elided word's apostrophe, an optional part in brackets.
            qsizetype length = 0;
            if (const qsizetype run = FindPhraseRun(line, phrases.value(number), length); run >= 0) {
                const QString accented = FixGreekCase(line.mid(run, length), phrases.value(number));
                table[number] = accented;
                // Replaces the run by its own length, since brackets or elision marks can make it
                // longer or shorter than the phrase.
                line.replace(run, length, Marked(accented));
                matched = true;
                matchedAsPhrase.insert(number);
                continue;
            }
        }
        const qsizetype at = line.indexOf(plain, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        QString accented = table[number];
        const QString there = line.mid(at, plain.size());
        if (there != plain) {
            accented = FixGreekCase(there, accented);
            table[number] = accented;
        }
        line.replace(at, plain.size(), Marked(accented));
        matched = true;
    }
    closeEntry();
    // A row whose whole phrase was found is no fault and stays out of the report.
    for (const auto &[several, line] : std::as_const(severalLines))
        if (!matchedAsPhrase.contains(several))
            severalWords << QStringLiteral("Duplicate Entries on a line <") + line + u'>';

    QStringList words;
    // Every number gets a row, also one without a word, which shows two empty pairs of quotes.
    for (int n = 0; n < WordTableSize; ++n)
        words << QString::number(n) + QStringLiteral(" \"") + table[n] + QStringLiteral("\" \"") + WithoutAccents(table[n]) + u'"';
    // The leading "1-" and "2-" group the messages by kind; the rows with several words are
    // appended after the sort and so stay last, in list order.
    std::sort(errors.begin(), errors.end(), [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
    errors << severalWords;
    IntSave(words, work + QStringLiteral("Strongs.txt"));
    IntSave(lexicon, work + QStringLiteral("_Strong_Greek.Txt"));
    IntSave(errors, work + QStringLiteral("Errors.txt"));
    if (!severalWords.isEmpty())
        IOLib::SignalContinue(QStringLiteral("GreekInt.AddAccentsToGreekLexicon: ") + QString::number(severalWords.size())
                              + QStringLiteral(" lines of Strongs.CSV hold more than one word; the first was taken. "
                                               "They are listed in <")
                              + work + QStringLiteral("Errors.txt>"));
    return true;
}

} // namespace GreekInt
