#include "translation/LanguageTranslationExchange.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/Language.h"
#include "core/Msgs.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "engine/DLLNotes.h"
#include "notes/In_Notes.h"
#include "notes/NoteSetDateStamp.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/GoogleToolKit.h"
#include "translation/LanguageTranslationToolState.h"

#include "engine/BibleFil.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <QFile>
#include <QFileInfo>

namespace LanguageTranslationTool {

namespace {

const QString ExchangeFormUnit = QStringLiteral("TLanguageTranslationToolForm.");
constexpr int LastExchangeNote = 99997;

// "yyyy/mm/dd hh:mm" of a stored or exchanged stamp, "-" read as "/".
QString ExchangeStampText(const QString &Stamp)
{
    QString text = Stamp.trimmed();
    if (text.startsWith(QLatin1Char('<')))
        text = text.mid(1);
    if (text.endsWith(QLatin1Char('>')))
        text.chop(1);
    text.replace(QLatin1Char('-'), QLatin1Char('/'));
    return text.trimmed().left(16);
}

bool ExchangeReadStored(const TLanguageTranslationToolState &State, int Note, TStringList &Lines, QString &Stamp)
{
    QString header;
    Lines.Clear();
    if (State.NotePtr < 0 || !DLLNotes::NoteTextRead(State.NoteType, State.NotePtr, Note, header, Lines))
        return false;
    Stamp = ExchangeStampText(DLLNotes::ExtractNoteTimeStampFromHeader(header).isEmpty()
                          ? header
                          : DLLNotes::ExtractNoteTimeStampFromHeader(header));
    return true;
}

int ExchangeLastItemNote(TLanguageTranslationToolState &State)
{
    if (!State.IsFormItemIndexInitialized())
        State.BuildItemIndex();
    return State.LastNote();
}

} // namespace

bool IsValidExportDate(const QString &Date) { return In_Notes::IsValidDate(Date.trimmed().left(10)); }

QString NormaliseExportDate(const QString &Date)
{
    QString date = Date.trimmed();
    if (date.size() <= 10)
        return date + QStringLiteral(" 00:00");
    QString time = date.mid(10).trimmed();
    if (time.size() == 4)
        time.prepend(QLatin1Char('0'));
    return date.left(10) + QLatin1Char(' ') + time;
}

bool ExportChanges(TLanguageTranslationToolState &State, QString &Date, const QString &FileName,
                   const TProgress &Progress)
{
    if (!IsValidExportDate(Date) || Date.trimmed().size() < 10 || Date.trimmed()[4] != QLatin1Char('/') ||
        Date.trimmed()[7] != QLatin1Char('/')) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidDate, Date);
        return false;
    }
    Date = NormaliseExportDate(Date);
    const int last = ExchangeLastItemNote(State);
    TStringList text, lines;
    bool readFailed = false;
    for (int note = 0; note <= last; ++note) {
        if (IsSkipNote(note))
            continue;
        if (note % 100 == 0 && Progress)
            Progress(QString::number(note + 1) + QLatin1Char('/') + QString::number(last));
        QString stamp;
        if (!ExchangeReadStored(State, note, lines, stamp)) {
            readFailed = true;
            break;
        }
        if (lines.Count() > 0 && Date <= stamp) {
            text.Add(QStringLiteral("$$$ ") + QString::number(note) + QStringLiteral(" <") + stamp +
                     QLatin1Char('>'));
            text.AddStrings(lines);
        } else if (lines.Count() == 0 && note > 15) {
            break;
        }
    }
    bool result = !readFailed;
    if (result) {
        // Saved whole or not at all: the exchange file of the last export
        // stays until the new one is complete.
        if (text.Count() > 0)
            result = StrngLst::SaveToFile(text, FileName, false);
        else
            QFile::remove(FileName);
    }
    if (result) {
        State.BackupReminderIntervalFlg = false;
        State.ChangeFlg = false;
    } else {
        Msgs::ErrMsgRtn(Msgs::ErrorNoteSaveFailed, FileName);
    }
    return result;
}

bool CompareNote(const TStringList &Lines1, const TStringList &Lines2)
{
    if (Lines1.Count() != Lines2.Count())
        return false;
    for (int i = 0; i < Lines1.Count(); ++i)
        if (Lines1[i] != Lines2[i])
            return false;
    return true;
}

