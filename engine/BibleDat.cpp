/*
 * Keeps the version record of one compiled module: a fixed-size binary part read from Version.Dat
 * and a text part read from Version.Ext, which are loaded, corrected, checked and saved together.
 * Loading takes the text part first, because the checks on the binary part also correct book names
 * in it; a module without Version.Ext goes to the legacy loader instead. The book getters prefer
 * the module's own lists and fall back on built-in tables, and saving drops what those tables can
 * supply. Hot tokens exist twice, as slots in the binary record and as ready strings built from
 * them. The free routines convert tokens, categories and book names, some of them for the module
 * that is current.
 */
#include "engine/BibleDat.h"

#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/DLLCrypt.h"

#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/UniCodeMarkup.h"
#include "platform/ReadOnlyFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using BibleDatServices::Hooks;

namespace {

const QString VersionDatName = QStringLiteral("Version.Dat");
const QString VersionExtName = QStringLiteral("Version.Ext");

// Module folders (and the reason) already reported this session, so a module
// that keeps failing to load is reported to the user once, not at every use.
QSet<QString> &ReportedModules()
{
    static QSet<QString> reported;
    return reported;
}

// Remembers the key as well as testing it, so a second call with the same key gives false. Callers
// build the key from the file or folder plus a reason or suffix, so a different failure of the
// same module is still reported.
bool FirstReport(const QString &key)
{
    if (ReportedModules().contains(key))
        return false;
    ReportedModules().insert(key);
    return true;
}

// Must not return: At and Store index their list right after calling it, so IOLib::Signal has to
// leave by an exception or end the program.
[[noreturn]] void RangeError(const QString &what, int index)
{
    IOLib::Signal(QStringLiteral("BibleDat: %1 index %2 out of range").arg(what).arg(index));
}

// Returns a reference into the list, not a copy, so the list must outlive its use. Both ends are
// checked: with 66 entries, 0 to 65 pass, and -1 or 66 raises the range error.
template <typename List>
const auto &At(const List &list, int index, const char *what)
{
    if (index < 0 || index >= list.size())
        RangeError(QString::fromLatin1(what), index);
    return list[index];
}

// Replaces an existing element and never grows the list, so the list must have been sized before.
template <typename List, typename Value>
void Store(List &list, int index, const Value &value, const char *what)
{
    if (index < 0 || index >= list.size())
        RangeError(QString::fromLatin1(what), index);
    list[index] = value;
}

bool IsHotTokenCode(int x)
{
    return x >= HotTokenFirst && x <= HotTokenLast;
}

bool HasControlCharacters(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 32)
            return true;
    return false;
}

// Writes each UTF-16 unit as four hexadecimal digits, so the letter A followed by an escape
// character reads "0041 001B".
QString HexText(const QString &text)
{
    QStringList units;
    for (QChar c : text)
        units << QStringLiteral("%1").arg(c.unicode(), 4, 16, QChar('0')).toUpper();
    return units.join(' ');
}

// Compares just the first totalBooks names. A list that is too short counts as different, names
// beyond the total are ignored, and a total of zero gives true.
bool AllNamesEqual(const QStringList &own, const QStringList &builtIn, int totalBooks)
{
    for (int id = 0; id < totalBooks; ++id)
        if (id >= own.size() || id >= builtIn.size() || own[id] != builtIn[id])
            return false;
    return true;
}

// Library devotional modules: the first four give one reading a day, the
// others a morning and an evening reading.
const char *const DevotionalModules[10] = {
    "Daily", "DailyBread", "DailyWalk", "Devotions",
    "MornEve", "MorningEvening", "DailyLight", "MorningAndEvening", "EveningMorning", "DailyLightME",
};

} // namespace

// ---------------------------------------------------------------------------
// Construction and clearing

TDBControl::TDBControl()
{
    VersionClear();
}

// Empties LoadPath too, so the next VersionLoad really reads the files. The last load error is not
// touched here; VersionLoad clears it itself.
void TDBControl::VersionClear()
{
    VersionStdClear();
    VersionExtClear();
    LoadPath.clear();
    SourceVersionDatNumber = 0;
}

// The ready strings are emptied along with the record, as they are built from its token slots and
// would otherwise still show the former module's words.
void TDBControl::VersionStdClear()
{
    FVersionStd = TVersionStd();
    HotTokensString.fill(QString());
}

