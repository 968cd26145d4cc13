/*
 * Rewrites the straight double quotes of a text module's note files. ConvertToUniocde looks the
 * module up, loads its control file and walks the note files; ConvertNoteFile splits each file's
 * lines with ExtractNote and converts one note at a time. The result goes back to the disk only
 * when it has as many lines as were read and differs from them.
 */
#include "builders/bmascii.h"
#include "builders/ToolModule.h"

#include "compiler/BMToken.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/UniCodeMarkup.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLNotes.h"
#include "notes/Markup.h"
#include "platform/StringList.h"

#include <QFileInfo>

namespace bmascii {

namespace {

void log(const QString &text, TToolsMessageType kind) { SysTool::SysLog(text, kind); }

} // namespace

bool ExtractNote(QStringList &lines, QStringList &note)
{
    note.clear();
    if (lines.isEmpty())
        return false;
    // The search starts at the second line, so the first is taken whether it is a header or not.
    // Each call thus removes at least one line, which ends the loop in ConvertNoteFile.
    qsizetype end = 1;
    while (end < lines.size() && !DLLNotes::IsHeaderLine(lines[end]))
        ++end;
    note = lines.mid(0, end);
    lines.remove(0, end);
    return true;
}

QStringList ConvertNoteFile(const QStringList &lines, bool annotationSet, int &total, QStringList &failed)
{
    QStringList rest = lines;
    // Markup is converted over the whole file before it is split into notes, so a note whose
    // quotes fail still keeps this change.
    if (annotationSet) {
        TStringList markup;
        markup.SetLines(rest);
        Markup::ConvertMarkupToUnicode(markup);
        rest = markup.ToQStringList();
    }
    QStringList output, note;
    while (ExtractNote(rest, note)) {
        TStringList converted;
        converted.SetLines(note);
        int count = 0;
        if (!UniCode::ConvertToUnicodeQuotes(converted, count)) {
            failed << DllMisc::Token(note.first(), 1);
            // The untouched note is put out, not the copy the failed conversion worked on.
            output += note;
            continue;
        }
        // The note is joined into one text for this step and split again at the same line breaks.
        const QStringList text = UniCode::ConvertDittoToUnicode(converted.ToQStringList().join(u'\n')).split(u'\n');
        output += text;
        total += count;
    }
    return output;
}

bool ConvertToUniocde()
{
    if (!IsSysTools())
        return false;
    TSystemTools &runner = *SystemTools;
    log(runner.Caption + " - Started", miStatus);
    ToolModule::TEntry entry;
    if (!ToolModule::Find(runner.Source, entry))
        return false;
    const QString &module = entry.Name;
    const TDataBaseType db = entry.DB;
    const TNoteType noteType = entry.NoteType;
    const TNotePtr notePtr = entry.NotePtr;
    const QString &controlFile = entry.ControlFile;
    if (db != dbText) {
        log("Module not in text format " + module, miError);
        return false;
    }
    const bool annotationSet = Markup::IsSystemMarkup(noteType, notePtr);
    TNoteControl control;
    if (!BibleFil::LoadNotesCtl(controlFile, control)) {
        log("Note Module Control File not found: " + controlFile, miError);
        return false;
    }
    BibleFil::SaveNotesCtl(controlFile, control);

    // The set's folders: the control folder's path less its "00".
    QString base = QFileInfo(controlFile).path();
    base.chop(2);
    int total = 0;
    bool first = true;
    int dirNo = 0;
    QString file;
    while (Common::GetNextFileName(first, Common::NoteFileLetter(noteType) + "?????", file, dirNo, base)) {
        const QString name = QFileInfo(file).fileName();
        SysTool::SysStatus("Converting " + name);
        // Files saved before a cancel stay converted.
        if (runner.CancelFlg)
            break;
        QStringList lines;
        if (!BuildServices::LoadFromFile(lines, file)) {
            log("Unable to read " + file, miError);
            continue;
        }
        QStringList failed;
        const QStringList output = ConvertNoteFile(lines, annotationSet, total, failed);
        for (const QString &header : std::as_const(failed)) {
            const QString text = "Unmatched Double Quotes, convert note manually: " + QFileInfo(file).path() + "/["
                                 + header + "]";
            log(text, miError);
            // The note number is read from the header's first five characters; text that is no
            // number gives 0.
            BMToken::AddEditError(header.left(5).toInt(), 1, text);
        }
        if (output.size() != lines.size()) {
            IOLib::SignalContinue("ConvertToUniocde: Note not updated. Lines dropped in " + file);
            continue;
        }
        if (output != lines && !BuildServices::SaveToFile(output, file))
            log("Unable to save " + file, miError);
    }
    log(runner.Caption + " - Ended. Ascii Double Quotes changed: " + QString::number(total), miStatus);
    return true;
}

void RegisterBuilder()
{
    SysTool::RegisterBuilder(TProgram::pgConvertToUniocde, [](TSystemTools &t) {
        if (!ConvertToUniocde())
            t.CriticalError = true;
    });
}

} // namespace bmascii
