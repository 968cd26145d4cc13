/*
 * Lets the user choose modules to compile or check, and runs the choice as a series. FormInit
 * prepares the dialog for one of the two actions: it sets defaults, lays the remembered settings
 * over them and fills the list. Choosing a module loads the options stored with it, and OK hands
 * the names and options to a TCompileSeries, which opens its runner windows through
 * TRunnerWindowHost. Remembered() outlives the dialog and carries the settings to the next
 * showing, so the order in which FormInit applies its sources decides which one wins.
 */
#include "compiler/ui/CompileModuleForm.h"

#include "compiler/BuildServices.h"
#include "compiler/ui/SysToolForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/IOLibSignal.h"
#include "core/WinSysMessages.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace CompileModule;

// ---------------------------------------------------------------- runner window

TRunnerWindowHost::~TRunnerWindowHost() { FreeRunner(); }

// Frees the previous window first, so there is one at a time. The returned reference belongs to
// that window and is dead after the next NewRunner or FreeRunner.
TSystemTools &TRunnerWindowHost::NewRunner()
{
    FreeRunner();
    m_form = new TSystemToolsForm(m_parent);
    return m_form->Tools();
}

// Uses m_form unchecked: NewRunner has to be called first. The same holds for ShowRunner.
void TRunnerWindowHost::FormInit(TProgram action, TNotePtr associatedBible)
{
    m_form->FormInit(action, associatedBible, true);
}

void TRunnerWindowHost::ShowRunner()
{
    // The series set the runner's fields after FormInit: the boxes show them,
    // and OK reads them back from the boxes.
    m_form->BoxesChanged();
    // Blocks until the window is closed, so the series can read the runner's results when this
    // returns.
    m_form->exec();
}

void TRunnerWindowHost::FreeRunner()
{
    delete m_form;
    // Cleared so that a further call, such as the one from the destructor, deletes nothing twice.
    m_form = nullptr;
}

// ---------------------------------------------------------------- the dialog

TCompileModule::TCompileModule(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("CompileModule"));
    BuildControls();
}

TCompileModule::~TCompileModule() = default;

