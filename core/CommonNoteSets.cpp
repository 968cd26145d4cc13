// Names of a note set's folders and files, and the enumeration of its files.
#include "core/CommonNoteSets.h"

#include "core/IOLibListings.h"
#include "core/IOLibSignal.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"

namespace Common {

namespace {

const QString ControlFileNumber = QStringLiteral("03000");

// Both functions are filled in, so a lookup before a catalogue is installed answers "not found";
// calling an empty std::function would throw. An installed catalogue must therefore set both too.
TNoteSetCatalogue StandInCatalogue()
{
    TNoteSetCatalogue catalogue;
    catalogue.FindModule = [](const QString &, TNoteSetModule &) { return false; };
    catalogue.FindModuleType = [](TNoteType, TNotePtr, TNoteSetModule &) { return false; };
    return catalogue;
}

bool FindActive(const QString &abbr, TNoteSetModule &module)
{
    // A module that is found but not active also gives false, with its entry already filled in, so
    // callers must go by the result and not by the entry.
    return NoteSetCatalogue().FindModule(abbr, module) && module.Active;
}

// Expects 100 plus the folder number, which keeps the leading zero: 107 gives "07".
QString TwoDigits(int dirNo) { return QString::number(dirNo).right(2); }

// Leaves the first letter out of the comparison, so the control file is recognised for each note
// type.
bool IsControlFileName(const QString &name) { return name.size() == 6 && name.mid(1) == ControlFileNumber; }

} // namespace

TNoteSetCatalogue &NoteSetCatalogue()
{
    // Returned by reference, so assigning to the result replaces the catalogue for later callers;
    // ResetNoteSetCatalogue works that way.
    static TNoteSetCatalogue catalogue = StandInCatalogue();
    return catalogue;
}

void ResetNoteSetCatalogue() { NoteSetCatalogue() = StandInCatalogue(); }

QString NoteFileLetter(TNoteType noteType)
{
    switch (noteType) {
    case GRK: return QStringLiteral("g");
    case HEB: return QStringLiteral("h");
    case TPC: return QStringLiteral("t");
    case IMG: return QStringLiteral("i");
    case NTS: return QStringLiteral("v");
    default: return QStringLiteral("*");
    }
}

QString CreateNoteDirectory(const QString &abbr, int n)
{
    if (n == -1)
        return abbr;
    // Adding 100 keeps two digits: 5 gives 105 and then "05". Numbers from 100 up wrap round, so
    // 100 gives "00" again.
    return abbr + QString::number(n + 100).right(2);
}

QString CreateNoteControlDirectory(const QString &abbr) { return CreateNoteDirectory(abbr, 0); }

bool IsUserCompiledTextModuleName(const QString &name) { return name.startsWith(QLatin1Char('_')); }

QString CreateUserCompiledTextModuleName(const QString &name)
{
    // A name that already has the mark is returned as it is, so applying this twice does no harm.
    return IsUserCompiledTextModuleName(name) ? name : QLatin1Char('_') + name;
}

QString CreateUserCompiledModuleName(const QString &name)
{
    // At most one mark goes from each end: "_ABC_" gives "ABC" and "__A" gives "_A". A lone "_" is
    // used up by the first test and gives an empty name.
    QString result = name;
    if (result.startsWith(QLatin1Char('_')))
        result.remove(0, 1);
    if (result.endsWith(QLatin1Char('_')))
        result.chop(1);
    return result;
}

bool IsNoteTextFile(const QString &name, TNoteType noteType)
{
    if (name.size() != 6)
        return false;
    return name.left(1).compare(NoteFileLetter(noteType), Qt::CaseInsensitive) == 0 && UniCode::IsNumeric(name.mid(1));
}

QString FileRestoredName(const QString &name) { return name + QStringLiteral(".$$$"); }

// The caller sets first to true and then passes the same first and dirNo back on each call with an
// unchanged mask and base. The place within a folder is held by IOLib::ReadDir, so another listing
// must not be started in between.
bool GetNextFileName(bool &first, const QString &mask, QString &name, int &dirNo, const QString &base)
{
    const auto folderPattern = [&](int number) { return base + TwoDigits(number) + QLatin1Char('/') + mask; };
    if (first) {
        first = false;
        dirNo = 100;
        name = IOLib::ReadDir(folderPattern(dirNo), 0, true);
    } else {
        name = IOLib::ReadDir(folderPattern(dirNo), 0, false);
    }
    // Runs on first and later calls alike, since the control file may turn up anywhere in the
    // listing of folder 00.
    while (dirNo == 100 && IsControlFileName(name))
        name = IOLib::ReadDir(folderPattern(dirNo), 0, false);
    // An empty name means that the folder is used up, so a fresh listing starts in the next one.
    // Folders without a match are passed over, and after 199, folder 99, the enumeration ends with
    // false.
    while (name.isEmpty()) {
        ++dirNo;
        if (dirNo >= 200)
            return false;
        name = IOLib::ReadDir(folderPattern(dirNo), 0, true);
    }
    name = base + TwoDigits(dirNo) + QLatin1Char('/') + name;
    return true;
}

QString CreateNoteDirectoryPath(const QString &module, int n)
{
    TNoteSetModule entry;
    if (!FindActive(module, entry)) {
        // The fallback has no path in front, so it names a folder relative to the current
        // directory.
        IOLib::SignalContinue("Common:CreateNoteDirectoryPath - Module not found: " + module);
        return CreateNoteDirectory(module, n);
    }
    return WinSys::ExtractFilePath(entry.Path) + CreateNoteDirectory(entry.Abbr, n);
}

QStringList GetNoteFileNames(const QString &module)
{
    TNoteSetModule entry;
    if (!FindActive(module, entry))
        return {};
    const QString folder = WinSys::ExtractFilePath(entry.Path);
    const QString controlFolder = folder + CreateNoteControlDirectory(module) + QLatin1Char('/');
    const QString controlName = IOLib::ReadDir(controlFolder + QStringLiteral("?03000"), 0, true);
    // Ends the control file's listing before GetNextFileName starts its own.
    IOLib::ClearReadDirQueue();
    if (controlName.isEmpty()) {
        IOLib::SignalContinue("Common.GetNoteFileNames: Missing Control file for module <" + module
                              + "> Control Path <" + controlFolder + ">");
        return {};
    }
    // Put in by hand because GetNextFileName skips it; so it stands first and appears once.
    QStringList names{controlFolder + controlName};
    bool first = true;
    int dirNo = 0;
    QString name;
    while (GetNextFileName(first, QStringLiteral("*.*"), name, dirNo, folder + module))
        names << name;
    return names;
}

bool FindTextModuleForBinaryModule(TNoteType noteType, TNotePtr notePtr, TNoteType &textNoteType,
                                   TNotePtr &textNotePtr)
{
    // Set before the lookups, so a false result leaves an undefined address and not the caller's
    // old values.
    textNoteType = ntUndefined;
    textNotePtr = -1;
    TNoteSetModule entry;
    if (!NoteSetCatalogue().FindModuleType(noteType, notePtr, entry))
        return false;
    if (entry.TextForm) {
        textNoteType = noteType;
        textNotePtr = notePtr;
        return true;
    }
    // A compiled module's text is looked up under its abbreviation with a leading "_": for "KJV"
    // that is "_KJV".
    TNoteSetModule twin;
    if (!NoteSetCatalogue().FindModule(CreateUserCompiledTextModuleName(entry.Abbr), twin))
        return false;
    textNoteType = twin.NoteType;
    textNotePtr = twin.NotePtr;
    return true;
}

TStringList *OpenNoteTextRead(const QString &module, TNotePtr &notePtr)
{
    notePtr = -1;
    TNoteSetModule entry;
    if (!FindActive(module, entry) || !entry.TextForm)
        return nullptr;
    notePtr = entry.NotePtr;
    // Nothing is loaded into the list here. BldNoteMap shows the matching release for lists made
    // by this call, TStringListFreeAndNil.
    return StrngLst::TStringListCreate(QStringLiteral("COMMON.OpenNoteTextRead:Result"));
}

} // namespace Common
