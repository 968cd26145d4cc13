#include "notes/Spell.h"
#include "shell/ui/Quorvel.h"

#include "core/AppException.h"
#include "core/CommonDocuments.h"
#include "core/CommonScreen.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MDialog.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/Shutdown.h"
#include "core/StrngLst.h"
#include "core/VB.h"
#include "core/VirtualKeys.h"
#include "core/WinSysCalls.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "core/ui/CommonToolBar.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "notes/Markup.h"
#include "search/Analytical.h"
#include "shell/Configur.h"
#include "shell/Desktop.h"
#include "shell/DictLib.h"
#include "shell/ShellHooks.h"
#include "shell/FramePlacement.h"
#include "shell/FServer.h"
#include "shell/FrameTimers.h"
#include "shell/ShellCommands.h"
#include "shell/Startup.h"
#include "shell/ui/AudioMenu.h"
#include "shell/ui/ResourceUi.h"
#include "shell/ui/StudyCommands.h"
#include "shell/ui/ToolBar.h"
#include "shell/ui/WindowMenu.h"
#include "shell/ui/ToolsCommands.h"
#include "shell/ui/Tutorial.h"
#include "core/ui/VBUi.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/MdicformKeys.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/SelWp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int Bar = -1;

struct TMenuNode {
    int Id;                       // TMenuItems value, or Bar
    std::vector<TMenuNode> Items; // a sub-menu when not empty
    bool Hidden = false;
};

// The main menu in menu order.
const std::vector<TMenuNode> &MenuTable()
{
    static const std::vector<TMenuNode> table = {
        {mimnuFile,
         {{miFileOpen,
           {{miViewPassage, {}}, {miViewVerseList, {}}, {miViewNote, {}}, {Bar, {}}, {miViewLibrary, {}},
            {miViewTopic, {}}, {miViewDevotionals, {}}, {miViewDictionary, {}}, {miViewDefinition, {}}, {Bar, {}},
            {miViewMaps, {}}, {miToolsCalendar, {}}, {miToolsAstroCalendar, {}}, {miViewBibleStories, {}}}},
          {miFileOpenUserMaterial, {{miEditNote, {}}, {miEditModule, {}}, {miEditTextFile, {}}, {miEditVerseList, {}}}},
          {miPrint, {}},
          {miPrintSetPrinterOptions, {}},
          {Bar, {}},
          {miFileExit, {}}}},
        {mimnuEdit,
         {{miEditCut, {}},
          {miEditCopy, {}},
          {miEditPaste, {}},
          {Bar, {}},
          {miEditCurrentNote, {}, true},
          {miEditAnnotateVerse, {}, true},
          {mimnuSearch, {{miSearchForPhrase, {}}, {miSearchForWord, {}}, {miSearchBookMark, {}}}},
          {miExportVerses, {}}}},
        {mimnuView,
         {{miDeskTopLoad, {}},
          {Bar, {}},
          {miViewNext, {}},
          {miViewPrevious, {}},
          {Bar, {}},
          {miViewCrossReferences, {}},
          {miOptionsStrongs, {}},
          {miOptionsFootnotes, {}},
          {miOptionsVariants, {}},
          {miOptionsGrammarSymbols, {}},
          {Bar, {}},
          {miOptionsFloatingWindowLookup, {}},
          {miOptionsFloatingWindowWordLookup, {}, true},
          {miOptionsParagraphMode, {}},
          {miViewApplyProjectorOptions, {}},
          {miViewMeditationAid, {}}}},
        {mimnuLibrary, {{miLibraryIndicies, {}}, {miLibrarySelectionPreferences, {}}}},
        {mimnuAudio, {{miAudioReadCurrentVerse, {}}, {miAudioStartReadingFromCurrentVerse, {}}}},
        {mimnuTools,
         {{miToolsCustomise, {}},
          {Bar, {}},
          {miToolsCopyCDFilesToDisk, {}},
          {miToolsDeleteFilesFromDisk, {}},
          {miToolsAddSupplementaryMaterial, {}},
          {miToolsPDASync, {}},
          {miToolsLanguageTranslation, {}},
          {Bar, {}},
          {miToolsUserMaterialTools,
           {{miToolsCreateUserMaterial, {}},
            {miEditTools,
             {{miEditModuleCheck, {}}, {miEditCompileModule, {}}, {miEditConversionTools, {}}}},
            {miToolsLanguageConversion, {}, true},
            {miToolsBackupKyv, {}},
            {miToolsRestoreKyv, {}},
            {miToolsBackup, {}},
            {miToolsRestore, {}},
            {miFileImport, {{miImportModule, {}, true}, {miImportVerseList, {}, true}}},
            {miFileExport, {{miExportModule, {}, true}, {miExportVerseList, {}, true}}},
            {miToolsGenerationControlFile, {}},
            {miToolsDirectoryBackup, {}}}},
          {miToolsResetProgram, {}},
          {miToolsDiagnostics,
           {{miToolsReconfigureSystem, {}},
            {Bar, {}},
            {miToolsDiagnosticsTestPrinter, {}},
            {miToolsDiagnosticsTestMouse, {}},
            {miToolsDiagnosticsTestAudio, {}},
            {miToolsDiagnosticsTestVGA, {}},
            {miToolsDiagnosticsTestCDRom, {}},
            {Bar, {}},
            {miToolsDiagnosticsWindowsResources, {}}}}}},
        {mimnuWindow,
         {{miWindowOpenNewWindow, {}},
          {miWindowResourcesMenu, {}, true},
          {Bar, {}},
          {miWindowTileDefault, {}},
          {miWindowTileKyvStyle, {}},
          {miWindowTileCustomCascade, {}},
          {miWindowTileSingleWindow, {}},
          {miWindowTileCascade, {}},
          {miWindowTileHorizontal, {}},
          {miWindowTileVertical, {}},
          {miWindowTileVerticalHorizontal, {}},
          {Bar, {}},
          {miWindowSynchroniseScrolling, {}},
          {miWindowArrangeIcons, {}, true},
          {miWindowCloseAllWindows, {}}}},
        {mimnuHelp,
         {{miHelpGettingStartedTutorial, {}},
          {miHelpWhatisNew, {}},
          {miHelpVideos, {}},
          {miHelpTableOfContents, {}},
          {Bar, {}},
          {miHelpTechSupport, {}},
          {miHelpWebSite, {}},
          {miHelpOrdering, {}},
          {miHelpSubmitErrorReport, {}},
          {miHelpCheckForUpdates, {}},
          {miToolsModuleStatus, {}},
          {Bar, {}},
          {miHelpHallOfShame, {}, true},
          {miHelpAbout, {}}}},
    };
    return table;
}

