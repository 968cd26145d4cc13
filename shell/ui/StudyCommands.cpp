#include "shell/ui/StudyCommands.h"

#include "core/HelpIds.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/WinSysLog.h"
#include "core/ui/VBUi.h"
#include "engine/BibleFil.h"
#include "search/Analytical.h"
#include "shell/Configur.h"
#include "shell/ShellCommands.h"
#include "shell/ui/Devotionals.h"
#include "shell/ui/ItemPicker.h"
#include "shell/ui/PassagePicker.h"
#include "shell/ui/Quorvel.h"
#include "shell/ui/SelectNotes.h"
#include "shell/ui/ToolsCommands.h"
#include "shell/ui/WindowMenu.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformCommands.h"
#include "textwin/ui/RichBox.h"

#include <QAction>

namespace StudyCommandsUnit {

// A picker that already did its work while it was prepared (one topical
// module presses OK at once) is not shown.
template <class Picker> void ShowPicker(Picker *Dialog, const StudyCommands::TFormRequest &Request)
{
    Dialog->FormInit(Request.Sender, Msgs::TMessageId(Request.Mode));
    if (Dialog->Done)
        delete Dialog;
    else
        VB::ShowForm(Dialog);
}

void ShowRequestedForm(const StudyCommands::TFormRequest &Request)
{
    QWidget *owner = MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
    if (Request.Form == QLatin1String("TShowPass"))
        ShowPicker(new TShowPass(owner), Request);
    else if (Request.Form == QLatin1String("TShowTopics"))
        ShowPicker(new TShowTopics(owner), Request);
    else if (Request.Form == QLatin1String("TShowDevotionals"))
        VB::ShowForm(new TShowDevotionals(owner));
    else if (Request.Form == QLatin1String("TSelectNotes"))
        SelectNotes::ShowSelectNotes();
    else
        // Every form a study command asks for is one of the four above; a
        // new request without its form is a programming slip, logged.
        WinSys::StartupLog(QStringLiteral("StudyCommands: no form <") + Request.Form + QLatin1Char('>'));
}

// A command of the active text window's pop-up menu, run when the window
// has the item and it is enabled.
void ClickPopUp(const char *Name)
{
    TMdiChild *child = MdiCTL::GetActiveChild();
    QAction *item = child ? MdicformCommands::PopMenuItem(child, QLatin1String(Name)) : nullptr;
    if (item && item->isEnabled())
        item->trigger();
}

int ListCount(const TVerseListArray &List) { return List.isEmpty() ? 0 : qMax(0, List[0]); }

QList<TMdiChild *> LiveChildren()
{
    QList<TMdiChild *> children;
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        if (TMdiChild *child = MdiCTL::GetChildren(i); child && child->IsLive())
            children << child;
    return children;
}

void SetCheck(TMdiForm &Form, int Id, bool Checked)
{
    if (QAction *item = Form.MenuItem(Id)) {
        item->setCheckable(true);
        item->setChecked(Checked);
    }
}

// Strong's numbers, footnotes and variants: the program-wide bit flips, and
// every passage, search and cross-reference window follows it.
void ToggleDisplayFlag(TMdiForm &Form, TDataBaseOption Option, int Id,
                       void (*WindowToggle)(TMdiChild *, QObject *))
{
    TRichBox::SetFocusEnabled(false);
    TDataBaseOptions &options = KyvTypes::DataBaseOptions;
    options.Set(Option, !options.Contains(Option));
    SetCheck(Form, Id, options.Contains(Option));
    for (TMdiChild *child : LiveChildren())
        if (child->FormId == ctXRF || child->FormId == ctSCH || child->FormId == ctVSN)
            WindowToggle(child, nullptr);
    TRichBox::SetFocusEnabled(true);
    if (TMdiChild *active = MdiCTL::GetActiveChild(); active && active->MWPBox)
        active->MWPBox->setFocus();
    Form.StatusUpDt();
}

void ToggleGrammarSymbols(TMdiForm &Form)
{
    QAction *item = Form.MenuItem(miOptionsGrammarSymbols);
    const bool on = !(item && item->isChecked());
    SetCheck(Form, miOptionsGrammarSymbols, on);
    KyvTypes::DataBaseOptions.Set(dbGrammarSymbols, on);
    for (TMdiChild *child : LiveChildren())
        if (Analytical::IsInAnalyticalGroup(child->NoteType, child->NotePtr)) {
            child->Options.Set(dbGrammarSymbols, on);
            child->FormRefresh(child->GetNoteNmbr());
        }
    Form.StatusUpDt();
}

void ToggleParagraphMode(TMdiForm &Form)
{
    QAction *item = Form.MenuItem(miOptionsParagraphMode);
    const bool on = !(item && item->isChecked());
    SetCheck(Form, miOptionsParagraphMode, on);
    for (TMdiChild *child : LiveChildren()) {
        if (child->FormId != ctVSN)
            continue;
        QAction *own = MdicformCommands::PopMenuItem(child, QStringLiteral("PopMenuParagraphMode"));
        if (own && own->isChecked() != on)
            MdicformCommands::PopMenuParagraphModeClick(child, nullptr);
    }
}

void ViewVerseList(TMdiForm &Form)
{
    const TVerseListArray &list = ListCount(KyvTypes::UserVerseList) > 0 ? KyvTypes::UserVerseList
                                                                        : KyvTypes::SearchVerseList;
    if (ListCount(list) == 0) {
        Msgs::ErrMsgRtn(Msgs::ErrorEmptyVerseList, QString());
        return;
    }
    TNotePtr version = BibleFil::BibleCtl ? BibleFil::BibleCtl->GetModuleDefault(VSN) : -1;
    if (version < 0)
        version = KyvTypes::CurrentBibleVersion;
    MdiCTL::TB_Xref(nullptr, list, version, 0, KyvTypes::DataBaseOptions, {}, false, false, Form.VerseListTitle);
}

// The library and the favourites are offered in dialogs where the docked
// panel does not serve: for a screen reader and in the four panes.
bool UserLegacyFavouritesForm(const TMdiForm &Form)
{
    return Configur::UserConfiguration.OptScreenReaderMode || Form.MdiWinState == wsKyvStyle;
}

void ShowPanelPage(TMdiForm &Form, bool Library)
{
    QAction *item = Form.MenuItem(miWindowResourcesMenu);
    if (!item || !item->isChecked()) {
        WindowMenu::Panel().SwitchOn();
        SetCheck(Form, miWindowResourcesMenu, true);
    }
    if (Library)
        WindowMenu::Panel().ShowLibraryPage();
    else
        WindowMenu::Panel().ShowFavouritesPage();
}

} // namespace StudyCommandsUnit

