#pragma once
// The library dialog: a "$Library" note as a tree of headings and links.
// After the note's first line, each line is one item: two leading blanks per
// level, then its title, then its link between two U+FF51 marks (a line
// without a link is a heading). Choosing a link follows it through the link
// dispatcher with this dialog as the caller.
#include "lite/ui/dialogs/ExitDialog.h"

#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

class TFormLibrary : public TExitDialog {
public:
    explicit TFormLibrary(QWidget *owner);
    void LoadLibraryTree(const QString &text);
    void CmdOKClick();
    void CmdExitClick() override;

    QString CallerModuleAbr;
    int CallerModuleItem = -1;
    bool FormLibraryOpenFlg = false;
    int HyperLinkCount = 0;
    QStringList HyperLinkStrings;
    QString HyperText;
    TModalForm ModalForm = mfUndefined;
    // How many times the tree was built (a repeated request builds nothing).
    int LoadCount = 0;
    QTreeWidget *LibraryTree = nullptr;
};

namespace Form_Library {

struct TLibCtl {
    QString ModuleAbr;
    int ModuleIndex = 0;
    QString LibraryText;
};

bool IsLibrary(const QString &text);
// The place of the cached library note of the module, -1 when none is cached.
int IsLibraryLoaded(const QString &moduleAbr, int noteNumber);
bool IsSystemDictionary(const QString &moduleAbr);
bool IsSystemLibrary(const QString &moduleAbr);
// The dialog of Id over the module's note, its tree built when the id,
// module or note changed; none when the note cannot be read or the dialog is showing.
TFormLibrary *FormLibraryInitialize(TModalForm id, const QString &moduleAbr, int noteNumber);
bool ShowLibrary(TModalForm id, const QString &moduleAbr, int noteNumber);
// The note cache lives from the start of the run to its end.
void Initialize();
void Finalize();

} // namespace Form_Library
