/*
 * Builds matching test data from one rule: a Bible text with numbers after its words, and
 * concordance notes listing the same numbers. Tag reads the book files and has TagVerse number
 * each kept verse, filling Books with the tagged text and Numbers with what each verse received.
 * Compile turns Books into a module folder and reuses it while text and libraries stay the same.
 * ConcordanceEntries turns Numbers round, from verse to number into number to verses, and
 * WriteEntries stores the result. Text and notes agree only when both come from the same TTagged.
 */
#include "langtools/tests/TaggedBible.h"

#include "compiler/KjvModule.h"
#include "core/StrngLst.h"
#include "engine/DLLNotes.h"
#include "langtools/CCAT.h"
#include "langtools/CheckStrongsNumber.h"
#include "platform/StringList.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace TaggedBible {

namespace {

// Absolute verse numbers count from 1, so verse 23145 is the last of the Old Testament. This
// border chooses between Hebrew and Greek numbering, both when tagging and when the concordance is
// made.
constexpr int FirstNewTestamentVerse = 23146;
constexpr int TotalVerses = 31102;

struct TParsing {
    const char *Ending;
    const char *Name;
};
// Old Testament verb endings and the parsing their words carry.
constexpr TParsing Parsings[] = {{"ed", "Qal Perfect"}, {"eth", "Qal Imperfect"}, {"ing", "Qal Participle"}};

// Lower case only, since NumberOf lowers a word before asking. One- and two-letter words need no
// place here because their length already rules them out.
const QSet<QString> &SmallWords()
{
    static const QSet<QString> words = {"the", "and", "that", "for",  "with", "unto", "but",  "not",  "all",  "they",
                                        "them", "him", "his",  "her",  "was",  "are",  "were", "this", "from", "which",
                                        "shall", "have", "had", "thou", "thee", "thy",  "ye",   "you",  "upon", "also"};
    return words;
}

// The letters of a token: Core, with what stands before and after it.
void Split(const QString &token, QString &before, QString &core, QString &after)
{
    // Only the outer non-letters are cut off: "(heaven's)," gives "(", "heaven's" and "),". A
    // token without letters goes wholly into before and leaves core empty, which NumberOf answers
    // with 0.
    qsizetype first = 0, last = token.size();
    while (first < last && !token[first].isLetter())
        ++first;
    while (last > first && !token[last - 1].isLetter())
        --last;
    before = token.left(first);
    core = token.mid(first, last - first);
    after = token.mid(last);
}

// The FNV-1a hash, taken over the UTF-16 units of the lower-cased word; the unsigned product wraps
// by design. Qt's own qHash may be seeded anew for each process, which would change the numbers,
// and with them the fixture's name, from run to run.
quint32 Spelling(const QString &word)
{
    quint32 hash = 2166136261u;
    for (QChar c : word.toLower()) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash;
}

// Made from size and modification time, not content, so a rebuilt library gives a new stamp even
// if its code is the same. A missing library counts with time 0.
QString LibraryStamp()
{
    const QString tree = KjvModule::BuildTree();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char *library : {"compiler/libcompiler.a", "engine/libengine.a", "core/libcore.a"}) {
        const QFileInfo info(tree + "/" + library);
        hash.addData(QByteArray(library) + ':' + QByteArray::number(info.size()) + ':'
                     + QByteArray::number(info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0) + ';');
    }
    return QString::fromLatin1(hash.result().toHex().left(12));
}

// Compile hashes this text along with the books, so a change here leads to a newly compiled
// fixture.
QString DefText()
{
    return QStringLiteral("* Bible module with Strong's numbers after their words\n"
                          "ModuleTitle \"King James Version with Strong's Numbers\"\n"
                          "ModuleShortTitle \"KJV\"\n"
                          "ModuleCode Bible\n"
                          "LanguageCode English\n"
                          "MixedCaseTokens\n");
}

} // namespace

// Different words can share a number, since the hash is reduced to the size of the numbering. The
// same word in another case keeps its number.
int NumberOf(const QString &word, bool newTestament)
{
    if (word.size() < 3 || SmallWords().contains(word.toLower()))
        return 0;
    const quint32 hash = Spelling(word);
    // The remainder runs from 0 to the maximum less one; adding 1 keeps 0 free to mean "no
    // number".
    if (!newTestament)
        return int(hash % quint32(CCAT::MaxHebrewStrongs)) + 1;
    int n = int(hash % 5624u) + 1;
    // Numbers the concordance has no entry for.
    if (n == 2717 || (n >= 3203 && n <= 3302))
        n += 200;
    // The shift lands outside both gaps and within 5624: 2717 becomes 2917, and 3203 to 3302
    // become 3403 to 3502.
    return n;
}

// Goes by the ending alone, so "created" is a Qal Perfect and the noun "morning" a Qal Participle.
// The five-letter minimum keeps words such as "king" and "red" out.
int ParsingOf(const QString &word, bool newTestament)
{
    if (newTestament || word.size() < 5)
        return 0;
    const QString lower = word.toLower();
    for (const TParsing &p : Parsings)
        if (lower.endsWith(QLatin1String(p.Ending)))
            return CheckStrongsNumber::GetVerbParsing(QLatin1String(p.Name));
    return 0;
}

