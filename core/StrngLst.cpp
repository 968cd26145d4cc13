/*
 * Keeps a table of the string lists in use, each with its owner tag, so that whatever is left at
 * shut-down can be named and freed. Creation adds an entry; freeing looks the list up by pointer,
 * first in the table, then among the lists retired by InitialStrngLst, and reports a list found in
 * neither. InitialStrngLst has to run before the first list is created, and FinalStngLst after the
 * owners have freed theirs. The tables are plain shared state without a lock, so calls must not
 * overlap between threads.
 */
#include "core/StrngLst.h"

#include "core/KyvTypes.h"
#include "core/WinSysLog.h"
#include "core/IOLibSignal.h"
#include "core/debug.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstHelpers.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace StrngLst {

namespace {

struct TListOfActiveStringLists {
    TStringList *StringList = nullptr;
    QString Owner;
    bool ActiveFlg = false;
};

std::vector<TListOfActiveStringLists> g_registry;
// Lists that were registered when the registry was last emptied. Their owners
// still hold them (only a test starts the program twice in one process), so
// freeing one later is no stray free: it goes quietly.
std::vector<TStringList *> g_retired;

bool TakeRetired(TStringList *list)
{
    const auto found = std::find(g_retired.begin(), g_retired.end(), list);
    if (found == g_retired.end())
        return false;
    // The pointer is forgotten at once: a later list may get the same address and must not pass
    // for a retired one.
    g_retired.erase(found);
    return true;
}
std::function<void(TStringList *)> g_freeingHook;

bool IsBlank(const QString &text) { return text.trimmed().isEmpty(); }

// Counts by prefix, not by equal tag. With "A.B:L-1" and "A.B:List-1" alive, the owner "A.B:L"
// counts 2 and its next list is tagged "A.B:L-3". The number is therefore no key, and lists are
// looked up by pointer.
int CountTagsBeginningWith(const QString &owner)
{
    int count = 0;
    for (const auto &entry : g_registry)
        if (entry.Owner.startsWith(owner))
            ++count;
    return count;
}

QString AllTags()
{
    QString tags;
    for (const auto &entry : g_registry)
        tags += QLatin1Char(' ') + entry.Owner;
    return tags;
}

// The tags sorted without regard to case, exact duplicates removed.
QStringList SortedDistinctTags()
{
    TStringList tags;
    tags.SetCaseSensitive(false);
    for (const auto &entry : g_registry)
        tags.Add(entry.Owner);
    if (tags.Count() >= 2)
        DeleteDuplicates(tags);
    return tags.ToQStringList();
}

void WriteNotFreedFile(const QStringList &tags)
{
    // A plain list, not registered: the registry is being taken down.
    TStringList lines;
    lines.SetDefaultEncoding(TTextEncoding::Utf8);
    lines.AddStrings(tags);
    // With false, a failed write shows no message in the middle of the shut-down.
    SaveToFile(lines, debug::DebugPathAndFileName(QStringLiteral("NotFreed.Txt")), false);
}

} // namespace

void InitialStrngLst()
{
    for (const auto &entry : g_registry)
        g_retired.push_back(entry.StringList);
    g_registry.clear();
}

TStringList *TStringListCreate(const QString &owner)
{
    const int number = CountTagsBeginningWith(owner) + 1;
    auto list = std::make_unique<TStringList>();
    list->SetDefaultEncoding(TTextEncoding::Utf8);
    if (IsBlank(owner))
        IOLib::Signal(QStringLiteral("StrngLst.TStringListCreate Owner is \"\""));
    g_registry.push_back({list.get(), owner + QLatin1Char('-') + QString::number(number), true});
    // Given up only once the registry holds the pointer. If Signal raises for a blank owner, the
    // unique_ptr still frees the list.
    return list.release();
}

void TStringListFreeAndNil(const QString &owner, TStringList *&list)
{
    if (!list)
        return;
    if (IsBlank(owner))
        IOLib::Signal(QStringLiteral("StrngLst.TStringFrreAndNil Owner is \"\""));
    auto found = std::find_if(g_registry.begin(), g_registry.end(),
                              [list](const TListOfActiveStringLists &e) { return e.StringList == list; });
    if (found != g_registry.end()) {
        // The hook runs while the list is still alive and registered. It must not create or free
        // registered lists, because the iterator found is used again right after it. Retired and
        // unregistered lists are freed without this call.
        if (g_freeingHook)
            g_freeingHook(list);
        g_registry.erase(found);
        delete list;
        list = nullptr;
        return;
    }
    if (TakeRetired(list)) {
        delete list;
        list = nullptr;
        return;
    }
    KyvTypes::BreakPoint();
    IOLib::SignalContinue(WinSys::SysTimeStamp() +
                            QStringLiteral("StrngList.TStringListFreeAndNil String list free that was not in the "
                                           "active list <") +
                            owner + QStringLiteral("> List ") + AllTags());
    TStringList *orphan = list;
    list = nullptr;
    delete orphan;
}

// The "*" passes the blank-owner check and stands for the owner in the report.
void TStringListFreeAndNil(TStringList *&list) { TStringListFreeAndNil(QStringLiteral("*"), list); }

void TStringListSetCaption(const TStringList *list, const QString &caption)
{
    for (auto &entry : g_registry)
        if (entry.StringList == list)
            entry.Owner = caption;
}

void FinalStngLst()
{
    // With nothing left alive there is no report, and "NotFreed.Txt" is not written.
    if (g_registry.empty())
        return;
    const QStringList tags = SortedDistinctTags();
    QString text;
    for (const QString &tag : tags)
        text += QStringLiteral("\r\n    ") + tag;
    WriteNotFreedFile(tags);
    const QString report = QStringLiteral("StrngLst.FinalStrngLst Stringlist not freed: ") + text;
    if (KyvTypes::Userlevel(ulDeveloper))
        IOLib::SignalContinue(report);
    else
        WinSys::StartupLog(report);
    // Owners may still hold these pointers, which are dead from here on. The freeing hook is not
    // called for them.
    for (auto &entry : g_registry) {
        try {
            delete entry.StringList;
        } catch (...) {
        }
    }
    g_registry.clear();
}

QStringList RegisteredOwners()
{
    QStringList owners;
    for (const auto &entry : g_registry)
        owners.append(entry.Owner);
    return owners;
}

int RegisteredCount() { return int(g_registry.size()); }

bool IsRegistered(const TStringList *list)
{
    return list && std::any_of(g_registry.begin(), g_registry.end(),
                               [list](const TListOfActiveStringLists &e) { return e.StringList == list; });
}

struct TScopedEmptyRegistry::Saved {
    std::vector<TListOfActiveStringLists> entries;
};

TScopedEmptyRegistry::TScopedEmptyRegistry() : saved_(new Saved)
{
    // Only the registry is set aside; the retired lists and the freeing hook stay in force. A list
    // from the old registry must not be freed while this object lives: it would be reported as
    // unregistered, and its entry would come back pointing to a freed list.
    saved_->entries.swap(g_registry);
}

TScopedEmptyRegistry::~TScopedEmptyRegistry()
{
    for (auto &entry : g_registry)
        delete entry.StringList;
    // The swap leaves the entries of the lists just freed in saved_, and they go with it in the
    // next line.
    g_registry.swap(saved_->entries);
    delete saved_;
}

void SetListFreeingHook(std::function<void(TStringList *)> hook) { g_freeingHook = std::move(hook); }

} // namespace StrngLst
