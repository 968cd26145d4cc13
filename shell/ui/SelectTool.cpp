/*
 * Lists tools as rows of number and title and starts the chosen one. The number at the front of
 * the row text is the only link between a row and its tool: the constructor writes it,
 * SelectedTool parses it back, and CmdOKClick hands it to the RunTool hook. RunToolWindow opens
 * the tool runner's form for such a number.
 */
#include "shell/ui/SelectTool.h"
#include "core/HookGroup.h"

#include "compiler/SysToolActions.h"
#include "compiler/ui/SysToolForm.h"
#include "core/MainForm.h"
#include "core/KyvTypes.h"
#include "core/ui/CommonForms.h"
#include "core/ui/VBUi.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Last tool number listed, inclusive; numbering starts at 1, which leaves 0 free to mean none
// chosen.
constexpr int SelectToolLast = 32;
// The entry chosen when the dialog opens: the last one up to this tool.
constexpr int SelectToolPreselected = 4;

} // namespace

TSelectTool::TSelectTool(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("SelectTool"));
    setWindowTitle(QStringLiteral("System Tools"));
    ToolList = new QListWidget(this);
    ToolList->setObjectName(QStringLiteral("ToolList"));
    CmdOK = VB::DialogButton(this, "CmdOK", QStringLiteral("OK"), {});
    CmdExit = VB::DialogButton(this, "CmdExit", QStringLiteral("Exit"), {});
    CmdHelp = VB::DialogButton(this, "CmdHelp", QStringLiteral("Help"), {});
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdExit);
    buttons->addWidget(CmdHelp);
    auto *form = new QVBoxLayout(this);
    form->addWidget(ToolList);
    form->addLayout(buttons);
    connect(CmdOK, &QPushButton::clicked, this, &TSelectTool::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // Help has no page for a developer's tool list.
    connect(CmdHelp, &QPushButton::clicked, this, [] {});

    // The user level is part of the loop condition, so below developer level no row is added at
    // all. A title "*Sample" for tool 7 is listed as "7 Sample".
    for (int tool = 1; tool <= SelectToolLast && KyvTypes::Userlevel(ulDeveloper); ++tool) {
        QString title = SysTool::ProgramTitle(TProgram(tool));
        if (title.startsWith(QLatin1Char('*')))
            title.remove(0, 1);
        ToolList->addItem(QString::number(tool) + QLatin1Char(' ') + title);
        if (tool == SelectToolPreselected)
            ToolList->setCurrentRow(ToolList->count() - 1);
    }
    Common::SetFormDefaults(this);
}

int TSelectTool::SelectedTool() const
{
    const QListWidgetItem *item = ToolList->currentItem();
    // An item can be current without being selected, for instance after it was deselected, and
    // that counts as no choice.
    if (!item || !item->isSelected())
        return 0;
    // Takes the text before the first space, so "12 Sample" gives 12; text that is no number would
    // give 0, the same as no choice.
    return item->text().section(QLatin1Char(' '), 0, 0).toInt();
}

void TSelectTool::CmdOKClick()
{
    // Read first, then the dialog is closed, so the tool's modal window doesn't open on top of
    // this one.
    const int tool = SelectedTool();
    accept();
    // With nothing chosen there is no tool to start.
    if (tool > 0)
        SelectTool::Hooks().RunTool(tool);
}

namespace SelectTool {

THooks &Hooks()
{
    // Built on the first call, so it can be used during static initialisation whatever the order.
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

void ResetHooks() { Hooks().RunTool.Reset(); }

void RunToolWindow(int Tool)
{
    auto *form = new TSystemToolsForm(qobject_cast<QWidget *>(MdiForm ? MdiForm->WindowObject() : nullptr));
    // The form has to be prepared before ShowForm, which shows it modally.
    form->FormInit(TProgram(Tool), KyvTypes::CurrentBibleVersion, false);
    VB::ShowForm(form);
}

void ShowSelectTool() { VB::ShowForm(new TSelectTool); }

} // namespace SelectTool
