// Note export and import one note per file: the files carry the names the
// engine gives the notes' files, in the chosen folder.
#include "notes/In_Notes.h"

#include "core/IOLibSignal.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysFiles.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"

#include <QFile>
#include <QFileInfo>

namespace In_Notes {

namespace {

void ShowModuleStep(const TNoteTransfer &t, const QString &text)
{
    if (t.Status)
        t.Status(text);
}

// Only the last part of the engine's path is used, so a note's file has the same name in the
// chosen folder.
QString ModuleFileName(const TNoteTransfer &t, int n) { return QFileInfo(DLLCalls::NoteFl(t.NoteType, t.NotePtr, n)).fileName(); }

// Returns how many notes were stored. A number without a file name, a file, readable text or a
// successful write is passed over and the loop goes on.
int ImportNotes(TNoteTransfer &t, int first, int last)
{
    int moved = 0;
    for (int n = first; n <= last; ++n) {
        const QString name = ModuleFileName(t, n);
        if (name.isEmpty())
            continue;
        ShowModuleStep(t, QStringLiteral("Impt ") + name);
        // Plain concatenation: DefaultDirectory has to end with a separator.
        const QString path = t.DefaultDirectory + name;
        if (!QFileInfo(path).isFile())
            continue;
        TStringList lines;
        if (!StrngLst::LoadFromFileExtended(lines, path) ||
            !StrngLst::LoadFromFileCheckForValidUnicodeFormat(lines, path, true))
            continue;
        if (!DLLNotes::NoteTextWrite(t.NoteType, t.NotePtr, n, lines, QString(), t.Append, true))
            continue;
        // A file is marked as done only after its note is written. An older ".$$$" goes first,
        // since QFile::rename does not overwrite. Once renamed, the file is not found by a later
        // import.
        QFile::remove(path + QStringLiteral(".$$$"));
        QFile::rename(path, path + QStringLiteral(".$$$"));
        ++moved;
    }
    return moved;
}

int ExportNotes(TNoteTransfer &t, int first, int last)
{
    int moved = 0;
    for (int n = first; n >= 0 && n <= last;) {
        const QString name = ModuleFileName(t, n);
        ShowModuleStep(t, QStringLiteral("Expt ") + name);
        QString stamp;
        TStringList lines;
        if (!name.isEmpty() && DLLNotes::NoteTextRead(t.NoteType, t.NotePtr, n, stamp, lines) && lines.Count() > 0 &&
            StrngLst::SaveToFile(lines, t.DefaultDirectory + name, true))
            ++moved;
        const int next = DLLCalls::NoteNext(t.NoteType, t.NotePtr, n, 1, true);
        // NoteNext has to move forward; a result at or below n ends the loop, which could
        // otherwise run forever.
        if (next <= n)
            break;
        n = next;
    }
    return moved;
}

} // namespace

bool IN_Module(TNoteTransfer &t, bool Import)
{
    t.ErrorFlg = false;
    int first = 0, last = -1;
    if (DLLCalls::GetRange(t.NoteType, t.NotePtr, t.Range, first, last) != 0) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidModuleRange, t.Range);
        t.ErrorFlg = true;
        return false;
    }
    const int moved = Import ? ImportNotes(t, first, last) : ExportNotes(t, first, last);
    // Nothing moved counts as a failure, but one moved note is enough for success, even when
    // others were passed over.
    if (moved == 0) {
        if (Import)
            Msgs::ErrMsgRtn(Msgs::WarningNoItemsImported, t.DefaultDirectory);
        else
            Msgs::ErrMsgRtn(Msgs::WarningNoItemsExported, t.ModuleAbr);
        t.ErrorFlg = true;
    }
    return moved > 0;
}

} // namespace In_Notes
