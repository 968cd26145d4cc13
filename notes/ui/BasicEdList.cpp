// The unit-wide helpers of the notes editor: opening, the list of open
// editors, and what other windows ask of it.
#include "notes/ui/BasicEd.h"
#include "notes/BasicEdMemoryStick.h"
#include "notes/ui/BasicEdState.h"

#include "core/CommonNoteSets.h"
#include "core/MainForm.h"
#include "core/WinSysLog.h"
#include "core/ui/CommonControls.h"
#include "core/WinSysMessages.h"
#include "engine/BibleFil.h"
#include "notes/ui/MbCntrlMemo.h"
#include "platform/FileNameResolver.h"
#include "platform/Messages.h"
#include "shell/MenuCommands.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/WindowTimer.h"
#include "textwin/ui/Mdicform.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace BasicEd {

// The list is built on the first call and shared by reference, so callers change the one copy. It
// holds plain pointers: an editor that is destroyed does not drop out by itself.
QList<TBasicEditor *> &OpenEditors()
{
    static QList<TBasicEditor *> editors;
    return editors;
}

// Unlike the list, a QPointer turns null by itself when its editor is destroyed, so
// CurrentEditor() then gives null instead of a stale address.
QPointer<TBasicEditor> &Current()
{
    static QPointer<TBasicEditor> current;
    return current;
}

int &CreatedCount()
{
    static int count = 0;
    return count;
}

namespace {

QWidget *MainWindow() { return MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr; }

// The name a file is known by on disk: two spellings of one file are one item.
QString ResolvedPath(const QString &FileName)
{
    // An empty name stays empty and is not resolved against a folder. Two notes without a file
    // therefore compare equal here, and FindEditorForm tells them apart by type, module and
    // number.
    if (FileName.isEmpty())
        return QString();
    return QFileInfo(Platform::ResolveFileName(FileName)).absoluteFilePath();
}

// The action is looked up by object name at any depth below the main window. The result is null
// when there is no main window or no such action, so callers must test it.
QAction *MainMenuItem(int Id)
{
    QWidget *main = MainWindow();
    return main ? main->findChild<QAction *>(MenuCommands::ItemName(Id)) : nullptr;
}

} // namespace

const QList<TBasicEditor *> &Editors() { return OpenEditors(); }

TBasicEditor *CurrentEditor() { return Current(); }

// All four parts must match. The wanted path is resolved once, each editor's own path on every
// round; with no match the result is null.
TBasicEditor *FindEditorForm(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, const QString &FileName)
{
    const QString wanted = ResolvedPath(FileName);
    for (TBasicEditor *editor : OpenEditors()) {
        const TWorkSpace &ws = editor->StdWS;
        if (ws.NoteType == NoteType && ws.NotePtr == NotePtr && ws.NoteNmbr == NoteNmbr &&
            ResolvedPath(ws.FileName) == wanted)
            return editor;
    }
    return nullptr;
}

