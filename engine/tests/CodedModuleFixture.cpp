/*
 * Turns a list of verse items into the files of a small module. The distinct words are sorted
 * first, since a word's place in that list fixes its code, and the Strong's numbers start right
 * above the last word. Write then encodes the verses, collecting text offsets and the verses of
 * each word on the way, and saves only after everything has been encoded. Word order, codes and
 * occurrence lists must all come from the same word list.
 */
#include "CodedModuleFixture.h"

#include "ModuleFixture.h"

#include "engine/BibleDat.h"
#include "engine/DLLVrsn.h"

#include <QDir>
#include <QMap>

#include <algorithm>

using namespace ModuleLayout;

namespace CodedModuleFixture {

namespace {

// A lone "@" is too short to be a code and counts as a word, which also makes reading item[1] safe
// elsewhere.
bool IsCode(const QString &item) { return item.startsWith(u'@') && item.size() >= 2; }

// Takes in all verses of the source, even those past TotalVerses, so a word may end up without an
// occurrence.
QStringList WordsOf(const TSource &source)
{
    QStringList words;
    for (const QStringList &verse : source.Verses)
        for (const QString &item : verse)
            if (!IsCode(item))
                words.append(item);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    // As the compiler orders them: by the form a search compares them in.
    if (!source.CaseSensitive)
        std::stable_sort(words.begin(), words.end(), [](const QString &a, const QString &b) {
            // Words with equal search forms compare as equal, and the stable sort keeps them in
            // the plain order of the first sort, so codes come out the same on every run.
            return QString::compare(DLLVrsn::SearchForm(a), DLLVrsn::SearchForm(b)) < 0;
        });
    return words;
}

qint32 CodeOf(const QString &item, const QStringList &words, qint32 strongsBase)
{
    // The first word gets 257, the second 258. The match is exact, so spellings that differ in
    // case have codes of their own.
    if (!IsCode(item))
        return qint32(257 + words.indexOf(item));
    // With ten words the base is 267, so "@S430" becomes 697.
    if (item[1] == u'S')
        return strongsBase + item.mid(2).toInt();
    if (item[1] == u'H')
        return item.mid(2).toInt();
    return item.mid(1).toInt();
}

TDBControl MakeVersion(const TSource &source, int totalVerses, qint32 strongsBase)
{
    TDBControl v;
    v.SetVersionNumber(8);
    v.SetModuleCode(source.ModuleCode);
    v.SetModuleAbr(source.Abbreviation);
    v.SetModuleTitle(source.Abbreviation + QStringLiteral(" coded module"));
    v.SetModuleCompileDate(QStringLiteral("20240131"));
    v.SetTotalBooks(66);
    v.SetTotalChapters(1189);
    v.SetTotalVerses(totalVerses);
    v.SetFirstNTVerseBase(source.FirstNTVerse);
    v.SetHotTokensBase(5);
    v.SetCompileToolsVersion(1);
    v.SetCaseSensitiveSearchesFlg(source.CaseSensitive);
    v.SetWindowsAnsiCharSet(true);
    v.SetUnicodeTokens(true);
    v.SetStrongsNumbersFlg(source.Strongs);
    v.SetStrongsBase(source.Strongs ? strongsBase : 0);
    for (int i = 0; i < source.HotTokens.size(); ++i) {
        v.SetHotTokens(5 + i, source.HotTokens[i]);
        // Slots count from the hot-token base of 5. The case flag is set when the token's first
        // character isn't a lower-case letter, and stays off for an empty token.
        v.SetHotTokensCase(5 + i, !source.HotTokens[i].isEmpty() && !source.HotTokens[i][0].isLower());
    }
    v.VersionInit();
    v.FVersionExt.Books.clear();
    v.FVersionExt.BookAbr.clear();
    v.VersionOptimizeStructures();
    // Runs last so that the caller's changes stand over all the values set above.
    if (source.Adjust)
        source.Adjust(v);
    return v;
}

} // namespace

qint32 StrongsBaseFor(int wordCount) { return 257 + wordCount; }

bool Write(const TSource &source, const QString &folder, QString &why)
{
    QDir().mkpath(folder);
    const QStringList words = WordsOf(source);
    const qint32 strongsBase = StrongsBaseFor(int(words.size()));
    const int totalVerses = source.TotalVerses ? source.TotalVerses : int(source.Verses.size());

    QByteArray text;
    // Starts with 0 and gains the end of each verse, giving one entry more than there are verses.
    // An empty verse repeats the previous offset.
    QList<quint32> textOffsets{0};
    QList<QList<qint32>> occurrences(words.size());
    for (int v = 0; v < totalVerses; ++v) {
        const QStringList verse = v < source.Verses.size() ? source.Verses[v] : QStringList();
        for (const QString &item : verse) {
            const qint32 code = CodeOf(item, words, strongsBase);
            if (!IsCode(item)) {
                QList<qint32> &list = occurrences[words.indexOf(item)];
                // Verses are visited in ascending order, so looking at the last entry is enough to
                // keep duplicates out: a word twice in verse 1 and once in verse 3 gets 1, 3.
                if (list.isEmpty() || list.last() != v + 1)
                    list.append(v + 1);
            }
            if (!AppendTextCode(text, quint32(code), TCodeWidth::Normal, why))
                return false;
        }
        textOffsets.append(quint32(text.size()));
    }
    QByteArray textIndex;
    if (!PackOffsetList(textOffsets, SmallestPacking(textOffsets, true), textIndex, why))
        return false;

    // A word of the verses past TotalVerses still needs a list.
    for (QList<qint32> &list : occurrences)
        if (list.isEmpty())
            list = {1};
    ModuleFixture::TWordFiles wordFiles;
    if (!ModuleFixture::EncodeWordFiles(words, true, occurrences, qint32(totalVerses), wordFiles, why))
        return false;

    TDBControl version = MakeVersion(source, totalVerses, strongsBase);
    // The folder receives files only from here on. If the save after this one fails, the version
    // record has already been written.
    if (!version.VersionSave(folder)) {
        why = QStringLiteral("cannot save the version record");
        return false;
    }
    return ModuleFixture::SaveModuleFiles(folder, text, textIndex, wordFiles, why);
}

} // namespace CodedModuleFixture
