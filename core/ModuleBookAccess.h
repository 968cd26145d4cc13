#pragma once
// What reference decoding in core reads of a module's books. The engine owns
// the modules and their version records; it supplies this view of the current
// module, of the default Bible and of a module named by (type, index).
#include "core/CoreHooks.h"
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

// The module references are decoded in: the one a TCurrentScope names while
// it lives, else the engine's current module (Hooks().Current).
const TModuleBookAccess *CurrentModule();

// The engine sits above core: its installation (DLLHT::InstallReferenceHooks)
// sets the hooks of THooks (core/CoreHooks.h), the current module, the
// default Bible and a module selected for a while.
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
