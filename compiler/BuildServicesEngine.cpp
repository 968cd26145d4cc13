// The engine's side of the compiler's services: the record being built,
// references and note headers.
#include "compiler/BuildServices.h"
#include "core/SafeSave.h"

#include "core/DllMisc.h"
#include "core/ModuleBookAccess.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatBookAccess.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"
#include "engine/NonStdBl.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <optional>

namespace BuildServices {

namespace {

// Holds the state of one module build and answers the compiler's questions about references,
// headers and folders. BeginBuildRecord puts a fresh record in this slot and makes it the engine's
// current module, the stages fill it through BuildRecord, AddModuleFromVersionData lets the
// catalogue read it, and EndBuildRecord clears the slot. The replacement list lives beside the
// record and is emptied whenever a record begins or ends, so it has to be loaded after the record
// is begun.
struct BuildSlot {
    std::unique_ptr<TDBControl> record;
    // The record is the current one while it is built.
    std::optional<BibleDatServices::TCurrentVersionScope> current;
    TReplaceList replaceList;
};

BuildSlot &slot()
{
    static BuildSlot s;
    return s;
}

} // namespace

void BeginBuildRecord()
{
    BuildSlot &s = slot();
    // The scope refers to the old record, so it must end before the next line destroys that
    // record.
    s.current.reset();
    s.record = std::make_unique<TDBControl>();
    s.current.emplace(s.record.get());
    s.replaceList = {};
}

void EndBuildRecord()
{
    BuildSlot &s = slot();
    // With no record begun this does nothing, and a list loaded without one stays in the slot.
    if (!s.record)
        return;
    s.current.reset();
    s.record.reset();
    s.replaceList = {};
}

void LoadBuildReplaceList(const QString &folder)
{
    DLLVrsn::LoadReplaceList(folder, slot().replaceList);
}

bool ReplaceListDefined()
{
    return slot().replaceList.Defined || (DLLVrsn::MdsPtr && DLLVrsn::MdsPtr->Kyv.ReplaceList.Defined);
}

QString ReplaceWord(const QString &word)
{
    // The build's own list comes first; the current module's list is consulted only when the build
    // has none.
    if (slot().replaceList.Defined)
        return DLLVTxt::ReplaceWord(word, false, slot().replaceList);
    return DLLVrsn::ReplaceWord(word);
}

TDBControl &BuildRecord()
{
    // A first call without BeginBuildRecord starts the record here, which also empties a
    // replacement list loaded earlier.
    if (!slot().record)
        BeginBuildRecord();
    return *slot().record;
}

const TDBControl &AssociatedBibleRecord()
{
    static const TDBControl bible = [] {
        TDBControl record;
        record.SetModuleCode(mcBible);
        record.SetTotalBooks(66);
        record.SetTotalChapters(1189);
        record.SetTotalVerses(31102);
        record.SetFirstNTVerseBase(23146);
        record.SetModuleAbr("KJV");
        return record;
    }();
    return bible;
}

TNoteType ModuleCodeToNoteType(TModuleCode code)
{
    return BibleFil::ModuleCodeToNoteType(code);
}

int ReferencePassageToVerseNumber(const TDBControl &module, const QString &reference)
{
    // Decoded in that module, whichever module is current.
    const TDBControlBookAccess books(module);
    // Declared after the adapter it points to, so it is destroyed first and the previous access is
    // back before the adapter goes.
    const ModuleBookAccess::TCurrentScope current(&books);
    return DllMisc::Ref2Vrs(reference);
}

QString VrsToRef(const TDBControl &module, int verse, int format)
{
    if (verse < 1 || verse > module.TotalVerses())
        return QString();
    // Searches backwards for the last book whose first verse is not beyond the wanted one.
    int book = module.TotalBooks() - 1;
    while (book > 0 && module.GetBookIndex(book) > verse)
        --book;
    int chapter = module.GetBookChapterIndex(book);
    int offset = verse - module.GetBookIndex(book) + 1;
    const int lastChapter = module.GetBookChapterIndex(book + 1);
    // Chapter indexes run through the whole module, offsets count from 1. In a book starting at
    // verse 1 whose first chapter has 31 verses, verse 32 leaves offset 1 in the second chapter,
    // giving "2:1".
    while (chapter < lastChapter && offset > module.GetVersesPerChapter(chapter)) {
        offset -= module.GetVersesPerChapter(chapter);
        ++chapter;
    }
    const TBuiltInBookSet *set = module.BuiltInBookSet();
    QString name = module.GetBookAbr(book);
    // A module without a built-in book set keeps its own abbreviation even for format 2.
    if (format == 2 && set)
        name = set->Abbreviations.value(book);
    return (name + " " + QString::number(chapter - module.GetBookChapterIndex(book) + 1) + ":"
            + QString::number(offset))
        .trimmed();
}

// May change the caller's line: a line that is no header can come back with a blank in front.
bool IsHeader(QString &line)
{
    if (line.isEmpty())
        return false;
    const QChar first = line[0];
    const bool controlMark = first.unicode() < 32;
    if (line.size() >= 5 && first != u' ' && !controlMark) {
        bool digits = true;
        for (int i = 0; i < 5; ++i)
            digits = digits && line[i] >= u'0' && line[i] <= u'9';
        // Five leading digits suffice whatever follows, but "@@@@@" must be the whole line.
        if (digits || line == QLatin1String("@@@@@"))
            return true;
    }
    if (!(line.size() >= 5 && (first == u' ' || controlMark)))
        line.prepend(u' ');
    return false;
}

bool IsReadWriteAccess(const QString &dir)
{
    const QString folder = dir.endsWith(u'/') ? dir : dir + u'/';
    if (!QFileInfo(folder).isDir())
        return false;
    // A temporary file's name: one a kill leaves goes at the next start.
    QFile probe(SafeSave::TempNameBeside(folder + "~RWTest.tmp"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    // A folder where the probe can be created but not deleted counts as not writable.
    return probe.remove();
}

bool IsNonStandardBibleModule(const QString &abbreviation)
{
    return BibleFil::BibleCtl && NonStdBl::IsNonStandardBibleModule(abbreviation);
}

void DeleteAssociatedNonStandardBibleModule() { NonStdBl::DeleteAssociatedNonStandardBibleModule(); }

Services::TextHook BuildSystemDictionaryAndLibraryForModule{"DictLib.BuildSystemDictionaryAndLibraryForModule"};

bool AddModuleFromVersionData(const QString &folder)
{
    // The catalogue reads the build record, which is the engine's current
    // module while a build runs. Without a catalogue there is nothing to enter.
    return BibleFil::BibleCtl && BibleFil::BibleCtl->AddModuleFromVersionData(folder);
}

TVerseListArray &ErrorVerseList()
{
    static TVerseListArray list{0};
    return list;
}

void AppendErrorVerse(int number)
{
    TVerseListArray &list = ErrorVerseList();
    // Callers hold the list by reference and may have emptied it, so the count element is restored
    // first.
    if (list.isEmpty())
        list.append(0);
    list.append(number);
    // Appending 7 to {0} gives {1, 7}; a second 7 is kept too, giving {2, 7, 7}.
    list[0] = int32_t(list.size() - 1);
}

} // namespace BuildServices
