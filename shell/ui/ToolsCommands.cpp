/*
 * Wires the main window's Tools and Help commands, with some from Edit and View, to the code that
 * runs them, and decides which of their menu items are visible or enabled. Install is the entry
 * point: it adds the extra menu items, registers the handlers, has every menu found under the menu
 * bar refresh item state as it opens, and lastly runs CustomInit. Items are looked up by object
 * name at each use rather than kept in pointers, so an absent item is skipped. Web commands pass
 * through one helper that reports a missing address. The replaceable actions in Hooks() are the
 * state shared by the commands.
 */
#include "shell/ui/ToolsCommands.h"
#include "core/HookGroup.h"

#include "compiler/ui/CompileModuleForm.h"
#include "compiler/ConversionTools.h"
#include "compiler/ui/ConversionToolsForm.h"
#include "core/CommonScreen.h"
#include "core/CommonDocuments.h"
#include "core/HelpIds.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/NeighbourServices.h"
#include "core/Msgs.h"
#include "core/Shutdown.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "platform/SpecialFolders.h"
#include "shell/Configur.h"
#include "shell/ShellHooks.h"
#include "shell/MenuCommands.h"
#include "shell/ShellCommands.h"
#include "shell/ui/About.h"
#include "shell/ui/Customise.h"
#include "shell/ui/Devotionals.h"
#include "shell/ui/HelpTopicTester.h"
#include "shell/ui/SysInfo.h"
#include "shell/ui/Tutorial.h"
#include "core/ui/VBUi.h"
#include "notes/QuietTimeDiary.h"
#include "shell/ui/Quorvel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>

