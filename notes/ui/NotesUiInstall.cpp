#include "notes/ui/NotesUiInstall.h"

#include "compiler/CompileModule.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/ui/VCL_FM.h"
#include "notes/EditHooks.h"
#include "notes/ui/Annotate.h"
#include "notes/QuietTimeDiary.h"
#include "notes/ui/QTForm.h"
#include "notes/ui/ImportNotes.h"
#include "notes/ui/CreateNotes.h"
#include "notes/BldNotes.h"
#include "shell/DictLib.h"
#include "shell/Startup.h"
#include "shell/Desktop.h"
#include "shell/DesktopFile.h"
#include "shell/ui/ToolsCommands.h"
#include "notes/SermonFormat.h"
#include "notes/SmartMse.h"
#include "search/ui/SearchForm.h"
#include "textwin/ui/PrintJobs.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/BasicEdCustomViewer.h"
#include "notes/ui/BasicEdFindPanels.h"
#include "notes/ui/BasicEdPointerQueries.h"
#include "notes/ui/EditHyperText.h"
#include "engine/DLLVTxt.h"
#include "notes/Spell.h"
#include "notes/ui/SpellCheck.h"
#include "shell/SpellServices.h"
#include "textwin/FloatExt.h"
#include "shell/MdiFormState.h"
#include "shell/ui/LibraryTree.h"
#include "shell/ui/Quorvel.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdiCTL.h"
#include "shell/FrameHooks.h"
#include "shell/ShellCommands.h"
#include "shell/ui/Customise.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/MdicformCommands.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/ui/MdicformToolBar.h"

#include "notes/AutoFormatHooks.h"
#include "notes/BasicEdHooks.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>

