// The note export text ".Exp": a commentary, or a range of it, as one text
// file in which each note begins with "$$$ " + reference + " " + time stamp.
#include "engine/DLLNotes.h"

#include "core/CommonMarkup.h"
#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/IOLibFolders.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/Strtstat.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"

#include <QFileInfo>

namespace DLLNotes {

namespace {

struct TExpSet {
    TNoteType noteType = ntUndefined;
    TNotePtr notePtr = -1;
    QString controlFolder;
    QString controlFile;
};

bool FindSet(const QString &moduleAbr, TExpSet &set)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || !catalogue->FindModule(moduleAbr))
        return false;
    set.noteType = catalogue->GetModuleNoteType();
    set.notePtr = catalogue->GetModuleNotePtr();
    set.controlFolder = catalogue->GetModuleNoteControlPath();
    set.controlFile = catalogue->GetModuleNoteControlFile(set.noteType);
    catalogue->EndAccess();
    return true;
}

// Notes of Verses First..Last with their separator lines.
void CollectNotes(const QString &moduleAbr, const TExpSet &set, int first, int last, TStringList &result)
{
    TStringList note;
    for (int v = first; v <= last; ++v) {
        QString stamp;
        if (!NoteTextRead(NTS, set.notePtr, v, stamp, note) || note.Count() == 0)
            continue;
        DLLCalls::MdsPtrPush();
        const TDBControl *bible = SelectBible(DefaultBibleAbbr());
        const QString reference = BibleReference(bible ? *bible : StandardBible(), v);
        DLLCalls::MdsPtrPop();
        result.Add(QStringLiteral("$$$ ") + reference + QLatin1Char(' ') + stamp);
        result.AddStrings(note);
        if (IOLib::IsStatusUpdate())
            Strtstat::ProgressFormStatus("Creating " + moduleAbr + "Exp file " + reference, true);
    }
}

} // namespace

bool IsModuleEXPUpdate(const QString &moduleAbr, const QString &expFileName)
{
    TExpSet set;
    if (!FindSet(moduleAbr, set))
        return false;
    if (!WinSys::File_Exists(expFileName))
        return true;
    // Edits still in the note buffer are not in any file yet.
    const TNoteBuffer &buffer = NoteControl();
    if (buffer.ChangedFlg && buffer.NoteType == set.noteType && buffer.NotePtr == set.notePtr)
        return true;
    // The text is stale once the control file or any note file of the set was
    // written after it; a write within the same clock tick counts as after.
    const QDateTime made = QFileInfo(expFileName).lastModified();
    const QString exp = QFileInfo(expFileName).absoluteFilePath();
    for (const QString &file : Common::GetNoteFileNames(moduleAbr)) {
        const QFileInfo info(file);
        if (info.absoluteFilePath() != exp && info.lastModified() >= made)
            return true;
    }
    return false;
}

TStringList *NoteSetToExpFile(const QString &moduleAbr, int firstVerse, int lastVerse)
{
    TStringList *result = StrngLst::TStringListCreate("DLLNotes.NoteSetToExpFile:Result-" + moduleAbr);
    TExpSet set;
    if (!FindSet(moduleAbr, set))
        return result;
    const QString expFile = WinSys::PathCombine(set.controlFolder, moduleAbr + QStringLiteral(".Exp"));
    if (IsModuleEXPUpdate(moduleAbr, expFile)) {
        CollectNotes(moduleAbr, set, firstVerse, lastVerse, *result);
        StrngLst::SaveToFile(*result, expFile, false);
    } else {
        StrngLst::LoadFromFile(*result, expFile);
    }
    return result;
}

bool NoteTextReadFromEXP(const TStringList &expLines, TStringList &noteLines, const QString &key, int &position)
{
    noteLines.Clear();
    if (position < 0)
        position = 0;
    for (int i = position; i < expLines.Count(); ++i) {
        const QString &line = expLines[i];
        if (!Common::IsBatchSeparator(line))
            continue;
        if (DllMisc::Token(line, 2) + QLatin1Char(' ') + DllMisc::Token(line, 3) != key)
            continue;
        int j = i + 1;
        for (; j < expLines.Count() && !Common::IsBatchSeparator(expLines[j]); ++j)
            noteLines.Add(expLines[j]);
        position = j;
        return true;
    }
    return false;
}

} // namespace DLLNotes
