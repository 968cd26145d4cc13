#pragma once
// What the passage picker and the item picker share: their controls, the
// module code and abbreviation of a catalogue entry, and the window they
// bring forward in place of opening a new one.
#include "core/KyvTypes.h"
#include "engine/BibleFil.h"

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

} // namespace PickerSupport
