/*
 * Repairs known mistranslations by a list of word pairs, estimates what translating a folder
 * costs, and copies the end of the start-up log into a module note. AutoReplaceLoadList fills the
 * shared ReplaceList, which AutoReplace then reads, so the list has to be loaded first; with an
 * empty list the text comes back unchanged. TranslationCost takes its rate from HourlyRateCents
 * and reckons in whole cents until Dollars formats the sum.
 */
#include "translation/LanguageTranslationUtilities.h"

#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"
#include "engine/DLLNotes.h"
#include "translation/LanguageTranslationPublisher.h"
#include "translation/LanguageTranslationTool.h"

#include <QDir>
#include <QFileInfo>

namespace LanguageTranslationTool {

QList<TReplaceList> ReplaceList;

namespace {

// A placeholder is a private-use opener and one private-use character for
// the pair's index: characters that neither a document nor a from word
// holds, so a later pair can never match inside an earlier placeholder.
constexpr char16_t PlaceholderOpen = 0xE000;
constexpr char16_t PlaceholderIndexBase = 0xE100;
// 0xEFFF - 0xE100 is 3839, so the last index is 3838 and its character U+EFFE, still in the
// private-use range. AutoReplace leaves pairs beyond that unapplied.
constexpr int MaxPairs = 0xEFFF - PlaceholderIndexBase;

QString Placeholder(int Index)
{
    return QString(QChar(PlaceholderOpen)) + QChar(char16_t(PlaceholderIndexBase + Index));
}

QString FileInFolder(const QString &Folder, const QString &Name)
{
    return Folder.endsWith(QLatin1Char('/')) ? Folder + Name : Folder + QLatin1Char('/') + Name;
}

} // namespace

// The first empty from token ends the loop, so pairs after it are not read. An empty to token is
// kept and deletes the from word.
QList<TReplaceList> ReplacePairsFromTokens(const QString &Text)
{
    QList<TReplaceList> pairs;
    for (int n = 1;; n += 2) {
        const QString from = DllMisc::Token(Text, n);
        if (from.isEmpty())
            break;
        pairs.append({from, DllMisc::Token(Text, n + 1)});
    }
    return pairs;
}

void AutoReplaceLoadList(const QString &WorkingFolder, const QString &ModuleFolder)
{
    ReplaceList.clear();
    const QString builtIn = Services::ShellQueries.IniRegistryRead(IsClosedCaption() ? ReplacePairsClosedCaptionKey
                                                                                     : ReplacePairsKey);
    ReplaceList.append(ReplacePairsFromTokens(builtIn));
    QString file = FileInFolder(WorkingFolder, QStringLiteral("Replace.Lst"));
    // The module's list stands in only when the working folder has no such file; the two are not
    // merged. An existing file that fails to load leaves just the built-in pairs.
    if (!QFileInfo::exists(file) && !ModuleFolder.isEmpty())
        file = FileInFolder(ModuleFolder, QStringLiteral("Replace.Lst"));
    TStringList lines;
    if (!StrngLst::LoadFromFile(lines, file, false))
        return;
    // One line gives one pair, so tokens after the second are ignored, unlike in the setting,
    // where they run on as further pairs.
    for (int i = 0; i < lines.Count(); ++i) {
        const QString from = DllMisc::Token(lines[i], 1);
        if (!from.isEmpty())
            ReplaceList.append({from, DllMisc::Token(lines[i], 2)});
    }
}

// Works in two passes: matches first become placeholders, and only then are the to words put in.
// With the pairs cat/dog and dog/cat, "cat dog" becomes mark 0, mark 1 and then "dog cat";
// replacing directly would turn both words into "cat". Matching ignores case and also hits inside
// longer words, while the to word goes in exactly as listed.
QString AutoReplace(const QString &Text)
{
    QString text = Text;
    bool placed = false;
    for (int i = 0; i < ReplaceList.size() && i < MaxPairs; ++i) {
        const QString &from = ReplaceList[i].FromWord;
        // An empty from word matches at every position, so the loop below would insert marks
        // without end.
        if (from.isEmpty())
            continue;
        const QString mark = Placeholder(i);
        qsizetype at = text.indexOf(from, 0, Qt::CaseInsensitive);
        while (at >= 0) {
            text.replace(at, from.size(), mark);
            placed = true;
            at = text.indexOf(from, at + mark.size(), Qt::CaseInsensitive);
        }
    }
    if (!placed)
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (text[k] == QChar(PlaceholderOpen) && k + 1 < text.size()) {
            const int index = text[k + 1].unicode() - PlaceholderIndexBase;
            // An opener without a valid index after it is ordinary text and is copied as it
            // stands.
            if (index >= 0 && index < ReplaceList.size()) {
                result += ReplaceList[index].ToWord;
                ++k;
                continue;
            }
        }
        result += text[k];
    }
    return result;
}

