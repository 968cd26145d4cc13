// Saving the editor's text, its changed state, auto save and checkpoints.
#include "notes/ui/BasicEd.h"
#include "notes/ui/BasicEdAnalytical.h"
#include "notes/ui/BasicEdState.h"

#include "core/ParagraphMarker.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/StrngLstHelpers.h"
#include "core/ui/VCL_FM.h"
#include "engine/BibleFil.h"
#include "notes/BasicEdAutoEdit.h"
#include "notes/BasicEdHooks.h"
#include "notes/BasicEdMemoryStick.h"
#include "notes/EditHooks.h"
#include "notes/SermonFormat.h"
#include "search/DictCtl.h"
#include "search/GrkHeb.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/UniCodeMarkup.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "engine/DLLNotes.h"
#include "engine/ModuleBackupDates.h"
#include "notes/ui/MbCntrlMemo.h"
#include "platform/Dialogs.h"
#include "platform/FileApi.h"
#include "platform/FileNameResolver.h"
#include "platform/Messages.h"
#include "platform/StringList.h"
#include "textwin/WindowTimer.h"
#include "textwin/ui/MdiCTL.h"

#include <QPointer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <algorithm>

namespace BasicEd {

namespace {


QStringList EditLines(const QPlainTextEdit *Memo) { return MbCntrl::MemoLines(Memo); }

} // namespace

bool TBasicEditor::IsWorkSpaceChanged() const
{
    const QString text = MwpBox->toPlainText();
    if (text == MemoText)
        return false;
    return UniCode::ExtendedAnsiToUnicode(text) != UniCode::ExtendedAnsiToUnicode(MemoText);
}

void TBasicEditor::ForceSave()
{
    if (!IsWorkSpaceChanged())
        MemoText += QLatin1Char('*');
}

int &SaveStatusFailureCount()
{
    static int failures = 0;
    return failures;
}

std::function<void()> &SaveStateFaultForTesting()
{
    static std::function<void()> fault;
    return fault;
}

void TBasicEditor::TBSaveState(bool State)
{
    if (State == SaveState)
        return;
    if (SaveStateFaultForTesting())
        SaveStateFaultForTesting()();
    TimeStamp.clear();
    SaveState = State;
    ToolButtons[tbSave]->setText(State ? QStringLiteral("S*") : QStringLiteral("S"));
    EnableMainMenuExit();
}

QStringList TBasicEditor::JoinedLines() const
{
    if (MwpBox->toPlainText().isEmpty())
        return QStringList();
    QStringList lines = EditLines(MwpBox);
    LineJoin(lines);
    return lines;
}

namespace {

// A file is replaced whole and its old text kept as ".Bak". Its bytes are
// those a save of the file itself would write: lines read from a file of
// mixed encodings and not changed keep their bytes, and the file keeps its
// byte-order mark, or its lack of one.
bool SaveFileKeepingBackup(const TStringList &Lines, const QString &FileName)
{
    const QString temp = SafeSave::TempNameBeside(FileName);
    const bool rtf = Lines.Count() > 0 && Lines[0] == QLatin1String("{\\rtf\\ansi");
    const bool written = rtf ? StrngLst::SaveToFile(Lines, temp, false)
                             : SafeSave::WriteWholeFile(temp, StrngLst::EncodeLinesKeepingMark(Lines, FileName));
    if (!written) {
        const int failure = Platform::GetLastError();
        QFile::remove(temp);
        Platform::SetLastError(failure);
        return false;
    }
    if (!QFileInfo::exists(FileName))
        return SafeSave::SwapIntoPlace(temp, FileName);
    return SafeSave::SwapIntoPlaceKeepingBackup(temp, FileName);
}

// The one message of a failed save: what was not saved (a note by its name,
// a file by its path), why, and the file.
void ReportSaveFailed(const QString &What, const QString &Path, const QString &Cause)
{
    // The whole text is shown: a long path must not cut off the cause.
    const QString caption = Msgs::GetMessage(Msgs::ErrorNoteSaveFailed);
    QString text = Msgs::GetMessageText() + QStringLiteral(" <<") + What + QStringLiteral(">>");
    if (!Cause.isEmpty())
        text += QLatin1Char('\n') + Cause;
    if (!Path.isEmpty() && Path != What)
        text += QStringLiteral("\n<") + Path + QLatin1Char('>');
    Msgs::MessageBox(text, MDialog::mtError, {MDialog::mbOK}, caption);
}

// Why a file of the editor's own writing was not saved (the file layer's
// error of the failed step).
QString FileSaveCause(const QString &Path) { return StrngLst::SaveFailureCause(Path, Platform::GetLastError()); }

QString ModuleName(TNoteType NoteType, TNotePtr NotePtr)
{
    return BibleFil::BibleCtl ? BibleFil::BibleCtl->Name(NoteType, NotePtr) : QString();
}

} // namespace

// ---------------------------------------------------------------- the file on disk

TBasicEditor::TDiskState TBasicEditor::CurrentDiskState() const
{
    TDiskState state;
    if (StdWS.EditType == etFile)
        state.Path = Platform::ResolveFileName(StdWS.FileName);
    else if (StdWS.NoteNmbr >= 0)
        state.Path = DLLNotes::NotePth(StdWS.NoteType, StdWS.NotePtr,
                                       DLLNotes::NoteMap(StdWS.NoteType, StdWS.NotePtr, StdWS.NoteNmbr));
    if (state.Path.isEmpty())
        return state;
    const QFileInfo info(state.Path);
    state.Exists = info.exists();
    if (state.Exists) {
        state.Modified = info.lastModified();
        state.Size = info.size();
    }
    if (StdWS.EditType == etNoteSet) {
        QString header;
        TStringList lines;
        if (DLLNotes::NoteTextRead(StdWS.NoteType, StdWS.NotePtr, StdWS.NoteNmbr, header, lines))
            state.NoteLines = lines.ToQStringList();
    }
    return state;
}

void TBasicEditor::RememberDiskState() { DiskState = CurrentDiskState(); }

TBasicEditor::TDiskCheck TBasicEditor::CheckDiskBeforeSave(bool Automatic)
{
    TDiskState now = CurrentDiskState();
    if (now.Path.isEmpty() || now == DiskState)
        return dcWrite;
    if (StdWS.EditType == etNoteSet) {
        // The note file holds other notes too, which this program (another
        // editor, a replace) or another one may have changed: the copy in
        // memory is dropped and the file read again, so the save keeps them.
        DLLNotes::NoteTextFlushNoteBufferAndReset();
        now = CurrentDiskState();
        if (now.NoteLines == DiskState.NoteLines ||
            (DiskState.OwnNoteLines && now.NoteLines == *DiskState.OwnNoteLines))
            return dcWrite;
    }
    if (Automatic)
        return dcStop; // the user's next save asks
    // Two questions of two buttons each, as the program's message dialog
    // offers them: keep mine; else reload, or save as.
    const QString name = StdWS.EditType == etFile ? StdWS.FileName : FormTitle;
    Platform::TDialogRequest question;
    question.Type = Platform::TDialogType::Confirmation;
    question.Caption = QStringLiteral("Editor");
    question.Text = name + QStringLiteral(" was changed on disk by another program after it was opened here.\n\n"
                                          "OK: keep mine (save this text over it).\n"
                                          "No: reload the text on disk, or save this text as another file.");
    question.Buttons = Platform::dbOK | Platform::dbNo;
    question.DefaultButton = Platform::dbNo;
    // Each question waits in a loop of its own, in which the main window's
    // close (a logout) may take this editor away: then nothing is written.
    const QPointer<TBasicEditor> alive(this);
    const Platform::TDialogButton keepMine = Platform::Dialogs().Show(question);
    if (!alive)
        return dcStop;
    if (keepMine == Platform::dbOK)
        return dcWrite;
    question.Text = QStringLiteral("Reload ") + name +
                    QStringLiteral(" from disk?\n\n"
                                   "OK: reload (Undo Checkpoint gives this text back).\n"
                                   "No: save this text as another file; nothing is overwritten.");
    const Platform::TDialogButton reload = Platform::Dialogs().Show(question);
    if (!alive)
        return dcStop;
    if (reload == Platform::dbOK)
        ReloadFromDisk();
    else
        PopMenuSaveAsClick();
    return dcStop;
}

void TBasicEditor::ReloadFromDisk()
{
    CheckpointDo(false);
    const bool loaded = LoadText(nullptr);
    RememberDiskState();
    // The text as an opening of the note shows it: Greek and Hebrew in the
    // program's codes, as the file holds them.
    QStringList lines = loaded ? WorkLines : QStringList();
    RemoveSpuriousIndent(lines);
    ReplaceSoftBreakMarkers(lines);
    LineSplit(lines, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
    ReplaceBoxLines(lines, 0, 0);
    WorkLines = MbCntrl::MemoLines(MwpBox);
    MemoText = MwpBox->toPlainText();
    TBSaveState(false);
}

bool TBasicEditor::TBSaveClick(QObject *SaveSender)
{
    if (!IsWorkSpaceChanged()) {
        // The text is the saved one (an undo may have brought it back): the
        // caption says so.
        if (SaveState) {
            const QString stamp = TimeStamp;
            TBSaveState(false);
            TimeStamp = stamp;
        }
        return true;
    }
    // An automatic save never asks (and never overwrites a changed file).
    if (CheckDiskBeforeSave(SaveSender == this) == dcStop)
        return false;
    MbCntrl::TMemoTextPosition position;
    MbCntrl::MemoSavePosition(QStringLiteral("TBasicEditor.TBSaveClick"), MwpBox, position);
    QStringList lines = JoinedLines();
    UniCode::ExtendedAnsiToUnicode(lines);
    // A save the user asked for (the Save button or its key).
    if (SaveSender && SaveSender != this)
        AnalyticalUserSave(*this, lines);
    TStringList saved;
    saved.SetLines(lines);
    if (!KyvTypes::IsHebrewComputer())
        GrkHeb::ConvertUnicodeToKyvGreekHebrew(saved, QStringLiteral("TBasicEditor.TBSaveClick"), true);
    if (saved.Count() > 0 && DictCtl::IsDictionary(saved[0])) {
        // The entry goes back to the internal form; loaded copies are stale.
        DictCtl::ConvertToInternalDictionary(
            saved, StdWS.EditType == etFile ? QString() : ModuleName(StdWS.NoteType, StdWS.NotePtr));
        DictCtl::UnloadDictionaries();
    }
    UniCode::ConvertTablesToInternalFormat(saved);

    bool ok = false;
    if (StdWS.EditType == etFile) {
        const QString path = Platform::ResolveFileName(StdWS.FileName);
        ok = SaveFileKeepingBackup(saved, path);
        // Every failed save is reported, whoever asked for it: the text is
        // not on disk and stays marked changed.
        if (!ok)
            ReportSaveFailed(StdWS.FileName, path, FileSaveCause(path));
    } else {
        // The engine logs its own line of a failure; the message is this one.
        const DLLNotes::TCallerReportsSaveFailure reportedHere;
        const QString stamp = DLLNotes::CreateNoteTimeStamp(QDateTime::currentDateTime());
        ok = DLLNotes::NoteTextWrite(StdWS.NoteType, StdWS.NotePtr, StdWS.NoteNmbr, saved, stamp, false, true);
        // A write that failed stays in the engine's buffer and may reach the
        // disk later: then the file holds this editor's own text.
        QString header;
        TStringList written;
        if (DLLNotes::NoteTextRead(StdWS.NoteType, StdWS.NotePtr, StdWS.NoteNmbr, header, written))
            DiskState.OwnNoteLines = written.ToQStringList();
        if (ok) {
            TimeStamp = stamp;
            ModuleBackupDates::SetBackupDateForNoteSet(StdWS.NoteType, StdWS.NotePtr);
        } else {
            // The note by its name, without the caret's place in the caption.
            const DLLNotes::TNoteSaveFailure &failure = DLLNotes::LastNoteSaveFailure();
            ReportSaveFailed(FormTitle.isEmpty() ? windowTitle() : FormTitle, failure.Path, failure.Cause);
        }
        DLLNotes::NoteTextFlushNoteBuffer();
        if (ok) {
            MemoryStickSave(DLLNotes::NotePth(StdWS.NoteType, StdWS.NotePtr, StdWS.NoteNmbr), saved.ToQStringList());
            // A notes window of the set may show this very note (opened from
            // a passage window or the picker, it is not the caller).
            RefreshNoteWindows(StdWS.NoteType, StdWS.NotePtr);
        }
    }
    if (!ok) {
        TBSaveState(true);
        return false;
    }
    RememberDiskState();
    // The saved text first: the state change asks every editor whether its
    // text is saved. The edit control keeps its text as shown.
    WorkLines = EditLines(MwpBox);
    MemoText = MwpBox->toPlainText();
    const QString stamp = TimeStamp;
    TBSaveState(false);
    TimeStamp = stamp;
    if (MbCntrl::GetSelStart(MwpBox) != position.SelStart)
        MbCntrl::MemoRestorePosition(QStringLiteral("TBasicEditor.TBSaveClick"), MwpBox, position, false);
    // A save the user asked for, or the automatic one, is a point to come
    // back to: Undo to the last checkpoint after more typing gives the saved
    // text back, never the older one the file no longer holds. (The saves
    // of the program's own steps take their checkpoints where they run.)
    if (SaveSender)
        CheckpointDo(false);
    UpdateFormCaptionTimer();
    return true;
}

void TBasicEditor::LineUpdate()
{
    QStringList shown = EditLines(MwpBox);
    const int caret = JoinedOffset(shown, MbCntrl::GetSelStart(MwpBox));
    LineJoin(shown);
    LineSplit(shown, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
    ReplaceBoxLines(shown, SplitOffset(shown, caret), 0);
}

void TBasicEditor::ReplaceBoxLines(const QStringList &Lines, int SelStart, int SelLength)
{
    const QString text = Lines.join(u'\n');
    if (text == MwpBox->toPlainText()) {
        MbCntrl::SetSelection(MwpBox, SelStart, SelLength);
        return;
    }
    const int top = MbCntrl::FirstVisibleRow(MwpBox);
    QTextCursor cursor(MwpBox->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    MbCntrl::SetSelection(MwpBox, SelStart, SelLength);
    MbCntrl::ScrollRowToTop(MwpBox, top);
}

bool TBasicEditor::IsFormatLongLinesOnSave() const
{
    return SenderClassName != QLatin1String("TCompileModule") && SenderClassName != QLatin1String("TDirectoryBackup") &&
           SenderClassName != QLatin1String("TConversionTools");
}

bool TBasicEditor::FormatLongLinesOnSave()
{
    const bool developer = KyvTypes::Userlevel(ulDeveloper);
    if (FirstLongLineOnSave(JoinedLines(), developer) < 0 || !developer)
        return false;
    WinSys::StartupLog(QStringLiteral("TBasicEditor.FormatLongLinesOnSave Long lines reformated"));
    CommandHooks().PopupFormatAllParagraphs(static_cast<QObject *>(this));
    return true;
}

// ---------------------------------------------------------------- Save Exit, Save As

void TBasicEditor::PopupSaveExitClick()
{
    MbCntrl::TMemoTextPosition position;
    MbCntrl::MemoSavePosition(QStringLiteral("TBasicEditor.PopupSaveExitClick"), MwpBox, position);
    MbCntrl::SetSelStart(MwpBox, MbCntrl::GetSelStart(MwpBox));
    RenumberSermonParagraphs();
    if (Hooks().SaveExitAnalyticalCheck(static_cast<QObject *>(this))) {
        // Errors were found and shown: the editor stays open on them.
        LineUpdate();
        return;
    }
    QStringList lines = JoinedLines();
    if (!lines.isEmpty()) {
        TStringList cleaned;
        cleaned.SetLines(lines);
        // The translation workbench's items keep their empty lines.
        if (StdWS.EditType == etFile ||
            !Services::TranslationQueries.IsLanguageTranslationModule(StdWS.NoteType, StdWS.NotePtr))
            StrngLst::DeleteExtraneousLines(cleaned);
        lines = cleaned.ToQStringList();
        UniCode::ExtendedAnsiToUnicode(lines);
        LineSplit(lines, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
        ReplaceBoxLines(lines, std::min(position.SelStart, int(lines.join(QStringLiteral("\r\n")).size())), 0);
    }
    if (!TBSaveClick(nullptr))
        return;
    TAutoEditEntry entry;
    if (AutoErrorEdit(StdWS.NoteLine, entry)) {
        const bool verseList = entry.NoteLine == VerseListNoteLine;
        FormInit(nullptr, StdWS.NoteType, StdWS.NotePtr, entry.NoteNmbr, StdWS.FileName, entry.Message,
                 verseList ? 1 : entry.NoteLine, entry.NoteChar, EditorSource);
        if (verseList) {
            // A verse list's walk keeps its marker and starts each note at the top.
            StdWS.NoteLine = VerseListNoteLine;
            if (entry.Message.isEmpty())
                MbCntrl::SetSelection(MwpBox, 0, 0);
        }
        CheckpointDo(false);
        if (entry.RunCheck)
            Platform::PostWindowMessage(this, WinSys::CM_BasicEditorCheck, 0, 0);
        const bool listEnded = !IsAutoErrorEdit();
        // A commentary search's hits bring the text windows to each note.
        if (StdWS.NoteType == NTS && (entry.Search || listEnded))
            MdiCTL::MdiSync(nullptr, entry.NoteNmbr, true, NTS, StdWS.NotePtr);
        if (listEnded)
            CheckPointMemo.CheckPointsClear();
        return;
    }
    SaveExitFlg = true;
    StopTimers();
    Frame()->close();
}

bool TBasicEditor::RenumberSermonParagraphs()
{
    // A sermon note whose paragraphs carry numbers has them renumbered.
    if (!SermonFormat::IsSpurgeonSermon(StdWS.NoteType, StdWS.NotePtr))
        return false;
    const QStringList lines = JoinedLines();
    if (std::none_of(lines.begin(), lines.end(),
                     [](const QString &line) { return Common::IsParagraphNumber(line); }))
        return false;
    PopupNumberParagraphsClick();
    return true;
}

bool TBasicEditor::PopMenuSaveAsClick(const QString &FileName)
{
    QString target = FileName;
    if (target.isEmpty()) {
        target = QFileInfo(StdWS.FileName).fileName();
        const QPointer<TBasicEditor> alive(this);
        if (!VCL_FM::DialogueSave(this, QStringLiteral("Txt"), EditFileFilter(),
                                  QFileInfo(StdWS.FileName).absolutePath(), QString(), target) ||
            !alive)
            return false;
    }
    TStringList lines;
    lines.SetLines(JoinedLines());
    UniCode::ConvertTablesToInternalFormat(lines);
    if (!SaveFileKeepingBackup(lines, target)) {
        ReportSaveFailed(target, target, FileSaveCause(target));
        return false;
    }
    return true;
}

void TBasicEditor::DiscardChanges()
{
    MemoText = MwpBox->toPlainText();
    TBSaveState(false);
}

void TBasicEditor::SetAutoSaveTimer(int Seconds) { AutoSaveTimer->Restart(Seconds * 1000); }

void TBasicEditor::AutoSaveTimerTimer()
{
    try {
        CheckpointDo(false);
        TBSaveClick(this);
    } catch (const std::exception &) {
        // An automatic save never stops the editor.
    }
    SetAutoSaveTimer(60);
}

void TBasicEditor::UpdateSaveRequiredStatusTimer()
{
    UpdateSaveRequiredStatus->Stop();
    try {
        if (!SaveState && IsWorkSpaceChanged()) {
            TBSaveState(true);
            SaveStatusFailureCount() = 3;
        }
    } catch (const std::exception &) {
        ++SaveStatusFailureCount();
        MemoText = MwpBox->toPlainText();
        return;
    }
    if (SaveStatusFailureCount() > 3) {
        WinSys::StartupLog(
            QStringLiteral("TBasicEditor.UpdateSaveRequiredStatusTimer: Auto save disabled, too many errors!"));
        return;
    }
    UpdateSaveRequiredStatus->Restart(1000);
}

// ---------------------------------------------------------------- checkpoints

void TBasicEditor::CheckpointDo(bool Save)
{
    if (Save)
        TBSaveClick(nullptr);
    // The enabled states of Auto Format, Update Old English and Format All
    // Paragraphs, given back by an undo.
    MbCntrl::CheckPointMemoPush(CheckPointMemo, MwpBox, PopupStates());
    TBCheckpointNumber->setText(QString::number(CheckPointMemo.CheckPointNumber()));
}

void TBasicEditor::CheckpointUnDo()
{
    // A checkpoint of the text as it stands (the automatic save takes one of
    // the text it saves) gives nothing back: the undo goes on to the one
    // before it.
    const QString shown = MwpBox->toPlainText();
    while (CheckPointMemo.CheckPointNumber() > 1 && CheckPointMemo.Entries().last().Text == shown) {
        TCheckPoint same;
        CheckPointMemo.Pop(same);
    }
    QString userData;
    if (MbCntrl::CheckPointMemoPop(CheckPointMemo, MwpBox, userData)) {
        RestorePopupStates(userData);
        TBSaveClick(nullptr);
        if (StdWS.NoteType == GRK || StdWS.NoteType == HEB)
            Platform::PostWindowMessage(this, WinSys::CM_BasicEditorClearSelLength, 0, 0);
    }
    TBCheckpointNumber->setText(QString::number(CheckPointMemo.CheckPointNumber()));
}

void TBasicEditor::TBCheckpointUndoClick(QObject *UndoSender)
{
    if (!UndoSender) {
        Platform::TDialogRequest request;
        request.Kind = Platform::TDialogKind::MessageDialog;
        request.Type = Platform::TDialogType::Confirmation;
        request.Text = ToolButtons[tbCheckpointUndo]->toolTip() + QStringLiteral(" (") +
                       QString::number(CheckPointMemo.CheckPointNumber()) + QLatin1Char(')');
        request.Buttons = Platform::dbOK | Platform::dbNo;
        // The question's own loop may see the editor closed (a logout): the
        // undo, which saves, is then not done.
        const QPointer<TBasicEditor> alive(this);
        if (Platform::Dialogs().Show(request) != Platform::dbOK || !alive)
            return;
    }
    CheckpointUnDo();
}

} // namespace BasicEd