QString TagVerse(const QString &text, bool newTestament, TNumbers &numbers)
{
    // The list is the caller's and is filled afresh, so nothing from an earlier verse can suppress
    // a number here.
    numbers.clear();
    QStringList out;
    for (const QString &token : text.split(u' ', Qt::SkipEmptyParts)) {
        QString before, core, after;
        Split(token, before, core, after);
        // The match is exact in case. A capital "Was" goes on to NumberOf, which finds it among
        // the small words, and stays plain.
        if (core == QLatin1String("is") || core == QLatin1String("was")) {
            out << before + QStringLiteral("\\@") + core + QStringLiteral("\\@") + after;
            continue;
        }
        const int n = NumberOf(core, newTestament);
        // The first word to claim a number in a verse keeps it. A repeat, or another word with the
        // same number, stays as it was, so text and list both hold the number once.
        if (n == 0 || numbers.contains(n)) {
            out << token;
            continue;
        }
        const int parsing = ParsingOf(core, newTestament);
        numbers << n;
        QString tagged = before + core + u' ' + QString::number(n);
        if (parsing > 0) {
            numbers << parsing;
            tagged += u' ' + QString::number(parsing);
        }
        // Punctuation follows the numbers: "heavens." with number n becomes "heavens n.", and a
        // verb's parsing code stands between its number and the punctuation.
        out << tagged + after;
    }
    return out.join(u' ');
}

TTagged Tag(const QString &kjvSource, const TKeep &keep)
{
    TTagged tagged;
    // One slot more than there are verses, so that an absolute verse number is the index without
    // subtracting 1.
    tagged.Numbers = TVerseNumbers(TotalVerses + 1);
    const QDir source(kjvSource);
    for (const QString &book : source.entryList(QDir::Files)) {
        if (book.contains(u'.'))
            continue;
        QFile file(source.filePath(book));
        if (!file.open(QIODevice::ReadOnly)) {
            tagged.Error = "Unable to read " + file.fileName();
            return tagged;
        }
        QStringList lines;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const QString text = line.trimmed();
            const qsizetype blank = text.indexOf(u' ');
            const qsizetype colon = text.indexOf(u':');
            // A verse line needs its colon before the first blank, as in "1:1 In the beginning"
            // (colon at 1, blank at 3). Blank lines and a reference without text are passed over.
            if (blank < 0 || colon < 0 || colon > blank)
                continue;
            if (keep && !keep(book, text.left(colon).toInt()))
                continue;
            const int verse = CCAT::VerseNumberOf(book + u' ' + text.left(blank));
            // An unknown reference ends the whole run. Books already tagged stay in the result, so
            // a caller has to look at Error, not at whether Books is empty.
            if (verse < 1) {
                tagged.Error = "No verse " + book + u' ' + text.left(blank);
                return tagged;
            }
            lines << text.left(blank) + u' ' + TagVerse(text.mid(blank + 1), verse >= FirstNewTestamentVerse, tagged.Numbers[verse]);
        }
        if (!lines.isEmpty())
            tagged.Books[book] = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
    // Also reached when the folder does not exist, or when keep refused every chapter.
    if (tagged.Books.isEmpty())
        tagged.Error = "No book in " + kjvSource;
    return tagged;
}