QString DesignCaption(int id)
{
    QString name = MenuCommands::ItemName(id);
    if (name.startsWith(QLatin1String("mnu")))
        name = name.mid(3);
    return name;
}

// The handler of a command item: its hook, with the menu item as sender.
// Handlers set their items' check marks themselves, from the state before the
// click, as they do when a tool-bar button runs them: the toggle a checkable
// item makes on its own is undone first.
void Connect(QAction *action, int id)
{
    QObject::connect(action, &QAction::triggered, action, [action, id](bool checked) {
        if (action->isCheckable()) {
            const QSignalBlocker quiet(action);
            action->setChecked(!checked);
        }
        ShellCommands::Handler(id)(action);
    });
    action->setProperty("kyvHandler", true);
}

void AddItems(QMenu &menu, const std::vector<TMenuNode> &items)
{
    for (const TMenuNode &node : items) {
        if (node.Id == Bar) {
            menu.addSeparator();
            continue;
        }
        if (!node.Items.empty()) {
            QMenu *sub = menu.addMenu(DesignCaption(node.Id));
            sub->menuAction()->setObjectName(MenuCommands::ItemName(node.Id));
            sub->menuAction()->setVisible(!node.Hidden);
            // Import and export run a handler of their own besides their sub-menu.
            if (node.Id == miFileImport || node.Id == miFileExport)
                sub->menuAction()->setProperty("kyvHandler", true);
            AddItems(*sub, node.Items);
            continue;
        }
        QAction *action = menu.addAction(DesignCaption(node.Id));
        action->setObjectName(MenuCommands::ItemName(node.Id));
        action->setVisible(!node.Hidden);
        Connect(action, node.Id);
    }
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) { return VirtualKeys::ShiftStateFromQt(modifiers); }

// Every item of the main window's menus, sub-menus included, whichever
// object owns it.
QList<QAction *> MenuBarItems(const QList<QAction *> &actions)
{
    QList<QAction *> items;
    for (QAction *action : actions) {
        items << action;
        if (QMenu *menu = action->menu())
            items << MenuBarItems(menu->actions());
    }
    return items;
}

} // namespace

TMdiForm::TMdiForm(QWidget *parent, bool PostInitialization) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MdiForm"));
    setWindowTitle(Startup::ProductName);
    MdiForm = this;
    FormCreate(PostInitialization);
    VB::SetMainWindowKeyHandler([this](int &Key, Qt::KeyboardModifiers Modifiers) { ForwardedKey(Key, Modifiers); });
}

