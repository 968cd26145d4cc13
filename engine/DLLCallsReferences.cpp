// The engine calls for hypertext, passages and references (unit DLLCalls).
#include "engine/DLLCalls.h"

#include "core/DllMisc.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "engine/BibleDat.h"
#include "engine/DLLHT.h"
#include "engine/DLLInit.h"
#include "engine/DLLNotes.h"
#include "engine/DLLSrch.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"
#include "engine/NonStdBl.h"
#include "platform/StringList.h"

#include <QStringList>

#include <cstdlib>

namespace DLLCalls {

namespace {

// Reported missing associated Bibles when there is no main window to keep them.
QStringList &ReportedAssociatedBibles()
{
    // Created on first use and kept for the rest of the run, or until ForgetAssociatedBibleErrors
    // empties it.
    static QStringList reported;
    return reported;
}

// Asks and records in one step: the first call for a text adds it and returns false, later calls
// return true. The main window's list is used whenever there is one.
bool AlreadyReported(const QString &text)
{
    if (MdiForm && MdiForm->AssociatedBibleVersionErrors) {
        TStringList &list = *MdiForm->AssociatedBibleVersionErrors;
        if (list.IndexOf(text) >= 0)
            return true;
        list.Add(text);
        return false;
    }
    if (ReportedAssociatedBibles().contains(text))
        return true;
    ReportedAssociatedBibles().append(text);
    return false;
}

void ReportMissingAssociatedBible(const QString &abbreviation, const QString &title, TNoteType noteType,
                                  TNotePtr notePtr)
{
    // This text is also the key that suppresses repeats. The module's type and pointer appear only
    // in the log line, so they do not make a second report.
    const QString text = u'[' + abbreviation + QStringLiteral("] / ") + title;
    if (AlreadyReported(text))
        return;
    Msgs::ErrMsgRtn(Msgs::ErrorAssociatedBibleNotFound, text);
    WinSys::StartupLog(text + u' ' + Services::ShellQueries.NoteTypeToStr(noteType) + u' ' +
                       Services::ShellQueries.NotePtrToStr(noteType, notePtr) + u' ' + QString::number(notePtr));
}

// The NotePtr of the active module named Abbreviation, -1 when none.
TNotePtr ActiveModulePtr(const QString &abbreviation)
{
    const BibleFil::TModuleLookup found(abbreviation);
    return found ? found->GetModuleNotePtr() : -1;
}

// A negative pointer is refused without a lookup, while EndAccess runs in either case.
bool IsCataloguedBible(TNotePtr notePtr)
{
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    const bool found = notePtr >= 0 && catalogue.FindModuleType(VSN, notePtr);
    catalogue.EndAccess();
    return found;
}

// The reference fields of verse Number: modules that are neither Bibles nor
// commentaries are read in the default Bible's numbering.
const TRef &DecodedReference(TNoteType noteType, TNotePtr notePtr, int number, int callSite)
{
    SetMdsPtr(noteType, notePtr, {}, callSite);
    // The kind is taken from the selected module's own code rather than from noteType, and counts
    // as undefined when nothing is selected.
    const TNoteType kind = DLLVrsn::MdsPtr ? BibleFil::ModuleCodeToNoteType(DLLVrsn::MdsPtr->Version->ModuleCode())
                                           : ntUndefined;
    if (kind != VSN && kind != NTS)
        SetMdsPtr(VSN, KyvTypes::CurrentBibleVersion, {}, 111);
    // Called for its side effect of filling CurrentRef; the returned string is dropped. The next
    // decoding overwrites that shared record, so callers take their field from it at once.
    DLLVTxt::Vrs2Ref(number, fmXrefLong);
    return DLLInit::CurrentRef;
}

} // namespace

// Resolves a link with the current default Bible, and if that fails tries once more with the Bible
// associated with the module.
bool HTGet(const QString &linkText, THT &result, TNoteType noteType, TNotePtr notePtr, int noteNmbr)
{
    QString text = linkText;
    const qsizetype hash = text.indexOf(u'#');
    // Only a "#" directly behind a brace is cut out. In "see {#Jn 3:16}" the "#" is at 5 and the
    // closing brace at 13, so the 8 characters "#Jn 3:16" remain. Without a closing brace the rest
    // of the text is taken.
    if (hash > 0 && text.at(hash - 1) == u'{') {
        const qsizetype close = text.indexOf(u'}', hash);
        text = text.mid(hash, close < 0 ? -1 : close - hash);
    }
    result.DefaultToWordLookUp = false;
    // Folding all negative pointers into -1 lets one comparison below stand for "no module", which
    // has no associated Bible to try.
    if (notePtr < 0)
        notePtr = -1;
    if (DLLHT::HTGetX(text, result, noteType, notePtr, noteNmbr))
        return true;
    if (notePtr == -1)
        return false;
    bool isDefault = true;
    const TNotePtr associated = GetAssociatedBibleVersion(noteType, std::abs(notePtr), isDefault);
    const TNotePtr saved = KyvTypes::CurrentBibleVersion;
    // With the same Bible the second attempt would only repeat the first.
    if (associated == saved)
        return false;
    // The associated Bible stands in as the default Bible for one attempt.
    struct TRestore {
        TNotePtr bible;
        // Runs on each way out of the function, including an exception from HTGetX. An exception
        // from SetMdsPtr is swallowed because one leaving a destructor ends the program.
        ~TRestore()
        {
            KyvTypes::CurrentBibleVersion = bible;
            try {
                SetMdsPtr(VSN, bible, {}, -107);
            } catch (...) {
            }
        }
    } restore{saved};
    // Changed only after restore exists, so that no path can leave the associated Bible in place
    // as the default.
    KyvTypes::CurrentBibleVersion = associated;
    if (!SetMdsPtr(VSN, associated, {}, -106))
        return false;
    return DLLHT::HTGetX(text, result, noteType, notePtr, noteNmbr);
}

// Zero means success. A commentary or Bible that cannot resolve a text which is not blank gets a
// second attempt in its associated Bible, and first and last then come from that attempt.
int GetRange(TNoteType noteType, TNotePtr notePtr, const QString &text, int &first, int &last)
{
    const TSavedModule saved;
    int result = DLLHT::_GetRange(noteType, notePtr, text, first, last);
    if (result != 0 && !text.trimmed().isEmpty() && (noteType == NTS || noteType == VSN)) {
        bool isDefault = true;
        const TNotePtr bible = GetAssociatedBibleVersion(noteType, notePtr, isDefault);
        result = DLLHT::_GetRange(VSN, bible, text, first, last);
    }
    return result;
}

QString VrsToRef(TNoteType noteType, TNotePtr notePtr, int number, TFormatType format)
{
    const TSavedModule saved;
    SetMdsPtr(noteType, notePtr, {}, 29);
    return DLLVTxt::Vrs2Ref(number, format);
}

int ReferenceToBookNumber(TNoteType noteType, TNotePtr notePtr, int number)
{
    // CurrentRef counts books from 0 and callers count from 1: a stored 0 is returned as book 1.
    // Chapter and verse are passed on unchanged.
    return DecodedReference(noteType, notePtr, number, 17).book + 1;
}

int ReferenceToChapterNumber(TNoteType noteType, TNotePtr notePtr, int number)
{
    return DecodedReference(noteType, notePtr, number, 18).chapter;
}

int ReferenceToVerseNumber(TNoteType noteType, TNotePtr notePtr, int number)
{
    return DecodedReference(noteType, notePtr, number, 20).verse;
}

int ReferencePassageToVerseNumber(TNoteType noteType, TNotePtr notePtr, const QString &reference)
{
    // Ref2Vrs is given no module, so the one whose numbering applies has to be selected
    // beforehand.
    SetMdsPtr(noteType, notePtr, {}, 19);
    return DllMisc::Ref2Vrs(reference);
}

// Accepts either one of three choice words, which may be shortened, or a passage that GetRange can
// read.
bool SearchRg(TNoteType noteType, TNotePtr notePtr, const QString &rangeText, const QString &choiceWords, int &first,
              int &last)
{
    SetMdsPtr(noteType, notePtr, KyvTypes::DataBaseOptions, 21);
    const QString range = UniCode::ToLower(rangeText.trimmed());
    const QString choices = UniCode::ToLower(choiceWords);
    const TDBControl &version = *DLLVrsn::MdsPtr->Version;
    int low = 0, high = 0;
    bool chosen = false;
    // Only a range of at most one word is compared with the choices; anything longer is taken as a
    // passage.
    if (DllMisc::Token(range, 2).isEmpty()) {
        const int total = version.TotalVerses();
        const int newTestament = version.FirstNTVerseBase();
        // The rows follow the order of the choice words: everything, before the New Testament, New
        // Testament. With 31102 verses and a New Testament starting at 23146 they are 1 to 31102,
        // 1 to 23145 and 23146 to 31102.
        const int bounds[3][2] = {{1, total}, {1, newTestament - 1}, {newTestament, total}};
        for (int i = 0; i < 3 && !chosen; ++i) {
            // The start of a choice is enough and the first match wins: with "all old new", "n"
            // picks the third row. An empty range matches the first choice and so covers
            // everything.
            if (DllMisc::Token(choices, i + 1).left(range.size()) == range) {
                low = bounds[i][0];
                high = bounds[i][1];
                chosen = true;
            }
        }
    }
    // On failure first, last and the engine's search range all keep their previous values.
    if (!chosen && GetRange(noteType, notePtr, range, low, high) != 0)
        return false;
    DLLSrch::SetRange(low, high);
    first = low;
    last = high;
    return true;
}

bool GetCXref(TNotePtr notePtr, TDataBaseOptions options, THT &result)
{
    SetMdsPtr(VSN, notePtr, options, 13);
    // Emptied before the verse check, so that a refused number does not leave references from an
    // earlier use in the result.
    result.xrefs = {0};
    if (!DLLVTxt::VerseChk(result.NoteNmbr))
        return false;
    return DLLNotes::NoteCxref(result);
}

QString Parserr() { return DLLInit::Search.search_word; }

// Looks for the Bible a module belongs to: first the one it names, then the non-standard table,
// then the default. With ntUndefined and -1 it asks the selected module instead of the catalogue.
TNotePtr GetAssociatedBibleVersion(TNoteType noteType, TNotePtr notePtr, bool &isDefault)
{
    isDefault = true;
    const TNotePtr defaultBible = KyvTypes::CurrentBibleVersion;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    TNotePtr answer = -1;
    bool answered = false;
    QString wanted, title;
    // Shared by the branches whose module names no Bible, or whose selected module names one that
    // is not active. An answer of -1 from the table means the default Bible.
    const auto nonStandard = [&] {
        const TNotePtr other = NonStdBl::GetAssociatedNonStandardBibleVersion(noteType, notePtr);
        answered = true;
        answer = other == -1 ? defaultBible : other;
        isDefault = other == -1;
    };
    if (noteType == ntUndefined && notePtr == -1) {
        wanted = DLLVrsn::MdsPtr ? DLLVrsn::MdsPtr->Version->AssociatedBibleVersion() : QString();
        title = DLLVrsn::MdsPtr ? DLLVrsn::MdsPtr->Version->ModuleTitle() : QString();
        const TNotePtr named = wanted.isEmpty() ? -1 : ActiveModulePtr(wanted);
        if (named >= 0) {
            answer = named;
            answered = true;
            isDefault = false;
        } else {
            nonStandard();
        }
    } else if (catalogue.FindModuleType(noteType, notePtr)) {
        // The fields are copied and the access ended before ActiveModulePtr, which makes a
        // catalogue lookup of its own.
        wanted = catalogue.GetModuleAssociatedBibleVersion();
        title = catalogue.GetModuleTitle();
        catalogue.EndAccess();
        const TNotePtr named = wanted.isEmpty() ? -1 : ActiveModulePtr(wanted);
        if (wanted.isEmpty()) {
            nonStandard();
        } else if (named >= 0) {
            answer = named;
            answered = true;
            isDefault = false;
        } else if (noteType == VSN) {
            // A Bible naming one that is not active falls back to the default without a message; a
            // module of another type goes on to the report below.
            answer = defaultBible;
            answered = true;
        }
    } else {
        catalogue.EndAccess();
        if (noteType == IMG) {
            answer = defaultBible;
            answered = true;
        }
    }
    if (!answered) {
        ReportMissingAssociatedBible(wanted, title, noteType, notePtr);
        answer = defaultBible;
    }
    // Whatever was chosen must still be in the catalogue as a Bible; otherwise the default is
    // returned.
    return IsCataloguedBible(answer) ? answer : defaultBible;
}

// Empties only the list used without a main window. A Bible recorded there can then be reported
// again, while the window's own list is untouched.
void ForgetAssociatedBibleErrors() { ReportedAssociatedBibles().clear(); }

} // namespace DLLCalls
