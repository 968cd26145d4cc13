// The questions the windows, the editor and the tools ask of the catalogue:
// default modules, names and titles, the chosen themes and cross-reference
// modules, fonts, dates, file classes, language and translated titles.
#include "engine/BibleFil.h"

#include "core/DllMisc.h"
#include "core/Fonts.h"
#include "core/IOLibFileDates.h"
#include "core/IOLibListings.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"
#include "engine/BibleCtlSelection.h"
#include "engine/BibleDat.h"
#include "engine/DLLCalls.h"
#include "engine/DLLVrsn.h"

#include <QFileInfo>

#include <algorithm>

namespace {

using BibleFil::CompareModuleAbr;

// Turns eight digits into a slashed date: "20240131" becomes "2024/01/31". The length is not
// checked here, so callers first turn away empty text and NoDate.
QString DateText(const QString &yyyymmdd)
{
    return yyyymmdd.left(4) + QLatin1Char('/') + yyyymmdd.mid(4, 2) + QLatin1Char('/') + yyyymmdd.mid(6, 2);
}

bool SameFileName(const QString &a, const QString &b) { return TStringList::CompareText(a, b) == 0; }

// The date text that counts as "no date known". It is compared before DateText is called, so it
// never reaches a window as 0000/00/00.
const QString NoDate = QStringLiteral("00000000");

} // namespace

// ------------------------------------------------------------ default modules

TNotePtr TBibleCtl::FindDefaultNotePtr(TNoteType noteType)
{
    // FindModule moves the selection to the default module, and GetModuleNotePtr then reads the
    // number from that selected entry. The selection is not kept here, so after a hit it stays on
    // the default module. The result is -1 both when no default is set and when its name is not in
    // the catalogue.
    const QString name = FindDefaultNote(noteType, 0);
    if (name.isEmpty() || !FindModule(name))
        return -1;
    return GetModuleNotePtr();
}

void TBibleCtl::ReplaceDefaultNote(TNoteType noteType, TNotePtr notePtr, int index)
{
    // The lookup also selects the module, which is what lets GetModuleAbr below read its
    // abbreviation. An unknown address leaves the defaults untouched.
    if (!FindModuleType(noteType, notePtr))
        return;
    const QString abbr = GetModuleAbr();
    const int position = FindDefaultNoteID(noteType, index);
    // A negative position means this type and index have no default yet, so one is added;
    // otherwise only the name in the existing row is replaced.
    if (position < 0)
        AddDefaultNote(noteType, index, abbr);
    else
        DefaultNoteNames[position].ModuleAbr = abbr;
}

// ------------------------------------------------------------ names and titles

QString TBibleCtl::Name(TNoteType noteType, TNotePtr notePtr)
{
    // Constructed before FindModuleType, because that call moves the selection.
    const TKeptSelection kept(*this);
    return FindModuleType(noteType, notePtr) ? GetModuleAbr() : QString();
}

QString TBibleCtl::Title(TNoteType noteType, TNotePtr notePtr)
{
    const TKeptSelection kept(*this);
    // The pair ntUndefined and -1 stands for "the module selected on entry". Its handle has to
    // come from kept, since the lookup on the next line may already have moved the selection.
    const bool selectedBefore = noteType == ntUndefined && notePtr == -1 && kept.Handle() >= 0;
    // The comma expression selects the kept entry again and then yields ValidHeader() as the
    // condition. It runs only when the lookup failed and selectedBefore holds, so the handle is
    // not negative.
    if (FindModuleType(noteType, notePtr) || (selectedBefore && (SetModuleHandle(kept.Handle()), ValidHeader())))
        return GetModuleAbr() + QStringLiteral(" - ") + GetModuleTitle();
    // With no module to name, the address itself is shown: the type's name followed by "-3" for
    // number 3.
    return Services::ShellQueries.NoteTypeToStr(noteType) + QLatin1Char('-') + QString::number(notePtr);
}

QString TBibleCtl::TitleAndDate(TNoteType noteType, TNotePtr notePtr)
{
    // Works like Title, with two differences: a module found by address gets its date in angle
    // brackets if it has one, and a failed search gives an empty string instead of the address.
    const TKeptSelection kept(*this);
    if (FindModuleType(noteType, notePtr)) {
        const QString date = GetModuleDate();
        return GetModuleAbr() + QStringLiteral(" - ") + GetModuleTitle() +
               (date.isEmpty() ? QString() : QStringLiteral(" <") + date + QLatin1Char('>'));
    }
    // The same fallback to the entry selected on entry as in Title; this branch leaves the date
    // out.
    if (noteType == ntUndefined && notePtr == -1 && kept.Handle() >= 0) {
        SetModuleHandle(kept.Handle());
        if (ValidHeader())
            return GetModuleAbr() + QStringLiteral(" - ") + GetModuleTitle();
    }
    return QString();
}

