#pragma once
// SelWp: which running word processor copies are pasted into. When several
// are running the user chooses one in TSelectWordProcessor; the choice holds
// until the set of running word processors changes. Choosing the entry for
// no word processor switches automatic paste off for the run.
#include "core/ui/VBUi.h"

#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace SelWp {

// The main window's switch "paste copies into the word processor". Until the
// main window binds its own, a switch of this unit serves; it starts off, so
// nothing is ever pasted into another program unless the user turned it on.
bool AutomaticPaste();
void SetAutomaticPaste(bool Value);
void BindAutomaticPaste(std::function<bool()> Get, std::function<void(bool)> Set);

// True when the user is to be asked: automatic paste is on and either no word
// processor has been chosen or Names (in any order) differ from the last
// query's. The names are remembered.
bool QueryForWordProcessor(QStringList Names);
// The chosen word processor; empty when none is chosen or the choice is the
// entry for no word processor.
QString GetDefaultWordProcessor();
void ClearDefaultWordProcessor();
// Shows the selector for Names modally; the choice is kept by the selector.
// Tests replace it.
extern std::function<void(const QStringList &Names)> SelectWordProcessor;
// Start of a run: no choice, no last query, the selector and the switch as
// they start.
void ResetWordProcessorChoice();
// The selector's answer: the chosen entry and the text of the entry for no
// word processor.
void SetChoice(const QString &Chosen, const QString &NoWordProcessor);

} // namespace SelWp

class TSelectWordProcessor : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TSelectWordProcessor(QWidget *parent = nullptr);
    ~TSelectWordProcessor() override;

    // The entry for no word processor first, then WordProcessors in order;
    // the first entry selected.
    void FormInit(const QStringList &WordProcessors);
    void CmdOKClick();
    void CmdCancelClick();
    void CmdHelpClick();

    QListWidget *SelectTargetWordProcessor = nullptr;
    QLabel *SelectTargetWordProcessorLab = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCancel = nullptr;
    QPushButton *CmdHelp = nullptr;
};
