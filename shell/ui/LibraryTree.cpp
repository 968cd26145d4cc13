/*
 * Fills a list with the library modules, shows the chosen one as a tree and follows the node the
 * user picks. ShowLibrary selects a module and passes it to ShowLibraryForModule, which takes the
 * outline from the DictCtl cache or builds it from the module's note, and then loads the tree.
 * LibraryExec finds the same outline again by abbreviation and note number. Everything rests on
 * one rule: node n of the tree, in outline order, is line n of the cached outline. Install
 * connects the functions to the hooks of Dctnry.
 */
#include "shell/ui/LibraryTree.h"

#include "core/IOLibSignal.h"
#include "core/Strtstat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"
#include "search/DictCtl.h"
#include "shell/DictLib.h"
#include "shell/LibCtl.h"
#include "textwin/ui/MdiCTL.h"

#include <QListWidget>
#include <QTreeWidget>

namespace LibraryTree {

namespace {

struct TLibraryModule {
    bool Found = false;
    QString Abr, Title;
};

// Looks up the names of a topics module; other note types come back with Found false. EndAccess
// follows the catalogue lookup on both paths.
TLibraryModule Module(TNoteType noteType, TNotePtr notePtr)
{
    TLibraryModule m;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || noteType != TPC || !catalogue->FindModuleType(noteType, notePtr)) {
        if (catalogue)
            catalogue->EndAccess();
        return m;
    }
    m.Found = true;
    m.Abr = catalogue->GetModuleAbr();
    // LibraryExec reads the abbreviation back as the text before the first space, so this layout
    // and that parsing must change together.
    m.Title = m.Abr + QStringLiteral(" - ") + catalogue->GetModuleTitle();
    catalogue->EndAccess();
    return m;
}

// Every node in outline order (the title first).
QList<QTreeWidgetItem *> Nodes(QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> nodes;
    // The iterator visits a parent before its children, which is the order in which LoadTree made
    // the nodes.
    QTreeWidgetItemIterator it(tree);
    while (*it) {
        nodes << *it;
        ++it;
    }
    return nodes;
}

// Keeps the chain of open ancestors in parents. For depths 0, 1, 2, 1 the last line cuts the chain
// back to the title and becomes its second child. A line may go only one level deeper than the one
// before it, and the first must have depth 0; otherwise the result is false and the tree stays
// partly filled.
bool LoadTree(QTreeWidget *tree, const TStringList &outline)
{
    tree->clear();
    QList<QTreeWidgetItem *> parents;
    for (int i = 0; i < outline.Count(); ++i) {
        const QString &line = outline[i];
        const int depth = LibCtl::OutlineDepth(line);
        if (depth > parents.size())
            return false;
        parents.resize(depth);
        // The caption is the part before the separator, less one leading character for each level
        // of depth.
        const QString caption = line.section(LibCtl::OutlineSeparator, 0, 0).mid(depth);
        auto *item = depth == 0 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(parents.last());
        item->setText(0, caption);
        parents << item;
    }
    return true;
}

} // namespace