// ------------------------------------------------------------ chosen modules

TNotePtr TBibleCtl::GetModuleThemes()
{
    // Walks the NTS modules from number 0 until a lookup fails, so the numbers must run without a
    // gap. The first binary themes module wins at once, otherwise the last one of another kind.
    // With text at 2, binary at 5 and text at 7 the answer is 5; without the binary one it is 7;
    // with no themes module it is -1.
    const TKeptSelection kept(*this);
    TNotePtr lastText = -1;
    for (TNotePtr p = 0; FindModuleType(NTS, p); ++p) {
        if (GetModuleCode() != mcThemes)
            continue;
        if (GetModuleDBCode() == dbBinary)
            return p;
        lastText = p;
    }
    return lastText;
}

TNotePtr TBibleCtl::GetModuleTSK()
{
    const TKeptSelection kept(*this);
    // Three candidates in falling order of preference. The loop does not stop at a hit, because a
    // module named TSK may still follow, so each variable ends with the last match of its kind.
    TNotePtr tsk = -1, compiled = -1, last = -1;
    for (TNotePtr p = 0; FindModuleType(NTS, p); ++p) {
        if (GetModuleCode() != mcXrefs)
            continue;
        if (CompareModuleAbr(GetModuleAbr(), QStringLiteral("TSK")) == 0)
            tsk = p;
        if (GetModuleDBCode() == dbBinary)
            compiled = p;
        last = p;
    }
    // Number 0 is a real module, hence the tests against zero rather than for non-zero. With a
    // binary module at 1, TSK at 4 and a text module at 6 the answer is 4; without TSK it is 1;
    // without either it is 6.
    return tsk >= 0 ? tsk : compiled >= 0 ? compiled : last;
}

// ------------------------------------------------------------ properties by address

TDataBaseType TBibleCtl::GetModuleTypeDBCode(TNoteType noteType, TNotePtr notePtr)
{
    const TKeptSelection kept(*this);
    return FindModuleType(noteType, notePtr) ? GetModuleDBCode() : dbUndefined;
}

// An unknown address yields 50, so the result alone cannot tell a missing module from one whose
// radix is 50.
qint32 TBibleCtl::GetModuleTypeRadix(TNoteType noteType, TNotePtr notePtr)
{
    const TKeptSelection kept(*this);
    return FindModuleType(noteType, notePtr) ? GetModuleRadix() : 50;
}

// As with the radix, an unknown address gives a usable number, here 3000, and no error.
qint32 TBibleCtl::GetModuleTypeSpan(TNoteType noteType, TNotePtr notePtr)
{
    const TKeptSelection kept(*this);
    return FindModuleType(noteType, notePtr) ? GetModuleSpan() : 3000;
}

// ------------------------------------------------------------ fonts

QString TBibleCtl::GetModuleFontName() const
{
    // A module marked for a special font gets its stored name unchanged. That return comes before
    // the projector rule below, so projector mode does not replace such a font.
    QString font = GetModuleStoredFontName();
    if (GetModuleUseSpecialFont())
        return font;
    // These names count as "no particular choice". A module that stores "tahoma" in any letter
    // case is shown in the user's own font from the options, just like one that stores nothing.
    static const QStringList generic = {QStringLiteral("Tahoma"), QStringLiteral("Palatino"),
                                        QStringLiteral("MS Sans Serif"), QStringLiteral("Times New Roman")};
    const auto isGeneric = [&font](const QString &name) { return font.compare(name, Qt::CaseInsensitive) == 0; };
    if (font.isEmpty() || std::any_of(generic.begin(), generic.end(), isGeneric))
        font = KyvTypes::Opt.FontName;
    // Projector mode shows English text in one fixed, plain face.
    if (Services::ShellQueries.ProjectorMode() && GetModuleLanguageCode() == lcEnglish)
        font = QStringLiteral("Tahoma");
    return font;
}