void TDBControl::VersionExtClear()
{
    TVersionExt &e = FVersionExt;
    e.ModuleAbr.clear();
    e.AssociatedBibleVersion.clear();
    e.ModuleTitle.clear();
    e.Author.clear();
    e.CopyrightHolder.clear();
    e.CreationDatePlace.clear();
    e.Categories.clear();
    e.Books.clear();
    e.BookAbr.clear();
    e.BookIndex.clear();
    e.BookChapterIndex.clear();
    e.VersesPerChapter.clear();
}

// ---------------------------------------------------------------------------
// Loading

bool TDBControl::VersionLoad(const QString &path, const QString &pathExt)
{
    // Only the main path is compared, not pathExt, and the files are not looked at: a change on
    // disk goes unnoticed until the record is cleared or another path is loaded.
    if (!LoadPath.isEmpty() && LoadPath == path)
        return true;
    VersionClear();
    lastLoadError_.clear();
    // Has to come before either file is read, so that both come from one complete save. It applies
    // when the two share a folder, as VersionSave replaces them as a set in one folder.
    if (path == pathExt) {
        const QString folder = path.endsWith(u'/') ? path : path + u'/';
        SafeSave::RecoverInterruptedSet({folder + VersionDatName, folder + VersionExtName});
    }
    bool result = false;
    bool extLoaded = false;
    // A missing Version.Ext gives false and leads to the legacy loader, while an unreadable one
    // throws. The two must stay apart, or a damaged module would be taken for a legacy one.
    try {
        extLoaded = VersionExtLoad(pathExt);
    } catch (const TVersionExtError &error) {
        RejectModule(BibleDatServices::ResolveFileName(pathExt, VersionExtName), QString::fromStdString(error.what()));
        LoadPath.clear();
        return false;
    }
    if (extLoaded) {
        result = VersionStdLoad(path);
        SourceVersionDatNumber = FVersionStd.VersionNumber;
    } else {
        result = Hooks().LoadLegacyVersion(*this, path);
    }
    // LoadPath is filled after success alone. A failed module is therefore tried afresh at the
    // next request instead of passing for loaded.
    if (!result) {
        LoadPath.clear();
        return false;
    }
    LoadPath = path;
    // Done here rather than in the binary loader, so that records from the legacy loader get the
    // devotional code as well.
    SetModuleCode(BibleDat::GetModuleCodeForDevotionals(ModuleAbr(), ModuleCode()));
    return true;
}

// A module whose version record cannot be read is left where it is and
// reported unavailable; the user's files are never removed because of a read
// error.
void TDBControl::RejectModule(const QString &fileName, const QString &reason)
{
    // The reason is kept before the check for repeats, so it is up to date even when the user is
    // not told again.
    lastLoadError_ = reason;
    if (!FirstReport(fileName + '\n' + reason))
        return;
    // SignalContinue writes the text to the start-up log as well.
    Hooks().SignalContinue("BibleDat.VersionLoad: Damaged version file <<" + fileName + ">> " + reason +
                           ". The module is not available; its files were left in place. Reinstall the module.");
}

bool TDBControl::LoadStdFile(const QString &path, QString &reason)
{
    const QString fileName = BibleDatServices::ResolveFileName(path, VersionDatName);
    Platform::TReadOnlyFile file(fileName);
    if (!file.IsOpen()) {
        reason = "cannot be opened: " + file.ErrorString();
        return false;
    }
    // At most FullSize bytes are read, and a shorter file is not refused here: the bytes that were
    // read are decoded and CheckRecord decides.
    char buffer[VersionStd::FullSize];
    const qint64 count = file.Read(buffer, VersionStd::FullSize);
    if (count < 0) {
        reason = "cannot be read: " + file.ErrorString();
        return false;
    }
    // fromRawData wraps the local buffer without copying it, so nothing may keep that byte array
    // after this function returns. The record is replaced before it is checked, which is why a
    // false result must not be followed by use of its fields.
    FVersionStd = VersionStd::FromBytes(QByteArray::fromRawData(buffer, count));
    return VersionStd::CheckRecord(FVersionStd, reason);
}

