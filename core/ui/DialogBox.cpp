/*
 * Asks for one line of text in a dialog and hands it back to the caller. DialogBox creates the
 * form, FormInit prepares it for a message id, and CmdOKClick puts the entry in DialogText, which
 * the finished handler copies out. FormInit has to run before the form is shown, as it loads the
 * history and picks the history stack that CmdOKClick later pushes to.
 */
#include "core/ui/DialogBox.h"

#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/ui/CommonForms.h"
#include "core/ui/KeyRtnsUi.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Design at 100 %: client 420 x 110.
constexpr int DesignWidth = 420;
constexpr int DesignHeight = 110;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 25;
constexpr int ButtonTop = 72;

QRect ButtonAt(int left) { return QRect(left, ButtonTop, ButtonWidth, ButtonHeight); }

} // namespace

TDialogBox::TDialogBox(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("DialogBox"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Sizing the form here, with no layout, lets SetFormDefaults record it as the main window's
    // modal form and hold it at its set-up size.
    resize(DesignWidth, DesignHeight);
    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel->setLineWidth(2);
    Panel->setGeometry(0, 0, DesignWidth, DesignHeight);
    DLPrompt = new QLabel(Panel);
    DLPrompt->setObjectName(QStringLiteral("DLPrompt"));
    DLPrompt->setGeometry(15, 12, 390, 20);
    DLText = new QComboBox(Panel);
    DLText->setObjectName(QStringLiteral("DLText"));
    DLText->setEditable(true);
    // The history is offered, never extended by the box itself: KeyPush
    // decides what the history keeps.
    DLText->setInsertPolicy(QComboBox::NoInsert);
    DLText->setGeometry(15, 34, 390, 24);
    DLPrompt->setBuddy(DLText);
    // SetFormDefaults finds the interface language's captions by these object names, ignoring
    // case; the texts given here are the fallback. Lefts of 80, 170 and 260 leave gaps of 10 and a
    // margin of 80 on both sides of the 420.
    CmdOK = VB::DialogButton(Panel, "CmdOK", QStringLiteral("OK*"), ButtonAt(80));
    CmdExit = VB::DialogButton(Panel, "CmdExit", QStringLiteral("Exit*"), ButtonAt(170));
    CmdHelp = VB::DialogButton(Panel, "CmdHelp", QStringLiteral("Help*"), ButtonAt(260));
    connect(CmdOK, &QPushButton::clicked, this, &TDialogBox::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &TDialogBox::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TDialogBox::CmdHelpClick);
}

TDialogBox::~TDialogBox() = default;

void TDialogBox::FormInit(const QString &PatternString, Msgs::TMessageId FormId)
{
    FormNo = FormId;
    KeyStack = ksSearch;
    KeyRtns::KeyLoadComboBox(DLText, KeyStack, false);
    if (FormId == Msgs::FormSetSearchPattern) {
        HelpNo = Msgs::HelpSearchPattern;
        // A pattern passed in wins over the history's top entry. The replacement form sets no text
        // of its own, so PatternString is not used there.
        DLText->setEditText(PatternString.isEmpty() ? KeyRtns::KeyGetTopEntry(KeyStack) : PatternString);
    } else if (FormId == Msgs::FormSetSearchReplacePattern) {
        HelpNo = Msgs::HelpSearchReplace;
    }
    setWindowTitle(Msgs::GetMessage(FormId));
    DLPrompt->setText(Msgs::GetMessage(Msgs::mgNextMessage));
    Common::SetFormDefaults(this);
    DLText->setFocus();
}

void TDialogBox::CmdOKClick()
{
    // Stored before accept(), because that emits finished, whose handler in DialogBox reads
    // DialogText. An empty entry still closes the dialog but leaves the history and the main
    // window's pattern unchanged.
    DialogText = DLText->currentText();
    if (!DialogText.isEmpty()) {
        // A replacement goes back to the caller only (DialogBox's result):
        // nothing else reads it.
        if (FormNo == Msgs::FormSetSearchPattern && MdiForm)
            MdiForm->PatternString = DialogText;
        KeyRtns::KeyPush(DialogText, KeyStack);
    }
    accept();
}

void TDialogBox::CmdExitClick() { reject(); }

void TDialogBox::CmdHelpClick() { Msgs::TB_Help(HelpNo); }

QString DialogBox(const QString &PatternString, Msgs::TMessageId FormId)
{
    auto *form = new TDialogBox;
    form->FormInit(PatternString, FormId);
    QString text;
    // ShowForm frees the form: the text is taken while it still exists.
    QObject::connect(form, &QDialog::finished, [form, &text] { text = form->DialogText; });
    // The handler writes to the local text by reference, so this call must not return before the
    // dialog has finished.
    VB::ShowForm(form);
    return text;
}
