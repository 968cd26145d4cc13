/*
 * Answers the module and hypertext commands that RunCommand passes on, returning plain text that
 * FServer then frames and encodes. A module is looked up by the first word of its argument through
 * FindModule, and its note type and number are then given to the engine. References are read and
 * written in the program's current Bible version. SetModuleOptions replaces the program-wide
 * display options, which later searches also use.
 */
#include "shell/FServerEx.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "platform/StringList.h"
#include "core/UniCode.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVrsn.h"
#include "shell/DesktopState.h"
#include "shell/FServer.h"
#include "textwin/Cnvt2HTM.h"

#include <QStringList>

namespace FServerEx {

namespace FServerExUnit {

// The catalogue entry of an active module: its note type, number and
// storage; false when there is none.
struct TModuleEntry {
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = TNotePtrNone;
    TDataBaseType DBCode = dbBinary;
    QString Title;
};

// Copies what the commands need out of the lookup, so the entry remains usable after the lookup
// object is gone. When the module is not found the entry keeps its undefined values and must not
// be used.
bool FindModule(const QString &module, TModuleEntry &entry)
{
    const BibleFil::TModuleLookup found(DllMisc::Token(module, 1));
    if (!found)
        return false;
    entry.NoteType = found->GetModuleNoteType();
    entry.NotePtr = found->GetModuleNotePtr();
    entry.DBCode = found->GetModuleDBCode();
    entry.Title = found->GetModuleTitle();
    return true;
}

// The argument is a fixed text, so the reply does not say which module was asked for.
QString ModuleNotFound() { return FServer::ErrorMessage(1, QStringLiteral("version.dll")); }

// A text note set has no version record: its last note is fixed by its kind.
QString FixedLastNote(TNoteType noteType)
{
    switch (noteType) {
    case GRK: return QStringLiteral("5999");
    case HEB:
    case TPC: return QStringLiteral("1");
    case NTS: return QStringLiteral("31102");
    default: return QStringLiteral("0");
    }
}

QString DefaultBibleReference(int verse, TFormatType format)
{
    return DLLCalls::VrsToRef(VSN, KyvTypes::CurrentBibleVersion, verse, format);
}

} // namespace FServerExUnit

using namespace FServerExUnit;

QString GetModuleList(const QString &Kind)
{
    static const std::pair<const char *, TNoteType> kinds[] = {{"TPC", TPC}, {"GRK", GRK}, {"HEB", HEB}, {"NTS", NTS}};
    QStringList items;
    for (const auto &[word, noteType] : kinds) {
        if (!UniCode::SysSameText(Kind, QLatin1String(word)))
            continue;
        TBibleCtl *catalogue = BibleFil::BibleCtl;
        // The null test is part of the loop condition, so without a catalogue the list just stays
        // empty.
        for (TNotePtr p = 0; catalogue && catalogue->FindModuleType(noteType, p); ++p)
            if (catalogue->GetModuleSelected())
                items << catalogue->GetModuleAbr();
        if (catalogue)
            catalogue->EndAccess();
        break;
    }
    // An unknown kind and a kind with nothing selected end the same way: a warning is signalled
    // and the reply is an empty list, not an error.
    if (items.isEmpty())
        IOLib::SignalContinueWarning(QStringLiteral("No notes selected for ") + Kind);
    return FServer::Detail::JoinItems(items);
}

QString GetModuleLastNote(const QString &Module)
{
    TModuleEntry entry;
    return FindModule(Module, entry) ? entry.Title : ModuleNotFound();
}

QString GetModuleTitle(const QString &Module)
{
    TModuleEntry entry;
    if (!FindModule(Module, entry))
        return ModuleNotFound();
    if (entry.DBCode != dbBinary)
        return FixedLastNote(entry.NoteType);
    if (!DLLCalls::SetMdsPtr(entry.NoteType, entry.NotePtr, {}, 0) || !DLLVrsn::MdsPtr || !DLLVrsn::MdsPtr->Version)
        return ModuleNotFound();
    return QString::number(DLLVrsn::MdsPtr->Version->TotalVerses());
}

QString GetModuleText(const QString &Module, const QString &Item)
{
    TModuleEntry entry;
    if (!FindModule(Module, entry))
        return ModuleNotFound();
    bool number = false;
    // Item may be a note number or a Bible reference: "5" is taken as note 5, while "Ge 1:5" fails
    // the conversion and is resolved to its verse number, which is also 5.
    int note = Item.trimmed().toInt(&number);
    if (!number)
        note = qMax(0, DLLCalls::ReferencePassageToVerseNumber(VSN, KyvTypes::CurrentBibleVersion, Item));
    // A reference that does not resolve gives note 0, because qMax lifts negative results to 0. A
    // note that cannot be read is answered with an empty text, not an error.
    TStringList lines;
    if (!DLLNotes::NoteRead(entry.NoteType, entry.NotePtr, note, lines))
        return QString();
    Cnvt2HTM::ConvertToHTML(lines, true, false, false);
    // Lines of one note are always parted by CR LF; the separator set by "Options" applies to
    // lists only.
    return lines.ToQStringList().join(QStringLiteral("\r\n"));
}

QString GetHyperText(const QString &LinkText)
{
    THT ht;
    if (!DLLCalls::HTGet(LinkText, ht, VSN, KyvTypes::CurrentBibleVersion, 1))
        return FServer::ErrorMessage(7, DllMisc::Token(LinkText, 1));
    return HTToStr(ht);
}

QString SetModuleOptions(const QString &Words)
{
    static const std::pair<const char *, TDataBaseOption> options[] = {
        {"Strongs", dbStrongs}, {"Footnotes", dbFootNotes}, {"Variants", dbVariants}, {"GrammarSymbols", dbGrammarSymbols}};
    // Starts empty, so the words given are the complete new set: "Strongs" followed later by
    // "Variants" leaves only Variants on, and a request without words turns all options off.
    TDataBaseOptions chosen;
    for (int i = 1;; ++i) {
        const QString word = DllMisc::Token(Words, i);
        if (word.isEmpty())
            break;
        bool known = false;
        for (const auto &[name, option] : options)
            if (word == QLatin1String(name)) {
                chosen.Include(option);
                known = true;
            }
        if (!known)
            return FServer::ErrorMessage(7, word);
    }
    // Assigned only after every word was recognised, so a request with one bad word changes
    // nothing.
    KyvTypes::DataBaseOptions = chosen;
    return QString();
}

// Writes a link in one of two forms. A list of verses becomes its count and the quoted references,
// such as 2  "Ge 1:1" "Ge 1:2", with two blanks after the count; any other link becomes module
// name, note number and quoted reference.
QString HTToStr(const THT &HT)
{
    if (HT.XrefType == xtXrefs) {
        TVerseListArray verses;
        Common::HTCOPY(verses, HT);
        // Element 0 of the list is the count, and the verses follow from element 1.
        const int count = verses.value(0);
        QString value = QString::number(count) + u' ';
        for (int i = 1; i <= count; ++i)
            value += QStringLiteral(" \"") + DefaultBibleReference(verses[i], fmXref) + u'"';
        return value;
    }
    const QString name = DesktopState::NotePtrToStr(HT.NoteType, HT.NotePtr);
    // For NTS and VSN the note number is a verse number and can be written as a reference. For
    // other types the number itself is repeated, so note 25 ends in 25 "25".
    const QString reference = HT.NoteType == NTS || HT.NoteType == VSN ? DefaultBibleReference(HT.NoteNmbr, fmXref)
                                                                        : QString::number(HT.NoteNmbr);
    return name + u' ' + QString::number(HT.NoteNmbr) + QStringLiteral(" \"") + reference + u'"';
}

} // namespace FServerEx