TMdiForm::~TMdiForm()
{
    qApp->removeEventFilter(this);
    VB::SetMainWindowKeyHandler(nullptr);
    if (initialised_)
        AppException::SetHandler({});
    Common::ToolBarRoutines().SetButtons.Reset();
    Common::ToolBarRoutines().SetButtonsForFloatingWindowLookups.Reset();
    Services::ShellQueries.BringFormToFront.Reset();
    Services::ShellQueries.GetIconPath.Reset();
    Services::ShellQueries.LoadButtonIcon.Reset();
    MdiChildHooks::Arrange.LoadChildFormIcon.Reset();
    // The study commands' answer reads this frame's menu.
    MdiChildHooks::Display.OptionsParagraphMode.Reset();
    MdicformKeys::Hooks.DoubleClickFlg.Reset();
    SelWp::BindAutomaticPaste(nullptr, nullptr);
    UninstallWindowCommands();
    Startup::ResetUi();
    Startup::SetState(nullptr);
    ShellCommands::ResetAll();
    if (MdiForm == this)
        MdiForm = nullptr;
}

// ------------------------------------------------------------------ creation

void TMdiForm::FormCreate(bool PostInitialization)
{
    WinSys::StartupLog(QStringLiteral("TMdiForm.FormCreate"));
    BuildMenus();
    BuildToolBarArea();

    // The tool-bar area above and the status area below the client area, so
    // that the client area is the central widget whose origin places the
    // text windows.
    auto *toolBar = addToolBar(QStringLiteral("ToolBarArea"));
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->toggleViewAction()->setVisible(false);
    toolBar->addWidget(ToolBarArea);
    if (MdiCTL::IsMdiApplication()) {
        auto *area = new QMdiArea(this);
        area->setObjectName(QStringLiteral("MdiClientArea"));
        ClientArea = area;
    } else {
        ClientArea = new QWidget(this);
        ClientArea->setObjectName(QStringLiteral("ClientArea"));
    }
    setCentralWidget(ClientArea);
    StatusArea = new QWidget(this);
    StatusArea->setObjectName(QStringLiteral("StatusArea"));
    auto *status = new QHBoxLayout(StatusArea);
    status->setContentsMargins(4, 2, 4, 2);
    StatusLine = new QLabel(StatusArea);
    StatusLine->setAlignment(Qt::AlignCenter);
    WebSite = new QLabel(StatusArea);
    WebSite->setFixedWidth(200);
    WebSite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status->addWidget(StatusLine, 1);
    status->addWidget(WebSite);
    StatusArea->setMouseTracking(true);
    StatusLine->setMouseTracking(true);
    statusBar()->addWidget(StatusArea, 1);
    statusBar()->setSizeGripEnabled(false);
    // Hidden until the status-line preference shows it.
    statusBar()->setVisible(false);

    // The screen's work area.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        WindowLeft = work.left();
        WindowTop = work.top();
        WindowWidth = work.width();
        WindowHeight = work.height();
        setGeometry(work);
    }
    InstallBuiltHandlers();
    ConnectFrameEvents();
    qApp->installEventFilter(this);
    Startup::SetState(this);
    // The rest of the start-up runs once the window exists and the loop runs;
    // until it has finished the frame stays hidden.
    if (PostInitialization)
        WinSys::SysPostMessage(this, WinSys::CM_Initialization, 0, 0);
}

void TMdiForm::BuildMenus()
{
    QMenuBar *bar = menuBar();
    for (const TMenuNode &top : MenuTable()) {
        QMenu *menu = bar->addMenu(DesignCaption(top.Id));
        menu->menuAction()->setObjectName(MenuCommands::ItemName(top.Id));
        AddItems(*menu, top.Items);
    }
    // Shortcuts of extra hypertext buttons, and an item only the menu
    // painter's font uses; neither is ever shown.
    QMenu *shortCuts = bar->addMenu(QStringLiteral("FormButtonShortCuts"));
    shortCuts->menuAction()->setObjectName(QStringLiteral("FormButtonShortCuts"));
    shortCuts->menuAction()->setVisible(false);
    QMenu *font = bar->addMenu(QStringLiteral("SetMenuItemFont"));
    font->menuAction()->setObjectName(QStringLiteral("SetMenuItemFont"));
    font->menuAction()->setVisible(false);
}

// ------------------------------------------------------------ command table

QAction *TMdiForm::MenuItem(int Id) const
{
    return Id >= 1 && Id <= MenuCommands::CommandCount ? MenuItems[Id] : nullptr;
}