void TCompileModule::BuildControls()
{
    ModuleName = new QListWidget(this);
    ModuleNameLab = new QLabel(this);
    ModuleNameLab->setBuddy(ModuleName);
    // The boxes get no text here; SetCaptions fills it in from the message file for the chosen
    // action.
    const auto box = [this](const char *name) {
        auto *check = new QCheckBox(this);
        check->setObjectName(QString::fromLatin1(name));
        return check;
    };
    CheckBlanks = box("CheckBlanks");
    CheckAns = box("CheckAns");
    CheckGrammarErrors = box("CheckGrammarErrors");
    CheckOrphans = box("CheckOrphans");
    AllowImbeddedBrackets = box("AllowImbeddedBrackets");
    CreateControlFile = box("CreateControlFile");
    SelectAll = box("SelectAll");
    CheckStrict = box("CheckStrict");
    ForceCompile = box("ForceCompile");
    CreateDemoModule = box("CreateDemoModule");
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    CmdOK = button("CmdOk", QStringLiteral("OK"));
    CmdOK->setDefault(true);
    CmdExit = button("CmdExit", QStringLiteral("Exit"));
    CmdHelp = button("CmdHelp", QStringLiteral("Help"));

    auto *checks = new QGridLayout;
    int row = 0;
    // Sets the order on screen only. SetCaptions uses a different order, tied to the message file.
    for (QCheckBox *check : {CheckBlanks, CheckAns, CheckGrammarErrors, CheckOrphans, AllowImbeddedBrackets,
                             CreateControlFile, CheckStrict, SelectAll, ForceCompile, CreateDemoModule})
        checks->addWidget(check, row++, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {CmdOK, CmdExit, CmdHelp})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ModuleNameLab);
    // The list takes the room down to the first check box.
    layout->addWidget(ModuleName, 1);
    layout->addLayout(checks);
    layout->addLayout(buttons);
    resize(460, 560);

    // Fires for changes made by code as well, so the loop in SelectAllClick also reaches
    // ModuleNameClick.
    connect(ModuleName, &QListWidget::itemSelectionChanged, this, [this] { ModuleNameClick(); });
    // Uses clicked and not toggled, so the setChecked calls in FormInit do not select or clear
    // modules.
    connect(SelectAll, &QCheckBox::clicked, this, [this] { SelectAllClick(); });
    connect(CreateDemoModule, &QCheckBox::clicked, this, [this] { CreateDemoModuleClick(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
    connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
}

// Only a starting point: FormInit replaces several of these values afterwards.
void TCompileModule::ApplyFormDefaults()
{
    for (QCheckBox *check : {CheckBlanks, CheckAns, CheckOrphans, CreateControlFile, CheckGrammarErrors, CheckStrict,
                             ForceCompile})
        check->setChecked(true);
    for (QCheckBox *check : {AllowImbeddedBrackets, SelectAll, CreateDemoModule})
        check->setChecked(false);
}

void TCompileModule::SetCaptions()
{
    const bool compiling = Action == acCompile;
    // Sets the reading position in the message file. Each mgNextMessage below takes the message
    // after the last one, so these calls and the order of the boxes in the lists must match the
    // file; moving one shifts every caption after it.
    setWindowTitle(Msgs::GetMessage(compiling ? Msgs::FormCompileModule : Msgs::FormModuleEditCheck));
    for (QCheckBox *check : {CheckBlanks, CheckAns, CheckGrammarErrors, CheckOrphans, AllowImbeddedBrackets,
                             CreateControlFile})
        check->setText(Msgs::GetMessage(Msgs::mgNextMessage));
    ModuleNameLab->setText(Msgs::GetMessage(Msgs::mgNextMessage));
    // The messages after the list's label differ by action: three captions when compiling, one for
    // the strict check otherwise.
    if (compiling) {
        for (QCheckBox *check : {SelectAll, ForceCompile, CreateDemoModule})
            check->setText(Msgs::GetMessage(Msgs::mgNextMessage));
    } else {
        CheckStrict->setText(Msgs::GetMessage(Msgs::mgNextMessage));
    }
    CheckStrict->setVisible(!compiling);
    for (QCheckBox *check : {SelectAll, ForceCompile, CreateDemoModule})
        check->setVisible(compiling);
}

void TCompileModule::FormInit(TAction action)
{
    Action = action;
    TRememberedSettings &remembered = Remembered();
    const bool compiling = action == acCompile;
    ModuleName->setSelectionMode(compiling ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
    ApplyFormDefaults();
    // The strict check belongs to checking alone: its default tick is kept there and removed when
    // compiling.
    CheckStrict->setChecked(!compiling && CheckStrict->isChecked());
    CheckStrict->setEnabled(!compiling);
    for (QCheckBox *check : {SelectAll, ForceCompile, CreateDemoModule})
        check->setEnabled(compiling);
    ForceCompile->setChecked(remembered.ForceCompile);
    // Done at the first showing only. The grammar setting is stored and so lasts, while CheckAns
    // is cleared just in the box, from which line by line the later steps go on.
    if (remembered.FirstShowing) {
        remembered.FirstShowing = false;
        if (Services::ShellQueries.AutoFormatVerseStyleToEnglish() != 0
            || !Hooks().PreferencesEnglishGrammarCheck()) {
            remembered.GrammarErrors = false;
            CheckAns->setChecked(false);
        }
    }
    CheckGrammarErrors->setChecked(remembered.GrammarErrors);
    // Taken before the remembered boxes are restored below, so it holds the default or
    // first-showing value until OK stores the user's choice.
    remembered.ConfirmedCheckAns = CheckAns->isChecked();
    SetCaptions();
    const bool developer = BuildServices::Userlevel(1);
    CreateControlFile->setEnabled(developer);
    CreateControlFile->setVisible(developer);
    // Stays off until a module is chosen, because OK with nothing selected would start an empty
    // series.
    CmdOK->setEnabled(false);
    // Without this a second FormInit would list each module twice.
    ModuleName->clear();
    ModuleName->addItems(EligibleModules());
    if (compiling)
        CheckOrphans->setChecked(true);
    else
        CheckOrphans->setEnabled(true);
    // True once OK or Exit has stored the boxes; before that the stored values mean nothing and
    // the defaults stand.
    if (remembered.Remembered) {
        CheckBlanks->setChecked(remembered.CheckBlanks);
        CheckAns->setChecked(remembered.CheckAns);
        // When compiling, the tick set just above is kept whatever an earlier check left behind.
        if (!compiling)
            CheckOrphans->setChecked(remembered.CheckOrphans);
        AllowImbeddedBrackets->setChecked(remembered.AllowImbeddedBrackets);
        CreateControlFile->setChecked(remembered.CreateControlFile);
        CheckGrammarErrors->setChecked(remembered.CheckGrammarErrors);
        CheckStrict->setChecked(remembered.CheckStrict);
    }
    // Must come after the restore, which could otherwise tick these two English-only checks again.
    if (!Common::IsEnglishInterface()) {
        for (QCheckBox *check : {CheckAns, CheckGrammarErrors}) {
            check->setChecked(false);
            check->setEnabled(false);
        }
    }
}

// Leaves out ForceCompile and CreateControlFile, which travel to the series separately in
// TSeriesSettings.
TModuleOptions TCompileModule::BoxOptions() const
{
    TModuleOptions o;
    o.CheckBlanks = CheckBlanks->isChecked();
    o.CheckAns = CheckAns->isChecked();
    o.CheckGrammarErrors = CheckGrammarErrors->isChecked();
    o.AllowImbeddedBrackets = AllowImbeddedBrackets->isChecked();
    o.CheckOrphans = CheckOrphans->isChecked();
    o.CheckStrict = CheckStrict->isChecked();
    return o;
}

void TCompileModule::ModuleNameClick()
{
    // In a multiple selection the options follow the current item, that is the last one moved to,
    // not every selected one.
    QListWidgetItem *item = ModuleName->currentItem();
    if (!item)
        return;
    // The abbreviation is the text up to the first blank: "CMT Some notes" gives "CMT".
    const QString abbreviation = item->text().section(u' ', 0, 0);
    const QString controlFile = BuildServices::ModuleNoteControlFile(abbreviation);
    TNoteControl control;
    // Starts from the boxes as they stand. If there is no control file, or it cannot be loaded or
    // parsed, the boxes keep their values and OK is still enabled.
    TModuleOptions o = BoxOptions();
    if (!controlFile.isEmpty() && BibleFil::LoadNotesCtl(controlFile, control)
        && ParseCompileOptions(control.CompileOptions, o)) {
        CheckBlanks->setChecked(o.CheckBlanks);
        CheckAns->setChecked(o.CheckAns);
        CheckGrammarErrors->setChecked(o.CheckGrammarErrors);
        AllowImbeddedBrackets->setChecked(o.AllowImbeddedBrackets);
        CheckOrphans->setChecked(o.CheckOrphans);
        CheckStrict->setChecked(o.CheckStrict);
    }
    CmdOK->setEnabled(true);
}

// Selecting by code does not make an item current, so ModuleNameClick may return early and leave
// OK off; that is why it is enabled here. Clearing the selection does not switch it off again.
void TCompileModule::SelectAllClick()
{
    for (int i = 0; i < ModuleName->count(); ++i)
        ModuleName->item(i)->setSelected(SelectAll->isChecked());
    // Choosing every module is a choice as a click on one is.
    if (!ModuleName->selectedItems().isEmpty())
        CmdOK->setEnabled(true);
}

void TCompileModule::CreateDemoModuleClick()
{
    // Works one way: ticking the demo box forces a compile, but removing that tick leaves
    // ForceCompile as it is.
    if (CreateDemoModule->isChecked())
        ForceCompile->setChecked(true);
}

// Called by OK and Exit alike. ForceCompile and the demo choice are missing here because only OK
// stores them, so a change to either is dropped on Exit.
void TCompileModule::RememberSettings()
{
    TRememberedSettings &r = Remembered();
    r.Remembered = true;
    r.CheckBlanks = CheckBlanks->isChecked();
    r.CheckAns = CheckAns->isChecked();
    r.CheckOrphans = CheckOrphans->isChecked();
    r.AllowImbeddedBrackets = AllowImbeddedBrackets->isChecked();
    r.CreateControlFile = CreateControlFile->isChecked();
    r.CheckGrammarErrors = CheckGrammarErrors->isChecked();
    r.CheckStrict = CheckStrict->isChecked();
}

void TCompileModule::CmdOKClick()
{
    TRememberedSettings &r = Remembered();
    r.DemoModule = CreateDemoModule->isChecked();
    r.ForceCompile = ForceCompile->isChecked();
    r.GrammarErrors = CheckGrammarErrors->isChecked();
    r.ConfirmedCheckAns = CheckAns->isChecked();
    RememberSettings();
    SelectedModules.clear();
    // Collects in list order, whatever order the user clicked in.
    for (int i = 0; i < ModuleName->count(); ++i)
        if (ModuleName->item(i)->isSelected())
            SelectedModules << ModuleName->item(i)->text().section(u' ', 0, 0);
    CmdOK->setEnabled(false);
    TSeriesSettings settings;
    settings.Action = Action;
    settings.Options = BoxOptions();
    // The level is asked again because a hidden box can still carry a remembered tick.
    settings.CreateControlFile = CreateControlFile->isChecked() && BuildServices::Userlevel(1);
    settings.ForceCompile = ForceCompile->isChecked();
    settings.FontCharSet = FontCharSet;
    hide();
    // Declared before the series, which refers to it, and so destroyed after it; its destructor
    // frees a runner window left open by an exception.
    TRunnerWindowHost host(this);
    TCompileSeries series(host, settings);
    // A SystemError ends the whole series, so modules after the failing one are not run. Its
    // message is shown, and the dialog then closes as accepted all the same.
    try {
        series.Run(SelectedModules);
    } catch (const SystemError &error) {
        Msgs::MessageBox(error.Message());
    }
    accept();
}

void TCompileModule::CmdExitClick()
{
    RememberSettings();
    reject();
}

void TCompileModule::CmdHelpClick()
{
    Msgs::TB_Help(Action == acCompile ? Msgs::HelpEditCompileModule : Msgs::HelpEditModuleCheck);
}

bool TCompileModule::event(QEvent *event)
{
    // The type is tested first because only then is the cast to TMessageEvent valid. A shutdown
    // closes the dialog without storing the boxes, unlike Exit; all other events go on to the base
    // class.
    if (event->type() == Platform::TMessageEvent::MessageType()
        && static_cast<Platform::TMessageEvent *>(event)->Msg == WinSys::CM_ShutDown) {
        reject();
        return true;
    }
    return VB::TVBDialog::event(event);
}
