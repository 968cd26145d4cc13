/*
 * Builds the translation workbench, a window of six tabs, and runs its life from creation to
 * closing. The constructor makes the pages, then FormCreate connects the commands, fills the
 * fields from stored values and hides all tabs but File Functions. Most pages have no layout;
 * FormResizeRtn places their controls, called from here whenever the shown page changes size. The
 * item being translated is saved through the SaveCurrentItem callback when the user leaves the
 * Translate tab or closes the form, and a failed save keeps the form open. One static pointer
 * names the open workbench and decides who may detach the shared log list.
 */
#include "translation/ui/LanguageTranslationToolForm.h"

#include "core/KeyRtns.h"
#include "core/MDialog.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/MainForm.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "core/WinSys.h"
#include "core/WinSysMessages.h"
#include "core/ui/VCL_FM.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "notes/ui/BasicEd.h"
#include "platform/Messages.h"
#include "shell/MdiFormState.h"
#include "translation/LanguageTranslationPublisher.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/LanguageTranslationWrap.h"
#include "translation/GoogleHTMLTranslatePrepare.h"
#include "translation/LanguageTranslationUtilities.h"
#include "translation/PrepareWebArticles.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <algorithm>

using namespace LanguageTranslationTool;

namespace {

// In milliseconds, as QTimer takes it: 60 * 60 * 1000, one hour.
constexpr int BackupReminderInterval = 3600000;
const QString MemoFontName = QStringLiteral("DejaVu Serif");

// Made at first use and handed out by reference, so that FormCreate can set it and closeEvent can
// empty it. QPointer also turns null when the form is destroyed.
QPointer<TLanguageTranslationToolForm> &OpenForm()
{
    static QPointer<TLanguageTranslationToolForm> form;
    return form;
}

// A command whose unit has not connected it yet: shown, never pretending.
QPushButton *Command(const QString &Caption, const char *Name, QWidget *Parent)
{
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(QLatin1String(Name));
    button->setEnabled(false);
    return button;
}

QLineEdit *Edit(const char *Name, QWidget *Parent)
{
    auto *edit = new QLineEdit(Parent);
    edit->setObjectName(QLatin1String(Name));
    return edit;
}

// Null without a main window, or when its window object is no QWidget; callers must check.
QWidget *MainWindowWidget() { return MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr; }

// Null when the main window is of another class, as the cast is checked at run time.
TMdiFormState *MainWindowState() { return MdiForm ? dynamic_cast<TMdiFormState *>(MdiForm) : nullptr; }

} // namespace

TLanguageTranslationToolForm *TLanguageTranslationToolForm::Instance() { return OpenForm(); }

// A dialog-type window, so that the window manager learns its owner (on X11
// only such a window carries its transient parent), with a window's buttons.
TLanguageTranslationToolForm::TLanguageTranslationToolForm(QWidget *Owner) : QWidget(Owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    // Decided before FormCreate, which reads it. Opened from the main window, the form works in
    // create mode and is held on the Create Language Module tab.
    CalledFromMainWindowFlg = Owner && Owner == MainWindowWidget();
    setObjectName(QStringLiteral("LanguageTranslationToolForm"));
    // Closing deletes the form, so it has to live on the heap, and pointers kept elsewhere go
    // stale after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Language Translation Tool"));
    // FormCreate uses the controls without testing them for null, so the tabs are built first.
    BuildTabs();
    FormCreate();
}

TLanguageTranslationToolForm::~TLanguageTranslationToolForm()
{
    // The log callback points into this form. Normally closeEvent has detached it and emptied the
    // pointer; a form destroyed without closing is still registered. If a newer workbench is open,
    // the list is that one's and stays.
    if (OpenForm() == this || !OpenForm())
        SetLogList(nullptr);
    PrepareWebPagesForTranslation::GetArticleNameForItemNumberFinal();
}

// The number of the item whose text is in the memos. Callers treat a negative value as nothing
// loaded; FormStatus.CurrentItemNmbr may briefly differ from it.
int TLanguageTranslationToolForm::LoadedItemNmbr() const { return TranslatedTag; }

void TLanguageTranslationToolForm::SetLoadedItemNmbr(int ItemNmbr) { TranslatedTag = ItemNmbr; }

// ---- building the tabs

void TLanguageTranslationToolForm::BuildTabs()
{
    auto *layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl);
    TabFileFunctions = BuildFileFunctions();
    TabTranslate = BuildTranslate();
    TabOtherFunctions = BuildOtherFunctions();
    TabPublisherFunctions = BuildPublisherFunctions();
    TabGoogleTranslate = BuildGoogleTranslate();
    TabCreateLanguageModule = BuildCreateLanguageModule();
    const std::pair<QWidget *, const char *> pages[] = {
        {TabFileFunctions, "File Functions"},         {TabTranslate, "Translate"},
        {TabOtherFunctions, "Other Functions"},       {TabPublisherFunctions, "Publisher Functions"},
        {TabGoogleTranslate, "Google Translate"},     {TabCreateLanguageModule, "Create Language Module and Desktop"}};
    // This order is the order of the tabs. Other code looks pages up by widget and not by a fixed
    // number, so it can be changed here.
    for (const auto &[page, caption] : pages)
        PageControl->addTab(page, QLatin1String(caption));
    // Connected after the pages are in, because QTabWidget reports a change of page when the first
    // one is added, and PageChanged relies on state that FormCreate sets up later.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) { PageChanged(index); });
}