bool TDBControl::VersionStdLoad(const QString &path)
{
    // The mere presence of Fonts.Map marks the folder as obsolete, so this is tested before
    // Version.Dat is opened.
    if (QFileInfo::exists(BibleDatServices::ResolveFileName(path, QStringLiteral("Fonts.Map")))) {
        RejectObsolete(path, QString(), "Fonts.Map");
        return false;
    }
    QString reason;
    if (!LoadStdFile(path, reason)) {
        RejectModule(BibleDatServices::ResolveFileName(path, VersionDatName), reason);
        return false;
    }
    BuildHotTokenStrings();
    return AcceptLoadedRecord(path);
}

// Fills the ready strings in one of three ways. A record with the UnicodeExtension flag uses its
// Unicode slots; otherwise the ANSI slots are read as Latin-1, left as they are for a module
// compiled as Unicode, and translated and converted for an older one. The dash setting is taken
// first, so ShownToken works with the value in force at this load.
void TDBControl::BuildHotTokenStrings()
{
    BibleDat::TakeDashSpacing();
    const bool unicode = FVersionStd.HasAttribute(UnicodeExtension);
    for (int c = HotTokenFirst; c <= HotTokenLast; ++c) {
        QString token;
        if (unicode) {
            const QString stored = UniCode::RawStringToUnicode(FVersionStd.UnicodeSlot(c).Value());
            token = BibleDat::KeepPunctuationMode(stored, BibleDat::SpacedPiece(stored));
        } else {
            token = BibleDat::TranslateLegacyTokens(QString::fromLatin1(FVersionStd.AnsiSlot(c).View()), this);
            if (!IsUnicodeCompiledModule())
                token = BibleDat::KeepPunctuationMode(token, UniCode::ConvertCompiledTokenToUnicode(token));
        }
        // Token codes start at HotTokenFirst while the array starts at zero, hence the subtraction
        // here and in the accessors.
        HotTokensString[c - HotTokenFirst] = token;
    }
}

// The corrections and checks a freshly read record goes through.
bool TDBControl::AcceptLoadedRecord(const QString &path)
{
    SetModuleCode(BibleFil::ConvertTextModuleCodeToModuleCode(ModuleCode()));
    // A module with this abbreviation is treated as a dictionary whatever its record says; the
    // user is told only when a Pocket PC is present.
    if (UniCode::SysSameText(ModuleAbr(), QStringLiteral("Themes")) && ModuleCode() != mcDictionary) {
        if (Services::InstallQueries.IsPocketPCExist())
            Hooks().SignalContinue(
                "Bibledat.VersionStdLoad:  Obsolete modules found. The module " + ModuleAbr() +
                " is now a dictionary; copy it to the Pocket PC again.");
        SetModuleCode(mcDictionary);
    }
    // Position 1 is the second book. The unaccented name is corrected in memory only, and the text
    // part must already be loaded for the list to be there.
    if (ModuleCode() == mcBible && FVersionExt.Books.size() > 1 && FVersionExt.Books[1] == "Exodo") {
        FVersionExt.Books[1] = QStringLiteral("Éxodo");
        if (FVersionExt.BookAbr.size() > 1 && FVersionExt.BookAbr[1] == "Exo")
            FVersionExt.BookAbr[1] = QStringLiteral("Éxo");
    }
    // Must stay ahead of the code page and character set checks below, as these two settings are
    // what let the module through them.
    if (ModuleAbr() == "HebGer") {
        SetCodePage(CDPG_English);
        SetWindowsAnsiCharSet(true);
    }
    // These two code pages are handled as English from here on. That alone does not admit the
    // module: an Arabic one with neither character set flag becomes English and is then refused
    // below as ASCII.
    if (CodePage() == CDPG_Arabic || CodePage() == CDPG_Chinese)
        SetCodePage(CDPG_English);
    if (CodePage() != CDPG_English && CodePage() != CDPG_Greek) {
        RejectObsolete(path, " (CodePage)", "code page " + QString::number(CodePage()));
        return false;
    }
    // One of the three is enough: compiled as Unicode, marked as Windows ANSI, or a code page
    // other than English, which can only be Greek at this point. The ANSI flag is then set so that
    // later code finds it for every accepted record.
    if (IsUnicodeCompiledModule() || WindowsAnsiCharSet() || CodePage() != CDPG_English) {
        SetWindowsAnsiCharSet(true);
        return true;
    }
    RejectObsolete(path, " (ASCII)", "ASCII text coding");
    return false;
}

