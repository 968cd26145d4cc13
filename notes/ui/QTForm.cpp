/*
 * Builds the diary dialog, an editable list of diary names with a desktop check box, and hands the
 * chosen name to the QuietTimeDiary unit on OK. The constructor creates the controls, then
 * FormCreate fills in their texts from the message sections and loads the names. The result of the
 * unit's CmdOK decides whether the dialog closes.
 */
#include "notes/ui/QTForm.h"

#include "core/KeyRtns.h"
#include "core/MainForm.h"
#include "core/ui/KeyRtnsUi.h"
#include "notes/QuietTimeDiary.h"
#include "textwin/ui/Showtxt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace QuietTimeDiary;

namespace {

// Field picks which caption of the main window to read. Without a main window, or when that
// caption is empty, the Fallback text is used.
QString Caption(const QString TMainForm::*Field, const char *Fallback)
{
    const QString text = MdiForm ? MdiForm->*Field : QString();
    return text.isEmpty() ? QString::fromLatin1(Fallback) : text;
}

} // namespace

TQTForm::TQTForm(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("QTForm"));
    QuietTimeDiaryNameLab = new QLabel(this);
    QuietTimeDiaryNameLab->setObjectName(QStringLiteral("QuietTimeDiaryNameLab"));
    QuietTimeDiaryNameLab->setGeometry(12, 12, 376, 20);
    QuietTimeDiaryName = new QComboBox(this);
    QuietTimeDiaryName->setObjectName(QStringLiteral("QuietTimeDiaryName"));
    QuietTimeDiaryName->setEditable(true);
    // Pressing Enter in the edit field does not add the typed name to the list; CmdOKClick reads
    // it from the edit text.
    QuietTimeDiaryName->setInsertPolicy(QComboBox::NoInsert);
    QuietTimeDiaryName->setGeometry(12, 34, 376, 26);
    QuietTimeDiaryNameLab->setBuddy(QuietTimeDiaryName);
    BuildDesktop = new QCheckBox(this);
    BuildDesktop->setObjectName(QStringLiteral("BuildDesktop"));
    BuildDesktop->setGeometry(12, 70, 376, 22);
    BuildDesktop->setChecked(true);
    CmdOK = VB::DialogButton(this, "CmdOK", Caption(&TMainForm::CmdOKCaption, "&OK"), QRect(12, 104, 116, 28));
    CmdExit = VB::DialogButton(this, "CmdExit", Caption(&TMainForm::CmdExitCaption, "E&xit"), QRect(142, 104, 116, 28));
    CmdHelp = VB::DialogButton(this, "CmdHelp", Caption(&TMainForm::CmdHelpCaption, "&Help"), QRect(272, 104, 116, 28));
    connect(CmdOK, &QPushButton::clicked, this, &TQTForm::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &TQTForm::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TQTForm::CmdHelpClick);
    setFixedSize(400, 144);
    // Comes last because it writes to the controls made above.
    FormCreate();
}

void TQTForm::FormCreate()
{
    const QStringList &form = Sections()[qsForm];
    setWindowTitle(form.value(0));
    QString text, hint;
    GetTextAndHint(form.value(1), text, hint);
    QuietTimeDiaryNameLab->setText(text);
    QuietTimeDiaryName->setToolTip(hint);
    GetTextAndHint(form.value(2), text, hint);
    BuildDesktop->setText(text);
    BuildDesktop->setToolTip(hint);
    KeyRtns::KeyLoadComboBox(QuietTimeDiaryName, ksQuietTimeDiary, false);
    // Adding the first item to an empty combo box selects it and so changes the edit text. The
    // text is kept here and put back after the loop.
    const QString typed = QuietTimeDiaryName->currentText();
    for (const QString &title : DiaryTitles())
        if (QuietTimeDiaryName->findText(title) < 0)
            QuietTimeDiaryName->addItem(title);
    QuietTimeDiaryName->setEditText(typed);
}

void TQTForm::CmdOKClick()
{
    QString name = QuietTimeDiaryName->currentText();
    const TOkResult result = QuietTimeDiary::CmdOK(name, BuildDesktop->isChecked());
    // The field shows name as it stands after CmdOK, also when the dialog stays open, which any
    // result but okClose causes.
    QuietTimeDiaryName->setEditText(name);
    if (result == okClose)
        accept();
}

void TQTForm::CmdExitClick() { reject(); }

void TQTForm::CmdHelpClick() { Showtxt::ShowTextData(windowTitle(), Sections()[qsFormHelp]); }

namespace QTForm {

// Without a main window the dialog is made with no parent.
void ShowForm() { VB::ShowForm(new TQTForm(MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr)); }

} // namespace QTForm