QWidget *TLanguageTranslationToolForm::BuildFileFunctions()
{
    // Placed by rule (FormResizeRtn), not by a layout.
    auto *page = new QWidget;
    ModuleToTranslateGroup = new QGroupBox(QStringLiteral("Module To Translate"), page);
    ModuleToTranslateGroup->setObjectName(QStringLiteral("ModuleToTranslateGroup"));
    ModuleToTranslate = new QComboBox(ModuleToTranslateGroup);
    ModuleToTranslate->setObjectName(QStringLiteral("ModuleToTranslate"));
    CmdOK = Command(QStringLiteral("OK"), "CmdOK", ModuleToTranslateGroup);
    CmdOK->setFixedWidth(80);
    MemoryStickGroup = new QGroupBox(QStringLiteral("Memory Stick Directory"), page);
    MemoryStickGroup->setObjectName(QStringLiteral("MemoryStickGroup"));
    MemoryStickDirectory = Edit("MemoryStickDirectory", MemoryStickGroup);
    CmdMemoryStickBrowse = Command(QStringLiteral("Browse"), "CmdMemoryStickBrowse", MemoryStickGroup);
    CmdMemoryStickBrowse->setFixedWidth(80);
    ImportExportFileNameLab = new QLabel(QStringLiteral("Import/Export File Name:"), MemoryStickGroup);
    ImportExportFileName = Edit("ExportFileName", MemoryStickGroup);
    BackupRestoreFileNameLab = new QLabel(QStringLiteral("Backup/Restore File Name:"), MemoryStickGroup);
    BackupRestoreFileName = Edit("BackupFileName", MemoryStickGroup);
    // Both labels get the width of the longer one, so that the fields beside them line up.
    for (QLabel *label : {ImportExportFileNameLab, BackupRestoreFileNameLab})
        label->setFixedWidth(qMax(ImportExportFileNameLab->sizeHint().width(),
                                  BackupRestoreFileNameLab->sizeHint().width()));
    ExportChangesGroup = new QGroupBox(QStringLiteral("Export Changes"), page);
    ExportChangesGroup->setObjectName(QStringLiteral("ExportChangesGroup"));
    SelectFromDateLab = new QLabel(QStringLiteral("Send All Changes Made On Or After Date (yyyy/mm/dd hh:mm): "),
                                   ExportChangesGroup);
    SelectFromDateEdit = Edit("SelectFromDate", ExportChangesGroup);
    SelectFromDateEdit->setFixedWidth(140);
    CmdExport = Command(QStringLiteral("Create File For Publisher (Export)"), "CmdExport", ExportChangesGroup);
    CmdImport = Command(QStringLiteral("Receive File From Publisher (Import)"), "CmdImport", ExportChangesGroup);
    BackupRestoreGroup = new QGroupBox(QStringLiteral("Backup and Restore"), page);
    BackupRestoreGroup->setObjectName(QStringLiteral("BackupRestoreGroup"));
    CmdBackup = Command(QStringLiteral("Backup Entire Module"), "CmdBackup", BackupRestoreGroup);
    CmdRestore = Command(QStringLiteral("Restore Entire Module"), "CmdRestore", BackupRestoreGroup);
    // The four buttons share one width: what the Import caption needs, but at least 200 pixels.
    for (QPushButton *button : {CmdExport, CmdImport, CmdBackup, CmdRestore})
        button->setFixedWidth(qMax(CmdImport->sizeHint().width(), 200));
    CmdHelp = Command(QStringLiteral("Help"), "CmdHelp", page);
    // Made directly and not through Command, so it is enabled from the start. It calls close(),
    // which leads through closeEvent and CanClose, so Exit and the window's own button follow the
    // same rules.
    CmdExit = new QPushButton(QStringLiteral("Exit"), page);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);
    for (QPushButton *button : {CmdHelp, CmdExit})
        button->setFixedWidth(80);
    return page;
}

QWidget *TLanguageTranslationToolForm::BuildTranslate()
{
    // Placed by rule (FormResizeRtn), not by a layout.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TranslatePanel"));
    EnglishTextLab = new QLabel(QStringLiteral("English Text"), page);
    EnglishTextLab->setObjectName(QStringLiteral("EnglishTextLab"));
    EnglishTextLab->setAlignment(Qt::AlignCenter);
    EnglishText = new QPlainTextEdit(page);
    EnglishText->setObjectName(QStringLiteral("EnglishText"));
    EnglishText->setReadOnly(true);
    TranslatedTextLab = new QLabel(QStringLiteral("Translated Text"), page);
    TranslatedTextLab->setObjectName(QStringLiteral("TranslatedTextLab"));
    TranslatedText = new QPlainTextEdit(page);
    TranslatedText->setObjectName(QStringLiteral("TranslatedText"));
    // Without wrapping, a line seen in a memo is a line of the text, and the two memos can be
    // compared line by line.
    for (QPlainTextEdit *memo : {EnglishText, TranslatedText})
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    CmdPlus = Command(QStringLiteral("+"), "CmdPlus", page);
    CmdMinus = Command(QStringLiteral("-"), "CmdMinus", page);
    CmdUndo = Command(QStringLiteral("Undo"), "CmdUndo", page);
    CmdDelete = Command(QStringLiteral("Delete ???"), "CmdDelete", page);
    CmdFormat = Command(QStringLiteral("Format"), "CmdFormat", page);
    CmdPrevious = Command(QStringLiteral("Previous"), "CmdPrevious", page);
    CmdNext = Command(QStringLiteral("Next"), "CmdNext", page);
    CmdFindNext = Command(QStringLiteral("Find Next"), "CmdFindNext", page);
    CmdUnicode = Command(QStringLiteral("U"), "CmdUnicode", page);
    // "E" has no action.
    CmdEdit = Command(QStringLiteral("E"), "CmdEdit", page);
    CmdEdit->setVisible(false);
    StatusField = new QLabel(page);
    StatusField->setObjectName(QStringLiteral("StatusField"));
    for (QPushButton *button : {CmdPlus, CmdMinus, CmdUnicode, CmdEdit})
        button->setFixedWidth(32);
    for (QPushButton *button : {CmdUndo, CmdDelete, CmdFormat, CmdPrevious, CmdNext, CmdFindNext})
        button->setFixedWidth(84);
    BuildUnicodePanel(page);
    return page;
}