// An obsolete module folder is listed for the one report after start-up and
// logged with its reason; it stays where it is.
void TDBControl::RejectObsolete(const QString &path, const QString &suffix, const QString &reason)
{
    lastLoadError_ = "obsolete module (" + reason + ")";
    // The key leaves out the reason but holds the suffix, so one folder can be listed once for its
    // code page and once for ASCII coding.
    if (!FirstReport(path + '\n' + suffix))
        return;
    Hooks().AddUnsupportedModule(" " + path + suffix);
    Hooks().StartupLog("BibleDat.VersionStdLoad - Unsupported module <<" + path + ">> " + reason +
                       "; not loaded, files left in place.");
}

// False means that there is no such file, and an exception means that the file is there but cannot
// be used; VersionLoad depends on this difference.
bool TDBControl::VersionExtLoad(const QString &path)
{
    const QString fileName = BibleDatServices::ResolveFileName(path, VersionExtName);
    if (!QFileInfo::exists(fileName))
        return false;
    TStringList lines;
    if (!StrngLst::LoadFromFile(lines, fileName))
        throw TVersionExtError("cannot be read as text");
    QString categoryText;
    VersionExt::ParseLines(lines.ToQStringList(), FVersionExt, categoryText);
    // The parser hands the categories over as one text. The list is emptied first, so a file
    // without categories leaves none from before.
    FVersionExt.Categories.clear();
    if (!categoryText.isEmpty())
        BibleDat::ConvertToInternalCategories(categoryText, ModuleAbr(), FVersionExt.Categories);
    FVersionExt.FontName = BibleDat::SetModuleFontForXPAndWine(ModuleAbr(), FVersionExt.FontName);
    return true;
}

// ---------------------------------------------------------------------------
// Saving

// "Version.Dat" and "Version.Ext" describe one module together: a new record
// beside an old companion would misread the module, so both are replaced as
// one set or neither is.
bool TDBControl::VersionSave(const QString &path)
{
    // Building the bytes changes the record in memory: flags are set and replaceable lists are
    // emptied. That remains so even if replacing the files then fails.
    const QDir folder(path);
    if (SafeSave::ReplaceFiles({{folder.filePath(VersionDatName), VersionStdBytes()},
                                {folder.filePath(VersionExtName), VersionExtBytes()}}))
        return true;
    Hooks().SignalContinue("BibleDat.VersionSave: Version.Dat and Version.Ext not saved: <" + path +
                           "> The old files were left as they were.");
    return false;
}

// Replaces Version.Dat alone, so the caller must be sure that the Version.Ext beside it still
// matches; VersionSave keeps the pair together.
bool TDBControl::VersionStdSave(const QString &path)
{
    return VersionStdSaveFile(QDir(path).filePath(VersionDatName));
}

bool TDBControl::VersionStdSaveFile(const QString &fileName)
{
    return BibleDatServices::SaveFileAtomically(fileName, VersionStdBytes());
}

bool TDBControl::VersionExtSave(const QString &path)
{
    return BibleDatServices::SaveFileAtomically(QDir(path).filePath(VersionExtName), VersionExtBytes());
}

// Sets both character set flags on the record itself, not on a copy, so that whatever is written
// loads again as a current module and not as an ASCII one.
QByteArray TDBControl::VersionStdBytes()
{
    FVersionStd.SetAttribute(WindowsAnsiCharSetFlg, true);
    FVersionStd.SetAttribute(UnicodeCompiled, true);
    return VersionStd::ToBytes(FVersionStd);
}

QByteArray TDBControl::VersionExtBytes()
{
    VersionOptimizeStructures();
    const QString categoryText = BibleDat::ConvertToExternalCategories(FVersionExt.Categories, ModuleAbr());
    // Counted from the text and not from the list, since the conversion leaves out invalid
    // categories. An empty text is handled apart because splitting it would still give one part:
    // "007 042" counts as 2, an empty text as 0.
    const int categoryCount = categoryText.isEmpty() ? 0 : int(categoryText.split(' ').size());
    TStringList lines;
    lines.SetLines(VersionExt::ToLines(FVersionExt, categoryText, categoryCount));
    return StrngLst::EncodeLines(lines);
}

// Sizes the book lists for the setters, so the totals must be in the record first. The two index
// lists get one entry more than there are books: 66 books give 67 entries. Negative totals are
// taken as zero, as a list cannot have a negative size.
void TDBControl::VersionInit()
{
    const int books = qMax(0, TotalBooks());
    FVersionExt.Books.resize(books);
    FVersionExt.BookAbr.resize(books);
    FVersionExt.BookIndex.resize(books + 1);
    FVersionExt.BookChapterIndex.resize(books + 1);
    FVersionExt.VersesPerChapter.resize(qMax(0, TotalChapters()));
}