void TMdiForm::MenuInit()
{
    for (TButtons &button : Buttons)
        button.ButtonIcon.clear();
    MenuItems.fill(nullptr);
    for (int id = 1; id <= MenuCommands::CommandCount; ++id) {
        const QString name = MenuCommands::ItemName(id);
        if (!name.isEmpty())
            MenuItems[id] = findChild<QAction *>(name);
    }
    // The floating-window options are check items from the start, so that the
    // View menu shows their state before the first click and a caller can set it.
    for (int id : {int(miOptionsFloatingWindowLookup), int(miOptionsFloatingWindowWordLookup)})
        if (QAction *item = MenuItems[id])
            item->setCheckable(true);
    std::array<int, Msgs::HelpIdCount> taken{};
    for (int id = 1; id <= MenuCommands::CommandCount; ++id) {
        if (!MenuCommands::IsCheckedCommand(id))
            continue;
        QAction *item = MenuItems[id];
        if (!item)
            IOLib::Signal(QStringLiteral("Quorvel.MenuInit: Undefined MenuItem ") + QString::number(id));
        item->setShortcut(QKeySequence());
        const QString name = item->objectName();
        if (!item->menu() && !item->property("kyvHandler").toBool())
            Msgs::MessageBox(QStringLiteral("Quorvel.MenuInit: Missing OnClick Handler for ") + name, MDialog::mtError,
                             {MDialog::mbOK}, QStringLiteral("Menus"));
        if (MenuCommands::IsTopMenuName(name))
            continue;
        const int topic = MenuCommands::HelpTopic(id);
        if (topic == 0 && id != miHelpTableOfContents) {
            Msgs::MessageBox(QStringLiteral("Quorvel.MenuInit: Undefined MenuItem Help ") + name, MDialog::mtError,
                             {MDialog::mbOK}, QStringLiteral("MdiForm.MenuInit"));
        } else if (topic != 0 && taken[topic] != 0 && !MenuCommands::MayShareHelp(name)) {
            Msgs::MessageBox(QStringLiteral("Quorvel.MenuInit: Duplicate MenuItem Help ") + name + QStringLiteral(" With ") +
                                 MenuCommands::ItemName(taken[topic]),
                             MDialog::mtError, {MDialog::mbOK}, QStringLiteral("Menus"));
        }
        taken[topic] = id;
    }
}

bool TMdiForm::MenuTitleLoad()
{
    QStringList lines;
    Msgs::GetMessage(Msgs::FormValdruneParentForm);
    for (int id = 1; id <= MenuCommands::CommandCount; ++id) {
        const QString line = Msgs::GetMessage(Msgs::mgNextMessage);
        if (line.isEmpty())
            break;
        lines.append(line);
    }
    Msgs::ClearExcessMessageLines();
    const bool complete = LoadMenuTitles(lines);
    for (int id = 1; id <= MenuCommands::CommandCount; ++id)
        if (MenuItems[id] && !MenuCaptionTexts[id].isEmpty())
            MenuItems[id]->setText(MenuCaptionTexts[id]);
    if (QAction *sync = MenuItem(miToolsPDASync))
        ToolsPDASyncCaption = sync->text();
    if (QAction *four = MenuItem(miWindowTileKyvStyle); four && complete)
        four->setText(four->text() + QStringLiteral(" (DOS)"));
    ToolsCommands::SetMenuCaptionForQuietTime(*this);
    SetButtons();
    if (!complete)
        Common::ShutDownProgram();
    return complete;
}

void TMdiForm::StandardShortCuts()
{
    const std::pair<int, const char *> keys[] = {
        {miFileExit, "Alt+F4"}, {miEditCut, "Ctrl+X"}, {miEditCopy, "Ctrl+C"}, {miEditPaste, "Ctrl+V"}};
    for (const auto &[id, key] : keys)
        if (QAction *item = MenuItem(id))
            item->setShortcut(QKeySequence(QString::fromLatin1(key)));
}

void TMdiForm::EnableBuiltCommands()
{
    for (int id = 1; id <= MenuCommands::CommandCount; ++id) {
        QAction *item = MenuItems[id];
        if (item && !item->menu())
            item->setEnabled(ShellCommands::IsBuilt(id));
    }
    for (int i = 0; i < Buttons.size(); ++i) {
        const TMenuItems map = Buttons[i].ButtonMap;
        if (QToolButton *button = ToolBarButton(i); button && map >= 1 && map <= MenuCommands::CommandCount)
            button->setEnabled(ShellCommands::IsBuilt(map));
    }
    // The developer items are shown or hidden now as well, not only when a
    // menu first opens: a hidden item takes no key, and the developer's
    // Custom Tool (Shift+Insert) did nothing until then.
    ToolsCommands::SetDeveloperItems(*this);
}

