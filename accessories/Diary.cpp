/*
 * Supplies the diary formatters with their settings, today's date, the notes and some text and
 * file helpers. The clock and the note source can each be replaced; while ClockFn is empty the
 * system date is used, and while Installed has no Read the engine's catalogue is used. Settings
 * are read again at each call, so what is kept between calls is the clock, the source and the flag
 * stationsLogged.
 */
#include "accessories/Diary.h"

#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"

#include <QSaveFile>

namespace Diary {

namespace {

// A function-local static is built at its first use, so SetClock also works during static
// start-up.
std::function<QDate()> &ClockFn()
{
    static std::function<QDate()> clock;
    return clock;
}

TDiarySource &Installed()
{
    static TDiarySource source;
    return source;
}

bool stationsLogged = false;

QString Setting(const QString &key)
{
    return Services::ShellQueries.IniRegistryRead(key).trimmed();
}

// Selects the diary in the catalogue for one read; the selection ends at once
// so the reader never holds the catalogue between notes.
bool FindDiary(TNoteType &noteType, TNotePtr &notePtr)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return false;
    const bool found = catalogue->FindModule(QStringLiteral("Diary"));
    noteType = found ? catalogue->GetModuleNoteType() : ntUndefined;
    notePtr = found ? catalogue->GetModuleNotePtr() : TNotePtrNone;
    catalogue->EndAccess();
    return found;
}

const TDiarySource &EngineSource()
{
    static const TDiarySource source{
        [] {
            TNoteType noteType;
            TNotePtr notePtr;
            return FindDiary(noteType, notePtr);
        },
        [](int noteNmbr) {
            TNoteType noteType;
            TNotePtr notePtr;
            QString header;
            TStringList lines;
            // FindDiary must stand first: without a catalogue it returns false and leaves noteType
            // and notePtr unset, and the short circuit then keeps them from NoteTextRead.
            if (!FindDiary(noteType, notePtr) || !DLLNotes::NoteTextRead(noteType, notePtr, noteNmbr, header, lines))
                return QStringList();
            return lines.ToQStringList();
        }};
    return source;
}

std::optional<QDate> ReadDate(const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

QString StationKey(int Number) { return QStringLiteral("DiaryWeatherStation") + QString::number(Number); }

QStringList Stations()
{
    QStringList stations;
    bool any = false;
    for (int n = 1; n <= StationCount; ++n) {
        // Blank names are kept too, so that index n - 1 stays station n.
        stations.append(Setting(StationKey(n)));
        any = any || !stations.last().isEmpty();
    }
    if (!any && !stationsLogged) {
        stationsLogged = true;
        WinSys::StartupLog(QStringLiteral("Weather: no stations set (") + StationKey(1) +
                           QStringLiteral(" ...), so no weather report is recognised"));
    }
    return stations;
}

std::optional<QDate> CountdownStart() { return ReadDate(Setting(QString::fromLatin1(CountdownStartKey))); }

QString PedometerName() { return Setting(QString::fromLatin1(PedometerNameKey)); }

QString PedometerCutOff() { return Setting(QString::fromLatin1(PedometerCutOffKey)); }

QDate Today() { return ClockFn() ? ClockFn()() : QDate::currentDate(); }

void SetClock(std::function<QDate()> Clock) { ClockFn() = std::move(Clock); }

// Read alone decides: a source with Exists but no Read falls back to the engine.
const TDiarySource &Source() { return Installed().Read ? Installed() : EngineSource(); }

void SetSource(TDiarySource Source) { Installed() = std::move(Source); }

QString CutDecimals(double Value, int Decimals)
{
    QString text = QString::number(Value, 'g', 15);
    const qsizetype dot = text.indexOf(u'.');
    // Digits are cut, not rounded: 72.45 with one decimal is 72.4 and with none 72, the point
    // going too.
    if (dot >= 0)
        text.truncate(Decimals == 0 ? dot : dot + 1 + Decimals);
    return text;
}

QString TrimRight(const QString &Text)
{
    qsizetype end = Text.size();
    while (end > 0 && Text.at(end - 1) == u' ')
        --end;
    return Text.left(end);
}

bool SaveLines(const QStringList &Lines, const QString &FileName)
{
    // QSaveFile writes to a temporary file and commit puts it in place of the old one; a failed
    // write makes commit fail too, so one test covers both.
    QSaveFile file(FileName);
    if (file.open(QIODevice::WriteOnly)) {
        QByteArray data;
        for (const QString &line : Lines)
            data += line.toUtf8() + "\r\n";
        file.write(data);
        if (file.commit())
            return true;
    }
    IOLib::SignalContinue(QStringLiteral("Unable to save <") + FileName + QStringLiteral("> ") + file.errorString());
    return false;
}

} // namespace Diary