// Needs a tree in Lib. It answers false if the module or its note cannot be opened, the outline
// cannot be cached or its depths do not fit.
bool ShowLibraryForModule(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, TLibrary &Lib)
{
    const TLibraryModule m = Module(NoteType, NotePtr);
    if (!m.Found || !Lib.LibraryItems)
        return false;
    // LibraryExec builds its key from the same two parts, and so finds the outline stored here.
    const QString key = DictCtl::BuildKey(m.Abr, NoteNmbr);
    int cached = DictCtl::FindCached(key);
    if (cached < 0) {
        QString header;
        if (!DLLNotes::NoteOpen(NoteType, NotePtr, NoteNmbr, header))
            return false;
        Strtstat::ProgressFormBegin(cpLoadLibrary, m.Abr);
        QStringList raw;
        QString line;
        while (DLLNotes::NoteGet(line, true)) {
            raw << line;
            // The progress text changes at 200, 400, 600 lines and so on, not at each line.
            if (raw.size() % 200 == 0)
                Strtstat::ProgressFormStatus(m.Abr + QLatin1Char(' ') + QString::number(raw.size()));
        }
        DLLNotes::NoteCls();
        auto outline = std::make_unique<TStringList>();
        LibCtl::BuildLibraryOutline(m.Title, raw, DictLib::IsSystemLibrary(NoteType, NotePtr), *outline);
        // release() gives up ownership of the outline; from here on it is reached only through its
        // cache index.
        cached = DictCtl::AddToCache(key, outline.release());
        Strtstat::ProgressFormEnd(cpLoadLibrary);
        if (cached < 0)
            return false;
    }
    const TStringList &outline = *DictCtl::CachedEntries(cached);
    if (!LoadTree(Lib.LibraryItems, outline)) {
        IOLib::SignalContinue(QStringLiteral("Invalid Library Format"));
        return false;
    }
    int first = 1;
    for (int i = 1; i < outline.Count(); ++i)
        if (LibCtl::OutlineDepth(outline[i]) >= 2) {
            first = i;
            break;
        }
    // A node remembered further down is kept; -1, the title or an earlier line moves up to first.
    Lib.LibraryNodeId = qMax(Lib.LibraryNodeId, first);
    const QList<QTreeWidgetItem *> nodes = Nodes(Lib.LibraryItems);
    // An outline holding only the title has one node while the index is at least 1, so nothing is
    // expanded or selected.
    if (Lib.LibraryNodeId >= 0 && Lib.LibraryNodeId < nodes.size()) {
        // Selecting the node opens the path to it; the title stays chosen.
        for (QTreeWidgetItem *p = nodes[Lib.LibraryNodeId]->parent(); p; p = p->parent())
            p->setExpanded(true);
        Lib.LibraryItems->setCurrentItem(nodes[0]);
    }
    Lib.LibraryItems->setRootIsDecorated(true);
    return true;
}

// With a defined NoteType it offers just that module. With ntUndefined it lists the selected
// library indexes and writes the chosen module and its index note back through the references.
bool ShowLibrary(TNoteType &NoteType, TNotePtr &NotePtr, int &NoteNmbr, TLibrary &Lib)
{
    if (!Lib.Libraries)
        return false;
    Lib.Libraries->clear();
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return false;
    if (NoteType != ntUndefined) {
        const TLibraryModule m = Module(NoteType, NotePtr);
        if (!m.Found)
            return false;
        Lib.Libraries->addItem(m.Title);
        Lib.Libraries->setCurrentRow(0);
        return ShowLibraryForModule(NoteType, NotePtr, NoteNmbr, Lib);
    }
    NoteType = TPC;
    struct TEntry {
        TNotePtr Ptr;
        int NoteIndex;
        QString Title;
    };
    QList<TEntry> entries;
    // The walk starts from handle -1, and GetNextModuleHandle moves it on until no module is left.
    TModuleHandle handle = -1;
    while (catalogue->GetNextModuleHandle(handle)) {
        catalogue->SetModuleHandle(handle);
        if (catalogue->ValidHeader() && catalogue->GetModuleNoteType() == TPC && catalogue->GetModuleSelected() &&
            catalogue->GetModuleCode() == mcLibraryIndex)
            entries.append({catalogue->GetModuleNotePtr(), catalogue->GetModuleNoteIndex(),
                            catalogue->GetModuleAbr() + QStringLiteral(" - ") + catalogue->GetModuleTitle()});
    }
    catalogue->EndAccess();
    const TNotePtr preferred = catalogue->DefaultLibrary();
    int chosen = -1;
    for (int i = 0; i < entries.size(); ++i) {
        Lib.Libraries->addItem(entries[i].Title);
        // The first entry stands in until the preferred library turns up. If that is the third of
        // four, chosen goes from 0 to 2 and stays there.
        if (entries[i].Ptr == preferred || chosen < 0)
            chosen = entries[i].Ptr == preferred || chosen < 0 ? i : chosen;
    }
    if (chosen >= 0) {
        Lib.Libraries->setCurrentRow(chosen);
        NotePtr = entries[chosen].Ptr;
        NoteNmbr = entries[chosen].NoteIndex;
        ShowLibraryForModule(NoteType, NotePtr, NoteNmbr, Lib);
    }
    // True says that the list was filled; it does not tell whether there was an entry or whether
    // its tree could be loaded.
    return true;
}