// Empties what need not be stored. With a built-in book set, names and abbreviations go only if
// they equal the tables, while the index lists, verse counts and categories go regardless.
// Non-standard Bibles keep their book lists and lose the categories; other modules keep just the
// categories.
void TDBControl::VersionOptimizeStructures()
{
    TVersionExt &e = FVersionExt;
    if (const TBuiltInBookSet *set = BuiltInBookSet()) {
        if (AllNamesEqual(e.Books, set->Names, TotalBooks()))
            e.Books.clear();
        if (AllNamesEqual(e.BookAbr, set->Abbreviations, TotalBooks()))
            e.BookAbr.clear();
        e.BookIndex.clear();
        e.BookChapterIndex.clear();
        e.VersesPerChapter.clear();
        e.Categories.clear();
    } else if (ModuleCode() == mcNonStdBible || ModuleCode() == mcNonStdBibleText) {
        e.Categories.clear();
    } else {
        e.Books.clear();
        e.BookAbr.clear();
        e.BookIndex.clear();
        e.BookChapterIndex.clear();
        e.VersesPerChapter.clear();
    }
    // Lists holding nothing but zeros are emptied too. The getters take an empty list as absent
    // and turn to the built-in table, or give -1 where there is none.
    for (TArrayOfInt *values : {&e.BookIndex, &e.BookChapterIndex, &e.VersesPerChapter})
        if (!BibleDat::IsArrayDefined(*values))
            values->clear();
}

// ---------------------------------------------------------------------------
// Hot tokens

QString TDBControl::GetHotTokens(int x) const
{
    // A bad code read from module text is reported and gives an empty string, so display can go
    // on, whereas the setter treats it as a program error.
    if (!IsHotTokenCode(x)) {
        Hooks().SignalContinue("TDBControl.GetHotTokens: Delete or reload corrupted database module: " + ModuleAbr());
        return QString();
    }
    return HotTokensString[x - HotTokenFirst];
}

void TDBControl::SetHotTokens(int x, const QString &value)
{
    if (!IsHotTokenCode(x))
        RangeError("hot token", x);
    // A value of 128 units or more is refused before anything changes, so the ready string and the
    // slots stay in step.
    if (value.size() >= 128) {
        Hooks().SignalContinue("Unicode:UnicodeToRawString: Input String larger than 127. Size: " +
                               QString::number(value.size()));
        return;
    }
    HotTokensString[x - HotTokenFirst] = value;
    // The slots are shorter than the ready string, which keeps the whole value until the next
    // load: an ANSI slot takes "Thanksgiving" as "Thanksgiv". The Unicode slot is written for
    // every token because the flag holds for the whole record: once one token sets it, loading
    // reads all tokens from the Unicode slots. It is not cleared here.
    FVersionStd.UnicodeSlot(x).SetValue(UniCode::UnicodeToRawString(value).left(18));
    if (UniCode::IsUnicode(value))
        FVersionStd.SetAttribute(UnicodeExtension, true);
    else
        FVersionStd.AnsiSlot(x).SetValue(value.toLatin1().left(9));
}

// The table covers codes 0 to 127, a range of its own and not that of the hot tokens. A non-zero
// byte counts as true, though the setter writes 255.
bool TDBControl::GetHotTokensCase(int x) const
{
    if (x < 0 || x > 127) {
        Hooks().SignalContinue("TDBControl.GetHotTokensCase: Delete or reload corrupted database module: " +
                               ModuleAbr() + " X=" + QString::number(x) + " High(FVersionStd.HotTokensCase)=127");
        return false;
    }
    return FVersionStd.HotTokensCase[x] != 0;
}

void TDBControl::SetHotTokensCase(int x, bool value)
{
    if (x < 0 || x > 127)
        RangeError("hot token case", x);
    FVersionStd.HotTokensCase[x] = value ? 255 : 0;
}