bool IsUpdateNote(TLanguageTranslationToolState &State, const TStringList &Lines, int NoteNmbr,
                  const QString &TimeStamp, const TAskReplace &Ask)
{
    TStringList stored;
    QString storedStamp;
    if (!ExchangeReadStored(State, NoteNmbr, stored, storedStamp))
        return true;
    const QString imported = ExchangeStampText(TimeStamp);
    if (NoteNmbr == 5 || storedStamp <= imported)
        return true;
    if (CompareNote(stored, Lines))
        return true;
    StrngLst::SaveToFile(stored, debug::DebugPathAndFileName(QStringLiteral("Old%1.Txt").arg(NoteNmbr)), false);
    StrngLst::SaveToFile(Lines, debug::DebugPathAndFileName(QStringLiteral("New%1.Txt").arg(NoteNmbr)), false);
    const QString text = Language::InstallMessage(37) + QStringLiteral(" <") + State.ModuleAbr + QLatin1Char('-') +
                         NoteDescription(NoteNmbr) + QStringLiteral(" (Update Date:") + imported +
                         QStringLiteral(" <--> File Date:") + storedStamp + QStringLiteral(")>");
    return Ask && Ask(ExchangeFormUnit + QStringLiteral("CmdImportClick"), text);
}

bool ImportChanges(TLanguageTranslationToolState &State, const QString &FileName, const TAskReplace &Ask,
                   const TProgress &Progress)
{
    TStringList lines;
    if (!StrngLst::LoadFromFileExtended(lines, FileName)) {
        // The publisher's file is kept: it may be read on another try.
        Msgs::ErrMsgRtn(Msgs::ErrorNoteSaveFailed, FileName);
        return false;
    }
    const QString defaultStamp = NoteSetDateStamp::GetFileTimeStamp(FileName);
    bool corrupted = false;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString first = DllMisc::Token(lines[i], 1);
        if (!first.contains(QLatin1String("$$$")))
            continue;
        bool numeric = false;
        DllMisc::Token(lines[i], 2).toInt(&numeric);
        if (first != QLatin1String("$$$") || !numeric) {
            IOLib::SignalContinue(ExchangeFormUnit + QStringLiteral("CmdImportClick Export File has corrupted header at location ") +
                                  QString::number(i + 1) + QStringLiteral(" <") + lines[i] +
                                  QStringLiteral(">. Import Aborted."));
            corrupted = true;
        }
    }
    if (corrupted)
        return false;

    TNoteSetDateStamp dates;
    dates.DefaultTimeStamp = defaultStamp;
    bool result = true;
    int note = -1;
    QString stamp;
    TStringList block;
    auto store = [&]() {
        if (note < 0)
            return true;
        if (IsSkipNote(note) || note > LastExchangeNote) {
            LogMessage(QStringLiteral("*** ") + ExchangeFormUnit + QStringLiteral("CmdImportClick block for note ") +
                       QString::number(note) + QStringLiteral(" refused"));
            return true;
        }
        if (!IsUpdateNote(State, block, note, stamp, Ask))
            return true;
        const QString written = stamp.isEmpty() ? ExchangeStampText(defaultStamp) : ExchangeStampText(stamp);
        if (!DLLNotes::NoteTextWrite(State.NoteType, State.NotePtr, note, block, written, false, false)) {
            IOLib::SignalContinue(ExchangeFormUnit + QStringLiteral("CmdImportClick Export File write failed for note ") +
                                  QString::number(note));
            return false;
        }
        dates.AddNoteFileDate(note, written);
        return true;
    };
    for (int i = 0; i < lines.Count() && result; ++i) {
        if (i % 1000 == 0 && Progress)
            Progress(QString::number(i + 1) + QLatin1Char('/') + QString::number(lines.Count()));
        const QString &line = lines[i];
        if (DllMisc::Token(line, 1) == QLatin1String("$$$")) {
            result = store();
            block.Clear();
            stamp = DLLNotes::ExtractNoteTimeStampFromHeader(line);
            bool numeric = false;
            note = DllMisc::Token(line, 2).toInt(&numeric);
            if (!numeric)
                result = false;
        } else {
            block.Add(line);
        }
    }
    if (result) {
        dates.GetNoteSetFileDate(State.ModuleAbr);
        result = store();
    }
    if (!result)
        Msgs::ErrMsgRtn(Msgs::ErrorNoteSaveFailed, FileName);
    DLLNotes::NoteTextFlushNoteBuffer();
    dates.SetNoteSetFileDate();
    return result;
}

// ---- index checks

bool CheckItemIndex(TLanguageTranslationToolState &State, QString &Error)
{
    Error.clear();
    int expected = 1;
    TStringList lines;
    for (int note = FirstItemNote; note <= LastExchangeNote; ++note) {
        if (!State.ReadNote(note, lines) || lines.Count() == 0)
            break;
        const int entry = note - FirstItemNote;
        const int named = entry < ItemIndex.size() ? ItemIndex[entry].ItemNoteNmbr : -1;
        if (named != note) {
            Error = ExchangeFormUnit + QStringLiteral("DumpItemIndex-Invalid index ") + QString::number(note) +
                    QLatin1Char('/') + QString::number(named);
            return false;
        }
        for (int i = 0; i < lines.Count(); ++i) {
            if (DllMisc::Token(lines[i], 1) != QLatin1String("</p>"))
                continue;
            if (DllMisc::TokenInt(lines[i], 2) != expected) {
                Error = ExchangeFormUnit + QStringLiteral("DumpItemIndex-Missing entry: ") + QString::number(note) +
                        QLatin1Char('/') + QString::number(expected) + QLatin1Char('/') + lines[i];
                return false;
            }
            ++expected;
        }
    }
    return true;
}

