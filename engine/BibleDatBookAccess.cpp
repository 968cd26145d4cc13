/*
 * Answers questions about a module's books from two sources, the tables in its version record and
 * the built-in set for its module code. Numeric look-ups pass through Table, which picks the
 * source, and ValueAt, which checks the index; the text look-ups make the same choice inline.
 */
#include "engine/BibleDatBookAccess.h"

#include "engine/BibleDat.h"

namespace {

// The module's own table when it has one, else its built-in set's.
const QList<int> *Table(const QList<int> &own, const TBuiltInBookSet *set, QList<int> TBuiltInBookSet::*member)
{
    // One stored entry is enough to hide the whole built-in table: an index past the end of a
    // short table gives -1, not the built-in value.
    if (!own.isEmpty())
        return &own;
    return set ? &(set->*member) : nullptr;
}

int ValueAt(const QList<int> *table, int index)
{
    return table && index >= 0 && index < table->size() ? (*table)[index] : -1;
}

} // namespace

TModuleCode TDBControlBookAccess::ModuleCode() const
{
    return version_.ModuleCode();
}

TCodePage TDBControlBookAccess::CodePage() const
{
    return version_.CodePage();
}

int TDBControlBookAccess::TotalBooks() const
{
    return version_.TotalBooks();
}

QString TDBControlBookAccess::GetBooks(int id) const
{
    const QStringList &own = version_.FVersionExt.Books;
    if (!own.isEmpty())
        return own.value(id);
    const TBuiltInBookSet *set = version_.BuiltInBookSet();
    return set ? set->Names.value(id) : QString();
}

QString TDBControlBookAccess::GetBookAbr(int id) const
{
    const QStringList &own = version_.FVersionExt.BookAbr;
    if (!own.isEmpty())
        return own.value(id);
    const TBuiltInBookSet *set = version_.BuiltInBookSet();
    return set ? set->Abbreviations.value(id) : QString();
}

QString TDBControlBookAccess::DefaultBookAbbreviation(int id) const
{
    // The order is reversed here: the built-in set wins, and the module's own abbreviation counts
    // only when its code has no set.
    const TBuiltInBookSet *set = version_.BuiltInBookSet();
    return set ? set->Abbreviations.value(id) : GetBookAbr(id);
}

int TDBControlBookAccess::GetBookIndex(int id) const
{
    return ValueAt(Table(version_.FVersionExt.BookIndex, version_.BuiltInBookSet(), &TBuiltInBookSet::BookIndex), id);
}

int TDBControlBookAccess::GetBookChapterIndex(int id) const
{
    return ValueAt(
        Table(version_.FVersionExt.BookChapterIndex, version_.BuiltInBookSet(), &TBuiltInBookSet::BookChapterIndex), id);
}

int TDBControlBookAccess::GetVersesPerChapter(int chapter) const
{
    // Chapters count from 1: chapter 1 reads entry 0, and chapter 0 becomes index -1, which gives
    // -1.
    return ValueAt(
        Table(version_.FVersionExt.VersesPerChapter, version_.BuiltInBookSet(), &TBuiltInBookSet::VersesPerChapter),
        chapter - 1);
}
