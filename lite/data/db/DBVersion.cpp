/*
 * Loads, checks, answers from and writes a module's version record. Open reads Version.Ext first,
 * through TExtReader, because the folder where it is found is also where Version.Dat is read, and
 * because the totals in Version.Dat are checked against the book index in it. With no Version.Ext
 * it builds the record from a control file and saves it. The book and chapter getters use the
 * module's own lists where it has them, otherwise the built-in family tables selected by
 * moduleCode_. SaveTextModuleVersionFiles and ReadExt share one line order and must change
 * together.
 */
#include "lite/data/db/DBVersion.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/db/DBVersionStaticData.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/Unicode.h"

namespace DBVersion {

namespace {

using Global::TRoutine;

// The position in the list is the module code, so an entry may not be moved or removed: "Bible" is
// 0 and "Audio" is 27.
const QStringList &ModuleCodeTexts()
{
    static const QStringList texts = {
        "Bible",    "NonStdBible",  "Greek",    "Hebrew",   "Topics",       "Book",      "Notes",
        "Xrefs",    "Dictionary",   "Undefined", "Image",   "Apocrypha",    "&Control",  QString(),
        "Koran",    "MMPlayer",     "SPlayer",  "Explorer", "Document",     "LibraryIndex", "BibleText",
        "Themes",   "NonStdBibleText", "ApocryphaText", "KoranText", "Latin", "PocketPC", "Audio", QString()};
    return texts;
}

// The lines of Version.Ext, read in order; every read is checked against the
// lines left, and a number line must hold a decimal number.
class TExtReader {
public:
    // Keeps a reference to the lines, so the list must outlive the reader; the file name serves
    // only for the messages.
    TExtReader(const QStringList &lines, const QString &file) : lines_(lines), file_(file) {}

