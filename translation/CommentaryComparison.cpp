/*
 * Reduces two note exports to lists of text keys and merges the lists, so that comparing two
 * commentaries becomes comparing sorted strings. CompareEnglishAndSpanishRADU drives it: it loads
 * both exports, has ExtractHeaders build the keys, closes both lists with EndKey and saves what
 * CompareKeys finds. The merge goes by string order alone, so both key lists must ascend, which is
 * what the verse number at the front of a key is for.
 */
#include "translation/CommentaryComparison.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysFiles.h"
#include "engine/DLLCalls.h"

#include <QDir>
#include <QFileInfo>

namespace Spanish {

namespace {

const QString ItalicsCode = QStringLiteral("\\@");

// The verse number of a reference ("John 3:16") in the default Bible's
// numbering; 0 when it names no verse.
int VerseOfReference(const QString &Reference)
{
    return qMax(0, DLLCalls::ReferencePassageToVerseNumber(VSN, 0, Reference));
}

// Puts the count into the newest key, behind its five verse digits: "00123 John 3:16" with 2 codes
// becomes "00123-2 John 3:16". A count of 0 leaves the key as it is, and codes before the first
// note find no key and are dropped.
void AttachCount(TStringList &Keys, int Count)
{
    if (Count <= 0 || Keys.IsEmpty())
        return;
    const int last = Keys.Count() - 1;
    QString key = Keys[last];
    key.insert(5, QLatin1Char('-') + QString::number(Count));
    Keys.Put(last, key);
}

} // namespace

QString CommentaryComparisonFolder()
{
    QString folder = QDir::fromNativeSeparators(
        Services::ShellQueries.IniRegistryRead(CommentaryComparisonFolderKey).trimmed());
    // An empty setting stays empty: with a "/" added it would pass the caller's test and point at
    // the root folder.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString StrMin(const QString &A, const QString &B) { return QString::compare(A, B) <= 0 ? A : B; }

void ExtractHeaders(const TStringList &ExportLines, TStringList &Keys)
{
    int count = 0;
    for (int i = 0; i < ExportLines.Count(); ++i) {
        const QString &line = ExportLines[i];
        count += int(line.count(ItalicsCode));
        if (DllMisc::Token(line, 1) != QLatin1String("$$$"))
            continue;
        // A note's codes are all counted only when the next header appears, so the count goes to
        // the key added last; the call after the loop serves the final note.
        AttachCount(Keys, count);
        const QString reference = DllMisc::Token(line, 2) + QLatin1Char(' ') + DllMisc::Token(line, 3);
        Keys.Add(DllMisc::FmtDec(VerseOfReference(reference)) + QLatin1Char(' ') + reference);
        count = 0;
    }
    AttachCount(Keys, count);
}

void CompareKeys(const TStringList &English, const TStringList &Spanish, TStringList &Result)
{
    int e = 0;
    int s = 0;
    auto at = [](const TStringList &Keys, int i) { return i < Keys.Count() ? Keys[i] : EndKey; };
    QString m = StrMin(at(English, e), at(Spanish, s));
    while (m != EndKey) {
        // The smaller key m is missing from the list whose current key is greater. With English 1,
        // 3 and Spanish 1, 2, key 1 advances both lists, 2 is listed as "Spanish+", 3 as
        // "English+", and then both stand at EndKey and the loop ends. A note whose counts differ
        // has two different keys and so gets a line for each side.
        if (QString::compare(m, at(English, e)) < 0) {
            Result.Add(QStringLiteral("Spanish+ ") + at(Spanish, s));
            ++s;
        } else if (QString::compare(m, at(Spanish, s)) < 0) {
            Result.Add(QStringLiteral("English+ ") + at(English, e));
            ++e;
        }
        if (at(English, e) == m)
            ++e;
        if (at(Spanish, s) == m)
            ++s;
        m = StrMin(at(English, e), at(Spanish, s));
    }
}

bool CompareEnglishAndSpanishRADU()
{
    const QString folder = CommentaryComparisonFolder();
    if (folder.isEmpty()) {
        IOLib::SignalContinue(QStringLiteral("Spanish.CompareEnglishAndSpanishRADU: the comparison folder is not set (") +
                              CommentaryComparisonFolderKey + QStringLiteral(")."));
        return false;
    }
    TStringList english;
    TStringList spanish;
    // A missing export is not an empty commentary: comparing against it
    // would list every note of the other.
    for (const auto &[lines, name] : {std::pair<TStringList *, QString>{&english, EnglishCommentaryExport},
                                      {&spanish, SpanishCommentaryExport}})
        if (!StrngLst::LoadFromFile(*lines, folder + name, false)) {
            IOLib::SignalContinue(QStringLiteral("Spanish.CompareEnglishAndSpanishRADU: File not found: <") + folder +
                                  name + QLatin1Char('>'));
            return false;
        }
    TStringList englishKeys;
    TStringList spanishKeys;
    ExtractHeaders(english, englishKeys);
    ExtractHeaders(spanish, spanishKeys);
    englishKeys.Add(EndKey);
    spanishKeys.Add(EndKey);
    TStringList result;
    CompareKeys(englishKeys, spanishKeys, result);
    if (!StrngLst::SaveToFile(result, folder + QStringLiteral("Errors.Txt"), false)) {
        IOLib::SignalContinue(QStringLiteral("Spanish.CompareEnglishAndSpanishRADU: Unable to save <") + folder +
                              QStringLiteral("Errors.Txt>"));
        return false;
    }
    return true;
}

void ConvertRADUSpanish() { CompareEnglishAndSpanishRADU(); }

} // namespace Spanish