QWidget *TLanguageTranslationToolForm::BuildOtherFunctions()
{
    // The groups are placed by rule (FormResizeRtn); inside them, layouts.
    auto *page = new QWidget;
    UtilityFunctionsGroup = new QGroupBox(QStringLiteral("Utility Functions"), page);
    UtilityFunctionsGroup->setObjectName(QStringLiteral("UtilityFunctionsGroup"));
    auto *utility = new QGridLayout(UtilityFunctionsGroup);
    int column = 0;
    // The first pair is spelled out to fix the element type; the braces after it are converted to
    // that type. The counter puts the buttons side by side in the top row.
    for (const auto &[caption, name] : {std::pair{"Time Sheet", "CmdTimeSheet"}, {"Questions", "CmdQuestions"},
                                        {"Answers", "CmdAnswers"}, {"TimeSheet", "CmdPublisherTimeSheet"},
                                        {"Editor", "CmdEditor"}})
        utility->addWidget(Command(QLatin1String(caption), name, UtilityFunctionsGroup), 0, column++);
    CmdSmartMouseMove = new QCheckBox(QStringLiteral("Smart Mouse Move"), UtilityFunctionsGroup);
    CmdSmartMouseMove->setObjectName(QStringLiteral("CmdSmartMouseMove"));
    utility->addWidget(CmdSmartMouseMove, 1, 0, 1, 2);
    utility->addWidget(Command(QStringLiteral("Check Index"), "CmdCheckIndex", UtilityFunctionsGroup), 1, 3);
    CmdResetForm = Command(QStringLiteral("Reset Form"), "CmdResetForm", UtilityFunctionsGroup);
    connect(CmdResetForm, &QPushButton::clicked, this, [this] { CmdResetFormClick(); });
    utility->addWidget(CmdResetForm, 1, 4);
    // The height is asked for after all controls are in the grid; earlier the hint would leave
    // some of them out. The other groups on this tab follow the same order.
    UtilityFunctionsGroup->setFixedSize(600, UtilityFunctionsGroup->sizeHint().height());

    ClipboardGroup = new QGroupBox(QStringLiteral("Copy To Clipboard"), page);
    ClipboardGroup->setObjectName(QStringLiteral("ClipboardGroup"));
    auto *clipboard = new QHBoxLayout(ClipboardGroup);
    clipboard->addWidget(Command(QStringLiteral("Copy"), "CmdCopy", ClipboardGroup));
    clipboard->addStretch();
    ClipboardGroup->setFixedSize(600, ClipboardGroup->sizeHint().height());

    GoToGroup = new QGroupBox(QStringLiteral("Go To Item"), page);
    GoToGroup->setObjectName(QStringLiteral("GoToGroup"));
    auto *goTo = new QGridLayout(GoToGroup);
    GoToItem = new QComboBox(GoToGroup);
    GoToItem->setObjectName(QStringLiteral("GoToItem"));
    GoToItem->setEditable(true);
    CmdGoToItem = Command(QStringLiteral("Go"), "CmdGoToItem", GoToGroup);
    SearchText = new QComboBox(GoToGroup);
    SearchText->setObjectName(QStringLiteral("SearchText"));
    SearchText->setEditable(true);
    CmdFindText = Command(QStringLiteral("Find Text"), "CmdFindText", GoToGroup);
    goTo->addWidget(new QLabel(QStringLiteral("Item Number"), GoToGroup), 0, 0);
    goTo->addWidget(GoToItem, 0, 1);
    goTo->addWidget(CmdGoToItem, 0, 2);
    goTo->addWidget(new QLabel(QStringLiteral("Find Text"), GoToGroup), 1, 0);
    goTo->addWidget(SearchText, 1, 1);
    goTo->addWidget(CmdFindText, 1, 2);
    goTo->setColumnStretch(1, 1);
    GoToGroup->setFixedSize(600, GoToGroup->sizeHint().height());

    BiblePassageGroup = new QGroupBox(QStringLiteral("Bible Passage"), page);
    BiblePassageGroup->setObjectName(QStringLiteral("BiblePassageGroup"));
    BiblePassagePanel = new QWidget(BiblePassageGroup);
    BiblePassagePanel->setObjectName(QStringLiteral("BiblePassagePanel"));
    auto *passage = new QHBoxLayout(BiblePassagePanel);
    passage->setContentsMargins(0, 0, 0, 0);
    passage->addWidget(Command(QStringLiteral("Look Up"), "CmdLookUp", BiblePassagePanel));
    passage->addWidget(Command(QStringLiteral("Search"), "CmdSearch", BiblePassagePanel));
    // The group has no layout that would size this panel, so it takes the size of its two buttons
    // here.
    BiblePassagePanel->adjustSize();
    BiblePassage = new QPlainTextEdit(BiblePassageGroup);
    BiblePassage->setObjectName(QStringLiteral("BiblePassage"));
    BiblePassage->setReadOnly(true);
    return page;
}