    bool Line(QString &line)
    {
        if (next_ >= lines_.size())
            return Fail(QStringLiteral("ends early"));
        line = lines_.at(next_++);
        return true;
    }
    bool Number(int &value)
    {
        QString line;
        if (!Line(line))
            return false;
        bool ok = false;
        value = line.trimmed().toInt(&ok);
        return ok || Fail(QStringLiteral("holds no number: <") + line + QStringLiteral(">"));
    }
    // Reads a count and refuses one larger than the lines left, so the list readers cannot run
    // past the end. With 10 lines of which the count was the 4th, 6 is the largest value accepted.
    bool Count(int &count)
    {
        if (!Number(count))
            return false;
        if (count < 0 || count > lines_.size() - next_)
            return Fail(QStringLiteral("counts ") + QString::number(count) + QStringLiteral(" lines, ") +
                        QString::number(lines_.size() - next_) + QStringLiteral(" are left"));
        return true;
    }
    bool Strings(QStringList &list)
    {
        int count = 0;
        if (!Count(count))
            return false;
        list = lines_.mid(next_, count);
        next_ += count;
        return true;
    }
    bool Numbers(QList<int> &list)
    {
        int count = 0;
        if (!Count(count))
            return false;
        list.clear();
        for (int i = 0; i < count; ++i) {
            int value = 0;
            if (!Number(value))
                return false;
            list << value;
        }
        return true;
    }
    // Reads several numbers from one line, separated by spaces, and appends them to the list
    // without clearing it.
    bool NumberTokens(QList<int> &list)
    {
        QString line;
        if (!Line(line))
            return false;
        for (const QString &token : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            list << token.toInt(&ok);
            if (!ok)
                return Fail(QStringLiteral("holds no number: <") + token + QStringLiteral(">"));
        }
        return true;
    }
    bool AtEnd() const { return next_ >= lines_.size(); }
    const QString &Error() const { return error_; }

private:
    bool Fail(const QString &why)
    {
        // next_ has already moved past the line just read, so it is that line's number counted
        // from 1.
        error_ = QStringLiteral("DBVersion.OpenExt: Damaged file ") + file_ + QStringLiteral(": line ") +
                 QString::number(next_) + QLatin1Char(' ') + why;
        return false;
    }
    const QStringList &lines_;
    QString file_;
    qsizetype next_ = 0;
    QString error_;
};

// Reads the fields in their fixed order and stops at the first failure, whose text stays in the
// reader.
bool ReadExt(TExtReader &in, TVersionExt &ext)
{
    int categories = 0;
    if (!in.Line(ext.ModuleAbr) || !in.Line(ext.AssociatedBibleVersion) || !in.Line(ext.ModuleTitle) ||
        !in.Line(ext.Author) || !in.Line(ext.CopyrightHolder) || !in.Line(ext.Creator) ||
        !in.Line(ext.CreationDatePlace) || !in.Number(categories))
        return false;
    ext.ModuleTitle = ext.ModuleTitle.trimmed();
    ext.Author = ext.Author.trimmed();
    // The count only tells whether a line of categories follows; it is not compared with the
    // numbers on that line.
    if (categories > 0 && !in.NumberTokens(ext.Categories))
        return false;
    if (!in.Strings(ext.Books) || !in.Strings(ext.BookAbr) || !in.Numbers(ext.BookIndex) ||
        !in.Numbers(ext.BookChapterIndex) || !in.Numbers(ext.VersesPerChapter))
        return false;
    QString skipped;
    // The last three lines are optional, so a file that ends after the number tables still loads,
    // with empty font names. The middle one is read only to reach the third.
    if (!in.AtEnd())
        in.Line(ext.FontFamily);
    if (!in.AtEnd())
        in.Line(skipped);
    if (!in.AtEnd())
        in.Line(ext.FixedFontFamily);
    return true;
}

// Callers use the family pointer right after their null test, so this must not return.
[[noreturn]] void InvalidModuleCode(const char *table, int code)
{
    Debug::ShowRuntimeError(QStringLiteral("Invalid Module Code in ") + QLatin1String(table) + QStringLiteral(": ") +
                            ModuleCodeToString(code));
}

// Reports an index outside the table before it is used; the read below relies on that report not
// returning.
int TableEntry(const QList<int> &table, int index, const char *name)
{
    if (index < 0 || index >= table.size())
        Debug::ShowRuntimeError(QStringLiteral("TDBVersion.") + QLatin1String(name) + QStringLiteral(": Range error"),
                                index);
    return table.at(index);
}

} // namespace

QString ModuleCodeToString(int code) { return ModuleCodeTexts().value(code); }

// Text that is not in the table, and empty text, gives 9, "Undefined".
int StringToModuleCode(const QString &text)
{
    const qsizetype index = text.isEmpty() ? -1 : ModuleCodeTexts().indexOf(text);
    return index < 0 ? 9 : int(index);
}

// Folds the text kinds into their compiled counterparts, such as 20 "BibleText" into 0 "Bible",
// and "Topics" into "Book", so the family lookups see one code for both.
int ConvertTextModuleCodeToModuleCode(int code)
{
    switch (code) {
    case 4: return 5;
    case 20: return 0;
    case 22: return 1;
    case 23: return 11;
    case 24: return 14;
    default: return code;
    }
}

QString TranslateLegacyTokens(const QString &token)
{
    QString out = token;
    for (QChar &c : out) {
        // Each target has two sources, so a token is mapped alike whether 0x9A arrives as the
        // plain byte value or already decoded from Windows-1252 as U+0161.
        if (c.unicode() == 0x00FF || c.unicode() == 0x0178)
            c = QChar(0x001B);
        else if (c.unicode() == 0x009A || c.unicode() == 0x0161)
            c = QChar(0x0153);
    }
    return out;
}

// The record starts at full size and zeroed, and the 123 hot tokens exist as empty strings, so the
// getters stay in range before anything is loaded.
TDBVersion::TDBVersion() : std_(kVersionStdSize, '\0')
{
    for (int n = kFirstHotToken; n <= kLastHotToken; ++n)
        hotTokens_ << QString();
}

qint32 TDBVersion::Int32(int offset) const { return Common::ToInt32(std_, offset); }

void TDBVersion::SetInt32(int offset, qint32 value)
{
    // Lowest byte first: 1000 is 0x3E8 and is stored as E8 03 00 00. The unsigned cast gives
    // negative values their plain bit pattern.
    for (int i = 0; i < 4; ++i)
        std_[offset + i] = char((quint32(value) >> (8 * i)) & 0xFF);
}

// Sets the cached code and the byte in the record together. After OpenStd the two can differ,
// since the cached one is converted there, so readers should ask ModuleCode().
void TDBVersion::SetModuleCode(int code)
{
    moduleCode_ = code;
    SetByte(Offset::ModuleCode, code);
}

bool TDBVersion::Open(const QString &path)
{
    TRoutine trace("DBVersion.Open");
    LoadPath = path;
    Damage.clear();
    // Only a missing Version.Ext leads on to the control file; a damaged one ends the opening, so
    // it is not replaced by a newly built record.
    switch (OpenExt(path)) {
    case TExtResult::Damaged:
        return false;
    case TExtResult::Loaded:
        if (!OpenStd(ControlDBPath))
            return false;
        // Needs the hot tokens OpenStd has just filled; -1 when the module has no such token.
        EndOfRecordMarkIndex = LookupTokenInHotTokens(QStringLiteral(" +") + QChar(0x1F));
        return true;
    case TExtResult::Missing:
        break;
    }
    // A text note set: its record comes from its control file, and is kept
    // in its control folder for the next opening. A medium that cannot be
    // written does not keep the set from opening.
    TDBVersion built;
    built.ext_.Categories.clear();
    // Works on a separate object, so a failed build leaves the tables of the present record alone.
    if (!DBVersionText::LoadTextNoteSetVersionFile(path, built))
        return false;
    // Both paths are set before the copy, because the assignment replaces every field of this
    // object.
    built.LoadPath = path;
    built.ControlDBPath = DBVersionText::ControlDirectory(path);
    *this = built;
    // The save also sets attribute bits in this record, so memory and file agree on them.
    if (!SaveTextModuleVersionFiles(*this, ControlDBPath))
        Debug::AppendLogLine(QStringLiteral("DBVersion.Open: the version record of ") + path +
                                 QStringLiteral(" could not be written; it is used from memory"),
                             true);
    return true;
}

TDBVersion::TExtResult TDBVersion::OpenExt(const QString &path)
{
    TRoutine trace("DBVersion.OpenExt");
    // The module's own folder comes first; the control folder is tried only when Version.Ext is
    // not there.
    const QString own = Common::PathAddDelimiter(path);
    const QString directory = IOLib::FileExists(own + QStringLiteral("Version.Ext"))
                                  ? own
                                  : Common::PathAddDelimiter(DBVersionText::ControlDirectory(path));
    const QString file = directory + QStringLiteral("Version.Ext");
    QStringList lines;
    // A file that is there but cannot be loaded counts as missing too.
    if (!IOLib::FileExists(file) || !IOLib::LoadFromFile(lines, file))
        return TExtResult::Missing;
    TVersionExt ext;
    TExtReader reader(lines, IOLib::ProcessCaseSensitiveFileNames(file));
    // Parsing fills a local record, so damage found halfway leaves ext_ and ControlDBPath as they
    // were.
    if (!ReadExt(reader, ext)) {
        Damaged(reader.Error());
        return TExtResult::Damaged;
    }
    ControlDBPath = directory;
    ext_ = ext;
    return TExtResult::Loaded;
}

bool TDBVersion::OpenStd(const QString &directory)
{
    TRoutine trace("DBVersion.OpenStd");
    const QString file = IOLib::ProcessCaseSensitiveFileNames(Common::PathMake(directory, QStringLiteral("Version.Dat")));
    // An absent or unreadable file returns false with Damage still empty; only a short file or bad
    // totals fill it.
    if (!IOLib::FileExists(file))
        return false;
    QByteArray bytes;
    if (!IOLib::ReadFileIntoMemory(file, bytes))
        return false;
    if (bytes.size() < kVersionStdAnsiSize) {
        Damaged(QStringLiteral("DBVersion.OpenStd: Damaged file ") + file + QStringLiteral(": ") +
                QString::number(bytes.size()) + QStringLiteral(" bytes, at least ") +
                QString::number(kVersionStdAnsiSize) + QStringLiteral(" expected"));
        return false;
    }
    // The check of the totals reads through std_, so the new bytes must be in place first; the old
    // ones are kept to be put back if it fails.
    const QByteArray previous = std_;
    std_ = bytes.left(kVersionStdSize);
    // A 1424-byte file gets 2337 zero bytes, exactly the room of 123 Unicode tokens of 19 bytes,
    // so every offset can be read.
    std_.append(QByteArray(kVersionStdSize - std_.size(), '\0'));
    moduleCode_ = ConvertTextModuleCodeToModuleCode(Byte(Offset::ModuleCode));
    if (!TotalsFitTables(file)) {
        std_ = previous;
        return false;
    }
    for (int n = kFirstHotToken; n <= kLastHotToken; ++n) {
        QString token;
        // Attribute bit 0x04 selects the 19-byte slots, otherwise the 10-byte ones are used. Token
        // 7 is then at 1424 + 2 * 19 = 1462 or at 13 + 2 * 10 = 33.
        if (IsUnicodeCompiled()) {
            token = Unicode::UnicodeInsertPunctuationSpaces(
                Unicode::RawStringToUnicode(std_.mid(Offset::HotTokensUnicode + (n - kFirstHotToken) * 19, 19)));
        } else {
            token = TranslateLegacyTokens(
                Unicode::ShortStringToUnicode(std_.mid(Offset::HotTokensAnsi + (n - kFirstHotToken) * 10, 10)));
            // This asks about another bit, 0x02: a token from a 10-byte slot needs the further
            // conversion only when that bit is clear.
            if (!IsUnicodeCompiledModule())
                token = Unicode::ConvertCompiledTokenToUnicode(token);
        }
        hotTokens_[n - kFirstHotToken] = token;
    }
    return true;
}

// Totals that no table of the module can answer would send every later
// lookup out of its table.
void TDBVersion::Damaged(const QString &text)
{
    // The text is kept even when the box is off, so the caller can still report it.
    Damage = text;
    if (ReportDamage)
        Debug::ShowSystemError(text);
}

// Relies on moduleCode_ and ext_ being set already. The first reason found is the one reported.
bool TDBVersion::TotalsFitTables(const QString &file)
{
    QString why;
    if (TotalBooks() < 0 || TotalChapters() < 0 || TotalVerses() < 0)
        why = QStringLiteral("negative totals");
    const DBVersionStaticData::TFamily *family = DBVersionStaticData::FamilyOfModuleCode(moduleCode_);
    // The family limits apply only without a book index of the module's own; a total equal to the
    // limit passes.
    if (why.isEmpty() && family && ext_.BookIndex.isEmpty() &&
        (TotalBooks() > family->books || TotalChapters() > family->chapters || TotalVerses() > family->verses))
        why = QStringLiteral("totals beyond the tables of a ") + family->name;
    // With its own index the module needs an entry for each book: 66 entries allow 66 books, and
    // 67 are refused.
    if (why.isEmpty() && !ext_.BookIndex.isEmpty() && ext_.BookIndex.size() < TotalBooks())
        why = QStringLiteral("more books than its book index holds");
    if (why.isEmpty())
        return true;
    Damaged(QStringLiteral("DBVersion.OpenStd: Damaged file ") + file + QStringLiteral(": ") + why +
            QStringLiteral(" (books ") + QString::number(TotalBooks()) + QStringLiteral(", chapters ") +
            QString::number(TotalChapters()) + QStringLiteral(", verses ") + QString::number(TotalVerses()) +
            QStringLiteral(")"));
    return false;
}

QString TDBVersion::GetHotTokens(int n) const
{
    // Token 5 is at index 0 and token 127 at index 122; a number outside gives an empty string.
    return n >= kFirstHotToken && n <= kLastHotToken ? hotTokens_.at(n - kFirstHotToken) : QString();
}

void TDBVersion::SetHotTokens(int n, const QString &text)
{
    if (n >= kFirstHotToken && n <= kLastHotToken)
        hotTokens_[n - kFirstHotToken] = text;
}

bool TDBVersion::GetHotTokensCase(int n) const
{
    // This table has 128 bytes and is indexed by the token number itself, not by n - 5, so numbers
    // below 5 are accepted here.
    return n >= 0 && n <= kLastHotToken && Flag(Offset::HotTokensCase + n);
}

// Bisects, so the tokens must ascend by character code, case included. The loop ends with two
// neighbouring slots and both are compared; -1 means not found.
int TDBVersion::LookupTokenInHotTokens(const QString &text) const
{
    int low = kFirstHotToken;
    int high = kLastHotToken;
    while (low + 1 < high) {
        const int middle = (low + high) / 2;
        if (QString::compare(text, GetHotTokens(middle), Qt::CaseSensitive) >= 0)
            low = middle;
        else
            high = middle;
    }
    if (GetHotTokens(low) == text)
        return low;
    if (GetHotTokens(high) == text)
        return high;
    return -1;
}

const QStringList &TDBVersion::FamilyList(bool names) const
{
    // Static, because the function returns a reference and an empty list must outlive the call.
    static const QStringList none;
    const DBVersionStaticData::TFamily *family = DBVersionStaticData::FamilyOfModuleCode(moduleCode_);
    if (!family)
        return none;
    return names ? family->bookNames : family->abbreviations;
}

QString TDBVersion::GetBooksStandard(int book) const
{
    if (!DBVersionStaticData::FamilyOfModuleCode(moduleCode_))
        Debug::ShowSystemError(QStringLiteral("TDBVersion.GetBooksStandard: No Bookname for ") + ModuleAbr());
    // value() gives an empty string for a book outside the list, which is then reported as a
    // bounds error.
    const QString name = FamilyList(true).value(book);
    if (name.isEmpty())
        Debug::ShowSystemError(QStringLiteral("TDBVersion.GetBooksStandard: Bounds error ") + ModuleAbr() +
                               QStringLiteral(" Index: ") + QString::number(book));
    return name;
}

QString TDBVersion::GetBookAbrStandard(int book) const
{
    if (!DBVersionStaticData::FamilyOfModuleCode(moduleCode_))
        Debug::ShowSystemError(QStringLiteral("TDBVersion.GetBookAbrs: No Book Abbreviations for ") + ModuleAbr());
    const QString abbreviation = FamilyList(false).value(book);
    if (abbreviation.isEmpty())
        Debug::ShowSystemError(QStringLiteral("TDBVersion.GetBookAbrStandard: Bounds error ") + ModuleAbr() +
                               QStringLiteral(" Index: ") + QString::number(book));
    return abbreviation;
}

QString TDBVersion::GetBooks(int book) const
{
    // Decided per book: a number beyond the module's own list falls through to the standard names.
    return book >= 0 && book < ext_.Books.size() ? ext_.Books.at(book) : GetBooksStandard(book);
}

QString TDBVersion::GetBookAbr(int book) const
{
    return book >= 0 && book < ext_.BookAbr.size() ? ext_.BookAbr.at(book) : GetBookAbrStandard(book);
}

QString TDBVersion::GetDefaultBookAbbreviation(int book) const
{
    // The reverse of GetBookAbr: the standard abbreviation goes first and the module's own serves
    // only when its code has no family. In that case a bad number gives an empty string without a
    // message.
    return DBVersionStaticData::FamilyOfModuleCode(moduleCode_) ? GetBookAbrStandard(book) : ext_.BookAbr.value(book);
}

QStringList TDBVersion::GetBookAbrs() const
{
    // All or nothing: a module's own list is returned as it is, even if short, and is not filled
    // up from the family.
    if (!ext_.BookAbr.isEmpty())
        return ext_.BookAbr;
    if (!DBVersionStaticData::FamilyOfModuleCode(moduleCode_))
        Debug::ShowSystemError(QStringLiteral("TDBVersion.GetBookAbrs: No Book Abbreviations for ") + ModuleAbr());
    return FamilyList(false);
}

int TDBVersion::GetBookIndex(int book) const
{
    // Once the module has a table of its own, a book outside it is an error and does not fall back
    // to the family table, unlike the names.
    if (!ext_.BookIndex.isEmpty())
        return TableEntry(ext_.BookIndex, book, "GetBookIndex");
    const DBVersionStaticData::TFamily *family = DBVersionStaticData::FamilyOfModuleCode(moduleCode_, true);
    if (!family)
        InvalidModuleCode("BookIndex", moduleCode_);
    return TableEntry(family->bookIndex, book, "GetBookIndex");
}

int TDBVersion::GetBookChapterIndex(int book) const
{
    if (!ext_.BookChapterIndex.isEmpty())
        return TableEntry(ext_.BookChapterIndex, book, "GetBookChapterIndex");
    const DBVersionStaticData::TFamily *family = DBVersionStaticData::FamilyOfModuleCode(moduleCode_);
    if (!family)
        InvalidModuleCode("BookChapterIndex", moduleCode_);
    return TableEntry(family->bookChapterIndex, book, "GetBookChapterIndex");
}

// Chapters count from 1 and the table from 0: chapter 1 reads entry 0, and chapter 0 becomes -1, a
// range error.
int TDBVersion::GetVersesPerChapter(int chapter) const
{
    if (!ext_.VersesPerChapter.isEmpty())
        return TableEntry(ext_.VersesPerChapter, chapter - 1, "GetVersesPerChapter");
    const DBVersionStaticData::TFamily *family = DBVersionStaticData::FamilyOfModuleCode(moduleCode_);
    if (!family)
        InvalidModuleCode("VersesPerChapter", moduleCode_);
    return TableEntry(family->versesPerChapter, chapter - 1, "GetVersesPerChapter");
}

int TDBVersion::GetCategories(int i) const { return ext_.Categories.value(i, -1); }

bool SaveTextModuleVersionFiles(TDBVersion &version, const QString &directory)
{
    TRoutine trace("DBVersion.SaveTextModuleVersionFiles");
    // Bit 0x02 makes OpenStd skip the compiled-token conversion when it reads 10-byte tokens back.
    // The change stays in the caller's record.
    version.SetByte(Offset::Attributes,
                    version.Attributes() | Attribute::WindowsAnsiCharSetFlg | Attribute::UnicodeCompiled);
    const int size = version.IsUnicodeCompiled() ? kVersionStdSize : kVersionStdAnsiSize;
    // Version.Dat goes first because Open looks for Version.Ext: if only the latter existed, Open
    // would fail in OpenStd instead of building the record again.
    if (!IOLib::SaveBytesToFile(version.VersionStd().left(size), Common::PathMake(directory, QStringLiteral("Version.Dat"))))
        return false;
    const TVersionExt &ext = version.VersionExt();
    QStringList lines{ext.ModuleAbr,       ext.AssociatedBibleVersion, ext.ModuleTitle, ext.Author,
                      ext.CopyrightHolder, ext.Creator,                ext.CreationDatePlace,
                      QString::number(ext.Categories.size())};
    // Without categories the line is left out altogether, as ReadExt expects after a count of 0;
    // an empty line would be taken for the book count.
    if (!ext.Categories.isEmpty()) {
        QString categories;
        for (int category : ext.Categories)
            categories += QLatin1Char(' ') + QString::number(category);
        lines << categories.trimmed();
    }
    auto addNumbers = [&lines](const QList<int> &numbers) {
        lines << QString::number(numbers.size());
        for (int n : numbers)
            lines << QString::number(n);
    };
    lines << QString::number(ext.Books.size()) << ext.Books;
    lines << QString::number(ext.BookAbr.size()) << ext.BookAbr;
    addNumbers(ext.BookIndex);
    addNumbers(ext.BookChapterIndex);
    addNumbers(ext.VersesPerChapter);
    // "Default" fills the line that ReadExt skips; without it the fixed font name would be read in
    // its place and lost.
    lines << ext.FontFamily << QStringLiteral("Default") << ext.FixedFontFamily;
    return IOLib::SaveToFile(lines, Common::PathMake(directory, QStringLiteral("Version.Ext")));
}

} // namespace DBVersion
