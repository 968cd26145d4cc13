#pragma once
// What reference decoding in core reads of a module's books. The engine owns
// the modules and their version records; it supplies this view of the current
// module, of the default Bible and of a module named by (type, index).
#include "core/KyvTypes.h"
#include "core/Services.h"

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

// The module references are decoded in: the one a TCurrentScope names while
// it lives, else the engine's current module (Hooks().Current).
const TModuleBookAccess *CurrentModule();

// The engine sits above core: DLLHT::InstallReferenceHooks (the engine's
// installation) sets these. The stand-ins answer as a program without
// modules would.
struct THooks {
    using TWork = std::function<void(const TModuleBookAccess *)>;
    // The engine's current module; nullptr when none is selected. Read it
    // through CurrentModule().
    Services::THook<const TModuleBookAccess *()> Current{"DLLHT.CurrentModuleBooks"};
    // The default Bible, nullptr when it cannot be selected.
    Services::THook<const TModuleBookAccess *()> DefaultBible{"DLLHT.DefaultBibleBooks"};
    // Selects the module (NoteType, NotePtr) for the length of Work, putting the
    // previous selection back afterwards; Work gets nullptr when it cannot be selected.
    // The stand-in hands Work the current module.
    Services::THook<void(TNoteType, TNotePtr, const TWork &)> WithModule{
        "DLLHT.WithModuleBooks", [](TNoteType, TNotePtr, const TWork &work) { work(CurrentModule()); }};
    // The engine's decoded reference: book (from 0), chapter, verse and the verse number.
    Services::THook<void(int, int, int, int)> SetCurrentRef{"DLLHT.SetCurrentRef"};
    // A reference rewritten to the English verse style (the main window's
    // option); the stand-in only trims it.
    Services::THook<QString(const QString &)> FormatVerseStyleToEnglish{
        "DLLHT.FormatVerseStyleToEnglish", [](const QString &reference) { return reference.trimmed(); }};
};

// The hooks in force; ResetHooks puts back the stand-ins (no module at all).
THooks &Hooks();
void ResetHooks();

// While one lives, Module is the module references are decoded in, whichever
// module the engine has current. Scopes nest.
class TCurrentScope {
public:
    explicit TCurrentScope(const TModuleBookAccess *module);
    ~TCurrentScope();
    TCurrentScope(const TCurrentScope &) = delete;
    TCurrentScope &operator=(const TCurrentScope &) = delete;

private:
    const TCurrentScope *previous_;
    const TModuleBookAccess *module_;
    friend const TModuleBookAccess *CurrentModule();
};

} // namespace ModuleBookAccess