QWidget *TLanguageTranslationToolForm::BuildPublisherFunctions()
{
    // Placed by rule (FormResizeRtn), not by a layout.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PublisherPanel"));
    WorkingDirectoryGroup = new QGroupBox(QStringLiteral("Working Directory"), page);
    WorkingDirectoryGroup->setObjectName(QStringLiteral("WorkingDirectoryGroup"));
    WorkingDirectory = Edit("WorkingDirectory", WorkingDirectoryGroup);
    // The folder can be changed through Browse alone, which tests read and write access first.
    WorkingDirectory->setReadOnly(true);
    CmdWorkingDirectoryBrowse = new QPushButton(QStringLiteral("Browse"), WorkingDirectoryGroup);
    CmdWorkingDirectoryBrowse->setObjectName(QStringLiteral("CmdWorkingDirectoryBrowse"));
    connect(CmdWorkingDirectoryBrowse, &QPushButton::clicked, this, [this] { BrowseWorkingDirectory(); });
    PublisherFunctionsGroup = new QGroupBox(QStringLiteral("Publisher Functions"), page);
    PublisherFunctionsGroup->setObjectName(QStringLiteral("PublisherFunctionsGroup"));
    QWidget *group = PublisherFunctionsGroup;
    EnglishWordLimitLab = new QLabel(QStringLiteral("English Word Limit per File"), group);
    EnglishWordLimitLab->setObjectName(QStringLiteral("EnglishWordLimitLab"));
    EnglishWordLimitLab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CmdEnglishWordLimit = Edit("CmdEnglishWordLimit", group);
    // Lets digits through and also an empty field, so code that reads the limit must be ready for
    // no number.
    CmdEnglishWordLimit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")),
                                                                      CmdEnglishWordLimit));
    // A first value; FormCreate replaces it with the stored limit.
    CmdEnglishWordLimit->setText(QStringLiteral("5000"));
    CmdEnglishWordLimit->setFixedWidth(80);
    CmdHTMLPrepareOptions = new QListWidget(group);
    CmdHTMLPrepareOptions->setObjectName(QStringLiteral("CmdHTMLPrepareOptions"));
    // The rows follow the order of the captions, and FormCreate sets the check marks by row
    // number, so captions and options must keep the same order.
    for (const QString &caption : PrepareOptionCaptions()) {
        auto *item = new QListWidgetItem(caption, CmdHTMLPrepareOptions);
        // The rows can be checked but not selected, as the selectable flag is left out.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    CmdHTMLPrepareWebArticles = Command(QStringLiteral("Combine Files For Translation"), "CmdHTMLPrepareWebArticles", group);
    CmdHTMLPrepare = Command(QStringLiteral("Prepare HTLM/CC Files For Google Translate"), "CmdHTMLPrepare", group);
    CmdHTMLAssemble = Command(QStringLiteral("Assemble HTML/CC after Google Translation into Module for Checking"),
                              "CmdHTMLAssemble", group);
    CmdHTMLCreate = Command(QStringLiteral("Create Formatted and Translated HTML/CC for Publishing"), "CmdHTMLCreate",
                            group);
    LogFileLab = new QLabel(QStringLiteral("HTML Log File"), group);
    LogFileLab->setObjectName(QStringLiteral("LogFileLab"));
    LogList = new QListWidget(group);
    LogList->setObjectName(QStringLiteral("LogList"));
    LogList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the coordinates of the viewport, hence the mapping from there. A menu
    // closed without a choice returns null, which differs from the action, so nothing is saved.
    connect(LogList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        QAction *save = menu.addAction(QStringLiteral("Save Log file <") + LogFileName() + QLatin1Char('>'));
        if (menu.exec(LogList->viewport()->mapToGlobal(at)) == save)
            SaveLogFile();
    });
    return page;
}

QWidget *TLanguageTranslationToolForm::BuildGoogleTranslate()
{
    // Placed by rule (FormResizeRtn), not by a layout.
    auto *page = new QWidget;
    FilesToTranslateLab = new QLabel(QStringLiteral("English Files to Translate"), page);
    FilesToTranslateLab->setObjectName(QStringLiteral("FilesToTranslateLab"));
    EnglishFiles = new QListWidget(page);
    EnglishFiles->setObjectName(QStringLiteral("EnglishFiles"));
    CmdUpdate = Command(QStringLiteral("Update"), "CmdUpdate", page);
    CmdUpdate->setFixedWidth(120);
    TranslatedFile = new QPlainTextEdit(page);
    TranslatedFile->setObjectName(QStringLiteral("TranslatedFile"));
    return page;
}

QWidget *TLanguageTranslationToolForm::BuildCreateLanguageModule()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    PrototypeModule = new QComboBox(page);
    PrototypeModule->setObjectName(QStringLiteral("PrototypeModule"));
    grid->addWidget(new QLabel(QStringLiteral("Prototype Module"), page), 0, 0);
    grid->addWidget(PrototypeModule, 0, 1);
    CmdNewModuleCreate = Command(QStringLiteral("Create New Module"), "CmdCreateNewModule", page);
    grid->addWidget(CmdNewModuleCreate, 0, 2);
    int row = 1;
    // Each entry carries the address of a member pointer, so that the loop can store the new field
    // in the form. The row number goes up with the second widget, which keeps label and field in
    // one row.
    for (const auto &[caption, name, field] :
         {std::tuple{"New Module Name", "LanguageModuleName", &LanguageModuleName},
          {"Module Title", "LanguageModuleTitle", &LanguageModuleTitle},
          {"Module Path", "LanguageModulePath", &LanguageModulePath}}) {
        *field = Edit(name, page);
        grid->addWidget(new QLabel(QLatin1String(caption), page), row, 0);
        grid->addWidget(*field, row++, 1);
    }
    LanguageModuleLanguage = new QComboBox(page);
    LanguageModuleLanguage->setObjectName(QStringLiteral("LanguageModuleLanguage"));
    LanguageModuleLanguage->setEditable(true);
    grid->addWidget(new QLabel(QStringLiteral("Translation Language"), page), row, 0);
    grid->addWidget(LanguageModuleLanguage, row++, 1);
    LanguageModuleBible = Edit("LanguageModuleBible", page);
    grid->addWidget(new QLabel(QStringLiteral("Associated Bible"), page), row, 0);
    grid->addWidget(LanguageModuleBible, row++, 1);
    // Shows the pattern expected for the title; the user is meant to type over it.
    LanguageModuleTitle->setText(QStringLiteral("yymmdd nn"));
    LanguageModuleTitle->setToolTip(QStringLiteral("Anything you like but include date module created."));
    LanguageModulePath->setText(KyvTypes::UDPath);
    LanguagePath = Edit("LanguagePath", page);
    LanguagePath->setReadOnly(true);
    CmdLanguagePathBrowse = new QPushButton(QStringLiteral("Browse"), page);
    CmdLanguagePathBrowse->setObjectName(QStringLiteral("CmdLanguagePathBrowse"));
    connect(CmdLanguagePathBrowse, &QPushButton::clicked, this, [this] { BrowseLanguagePath(); });
    grid->addWidget(new QLabel(QStringLiteral("Original Path for Files to Translate"), page), row, 0);
    grid->addWidget(LanguagePath, row, 1);
    grid->addWidget(CmdLanguagePathBrowse, row, 2);
    // The empty row below takes up the spare height, so the fields stay together at the top.
    grid->setRowStretch(row + 1, 1);
    return page;
}