QMap<int, QStringList> ConcordanceEntries(const TVerseNumbers &numbers)
{
    // number -> parsing (0: none) -> verses, in verse order
    QMap<int, QMap<int, QList<int>>> hebrew, greek;
    QMap<int, QString> names;
    QMap<int, QStringList> entries;
    for (int verse = 1; verse < numbers.size(); ++verse) {
        const bool nt = verse >= FirstNewTestamentVerse;
        const TNumbers &list = numbers[verse];
        for (int k = 0; k < list.size(); ++k) {
            // A parsing code makes no entry of its own; it is read together with the number before
            // it.
            if (CheckStrongsNumber::IsVerbParsingCode(list[k], nt))
                continue;
            // For the list {n, p, m}, with p a parsing code, n is filed under p and m under 0.
            const int parsing = k + 1 < list.size() && CheckStrongsNumber::IsVerbParsingCode(list[k + 1], nt) ? list[k + 1] : 0;
            QList<int> &verses = (nt ? greek : hebrew)[list[k]][parsing];
            if (verses.isEmpty() || verses.last() != verse)
                verses << verse;
        }
    }
    // Turns the codes back into names through the same call ParsingOf used, so the section
    // headings match the tags.
    for (const TParsing &p : Parsings)
        names[CheckStrongsNumber::GetVerbParsing(QLatin1String(p.Name))] = QLatin1String(p.Name);
    // Starts a new "#" line at a change of book or after twelve references. Later references drop
    // the book: "#Ge 1:1; 1:3; 2:4".
    const auto referenceLines = [](const QList<int> &verses) {
        QStringList lines;
        QString book, line;
        int onLine = 0;
        for (int verse : verses) {
            const QString reference = CCAT::ReferenceOfVerse(verse);
            const qsizetype blank = reference.lastIndexOf(u' ');
            const QString thisBook = reference.left(blank);
            if (thisBook != book || onLine == 12) {
                if (!line.isEmpty())
                    lines << line;
                line = u'#' + reference;
                book = thisBook;
                onLine = 1;
            } else {
                line += QStringLiteral("; ") + reference.mid(blank + 1);
                ++onLine;
            }
        }
        if (!line.isEmpty())
            lines << line;
        return lines;
    };
    // Every number has its entry, as in the printed concordance; a number no
    // verse of this text carries gets a comment line only.
    for (int n = 1; n <= CCAT::MaxHebrewStrongs; ++n)
        if (!hebrew.contains(n))
            entries[20000 + n] = {QString::number(n) + QStringLiteral(" Hebrew word"), QStringLiteral("** not in this text")};
    for (int n = 1; n <= 5624; ++n)
        if (!greek.contains(n) && n != 2717 && (n < 3203 || n > 3302))
            entries[10000 + n] = {QStringLiteral("** not in this text")};
    for (auto it = hebrew.constBegin(); it != hebrew.constEnd(); ++it) {
        QStringList lines{QString::number(it.key()) + QStringLiteral(" Hebrew word")};
        // Verses without a parsing must come before the first "* " heading, or they would read as
        // part of that section.
        lines << referenceLines(it.value().value(0));
        for (auto section = it.value().constBegin(); section != it.value().constEnd(); ++section)
            if (section.key() != 0)
                lines << QStringLiteral("* ") + names.value(section.key()) << referenceLines(section.value());
        entries[20000 + it.key()] = lines;
    }
    // Section 0 is enough here, because ParsingOf gives New Testament words no code.
    for (auto it = greek.constBegin(); it != greek.constEnd(); ++it)
        entries[10000 + it.key()] = referenceLines(it.value().value(0));
    return entries;
}

bool WriteEntries(TNoteType type, TNotePtr notePtr, const QMap<int, QStringList> &entries, QString *error)
{
    // One batch: the files reach the disk together at its commit, not one
    // flush (and one wait for the disk) per file the buffer leaves.
    DLLNotes::TNoteWriteBatch batch;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        TStringList lines;
        lines.SetLines(it.value());
        if (!DLLNotes::NoteTextWrite(type, notePtr, it.key(), lines, QStringLiteral("2026/12/16 09:00"), false, false)) {
            if (error)
                *error = "The note writer refused entry " + QString::number(it.key());
            return false;
        }
    }
    // The last entries may still be in the writer's buffer, so it is flushed before the batch is
    // committed.
    if (!DLLNotes::NoteTextFlushNoteBuffer()) {
        if (error)
            *error = QStringLiteral("The note writer did not save the last entries");
        return false;
    }
    if (!batch.Commit()) {
        if (error)
            *error = QStringLiteral("The note writer did not put the entries on the disk");
        return false;
    }
    return true;
}

QString Compile(const QString &name, const TTagged &tagged, QString *error)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(DefText().toUtf8());
    // QMap runs in key order, so the same books give the same hash however they were inserted.
    for (auto it = tagged.Books.constBegin(); it != tagged.Books.constEnd(); ++it)
        hash.addData(it.key().toUtf8() + '\n' + it.value().toUtf8());
    const QString fixtures = KjvModule::BuildTree() + "/fixtures/";
    const QString build = "tagged-" + name + u'-' + QString::fromLatin1(hash.result().toHex().left(10)) + u'-' + LibraryStamp();
    const QString ready = fixtures + build + "/";
    // Version.Ext marks a finished module; a folder without it is not reused.
    if (QFileInfo::exists(ready + "module/Version.Ext"))
        return ready + "module/";
    // Fixtures of this name from an earlier text or compiler go.
    for (const QString &old : QDir(fixtures).entryList({"tagged-" + name + "-*"}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (!old.contains(QLatin1String(".part")))
            QDir(fixtures + old).removeRecursively();
    // Compiling happens in a folder named for this process, so test programs running at once do
    // not write into each other's files, and the final name appears only after a successful
    // compile.
    const QString part = fixtures + build + ".part" + QString::number(QCoreApplication::applicationPid()) + "/";
    QDir(part).removeRecursively();
    KjvModule::TCompileOptions options;
    options.WorkFolder = part + "user/";
    const KjvModule::TCompileResult result =
        KjvModule::CompileSource(QStringLiteral("KJV"), DefText(), tagged.Books, part + "source/", part + "module/", options);
    if (!result.Ok) {
        if (error)
            *error = "The tagged Bible did not compile: " + result.Error;
        QDir(part).removeRecursively();
        return QString();
    }
    // The rename fails if another process has put the same build in place first. This copy is then
    // dropped, and the check below accepts the other one.
    if (!QDir().rename(part, ready))
        QDir(part).removeRecursively();
    if (!QFileInfo::exists(ready + "module/Version.Ext")) {
        if (error)
            *error = "The tagged Bible could not be put in place at " + ready;
        return QString();
    }
    return ready + "module/";
}

} // namespace TaggedBible
