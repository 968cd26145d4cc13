// The main window's own commands that open windows and dialogs of other
// subsystems: the clipboard commands of the Edit menu, the printer page of
// the preferences, the two calendars, the floating-window look-up switches,
// and the images and notes a hypertext button opens; and what the text box
// and the verse-list editor ask of the frame.
#include "shell/ui/Quorvel.h"

#include "accessories/ui/AstroCalculator.h"
#include "accessories/ui/CalendarCalculator.h"
#include "core/ui/VBUi.h"
#include "engine/CommonModuleQueries.h"
#include "search/ui/VrsLstUi.h"
#include "shell/DesktopLoad.h"
#include "shell/DictLib.h"
#include "shell/ShellCommands.h"
#include "shell/ui/Customise.h"
#include "shell/ui/DesktopManager.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"

#include <QAction>
#include <QPointer>

namespace QuorvelCommandsUnit {

// The text window the clipboard commands serve: the active one, when it has
// a text box with something selected.
TRichBox *SelectionBox()
{
    TMdiChild *child = MdiCTL::GetActiveChild();
    if (!child || !child->MWPBox || child->MWPBox->GetSelLength() <= 0)
        return nullptr;
    return child->MWPBox;
}

// Text windows are read-only: Cut copies the selection and hands it on to the
// word processor when automatic pasting is on.
void EditCut()
{
    if (Clpbrd::IsEditorTarget())
        return;
    if (TRichBox *box = SelectionBox()) {
        box->CopyToClipboard(false);
        Clpbrd::ClipPasteIntoWordProcessor();
    }
}

// Copy puts the selection on the clipboard as RTF, right to left for a module
// written that way, and clears the selection.
void EditCopy()
{
    if (Clpbrd::IsEditorTarget())
        return;
    TRichBox *box = SelectionBox();
    if (!box)
        return;
    TMdiChild *child = MdiCTL::GetActiveChild();
    box->CopyToClipboardRTF(Common::ReverseTextFlg(child->NoteType, child->NotePtr), false);
    box->SetSelLength(0);
}

} // namespace QuorvelCommandsUnit

void TMdiForm::InstallWindowCommands()
{
    using ShellCommands::Handler;
    using namespace QuorvelCommandsUnit;
    Handler(miEditCut).Set([](QObject *) { EditCut(); });
    Handler(miEditCopy).Set([](QObject *) { EditCopy(); });
    // The text box's Ctrl+C is the Edit menu's Copy.
    TextWin::Services().EditCopy.Set([] { ShellCommands::Handler(miEditCopy)(nullptr); });
    const QPointer<TMdiForm> self(this);
    TextWin::Services().SetFocusOnMainMenuBar.Set([self] {
        if (self)
            self->SetFocusOnMainMenuBar();
    });
    // Automatic verse-list editing rewrites the status line.
    VrsLstUi::Hooks().StatusUpDt.Set([self] {
        if (self)
            self->StatusUpDt();
    });

    Handler(miPrintSetPrinterOptions).Set([this](QObject *) {
        auto *dialog = new TCustomise(*this, this);
        dialog->FormInit(ctPrinter);
        TCustomise::ShowModal()(dialog);
    });
    Handler(miToolsCalendar).Set([this](QObject *) { VB::ShowForm(new TCalendarCalculator(this)); });
    Handler(miToolsAstroCalendar).Set([this](QObject *) {
        auto *calendar = new TAstroCalculator(this, AstroCalendarSettings);
        // Every way out saves the settings line before the dialog goes.
        connect(calendar, &QDialog::finished, this,
                [this, calendar] { AstroCalendarSettings = calendar->SavedSettings(); });
        VB::ShowForm(calendar);
    });

    Handler(miOptionsFloatingWindowLookup).Set([this](QObject *) {
        QAction *lookup = MenuItem(miOptionsFloatingWindowLookup);
        QAction *word = MenuItem(miOptionsFloatingWindowWordLookup);
        if (!lookup)
            return;
        lookup->setCheckable(true);
        lookup->setChecked(!lookup->isChecked());
        if (word) {
            word->setCheckable(true);
            word->setChecked(lookup->isChecked());
        }
        SetButtonsForFloatingWindowLookups();
    });
    Handler(miOptionsFloatingWindowWordLookup).Set([this](QObject *) {
        if (QAction *word = MenuItem(miOptionsFloatingWindowWordLookup)) {
            word->setCheckable(true);
            word->setChecked(!word->isChecked());
        }
        DictLib::LoadDefaultDictionary();
        SetButtonsForFloatingWindowLookups();
    });
}

void TMdiForm::UninstallWindowCommands()
{
    TextWin::Services().EditCopy.Reset();
    TextWin::Services().SetFocusOnMainMenuBar.Reset();
    VrsLstUi::Hooks().StatusUpDt.Reset();
}

void TMdiForm::OpenImage(const QString &NoteLang, TNotePtr NotePtr, int NoteNmbr)
{
    MdiCTL::TB_Image(NoteLang, NotePtr, NoteNmbr, IMG, NotePtr, false);
}

void TMdiForm::OpenNote(const QString &NoteLang, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                        const QString &Modifier)
{
    MdiCTL::TB_Note(nullptr, NoteLang, NoteType, NotePtr, NoteNmbr, Modifier, false);
}