// ---- creation

void TLanguageTranslationToolForm::FormCreate()
{
    // The desktop timer is halted while the form is half built and started again near the end, and
    // only if it was running before.
    QTimer *saveTimer = MdiForm ? MdiForm->SaveDesktopTimer : nullptr;
    const bool saving = saveTimer && saveTimer->isActive();
    if (saving)
        saveTimer->stop();
    if (ComputerStatus.WorkingDirectoryValue.isEmpty())
        ComputerStatus.WorkingDirectoryValue = QStringLiteral("*");
    ItemIndex.clear();
    // From here on Instance() finds this form. The flag below stays false until a module is
    // opened, and PageChanged refuses the Translate and Other Functions tabs while it is.
    OpenForm() = this;
    FormInitializedFlg = false;
    QFont memoFont(MemoFontName);
    // The workbench's own font size goes first; without one, the program's general size is used. A
    // result of zero or less leaves the point size of the font untouched.
    const int size = GetValidFontSize(FontSizeValue > 0 ? FontSizeValue : int(KyvTypes::Opt.FFontSize));
    if (size > 0)
        memoFont.setPointSize(size);
    EnglishText->setFont(memoFont);
    TranslatedText->setFont(memoFont);
    TextToTranslate = TranslatedText->toPlainText();
    CheckPointPush();
    PageControl->setCurrentWidget(TabFileFunctions);
    ConnectTranslate();
    ConnectPublisher();
    ConnectOtherFunctions();
    ConnectFileFunctions();
    // Saves under the current item number; the operation name says who asked. False means the item
    // was not saved, and CanClose then refuses to close.
    SaveCurrentItem = [this](const QString &Operation) { return PutNote(Operation, FormStatus.CurrentItemNmbr); };
    FormCreateInitialModuleSelection();
    WorkingDirectory->setText(ComputerStatus.WorkingDirectoryValue);
    // A stored folder that can no longer be read and written, for example because the stick was
    // pulled out, is forgotten instead of being offered again.
    if (!ComputerStatus.MemoryStickDirectoryValue.isEmpty() &&
        !WinSys::IsReadWriteAccess(ComputerStatus.MemoryStickDirectoryValue, true))
        ComputerStatus.MemoryStickDirectoryValue.clear();
    MemoryStickDirectory->setText(ComputerStatus.MemoryStickDirectoryValue);
    // The first workbench of a run used to delete the start-up log; the log
    // stays, and note 8 keeps its last lines.
    DeleteStartupLogFlg = false;
    // Owned by the form and so deleted with it. closeEvent stops it already, as deletion comes
    // somewhat later.
    BackupReminderTimer = new QTimer(this);
    BackupReminderTimer->setInterval(BackupReminderInterval);
    connect(BackupReminderTimer, &QTimer::timeout, this, [this] { BackupReminderTick(); });
    BackupReminderTimer->start();
    LanguagePath->setText(LanguagePathValue);
    // The drop-downs show the keyboard histories their commands push to.
    KeyRtns::KeyLoadComboBox(GoToItem, ksTopics, false);
    KeyRtns::KeyLoadComboBox(SearchText, ksFindPattern, false);
    FormCaption = windowTitle();
    CmdOK->setEnabled(ModuleToTranslate->count() > 0 || !ModuleToTranslate->currentText().isEmpty());
    SetMessageCaption(FormCaption);
    FormStatus.LastReadItemNmbr = -1;
    // The callback refills the list box from LogLines and scrolls to the newest line. It holds the
    // address of this form, which is why closeEvent and the destructor take it back.
    SetLogList(&LogLines, [this] {
        LogList->clear();
        LogList->addItems(LogLines.ToQStringList());
        LogList->scrollToBottom();
    });
    SetDefaultFileNames();
    EnableDisableFileFunctions(false);
    // Just File Functions is left to see. FormTabChange brings the other tabs back when it is
    // called for File Functions.
    for (QWidget *tab : {TabTranslate, TabOtherFunctions, TabPublisherFunctions, TabGoogleTranslate,
                         TabCreateLanguageModule})
        PageControl->setTabVisible(PageControl->indexOf(tab), false);
    FillPrototypeModules();
    LanguageModuleLanguage->clear();
    LanguageModuleLanguage->addItems(NewModuleLanguageNames());
    // Set after the names are added, because filling an empty drop-down selects its first entry
    // and would overwrite the text.
    LanguageModuleLanguage->setEditText(QStringLiteral("SPA"));
    CmdEnglishWordLimit->setText(ComputerStatus.EnglishWordLimit);
    // Blocks the list's signals until this method returns, so that setting the marks does not look
    // like the user's clicks.
    const QSignalBlocker quiet(CmdHTMLPrepareOptions);
    const QList<bool> options = SetHTMLPrepareOptions(HTMLPrepareOptionsValue);
    // Stops at the shorter of the two, so a stored value with fewer options leaves the remaining
    // rows unchecked.
    for (int i = 0; i < options.size() && i < CmdHTMLPrepareOptions->count(); ++i)
        CmdHTMLPrepareOptions->item(i)->setCheckState(options[i] ? Qt::Checked : Qt::Unchecked);
    if (TMdiFormState *state = MainWindowState())
        CmdSmartMouseMove->setChecked(state->SmartMouseMoveFlg);
    // CanClose stores both numbers. Unless both are above zero there is no earlier size, and the
    // standard one is taken.
    if (FormWidthValue > 0 && FormHeightValue > 0)
        resize(FormWidthValue, FormHeightValue);
    else
        resize(900, 640);
    // Computed after the resize, since it is derived from the height, and before the first placing
    // of the controls, which needs it.
    ScalingFactor = GetFormScalingFactor(height());
    FormResizeRtn(ScalingFactor);
    FormCreateSetDefaultFontSize(FontSizeValue > 0 ? FontSizeValue : int(KyvTypes::Opt.FFontSize),
                                 KyvTypes::Opt.FStandardMenuFontSize > 0 ? KyvTypes::Opt.FStandardMenuFontSize : 9);
    // The memos keep the workbench's text size.
    EnglishText->setFont(memoFont);
    TranslatedText->setFont(memoFont);
    LanguageTranslationLineSize = GetLanguageTranslationLineSize();
    LayoutForm();
    // Comes after all controls are built, because it reaches just the children that exist at the
    // time of the call.
    WatchKeys(this);
    if (saving)
        saveTimer->start();
    if (CalledFromMainWindowFlg) {
        // Create mode: the module creation tab is the one place to work.
        PageControl->setTabVisible(PageControl->indexOf(TabCreateLanguageModule), true);
        // The tab was made visible first, so that it can be shown once the module is chosen.
        CmdModuleToTranslateClick();
        PageControl->setCurrentWidget(TabCreateLanguageModule);
        // Also when no module is on offer yet and the choice did nothing.
        KeepToCreateModeTab();
    }
    // Taken last, so that the first change of page starts from the tab really shown and not from
    // one passed through during creation.
    PreviousPage = PageControl->currentIndex();
}

