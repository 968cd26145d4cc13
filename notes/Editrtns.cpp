#include "notes/Editrtns.h"

#include "core/StrngLstFiles.h"
#include "core/StrngLstHelpers.h"
#include "core/UniCodeMarkup.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"
#include "search/DictCtl.h"

namespace Editrtns {

namespace {

// Control characters would vanish or break lines in the editor; "%" keeps
// their place visible.
void MarkControlCharacters(TStringList &lines)
{
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines[i];
        bool changed = false;
        for (QChar &c : line)
            if (c.unicode() < 32 && c != u'\r' && c != u'\n') {
                c = u'%';
                changed = true;
            }
        if (changed)
            lines.Put(i, line);
    }
}

} // namespace

bool Edit_FormLoadTextFile(TStringList &Lines, const QString &FileName, TEditType EditType, TNoteType NoteType,
                           TNotePtr NotePtr, int NoteNmbr)
{
    QString module;
    if (EditType == etFile) {
        if (!StrngLst::LoadFromFile(Lines, FileName))
            return false;
    } else {
        if (!DLLNotes::NoteRead(NoteType, NotePtr, NoteNmbr, Lines))
            return false;
        MarkControlCharacters(Lines);
        for (int i = Lines.Count() - 1; i >= 0; --i)
            if (Lines[i] == QLatin1String("***Possible Missing Codes"))
                Lines.Delete(i);
        StrngLst::DeleteExtraneousLines(Lines);
        if (BibleFil::BibleCtl)
            module = BibleFil::BibleCtl->Name(NoteType, NotePtr);
    }
    if (Lines.Count() > 0 && DictCtl::IsDictionary(Lines[0]))
        DictCtl::ConvertToExternalDictionary(Lines, module);
    UniCode::ConvertTablesToEditorFormat(Lines);
    return true;
}

} // namespace Editrtns