int LibraryItemIndex(QTreeWidget *Tree)
{
    if (!Tree || !Tree->currentItem())
        return -1;
    return int(Nodes(Tree).indexOf(Tree->currentItem()));
}

// Works on the cached outline and does not rebuild it. NoteType and NotePtr change only when a
// link was followed; a heading that opens or closes answers false.
bool LibraryExec(TNoteType &NoteType, TNotePtr &NotePtr, int NoteNmbr, TLibrary &Lib)
{
    // Stored in Lib, where ShowLibraryForModule later uses it to open the tree at this node.
    Lib.LibraryNodeId = LibraryItemIndex(Lib.LibraryItems);
    if (Lib.LibraryNodeId < 0 || !Lib.Libraries || !Lib.Libraries->currentItem())
        return false;
    const QString abr = Lib.Libraries->currentItem()->text().section(QLatin1Char(' '), 0, 0);
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || !catalogue->FindModule(abr)) {
        if (catalogue)
            catalogue->EndAccess();
        return false;
    }
    const TNoteType libType = catalogue->GetModuleNoteType();
    const TNotePtr libPtr = catalogue->GetModuleNotePtr();
    catalogue->EndAccess();
    const int cached = DictCtl::FindCached(DictCtl::BuildKey(abr, NoteNmbr));
    const TStringList *outline = DictCtl::CachedEntries(cached);
    if (!outline || Lib.LibraryNodeId >= outline->Count())
        return false;
    // Takes everything after the first separator, so a link may contain the separator itself.
    const QString link = outline->Strings(Lib.LibraryNodeId).section(LibCtl::OutlineSeparator, 1);
    if (link.isEmpty()) {
        QTreeWidgetItem *item = Lib.LibraryItems->currentItem();
        item->setExpanded(!item->isExpanded());
        return false;
    }
    if (!FollowLink(link, libType, libPtr))
        return false;
    NoteType = libType;
    NotePtr = libPtr;
    return true;
}

namespace {

// The link of a library node, followed as the note editor follows a link in
// a note: a note of a notes, topics or lexicon module opens in a notes window.
bool FollowLibraryLink(const QString &link, TNoteType noteType, TNotePtr notePtr)
{
    THT ht;
    if (!DLLCalls::HTGet(link, ht, noteType, notePtr, 0))
        return false;
    switch (ht.NoteType) {
    case GRK:
    case HEB:
    case TPC:
    case NTS: {
        // A link that names its module uses that one. Otherwise a link of the library's own type
        // stays in the library's module, and another type falls back to module 0.
        const TNotePtr target = ht.NotePtr >= 0 ? ht.NotePtr : ht.NoteType == noteType ? notePtr : 0;
        MdiCTL::TB_Note(nullptr, ht.NoteLang, ht.NoteType, target, ht.NoteNmbr, ht.NoteModifier, false);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// LibraryExec follows links through this hook, and FollowLibraryLink is the handler it starts
// with.
Services::THook<bool(const QString &Link, TNoteType NoteType, TNotePtr NotePtr)> FollowLink{"Editrtns.Edit_HyperText",
                                                                                             &FollowLibraryLink};

// Must run before Dctnry calls these hooks, because it puts the three functions of this unit in
// place.
void Install()
{
    Dctnry::THooks &hooks = Dctnry::Hooks();
    hooks.ShowLibrary.Set(&ShowLibrary);
    hooks.ShowLibraryForModule.Set(&ShowLibraryForModule);
    hooks.LibraryExec.Set(&LibraryExec);
}

} // namespace LibraryTree