// Reuses the editor that already shows the item, or builds a new one, then brings it forward
// either way. PositionString, NoteLine and NoteChar reach only FormInit, so an editor that was
// already open keeps its caret. An exception is logged and gives null.
QObject *BasicEditorFormInit(QObject *Sender, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                             const QString &FileName, const QString &PositionString, int NoteLine, int NoteChar,
                             TEditorSource EditorSource)
{
    // A note's work space keeps no file name once loaded: a note is found
    // by its note set and number alone.
    const TNoteType type = FileName.isEmpty() ? NoteType : ntUndefined;
    // A file is searched for as (ntUndefined, -1, -1, path), whatever note the caller passed along
    // with the name.
    const TNotePtr ptr = FileName.isEmpty() ? NotePtr : -1;
    const int number = FileName.isEmpty() ? NoteNmbr : -1;
    try {
        MemoryStickOpen();
        TBasicEditor *editor = FindEditorForm(type, ptr, number, FileName);
        if (editor) {
            Current() = editor;
            MbCntrl::MemoPositionBox(editor->MwpBox, MbCntrl::GetSelStart(editor->MwpBox));
        } else {
            editor = new TBasicEditor(MainWindow());
            editor->SaveExitFlg = false;
            // The active child is read before the new frame is shown, while it is still the window
            // the user came from.
            editor->CallerForm = MdiCTL::GetActiveChild();
            // FormInit runs before the editor joins the list, so if it throws, the other walks
            // over OpenEditors() never meet a half-built editor.
            editor->FormInit(Sender, type, ptr, number, FileName, PositionString, NoteLine, NoteChar, EditorSource);
            if (EditorSource == esFormPost)
                editor->CallerForm = Sender;
            // The append must come before the next two calls: both walk the list, and the new
            // editor would otherwise miss its colours and its Next button.
            OpenEditors().append(editor);
            BasicEditorSetColor();
            CmdEditorNextInitial();
            Current() = editor;
            EnableMainMenuItems(false);
            // The order value falls with each editor created: the first gets -1, the second -2.
            // The count is not lowered here when an editor closes, so values are not reused.
            editor->EditorZOrder = -(++CreatedCount());
            editor->Frame()->show();
            MbCntrl::CheckPointMemoPush(editor->CheckPointMemo, editor->MwpBox, QStringLiteral("1 1 1"));
            editor->TBCheckpointNumber->setText(QString::number(editor->CheckPointMemo.CheckPointNumber()));
            editor->Sender = Sender;
            editor->SenderClassName = Sender ? QString::fromLatin1(Sender->metaObject()->className()) : QString();
        }
        Current()->BringToFront();
        QApplication::processEvents();
        // Windows the request closed or activated may cover the editor for
        // a moment: it comes forward again once they have settled.
        editor->BringToFrontTimer->Restart(1000);
        Platform::PostWindowMessage(editor, WinSys::CM_BasicEditorFocus, 0, 0);
        editor->UpdateFormCaptionTimer();
        return editor;
    } catch (const std::exception &) {
        WinSys::StartupLog(QStringLiteral("BasicEd.BasicEditorFormInit: Error"));
        return nullptr;
    }
}

// The loop relies on an accepted close taking the editor out of OpenEditors(); if it stayed, the
// same editor would be closed again without end. Fetching first() anew each round keeps the walk
// valid while the list shrinks.
void CloseAllBasicEditors()
{
    // Each close may ask to save; a refused close ends the walk.
    while (!OpenEditors().isEmpty()) {
        TBasicEditor *first = OpenEditors().first();
        if (!first->close())
            return;
    }
}

bool IsBasicEditorActive() { return !OpenEditors().isEmpty(); }

bool IsBasicEditorClipboardTarget() { return IsBasicEditorActive(); }

// With no editor open the answer is true, so EnableMainMenuExit() then enables Exit.
bool IsBasicEditorDataSaved()
{
    for (const TBasicEditor *editor : OpenEditors())
        if (editor->IsWorkSpaceChanged())
            return false;
    return true;
}

// Only addresses are compared and Form is never read through, so an object of another class simply
// gives false.
bool IsBasicEditorForm(QObject *Form)
{
    for (TBasicEditor *editor : OpenEditors())
        if (editor == Form)
            return true;
    return false;
}

// Nothing is raised while a modal dialog is up, because the editor could cover the one window that
// accepts input.
bool BasicEditorBringToFront()
{
    try {
        if (!Current() || QApplication::activeModalWidget())
            return false;
        Current()->BringToFront();
        return true;
    } catch (const std::exception &) {
        WinSys::StartupLog(QStringLiteral("BasicEd.BasicEditorBringToFront: Error"));
        return false;
    }
}

void BasicEditorMinimizeRestore(bool Visible)
{
    for (TBasicEditor *editor : OpenEditors())
        editor->Frame()->setVisible(Visible);
}

void BasicEditorSetColor()
{
    const TColor back = KyvTypes::Opt.BackColor[wcEditorWindow];
    const TColor text = KyvTypes::Opt.TextColor[wcEditorWindow];
    if (back == text)
        return; // not configured: the system's colours stay
    for (TBasicEditor *editor : OpenEditors()) {
        // Working on a copy of the palette changes only the background and text roles; the
        // selection colours and the rest stay as they were.
        QPalette palette = editor->MwpBox->palette();
        palette.setColor(QPalette::Base, Common::ToQColor(back));
        palette.setColor(QPalette::Text, Common::ToQColor(text));
        editor->MwpBox->setPalette(palette);
    }
}

