/*
 * Turns a list of verse texts into the files of one module folder that the engine can open. Write
 * drives the work: it splits the verses, orders the distinct words, gives each one a code, then
 * encodes the verse runs along with the occurrence lists that point back to them. Word codes,
 * occurrence lists and stored words are all numbered by that one word order, so it is settled
 * before the first code is given out. A failure returns false, and files saved before it stay in
 * the folder.
 */
#include "ModuleFixture.h"

#include "core/UniCode.h"
#include "engine/BibleDat.h"
#include "engine/TextOpt.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QHash>

#include <algorithm>

using namespace ModuleLayout;

namespace ModuleFixture {

namespace {

// The mark is added after the split because it begins with a blank, which the split would eat.
// From here on it counts as a word like the others: it gets an index entry and an occurrence list,
// and can become a hot token.
QList<QStringList> SplitVerses(const TSource &source)
{
    QList<QStringList> verses;
    for (const QString &verse : source.Verses) {
        QStringList words = verse.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (source.EndOfRecordMark)
            words.append(EndOfRecordToken());
        verses.append(words);
    }
    return verses;
}

// Words by falling frequency, ties in word order.
QStringList ByFrequency(const QStringList &words, const QHash<QString, int> &counts)
{
    QStringList ordered = words;
    // The sort has to be stable: it is what keeps words of equal count in the order they came in.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const QString &a, const QString &b) { return counts.value(a) > counts.value(b); });
    return ordered;
}

TDBControl MakeVersion(const TSource &source, const TWritten &written)
{
    TDBControl v;
    v.SetVersionNumber(source.VersionNumber);
    v.SetModuleCode(source.ModuleCode);
    v.SetModuleAbr(source.Abbreviation);
    v.SetModuleTitle(source.Abbreviation + QStringLiteral(" test module"));
    v.SetModuleCompileDate(QStringLiteral("20240131"));
    v.SetTotalBooks(66);
    v.SetTotalChapters(1189);
    v.SetTotalVerses(qint32(source.Verses.size()));
    v.SetFirstNTVerseBase(23146);
    v.SetHotTokensBase(5);
    v.SetCompileToolsVersion(source.TextIndexLength == 3 ? 0 : 1);
    v.SetCaseSensitiveSearchesFlg(true);
    v.SetWindowsAnsiCharSet(true);
    v.SetUnicodeTokens(source.UnicodeWords);
    v.SetLargeDatabaseFlg(source.Width == TCodeWidth::Large);
    v.SetMediumDataBaseFlg(source.Width == TCodeWidth::Medium);
    // Slot 5 + i must match the code 5 + i that Write gives the same hot token, or the text would
    // read back as other words.
    for (int i = 0; i < written.HotTokens.size(); ++i)
        v.SetHotTokens(5 + i, written.HotTokens[i]);
    v.VersionInit();
    return v;
}

} // namespace

QString EndOfRecordToken() { return QStringLiteral(" +") + QChar(0x1F); }

bool SaveFile(const QString &path, const QByteArray &bytes, QString &why)
{
    if (KyvTest::WriteAll(path, bytes))
        return true;
    why = QStringLiteral("cannot write ") + path;
    return false;
}

bool EncodeWordFiles(const QStringList &storedWords, bool unicodeWords, const QList<QList<qint32>> &lists,
                     qint32 totalVerses, TWordFiles &files, QString &why)
{
    files = {};
    // One offset more than there are lists: each list ends where the next begins, and the last
    // offset closes the last list. Lists of 2 and 3 bytes give 0, 2, 5.
    QList<quint32> xrefOffsets{0};
    for (const QList<qint32> &list : lists) {
        QByteArray bytes;
        if (!EncodeOccurrenceList(list, totalVerses, bytes, why))
            return false;
        files.Xref += bytes;
        xrefOffsets.append(quint32(files.Xref.size()));
    }
    QByteArray xrefPart;
    if (!PackOffsetList(xrefOffsets, SmallestPacking(xrefOffsets, false), xrefPart, why))
        return false;
    TTokenFiles tokens;
    if (!BuildTokenFiles(storedWords, unicodeWords, tokens, why) ||
        !JoinXrefIndex(tokens.TokenIndex, xrefPart, quint32(storedWords.size()), files.WordIndex, why))
        return false;
    files.Tokens = tokens.Tokens;
    return true;
}

bool SaveModuleFiles(const QString &folder, const QByteArray &text, const QByteArray &textIndex,
                     const TWordFiles &words, QString &why)
{
    // Stops at the first file that cannot be written, so why names that file and the later ones
    // are not tried.
    return SaveFile(folder + FileName(ftText), text, why) && SaveFile(folder + FileName(ftTextNdx), textIndex, why) &&
           SaveFile(folder + FileName(ftTokens), words.Tokens, why) && SaveFile(folder + FileName(ftXref), words.Xref, why) &&
           SaveFile(folder + FileName(ftXrefNdx), words.WordIndex, why);
}

bool Write(const TSource &source, const QString &folder, TWritten &written, QString &why)
{
    written = {};
    written.Folder = folder;
    QDir().mkpath(folder);
    // Offsets in 2-byte units need runs of even length. A run of 3 bytes would be counted as 3 / 2
    // = 1 unit, and the next verse would begin inside this one.
    if (source.LargeTextIndex && source.Width != TCodeWidth::Medium) {
        why = QStringLiteral("a 2-byte text index needs runs of 16-bit codes");
        return false;
    }
    const QList<QStringList> verses = SplitVerses(source);
    QHash<QString, int> counts;
    for (const QStringList &verse : verses)
        for (const QString &word : verse)
            ++counts[word];
    QStringList words = counts.keys();
    // The hash hands out its keys in no fixed order. This sort makes the result repeatable, also
    // for words that compare equal in the stable sort below.
    std::sort(words.begin(), words.end());
    // As the compiler orders them: by the text the reader gives back.
    if (!source.UnicodeWords)
        std::stable_sort(words.begin(), words.end(), [](const QString &a, const QString &b) {
            return QString::compare(UniCode::ExtendedAnsiToUnicode(a), UniCode::ExtendedAnsiToUnicode(b)) < 0;
        });
    written.Words = words;
    QHash<QString, int> index;
    for (int i = 0; i < words.size(); ++i)
        index.insert(words[i], i);

    // Hot tokens (at most 9 characters) and the cache words after them.
    QStringList hot, cached;
    // A word of more than 9 characters is passed over by both lists, and a rarer short word takes
    // the place. Words that find the hot list full fall through to the cache list.
    for (const QString &word : ByFrequency(words, counts)) {
        if (hot.size() < source.HotTokens && word.size() <= 9)
            hot.append(word);
        else if (cached.size() < source.CacheWords && word.size() <= 9)
            cached.append(word);
    }
    std::sort(hot.begin(), hot.end());
    written.HotTokens = hot;
    QHash<QString, qint32> codeOf;
    // Each word first gets its index code; the hot words then have theirs replaced. The word at
    // index 10 has code 267, but as the third hot token it ends with code 7.
    for (int i = 0; i < words.size(); ++i)
        codeOf.insert(words[i], 257 + i);
    for (int i = 0; i < hot.size(); ++i)
        codeOf.insert(hot[i], 5 + i);

    // Text.Dat and TextNdx.Dat.
    QByteArray text;
    QList<quint32> textOffsets{0};
    const int unit = source.LargeTextIndex ? 2 : 1;
    QList<QList<qint32>> occurrences(words.size());
    for (int v = 0; v < verses.size(); ++v) {
        QList<qint32> codes;
        for (const QString &word : verses[v]) {
            codes.append(codeOf.value(word));
            QList<qint32> &list = occurrences[index.value(word)];
            // A word used twice in a verse lists that verse once. Verse numbers count from 1 and
            // must rise strictly, since the encoder refuses a repeated number.
            if (list.isEmpty() || list.last() != v + 1)
                list.append(v + 1);
            if (!AppendTextCode(text, quint32(codes.last()), source.Width, why))
                return false;
        }
        written.Codes.append(codes);
        textOffsets.append(quint32(text.size() / unit));
    }
    QByteArray textIndex;
    if (source.TextIndexLength == 3 || source.TextIndexLength == 4) {
        if (!EncodeUnpackedOffsets(textOffsets, source.TextIndexLength, textIndex, why))
            return false;
    } else {
        const int length = source.TextIndexLength ? source.TextIndexLength : SmallestPacking(textOffsets, true);
        if (!PackOffsetList(textOffsets, length, textIndex, why))
            return false;
        // PackOffsetList marks its header as the plain packed form; the first byte is changed so
        // that readers take the offsets as 2-byte units.
        if (source.LargeTextIndex)
            textIndex[0] = char(ifPackedLarge);
    }

    // Xref.Dat, Tokens.Dat and XrefNdx.Dat.
    QStringList stored;
    for (const QString &word : words) {
        QString form = word;
        if (!source.UnicodeWords && !TextToAnsiStored(word, form)) {
            why = QStringLiteral("the word ") + word + QStringLiteral(" is not ANSI");
            return false;
        }
        stored.append(form);
    }
    TWordFiles wordFiles;
    if (!EncodeWordFiles(stored, source.UnicodeWords, occurrences, qint32(verses.size()), wordFiles, why))
        return false;

    // XrefNdxs.Dat: Strong's numbers 1..3 with the lists {1}, {2}, {1, 2}.
    if (source.StrongsIndex) {
        QByteArray &xref = wordFiles.Xref;
        // These lists follow the word lists in Xref.Dat, so their offsets start at its present
        // size and not at 0. The bytes must be added before SaveModuleFiles writes the file below.
        QList<quint32> strongsOffsets{quint32(xref.size())};
        for (const QList<qint32> &list : {QList<qint32>{1}, QList<qint32>{2}, QList<qint32>{1, 2}}) {
            QByteArray bytes;
            if (!EncodeOccurrenceList(list, qint32(verses.size()), bytes, why))
                return false;
            xref += bytes;
            strongsOffsets.append(quint32(xref.size()));
        }
        QByteArray strongsIndex;
        if (!PackOffsetList(strongsOffsets, SmallestPacking(strongsOffsets, true), strongsIndex, why) ||
            !SaveFile(folder + FileName(ftXrefNdxs), strongsIndex, why))
            return false;
    }

    TDBControl version = MakeVersion(source, written);
    if (!version.VersionSave(folder)) {
        why = QStringLiteral("cannot save the version record");
        return false;
    }
    if (!cached.isEmpty()) {
        TTextOpt cache;
        QList<qint32> cacheCodes;
        for (const QString &word : cached)
            cacheCodes.append(codeOf.value(word));
        std::sort(cacheCodes.begin(), cacheCodes.end());
        // Cache words fill the slots from 128 on, and Count is the last slot in use: 4 words take
        // slots 128 to 131, so Count is 131.
        cache.Count = 127 + qint32(cacheCodes.size());
        for (int i = 0; i < cacheCodes.size(); ++i) {
            cache.Key[size_t(128 + i)] = cacheCodes[i];
            // Taking 257 off gives the word index again. This holds because a cached word is never
            // a hot one and so kept its index code.
            cache.Words[size_t(128 + i)] = words[cacheCodes[i] - 257];
            cache.CaseType[size_t(128 + i)] = words[cacheCodes[i] - 257].at(0).isUpper() ? 1 : 0;
        }
        written.CacheCodes = cacheCodes;
        if (!cache.SaveCache(folder)) {
            why = QStringLiteral("cannot save the cache");
            return false;
        }
    }
    return SaveModuleFiles(folder, text, textIndex, wordFiles, why);
}

} // namespace ModuleFixture