// Handlers that reach windows and settings that exist; the others stay
// named hooks until their commands are built.
void TMdiForm::InstallBuiltHandlers()
{
    using ShellCommands::Handler;
    // The word-processor choice reads and turns off the window's own switch,
    // which desktops save.
    SelWp::BindAutomaticPaste([this] { return AutomaticPasteIntoWordProcessor; },
                              [this](bool value) { AutomaticPasteIntoWordProcessor = value; });
    Handler(miFileExit).Set([this](QObject *) { close(); });
    StudyCommands::Install(*this);
    AudioMenu::Install(*this);
    Handler(miWindowSynchroniseScrolling).Set([this](QObject *) {
        SetSyncScrolling(!GetSyncScrolling());
        if (QAction *item = MenuItem(miWindowSynchroniseScrolling))
            item->setChecked(GetSyncScrolling());
        StatusUpDt();
    });
    Handler(miWindowOpenNewWindow).Set([this](QObject *) {
        NewWindowFlg = !NewWindowFlg;
        if (QAction *item = MenuItem(miWindowOpenNewWindow)) {
            item->setCheckable(true);
            item->setChecked(NewWindowFlg);
        }
    });
    InstallTileHandlers();
    InstallWindowCommands();
    WindowMenu::Install(*this);
    ToolsCommands::Install(*this);
    ResourceUi::ResourceFormCreate(*this);
    Handler(miHelpTableOfContents).Set([](QObject *) { Msgs::TB_Help(Msgs::HelpContents); });
}

// ------------------------------------------------------------------ routing

bool TMdiForm::FileMenuEnabled() const
{
    const QAction *file = findChild<QAction *>(QStringLiteral("mnuFile"));
    return !file || file->isEnabled();
}

bool TMdiForm::CommandEnabled(TMenuItems Id) const
{
    const QAction *item = MenuItem(Id);
    return item && item->isEnabled();
}

void TMdiForm::RunCommand(TMenuItems Id) { ShellCommands::Handler(Id)(nullptr); }

void TMdiForm::BringNoteEditorToFront() { Services::NotesQueries.BasicEditorBringToFront(); }

void TMdiForm::OpenButtonEditor(int Button)
{
    auto *editor = new TToolBar(*this, this);
    editor->FormInit(Button, false);
    TToolBar::ShowModal()(editor);
}

void TMdiForm::HideFloatingWindows() { Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("FormKeyDown")); }

bool TMdiForm::AudioTakesKey(int VirtualKey, TShiftState Shift)
{
    int key = VirtualKey;
    return MdiCTL::SetAudioInterruptFlg(QStringLiteral("TMdiForm.FormKeyDown"), key, !Shift.IsEmpty()) && key == 0;
}

bool TMdiForm::ParseHypertext(const QString &Text, THT &Link)
{
    if (!BibleFil::BibleCtl)
        return false;
    if (!DLLCalls::SetMdsPtr(VSN, KyvTypes::CurrentBibleVersion, KyvTypes::DataBaseOptions, 0))
        return false;
    return DLLCalls::HTGet(Text, Link, VSN, KyvTypes::CurrentBibleVersion, 1);
}

void TMdiForm::OpenPassage(int Verse)
{
    MdiCTL::TB_Text(nullptr, Verse < 1 ? 1 : Verse, KyvTypes::CurrentBibleVersion, {}, KyvTypes::DataBaseOptions);
}

void TMdiForm::OpenCrossReferences(const TVerseListArray &Verses)
{
    KyvTypes::SearchVerseList = Verses;
    MdiCTL::TB_Xref(nullptr, Verses, KyvTypes::CurrentBibleVersion, Verses.value(1), KyvTypes::DataBaseOptions, {},
                    false, false, QString());
}

// A button's link comes with a desktop, which may come from anyone: it takes
// the module-link policy, its files only inside the desktops' folder.
void TMdiForm::PlayMedia(TNoteType Kind, const QString &Item)
{
    Q_UNUSED(Kind);
    Common::OpenModuleLink(Item, Desktop::GetDeskTopPath());
}

void TMdiForm::OpenLink(const QString &Target) { Common::OpenModuleLink(Target, Desktop::GetDeskTopPath()); }

bool TMdiForm::FormKeyDown(int VirtualKey, TShiftState Shift)
{
    return CommandRouting::FormKeyDown(*this, VirtualKey, Shift);
}

// ------------------------------------------------------------------ start-up

