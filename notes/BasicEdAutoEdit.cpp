/*
 * Treats a text file as a queue of notes to open: AutoErrorEdit takes entries from the front until
 * one is usable and writes the rest back. Progress lives in the file alone, so every call reads it
 * afresh. A missing file and an empty queue mean the same, and a file with nothing left is
 * deleted.
 */
#include "notes/BasicEdAutoEdit.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/StrngLstFiles.h"
#include "platform/StringList.h"

#include <QFile>
#include <QStringList>

namespace BasicEd {

namespace {

const QString AutoEditCaption = QStringLiteral("Auto Edit");
constexpr char16_t SearchMark = 0xFFFF;

// The list's entries without blank lines; false when the file is there but
// cannot be read.
bool LoadEntries(QStringList &Entries)
{
    TStringList file;
    if (!StrngLst::LoadFromFile(file, AutoEditListPath()))
        return false;
    Entries.clear();
    for (const QString &line : file.ToQStringList())
        if (!line.trimmed().isEmpty())
            Entries << line;
    return true;
}

void SaveEntries(const QStringList &Entries)
{
    if (Entries.isEmpty()) {
        QFile::remove(AutoEditListPath());
        return;
    }
    TStringList file;
    file.SetLines(Entries);
    StrngLst::SaveToFile(file, AutoEditListPath(), true);
}

bool IsEndOfAutoEdit(const QString &Entry)
{
    return Entry.trimmed() == EndOfAutoEdit || DllMisc::Token(Entry, 3) == EndOfAutoEdit;
}

} // namespace

QString AutoEditListPath() { return KyvTypes::UDPath + QStringLiteral("AutoEdit.Lst"); }

bool AutoErrorEdit(int EditorNoteLine, TAutoEditEntry &Entry)
{
    // Reset first, so a return of false never hands back values from the caller's previous entry.
    Entry = TAutoEditEntry();
    if (!QFile::exists(AutoEditListPath()))
        return false;
    QStringList entries;
    if (!LoadEntries(entries)) {
        Msgs::MessageBox(QStringLiteral("AutoEdit Aborted. Unable to load file <") + AutoEditListPath() +
                             QLatin1Char('>'),
                         MDialog::mtError, {MDialog::mbOK}, AutoEditCaption);
        // Leaves before SaveEntries, so a list that could not be read is neither overwritten nor
        // deleted.
        return false;
    }
    // Whole lines are compared, so two different messages for the same note line both stay.
    if (EditorNoteLine != VerseListNoteLine)
        entries.removeDuplicates();
    bool found = false;
    while (!entries.isEmpty() && !found) {
        const QString entry = entries.takeFirst();
        if (IsEndOfAutoEdit(entry)) {
            // Whatever follows the end marker is discarded too, and SaveEntries then deletes the
            // file.
            entries.clear();
            break;
        }
        Entry.NoteNmbr = DllMisc::TokenInt(entry, 1);
        Entry.NoteLine = DllMisc::TokenInt(entry, 2);
        Entry.NoteChar = 1;
        // The entry is already off the list, so continue drops it for good; the numbers left in
        // Entry are overwritten by the next entry or reset after the loop.
        if (Entry.NoteNmbr < 0 || Entry.NoteLine < 0) {
            IOLib::SignalContinue(QStringLiteral("TBasicEditor.AutoErrorEdit: Corrupted line in AutoEdit list ignored <") +
                                  entry + QLatin1Char('>'));
            continue;
        }
        found = true;
        const QString text = DllMisc::Token(entry, 3);
        if (entry.contains(QChar(SearchMark))) {
            // The search's text: marked at its start, or (as a verse list
            // writes it) by a token of its own after it.
            Entry.Message = text.startsWith(QChar(SearchMark)) ? text.mid(1) : text;
            Entry.Search = true;
        } else if (Entry.NoteLine != 0) {
            Msgs::MessageBox(text, MDialog::mtError, {MDialog::mbOK}, AutoEditCaption);
        } else {
            Entry.RunCheck = true;
        }
    }
    // Saved even when nothing was found, so that dropped lines do not come back at the next call.
    SaveEntries(entries);
    if (!found)
        Entry = TAutoEditEntry();
    return found;
}

bool IsAutoErrorEdit() { return AutoEditRemaining() > 0; }

// Corrupted lines, repeats and the end marker are counted as well, since only AutoErrorEdit sorts
// them out: a positive count does not promise a usable entry.
int AutoEditRemaining()
{
    if (!QFile::exists(AutoEditListPath()))
        return 0;
    QStringList entries;
    if (!LoadEntries(entries))
        return 0;
    if (entries.isEmpty())
        QFile::remove(AutoEditListPath());
    return int(entries.size());
}

} // namespace BasicEd
