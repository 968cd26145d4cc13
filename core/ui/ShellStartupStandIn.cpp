/*
 * Brings up a main window's texts from a message file: a language is settled in
 * KyvTypes::Opt.Language, the file named after it is loaded, and the menu bar and title are filled
 * from its entries. RunMessageStartup drives the order and stops when the load reports false.
 * Message entries are read one after another, so the order of the reads matters. A fixed tree of
 * command ids gives the menus their shape, while captions are looked up by id in the lists
 * MenuTitleLoad fills.
 */
#include "core/ui/ShellStartupStandIn.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Language.h"
#include "core/Msgs.h"
#include "core/Strtstat.h"
#include "core/WinSysLog.h"
#include "core/ui/LanguageForm.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace ShellStartupStandIn {

namespace {

// Number of command entries MenuTitleLoad reads after the window caption. Entry n belongs to id n,
// so the count must cover the highest id in the menu table; a higher id would get an empty
// caption.
constexpr int CommandCount = 117;
// A separator in the menu table.
constexpr int Bar = -1;

struct TMenuNode {
    int Id;                         // TMenuItems value, or Bar
    std::vector<TMenuNode> Items;   // a sub-menu when not empty
    // The entry is still built, but its action is made invisible. AddItems reads this flag,
    // BuildMainMenu does not, so it has no effect on a top-level menu.
    bool Hidden = false;
};

// The main menu in menu order; ids are the command numbers of TMenuItems.
const std::vector<TMenuNode> &MenuTable()
{
    // Built once, at the first call. The order here is only the order on screen: captions are
    // found by id, so entries can be moved without touching the message file.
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
            {miEditTools, {{miEditModuleCheck, {}}, {miEditCompileModule, {}}, {miEditConversionTools, {}}}},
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
          {miWindowResourcesMenu, {}},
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
          {miWindowArrangeIcons, {}},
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

QString Caption(const TMenuTitles &titles, int id)
{
    // Ids count from 1 and the list from 0: id 5 reads index 4. When the message ended after 40
    // entries, id 41 fails the size test and gets an empty caption instead of an index out of
    // range.
    return id >= 1 && id <= titles.Captions.size() ? titles.Captions.at(id - 1) : QString();
}

// Commands whose windows do not exist yet stay visible but disabled.
void ConnectCommand(QAction *action, int id, QMainWindow &window)
{
    switch (id) {
    case miFileExit:
        QObject::connect(action, &QAction::triggered, &window, &QWidget::close);
        action->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
        return;
    case miHelpTableOfContents:
        QObject::connect(action, &QAction::triggered, [] { Msgs::TB_Help(Msgs::HelpContents); });
        return;
    default:
        // A command works only when it has a case above; one added to the table alone shows up
        // greyed out.
        action->setEnabled(false);
    }
}

void AddItems(QMenu &menu, const std::vector<TMenuNode> &items, const TMenuTitles &titles, QMainWindow &window)
{
    for (const TMenuNode &node : items) {
        // Tested before Items, because a separator's Items are empty too and it would otherwise
        // become a command with a blank caption.
        if (node.Id == Bar) {
            menu.addSeparator();
            continue;
        }
        if (!node.Items.empty()) {
            QMenu *sub = menu.addMenu(Caption(titles, node.Id));
            sub->setObjectName(QStringLiteral("menu%1").arg(node.Id));
            // A sub-menu is shown or hidden through the action that opens it; the menu's own
            // setVisible would open or close the popup itself.
            sub->menuAction()->setVisible(!node.Hidden);
            AddItems(*sub, node.Items, titles, window);
            continue;
        }
        QAction *action = menu.addAction(Caption(titles, node.Id));
        action->setObjectName(QStringLiteral("command%1").arg(node.Id));
        action->setVisible(!node.Hidden);
        ConnectCommand(action, node.Id, window);
    }
}

// Result 2 of the loader: the check line is wrong and the file refused.
bool LoadWithFallback(const QString &language)
{
    const QString folder = KyvTypes::HDPath;
    const QString caption = QStringLiteral("Initialisation");
    const uint8_t result = Msgs::LoadMessages(folder + QStringLiteral("Messages.") + language, false);
    if (result == Msgs::lmLoaded)
        return true;
    // Only a failed check line in another language leads to the English file. The comparison
    // ignores case, so "ENG" does not make the program load the same file again.
    if (result == Msgs::lmCheckMismatch && language.compare(QLatin1String("Eng"), Qt::CaseInsensitive) != 0) {
        KyvTypes::Opt.Language = QStringLiteral("Eng");
        Msgs::MessageBox(QStringLiteral("AA-Message File Corrupted, using English Message File Instead."),
                         MDialog::mtError, {MDialog::mbOK}, caption);
        const uint8_t english = Msgs::LoadMessages(folder + QStringLiteral("Messages.Eng"), false);
        if (english == Msgs::lmLoaded)
            return true;
        Msgs::MessageBox(QStringLiteral("BB-Unable to Load Message File: ") + folder + QStringLiteral("Messages.Eng"),
                         MDialog::mtError, {MDialog::mbOK}, caption);
        return english == Msgs::lmCheckMismatch;
    }
    Msgs::MessageBox(QStringLiteral("DD-Message File CRC Corrupted. See Tools.Err."), MDialog::mtError,
                     {MDialog::mbOK}, caption);
    return result == Msgs::lmCheckMismatch;
}

// Leaves a non-empty language in KyvTypes::Opt.Language on return, whether the form was shown,
// confirmed unseen through CmdOKClick, or failed with a SystemError. Exceptions of other types
// pass through to the caller.
void ChooseLanguage(QWidget *parent)
{
    try {
        TLanguage form(parent);
        if (form.ShouldShow())
            form.exec();
        else
            form.CmdOKClick();
    } catch (const SystemError &error) {
        // Without installation texts the program runs in English.
        WinSys::StartupLog(error.Message());
        KyvTypes::Opt.Language = QStringLiteral("Eng");
    }
    if (KyvTypes::Opt.Language.isEmpty() || KyvTypes::Opt.Language == QLatin1String("***"))
        KyvTypes::Opt.Language = QStringLiteral("Eng");
}

} // namespace

bool LoadInterfaceMessages(QWidget *parent)
{
    ChooseLanguage(parent);
    if (!LoadWithFallback(KyvTypes::Opt.Language))
        return false;
    // Moves the reader to the control message, whose own text is not used. The next three reads
    // give the revision, the maps module and the web help base, so the maps read has to stay
    // although its result is dropped.
    Msgs::GetMessage(Msgs::Control);
    const QString revision = Msgs::GetMessage(Msgs::mgNextMessage);
    Msgs::GetMessage(Msgs::mgNextMessage); // the maps module, read by the study commands
    Msgs::SetWebHelpBase(Msgs::GetMessage(Msgs::mgNextMessage));
    Msgs::ClearExcessMessageLines();
    WinSys::StartupLog(QStringLiteral("Message file revision ") + revision + QStringLiteral(" loaded for ") +
                       KyvTypes::Opt.Language);
    Msgs::SetUpSystemHelpPath();
    Strtstat::InitialStartupStatus();
    return true;
}

// Returns early, with Complete still false, at the first empty entry. Both lists get one element
// per pass, so they stay equally long and index id - 1 means the same command in each.
TMenuTitles MenuTitleLoad()
{
    TMenuTitles titles;
    titles.WindowCaption = Msgs::GetMessage(Msgs::FormValdruneParentForm);
    for (int id = 1; id <= CommandCount; ++id) {
        const QString entry = Msgs::GetMessage(Msgs::mgNextMessage);
        if (entry.isEmpty()) {
            Msgs::ClearExcessMessageLines();
            return titles;
        }
        const qsizetype dollar = entry.indexOf(QLatin1Char('$'));
        // For "&Print $ Print text" the $ is at index 7: the caption becomes "&Print" and the
        // display title "Print text". Without a $ the whole entry is the caption, and an empty
        // title is still added to keep the lists in step.
        titles.Captions.append(dollar < 0 ? entry.trimmed() : entry.left(dollar).trimmed());
        titles.DisplayTitles.append(dollar < 0 ? QString() : entry.mid(dollar + 1).trimmed());
    }
    titles.Complete = true;
    return titles;
}

void BuildMainMenu(QMainWindow &Window, const TMenuTitles &Titles)
{
    QMenuBar *bar = Window.menuBar();
    // Takes the old entries off the bar first, so that a second call does not show the menus
    // twice.
    bar->clear();
    for (const TMenuNode &top : MenuTable()) {
        QMenu *menu = bar->addMenu(Caption(Titles, top.Id));
        menu->setObjectName(QStringLiteral("menu%1").arg(top.Id));
        AddItems(*menu, top.Items, Titles, Window);
    }
}

QString MainWindowCaption()
{
    // Trimming drops the joining space when one part is empty: no product title and version "7.0"
    // give "7.0", not " 7.0". RunMessageStartup needs this to recognise a missing title.
    return (Language::InstallMessage(16) + QLatin1Char(' ') + KyvTypes::ProgramVersion).trimmed();
}

void RunMessageStartup(QMainWindow &Window)
{
    if (!LoadInterfaceMessages(&Window))
        return;
    const TMenuTitles titles = MenuTitleLoad();
    BuildMainMenu(Window, titles);
    const QString caption = MainWindowCaption();
    // A caption that is empty or just the version means that the installation texts gave no
    // product title; the window caption from the message file is used instead.
    Window.setWindowTitle(caption.isEmpty() || caption == KyvTypes::ProgramVersion ? titles.WindowCaption : caption);
}

} // namespace ShellStartupStandIn
