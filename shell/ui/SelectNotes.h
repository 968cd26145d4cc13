#pragma once
// TSelectNotes: the module preselection dialog. Nine logical tabs (Bibles,
// alternate Bibles, commentaries, books, library, dictionaries, Greek and
// Hebrew lexicons, window tabs); a tab with nothing to offer is not shown
// but keeps its number and its line of the message. The user ticks the
// modules offered throughout the program and picks a default; a tab is
// written into the catalogue when the user leaves it and when the dialog
// closes, by OK and Exit alike.
#include "core/KyvTypes.h"
#include "core/ui/VBUi.h"

#include <QList>
#include <QSet>

#include <array>

class QLabel;
class QListWidget;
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
    QPushButton *CmdSelectAll = nullptr, *CmdClearAll = nullptr, *CmdOK = nullptr, *CmdExit = nullptr,
                *CmdHelp = nullptr;

    // Tabs shown, by logical number.
    std::array<bool, TabCount> TabIndexMap{};
    // The logical number of the active tab.
    int ActiveTab() const;
    // Makes logical tab Tab the active one (false when it is hidden).
    bool SelectTab(int Tab);
    // The logical number of visible tab Index.
    int Map2TabIndex(int Index) const;

    void SelectItemChange();
    // Writes logical tab Tab back into the catalogue.
    void SetDefaults(int Tab);
    void CmdExitClick();
    void CmdSelectAllClick();
    void CmdClearAllClick();

private:
    void LoadTab(int Tab);
    QList<TNotePtr> listPtrs_, defaultPtrs_;
    QList<TNoteType> listTypes_;
    int previousTab_ = -1;
};

namespace SelectNotes {

// Library > Selection Preferences in the legacy favourites form: modally.
void ShowSelectNotes();

} // namespace SelectNotes
