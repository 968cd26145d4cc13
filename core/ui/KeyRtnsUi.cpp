#include "core/ui/KeyRtnsUi.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace KeyRtns {

void KeyLoadComboBox(QComboBox *combo, TKeyType kind, bool fireChange)
{
    if (!combo)
        return;
    const QStringList entries = KeyStack(kind);
    // The history stays in the drop-down; completing inline from it would turn
    // what the user typed ("Joh 3:1", "love") into a longer entry of it
    // ("Joh 3:16", "loved") on Enter.
    if (combo->isEditable())
        combo->setCompleter(nullptr);
    {
        // Filling the list is not a change the user made.
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItems(entries);
        if (!entries.isEmpty())
            combo->setEditText(entries.first());
        if (!entries.isEmpty() && !combo->isEditable())
            combo->setCurrentIndex(0);
    }
    if (fireChange)
        emit combo->currentTextChanged(combo->currentText());
}

} // namespace KeyRtns