// An empty family name in the options leaves the present family alone. Sizes below 8 are lifted to
// 8, so an option of 6 gives 8 and 12 stays 12, and the size button shows the size applied, not
// the option.
void BasicEditorSetFont()
{
    for (TBasicEditor *editor : OpenEditors()) {
        QFont font = editor->MwpBox->font();
        if (!KyvTypes::Opt.EditorFontName.isEmpty())
            font.setFamily(KyvTypes::Opt.EditorFontName);
        font.setPointSize(std::max(KyvTypes::Opt.GetEditorFontSize(), 8));
        font.setBold(KyvTypes::Opt.EditorFontStyle.Contains(fsBold));
        font.setItalic(KyvTypes::Opt.EditorFontStyle.Contains(fsItalic));
        editor->MwpBox->setFont(font);
        editor->CmdEditorFontSize->setText(QString::number(font.pointSize()));
    }
}

// The Next button is of use only with two or more editors. Call this after the list changes, since
// nothing here watches it.
void CmdEditorNextInitial()
{
    const bool several = OpenEditors().size() > 1;
    for (TBasicEditor *editor : OpenEditors())
        editor->CmdEditorNext->setVisible(several);
}

void CmdEditorNextClick(TBasicEditor *From)
{
    QList<TBasicEditor *> &editors = OpenEditors();
    if (editors.isEmpty())
        return;
    const qsizetype index = editors.indexOf(From);
    // The step wraps round: with three editors, index 2 leads to (2 + 1) % 3 = 0. An editor not in
    // the list has index -1 and so leads to the first one.
    TBasicEditor *next = editors[(index + 1) % editors.size()];
    Current() = next;
    next->BringToFront();
}

// The list includes Exit, which EnableMainMenuExit() can enable again on its own while no editor
// has unsaved changes. Items missing from the menu are passed over.
void EnableMainMenuItems(bool Enable)
{
    static const int items[] = {miToolsAddSupplementaryMaterial, miDeskTopLoad, miEditTools, miFileExit,
                                miImportModule, miToolsGenerationControlFile, miToolsReconfigureSystem,
                                miToolsCopyCDFilesToDisk, miToolsDeleteFilesFromDisk, miToolsRestore,
                                miToolsDirectoryBackup, miWindowResourcesMenu};
    for (int id : items)
        if (QAction *item = MainMenuItem(id))
            item->setEnabled(Enable);
}

void EnableMainMenuExit()
{
    if (QAction *exit = MainMenuItem(miFileExit))
        exit->setEnabled(IsBasicEditorDataSaved());
}

// A null object, a window of another kind or a module not stored as text is left alone. Exceptions
// stop here, so in RefreshNoteWindows() one failing window does not keep the others from being
// refreshed.
void FormRefreshCallerForm(QObject *Form)
{
    auto *child = qobject_cast<TMdiChild *>(Form);
    if (!child || child->FormId != ctNTS || !BibleFil::BibleCtl)
        return;
    try {
        if (BibleFil::BibleCtl->GetModuleTypeDBCode(child->NoteType, child->NotePtr) == dbText)
            DispNote::DispNote_FormRefresh(child);
    } catch (const std::exception &) {
        // A window that cannot show its note again keeps what it showed.
    }
}

void RefreshNoteWindows(TNoteType NoteType, TNotePtr NotePtr)
{
    // The same variable goes back to GetChild on every round, and the walk depends on GetChild
    // moving it on.
    int cursor = 0;
    TMdiChild *child = nullptr;
    while (MdiCTL::GetChild(cursor, child))
        if (child->FormId == ctNTS && child->NoteType == NoteType && child->NotePtr == NotePtr)
            FormRefreshCallerForm(child);
}