bool CheckNoteSetIntegrity(TLanguageTranslationToolState &State, QString &Missing)
{
    Missing.clear();
    if (ItemIndex.isEmpty())
        return true;
    const int lastItem = ItemIndex.last().ItemLastEntry;
    QList<bool> seen(qMax(0, lastItem) + 1, false);
    QString rangeErrors;
    int firstOfNote = 1;
    TStringList lines;
    for (const TItemIndex &entry : ItemIndex) {
        if (State.ReadNote(entry.ItemNoteNmbr, lines)) {
            for (int i = 0; i < lines.Count(); ++i) {
                if (!GoogleHTMLTranslateFormatter::IsNewHTMLParagraph(lines[i]))
                    continue;
                const int k = DllMisc::TokenInt(lines[i], 2);
                if (k < firstOfNote || k > entry.ItemLastEntry)
                    rangeErrors += QLatin1Char(' ') + QString::number(entry.ItemNoteNmbr) + QLatin1Char(':') +
                                   QString::number(k);
                if (k >= 1 && k <= lastItem)
                    seen[k] = true;
            }
        }
        firstOfNote = entry.ItemLastEntry + 1;
    }
    for (int k = 1; k <= lastItem; ++k)
        if (!seen[k])
            Missing += QLatin1Char(' ') + QString::number(k);
    if (!rangeErrors.isEmpty())
        Missing += QStringLiteral(" Index Range Errors: ") + rangeErrors;
    return Missing.isEmpty();
}

QStringList CheckIndex(TLanguageTranslationToolState &State, QString &Status)
{
    QStringList box;
    Status = QStringLiteral("Index OK");
    if (!State.IsFormItemIndexInitialized())
        State.BuildItemIndex();
    QString error, missing;
    if (!CheckItemIndex(State, error)) {
        box << error;
        Status = QStringLiteral("Index Errors-1");
    }
    CheckNoteSetIntegrity(State, missing);
    if (!missing.isEmpty()) {
        box << QStringLiteral("Missing Item Numbers:") + missing;
        Status = QStringLiteral("Index Errors-2");
    }
    box << QStringLiteral("Done Check ") + Status;
    return box;
}

bool RestoreModuleNotes(TLanguageTranslationToolState &State, const std::function<void()> &Restore)
{
    QString folder;
    if (const BibleFil::TModuleLookup entry(State.ModuleAbr, BibleFil::TModuleLookup::AnyEntry); entry)
        folder = entry->GetModuleNoteControlPath();
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    // The note files: "t" and digits, the control file "t03000" kept.
    auto notes = [&folder]() {
        QStringList files;
        if (folder.isEmpty())
            return files;
        for (const QString &name : QDir(folder).entryList(QDir::Files)) {
            const bool digits = name.size() > 1 && std::all_of(name.begin() + 1, name.end(), [](QChar c) { return c.isDigit(); });
            if (digits && name[0].toLower() == QLatin1Char('t') && name != QLatin1String("t03000"))
                files << name;
        }
        return files;
    };
    const QString aside = folder.isEmpty() ? QString() : QDir::cleanPath(folder) + QStringLiteral(".aside/");
    QStringList moved;
    if (!aside.isEmpty() && QDir().mkpath(aside))
        for (const QString &name : notes())
            if (QFile::rename(folder + name, aside + name))
                moved << name;
    if (Restore)
        Restore();
    DLLNotes::NoteTextReset();
    const bool restored = !notes().isEmpty();
    for (const QString &name : moved) {
        if (restored)
            QFile::remove(aside + name);
        else
            QFile::rename(aside + name, folder + name);
    }
    if (!aside.isEmpty())
        QDir().rmdir(aside);
    if (!restored && !moved.isEmpty())
        DisplayMessage(QStringLiteral("Module not restored; its notes were kept."));
    return restored;
}

bool CheckNoteSetForUnprocessedItems(TLanguageTranslationToolState &State, const TProgress &Progress)
{
    const int last = ExchangeLastItemNote(State);
    TStringList all, lines;
    for (int note = 0; note <= last; ++note) {
        if (IsSkipNote(note))
            continue;
        if (note % 100 == 0 && Progress)
            Progress(QString::number(note + 1) + QLatin1Char('/') + QString::number(last));
        if (State.ReadNote(note, lines))
            all.AddStrings(lines);
    }
    int count = 0;
    for (int i = 1; i < all.Count(); ++i)
        if (all[i].contains(QLatin1String("???")))
            ++count;
    if (count > 0) {
        LogMessage(QStringLiteral("*** Unprocessed errors in file ") + QString::number(count));
        DisplayMessage(QStringLiteral("Unprocessed errors in file ") + QString::number(count));
    }
    return count > 0;
}

} // namespace LanguageTranslationTool
