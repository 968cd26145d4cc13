// Saving the editor's text, its changed state, auto save and checkpoints.
#include "notes/ui/BasicEd.h"
#include "notes/ui/BasicEdState.h"

#include "core/Msgs.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/UniCodeMarkup.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "engine/DLLNotes.h"
#include "engine/ModuleBackupDates.h"
#include "notes/ui/MbCntrlMemo.h"
#include "platform/Dialogs.h"
#include "platform/FileNameResolver.h"
#include "platform/Messages.h"
#include "platform/StringList.h"
#include "textwin/WindowTimer.h"

#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace BasicEd {

namespace {

// Marking the text changed failed this many times in a row (all editors).
int SaveStatusFailures = 0;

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

void TBasicEditor::TBSaveState(bool State)
{
    if (State == SaveState)
        return;
    TimeStamp.clear();
    SaveState = State;
    ToolButtons[tbSave]->setText(State ? QStringLiteral("S*") : QStringLiteral("S"));
    EnableMainMenuExit();
}

bool TBasicEditor::TBSaveClick(QObject *SaveSender)
{
    if (!IsWorkSpaceChanged())
        return true;
    MbCntrl::TMemoTextPosition position;
    MbCntrl::MemoSavePosition(QStringLiteral("TBasicEditor.TBSaveClick"), MwpBox, position);
    const QString shown = MwpBox->toPlainText();
    QStringList lines = shown.isEmpty() ? QStringList() : EditLines(MwpBox);
    UniCode::ExtendedAnsiToUnicode(lines);
    TStringList saved;
    saved.SetLines(lines);
    UniCode::ConvertTablesToInternalFormat(saved);

    bool ok = false;
    if (StdWS.EditType == etFile) {
        ok = StrngLst::SaveToFile(saved, Platform::ResolveFileName(StdWS.FileName), false);
        // Every failed save is reported, whoever asked for it: the text is
        // not on disk and stays marked changed.
        if (!ok)
            Msgs::ErrMsgRtn(Msgs::ErrorNoteSaveFailed, StdWS.FileName);
    } else {
        const QString stamp = DLLNotes::CreateNoteTimeStamp(QDateTime::currentDateTime());
        ok = DLLNotes::NoteTextWrite(StdWS.NoteType, StdWS.NotePtr, StdWS.NoteNmbr, saved, stamp, false, true);
        if (ok) {
            TimeStamp = stamp;
            ModuleBackupDates::SetBackupDateForNoteSet(StdWS.NoteType, StdWS.NotePtr);
        } else {
            Msgs::ErrMsgRtn(Msgs::ErrorNoteSaveFailed, windowTitle());
        }
    }
    Q_UNUSED(SaveSender);
    if (!ok) {
        TBSaveState(true);
        return false;
    }
    // The saved text first: the state change asks every editor whether its
    // text is saved.
    WorkLines = EditLines(MwpBox);
    MemoText = MwpBox->toPlainText();
    const QString stamp = TimeStamp;
    TBSaveState(false);
    TimeStamp = stamp;
    if (MbCntrl::GetSelStart(MwpBox) != position.SelStart)
        MbCntrl::MemoRestorePosition(QStringLiteral("TBasicEditor.TBSaveClick"), MwpBox, position, false);
    UpdateFormCaptionTimer();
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
            SaveStatusFailures = 3;
        }
    } catch (const std::exception &) {
        ++SaveStatusFailures;
        MemoText = MwpBox->toPlainText();
        return;
    }
    if (SaveStatusFailures > 3) {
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
    // Paragraphs, restored by an undo; those commands are not offered yet.
    MbCntrl::CheckPointMemoPush(CheckPointMemo, MwpBox, QStringLiteral("1 1 1"));
    TBCheckpointNumber->setText(QString::number(CheckPointMemo.CheckPointNumber()));
}

void TBasicEditor::CheckpointUnDo()
{
    QString userData;
    if (MbCntrl::CheckPointMemoPop(CheckPointMemo, MwpBox, userData)) {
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
        if (Platform::Dialogs().Show(request) != Platform::dbOK)
            return;
    }
    CheckpointUnDo();
}

} // namespace BasicEd
