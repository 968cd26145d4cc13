#pragma once
// What the passage picker and the item picker share: their controls, the
// module code and abbreviation of a catalogue entry, and how they close.
#include "core/KyvTypes.h"
#include "engine/BibleFil.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>

namespace PickerSupport {

inline QListWidget *MakeList(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(geometry);
    return list;
}

inline QLabel *MakeLabel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

// mcUndefined when the module is not catalogued.
inline TModuleCode CodeOf(TNoteType noteType, TNotePtr notePtr)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || notePtr < 0)
        return mcUndefined;
    const TModuleCode code = catalogue->FindModuleType(noteType, notePtr) ? catalogue->GetModuleCode() : mcUndefined;
    catalogue->EndAccess();
    return code;
}

inline QString AbbreviationOf(TNoteType noteType, TNotePtr notePtr)
{
    return BibleFil::BibleCtl ? BibleFil::BibleCtl->Name(noteType, notePtr) : QString();
}

// The active catalogue entry a list line ("abbreviation - title") names;
// false when there is none.
inline bool ModuleOfLine(const QString &line, TNoteType &noteType, TNotePtr &notePtr)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return false;
    const bool found = catalogue->FindActiveModule(line.section(QStringLiteral(" - "), 0, 0).trimmed());
    if (found) {
        noteType = catalogue->GetModuleNoteType();
        notePtr = catalogue->GetModuleNotePtr();
    }
    catalogue->EndAccess();
    return found;
}

// Closes a picker whose work is done. A picker that finished while it was
// prepared (one module listed presses OK at once) was never shown: it only
// records the result, and its caller does not show it.
inline void ClosePicker(QDialog *dialog)
{
    if (dialog->isVisible())
        dialog->accept();
    else
        dialog->setResult(QDialog::Accepted);
}

// The window a picker's choice goes to instead of a new one: the active
// window when it fits, else the first other window that does; none when no
// window fits.
template <typename Fits>
TMdiChild *ReusableWindow(Fits fits)
{
    TMdiChild *active = MdiCTL::GetActiveChild();
    if (fits(active))
        return active;
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        if (TMdiChild *c = MdiCTL::GetChildren(i); c != active && fits(c))
            return c;
    return nullptr;
}

// Exit: a shown picker closes without acting.
inline void ExitPicker(QDialog *dialog)
{
    if (dialog->isVisible())
        dialog->reject();
}

} // namespace PickerSupport