// Also hands the same lines to the debug list HotWords.txt on each call. Tokens with control
// characters appear as hexadecimal units; the others stand between angle quotes so that leading
// and trailing blanks can be seen.
QString TDBControl::To_String() const
{
    QStringList lines{ModuleTitle(), QString(), QStringLiteral("HotTokens List"), QString()};
    for (int c = HotTokenFirst; c <= HotTokenLast; ++c) {
        const QString token = HotTokensString[c - HotTokenFirst];
        const QString shown = HasControlCharacters(token) ? HexText(token) : QChar(0x00AB) + token + QChar(0x00BB);
        lines << QString::number(c) + ' ' + shown;
    }
    Hooks().SaveDebugList(QStringLiteral("HotWords.txt"), lines);
    return lines.join(QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------------------
// Books and categories

QString TDBControl::GetBooks(int id) const
{
    // The module's own list wins as soon as it has one entry; the two sources are not mixed. An id
    // outside the chosen list raises the range error, and an empty name is returned when there is
    // no source.
    if (!FVersionExt.Books.isEmpty())
        return At(FVersionExt.Books, id, "book name");
    if (const TBuiltInBookSet *set = BuiltInBookSet())
        return At(set->Names, id, "book name");
    return QString();
}

// Milder than GetBooks: an id outside the list, or an empty entry, is reported and gives a marked
// placeholder text instead of raising. With neither an own list nor a built-in set the result is
// empty and nothing is reported.
QString TDBControl::GetBookAbr(int id) const
{
    QString abr;
    if (!FVersionExt.BookAbr.isEmpty()) {
        abr = FVersionExt.BookAbr.value(id);
    } else if (const TBuiltInBookSet *set = BuiltInBookSet()) {
        abr = set->Abbreviations.value(id);
    } else {
        return QString();
    }
    return abr.isEmpty() ? ReportBadBookAbr(id) : abr;
}

QString TDBControl::ReportBadBookAbr(int id) const
{
    Hooks().SignalContinue("BibleDat.GetBookAbr: Invalid Book Id: " + QString::number(id) + " for Module " + ModuleAbr());
    return "***BibleDat.GetBookAbr " + ModuleAbr() + " Id: " + QString::number(id);
}

// Gives -1 when the module has no book index of its own and no built-in set; an id outside an
// existing list raises instead.
int TDBControl::GetBookIndex(int id) const
{
    if (!FVersionExt.BookIndex.isEmpty())
        return At(FVersionExt.BookIndex, id, "book index");
    if (const TBuiltInBookSet *set = BuiltInBookSet())
        return At(set->BookIndex, id, "book index");
    return -1;
}

int TDBControl::GetBookChapterIndex(int id) const
{
    if (!FVersionExt.BookChapterIndex.isEmpty())
        return At(FVersionExt.BookChapterIndex, id, "book chapter index");
    if (const TBuiltInBookSet *set = BuiltInBookSet())
        return At(set->BookChapterIndex, id, "book chapter index");
    return -1;
}

// Chapters count from 1 through the whole module while the list counts from 0, so chapter 1 reads
// entry 0 and chapter 0 raises the range error.
int TDBControl::GetVersesPerChapter(int chapter) const
{
    if (!FVersionExt.VersesPerChapter.isEmpty())
        return At(FVersionExt.VersesPerChapter, chapter - 1, "chapter");
    if (const TBuiltInBookSet *set = BuiltInBookSet())
        return At(set->VersesPerChapter, chapter - 1, "chapter");
    return -1;
}

// A position outside the list gives -1, so callers can step through the categories until they meet
// it.
int TDBControl::GetCategories(int i) const
{
    return FVersionExt.Categories.value(i, -1);
}

QString TDBControl::CategoriesStr() const
{
    return BibleDat::ConvertToExternalCategories(FVersionExt.Categories, ModuleAbr());
}

// This setter and the four after it need lists sized by VersionInit. After a load or save that
// left a list empty they raise the range error rather than build it up.
void TDBControl::SetBooks(int id, const QString &name) { Store(FVersionExt.Books, id, name, "book name"); }
void TDBControl::SetBookAbr(int id, const QString &abr) { Store(FVersionExt.BookAbr, id, abr, "book abbreviation"); }
void TDBControl::SetBookIndex(int id, int value) { Store(FVersionExt.BookIndex, id, value, "book index"); }
void TDBControl::SetBookChapterIndex(int id, int value) { Store(FVersionExt.BookChapterIndex, id, value, "book chapter index"); }
// Takes the list position counted from 0, unlike GetVersesPerChapter, which takes the chapter: the
// count for chapter 1 is stored with i = 0.
void TDBControl::SetVersesPerChapter(int i, int value) { Store(FVersionExt.VersesPerChapter, i, value, "chapter"); }

// Keeps the list free of repeats: a value already present anywhere is ignored. A position outside
// the list appends, so storing 9 at position 7 of {1, 5} gives {1, 5, 9}.
void TDBControl::SetCategories(int i, int value)
{
    if (!Hooks().IsValidCategory(value)) {
        Hooks().SignalContinue("BibleDat.SetCategories Invalid category: " + QString::number(value) + " (" +
                               ModuleAbr() + ")");
        return;
    }
    TCategories &categories = FVersionExt.Categories;
    if (categories.contains(value))
        return;
    if (i < 0 || i >= categories.size())
        categories.append(value);
    else
        categories[i] = value;
}

// ---------------------------------------------------------------------------
// Free routines

namespace BibleDat {

// Checks the built-in tables once at start-up, since the book getters fall back on them for
// modules without lists of their own.
void InitialBibleDat()
{
    for (const TBuiltInBookSet *set : {&BookTables::BibleSet(), &BookTables::ApocryphaSet(), &BookTables::KoranSet()}) {
        const QString error = BookTables::CheckBuiltInBookSet(*set);
        if (!error.isEmpty())
            IOLib::Signal(error);
    }
}

void FinalBibleDat() {}

// Lets code that knows only the Services hooks reach these routines. The hooks must be set before
// the first call made through them.
void InstallServiceHooks()
{
    Services::BibleDat.InitialBibleDat.Set(&InitialBibleDat);
    Services::BibleDat.FinalBibleDat.Set(&FinalBibleDat);
    Services::DLLCrypt.InitialRandom.Set(&DLLCrypt::InitialRandom);
}

// Two leading blanks in a stored token carry a mode that a conversion may shorten to one. The lost
// blank is put back: token "  ," with text " ," gives "  ,". A text without a leading blank is
// left alone.
QString KeepPunctuationMode(const QString &token, QString text)
{
    if (token.startsWith(QLatin1String("  ")) && text.startsWith(u' ') && !text.startsWith(QLatin1String("  ")))
        text.prepend(u' ');
    return text;
}

namespace {
// Shared by all modules: set by TakeDashSpacing at each load of tokens and read by ShownToken, not
// kept with a record.
bool SpaceDashesInWords = false;
} // namespace

void TakeDashSpacing() { SpaceDashesInWords = UniCode::IsSpaceAroundLongDash(); }

// A piece that starts with a blank has a prefix that must come through unchanged: two characters,
// or four when "!!" follows them. Only the rest is spaced. For " a!! b " the prefix is " a!!", and
// the rest loses its outer blanks, giving " a!!b". Shorter pieces and those without a leading
// blank are spaced as a whole.
QString SpacedPiece(const QString &stored)
{
    if (stored.size() < 3 || stored[0] != u' ')
        return UniCode::UnicodeInsertPunctuationSpaces(stored);
    const bool standing = stored.mid(2, 2) == QLatin1String("!!");
    const qsizetype at = standing ? 4 : 2;
    QString text = UniCode::UnicodeInsertPunctuationSpaces(stored.mid(at));
    if (standing) {
        // The verse builder keeps the blanks around a standing piece: a mark
        // spaced at the piece's ends gets no second blank, and a blank first
        // would read as a mode.
        while (text.startsWith(u' '))
            text.remove(0, 1);
        while (text.endsWith(u' '))
            text.chop(1);
    }
    return stored.left(at) + text;
}

QString ShownToken(const QString &stored)
{
    // The mode is restored before the dash step, which then touches only tokens that hold an em
    // dash and did not start with a blank.
    QString text = KeepPunctuationMode(stored, UniCode::ConvertCompiledTokenToUnicode(stored));
    // A punctuation piece (a blank first) was spaced by its conversion.
    if (SpaceDashesInWords && !stored.startsWith(u' ') && text.contains(QChar(0x2014)))
        text = UniCode::UnicodeInsertPunctuationSpaces(text);
    return text;
}

// Without an owner the current module decides; with no current module either, the token is
// translated. The same byte can arrive as its Latin-1 or its Windows-1252 character, so each mark
// is replaced in both forms: U+009A and U+0161 both become the ligature œ, and U+00FF and U+0178
// both become the escape character.
QString TranslateLegacyTokens(const QString &token, const TDBControl *owner)
{
    if (!owner)
        owner = BibleDatServices::CurrentVersion();
    if (owner && owner->IsUnicodeCompiledModule())
        return token;
    QString result = token;
    result.replace(QChar(0x00FF), QChar(0x001B));
    result.replace(QChar(0x0178), QChar(0x001B));
    result.replace(QChar(0x009A), QChar(0x0153));
    result.replace(QChar(0x0161), QChar(0x0153));
    return result;
}

// The abbreviation overrides the recorded code: "DailyWalk" at position 2 is a daily devotional,
// "MornEve" at position 4 a morning and evening one. Other modules get back the code passed in, so
// repeating the call does no harm.
TModuleCode GetModuleCodeForDevotionals(const QString &moduleAbr, TModuleCode moduleCode)
{
    for (int i = 0; i < 10; ++i) {
        if (UniCode::SysSameText(moduleAbr, QLatin1String(DevotionalModules[i])))
            return i < 4 ? mcDailyDevotional : mcDailyDevotionalMorningEvening;
    }
    return moduleCode;
}

// An id outside the list is answered differently by source: the Bible set gives an empty text,
// another built-in set raises the range error, and a module without a set answers through its own
// GetBookAbr.
QString DefaultBookAbbreviation(int id)
{
    const TDBControl *current = BibleDatServices::CurrentVersion();
    if (!current)
        return QString();
    const TBuiltInBookSet *set = current->BuiltInBookSet();
    if (set == &BookTables::BibleSet())
        return set->Abbreviations.value(id);
    if (set)
        return At(set->Abbreviations, id, "book abbreviation");
    return current->GetBookAbr(id);
}

// Takes the first book whose abbreviation matches exactly and returns the abbreviation itself when
// none does. A leading digit is then set apart in either case, so "1John" becomes "1 John".
QString BookAbrToBookName(const QString &abr)
{
    QString result = abr;
    if (const TDBControl *current = BibleDatServices::CurrentVersion()) {
        for (int id = 0; id < current->TotalBooks(); ++id) {
            if (current->GetBookAbr(id) == abr) {
                result = current->GetBooks(id);
                break;
            }
        }
    }
    if (!result.isEmpty() && result[0].isDigit())
        result.insert(1, QChar(' '));
    return result;
}

// Writes each category as three digits with zeros in front, so 7 and 42 give "007 042". The fixed
// width matters, as the reverse conversion cuts by position. Invalid ones are reported and left
// out.
QString ConvertToExternalCategories(const TCategories &categories, const QString &moduleAbr)
{
    QStringList numbers;
    for (qint32 category : categories) {
        if (!Hooks().IsValidCategory(category)) {
            Hooks().SignalContinue("Invalid Module Category: " + moduleAbr + " <" + QString::number(category) + ">");
            continue;
        }
        numbers << QStringLiteral("%1").arg(category, 3, 10, QChar('0'));
    }
    return numbers.join(' ');
}

void ConvertToInternalCategories(const QString &text, const QString &moduleAbr, TCategories &categories)
{
    categories.clear();
    // Each group takes three digits and one separator, whatever that character is: "007 042" is
    // read at 0 and at 4. A group that is no number or no valid category is reported and skipped,
    // and the rest are still taken.
    for (int at = 0; at + 3 <= text.size(); at += 4) {
        bool ok = false;
        int number = text.mid(at, 3).toInt(&ok, 10);
        if (!ok)
            number = -1;
        if (number == -1 || !Hooks().IsValidCategory(number)) {
            Hooks().SignalContinue("Redefine Categories for Module: " + moduleAbr + " <" + text + ">");
            continue;
        }
        categories.append(number);
    }
}

QString SetModuleFontForXPAndWine(const QString &moduleAbr, const QString &fontName)
{
    // The program runs as on a current Windows: neither the old system nor the
    // compatibility layer applies, so the module keeps its own font.
    Q_UNUSED(moduleAbr);
    return fontName;
}

// Counts a list as defined once one value differs from zero; an empty list is not defined.
bool IsArrayDefined(const TArrayOfInt &values)
{
    for (int value : values)
        if (value != 0)
            return true;
    return false;
}

// After this a module that still fails to load is reported again. Records already loaded are not
// affected.
void ForgetReportedModules()
{
    ReportedModules().clear();
}

} // namespace BibleDat