QString TBibleCtl::GetModuleFontId(TNoteType noteType, TNotePtr notePtr)
{
    if (!FindModuleType(noteType, notePtr))
        return QStringLiteral("10");
    // EntryPtr was set by the lookup above, and the selection stays on this module afterwards. A
    // FontIndex of -1 means no number has been given out yet; once given, the number is kept in
    // this row and returned on later calls.
    TLocalControl &local = LocalControl[size_t(EntryPtr)];
    if (local.FontIndex == -1) {
        // A new number is one above the highest in use, which keeps it unique among the rows. The
        // first module gets 10; when 10 and 11 are taken, the next gets 12.
        qint32 highest = -1;
        for (const TLocalControl &other : LocalControl)
            highest = std::max(highest, other.FontIndex);
        local.FontIndex = highest < 0 ? 10 : highest + 1;
    }
    return QString::number(local.FontIndex);
}

// ------------------------------------------------------------ dates

QString TBibleCtl::GetModuleLastAccessDate(TNoteType noteType, TNotePtr notePtr)
{
    const TKeptSelection kept(*this);
    if (!FindModuleType(noteType, notePtr))
        return QString();
    // Each kind of storage has its own source for the date: the files of a binary module's folder,
    // the text module's own lookup, or the single file of a virtual module.
    switch (GetModuleDBCode()) {
    case dbBinary:
        return BibleFil::GetModuleLastAccessDateForBinaryModulePath(GetModulePath(), GetModuleErrorCount(),
                                                                    GetModuleUserCompiled());
    case dbText: return GetTextModuleLastAccessDate();
    case dbVirtual: {
        const QString path = GetModulePath();
        // An empty path goes straight to NoDate without asking the file system. Both NoDate and an
        // empty answer end as an empty string.
        const QString date = path.isEmpty() ? NoDate : IOLib::FileCreationDate(path);
        return date.isEmpty() || date == NoDate ? QString() : DateText(date);
    }
    case dbUndefined: break;
    }
    return QString();
}

