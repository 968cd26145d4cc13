#pragma once
// The registry of string lists. Every list the program keeps for longer than a
// statement is created with an owner tag and freed through here, so that the
// lists still alive at shut-down can be named in "NotFreed.Txt".
//
// An owner tag is unit name + "." + routine name + ":" + list name, for
// example "StrngLst.ToStringList:Result"; the registry adds "-" and a number
// counting the live lists whose tags begin with it.
#include "platform/StringList.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace StrngLst {

// Empties the registry. First step of start-up. Lists registered before are
// remembered, so that their owners can still free them quietly.
void InitialStrngLst();

// A new empty list with the UTF-8 default encoding, registered under Owner.
// A blank Owner is a programming error (raises SystemError).
TStringList *TStringListCreate(const QString &owner);

// Frees a registered list and sets the variable to null; null does nothing.
// A list that was never registered is freed anyway and reported.
void TStringListFreeAndNil(const QString &owner, TStringList *&list);
void TStringListFreeAndNil(TStringList *&list);

// Replaces the owner tag of List by Caption as given (no number added).
void TStringListSetCaption(const TStringList *list, const QString &caption);

// The shut-down report: writes the live tags to "NotFreed.Txt" in the debug
// folder, reports them, frees the lists and empties the registry.
void FinalStngLst();

// Owner tags of the live lists, in creation order (for reports and tests).
QStringList RegisteredOwners();
int RegisteredCount();
bool IsRegistered(const TStringList *list);


// Called before a registered list is freed, so that a window that still shows
// it as its item list can drop the reference (the dictionary window does).
void SetListFreeingHook(std::function<void(TStringList *)> hook);

// For tests: sets the registry aside for its lifetime, so that a test sees an
// empty registry and the lists other units keep are not touched; lists the
// test leaves registered are freed at the end, and the old registry returns.
class TScopedEmptyRegistry {
public:
    TScopedEmptyRegistry();
    ~TScopedEmptyRegistry();
    TScopedEmptyRegistry(const TScopedEmptyRegistry &) = delete;
    TScopedEmptyRegistry &operator=(const TScopedEmptyRegistry &) = delete;

private:
    struct Saved;
    Saved *saved_;
};

} // namespace StrngLst
