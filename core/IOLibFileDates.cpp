/*
 * Turns last-write times into fixed text forms, compares files by age and builds temporary file
 * names. The text forms for storing and comparing share FormattedLastWrite, which falls back to a
 * row of zeros when there is no usable time. CompareFileAge sets those texts against the packed
 * file ages, and IsFileReplace uses it to decide whether the user must be asked. The temporary
 * names draw on a counter shared by the whole program, which ResetTempFileNameCounter puts back to
 * 0.
 */
#include "core/IOLibFileDates.h"

#include "core/FoundationStandIns.h"
#include "core/Language.h"
#include "core/NeighbourServices.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "core/IOLibSignal.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "platform/DateFormat.h"

namespace IOLib {

namespace {

int g_tempFileCounter = 0;
// Digits only, so in a plain text comparison it sorts before the date of any real year.
const QString kNoDate = QStringLiteral("00000000");

QString FormattedLastWrite(const QString &fileName, const QString &format)
{
    if (fileName.isEmpty())
        return kNoDate;
    const QDateTime when = WinSys::FileLastWriteTime(fileName);
    return when.isValid() ? FormatDateTimeEx(format, when) : kNoDate;
}

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

} // namespace

// The time read is that of the last write, not of creation, here and in the related functions
// below.
QString FileCreationDate(const QString &fileName)
{
    return FormattedLastWrite(fileName, QStringLiteral("yyyymmdd"));
}

QString FileCreationDateEx(const QString &fileName)
{
    return FormattedLastWrite(fileName, QStringLiteral("yyyymmddhhnnss"));
}

QString FileCreationDateNoteSetHeaderTimeStamp(const QString &fileName)
{
    return FormattedLastWrite(fileName, QStringLiteral("yyyy/mm/dd hh:nn"));
}

QString FileCreationDateString(const QString &fileName)
{
    const QDateTime when = fileName.isEmpty() ? QDateTime() : WinSys::FileLastWriteTime(fileName);
    if (!when.isValid())
        return kNoDate;
    const QString month = Platform::LongMonthName(when.date().month());
    // Month names of up to four letters are written whole and without a dot, so the name is joined
    // in front of a format that starts at the day: "June 5, ...". Longer ones use the short form
    // from the format: "Sep. 5, ...".
    if (month.size() < 5)
        return month + FormatDateTimeEx(QStringLiteral(" d, yyyy, hh:nn"), when);
    return FormatDateTimeEx(QStringLiteral("mmm. d, yyyy, hh:nn"), when);
}

QString FileModifiedDate(const QString &fileName, const QString &format)
{
    if (!WinSys::File_Exists(fileName))
        return QString();
    // Converted before formatting, because the text is marked "GMT" whatever the local zone is.
    const QDateTime when = WinSys::FileLastWriteTime(fileName).toUTC();
    QString text = Platform::FormatDateTime(format, when) + QStringLiteral(" GMT");
    text.replace(QLatin1Char('-'), QLatin1Char('/'));
    return text;
}

QString FormatDateTimeEx(const QString &format, const QDateTime &when)
{
    QString text = Platform::FormatDateTime(format, when);
    // The exchange covers the whole result: a dash meant literally in a format that also holds "/"
    // comes out as "/" too.
    if (format.contains(QLatin1Char('/')))
        text.replace(QLatin1Char('-'), QLatin1Char('/'));
    return text;
}

int CompareFileAgeDeprecated(const QString &a, const QString &b)
{
    const quint32 ageA = WinSys::GetFileAge(a);
    const quint32 ageB = WinSys::GetFileAge(b);
    return ageA < ageB ? -1 : (ageA > ageB ? 1 : 0);
}

// The result is in both branches that of the packed ages; the text dates serve as a cross-check,
// and a disagreement is logged. Without withTime the texts hold only the day, so two files written
// on one day at different hours are equal as text but may differ in packed age.
int CompareFileAge(const QString &a, const QString &b, bool withTime)
{
    const QString dateA = withTime ? FileCreationDateEx(a) : FileCreationDate(a);
    const QString dateB = withTime ? FileCreationDateEx(b) : FileCreationDate(b);
    const int byText = Sign(QString::compare(dateA, dateB));
    const int byPacked = CompareFileAgeDeprecated(a, b);
    if (byText == byPacked)
        return byText;
    WinSys::StartupLogWithTime(QStringLiteral("IOLib.CompareFileAge Failed Comparing <") + a + QLatin1Char('/') +
                                dateA + QLatin1Char('>') + QStringLiteral(" with <") + b + QLatin1Char('/') + dateB);
    return byPacked;
}

bool IsFileReplace(const QString &caption, const QString &source, const QString &target)
{
    // The existence test comes first, so no ages are read for a missing target. Equal ages count
    // as replaceable without a question.
    if (!WinSys::File_Exists(target) || CompareFileAge(source, target, true) >= 0)
        return true;
    const QString text = Language::InstallMessage(37) + QStringLiteral(" <") + target + QStringLiteral(" (") +
                         FileCreationDateString(target) + QStringLiteral(" Size: ") +
                         QString::number(WinSys::FileLength(target)) + QLatin1Char('/') +
                         FileCreationDateString(source) + QStringLiteral(" Size: ") +
                         QString::number(WinSys::FileLength(source)) + QStringLiteral(" )>");
    return StandIn::MessageBoxOkCancel(caption, text);
}

// For "/a/b.txt" with run number 2 and the counter at 5 the result is "b.txt-2_5.$$$". A negative
// run number leaves out the "2_" part. The ending is one that IsBackupFileName recognises, so
// copies pass over leftover files.
QString GetTempFileName(const QString &name, const QString &caller)
{
    QString text;
    const int runNumber = Services::ShellQueries.MainWindowRunNumber();
    if (runNumber >= 0)
        text = QString::number(runNumber) + QLatin1Char('_');
    text += QString::number(g_tempFileCounter) + QStringLiteral(".$$$");
    ++g_tempFileCounter;
    if (!name.isEmpty())
        return WinSys::ExtractFileName(name) + QLatin1Char('-') + text;
    // An empty name is reported together with the caller's label, yet the caller still gets a
    // usable name, "2_5.$$$" in the same example.
    IOLib::SignalContinue(WinSys::SysTimeStamp() + QStringLiteral(" IOLib.GetTempFileName; Filename is Nul. Caller ") +
                            caller);
    return text;
}

void ResetTempFileNameCounter() { g_tempFileCounter = 0; }

bool IsBackupFileName(const QString &fileName)
{
    static const char *const kNames[] = {"Thumbs.DB", "Picasa.ini", "Ignore.Lst", "Letters.Lst"};
    static const char *const kExtensions[] = {".Bak", ".UnDo", ".$$$", ".zip", ".xxx", ".yyy", ".zzz"};
    const QString name = WinSys::ExtractFileName(fileName);
    for (const char *skip : kNames)
        if (UniCode::SysSameText(name, QLatin1String(skip)))
            return true;
    // Only the last extension counts, while the first list is held against the whole file name.
    const QString extension = WinSys::ExtractFileExt(name);
    for (const char *skip : kExtensions)
        if (UniCode::SysSameText(extension, QLatin1String(skip)))
            return true;
    return false;
}

// Both kinds of separator are tried because the path is taken as given. The trailing separator is
// part of the test: "/media/x/kyv/win32/a" matches, "/media/x/kyv/win32" does not.
bool IsDVDPath(const QString &path)
{
    return path.contains(QLatin1String("\\kyv\\win32\\"), Qt::CaseInsensitive) ||
           path.contains(QLatin1String("/kyv/win32/"), Qt::CaseInsensitive);
}

bool IsWindowsPrinter(const QString &fileName)
{
    return WinSys::CompareFileName(fileName, QStringLiteral("PRN")) == 0;
}

} // namespace IOLib