namespace Notes {

namespace {

QObject *EditFile(const QString &FileName)
{
    return BasicEd::BasicEditorFormInit(nullptr, ntUndefined, -1, -1, FileName, QString(), 0, 0, esForm);
}

// File > Open User Material > Edit Text File: any text file in the editor,
// starting in the folder last edited from.
void EditTextFileClick()
{
    QWidget *owner = MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
    const QString folder = MdiForm ? MdiForm->DefaultDirectory[ddEditText] : QString();
    QString file;
    if (VCL_FM::DialogueOpen(owner, QStringLiteral("Txt"), BasicEd::EditFileFilter(), folder,
                             Msgs::GetMessage(Msgs::FormEditFile), VCL_FM::ofFileMustExist, file))
        EditFile(file);
}

// A dictionary entry whose index is being checked or sorted is closed in
// the note windows that show it.
void CloseDictionaryWindows(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr)
{
    int cursor = 0;
    TMdiChild *child = nullptr;
    QList<TMdiChild *> showing;
    while (MdiCTL::GetChild(cursor, child))
        if (child->FormId == ctNTS && child->NoteType == NoteType && child->NotePtr == NotePtr
            && child->GetNoteNmbr() == NoteNmbr)
            showing.append(child);
    for (TMdiChild *window : showing)
        window->close();
}

// The note checks ask the editor windows, the dictionary windows and the
// main window's grammar option.
void InstallCheckServices()
{
    EditHooks::THooks &hooks = EditHooks::Hooks();
    hooks.IsBasicEditorActive.Set(&BasicEd::IsBasicEditorActive);
    hooks.CloseDictionaryWindows.Set(&CloseDictionaryWindows);
    auto grammar = [] {
        const auto *state = dynamic_cast<TMdiFormState *>(MdiForm);
        return state && state->PreferencesEnglishGrammarCheck;
    };
    hooks.EnglishGrammarCheck.Set(grammar);
    CompileModule::Hooks().PreferencesEnglishGrammarCheck.Set(grammar);
    LibraryTree::FollowLink.Set([](const QString &link, TNoteType noteType, TNotePtr notePtr) {
        return Editrtns::Edit_HyperText(link, noteType, notePtr, 0, etNoteSet);
    });
}

// The pop-up menu's commands that the keys, the markup buttons and Save
// Exit run; the busy cursor of the auto formatter.
void InstallEditorCommands()
{
    using BasicEd::TBasicEditor;
    BasicEd::TEditorCommandHooks &hooks = BasicEd::CommandHooks();
    const auto editor = [](QObject *Editor) { return qobject_cast<TBasicEditor *>(Editor); };
    hooks.PopupFormat.Set([editor](QObject *Editor) {
        if (TBasicEditor *e = editor(Editor))
            e->PopupFormatClick(false);
    });
    hooks.PopupFormatAllParagraphs.Set([editor](QObject *Editor) {
        if (TBasicEditor *e = editor(Editor))
            e->PopupFormatAllParagraphsClick();
    });
    hooks.TBBackupClick.Set([editor](QObject *Editor) {
        if (TBasicEditor *e = editor(Editor); e && e->StdWS.EditType == etNoteSet)
            e->TBBackupClick();
    });
    hooks.SmartMouseMoveFlg.Set([] {
        const auto *state = dynamic_cast<TMdiFormState *>(MdiForm);
        return state && state->SmartMouseMoveFlg;
    });
    AutoFmt::AutoFormatHooks().BusyCursor.Set([](bool Busy) {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        if (Busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

// The main window's start-up, the desktops and the customisation dialog
// reach the dictionaries; the editor reaches the spelling dialog.
void InstallSpellingServices()
{
    SpellServices::THooks &spelling = SpellServices::Hooks();
    DLLVTxt::Hooks().ReplaceListUS.Set(&Spell::ReplaceListUS);
    spelling.ClearSystemDictionary.Set(&Spell::ClearSystemDictionary);
    spelling.ClearUserDictionary.Set(&Spell::ClearUserDictionary);
    // The editor's Spell Check (Ctrl+L): the dialog when a dictionary is chosen.
    BasicEd::CommandHooks().SpellCheckForm.Set([](QObject *, QStringList &Lines, TNoteType NoteType, TNotePtr NotePtr) {
        if (!Spell::InitialSpell())
            return false;
        SpellCheck::ShowSpellCheck(Lines, NoteType, NotePtr);
        return true;
    });
}

} // namespace

void InstallUiServices()
{
    using namespace BasicEd;
    MdiChildHooks::Display.BasicEditorFormInit.Set(&BasicEditorFormInit);
    Services::NotesEditor.CloseAllBasicEditors.Set(&CloseAllBasicEditors);
    Services::NotesQueries.IsBasicEditorForm.Set(&IsBasicEditorForm);
    Services::NotesQueries.BasicEditorBringToFront.Set(&BasicEditorBringToFront);
    // A search proposal drops a pending smart-mouse move.
    SearchForm::Hooks().SmartMouseClear.Set([] { SmartMse::SmartMouseClear(); });

    // Every window that asks whether copies go to the editor asks the
    // clipboard's one routine.
    Clpbrd::EditorTarget() = {&IsBasicEditorClipboardTarget, &BasicEditorPaste};
    MdicformPopup::Queries.IsNoteConsolidated.Set(&IsNoteConsolidated);

    FrameHooks::THooks &frame = FrameHooks::Hooks();
    frame.EditorHasUnsavedText.Set([] { return !IsBasicEditorDataSaved(); });
    frame.EditorSave.Set(&SaveAllBasicEditors);
    frame.EditorDiscard.Set(&DiscardAllBasicEditors);
    frame.EditorMinimize.Set([] {
        BasicEditorMinimizeRestore(false);
        return IsBasicEditorActive();
    });
    frame.EditorRestore.Set([] {
        BasicEditorMinimizeRestore(true);
        return IsBasicEditorActive();
    });

    // The import dialog's Exit brings the main window's status line up to date.
    TImportNotes::Hooks().StatusUpDt.Set([] {
        if (auto *form = dynamic_cast<TMdiForm *>(MdiForm))
            form->StatusUpDt();
    });

    Customise::Hooks().SetEditorFont.Set(&BasicEditorSetFont);
    Customise::Hooks().SetEditorColour.Set(&BasicEditorSetColor);
    // Listings of the compiler and the converters open for editing.
    CompileModule::Hooks().EditFile.Set([](const QString &FileName, const QString &) { EditFile(FileName); });

    ShellCommands::Handler(miEditTextFile).Set([](QObject *) { EditTextFileClick(); });
    ShellCommands::Handler(miEditPaste).Set([](QObject *) {
        if (IsBasicEditorActive())
            BasicEditorPaste(QApplication::clipboard()->text());
    });

    // Annotate Bible Text of the passage window and Edit > Annotate Verse.
    MdicformCommands::Hooks.Annotate.Set(&Annotate::ShowForm);

    InstallCheckServices();
    InstallEditorCommands();
    InstallSpellingServices();
    InstallFindPanels();
    InstallPointerQueries();
    // Printing a note asks whether it is a sermon of the sermon collection.
    PrintJobs::SermonHooks.IsSpurgeonSermon.Set(
        [](TNoteType NoteType, TNotePtr NotePtr) { return SermonFormat::IsSpurgeonSermon(NoteType, NotePtr); });
    PrintJobs::SermonHooks.GetSermonFileNameForTopicNumber.Set(&SermonFormat::GetSermonFileNameForTopicNumber);
    // ... and then adds the cited hymns and the other sermons on its text.
    PrintJobs::SermonHooks.AppendHymnsToSermon.Set(&SermonFormat::AppendHymnsToSermon);
    PrintJobs::SermonHooks.InsertOtherSermonInformationIntoSermon.Set(
        &SermonFormat::InsertOtherSermonInformationIntoSermon);

    // Tools > Quiet Time Diary, and the desktops the diary writes.
    ToolsCommands::Hooks().QuietTimeDiary.Set(&QTForm::ShowForm);
    // File > Import > Module and File > Export > Module.
    ShellCommands::Handler(miImportModule).Set([](QObject *) { ImportNotes::ShowForm(true); });
    ShellCommands::Handler(miExportModule).Set([](QObject *) { ImportNotes::ShowForm(false); });
    // Tools > User Material Tools > Create User Material, and what creating a set needs of the shell.
    ShellCommands::Handler(miToolsCreateUserMaterial).Set([](QObject *) { CreateNotes::ShowForm(); });
    BldNotes::CreateHooks().BldNote.Set(&Startup::BldNote);
    BldNotes::CreateHooks().BuildSystemDictionaryAndLibraryForModule.Set(&DictLib::BuildSystemDictionaryAndLibraryForModule);
    QuietTimeDiary::Hooks().GetDeskTopPath.Set(&Desktop::GetDeskTopPath);
    QuietTimeDiary::Hooks().DeleteObsoleteItems.Set(&DesktopFile::DeleteObsoleteItems);
}

} // namespace Notes