// Walks the catalogue from handle -1 and offers the modules that have the right note type, the
// translation code and a fitting name. The first one found is preselected unless one bears the
// title of the desktop. With A, B and C in the list and B on the desktop, the choice goes from A
// to B and stays there.
void TLanguageTranslationToolForm::FormCreateInitialModuleSelection()
{
    NoteType = TPC;
    ModuleToTranslate->clear();
    ModuleToTranslate->setEditText(ModuleToTranslateValue);
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    QString shown;
    if (catalogue) {
        TModuleHandle handle = -1;
        while (catalogue->GetNextModuleHandle(handle)) {
            catalogue->SetModuleHandle(handle);
            const QString abbr = catalogue->GetModuleAbr();
            if (catalogue->GetModuleNoteType() != TPC || catalogue->GetModuleCode() != mcLanguageTranslation ||
                !IsTranslationModuleName(abbr))
                continue;
            // Reached by the offered modules alone; those passed over above keep their selection
            // state.
            catalogue->SetModuleSelected(true);
            ModuleToTranslate->addItem(abbr);
            if (shown.isEmpty() || (MdiForm && abbr == MdiForm->DeskTopTitle))
                shown = abbr;
        }
        catalogue->EndAccess();
    }
    // With no module found the text is not in the list, findText gives -1 and nothing is selected.
    ModuleToTranslate->setCurrentIndex(ModuleToTranslate->findText(shown));
}

// Walks the catalogue like the selection above but does not test the name, so a module can serve
// as a prototype without being on offer for translation. The names are sorted before they are
// shown, with capitals ahead of small letters.
void TLanguageTranslationToolForm::FillPrototypeModules()
{
    QStringList modules;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (catalogue) {
        TModuleHandle handle = -1;
        while (catalogue->GetNextModuleHandle(handle)) {
            catalogue->SetModuleHandle(handle);
            if (catalogue->GetModuleNoteType() == TPC && catalogue->GetModuleCode() == mcLanguageTranslation)
                modules << catalogue->GetModuleAbr();
        }
        catalogue->EndAccess();
    }
    std::sort(modules.begin(), modules.end());
    PrototypeModule->clear();
    PrototypeModule->addItems(modules);
}

void TLanguageTranslationToolForm::LayoutForm()
{
    // Centers the form on the main window, and leaves it where it is when maximized or without a
    // main window. For a main window of 1000 by 800 at 100,50 the center is 599,449; a form of 900
    // by 640 has its own at 449,319 and so moves to 150,130.
    if (QWidget *owner = MainWindowWidget(); owner && !WindowMaximized) {
        const QRect area = owner->geometry();
        move(area.center() - rect().center());
    }
}

// ---- tabs

void TLanguageTranslationToolForm::PageChanged(int Index)
{
    QWidget *page = PageControl->widget(Index);
    // Read before PreviousPage is overwritten; the item is saved further down according to the
    // page being left.
    QWidget *previous = PageControl->widget(PreviousPage);
    PreviousPage = Index;
    LogFileClear();
    // In create mode any other tab leads straight back. The switch enters this method a second
    // time, now with the right page, and ends there.
    if (CalledFromMainWindowFlg) {
        if (page != TabCreateLanguageModule)
            PageControl->setCurrentWidget(TabCreateLanguageModule);
        return;
    }
    // Runs before the other checks, so the text is saved whichever page comes next. The result is
    // not used here: the page has already changed.
    if (previous == TabTranslate && page != TabTranslate && SaveCurrentItem && LoadedItemNmbr() >= 0)
        SaveCurrentItem(QStringLiteral("FormPageControlChange"));
    // These two tabs need an opened module. Going back runs this method again for File Functions,
    // which does the placing, so this call can end.
    if ((page == TabTranslate || page == TabOtherFunctions) && !FormInitializedFlg) {
        PageControl->setCurrentWidget(TabFileFunctions);
        return;
    }
    // Reports when the item to be saved next is not the one whose text is shown, since saving
    // would then write under the wrong number. The numbers are left as they are.
    if (page == TabTranslate && LoadedItemNmbr() >= 0 && FormStatus.CurrentItemNmbr != LoadedItemNmbr())
        DisplayMessage(QStringLiteral("Sender(TabTranslateEnter) Current Item Number corrupted. Incorrect Number: ") +
                       QString::number(FormStatus.CurrentItemNmbr) + QStringLiteral(" Correct Number: ") +
                       QString::number(LoadedItemNmbr()));
    if (page == TabPublisherFunctions)
        EnableDisablePublisherFunctions();
    else if (page == TabGoogleTranslate)
        GoogleTranslateInitial();
    // The new page may not have been placed for the present size, so its controls are arranged
    // again.
    FormResizeRtn(ScalingFactor);
    LayoutForm();
}