namespace BibleFil {

// Finds the newest creation date among the files of the folder and appends markers. Files dated
// 20230102 and 20240506, with 12 errors and the user flag set, give "2024/05/06,Errors=12,User".
QString GetModuleLastAccessDateForBinaryModulePath(const QString &path, int errors, bool userCompiled)
{
    QString folder = path;
    // QFileInfo::fileName returns nothing for a path that ends in a slash, so trailing slashes
    // must go before the folder's name is taken. That name is needed below to skip a file called
    // like the folder itself.
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString folderName = QFileInfo(folder).fileName();
    QStringList names;
    IOLib::GetFileNames(folder + QStringLiteral("/*.*"), names);
    QString newest;
    for (const QString &name : names) {
        const QString file = QFileInfo(name).fileName();
        // The version record and the options file are rewritten by settings
        // and repairs: they say nothing of the text's age.
        if (SameFileName(file, QStringLiteral("Version.Dat")) || SameFileName(file, QStringLiteral("Version.Ext")) ||
            SameFileName(file, QStringLiteral("TextOpt.Dat")) || CompareModuleAbr(file, folderName) == 0)
            continue;
        const QString date = IOLib::FileCreationDate(folder + QLatin1Char('/') + file);
        // Fixed-width yyyymmdd text sorts in time order, so a plain string comparison finds the
        // newest. An empty date is never greater than the current value and drops out by itself.
        if (date != NoDate && date > newest)
            newest = date;
    }
    QString result = newest.isEmpty() ? QString() : DateText(newest);
    // The count is shown from 11 errors upwards; 10 or fewer leave no mark.
    if (errors > 10)
        result += QStringLiteral(",Errors=") + QString::number(errors);
    if (userCompiled)
        result += QStringLiteral(",User");
    return result.trimmed();
}

// ------------------------------------------------------------ files and language

int GetNoteFileType(TNoteType noteType, const QString &fileName)
{
    // Sorts a file into a numbered class, with 0 for unknown. Names of one letter and five digits
    // are judged by the letter first; whatever is still unclassified then goes through the fixed
    // names, the font test, the extensions and the definition file test, in that order.
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    const QString base = name.section(QLatin1Char('.'), 0, 0).toLower();
    const bool hasExtension = name.contains(QLatin1Char('.'));
    int type = 0;
    if (base.size() == 6 && DllMisc::Verify(base.mid(1), QStringLiteral("0123456789")) == 0) {
        const QChar letter = base[0];
        // The position in this string gives the class: g is 1, h is 2, t is 3 and v is 4.
        // Reordering the letters would change the numbers returned.
        static const QString noteLetters = QStringLiteral("ghtv");
        const qsizetype noteClass = noteLetters.indexOf(letter);
        if (noteClass >= 0) {
            // The letter must belong to the note type asked about. A mismatch is signalled and
            // ends the search with 0, without trying the later tests.
            const QString expected = TBibleCtl::GetModuleSuffix(noteType);
            if (expected.compare(QString(letter), Qt::CaseInsensitive) != 0) {
                IOLib::SignalContinue(QStringLiteral("Invalid Prefix Code for ") + fileName +
                                      QStringLiteral(" Should be ") + expected);
                return 0;
            }
            // With an extension the type stays 0 and the tests below decide, so a numbered name
            // ending in .Txt can still become class 9.
            if (!hasExtension)
                type = int(noteClass) + 1;
        } else if (letter == u'i') {
            type = 5;
        } else if (letter == u'm') {
            type = 6;
        }
    }
    if (type != 0)
        return type;
    const QString extension = info.suffix();
    if (SameFileName(name, QStringLiteral("Replace.Lst")))
        return 7;
    if (Fonts::IsTTFont(fileName))
        return 8;
    if (SameFileName(name, QStringLiteral("NewBkNms.Lst")))
        return 13;
    if (SameFileName(name, QStringLiteral("Copyrite.Dat")))
        return 11;
    if (SameFileName(extension, QStringLiteral("Doc")) || SameFileName(extension, QStringLiteral("Txt")))
        return 9;
    if (Services::InstallQueries.IsDefFile(fileName))
        return 12;
    return 0;
}

QString GetLanguageAbr(TNoteType noteType, TNotePtr notePtr)
{
    const QString english = QStringLiteral("Eng");
    // Works on the shared catalogue and moves its selection without putting it back. An unknown
    // address, an unreadable control file and a virtual module all answer "Eng", while a binary
    // module whose version record cannot be reached answers with an empty string.
    TBibleCtl &catalogue = *BibleCtl;
    if (!catalogue.FindModuleType(noteType, notePtr))
        return english;
    switch (catalogue.GetModuleDBCode()) {
    case dbText: {
        TNoteControl control;
        if (!LoadNotesCtl(catalogue.GetModuleNoteControlFile(noteType), control))
            return english;
        return LanguageAbr(control.Language);
    }
    case dbBinary:
        // The order of the tests matters: MdsPtr is looked at only after SetMdsPtr has succeeded,
        // and Version only once MdsPtr is known not to be null.
        if (!DLLCalls::SetMdsPtr(noteType, notePtr, {}, 0) || !DLLVrsn::MdsPtr || !DLLVrsn::MdsPtr->Version)
            return QString();
        // Selects the module again after SetMdsPtr. The language below comes from the version
        // record, so this line matters only for the selection left behind.
        catalogue.FindModuleType(noteType, notePtr);
        return LanguageAbr(DLLVrsn::MdsPtr->Version->LanguageCode());
    case dbVirtual:
    case dbUndefined: break;
    }
    return english;
}

} // namespace BibleFil

// ------------------------------------------------------------ translated titles

void TBibleCtl::SetAlternateTitles()
{
    const QString file = KyvTypes::HDPath + QStringLiteral("AltTitle.") + KyvTypes::Opt.Language;
    WinSys::StartupLog(QStringLiteral("SetAlternateTitles: path ") + file);
    // Without a file for the chosen language the titles stay as they are. The return comes before
    // the list is created, so there is nothing to free.
    if (!QFileInfo::exists(file))
        return;
    TStringList *lines = StrngLst::TStringListCreate(QStringLiteral("Biblefil.SetAlternateTitles:AlternateTitles"));
    StrngLst::LoadFromFile(*lines, file);
    // Goes through the entries by handle and looks for a line whose first token is the module's
    // abbreviation; the second token becomes the title. Entries without a valid header are passed
    // over.
    for (TModuleHandle handle = MaxBibleControlItems(); handle >= 0; --handle) {
        SetModuleHandle(handle);
        if (!ValidHeader())
            continue;
        const QString abbr = GetModuleAbr();
        for (int i = 0; i < lines->Count(); ++i) {
            if (CompareModuleAbr(DllMisc::Token(lines->Strings(i), 1), abbr) != 0)
                continue;
            // Each line serves once: a name given twice keeps its first title.
            SetModuleTitle(DllMisc::Token(lines->Strings(i), 2));
            // Removing a line shifts the later ones down, which does no harm because the loop is
            // left straight away.
            lines->Delete(i);
            break;
        }
    }
    StrngLst::TStringListFreeAndNil(lines);
    EndAccess();
}
