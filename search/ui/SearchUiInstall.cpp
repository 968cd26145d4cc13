#include "search/ui/SearchUiInstall.h"

#include "core/MainForm.h"
#include "core/ui/VBUi.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "platform/StringList.h"
#include "search/ui/BookMark.h"
#include "search/ui/SearchForm.h"
#include "search/ui/SetRanges.h"
#include "search/ui/VlformUi.h"
#include "search/ui/VrsLstUi.h"
#include "shell/MdiFormState.h"
#include "shell/ShellCommands.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/MdicformCommands.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/FormPrint.h"
#include "textwin/ui/Vrs2Cpbd.h"

#include <QWidget>

namespace Search {

namespace {

QWidget *MainWindowWidget()
{
    return MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
}

// The menu's word-or-phrase command proposes phrase search, its word
// command word search; a tool-bar button (no sender) proposes the choice the
// main window remembers and writes the user's choice back to it.
void ShowSearch(QObject *Sender, bool WordSearch)
{
    auto *dialog = new SearchForm::TSearch(MainWindowWidget());
    const bool toolBar = Sender == nullptr;
    dialog->FormInit(toolBar, toolBar ? SearchForm::MainWindowState().SearchForWords : WordSearch);
    VB::ShowForm(dialog);
}

// The bookmark dialog over a place (a text window) or without one (the
// main window's command, which needs bookmarks to show).
void ShowBookMarks(const QString &Lang, TNoteType NoteType, TNotePtr NotePtr, int Verse, int SelStart)
{
    VB::ShowForm(new BookMark::TBookMarks(Lang, NoteType, NotePtr, Verse, SelStart, MainWindowWidget()));
}

} // namespace

void InstallUiServices()
{
    ShellCommands::Handler(miSearchForPhrase).Set([](QObject *sender) { ShowSearch(sender, false); });
    ShellCommands::Handler(miSearchForWord).Set([](QObject *sender) { ShowSearch(sender, true); });
    MdiChildHooks::Pane.FormSearchActivate.Set(&SearchForm::TSearch::FormSearchActivate);
    MdicformCommands::Hooks.BookMarks.Set(&ShowBookMarks);
    Vrs2Cpbd::Hooks.SetRanges.Set([](QString &range, TNotePtr version) {
        bool ok = false;
        TSetRanges dialog(MainWindowWidget());
        dialog.FormInit(range, version, ok);
        dialog.exec();
        return ok;
    });
    // Printing everything: the verses of the last search or link, the main
    // window's display options.
    ShellCommands::Handler(miPrint).Set([](QObject *) {
        auto *dialog = new TPrinter(MainWindowWidget());
        dialog->FormInit(prALL, ntUndefined, -1, QString(), QString(), KyvTypes::SearchVerseList,
                         KyvTypes::DataBaseOptions, {});
        VB::ShowForm(dialog);
    });
    ShellCommands::Handler(miExportVerses).Set([](QObject *) {
        auto *dialog = new TExport2ClipBoard(MainWindowWidget());
        // The verse at the active text window's caret is proposed; its own
        // alternate versions (KJV-WEB) are the parallel Bibles the user sees.
        TMdiChild *child = MdiCTL::GetActiveChild();
        dialog->FormInit(KyvTypes::CurrentBibleVersion, child ? qMax(0, child->CurrentVerse()) : 0, false);
        if (child && !child->AltVersionID.isEmpty())
            dialog->SetAlternateVersions(child->AltVersionID);
        VB::ShowForm(dialog);
    });
    ShellCommands::Handler(miImportVerseList).Set([](QObject *sender) {
        VB::ShowForm(new TVL(sender, TVL::vlImport, MainWindowWidget()));
    });
    ShellCommands::Handler(miExportVerseList).Set([](QObject *sender) {
        VB::ShowForm(new TVL(sender, TVL::vlExport, MainWindowWidget()));
    });
    // The editor proposes the verse of the active text window.
    ShellCommands::Handler(miEditVerseList).Set([](QObject *) {
        auto *editor = new TVerseLst(MainWindowWidget());
        if (TMdiChild *child = MdiCTL::GetActiveChild(); child && child->CurrentVerse() > 0)
            editor->FormInit(child->CurrentVerse());
        VB::ShowForm(editor);
    });
    ShellCommands::Handler(miSearchBookMark).Set([](QObject *) {
        if (!MdiForm || !MdiForm->BookMarks || MdiForm->BookMarks->Count() == 0) {
            // No bookmark yet is news for a new user, not a fault: an
            // information box, with the message's own title and text.
            const QString caption = Msgs::GetMessage(Msgs::ErrorBookMarkNoEntries);
            Msgs::MessageBox(Msgs::GetMessageText(), MDialog::mtInformation, {MDialog::mbOK}, caption);
            return;
        }
        ShowBookMarks(QString(), ntUndefined, -1, -1, -1);
    });
}

} // namespace Search