void BasicEditorPaste(const QString &Text)
{
    TBasicEditor *editor = Current();
    if (!editor)
        return;
    // The whole length of the new text is counted, even when it would replace a selection. A total
    // equal to the limit is still accepted; a longer one leaves the note unchanged without a
    // message.
    if (editor->MwpBox->toPlainText().size() + Text.size() > MbCntrl::MaxMemoTextLength)
        return;
    editor->MwpBox->insertPlainText(Text);
    editor->BringToFront();
}

bool SaveAllBasicEditors()
{
    bool saved = true;
    // The save stands on the left of && on purpose: with the operands swapped, the first failure
    // would skip the remaining editors.
    for (TBasicEditor *editor : OpenEditors())
        saved = editor->TBSaveClick(editor) && saved;
    return saved;
}

void DiscardAllBasicEditors()
{
    for (TBasicEditor *editor : OpenEditors())
        editor->DiscardChanges();
}

QString EditFileFilter() { return QStringLiteral("(Text) |*.Exp;*.Dat;*.Doc;*.Log;*.Eng;*.Lst;*.Txt;*.html;*.ttm"); }

// Despite its name this returns a file name, with an empty string for no. The result is the
// spelling built here, not the one found on disk.
QString IsNoteConsolidated(const QString &ModuleAbr)
{
    QString folder;
    if (const BibleFil::TModuleLookup entry(ModuleAbr, BibleFil::TModuleLookup::AnyEntry); entry)
        folder = entry->GetModuleNoteControlPath();
    if (folder.isEmpty())
        return QString();
    const QString name = Common::IsUserCompiledTextModuleName(ModuleAbr) ? ModuleAbr.mid(1) : ModuleAbr;
    // For an ordinary module "ABC_X" the tries are "ABC_X.dat", then "ABC.dat". Only the first
    // candidate drops the leading character of a user-compiled name.
    for (const QString &candidate : {name + QStringLiteral(".dat"), ModuleAbr.section(u'_', 0, 0) + QStringLiteral(".dat")})
        if (!Platform::FindNameInFolder(folder, candidate).isEmpty())
            return candidate;
    return QString();
}

// Removes the indent that all lines share: lines starting with 4, 2 and 3 blanks lose 2 each.
// Empty lines do not count, one line without indent ends the work with nothing changed, and tabs
// are not treated as blanks.
void RemoveSpuriousIndent(QStringList &Lines)
{
    int smallest = -1;
    for (const QString &line : Lines) {
        if (line.isEmpty())
            continue;
        int blanks = 0;
        while (blanks < line.size() && line[blanks] == u' ')
            ++blanks;
        if (blanks == 0)
            return;
        if (smallest < 0 || blanks < smallest)
            smallest = blanks;
    }
    if (smallest <= 0)
        return;
    for (QString &line : Lines)
        line.remove(0, std::min(smallest, int(line.size())));
}

// Carries a caret from the displayed text to the marked-up memo by counting letters and digits, as
// markup signs and spacing may differ. With "a b" and position 1, one letter is counted; in the
// memo "\@a\@ b" it is used up at index 2, so the result is 3. No letters before the caret gives
// 0, too few in the memo gives its end.
int RichBoxSelStartToMemoSelStart(const QString &RichText, int RichPosition, const QString &MemoText)
{
    int letters = 0;
    for (int i = 0; i < std::min(RichPosition, int(RichText.size())); ++i)
        if (RichText[i].isLetterOrNumber())
            ++letters;
    int position = 0;
    while (position < MemoText.size() && letters > 0) {
        if (MemoText[position].isLetterOrNumber())
            --letters;
        ++position;
    }
    return position;
}

void ResetEditors()
{
    // The walk uses a copy, because the shared list and the current editor are cleared before the
    // first deletion. Code that runs during the teardown then finds no editors to work on.
    const QList<TBasicEditor *> editors = OpenEditors();
    OpenEditors().clear();
    Current() = nullptr;
    for (TBasicEditor *editor : editors) {
        editor->StopTimers();
        // The text is taken out while the edit control still exists, before the frame is deleted.
        editor->MemoText = editor->MwpBox->toPlainText();
        editor->Frame()->hide();
        delete editor->Frame();
    }
}

} // namespace BasicEd