namespace ToolsCommands {

// The setting is read at each call and trimmed, so a value made only of blanks counts as no
// address. The two functions below follow the same rule.
QString HelpVideosAddress() { return Configur::IniRegistryRead(HelpVideosAddressKey).trimmed(); }
QString QuestionsAddress() { return Configur::IniRegistryRead(QuestionsAddressKey).trimmed(); }
QString BibleStoriesAddress() { return Configur::IniRegistryRead(BibleStoriesAddressKey).trimmed(); }

// The lambda gives OpenAddress its default action; callers go through the hook, so replacing it
// redirects all the web commands here at once.
THooks::THooks()
    : OpenAddress("Common.LinkToWindowsExplorer", [](const QString &address) { return Common::LinkToWindowsExplorer(address); })
{
}

void THooks::Reset()
{
    // The hooks differ in signature, so they are reset through their common base. A hook added to
    // THooks must be added to this list as well, or Reset leaves it as it was.
    for (Services::THookBase *hook : std::initializer_list<Services::THookBase *>{
             &ResetDirectoryBackup, &OpenAddress, &QuietTimeDiary})
        hook->Reset();
}

THooks &Hooks()
{
    // A function-local static is built on the first call, so code running during static
    // initialisation elsewhere can already use the hooks.
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

namespace {

// value(0) gives an empty string when the message has no lines, so callers need only test for
// empty text.
QString FirstLine(int Id) { return Msgs::FormMessageLines(Id).value(0).trimmed(); }

// A command without its address says so (Done tells what it did all the
// same), rather than doing nothing visible.
void OpenWebAddress(const QString &Address, const char *What, const QString &Done = QString())
{
    // Done is appended to this message only. With an address present, control goes straight to the
    // hook and Done is not shown.
    if (Address.isEmpty()) {
        WinSys::StartupLog(QStringLiteral("ToolsCommands: no web address is configured for ") + QLatin1String(What));
        IOLib::SignalContinueInfo(QStringLiteral("No web address is set for ") + QLatin1String(What) +
                                  QStringLiteral(" in this installation.") + Done);
        return;
    }
    Hooks().OpenAddress(Address);
}

// Installs Handler for Id unless another unit has built that command.
void Offer(int Id, std::function<void(QObject *)> Handler)
{
    // The first handler registered wins, so the order in which units install themselves matters.
    // Install calls Set directly for the commands that must run the code here regardless.
    if (!ShellCommands::IsBuilt(Id))
        ShellCommands::Handler(Id).Set(std::move(Handler));
}

// The compile and check dialog; compiling reminds users outside developer
// mode of the texts' copyright first.
void OpenCompileModule(TMdiForm &Frame, CompileModule::TAction Action)
{
    if (Action == CompileModule::acCompile && !KyvTypes::Userlevel(ulDeveloper))
        Msgs::ErrMsgRtn(Msgs::WarningCopyright, QString());
    // The frame is the form's parent, and the action is handed over before the form is shown.
    auto *form = new TCompileModule(&Frame);
    form->FormInit(Action);
    VB::ShowForm(form);
}

// The tutorial stays open beside the program's windows while the user works
// through it; a second request brings the open one forward.
void OpenTutorial(TMdiForm &Frame)
{
    if (Services::Install.IsWine())
        return;
    // Only direct children of the frame are searched, which is enough because the tutorial is
    // created below with the frame as its parent.
    auto *tutorial = Frame.findChild<TKyvTutorial *>(QString(), Qt::FindDirectChildrenOnly);
    if (!tutorial) {
        tutorial = new TKyvTutorial(&Frame, &Frame);
        // Closing the dialog must also destroy it, or the search above would keep finding the
        // closed one. deleteLater waits for the event loop, since the signal comes from inside the
        // dialog's own code.
        QObject::connect(tutorial, &QDialog::finished, tutorial, &QObject::deleteLater);
    }
    // On a tutorial that is already open show() changes nothing; raise() puts it above the other
    // windows and activateWindow() asks for the keyboard focus.
    tutorial->show();
    tutorial->raise();
    tutorial->activateWindow();
}

void SubmitErrorReport()
{
    const QString log = WinSys::GetStartupLogPath();
    const QString desktop = Platform::SpecialFolders::DesktopFolder();
    if (!log.isEmpty() && !desktop.isEmpty() && QFileInfo::exists(log)) {
        const QString copy = desktop + QLatin1Char('/') + QFileInfo(log).fileName();
        // QFile::copy does not overwrite, so a copy left by an earlier report has to be removed
        // first.
        QFile::remove(copy);
        QFile::copy(log, copy);
    }
    QString done;
    if (!log.isEmpty() && !desktop.isEmpty() && QFileInfo::exists(log))
        done = QStringLiteral("\n\nThe start-up log was copied to ") + desktop + QStringLiteral(",");
    else
        done = QStringLiteral("\n\n");
    // The trailing comma is the marker: with it the sentence continues with "and", without it a
    // new one starts with "The". Keep the comma if the text above is reworded.
    done += (done.endsWith(u',') ? QStringLiteral(" and") : QStringLiteral("The")) +
            QStringLiteral(" program version is on the clipboard: attach both to a report to your support contact.");
    // The clipboard is filled before the web page opens, so the version is ready to paste there.
    QApplication::clipboard()->setText(KyvTypes::ProgramVersion + QStringLiteral(", ") + KyvTypes::ProgramFileDate);
    OpenWebAddress(FirstLine(Msgs::ControlErrorReportWebsite), "the error report", done);
}

void CheckForProgramUpdates()
{
    QString revision;
    KyvTypes::ProgramRevisionCode(revision);
    const QString address = UpdateAddress(FirstLine(Msgs::ControlCheckForProgramUpdates), revision);
    // Logged before the address is checked, so an installation without one leaves an empty pair of
    // angle brackets in the log.
    WinSys::StartupLog(QStringLiteral("TMdiForm.HelpCheckForProgramUpdatesClick <") + address + QLatin1Char('>'));
    OpenWebAddress(FirstLine(Msgs::ControlCheckForProgramUpdates).isEmpty() ? QString() : address, "program updates",
                   QStringLiteral("\n\nThis is version ") + KyvTypes::ProgramVersion + QLatin1Char('.'));
}

} // namespace

QString UpdateAddress(const QString &Template, const QString &Revision)
{
    QString address = Template;
    // Every occurrence of the placeholder is replaced, and a template without it comes back
    // unchanged. For example "check?rev=99999" with revision "1204" gives "check?rev=1204".
    address.replace(QStringLiteral("99999"), Revision);
    return address;
}

QString TutorialFile(const QString &Folder, const QString &Language)
{
    // Folder is joined without a separator, so it must end with one. With "C:/Help/" and "Fre" the
    // order is C:/Help/TutorFre.htm, then C:/Help/TutorEng.htm, then the system help file. An
    // empty Language is skipped, so "Tutor.htm" is not accepted.
    for (const QString &code : {Language, QStringLiteral("Eng")}) {
        const QString file = Folder + QStringLiteral("Tutor") + code + QStringLiteral(".htm");
        if (!code.isEmpty() && QFileInfo(file).isFile())
            return file;
    }
    return Msgs::SystemHelpFile();
}

bool ResetProgram(bool AskFirst)
{
    // False is returned only when the user declines, and then nothing has been touched. Without
    // AskFirst the reset goes ahead at once.
    if (AskFirst && !Msgs::QueryMessage(Msgs::QueryResetProgram))
        return false;
    // Loading first means that saving writes back the stored settings with just the opening-screen
    // option changed.
    Configur::LoadUserConfiguration();
    Configur::UserConfiguration.OptOpeningScreenOption = false;
    Configur::SaveUserConfiguration();
    WinSys::FileDelete(KyvTypes::UDPath + QStringLiteral("PPCError.Log"), true);
    Hooks().ResetDirectoryBackup();
    WinSys::FileDelete(KyvTypes::UDPath + QStringLiteral("Desktop.Idt"), true);
    // The request queue's control files: the request server here keeps its
    // queue in memory, so there are none on disk.
    WinSys::StartupLog(QStringLiteral("DeleteEnqDeqControlFiles"));
    Configur::ResetConfiguration();
    // Shutting down comes last because the deletions and the configuration reset above must be
    // complete by then.
    Shutdown::ForceReconfigureAndShutDown();
    return true;
}

// Searches all descendants and returns null when nothing has that name, so callers test the
// result. Object names must be unique in the frame for the right item to be found.
QAction *ExtraItem(TMdiForm &Frame, const QString &Name) { return Frame.findChild<QAction *>(Name); }

void SetMenuCaptionForQuietTime(TMdiForm &Frame)
{
    QAction *diary = ExtraItem(Frame, QStringLiteral("ToolsQuietTimeDiary"));
    if (!diary)
        return;
    // Starting hidden and disabled lets the early return for an empty caption leave the item out
    // of the menu, even if an earlier call had shown it.
    diary->setVisible(false);
    diary->setEnabled(false);
    const QString caption = QuietTimeDiary::SetMenuCaptionForQuietTime();
    if (caption.isEmpty())
        return;
    diary->setText(caption);
    diary->setVisible(true);
    // A caption alone makes the item visible; it stays grey until the diary hook has an action
    // installed.
    diary->setEnabled(Hooks().QuietTimeDiary.IsInstalled());
}

namespace {

// The menus exist before the command table is read at start-up: items are
// found by name.
QAction *Item(TMdiForm &Frame, int Id) { return ExtraItem(Frame, MenuCommands::ItemName(Id)); }

// The menu owns the new action. The object name is what ExtraItem searches for later, so it must
// match the strings used there.
QAction *AddItem(QMenu *Menu, const char *Name, const QString &Text)
{
    auto *item = Menu->addAction(Text);
    item->setObjectName(QLatin1String(Name));
    return item;
}

// The items the main menu table does not hold: the quiet-time diary, the
// help-topic tester and the developer items under Diagnostics, and the
// Customer File menu.
void AddExtraItems(TMdiForm &Frame)
{
    // The help tester item stands for the whole set: once it exists, another call adds nothing.
    if (ExtraItem(Frame, QStringLiteral("ToolsDiagnosticsHelpTest")))
        return;
    if (QAction *translation = Item(Frame, miToolsLanguageTranslation)) {
        if (QMenu *tools = qobject_cast<QMenu *>(translation->parent())) {
            const QList<QAction *> items = tools->actions();
            const qsizetype at = items.indexOf(translation);
            auto *diary = new QAction(QStringLiteral("Quiet Time Diary"), tools);
            diary->setObjectName(QStringLiteral("ToolsQuietTimeDiary"));
            // The diary goes directly after the translation item: with that at index 4 it is
            // inserted before index 5. If translation is the last item, value() returns null and
            // insertAction appends.
            tools->insertAction(items.value(at + 1), diary);
            diary->setVisible(false);
            diary->setEnabled(false);
            QObject::connect(diary, &QAction::triggered, &Frame, [] { Hooks().QuietTimeDiary(); });
        }
    }
    QAction *diagnostics = Item(Frame, miToolsDiagnostics);
    if (QMenu *menu = diagnostics ? diagnostics->menu() : nullptr) {
        menu->addSeparator();
        AddItem(menu, "ToolsDiagnosticsHelpTest", QStringLiteral("Test Help Messages"))->setVisible(false);
        QAction *debug = AddItem(menu, "DebugState", QStringLiteral("Debug Flag"));
        debug->setCheckable(true);
        debug->setVisible(false);
        QAction *custom = AddItem(menu, "ToolsCustom", QStringLiteral("Custom Tool"));
        custom->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
        custom->setVisible(false);
        QObject::connect(ExtraItem(Frame, QStringLiteral("ToolsDiagnosticsHelpTest")), &QAction::triggered, &Frame,
                         [&Frame] { VB::ShowForm(new TTestOnlineHelps(&Frame)); });
        QObject::connect(custom, &QAction::triggered, &Frame, [] {
            // Override cursors are stacked, so this call needs exactly one matching restore after
            // the conversion.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ConversionTools::ConvertText();
            QApplication::restoreOverrideCursor();
        });
        // A checkable action flips its own mark when clicked. Setting the mark from DebugFlg
        // afterwards makes the frame's flag decide, so the two cannot drift apart if the flag was
        // changed elsewhere.
        QObject::connect(debug, &QAction::triggered, &Frame, [&Frame, debug] {
            Frame.DebugFlg = !Frame.DebugFlg;
            debug->setChecked(Frame.DebugFlg);
        });
    }
    auto *mailing = new QMenu(QStringLiteral("Customer File"), &Frame);
    mailing->setObjectName(QStringLiteral("mnuMailingMenu"));
    // The menu and the action that represents it on the menu bar carry separate names; CustomInit
    // looks up the action, "mnuMailing", to set the caption and visibility.
    mailing->menuAction()->setObjectName(QStringLiteral("mnuMailing"));
    // The names double as captions until CustomInit puts message texts in their place.
    for (const char *name : {"MailOrders", "MailInventory", "MailIndex", "MailPrinter", "MailConfigure"})
        AddItem(mailing, name, QString::fromLatin1(name));
    QAction *books = AddItem(mailing, "ProcessBooks", QStringLiteral("Process Books"));
    QObject::connect(books, &QAction::triggered, &Frame, [] {
        FrameHooks::THooks &hooks = FrameHooks::Hooks();
        if (hooks.BookkeepingInstalled())
            hooks.ProcessBooks();
    });
    QAction *help = Item(Frame, mimnuHelp);
    // Inserted just before Help, or at the end of the bar if no Help item is found.
    Frame.menuBar()->insertMenu(help, mailing);
    mailing->menuAction()->setVisible(false);
}

} // namespace

void SetPowerUserOptions(TMdiForm &Frame)
{
    static const int powerUserItems[] = {
        miImportModule,        miImportVerseList,         miExportModule,       miExportVerseList,
        miEditModule,          miEditTextFile,            miEditVerseList,      miEditModuleCheck,
        miEditCompileModule,   miViewDefinition,          miToolsUserMaterialTools, miToolsCreateUserMaterial,
        miToolsReconfigureSystem, miToolsCalendar,        miToolsAstroCalendar, miToolsDirectoryBackup,
        miWindowTileSingleWindow, miWindowTileCustomCascade};
    // Only visibility follows PowerUser; whether an item is enabled is left alone.
    for (int id : powerUserItems)
        if (QAction *item = Item(Frame, id))
            item->setVisible(Frame.PowerUser);
    // Module status compares with the distributor's list: only when it is there.
    if (QAction *status = Item(Frame, miToolsModuleStatus))
        status->setVisible(!KyvTypes::SDPath.isEmpty() && QFileInfo::exists(KyvTypes::SDPath + QStringLiteral("Internet.Lst")));
    // The presence of this file in the user data folder hides the delete command.
    if (QAction *remove = Item(Frame, miToolsDeleteFilesFromDisk))
        remove->setVisible(!QFileInfo::exists(KyvTypes::UDPath + QStringLiteral("GrkHeb.Txt")));
    // The conversion of the study material is a developer's tool.
    if (QAction *conversion = Item(Frame, miToolsLanguageConversion))
        conversion->setVisible(KyvTypes::Userlevel(ulDeveloper));
    SetDeveloperItems(Frame);
}

void SetDeveloperItems(TMdiForm &Frame)
{
    if (QAction *test = ExtraItem(Frame, QStringLiteral("ToolsDiagnosticsHelpTest")))
        test->setVisible(KyvTypes::Userlevel(ulDeveloper));
    if (QAction *debug = ExtraItem(Frame, QStringLiteral("DebugState")))
        debug->setVisible(KyvTypes::Userlevel(ulDeveloper));
    // This item depends on the computer, not on the user level as the two above do.
    if (QAction *custom = ExtraItem(Frame, QStringLiteral("ToolsCustom")))
        custom->setVisible(KyvTypes::IsMyComputer());
}

void SetWebAddressItems(TMdiForm &Frame)
{
    // Both a handler and an address are needed, so the item is not offered when choosing it could
    // only produce the missing-address message.
    if (QAction *videos = Item(Frame, miHelpVideos))
        videos->setEnabled(ShellCommands::IsBuilt(miHelpVideos) && !HelpVideosAddress().isEmpty());
    if (QAction *stories = Item(Frame, miViewBibleStories)) {
        const bool configured = !BibleStoriesAddress().isEmpty();
        stories->setEnabled(ShellCommands::IsBuilt(miViewBibleStories) && configured);
        // The reason a disabled item gives on the status line.
        stories->setStatusTip(configured ? QString()
                                         : QStringLiteral("No web address is set for the Bible stories (User.Ini "
                                                          "[Registry] ") +
                                               BibleStoriesAddressKey + u')');
    }
}

void OpenBibleStories() { OpenWebAddress(BibleStoriesAddress(), "the Bible stories"); }

void CustomInit(TMdiForm &Frame)
{
    // These five stay hidden whatever follows: further down only their captions are set, while
    // visibility is decided for the heading and Process Books.
    for (const char *name : {"MailOrders", "MailInventory", "MailIndex", "MailPrinter", "MailConfigure"})
        if (QAction *item = ExtraItem(Frame, QString::fromLatin1(name)))
            item->setVisible(false);
    QAction *books = ExtraItem(Frame, QStringLiteral("ProcessBooks"));
    QAction *menu = ExtraItem(Frame, QStringLiteral("mnuMailing"));
    if (!books || !menu)
        return;
    bool visible = false;
    if (FrameHooks::Hooks().BookkeepingInstalled()) {
        const QStringList lines = Msgs::FormMessageLines(Msgs::FormMailOrderSystem);
        if (!lines.value(0).isEmpty())
            menu->setText(lines.value(0));
        const char *const names[] = {"MailOrders", "MailInventory", "MailIndex", "MailPrinter", "MailConfigure"};
        for (int i = 0; i < 5; ++i)
            if (QAction *item = ExtraItem(Frame, QString::fromLatin1(names[i])); item && !lines.value(i + 1).isEmpty())
                item->setText(lines.value(i + 1));
        if (!lines.value(6).isEmpty())
            books->setText(lines.value(6));
        // A screen recording shows the command without a client.
        visible = !Frame.AccountPath.isEmpty() || Common::IsScreenRecorderActive();
    }
    // Heading and command share one flag, so the menu does not appear on the bar without its one
    // usable item.
    books->setVisible(visible);
    books->setEnabled(visible);
    menu->setVisible(visible);
    menu->setEnabled(visible);
}

void Install(TMdiForm &Frame)
{
    using ShellCommands::Handler;
    // Must come first: CustomInit at the end looks these items up by name.
    AddExtraItems(Frame);
    Handler(miToolsCustomise).Set([&Frame](QObject *) {
        auto *dialog = new TCustomise(Frame, &Frame);
        // ShowModal() returns the function that shows the dialog, and the second brackets call it.
        // The refresh afterwards picks up a PowerUser setting changed in the dialog.
        TCustomise::ShowModal()(dialog);
        SetPowerUserOptions(Frame);
    });
    // Every way the user reaches it asks first (the tool bar and the keys
    // pass no sender); only the program's own callers skip the question.
    Handler(miToolsResetProgram).Set([](QObject *) { ResetProgram(true); });
    // Other code resets through this query and chooses whether to ask; the result tells it whether
    // the reset took place.
    Services::ShellQueries.ToolsResetProgramClick.Set([](bool askFirst) { return ResetProgram(askFirst); });

    Handler(miEditModuleCheck).Set([&Frame](QObject *) { OpenCompileModule(Frame, CompileModule::acCheck); });
    Handler(miEditCompileModule).Set([&Frame](QObject *) { OpenCompileModule(Frame, CompileModule::acCompile); });
    Handler(miEditConversionTools).Set([&Frame](QObject *) { VB::ShowForm(new TConversionTools(&Frame)); });

    Offer(miToolsDiagnosticsWindowsResources, [&Frame](QObject *) { VB::ShowForm(new TResources(&Frame)); });
    Offer(miHelpAbout, [&Frame](QObject *) {
        auto *about = new TAboutBox(&Frame);
        // The size must be settled before centring, because the offset comes from it. A 400 by 300
        // box has its centre at (199, 149), so on a screen area centred at (960, 520) it moves to
        // (761, 371).
        about->adjustSize();
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            about->move(screen->availableGeometry().center() - about->rect().center());
        VB::ShowForm(about);
    });
    Offer(miHelpGettingStartedTutorial, [&Frame](QObject *) { OpenTutorial(Frame); });
    Offer(miViewDevotionals, [&Frame](QObject *) { VB::ShowForm(new TShowDevotionals(&Frame)); });
    Offer(miHelpVideos, [](QObject *) { OpenWebAddress(HelpVideosAddress(), "the help videos"); });
    Offer(miHelpTechSupport, [](QObject *) { Msgs::TB_Help(Msgs::HelpTechnicalSupport); });
    Offer(miHelpWebSite, [](QObject *) { Msgs::TB_Help(Msgs::HelpValdruneWebSite); });
    Offer(miHelpOrdering, [](QObject *) { Msgs::TB_Help(Msgs::HelpOrderingInformationHelp); });
    Offer(miHelpHallOfShame, [](QObject *) { Msgs::TB_Help(Msgs::HelpHallOfShameHelp); });
    Offer(miHelpSubmitErrorReport, [](QObject *) { SubmitErrorReport(); });
    Offer(miHelpCheckForUpdates, [](QObject *) { CheckForProgramUpdates(); });
    // A menu heading opens its items; it has nothing of its own to run.
    for (int heading : {mimnuFile, miFileOpen, miFileOpenUserMaterial, miFileImport, miFileExport, mimnuEdit, miEditTools,
                        mimnuSearch, mimnuView, mimnuLibrary, mimnuAudio, mimnuTools, miToolsUserMaterialTools,
                        miToolsDiagnostics, mimnuWindow, mimnuHelp})
        Offer(heading, [](QObject *) {});

    // The desktop decides PowerUser after the menus exist: each menu shows
    // the items the current setting allows when it opens.
    for (QMenu *menu : Frame.menuBar()->findChildren<QMenu *>())
        QObject::connect(menu, &QMenu::aboutToShow, &Frame, [&Frame] {
            // Both run at every opening, so a changed setting, address or marker file shows
            // without a restart.
            SetPowerUserOptions(Frame);
            SetWebAddressItems(Frame);
        });
    CustomInit(Frame);
}

} // namespace ToolsCommands
