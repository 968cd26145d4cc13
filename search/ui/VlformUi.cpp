/*
 * Asks for a verse-list file and either reads it into the user verse list or writes a list to it,
 * depending on the action given at construction. The constructor builds the controls, takes the
 * captions from the message catalogue and fills the name box from the history of list files.
 * Typing or browsing passes through one check that governs OK when importing. OK records the name
 * in the history before the transfer runs, and the Append/Replace choice outlives the dialog so
 * that the next one opens with it.
 */
#include "search/ui/VlformUi.h"

#include "core/HelpIds.h"
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/WinSysNames.h"
#include "core/ui/CommonForms.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/ui/VCL_FM.h"
#include "search/Vlform.h"
#include "search/ui/SearchForm.h"
#include "shell/MdiFormState.h"
#include "shell/ShellCommands.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The Append/Replace choice, kept until the program ends.
bool g_append = false;

} // namespace

TVL::TVL(QObject *WCaller, TAction WAction, QWidget *parent) : VB::TVBDialog(parent), Action(WAction), Caller(WCaller)
{
    setObjectName(QStringLiteral("VL"));
    resize(440, 160);
    VLFileNameLab = new QLabel(this);
    VLFileNameLab->setGeometry(12, 10, 300, 18);
    VLFileName = new QComboBox(this);
    VLFileName->setObjectName(QStringLiteral("VLFileName"));
    VLFileName->setEditable(true);
    VLFileName->setGeometry(12, 30, 310, 24);
    CmdBrowse = VB::DialogButton(this, "CmdBrowse", QStringLiteral("Browse*"), QRect(330, 30, 98, 25));
    VL_Action = new QGroupBox(this);
    VL_Action->setGeometry(12, 62, 310, 80);
    VL_Replace = new QRadioButton(VL_Action);
    VL_Replace->setObjectName(QStringLiteral("VL_Replace"));
    VL_Replace->setGeometry(10, 22, 280, 20);
    VL_Append = new QRadioButton(VL_Action);
    VL_Append->setObjectName(QStringLiteral("VL_Append"));
    VL_Append->setGeometry(10, 48, 280, 20);
    CmdOk = VB::DialogButton(this, "CmdOk", QStringLiteral("OK*"), QRect(330, 64, 98, 25));
    CmdExit = VB::DialogButton(this, "CmdExit", QStringLiteral("Exit*"), QRect(330, 96, 98, 25));
    CmdHelp = VB::DialogButton(this, "CmdHelp", QStringLiteral("Help*"), QRect(330, 128, 98, 25));
    connect(CmdOk, &QPushButton::clicked, this, &TVL::CmdOkClick);
    connect(CmdExit, &QPushButton::clicked, this, &TVL::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TVL::CmdHelpClick);
    connect(CmdBrowse, &QPushButton::clicked, this, &TVL::CmdBrowseClick);
    connect(VLFileName, &QComboBox::editTextChanged, this, &TVL::VLFileNameChange);

    if (Action == vlExport) {
        VLInit(Msgs::FormExportVerseList);
        helpno = Msgs::HelpExportVerseList;
    } else {
        VLInit(Msgs::FormImportVerseList);
        helpno = Msgs::HelpImportVerseList;
    }
    KeyRtns::KeyLoadComboBox(VLFileName, ksUserVerseList, false);
    // An import can only read what exists, so stale history entries are dropped; an export keeps
    // them, since it may create the file. The loop runs backwards because removing an item shifts
    // the ones after it.
    if (Action == vlImport)
        for (int i = VLFileName->count() - 1; i >= 0; --i)
            if (!QFileInfo::exists(VLFileName->itemText(i)))
                VLFileName->removeItem(i);
    // Sets the first state of OK explicitly, as editTextChanged does not fire when the loaded text
    // equals the old one.
    VLFileNameChange();
    Common::SetFormDefaults(this);
}

TVL::~TVL() = default;

// MessageId yields the title, and each mgNextMessage call then yields the following line. The
// calls must therefore keep the order of the messages: label, group, Append, Replace, although
// Replace stands above Append on screen.
void TVL::VLInit(int MessageId)
{
    setWindowTitle(Msgs::GetMessage(MessageId));
    VCL_FM::SetCaptionForLabel(VLFileNameLab, Msgs::GetMessage(Msgs::mgNextMessage), VLFileName);
    VCL_FM::SetCaptionForPanel(VL_Action, Msgs::GetMessage(Msgs::mgNextMessage));
    VCL_FM::SetCaptionForRadioButton(VL_Append, Msgs::GetMessage(Msgs::mgNextMessage));
    VCL_FM::SetCaptionForRadioButton(VL_Replace, Msgs::GetMessage(Msgs::mgNextMessage));
    Msgs::ClearExcessMessageLines();
    VL_Append->setChecked(g_append);
    VL_Replace->setChecked(!g_append);
}

// Only an import depends on the file being there. An export leaves OK enabled, and CmdOkClick
// ignores a blank name.
void TVL::VLFileNameChange()
{
    if (Action == vlImport)
        CmdOk->setEnabled(QFileInfo::exists(VLFileName->currentText().trimmed()));
}

void TVL::CmdBrowseClick()
{
    const QString name = VLFileName->currentText().trimmed();
    const QString folder = name.isEmpty() ? KyvTypes::UDPath : WinSys::ExtractFilePath(name);
    QString chosen = name;
    // The save dialog may name a new file; the open dialog gets flags that demand an existing path
    // and file.
    const bool ok = Action == vlExport
                        ? VCL_FM::DialogueSave(this, QStringLiteral(".Lst"), QStringLiteral("(**.Lst) |**.Lst"), folder,
                                               windowTitle(), chosen)
                        : VCL_FM::DialogueOpen(this, QStringLiteral(".Lst"), QStringLiteral("*.Lst;*.Txt"), folder,
                                               windowTitle(),
                                               VCL_FM::ofPathMustExist | VCL_FM::ofFileMustExist, chosen);
    if (ok)
        VLFileName->setEditText(chosen);
    // Reached after a cancelled browse too: a field that is still blank gets Verse.Lst in the user
    // data folder.
    if (VLFileName->currentText().trimmed().isEmpty())
        VLFileName->setEditText(KyvTypes::UDPath + QStringLiteral("Verse.Lst"));
    VLFileNameChange();
}

void TVL::CmdOkClick()
{
    const QString name = VLFileName->currentText().trimmed();
    if (name.isEmpty())
        return;
    KeyRtns::KeyPush(name, ksUserVerseList);
    const bool append = VL_Append->isChecked();
    if (Action == vlExport) {
        // Element 0 of a verse list is its count, so a positive user[0] means that there are user
        // verses to export. Otherwise the search hits go out, titled with the search text, or with
        // no title when there is no main form.
        const TVerseListArray &user = KyvTypes::UserVerseList;
        if (!user.isEmpty() && user[0] > 0)
            Vlform::VLPut(name, append, user, Vlform::UserVerseListTitle(user[0]));
        else
            Vlform::VLPut(name, append, KyvTypes::SearchVerseList, MdiForm ? MdiForm->search_text : QString());
    } else if (Vlform::VLGet(name, append)) {
        SearchForm::MainWindowState().VerseListTitle = WinSys::ExtractFileName(name);
        if (Caller)
            ShellCommands::Handler(miViewVerseList)(Caller);
    }
    // Stored on OK only, so leaving with Exit keeps the earlier choice for the next dialog.
    g_append = append;
    accept();
}

void TVL::CmdExitClick() { reject(); }

void TVL::CmdHelpClick() { Msgs::TB_Help(helpno); }