// Moves on from a finished tab. Google Translate leads back to Publisher Functions once no English
// file is left, and File Functions makes all tabs visible and goes there too. The result is false
// for Publisher Functions alone; it does not tell whether the page was changed.
bool TLanguageTranslationToolForm::FormTabChange(QWidget *Sheet)
{
    if (Sheet == TabGoogleTranslate) {
        if (EnglishFiles->count() == 0)
            PageControl->setCurrentWidget(TabPublisherFunctions);
    } else if (Sheet == TabPublisherFunctions) {
        return false;
    } else if (Sheet == TabFileFunctions) {
        for (int i = 0; i < PageControl->count(); ++i)
            PageControl->setTabVisible(i, true);
        PageControl->setCurrentWidget(TabPublisherFunctions);
    }
    return true;
}

// ---- timers and messages

void TLanguageTranslationToolForm::BackupReminderTick()
{
    // A tick that finds the flag down merely raises it, so the reminder comes with the next tick,
    // an hour later.
    if (BackupReminderIntervalFlg)
        BackupReminder();
    BackupReminderIntervalFlg = true;
}

void TLanguageTranslationToolForm::BackupReminder()
{
    // Pending note text is written out first, so a backup made after the reminder includes it.
    // Without changed text no message appears.
    DLLNotes::NoteTextFlushNoteBuffer();
    if (IsTranslatedTextChanged())
        MDialog::MessageDialogRtn(QStringLiteral("Time to take a break and backup your work on a USB stick."),
                                  FormCaption, 0, MDialog::mtInformation, {MDialog::mbOK});
}

void TLanguageTranslationToolForm::UndoChanges()
{
    UnDo();
    TranslatedText->setFocus();
}

// Empties the note with the stored form values and closes, so the form starts afresh next time. A
// negative NotePtr means there is no note to write to.
void TLanguageTranslationToolForm::CmdResetFormClick()
{
    TStringList none;
    if (NotePtr >= 0)
        DLLNotes::NoteTextWrite(NoteType, NotePtr, FormValuesNote, none, GetTimeStamp(QString()), false, true);
    ItemIndex.clear();
    // With the flag down, CanClose passes over its whole saving branch. Otherwise it would write
    // the form status back on closing and undo the reset.
    FormInitializedFlg = false;
    close();
}

// Names the next log to be saved. With the folder /work and two logs saved so far it gives
// /work/Log3.Txt. The context menu shows this name and SaveLogFile uses it, so both agree.
QString TLanguageTranslationToolForm::LogFileName() const
{
    QString folder = ComputerStatus.WorkingDirectoryValue;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("Log") + QString::number(LogFileCount + 1) + QStringLiteral(".Txt");
}

bool TLanguageTranslationToolForm::SaveLogFile()
{
    // The counter goes up after a successful save alone, so a failed one offers the same name
    // again.
    if (!StrngLst::SaveToFile(LogLines, LogFileName(), true))
        return false;
    ++LogFileCount;
    return true;
}

void TLanguageTranslationToolForm::BrowseWorkingDirectory()
{
    QString folder = ComputerStatus.WorkingDirectoryValue;
    // Cancelling the choice leaves the folder, the field and the replace list as they were.
    if (!VCL_FM::DialogueSelectDirectory(this, folder, 0, 0))
        return;
    // An accepted folder is passed on to the formatter too, and the auto-replace list is loaded
    // anew because a Replace.Lst in the working folder takes part in it. A refused folder also
    // drops the previous one, so the field ends up empty.
    if (WinSys::IsReadWriteAccess(folder, true)) {
        ComputerStatus.WorkingDirectoryValue = folder;
        GoogleHTMLTranslateFormatter::SetDefaultWorkDirectory(folder);
        AutoReplaceLoadList(folder, QString());
    } else {
        DisplayMessage(QStringLiteral("Warning Read/Write Access Denied for Path <") + folder + QLatin1Char('>'));
        ComputerStatus.WorkingDirectoryValue.clear();
    }
    WorkingDirectory->setText(ComputerStatus.WorkingDirectoryValue);
}

void TLanguageTranslationToolForm::BrowseLanguagePath()
{
    // The dialog starts from the last path if that still exists, and otherwise without a proposal.
    QString folder = QFileInfo::exists(LanguagePathValue) ? LanguagePathValue : QString();
    if (!VCL_FM::DialogueSelectDirectory(this, folder, 0, 0))
        return;
    // The path is kept with a closing slash, so /home/texts becomes /home/texts/ and a path that
    // has one is not changed.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    LanguagePathValue = folder;
    LanguagePath->setText(folder);
    KeyRtns::KeyPush(folder, ksFilesToTranslate);
}


