/*
 * Builds the conversion dialog in code and sets it up from a table: the number stored with the
 * chosen list item finds a TToolRow, which decides the boxes, browse buttons and presets in use.
 * FormCreate leaves the boxes and OK disabled until ToolsClick applies a row. The browse handlers
 * write their result into the boxes and share CurrentFolder as a starting point. CmdOKClick then
 * reads the boxes, stores them in the histories and runs the tool before the dialog closes.
 */
#include "compiler/ui/ConversionToolsForm.h"

#include "compiler/BuildServices.h"
#include "compiler/ui/CompileModuleForm.h"
#include "core/IOLibSignal.h"
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/ui/VCL_FM.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Named one by one: the compile dialog's unit opens its own namespace, and
// both have a Hooks().
using ConversionTools::ListedTools;
using ConversionTools::LoadMessages;
using ConversionTools::ModuleList;
using ConversionTools::TBrowse;
using ConversionTools::TFolderPreset;
using ConversionTools::TListedTool;
using ConversionTools::TModuleList;
using ConversionTools::TToolRow;
using ConversionTools::TToolSeries;
using ConversionTools::ToolRow;
using ConversionTools::tlConvertBibleText;
using ConversionTools::tlConvertHtml2Kyv;
using ConversionTools::tlCreateConfigurationSummary;
using ConversionTools::tlOrganizePictures;
using ConversionTools::tlPrepareUnicodeMessageFile;
using ConversionTools::tlRevertBibleText;