int HourlyRateCents()
{
    QString rate = Services::ShellQueries.IniRegistryRead(HourlyRateKey).trimmed();
    if (rate.startsWith(QLatin1Char('$')))
        rate.remove(0, 1);
    bool ok = false;
    const double value = rate.toDouble(&ok);
    // A rate the settings file holds beyond any real one (or "inf", "nan")
    // would overflow the count of cents: the default stands instead.
    constexpr double kMostHourlyRate = 1'000'000;
    // Written as a negated range because "nan" fails both comparisons and so also falls to the
    // default.
    if (!ok || !(value >= 0 && value <= kMostHourlyRate))
        return qRound(DefaultHourlyRate.toDouble() * 100);
    // Rounded, not cut off: 2.3 * 100 comes out just below 230 in floating point and would lose a
    // cent.
    return qRound(value * 100);
}

namespace {

// The cents are padded to two digits, so 205 gives "2.05" and not "2.5". Expects a sum that is not
// negative.
QString Dollars(qint64 Cents)
{
    return QString::number(Cents / 100) + QLatin1Char('.') + QString::number(Cents % 100).rightJustified(2, QLatin1Char('0'));
}

} // namespace

bool TranslationCost(const QString &Folder)
{
    const QDir dir(Folder);
    // The empty name is tested separately because QDir takes it as the current directory, which
    // exists.
    if (Folder.isEmpty() || !dir.exists()) {
        DisplayMessage(QStringLiteral("TLanguageTranslationToolForm.TranslationCost Failed for <") + Folder +
                       QLatin1Char('>'));
        return false;
    }
    qint64 bytes = 0;
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden))
        bytes += file.size();
    const qint64 kilobytes = (bytes + 1023) / 1024;
    // Both divisions round up, at 8000 bytes an hour: 10000 bytes are 10K, then 10240 bytes make 2
    // hours, which cost $4.50 at 225 cents. An empty folder gives 0 hours.
    const qint64 hours = (kilobytes * 1024 + 7999) / 8000;
    const int rate = HourlyRateCents();
    LogMessage(QStringLiteral("Translation Estimated Hours: ") + QString::number(hours));
    LogMessage(QStringLiteral("Translation File Size: ") + QString::number(kilobytes) + QLatin1Char('K'));
    LogMessage(QStringLiteral("Translation Estimated Cost at $") + Dollars(rate) + QStringLiteral(" per hour: $") +
               Dollars(hours * rate));
    return true;
}

bool GetTranslationStartupLog(TNoteType NoteType, TNotePtr NotePtr)
{
    TStringList log;
    if (NotePtr < 0 || !StrngLst::LoadFromFile(log, WinSys::GetStartupLogPath(), false))
        return false;
    // The note keeps the newest lines; the log file is left whole.
    TStringList newest;
    // With 250 lines the copy starts at index 50; with fewer than 200, qMax keeps the start at 0.
    for (int i = qMax(0, log.Count() - StartupLogNoteLines); i < log.Count(); ++i)
        newest.Add(log[i]);
    return DLLNotes::NoteTextWrite(NoteType, NotePtr, StartupLogNote, newest, GetTimeStamp(QString()), false, true);
}

// ReplaceList is all that is kept between calls here; the hourly rate is read afresh each time.
void ResetUtilitiesState() { ReplaceList.clear(); }

} // namespace LanguageTranslationTool