// Qt keeps override cursors on a stack, so each call with true needs one with false; a missing one
// would leave the wait cursor on for the whole program.
void TLanguageTranslationToolForm::BusyCursor(bool Busy)
{
    if (Busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Qt sends keys to the control that has the focus, so the filter has to sit on each child and not
// on the form alone. Controls made later need another call; repeating it is harmless, as Qt keeps
// one entry per filter object.
void TLanguageTranslationToolForm::WatchKeys(QWidget *Widget)
{
    Widget->installEventFilter(this);
    for (QWidget *child : Widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool TLanguageTranslationToolForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // The memo gets the keys while its viewport gets the mouse, so both are watched. The event
    // goes on from here and is not used up.
    if (TranslatedText && (Watched == TranslatedText || Watched == TranslatedText->viewport()))
        TranslatedMemoEvent(Event);
    // The tab control sizes only the page it shows; the rules place all of
    // them from that size.
    if (Event->type() == QEvent::Resize && PageControl && Watched == PageControl->currentWidget())
        FormResizeRtn(ScalingFactor);
    if (Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(Event);
        // The Shift key itself: held after its press, free after its release,
        // whatever the platform reports with it.
        Qt::KeyboardModifiers modifiers = key->modifiers();
        if (key->key() == Qt::Key_Shift)
            modifiers.setFlag(Qt::ShiftModifier, Event->type() == QEvent::KeyPress);
        // While the form is disabled a press is ignored but a release still counts, so KeyShift
        // cannot stay set after the key was let go. CanClose reads it later.
        if (Event->type() == QEvent::KeyRelease || isEnabled())
            KeyShift = modifiers;
        SetExtendedFuntionalityCaption();
        // Plain Ctrl+Z on the Translate tab goes to the workbench's own undo; the keypad bit is
        // masked out, and with Shift or Alt added it does not match. Returning true keeps the
        // event from the memo, whose built-in undo would otherwise run as well.
        if (Event->type() == QEvent::KeyPress && key->key() == Qt::Key_Z &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
            PageControl->currentWidget() == TabTranslate) {
            UndoChanges();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TLanguageTranslationToolForm::changeEvent(QEvent *Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() != QEvent::WindowStateChange)
        return;
    const bool maximized = isMaximized();
    // Minimizing and other changes of state are ignored. The flag is set before LayoutForm reads
    // it, so a form that leaves the maximized state is centered again.
    if (maximized != WindowMaximized) {
        WindowMaximized = maximized;
        LayoutForm();
    }
}

bool TLanguageTranslationToolForm::event(QEvent *Event)
{
    // A box shown over the main window hands the activation back to the
    // main window when it closes, which then covered the workbench; the
    // workbench the user was working in stays in front.
    if (Event->type() == QEvent::WindowBlocked)
        ActiveWhenBlocked = isVisible() && isActiveWindow();
    if (Event->type() == QEvent::WindowUnblocked && ActiveWhenBlocked) {
        ActiveWhenBlocked = false;
        // Waits for the event loop, so that the main window has finished taking the activation.
        // The form is the timer's context, so nothing runs if it is deleted first, and the form
        // stays back while another modal box is open.
        QTimer::singleShot(0, this, [this] {
            if (!isVisible() || QApplication::activeModalWidget())
                return;
            raise();
            activateWindow();
        });
    }
    // A posted message and not a Qt event of its own. True marks this one as handled; other
    // messages go on to QWidget.
    if (Event->type() == Platform::TMessageEvent::MessageType()) {
        const auto *message = static_cast<Platform::TMessageEvent *>(Event);
        if (message->Msg == WinSys::CM_EditorClose) {
            EditorClosed();
            return true;
        }
    }
    return QWidget::event(Event);
}

// The note editor closed a note the workbench opened: the workbench comes
// back with the editor's geometry as it was.
void TLanguageTranslationToolForm::EditorClosed()
{
    // During shutdown the form is closing as well, so it must not show itself again.
    if (ClosingForShutDown)
        return;
    EditorRestoreState();
    show();
    // The note may have been edited meanwhile: the item is read again.
    if (IsTranslatedTextLoaded()) {
        // Goes back to the item in the memos and reads it through the ordinary step forward: with
        // item 7 loaded the number is set to 7, lowered to 6, and Next arrives at 7 again. The
        // reset comes first, as the text shown may be out of date.
        FormStatus.CurrentItemNmbr = TranslatedTag;
        TranslateTextReset();
        --FormStatus.CurrentItemNmbr;
        CmdNextClick(false);
    }
    Services::Common.BringModalFormToFront();
}

// ---- closing

bool TLanguageTranslationToolForm::CanClose()
{
    // The size is recorded at once, so it is kept even when the form then stays open.
    FormHeightValue = height();
    FormWidthValue = width();
    bool canClose = true;
    if (FormInitializedFlg) {
        // A failed save ends the attempt before anything else is done, and the text remains in the
        // memo.
        if (SaveCurrentItem && LoadedItemNmbr() >= 0 && !SaveCurrentItem(QStringLiteral("FormClose")))
            return false;
        // Holding Shift while closing skips the note with the start-up log.
        if (!(KeyShift & Qt::ShiftModifier) && WriteStartupLogNote)
            WriteStartupLogNote();
        // Flushed before the question, so a backup made after answering Yes contains the last
        // changes.
        DLLNotes::NoteTextFlushNoteBuffer();
        if (ChangeFlg) {
            // Yes does not make the backup but keeps the form open on the tab that has its button.
            // ChangeFlg stays set, so the next close asks again if no backup has cleared it. No
            // clears the flag and lets the closing go on.
            if (MDialog::MessageDialogRtn(QStringLiteral("Do you wish to backup your changes?"),
                                          QStringLiteral("Backup Your Changes!"), 0, MDialog::mtConfirmation,
                                          {MDialog::mbYes, MDialog::mbNo}) == MDialog::mrYes) {
                PageControl->setCurrentWidget(TabFileFunctions);
                canClose = false;
            } else {
                ChangeFlg = false;
            }
        }
        // The status is written when no step above has refused, and just with an item index in
        // place. The editor check below can still refuse afterwards.
        if (canClose && IsFormItemIndexInitialized())
            FormCloseSaveFormStatus();
    }
    // A note the workbench opened is still being edited. When the program
    // shuts down the main window has settled the editor's text and closes
    // the editor itself.
    return canClose && (ClosingForShutDown || !BasicEd::IsBasicEditorActive());
}

bool TLanguageTranslationToolForm::CloseBeforeShutDown()
{
    // Raised before close(), because CanClose and EditorClosed look at it: an open note editor
    // then no longer prevents closing. If the user or a failed save refuses, it is lowered and the
    // form works on as before. After a successful close the form awaits deletion and is not
    // touched again.
    ClosingForShutDown = true;
    if (close())
        return true;
    ClosingForShutDown = false;
    return false;
}

void TLanguageTranslationToolForm::closeEvent(QCloseEvent *Event)
{
    // Ignoring the event is what keeps the window open; close() then returns false, which
    // CloseBeforeShutDown passes on.
    if (!CanClose()) {
        Event->ignore();
        return;
    }
    // The form is deleted later, not here. Emptying the pointer now makes Instance() return null
    // at once, and the log and message caption are given up before a new workbench can set its
    // own.
    if (OpenForm() == this) {
        OpenForm() = nullptr;
        SetLogList(nullptr);
        SetMessageCaption(QString());
    }
    BackupReminderTimer->stop();
    Event->accept();
}