namespace StudyCommands {

Services::THook<void(const TFormRequest &)> &FormFactory()
{
    static Services::THook<void(const TFormRequest &)> factory("StudyCommands.FormFactory",
                                                               &StudyCommandsUnit::ShowRequestedForm);
    return factory;
}

void Install(TMdiForm &Form)
{
    using namespace StudyCommandsUnit;
    using ShellCommands::Handler;
    TMdiForm *form = &Form;
    const auto dialog = [](const char *name, int mode) {
        return [name, mode](QObject *sender) { FormFactory()({QLatin1String(name), mode, false, sender}); };
    };
    Handler(miViewPassage).Set(dialog("TShowPass", Msgs::FormViewPassage));
    Handler(miViewNote).Set(dialog("TShowPass", Msgs::FormViewNotes));
    Handler(miEditNote).Set(dialog("TShowPass", Msgs::FormEditNotes));
    Handler(miViewTopic).Set(dialog("TShowTopics", Msgs::FormViewTopicsBook));
    Handler(miViewDefinition).Set(dialog("TShowTopics", Msgs::FormViewDefinitions));
    Handler(miEditModule).Set(dialog("TShowTopics", Msgs::FormEditTopicBookLexicon));
    Handler(miViewDevotionals).Set(dialog("TShowDevotionals", 0));

    Handler(miViewVerseList).Set([form](QObject *) { ViewVerseList(*form); });
    Handler(miViewMaps).Set([form](QObject *) {
        MdiCTL::TB_Note(nullptr, QString(), TPC, form->MapNotePtr, form->MapNoteNmbr, QString(), false);
    });
    Handler(miViewBibleStories).Set([](QObject *) { ToolsCommands::OpenBibleStories(); });
    Handler(miViewMeditationAid).Set([](QObject *) { Msgs::TB_Help(Msgs::HelpMeditation); });
    Handler(miViewNext).Set([](QObject *) { ClickPopUp("PopMenuNext"); });
    Handler(miViewPrevious).Set([](QObject *) { ClickPopUp("PopMenuPrevious"); });
    Handler(miViewCrossReferences).Set([](QObject *) { ClickPopUp("PopMenuXrefs"); });
    Handler(miEditCurrentNote).Set([](QObject *) { ClickPopUp("PopMenuEdit"); });
    Handler(miEditAnnotateVerse).Set([](QObject *) { ClickPopUp("PopMenuAnnotate"); });

    Handler(miOptionsStrongs).Set([form](QObject *) {
        ToggleDisplayFlag(*form, dbStrongs, miOptionsStrongs, &MdicformCommands::PopMenuStrongsClick);
    });
    Handler(miOptionsFootnotes).Set([form](QObject *) {
        ToggleDisplayFlag(*form, dbFootNotes, miOptionsFootnotes, &MdicformCommands::PopMenuFootnotesClick);
    });
    Handler(miOptionsVariants).Set([form](QObject *) {
        ToggleDisplayFlag(*form, dbVariants, miOptionsVariants, &MdicformCommands::PopMenuVariantsClick);
    });
    Handler(miOptionsGrammarSymbols).Set([form](QObject *) { ToggleGrammarSymbols(*form); });
    Handler(miOptionsParagraphMode).Set([form](QObject *) { ToggleParagraphMode(*form); });
    MdiChildHooks::Display.OptionsParagraphMode.Set([form] {
        const QAction *item = form->MenuItem(miOptionsParagraphMode);
        return item && item->isChecked();
    });

    Handler(miLibraryIndicies).Set([form](QObject *sender) {
        if (UserLegacyFavouritesForm(*form))
            ShellCommands::Handler(miViewLibrary)(sender);
        else
            ShowPanelPage(*form, true);
    });
    Handler(miLibrarySelectionPreferences).Set([form](QObject *sender) {
        if (UserLegacyFavouritesForm(*form))
            FormFactory()({QStringLiteral("TSelectNotes"), 0, false, sender});
        else
            ShowPanelPage(*form, false);
    });
}

} // namespace StudyCommands