namespace {

// NoInsert keeps Enter from adding typed text to the list, so the list holds just what the code
// loads into it.
QComboBox *editableCombo(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// An empty folder stays empty, because a lone slash would mean the root. "D:/texts" becomes
// "D:/texts/", and "D:/texts/" is returned as it is.
QString withSeparator(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

// The configuration summary reads a program disc: a folder named "kyv"
// somewhere on the path.
bool HasKyvComponent(const QString &folder)
{
    // Whole path parts are compared, not substrings: "D:/KYV/disc" splits into "D:", "KYV" and
    // "disc" and matches, while "D:/kyvdata" does not.
    for (const QString &part : QDir::fromNativeSeparators(folder).split(u'/', Qt::SkipEmptyParts))
        if (part.compare(QLatin1String("kyv"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// BuildControls has to come first, since FormCreate fills and disables the widgets it creates.
TConversionTools::TConversionTools(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("ConversionTools"));
    BuildControls();
    FormCreate();
}

// The widgets are children of the dialog, so Qt deletes them and nothing is left to free here.
TConversionTools::~TConversionTools() = default;

void TConversionTools::BuildControls()
{
    Tools = new QListWidget(this);
    InputFile = editableCombo(this, "InputFile");
    OutputFile = editableCombo(this, "OutputFile");
    Parms = editableCombo(this, "Parms");
    InputFileLab = new QLabel(this);
    OutFileLab = new QLabel(this);
    ParmsLab = new QLabel(this);
    ToolsLab = new QLabel(this);
    InputFileLab->setBuddy(InputFile);
    OutFileLab->setBuddy(OutputFile);
    ParmsLab->setBuddy(Parms);
    ToolsLab->setBuddy(Tools);
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    CmdOK = button("CmdOk", QStringLiteral("OK"));
    CmdOK->setDefault(true);
    CmdExit = button("CmdExit", QStringLiteral("Exit"));
    CmdHelp = button("CmdHelp", QStringLiteral("Help"));
    CmdBrowseInput = button("CmdBrowseInput", QStringLiteral("Browse..."));
    CmdBrowseOutput = button("CmdBrowseOutput", QStringLiteral("Browse..."));

    auto *boxes = new QGridLayout;
    boxes->addWidget(InputFileLab, 0, 0);
    boxes->addWidget(InputFile, 0, 1);
    boxes->addWidget(CmdBrowseInput, 0, 2);
    boxes->addWidget(OutFileLab, 1, 0);
    boxes->addWidget(OutputFile, 1, 1);
    boxes->addWidget(CmdBrowseOutput, 1, 2);
    boxes->addWidget(ParmsLab, 2, 0);
    boxes->addWidget(Parms, 2, 1);
    boxes->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {CmdOK, CmdExit, CmdHelp})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(ToolsLab);
    layout->addWidget(Tools, 1);
    layout->addLayout(buttons);
    resize(560, 560);

    // The selection signal also covers moves by keyboard. It fires for a cleared selection too,
    // which ToolsClick ignores because ToolList then gives -1.
    connect(Tools, &QListWidget::itemSelectionChanged, this, [this] { ToolsClick(); });
    // QComboBox emits activated for a choice by the user, not for changes made by code, so
    // refilling the box in ToolsClick does not enable OK by itself.
    connect(InputFile, &QComboBox::activated, this, [this] { InputFileClick(); });
    connect(CmdBrowseInput, &QPushButton::clicked, this, [this] { CmdBrowseInputClick(); });
    connect(CmdBrowseOutput, &QPushButton::clicked, this, [this] { CmdBrowseOutputClick(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
    connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
}

void TConversionTools::FormCreate()
{
    CurrentFolder = BuildServices::UserDataFolder();
    FormCaption = Msgs::GetMessage(Msgs::FormConversionTools);
    setWindowTitle(FormCaption);
    // All four labels ask with the same id, so the text each one gets depends on the order of the
    // calls. Keep this loop right after the caption's request and the labels in this order.
    for (QLabel *label : {InputFileLab, OutFileLab, ParmsLab, ToolsLab})
        label->setText(Msgs::GetMessage(Msgs::mgNextMessage));
    for (const TListedTool &row : ListedTools(LoadMessages(), BuildServices::Userlevel(1))) {
        // Passing Tools as parent appends the item to the list. The tool number is stored with it
        // because the row position need not equal that number; ToolList reads it back.
        auto *item = new QListWidgetItem(row.Text, Tools);
        item->setData(Qt::UserRole, row.Tool);
    }
    QFont font = Tools->font();
    // Caps the list font at 11 points: 13 becomes 11, 9 stays. A font sized in pixels reports -1
    // and is left alone.
    if (font.pointSizeF() > 11)
        font.setPointSizeF(11);
    Tools->setFont(font);
    for (QWidget *w : std::initializer_list<QWidget *>{CmdOK, CmdBrowseInput, CmdBrowseOutput, InputFile, OutputFile,
                                                       Parms, InputFileLab, OutFileLab, ParmsLab})
        w->setEnabled(false);
}

int TConversionTools::ToolList() const
{
    const QList<QListWidgetItem *> chosen = Tools->selectedItems();
    return chosen.isEmpty() ? -1 : chosen.first()->data(Qt::UserRole).toInt();
}

// Applies the chosen tool's row to the whole form, refilling all three boxes each time the
// selection changes. With nothing selected the form stays as it was.
void TConversionTools::ToolsClick()
{
    const int tool = ToolList();
    if (tool < 0)
        return;
    const TToolRow &row = ToolRow(tool);
    // A tool that waits for input gets OK later, from InputFileClick, once the user picks a list
    // entry or has used the input browse button.
    CmdOK->setEnabled(!row.WaitsForInput);
    CmdBrowseInput->setEnabled(row.Browse == TBrowse::Input || row.Browse == TBrowse::Both);
    CmdBrowseOutput->setEnabled(row.Browse == TBrowse::Output || row.Browse == TBrowse::Both);
    // Later steps overrule earlier ones: the history is loaded first, a module list replaces it, a
    // preset folder replaces the text, and a box that is off ends up empty. That last step matters
    // because CmdOKClick reads the boxes without asking whether they are enabled.
    const auto fill = [](QComboBox *box, TKeyType kind, bool on, TModuleList list, TFolderPreset preset) {
        box->clear();
        KeyRtns::KeyLoadComboBox(box, kind, false);
        if (list != TModuleList::None) {
            box->clear();
            box->addItems(ModuleList(list));
            // Adding items to an empty combo box makes the first one current; clearing the text
            // keeps that module from passing as the user's choice.
            box->setEditText(QString());
        }
        if (preset == TFolderPreset::DiscFolder)
            box->setEditText(KyvTypes::CDPath);
        else if (preset == TFolderPreset::UserDataFolder)
            box->setEditText(BuildServices::UserDataFolder());
        box->setEnabled(on);
        if (!on) {
            box->clear();
            box->setEditText(QString());
        }
    };
    fill(InputFile, ksToolsInput, row.InputOn, row.InputList, row.InputPreset);
    // ClearOutput overrules OutputOn: the box is then disabled and emptied, and its label is
    // disabled further down.
    fill(OutputFile, ksToolsOutput, row.OutputOn && !row.ClearOutput, row.OutputList, row.OutputPreset);
    // The output of one tool is no output of the next: the box starts empty
    // (its history stays in the list), unless the tool presets a folder.
    if (row.OutputPreset == TFolderPreset::None)
        OutputFile->setEditText(QString());
    fill(Parms, ksToolsParms, row.ParmsOn, TModuleList::None, TFolderPreset::None);
    // A tool's choice (Convert Bible Text's "DOS Ascii->Unicode") is offered
    // first in its list but never preset: files are read as they are unless
    // the user picks it. Nor does another tool's box start with that choice
    // from the shared history, where it would be read as a range.
    const QString choice = QString::fromLatin1(ToolRow(tlConvertBibleText).ParmsChoice);
    if (row.ParmsChoice) {
        const QString offered = QString::fromLatin1(row.ParmsChoice);
        // CmdOKClick pushes the parameters to the history, so the choice may already be listed.
        // Removing it first avoids a duplicate: A, choice, B becomes choice, A, B.
        const int at = Parms->findText(offered);
        if (at >= 0)
            Parms->removeItem(at);
        Parms->insertItem(0, offered);
        // Inserting into an empty box would have made the choice current, so both the index and
        // the text are reset.
        Parms->setCurrentIndex(-1);
        Parms->setEditText(QString());
    } else if (Parms->currentText() == choice) {
        Parms->setEditText(QString());
    }
    InputFileLab->setEnabled(row.InputOn);
    OutFileLab->setEnabled(row.OutputOn && !row.ClearOutput);
    ParmsLab->setEnabled(row.ParmsOn);
    // CurrentFolder otherwise outlives a change of tool, so a folder picked for one tool is where
    // the next one starts. This tool goes back to the user data folder, which its save dialog then
    // opens in.
    if (tool == tlPrepareUnicodeMessageFile)
        CurrentFolder = BuildServices::UserDataFolder();
    // The browse handlers pass this title on to the file dialogs, so it should name the current
    // tool.
    setWindowTitle(FormCaption + " <" + Tools->selectedItems().first()->text() + ">");
}

void TConversionTools::InputFileClick() { CmdOK->setEnabled(true); }

// The box shows the starting folder while the dialog is open and keeps it after a cancel. Picking
// "D:/texts" puts just that in the box, while CurrentFolder becomes "D:/texts/" for the next
// browse.
bool TConversionTools::PickFolder(QComboBox *box)
{
    QString folder = CurrentFolder;
    box->setEditText(folder);
    if (!VCL_FM::DialogueSelectDirectory(this, folder, 0, 0))
        return false;
    box->setEditText(folder);
    CurrentFolder = withSeparator(folder);
    return true;
}

void TConversionTools::CmdBrowseInputClick()
{
    const int tool = ToolList();
    // The dialogs take this variable as the starting name and return the picked file in it; the
    // box is changed only when they report success.
    QString file = InputFile->currentText();
    if (tool == tlConvertBibleText || tool == tlOrganizePictures) {
        PickFolder(InputFile);
    } else if (tool == tlPrepareUnicodeMessageFile) {
        if (VCL_FM::DialogueOpen(this, QString(), QStringLiteral("Message Files (Messages.*)|Messages.*"),
                                 BuildServices::UserDataFolder(), windowTitle(), VCL_FM::ofPathMustExist, file))
            InputFile->setEditText(file);
    } else if (tool == tlCreateConfigurationSummary) {
        // A folder without the required path part leaves the box unchanged. CurrentFolder is not
        // updated on this path, unlike in PickFolder.
        QString folder = CurrentFolder;
        if (VCL_FM::DialogueSelectDirectory(this, folder, 0, 0) && HasKyvComponent(folder))
            InputFile->setEditText(withSeparator(folder));
    } else {
        const QString filter = tool == tlConvertHtml2Kyv
            ? QStringLiteral("HTML/XML files|*.htm;*.html;*.xml;*.sgm;*.lgm")
            : QString();
        // Starts beside the file already named: "D:/texts/a.htm" gives "D:/texts", and a bare
        // "a.htm" gives ".", the working directory.
        const QString start = QFileInfo(InputFile->currentText()).path();
        if (VCL_FM::DialogueOpen(this, QString(), filter, start, windowTitle(), VCL_FM::ofPathMustExist, file))
            InputFile->setEditText(file);
    }
    InputFileClick();
}

// Three tools write to a folder and use PickFolder; the others name a single file, with the save
// dialog starting in CurrentFolder.
void TConversionTools::CmdBrowseOutputClick()
{
    const int tool = ToolList();
    if (tool == tlCreateConfigurationSummary || tool == tlRevertBibleText || tool == tlOrganizePictures) {
        PickFolder(OutputFile);
        return;
    }
    QString file = OutputFile->currentText();
    if (VCL_FM::DialogueSave(this, QString(), QString(), CurrentFolder, windowTitle(), file))
        OutputFile->setEditText(file);
}

void TConversionTools::CmdOKClick()
{
    const int tool = ToolList();
    if (tool < 0)
        return;
    hide();
    // The databases are shut down before the series starts, so the tool does not run while this
    // program still has them open.
    BuildServices::ShutDownAllDatabases();
    const QString input = InputFile->currentText().trimmed(), output = OutputFile->currentText().trimmed(),
                  parms = Parms->currentText().trimmed();
    // The histories are stored before the run, so the entries are kept even if the tool fails.
    KeyRtns::KeyPush(input, ksToolsInput);
    KeyRtns::KeyPush(output, ksToolsOutput);
    KeyRtns::KeyPush(parms, ksToolsParms);
    // The series uses the host by reference, so the host is declared first and destroyed last.
    TRunnerWindowHost host(this);
    TToolSeries series(host);
    try {
        series.Run(tool, input, output, parms);
    } catch (const SystemError &error) {
        // A SystemError ends the run with a message, and the dialog still closes through accept as
        // it does after a successful run.
        Msgs::MessageBox(error.Message());
    }
    accept();
}

void TConversionTools::CmdExitClick() { reject(); }

void TConversionTools::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpConversionTools); }
