#pragma once
// TSelectNotes: the module preselection dialog. Nine logical tabs (Bibles,
// alternate Bibles, commentaries, books, library, dictionaries, Greek and
// Hebrew lexicons, window tabs); a tab with nothing to offer is not shown
// but keeps its number and its line of the message. The user ticks the
// modules offered throughout the program and picks a default; a tab is
// written into the catalogue when the user leaves it and when the dialog
// closes, by OK and Exit alike. The annotation note set is never offered.
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/ui/VBUi.h"

#include <array>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

class TSelectNotes : public VB::TVBDialog {
    Q_OBJECT

public:
    static constexpr int TabCount = 9;
    explicit TSelectNotes(QWidget *parent = nullptr);

    QTabWidget *PageControl = nullptr;
    QListWidget *NtsList = nullptr;
    QListWidget *DefaultNoteSet = nullptr;
    QLabel *NtsPrompt = nullptr, *DefaultNoteSetLab = nullptr;
    QPushButton *CmdSelectItems = nullptr, *CmdSelectAll = nullptr, *CmdClearAll = nullptr, *CmdOK = nullptr,
                *CmdExit = nullptr, *CmdHelp = nullptr;

    // Tabs shown, by logical number.
    std::array<bool, TabCount> TabIndexMap{};
    // The texts of the tab on show: its caption and labels, and the
    // multiple-selection dialog's.
    Msgs::TMessageId CaptionMessage = Msgs::FormSelectVersionsSubMenu;
    Msgs::TMessageId SelectedItemsMessage = Msgs::FormSelectVersions;

    // The logical number of the active tab.
    int ActiveTab() const;
    // Makes logical tab Tab the active one (false when it is hidden).
    bool SelectTab(int Tab);
    // The logical number of visible tab Index.
    int Map2TabIndex(int Index) const;
    // The abbreviation of the module on NtsList's row Row.
    QString RowModule(int Row) const;

    void SelectItemChange();
    // Writes logical tab Tab back into the catalogue.
    void SetDefaults(int Tab);
    void CmdExitClick();
    void CmdSelectItemsClick();
    void CmdSelectAllClick();
    void CmdClearAllClick();

protected:
    // Tab and the arrow keys in the two lists; space ticks in NtsList.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Fills both lists for logical tab Tab; DefaultModule is selected in
    // the default list.
    void LoadForm(int Tab, TNotePtr DefaultModule);
    void LoadShowTabs();
    void SetCaptions();
    // The next visible tab after the active one; after the last, "Select Items".
    void SelectNextTab();
    void NtsListItemChanged(QListWidgetItem *Item);
    bool NtsListKeyDown(int Key);
    bool DefaultNoteSetKeyDown(int Key);
    int previousTab_ = -1;
    // Check marks set by the program rather than the user.
    bool filling_ = false;
};

namespace SelectNotes {

// Library > Selection Preferences in the legacy favourites form: modally.
void ShowSelectNotes();

} // namespace SelectNotes