void TMdiForm::FormShowRtn()
{
    MdiForm = this;
    Configur::SandBoxFlgRestore();
    SearchShowBiblesOnly = true;
    ShowAlternateVersions = true;
    RejectFlg = false;
    AbortInstallation = false;
    QFile::remove(KyvTypes::UDPath + QStringLiteral("AutoEdit.Lst"));
    for (TStringList **list : {&BookMarks, &SearchModules, &DictionaryIndices, &CustomCascadeTypes,
                               &AssociatedBibleVersionErrors})
        if (!*list)
            *list = StrngLst::TStringListCreate(QStringLiteral("Quorvel.FormShowRtn:List"));
    Startup::NtsInit();
    IconSize = 32;
    DictionaryNoteType = ntUndefined;
    Configur::ApplyNewUserEditorSettings();
    EditorTop = EditorLeft = EditorWidth = EditorHeight = 0;
    CmdOKCaption = QStringLiteral("OK");
    AutomaticPasteIntoWordProcessor = false;
    MdiLoaded = false;
    WordWrap = true;
    MenuCaptions = fmXref;
    MenuBookNames = fmXrefLong;
    AutoSelectModules.clear();
    ResourcesFormWidth = ClientArea ? ClientArea->width() / -5 : 0;
    MaxButtonsRows = 2;
    MaxButtonsPerRow = 6;
    DebugFlg = false;
    ShowHintsFlg = true;
    EnvLoaded = false;
    ShowToolBarFlg = true;
    MdiZOrder = 0;
    CopyRTFMode = true;
    NewWindowFlg = false;
    SourcePath.clear();
    DestinationPath.clear();
    WorkingPath.clear();
    ControlPath.clear();
    ControlParm.clear();

    MenuInit();
    // Word look-up in the floating window starts on.
    if (QAction *wordLookup = MenuItem(miOptionsFloatingWindowWordLookup))
        wordLookup->setChecked(true);
    if (Startup::Ui().MenuTitleLoad.IsStandIn())
        Startup::Ui().MenuTitleLoad.Set([this] { return MenuTitleLoad(); });
    startupResult_ = Startup::PStartUp();
    if (AbortInstallation) {
        close();
        return;
    }
    if (startupResult_ != 0) {
        Startup::ReportStartupFailure(startupResult_, RejectFlg);
        close();
        return;
    }
    if (QAction *whatsNew = MenuItem(miHelpWhatisNew))
        whatsNew->setVisible(QFile::exists(KyvTypes::HDPath + QStringLiteral("WhatsNew.") + KyvTypes::Opt.Language));
    // The note set that holds the user's annotated verses.
    Markup::CreateAnnotatedTextControlSet();
    if (!MenuTitleLoad())
        return;
    MdiWinState = wsCustomCascade;
    Startup::NtsInit();
    MdiLoaded = true;
    SetSyncScrolling(false);

    const int bible = Startup::ChooseCurrentBible();
    if (bible < 0 || !DLLCalls::SetMdsPtr(VSN, bible, KyvTypes::DataBaseOptions, 0)) {
        Startup::ReportNoCurrentBible();
        startupResult_ = 75;
        close();
        return;
    }
    KyvTypes::CurrentBibleVersion = bible;
    PrintDoubleSpaced = false;
    PrintTwoColumns = false;
    PrintNumberOfCopies = 1;

    // The start-up desktop; the default one is restored once when asked for.
    Startup::LoadStartupDesktop();
    FormTop = y();
    FormLeft = x();
    EnvLoaded = true;
    SetRng(KyvTypes::CurrentBibleVersion, search_range);
    StatusUpDt();
    StandardShortCuts();
    EnableBuiltCommands();
    AudioMenu::FormShowSteps(*this);
    ApplyMessageItemRules();
    Common::SetMainFormCaption();
    Tutorial::ShowTutorialAtStartUp();
    Analytical::CheckForOldAnaltyical();
    Configur::SaveUserConfiguration();
    Spell::UpdateAllSpellingDictionaries();
    Spell::InitialSpell();
    DictLib::LoadDefaultDictionary();
    Spell::LoadReplaceListUS();
}

void TMdiForm::ApplyMessageItemRules()
{
    const Startup::TMessageItemRules rules = Startup::MessageItemRules(*this);
    if (QAction *shame = MenuItem(miHelpHallOfShame)) {
        shame->setVisible(rules.HallOfShame);
        shame->setEnabled(shame->isEnabled() && rules.HallOfShame);
    }
    if (QAction *maps = MenuItem(miViewMaps))
        maps->setEnabled(maps->isEnabled() && rules.Maps);
    for (const TMenuItems id : {miWindowTileDefault, miWindowTileCascade, miWindowTileHorizontal, miWindowTileVertical,
                                miWindowTileVerticalHorizontal, miWindowTileKyvStyle})
        if (QAction *tile = MenuItem(id))
            tile->setChecked(false);
}

