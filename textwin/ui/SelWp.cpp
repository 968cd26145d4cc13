/*
 * Remembers which word processor to paste into, along with the automatic-paste switch, and shows
 * the dialog that sets both. The state is one process-wide record, so the free functions and the
 * dialog see the same choice. QueryForWordProcessor says whether the user must be asked, and
 * SelectWordProcessor then shows the list. OK stores the picked entry, Cancel clears it, and
 * GetDefaultWordProcessor reads the result, empty when there is none.
 */
#include "textwin/ui/SelWp.h"

#include "core/HelpIds.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/ui/CommonForms.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace SelWp {

namespace {

struct TChoice {
    QString Chosen;          // the selected entry's text; empty: none chosen
    QString NoWordProcessor; // the text of the entry for no word processor
    QString LastQuery;       // the running word processors at the last query
    // Holds the switch only while no accessor is bound; Get and Set each fall back to it
    // separately, so bind both or neither to keep reads and writes on one value.
    bool OwnSwitch = false;
    std::function<bool()> Get;
    std::function<void(bool)> Set;
};

TChoice &Choice()
{
    // Built at the first call, so it is ready even if used during static initialisation.
    static TChoice choice;
    return choice;
}

void ShowSelector(const QStringList &names)
{
    auto *form = new TSelectWordProcessor;
    form->FormInit(names);
    VB::ShowForm(form);
}

} // namespace

// Can be replaced by another selector; ResetWordProcessorChoice puts ShowSelector back.
std::function<void(const QStringList &)> SelectWordProcessor = ShowSelector;

bool AutomaticPaste()
{
    const TChoice &c = Choice();
    return c.Get ? c.Get() : c.OwnSwitch;
}

void SetAutomaticPaste(bool Value)
{
    TChoice &c = Choice();
    if (c.Set)
        c.Set(Value);
    else
        c.OwnSwitch = Value;
}

void BindAutomaticPaste(std::function<bool()> Get, std::function<void(bool)> Set)
{
    Choice().Get = std::move(Get);
    Choice().Set = std::move(Set);
}

bool QueryForWordProcessor(QStringList Names)
{
    // Returns before LastQuery is updated, so a list that changes while the switch is off still
    // counts as new once it is on.
    if (!AutomaticPaste())
        return false;
    // Sorting the by-value copy makes order irrelevant: B, A and A, B both join to A, B, so a mere
    // reordering doesn't ask again.
    std::sort(Names.begin(), Names.end());
    const QString text = Names.join(QStringLiteral("\r\n"));
    TChoice &c = Choice();
    const bool ask = c.Chosen.isEmpty() || text != c.LastQuery;
    c.LastQuery = text;
    return ask;
}

QString GetDefaultWordProcessor()
{
    const TChoice &c = Choice();
    // Before any choice both texts are empty and thus equal, which also gives an empty result.
    return c.Chosen == c.NoWordProcessor ? QString() : c.Chosen;
}

void ClearDefaultWordProcessor() { Choice().Chosen.clear(); }

void ResetWordProcessorChoice()
{
    TChoice &c = Choice();
    c.Chosen.clear();
    c.NoWordProcessor.clear();
    c.LastQuery.clear();
    c.OwnSwitch = false;
    c.Get = nullptr;
    c.Set = nullptr;
    SelectWordProcessor = ShowSelector;
}

// The selector writes the choice it was given.
void SetChoice(const QString &chosen, const QString &noWordProcessor)
{
    Choice().Chosen = chosen;
    Choice().NoWordProcessor = noWordProcessor;
}

} // namespace SelWp

namespace {

// Design at 100 %: client 308 x 150.
constexpr int DesignWidth = 308;
constexpr int DesignHeight = 150;

} // namespace

TSelectWordProcessor::TSelectWordProcessor(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("SelectWordProcessor"));
    resize(DesignWidth, DesignHeight);
    SelectTargetWordProcessorLab = new QLabel(this);
    SelectTargetWordProcessorLab->setObjectName(QStringLiteral("SelectTargetWordProcessorLab"));
    SelectTargetWordProcessorLab->setGeometry(12, 8, 200, 20);
    SelectTargetWordProcessor = new QListWidget(this);
    SelectTargetWordProcessor->setObjectName(QStringLiteral("SelectTargetWordProcessor"));
    SelectTargetWordProcessor->setGeometry(12, 30, 200, 100);
    SelectTargetWordProcessorLab->setBuddy(SelectTargetWordProcessor);
    CmdOK = VB::DialogButton(this, "CmdOK", QStringLiteral("OK*"), QRect(222, 30, 75, 25));
    CmdCancel = VB::DialogButton(this, "CmdCancel", QStringLiteral("Cancel*"), QRect(222, 62, 75, 25));
    CmdHelp = VB::DialogButton(this, "CmdHelp", QStringLiteral("Help*"), QRect(222, 94, 75, 25));
    connect(CmdOK, &QPushButton::clicked, this, &TSelectWordProcessor::CmdOKClick);
    connect(CmdCancel, &QPushButton::clicked, this, &TSelectWordProcessor::CmdCancelClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TSelectWordProcessor::CmdHelpClick);
    connect(SelectTargetWordProcessor, &QListWidget::itemDoubleClicked, this, [this] { CmdOKClick(); });
}

TSelectWordProcessor::~TSelectWordProcessor() = default;

void TSelectWordProcessor::FormInit(const QStringList &WordProcessors)
{
    setWindowTitle(Msgs::GetMessage(Msgs::FormSelectWordProcessor));
    SelectTargetWordProcessorLab->setText(Msgs::GetMessage(Msgs::mgNextMessage));
    // The same request is made twice and supplies first the label, then this entry, so the order
    // of the calls matters.
    const QString none = Msgs::GetMessage(Msgs::mgNextMessage);
    Msgs::ClearExcessMessageLines();
    SelectTargetWordProcessor->clear();
    // Must stay at row 0: CmdOKClick takes that row as the entry for no word processor.
    SelectTargetWordProcessor->addItem(none);
    SelectTargetWordProcessor->addItems(WordProcessors);
    SelectTargetWordProcessor->setCurrentRow(0);
    Common::SetFormDefaults(this);
}

void TSelectWordProcessor::CmdOKClick()
{
    // With no current row Qt gives -1, which becomes 0 and so counts as no word processor.
    const int row = std::max(SelectTargetWordProcessor->currentRow(), 0);
    const QString none = SelectTargetWordProcessor->count() > 0 ? SelectTargetWordProcessor->item(0)->text() : QString();
    const QString chosen = row < SelectTargetWordProcessor->count() ? SelectTargetWordProcessor->item(row)->text() : none;
    SelWp::SetChoice(chosen, none);
    // Other rows leave the switch as it was; they don't turn it on.
    if (row == 0)
        SelWp::SetAutomaticPaste(false);
    accept();
}

void TSelectWordProcessor::CmdCancelClick()
{
    // With the choice empty, the next query asks again even for an unchanged list, provided
    // automatic paste is on.
    SelWp::ClearDefaultWordProcessor();
    reject();
}

void TSelectWordProcessor::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpSelectWordProcessor); }
