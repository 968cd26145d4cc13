#pragma once
// What reference decoding in core reads of a module's books. The engine owns
// the modules and their version records; it supplies this view of the current
// module, of the default Bible and of a module named by (type, index).
#include "core/KyvTypes.h"

#include <QString>

#include <functional>

class TModuleBookAccess {
public:
    virtual ~TModuleBookAccess() = default;
    virtual TModuleCode ModuleCode() const = 0;
    virtual TCodePage CodePage() const = 0;
    virtual int TotalBooks() const = 0;
    // Name and abbreviation of book Id (from 0): the module's own or its built-in set's.
    virtual QString GetBooks(int id) const = 0;
    virtual QString GetBookAbr(int id) const = 0;
    // The built-in abbreviation of book Id for the module's code.
    virtual QString DefaultBookAbbreviation(int id) const = 0;
    // First verse and first chapter of book Id (from 1); Id may be TotalBooks.
    virtual int GetBookIndex(int id) const = 0;
    virtual int GetBookChapterIndex(int id) const = 0;
    // Verses of chapter Chapter, counted from 1 over the whole module.
    virtual int GetVersesPerChapter(int chapter) const = 0;
};

namespace ModuleBookAccess {

struct THooks {
    // The engine's current module; nullptr when none is selected.
    std::function<const TModuleBookAccess *()> Current;
    // The default Bible, nullptr when it cannot be selected.
    std::function<const TModuleBookAccess *()> DefaultBible;
    // Selects the module (NoteType, NotePtr) for the length of Work, putting the
    // previous selection back afterwards; Work gets nullptr when it cannot be selected.
    std::function<void(TNoteType, TNotePtr, const std::function<void(const TModuleBookAccess *)> &)> WithModule;
    // The engine's decoded reference: book (from 0), chapter, verse and the verse number.
    std::function<void(int, int, int, int)> SetCurrentRef;
    // A reference rewritten to the English verse style (the main window's option).
    std::function<QString(const QString &)> FormatVerseStyleToEnglish;
};

// The hooks in force; ResetHooks puts back the stand-ins (no module at all).
THooks &Hooks();
void ResetHooks();

} // namespace ModuleBookAccess