void TMdiForm::CM_InitializationMsg()
{
    if (initialised_)
        return;
    initialised_ = true;
    ClientOriginYNonMidFormAdjust = 8;
    hide();
    // The desktop's windows are made behind the hidden frame: each lays its
    // text out once, when it is shown at its size.
    TRichBox::SetLayoutWaitsForShow(true);
    FormShowRtn();
    if (closed_) {
        TRichBox::SetLayoutWaitsForShow(false);
        return;
    }
    FormShowExitCompleted = true;
    Tutorial::ShowOpeningScreenAtStartUp(*this);
    MinimiseForServerOrFocus();
    // The custom cascade's positions hold for the windows the desktop made.
    if (MdiWinState == wsCustomCascade) {
        QCoreApplication::processEvents();
        ShellCommands::Handler(miWindowTileCustomCascade)(this);
    }
    ShowFrameWithChildren();
    QCoreApplication::processEvents();
    TRichBox::SetLayoutWaitsForShow(false);
    Startup::ShowDeveloperNotices(InterMachineCommunicationSupport);
    // From here an error that reaches the event loop first stops the modal
    // forms being brought to the front (they would cover its box).
    AppException::SetHandler([](const QString &message) {
        VB::SetBringToFrontFlg(false);
        AppException::Show(message);
    });
    FrameTimers::Start(SaveDesktopTimer);
    WinSys::StartupLog(QStringLiteral("TMdiForm.CM_Initialization"));
    FrameHooks::Hooks().DirectoryBackupResume();
}

void TMdiForm::ShowFrameWithChildren()
{
    const QPoint before = ClientArea ? ClientArea->mapToGlobal(QPoint(0, 0)) : QPoint();
    const QPoint frameBefore = frameGeometry().topLeft();
    // The frame's own follow-the-move (FormMove) would measure from the
    // hidden frame's corner; the windows move once, here.
    const bool following = FormShowExitCompleted;
    FormShowExitCompleted = false;
    const bool frameWasHidden = !isVisible();
    show();
    // Windows that came up while the frame was hidden were mapped without
    // their owner: shown again now, they stay above the frame.
    if (frameWasHidden)
        MdiCTL::ShowChildrenAgainAboveOwner();
    // A message box that start-up showed while the frame was hidden leaves the
    // windows the desktop made unshown; they come up with the frame.
    if (!MdiCTL::IsMdiApplication())
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            if (TMdiChild *child = MdiCTL::GetChildren(i); child && child->IsLive() && !child->Frame()->isVisible())
                MdiCTL::SetChildVisibleAttribute(child, true);
    FormShowExitCompleted = following;
    FormTop = y();
    FormLeft = x();
    const QPoint after = ClientArea ? ClientArea->mapToGlobal(QPoint(0, 0)) : QPoint();
    ClientOriginYNonMidFormAdjust = before.y() - after.y();
    // Windows made while the frame was hidden follow it where showing put it.
    // Their tops are kept against the child area, so they follow its move;
    // their lefts are screen places, so they follow only the frame's own
    // move, not the border the window system adds around a frame it shows
    // for the first time (else every start would move them right by it).
    const int dx = frameGeometry().x() - frameBefore.x();
    const int dy = after.y() - before.y();
    if (!MdiCTL::IsMdiApplication() && (dx != 0 || dy != 0))
        MdiCTL::FormMove(dy, dx);
}

bool TMdiForm::MinimiseForServerOrFocus()
{
    if (!FServer::IsServerOpen()) {
        SetFocusForStartup();
        return false;
    }
    setWindowState(windowState() | Qt::WindowMinimized);
    return true;
}

void TMdiForm::SetFocusForStartup()
{
    // A passage on a Bible version, else cross references on one, else the
    // first window that is not minimised.
    const auto first = [](const std::function<bool(TMdiChild *)> &wanted) -> TMdiChild * {
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            if (TMdiChild *child = MdiCTL::GetChildren(i); child && child->IsLive() && wanted(child))
                return child;
        return nullptr;
    };
    TMdiChild *target = first([](TMdiChild *c) { return c->FormId == ctVSN && c->NoteType == VSN; });
    if (!target)
        target = first([](TMdiChild *c) { return c->FormId == ctXRF && c->NoteType == VSN; });
    if (!target)
        target = first([](TMdiChild *c) { return !c->Frame()->isMinimized(); });
    if (target)
        WinSys::SysPostMessage(target, WinSys::CM_SetChildFocus, 0, 0);
}

// ------------------------------------------------------------ TMainForm

void TMdiForm::KillTimers()
{
    for (QTimer *timer : {CloseTimer, FloatTimer, FloatTimerDelay, BringToFrontTimer, BringToFrontChildTimer,
                          DeskTopTimer, SaveDesktopTimer})
        FrameTimers::Stop(timer);
}

void TMdiForm::FreeDictionaryForm()
{
    delete DictionaryForm;
    DictionaryForm = nullptr;
}

void TMdiForm::MinimizeForErrorBox()
{
    stateBeforeErrorBox_ = windowState();
    setWindowState(windowState() | Qt::WindowMinimized);
}

void TMdiForm::RestoreAfterErrorBox() { setWindowState(stateBeforeErrorBox_); }

