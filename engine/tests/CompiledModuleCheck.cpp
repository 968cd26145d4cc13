/*
 * Checks the module that DLLVrsn::MdsPtr points to in two passes. The first turns the codes of
 * each verse back into words, compares them with the source verse and returns the code runs; the
 * second inverts those runs into the verses of each word and compares these with the stored
 * occurrence lists. The same module must therefore stay selected across both passes. ReadFil hands
 * its word over through shared state (Kyv.TokenString and CurrentWord), which has to be used
 * before the next word is read.
 */
#include "CompiledModuleCheck.h"
#include "EngineFixture.h"

#include "core/UniCode.h"
#include "engine/DLLVrsn.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

namespace CompiledModuleCheck {

namespace {

// A few failures tell more than thirty thousand.
constexpr int ReportedMismatches = 5;

// Word codes begin at 257, so code 257 is word 0 and code 256 + indexsize is the last word.
bool IsWordCode(qint32 code) { return code > 256 && code <= 256 + DLLVrsn::MdsPtr->Kyv.indexsize; }

QString TextOfCode(qint32 code)
{
    const TDBControl &version = *DLLVrsn::MdsPtr->Version;
    if (code == DLLVrsn::MdsPtr->Kyv.EndOfRecordMark || code < version.HotTokensBase())
        return QString();
    if (code < 128)
        return version.GetHotTokens(code);
    if (!IsWordCode(code))
        return QString();   // a Strong's number
    DLLVrsn::ReadFil(code - 257);
    return DLLVrsn::MdsPtr->Kyv.TokenString;
}

} // namespace

QStringList WordsOf(const QString &text)
{
    QStringList words;
    QString word;
    for (QChar c : text) {
        if (UniCode::IsAlphaNumeric(c)) {
            word += c;
        } else if (!word.isEmpty()) {
            words << UniCode::ToUpper(word);
            word.clear();
        }
    }
    // A text that ends in a letter has no separator after it to store its last word.
    if (!word.isEmpty())
        words << UniCode::ToUpper(word);
    return words;
}

QStringList DecodedWords(const QList<qint32> &codes)
{
    QStringList words;
    for (qint32 code : codes)
        words << WordsOf(TextOfCode(code));
    return words;
}

QList<QList<qint32>> ExpectVersesDecodeTo(const QStringList &verses)
{
    QList<QList<qint32>> runs;
    int mismatches = 0;
    for (int v = 0; v < verses.size(); ++v) {
        runs << TextCodes(v + 1);
        // Joined, since the compiler may cut a word such as "MeribahKadesh" in two.
        const QStringList decoded = DecodedWords(runs.last());
        const QStringList expected = WordsOf(verses[v]);
        // Every differing verse is counted, but messages stop after the fifth; the total is
        // checked after the loop.
        if (decoded.join(QString()) != expected.join(QString()) && ++mismatches <= ReportedMismatches)
            ADD_FAILURE() << "verse " << v + 1 << "\n decoded:  " << decoded.join(' ').toStdString()
                          << "\n expected: " << expected.join(' ').toStdString();
    }
    EXPECT_EQ(mismatches, 0) << "verses whose words differ";
    return runs;
}

void ExpectWordsAndListsRead(const QList<QList<qint32>> &codesOfVerses)
{
    QHash<qint32, QList<qint32>> versesOfCode;
    for (int v = 0; v < codesOfVerses.size(); ++v) {
        const QList<qint32> &codes = codesOfVerses[v];
        // The set drops repeats within a verse, and verses are visited in rising order, so a
        // word's list comes out ascending with each verse once, as the comparison below needs.
        for (qint32 code : QSet<qint32>(codes.begin(), codes.end()))
            if (IsWordCode(code))
                versesOfCode[code] << v + 1;
    }
    int mismatches = 0;
    const qint32 words = DLLVrsn::MdsPtr->Kyv.indexsize;
    for (qint32 i = 0; i < words; ++i) {
        DLLVrsn::ReadFil(i);
        EXPECT_FALSE(DLLVrsn::MdsPtr->Kyv.TokenString.isEmpty()) << "word " << i;
        int error = 0;
        QList<qint32> listed = OccurrenceList(DLLVrsn::CurrentWord.XrefOffset, quint16(DLLVrsn::CurrentWord.XrefLength), error);
        EXPECT_EQ(error, 0) << "word " << i;
        const QList<qint32> used = versesOfCode.value(257 + i);
        // Punctuation has no list, and a word written as a hot token is not in
        // the code runs as a word.
        if (used.isEmpty() || WordsOf(DLLVrsn::MdsPtr->Kyv.TokenString).isEmpty())
            continue;
        // std::unique removes only equal neighbours: 3, 3, 5 becomes 3, 5, while 3, 5, 3 stays as
        // it is and counts as a mismatch.
        listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
        if (listed != used && ++mismatches <= ReportedMismatches)
            ADD_FAILURE() << "word " << i << " " << DLLVrsn::MdsPtr->Kyv.TokenString.toStdString() << ": listed in "
                          << listed.size() << " verses, used in " << used.size();
    }
    EXPECT_EQ(mismatches, 0) << "words whose lists differ from their verses";
}

} // namespace CompiledModuleCheck
