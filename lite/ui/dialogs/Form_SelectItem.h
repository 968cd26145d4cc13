#pragma once
// The item picker: the entries a dictionary look-up found for a word, one
// per line. Touching a line shows its entry in the dictionaries window and
// closes the picker; a line without a target (note number 0) passes the
// choice to the nearest line below, else above, that has one.
#include "lite/ui/dialogs/ExitDialog.h"

class QListWidget;
class TDctCtl;

class TFormSelectItem : public TExitDialog {
public:
    explicit TFormSelectItem(QWidget *owner);
    // Lists entries First..Last of the dictionary (kept as it is when asked
    // again for the same dictionary and first entry).
    void FormInitialSelectItem(TDctCtl *dctCtl, int first, int last);
    // The note number of the selected line's entry and its module; -1 when
    // there is none or the module is not in the catalogue. Forgets the dictionary.
    int GetSelectedItem(QString &moduleAbr);
    void SelectItemChange();
    void CmdOKClick();
    void CmdExitClick() override;
    void CmdTerminate(int result);

    QWidget *SelectionAreaPanel = nullptr;
    QListWidget *SelectItem = nullptr;
    int FirstEntry = -1;
    TDctCtl *DctCtl = nullptr; // not owned

private:
    bool HasTarget(int line) const;
    bool choosing_ = false;
};

namespace Form_SelectItem {
// The loaded dictionaries are going: the picker lets go of its one.
void ForgetDictionaries();
}