void TMdiForm::BringToFrontForSecondCopy()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TMdiForm::SignalMultiInstance()
{
    ++secondCopyRequests_;
    WinSys::StartupLog(QStringLiteral("TMdiForm.SignalMultiInstance: brought to the front by a second copy"));
    Services::Shell.AutoLoadModules();
}

void TMdiForm::SetCaption(const QString &Text)
{
    TMainForm::SetCaption(Text);
    setWindowTitle(Text);
}

// ------------------------------------------------------------------ events

bool TMdiForm::event(QEvent *event)
{
    if (event->type() == Platform::TMessageEvent::MessageType()) {
        auto *message = static_cast<Platform::TMessageEvent *>(event);
        try {
            if (message->Msg == WinSys::CM_Initialization)
                CM_InitializationMsg();
            else
                FrameMessage(message->Msg);
        } catch (const SystemError &error) {
            // A fault in the command table or the start-up ends the program
            // in order rather than leaving the event loop with an exception.
            WinSys::StartupLog(error.Message());
            Msgs::MessageBox(error.Message(), MDialog::mtError, {MDialog::mbOK}, QStringLiteral("System Initialize"));
            close();
        }
        return true;
    }
    return QMainWindow::event(event);
}

// A key that another window of the program did not use: the frame's own
// keys, then the menu item that has it as its shortcut, so that every menu
// key works from every window. Key becomes 0 when used. Only the main
// window's own menus are asked: a text window's pop-up items (its "Next"
// has Ctrl+Right) would hand the key back to a window that did not use it.
void TMdiForm::ForwardedKey(int &Key, Qt::KeyboardModifiers Modifiers)
{
    if (Key == 0 || !FormShowExitCompleted)
        return;
    const Qt::KeyboardModifiers modifiers = Modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (const int qtKey = VirtualKeys::VirtualKeyToQtKey(Key)) {
        const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(qtKey)));
        for (QAction *item : MenuBarItems(menuBar()->actions())) {
            // A hidden item's key is off, as in the main window itself.
            if (item->shortcut() != pressed || !item->isEnabled() || !item->isVisible())
                continue;
            Key = 0;
            item->trigger();
            return;
        }
    }
    // The frame's own keys (Ctrl+F1, the extra buttons' keys). A plain key
    // would only stop the audio reading, which the window it was pressed in
    // has already done.
    if (modifiers != Qt::NoModifier && FormKeyDown(Key, ShiftOf(modifiers)))
        Key = 0;
}

namespace {

// The window manager adds the title bar around the inner area the window
// was given (the whole work area on a first start), and tells its size only
// as or after the window shows: the first time the frame is known, a title
// bar above the work area is brought down onto it.
void KeepFrameOnScreen(QWidget *form, QEvent::Type Type)
{
    static const char *const Pending = "kyvFrameFitPending";
    if (Type == QEvent::Show && !form->property(Pending).isValid()) {
        form->setProperty(Pending, true);
        QTimer::singleShot(0, form, [form] { KeepFrameOnScreen(form, QEvent::UpdateRequest); });
    } else if (Type != QEvent::Move && Type != QEvent::Resize && Type != QEvent::UpdateRequest) {
        return;
    }
    if (!form->property(Pending).toBool() || !form->isVisible() || form->isMaximized() || form->isFullScreen())
        return;
    const QRect frame = form->frameGeometry(), inner = form->geometry();
    if (frame == inner)
        return; // no frame known yet
    form->setProperty(Pending, false);
    QScreen *on = form->screen();
    if (!on)
        return;
    const QRect fitted = FramePlacement::FrameFittedGeometry(inner, frame, on->availableGeometry());
    if (fitted != inner)
        form->setGeometry(fitted);
}

} // namespace

// Key preview: the frame sees the keys of its own widgets first.
bool TMdiForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this)
        KeepFrameOnScreen(this, event->type());
    if (ToolBarEvent(watched, event))
        return true;
    if (event->type() != QEvent::KeyPress || !FormShowExitCompleted)
        return QMainWindow::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Ctrl+Tab takes the keyboard from the main window into the text window
    // in front (a text window's own Ctrl+Tab goes on to the next one).
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier)) {
        TMdiChild *child = MdiCTL::GetActiveChild();
        for (int i = 0; (!child || !child->IsLive()) && i < MdiCTL::GetChildCount(); ++i)
            child = MdiCTL::GetChildren(i);
        if (child && child->IsLive()) {
            MdiCTL::FocusChild(child, QStringLiteral("TMdiForm.FormKeyDown"));
            return true;
        }
    }
    const int vk = VirtualKeys::QtKeyToVirtualKey(key->key(), key->modifiers());
    if (vk != 0 && FormKeyDown(vk, ShiftOf(key->modifiers())))
        return true;
    return QMainWindow::eventFilter(watched, event);
}
