// The language tools' checks of lexicon sources (langtools/). KYV_FUZZ_FILE
// says which:
//   "check_bdb"  the input cut at a line "=====" into verse notes of the
//                literal translation (line N the note of verse N) and entries
//                of the Hebrew lexicon (line N the entry of number N); the
//                Strong's numbers of each literal line and the verses of each
//                entry are read as the cross-check reads them, and the two
//                compared. Every number read lies in 1..8674, every verse of
//                an entry is a verse, and a list without its duplicates holds
//                each verse once, in order;
//   "dict_spa"   the input cut at a line "=====" into a dictionary entry and
//                the dictionary's entry words (one a line); the entry's links
//                are checked as the Spanish dictionary's check does: each
//                reported word is a link word the dictionary lacks.
#include "langtools/CheckBDB.h"
#include "langtools/CheckGK.h"
#include "langtools/DictSpa.h"
#include "fuzz/FuzzSupport.h"

#include <QSet>

#include <algorithm>

namespace {

const QString Kind = QStringLiteral(KYV_FUZZ_FILE);

void CrossCheck(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = Fuzz::Parts(data, size, 2);
    const QStringList verses = Fuzz::Lines(parts[0]);
    const QStringList entries = Fuzz::Lines(parts[1]);
    // The lists reach as far as the entries given (and at least a little
    // further): a small input needs no list for every number.
    QList<QList<int>> numbers;
    const int reach = int(std::min<qsizetype>(std::max<qsizetype>(entries.size(), 64), CheckBDB::HebrewNumbers));
    int last = int(std::min<qsizetype>(entries.size(), CheckBDB::HebrewNumbers));
    for (int verse = 1; verse <= verses.size() && verse <= CheckBDB::LastOTVerse; ++verse) {
        numbers << CheckBDB::StrongsOfLiteralLine(verses[verse - 1]);
        for (const int number : numbers.last()) {
            if (number < 1 || number > CheckBDB::HebrewNumbers)
                Fuzz::Fail("a Strong's number out of range", verses[verse - 1]);
            last = std::max(last, std::min(number, reach));
        }
    }
    CheckBDB::TNumberVerses literal(last + 1, TVerseListArray{0});
    CheckBDB::TNumberVerses lexicon(last + 1, TVerseListArray{0});
    for (int verse = 1; verse <= numbers.size(); ++verse)
        for (const int number : numbers[verse - 1])
            if (number <= last)
                literal[number] << verse;
    for (TVerseListArray &list : literal)
        list[0] = int32_t(list.size()) - 1;
    for (int number = 1; number <= entries.size() && number <= CheckBDB::HebrewNumbers; ++number) {
        TVerseListArray list{0};
        for (const int verse : CheckGK::GetVersesFromNote(entries[number - 1])) {
            if (verse < 1)
                Fuzz::Fail("an entry's verse that is no verse", entries[number - 1]);
            list << verse;
        }
        list[0] = int32_t(list.size()) - 1;
        CheckBDB::DeleteDuplicateVerseListEntries(list);
        if (list.isEmpty() || list[0] != list.size() - 1)
            Fuzz::Fail("a verse list whose count is wrong", entries[number - 1]);
        for (int k = 2; k < list.size(); ++k)
            if (list[k - 1] >= list[k])
                Fuzz::Fail("a verse list out of order or with a duplicate", entries[number - 1]);
        lexicon[number] = list;
    }
    QStringList errors, addendum;
    CheckBDB::CompareAnalyticalWithBDB(literal, lexicon, errors, addendum);
}

void CheckLinks(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = Fuzz::Parts(data, size, 2);
    const QStringList words = Fuzz::Lines(parts[1]);
    const QSet<QString> entries(words.begin(), words.end());
    QStringList report;
    DictSpa::CheckForInvalidHyperLinks(QStringLiteral("Entry"), report, Fuzz::Lines(parts[0]),
                                       [&](const QString &word) { return entries.contains(word); });
    for (const QString &line : report) {
        const QString word = line.mid(6);
        if (!line.startsWith(QLatin1String("Entry ")) || word.isEmpty() || entries.contains(word) ||
            !QString::fromUtf8(parts[0]).contains(word))
            Fuzz::Fail("a reported word that is no missing link", line);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzGuard([&] {
        if (Kind == QLatin1String("check_bdb"))
            CrossCheck(data, size);
        else
            CheckLinks(data, size);
    });
    Fuzz::EndInput();
    return 0;
}
