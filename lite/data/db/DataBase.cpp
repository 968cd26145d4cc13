/*
 * Opens a module, decodes its verses into text, turns passages into verse numbers and back, and
 * reads the lists of verses in which a word occurs. Open has to succeed first; then GetVerseText
 * takes the codes through ReadVerseCodes (Expand, PurgeText) and on to
 * GetTextForVerseFromBinaryVector, which builds word after word with BuildToken. Lists of codes
 * and of verses share one form: the count at position 0, the entries from 1 on. Decoded words and
 * work buffers are kept in the object between calls, so two threads must not read from one
 * TDataBase at the same time.
 */
#include "lite/data/db/DataBase.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/db/DBFontsMap.h"
#include "lite/data/db/DBNote.h"
#include "lite/data/db/DBVersionStaticData.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/Unicode.h"

namespace {

using Global::TRoutine;
namespace FC = Global::FC;

// The names of the module's files go through the same case handling that Open applies to the
// folder.
QString FileIn(const QString &folder, const char *name)
{
    return IOLib::ProcessCaseSensitiveFileNames(Common::PathMake(folder, QLatin1String(name)));
}

// A missing file is the module's damage (Damage names it): the catalogue
// says so once, where a box here came back at every paint that asked again.
bool ReadWhole(const QString &path, QByteArray &bytes, QString &damage)
{
    if (!IOLib::FileExists(path)) {
        damage = QStringLiteral("Missing file ") + path;
        Debug::AppendLogLine(QStringLiteral("DB.Open: ") + damage, true);
        return false;
    }
    // Only a missing file fills damage. A file that is there but cannot be read gives false with
    // damage left as it was.
    return IOLib::ReadFileIntoMemory(path, bytes);
}

// Every TDataBase alive, in the order made.
QList<TDataBase *> &Databases()
{
    // A static inside the function exists from the first call on, so a database made early in the
    // program finds its list.
    static QList<TDataBase *> list;
    return list;
}

} // namespace

TDataBase::TDataBase()
{
    // The list holds plain pointers and owns nothing. Entering the object here, and not in
    // DatabaseCreate, means that objects made in other ways are counted and closed too.
    Databases().append(this);
}

TDataBase::~TDataBase()
{
    // The catalogue must not keep a database that is gone.
    if (DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current())
        catalogue->ForgetDatabase(this);
    // An object that is not in the list is reported, and its destruction goes on.
    if (!Databases().removeOne(this))
        Debug::ShowSystemError(QStringLiteral("DB.BeforeDestruction Error Database not found.") + Path);
}

QString TDataBase::ToString() const
{
    return Path + QStringLiteral("\r\n");
}

// Finds where the ordinary words begin and end. Tokens that start with a blank are punctuation and
// come before the words, so each search stops at the first one without that blank. The limit is
// set before the test, which leaves it on the token that ended the search.
void TDataBase::SetLimitsForNormalTokens()
{
    // Both stores belong to the words of one module. Left filled, they would give the words of the
    // module opened before for the same codes.
    prepared_.clear();
    finishedWords_.clear();
    for (int slot = DBVersion::kFirstHotToken; slot <= DBVersion::kLastHotToken; ++slot) {
        FirstNormalHotToken = slot;
        const QString text = Version.GetHotTokens(slot);
        if (!text.startsWith(QLatin1Char(' ')))
            break;
        // The converted text is written back into the version, so later reads of this slot get the
        // Windows form.
        Version.SetHotTokens(slot, DBTextOpt::ConvertToWindowsToken(text, IsNoteTypeVersion()));
    }
    // Word codes are the place in the word index plus 256: with 1000 words they run from 257 to
    // 1256.
    const int last = XrefNdx.IndexSize + 256;
    for (int code = 257; code <= last; ++code) {
        FirstNormalToken = code;
        if (!ReadWordFromTokensFile(code).startsWith(QLatin1Char(' ')))
            break;
    }
    LastNormalToken = last;
    // In a notes database the words that hold the 0x1B sign are cut off at the upper end: the
    // search goes down from the last word to the first one without it.
    if (Version.Flag(DBVersion::Offset::NotesDataBaseFlg))
        for (int code = last; code > FirstNormalToken; --code) {
            LastNormalToken = code;
            if (!ReadWordFromTokensFile(code).contains(QChar(0x1B)))
                break;
        }
}

namespace DB {

TDataBase *DatabaseCreate()
{
    return new TDataBase;
}

// Sets the caller's own pointer to null, so a second call with it deletes nothing.
void DatabaseClose(TDataBase *&database)
{
    delete database;
    database = nullptr;
}

void DatabaseCloseAll()
{
    while (!Databases().isEmpty()) {
        // The pointer is copied out first. DatabaseClose sets its argument to null after the
        // destructor has shortened the list, and with the list's own element as argument it would
        // write into a place that is gone. The destructor's removal is also what ends this loop.
        TDataBase *last = Databases().last();
        DatabaseClose(last);
    }
}

// Reports each database still open, then closes it, so the list is empty afterwards. The result is
// true if there was at least one.
bool DBMemoryLeakCheck()
{
    bool found = false;
    while (!Databases().isEmpty()) {
        TDataBase *last = Databases().last();
        Debug::ShowSystemError(QStringLiteral("DB object not freed: ") + last->ToString());
        DatabaseClose(last);
        found = true;
    }
    return found;
}

int DatabaseCount()
{
    return int(Databases().size());
}

void Initialize()
{
    TRoutine trace("DB.initialize");
    DBVersionStaticData::Initialize();
}

void Finalize()
{
    TRoutine trace("DB.Finalize");
    // Runs while IOLib is still up, since it logs and destroys databases.
    DBMemoryLeakCheck();
    IOLib::Finialization();
}

} // namespace DB

namespace DBSearch {

// Gives -1 for a text that is no plain number. Nine digits at most keep the value below
// 2147483647, so toInt cannot overflow.
int ToStrongsNumber(const QString &text)
{
    // Digits only: no sign, no blanks.
    if (text.isEmpty() || text.size() > 9)
        return -1;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return text.toInt();
}

// Greek numbering has known gaps, 2717 and 3203 to 3302, which are refused here. The upper limit
// for Hebrew, 8853, is also the one by which Expand tells Strong's codes from damaged ones.
bool ValidateStrongsNumber(int number, bool hebrew)
{
    if (number < 0)
        return false;
    if (hebrew)
        return number <= 8853;
    return number != 2717 && (number < 3203 || number > 3302) && number <= 5999;
}

// A leading zero marks a Hebrew number: "430" is Greek and "0430" is Hebrew.
bool IsValidStrongsGreekNumber(const QString &text)
{
    const int number = ToStrongsNumber(text);
    return number >= 0 && !text.startsWith(QLatin1Char('0')) && ValidateStrongsNumber(number, false);
}

// Greek numbers end at 5999, so from 6000 on a number is taken as Hebrew without its zero: "7225"
// passes, "430" does not.
bool IsValidStrongsHebrewNumber(const QString &text)
{
    const int number = ToStrongsNumber(text);
    return number >= 0 && (text.startsWith(QLatin1Char('0')) || number >= 6000) && ValidateStrongsNumber(number, true);
}

bool ValidateStrongsNumber(const QString &text)
{
    return IsValidStrongsGreekNumber(text) || IsValidStrongsHebrewNumber(text);
}

// Here the verse decides between the two numberings: verses before the first one of the New
// Testament have Hebrew numbers.
bool ValidateStrongsNumber(const TDataBase &database, int number, int n)
{
    if (!database.Version.Flag(DBVersion::Offset::StrongsNumbersFlg))
        return false;
    return ValidateStrongsNumber(number, n < database.Version.FirstNTVerseBase());
}

} // namespace DBSearch

// The version record comes first, since its flags say which files follow and how they are read.
// False means that the module cannot be used; Damage then holds the cause if a file is missing or
// the text is too short for its index.
bool TDataBase::Open(const QString &path)
{
    TRoutine trace("DB.DatabaseOpen");
    Path = Common::PathAddDelimiter(IOLib::ProcessCaseSensitiveFileNames(Common::PathUnMake(path)));
    Damage.clear();
    if (!Version.Open(Path))
        return false;
    // Forgets the note kept from a module opened before. GetTextForNote turns -1 into 0 ahead of
    // its comparison, so -1 would not do as well as a sign for "nothing kept".
    previousNoteNmbr_ = -2;
    LoadIndexMap();
    // A text note set is complete at this point; it has no word or verse files to load.
    if (!Version.IsModuleBinary())
        return true;
    if (!ReadWhole(FileIn(Path, "Text.Dat"), Text, Damage) || !ReadWhole(FileIn(Path, "Tokens.Dat"), Tokens, Damage) ||
        !ReadWhole(FileIn(Path, "Xref.Dat"), Xref, Damage))
        return false;
    if (!TextNdx.Open(FileIn(Path, "TextNdx.Dat")) || !XrefNdx.Open(FileIn(Path, "XrefNdx.Dat")))
        return false;
    // A text file cut short (or another module's) would fail at every verse
    // past its end: it is refused here, once, with what its index expects.
    const QString past = TextNdx.PrimaryEntriesPast(Text.size());
    if (!past.isEmpty()) {
        Damage = QStringLiteral("Damaged file ") + FileIn(Path, "Text.Dat") + QStringLiteral(": ") + past;
        Debug::AppendLogLine(Damage, true);
        return false;
    }
    // This file and the next are optional. Without the first, GetVersesForStrongsNumber reports an
    // error; without the second, ReadToken takes its words from the word file.
    if (IOLib::FileExists(FileIn(Path, "XrefNdxs.Dat")))
        XrefNdxs.Open(FileIn(Path, "XrefNdxs.Dat"));
    if (IOLib::FileExists(FileIn(Path, "TextOpt.Dat")))
        TextOpt.LoadCache(FileIn(Path, "TextOpt.Dat"));
    // ReadToken compares the code alone with the last one it read, so without this it could return
    // a word of the previous module.
    tokenIndex_ = -1;
    searchKeys_.clear();
    storedWords_.clear();
    // The selection starts as the whole text, so that the occurrence lists are not cut until a
    // caller narrows it.
    FSelectLowVerseRange = 1;
    FSelectHighVerseRange = Version.TotalVerses();
    // Comes last because it reads words through the index and the word file loaded above.
    SetLimitsForNormalTokens();
    return true;
}

// "Index.Dat" in the module or its control folder; a text note set that Kyv
// keeps for itself has the same map as its abbreviation + ".Map" beside its
// folders.
void TDataBase::LoadIndexMap()
{
    // The first candidate that exists is used. With none the map stays empty, which is no error.
    IndexMap.clear();
    const QString bare = Common::PathUnMake(Path);
    QStringList candidates = {FileIn(Path, "Index.Dat"), FileIn(Version.ControlDBPath, "Index.Dat")};
    if (!Version.IsModuleBinary())
        candidates << IOLib::ProcessCaseSensitiveFileNames(bare + QStringLiteral(".Map"));
    for (const QString &file : std::as_const(candidates))
        if (IOLib::FileExists(file)) {
            IOLib::ReadFileIntoMemory(file, IndexMap);
            return;
        }
}

namespace {

// The blank that the compiled text keeps at each line of a note: after the
// record mark that opens the text or after a line end, and the one the
// verse builder puts before each line end.
void DropNoteLineBlanks(QString &text)
{
    QString out;
    out.reserve(text.size());
    QChar previous;
    for (const QChar c : std::as_const(text)) {
        // Looks at the character before in the input, not in the result, so of two blanks at the
        // start of a line the first goes and the second stays.
        const bool lineStart = previous == QChar(FC::Version) || previous == QChar(FC::NewLine);
        previous = c;
        if (c == QLatin1Char(' ') && lineStart)
            continue;
        if (c == QChar(FC::NewLine) && out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        out += c;
    }
    text = out;
}

} // namespace

// The text comes from one of three places: a file named by the fast index, the compiled verse, or
// the files of a text note set. The last answer is kept for a repeated call.
QString TDataBase::GetTextForNote(int n)
{
    TRoutine trace("DBRead.GetTextForNote");
    if (n == -1)
        n = 0;
    // The kept text is found by its number alone, so a note file that has changed in the meantime
    // is not noticed here.
    if (n == previousNoteNmbr_)
        return previousNoteText_;
    QString text;
    const QString fast = DBNote::GetFastIndexPath(*this, n);
    if (!fast.isEmpty()) {
        IOLib::LoadFromFile(fast, text);
        text = DBNote::ConvertFileToNote(text);
    } else if (Version.IsModuleBinary()) {
        // A number outside the module gives an empty text and does not reach GetVerseText, which
        // would report damage for a place past the end.
        if (IsValidVerseNumber(n))
            text = GetVerseText(n);
        // A compiled note keeps the blank of each line of a note file; the
        // text set's reader drops it, and so does this one: an entry reads
        // the same in both forms.
        if (Version.Flag(DBVersion::Offset::NotesDataBaseFlg))
            DropNoteLineBlanks(text);
    } else {
        const DBVersionText::TNoteType type = DBVersionText::ModuleCodeToNoteType(Version.ModuleCode());
        text = DBNote::GetTextForTextNote(*this, n, type);
        const bool lined = type == DBVersionText::ntGRK || type == DBVersionText::ntHEB ||
                           type == DBVersionText::ntTPC || type == DBVersionText::ntNTS;
        // These four kinds of notes end in a line end. An empty note stays empty, so callers can
        // still tell that there is none.
        if (lined && !text.isEmpty() && !text.endsWith(QChar(FC::NewLine)))
            text += QChar(FC::NewLine);
    }
    // Kept only when the text is complete. If GetVerseText throws, the number and text of the
    // earlier note still belong together.
    previousNoteNmbr_ = n;
    previousNoteText_ = text;
    return text;
}

// True when the view settings differ from those this database reads with, and the module holds the
// data concerned. A switch for footnotes does not matter to a module without them.
bool TDataBase::TestDBAttributes() const
{
    if (!IsNoteTypeVersion())
        return false;
    const DBGlobal::TDBGlobalData &view = DBGlobal::GlobalData();
    using namespace DBVersion::Offset;
    return (view.ViewAlternateReadings != FIncludeAlternateReadings && Version.Flag(AlternateReadingsFlg)) ||
           (view.ViewStrongsNumbers != FIncludeStrongsNumbers && Version.Flag(StrongsNumbersFlg)) ||
           (view.ViewFootnotes != FIncludeFootnotes && Version.Flag(FootNotesFlg));
}

// True for the codes that ModuleCodeToNoteType calls ntVSN. ReadVerseCodes and IsValidVerseNumber
// depend on it, because these modules number their entries from 1.
bool TDataBase::IsNoteTypeVersion() const
{
    const int code = Version.ModuleCode();
    return code == 0 || code == 1 || code == 11 || code == 14;
}

// Turns the bytes of one entry into codes. With the medium flag alone each code has two bytes;
// otherwise a byte below 128 is a code by itself, and a higher one starts a code of three bytes in
// a large database or two in others. The large flag wins if both are set.
void TDataBase::Expand(const QByteArray &bytes, int entry, QList<qint32> &vector)
{
    // At most one code per byte: the codes go straight into the vector's
    // storage (its room kept from the verse before), which is cut to the
    // codes found at the end.
    vector.resize(bytes.size() + 1);
    qint32 *codes = vector.data();
    qsizetype found = 0;
    const auto *b = reinterpret_cast<const quint8 *>(bytes.constData());
    const qsizetype size = bytes.size();
    const bool large = Version.Flag(DBVersion::Offset::LargeDatabaseFlg);
    const bool medium = Version.Flag(DBVersion::Offset::MediumDataBaseFlg);
    const qint64 highestWord = qint64(XrefNdx.IndexSize) + 256;
    const bool hasStrongs = Version.Flag(DBVersion::Offset::StrongsNumbersFlg);
    const qint64 strongsBase = Version.StrongsBase();
    // TextDamaged throws, and the reads after each call of this rely on that: they would otherwise
    // go past the end of the entry.
    auto cutOff = [&](qsizetype at) {
        TextDamaged(QStringLiteral("a code is cut off at the end of entry ") + QString::number(entry) +
                    QStringLiteral(" (byte ") + QString::number(at) + QStringLiteral(")"));
    };
    for (qsizetype i = 0; i < size;) {
        qint64 token;
        if (medium && !large) {
            if (i + 2 > size)
                cutOff(i);
            // Low byte first: 34 and 1 give 34 + 256 = 290.
            token = b[i] | b[i + 1] << 8;
            i += 2;
        } else if (b[i] < 128) {
            token = b[i++];
        } else if (large) {
            if (i + 3 > size)
                cutOff(i);
            // The first byte gives 7 bits, the others 8 each: 133, 2, 1 give 5 + 256 + 32768 =
            // 33029.
            token = (b[i] & 127) + b[i + 1] * 128 + qint64(b[i + 2]) * 32768;
            i += 3;
        } else {
            if (i + 2 > size)
                cutOff(i);
            // 133 and 2 give 5 + 256 = 261, the fifth word of the index. Two bytes reach 32767 at
            // most, hence the third byte in large databases.
            token = (b[i] & 127) + b[i + 1] * 128;
            i += 2;
        }
        // Strong's numbers are stored as codes above a base of their own, so they may lie beyond
        // the last word without being damage.
        const bool strongs = hasStrongs && token >= strongsBase && token - strongsBase <= 8853;
        if (token > highestWord && !strongs) {
            // The codes found so far get their count before the exception leaves, so the list has
            // a count that fits its contents.
            codes[0] = qint32(found);
            TextDamaged(QStringLiteral("entry ") + QString::number(entry) + QStringLiteral(" holds code ") +
                        QString::number(token) + QStringLiteral(", beyond its ") + QString::number(highestWord - 256) +
                        QStringLiteral(" words"));
        }
        codes[++found] = qint32(token);
    }
    vector.resize(found + 1);
    vector[0] = qint32(found);
}

// Takes out the codes that the reader does not want to see. Each rule overwrites them with 3, and
// a single pass at the end closes the gaps, so the positions stay fixed while the rules run. A 3
// that was there before goes too; ReadToken has no text for it anyway.
void TDataBase::PurgeText(QList<qint32> &vector) const
{
    bool marked = false;
    auto mark = [&](qsizetype i) {
        vector[i] = 3;
        marked = true;
    };
    const int count = vector.at(0);
    if (Version.Flag(DBVersion::Offset::StrongsNumbersFlg) && !FIncludeStrongsNumbers)
        for (int i = 1; i <= count; ++i)
            if (std::abs(vector.at(i)) >= Version.StrongsBase())
                mark(i);
    // Code 0 opens and closes a footnote. For 300 0 410 0 301 the result is 300 301 with footnotes
    // off and 300 410 301 with them on, where just the marks go. An opening mark without its
    // partner takes the rest of the verse with it when footnotes are off.
    if (Version.Flag(DBVersion::Offset::FootNotesFlg)) {
        bool inside = false;
        for (int i = 1; i <= count; ++i) {
            const bool delimiter = vector.at(i) == 0;
            if (!FIncludeFootnotes && (inside || delimiter))
                mark(i);
            else if (FIncludeFootnotes && delimiter)
                mark(i);
            if (delimiter)
                inside = !inside;
        }
    }
    // Code 4 stands three times around a pair of readings: 4 A 4 B 4. After the second mark the
    // counter is 2 and codes are dropped; the third sets it back to 0. So A stays, B goes, and the
    // next pair starts afresh.
    if (Version.Flag(DBVersion::Offset::AlternateReadingsFlg) && !FIncludeAlternateReadings) {
        int counter = 0;
        for (int i = 1; i <= count; ++i) {
            if (vector.at(i) == 4) {
                mark(i);
                counter = counter >= 3 ? 0 : counter + 1;
                if (counter == 3)
                    counter = 0;
            } else if (counter == 2) {
                mark(i);
            }
        }
    }
    // Notes keep their end-of-record mark. A negative index means that the module has none.
    if (!Version.Flag(DBVersion::Offset::NotesDataBaseFlg) && Version.EndOfRecordMarkIndex >= 0)
        for (int i = 1; i <= count; ++i)
            if (vector.at(i) == Version.EndOfRecordMarkIndex)
                mark(i);
    // Most of the work is saved here when no rule has applied: the list is already right.
    if (!marked)
        return;
    qsizetype kept = 1;
    // kept cannot overtake i, so no entry is overwritten before it has been read.
    for (int i = 1; i <= count; ++i)
        if (vector.at(i) != 3)
            vector[kept++] = vector.at(i);
    vector.resize(kept);
    vector[0] = qint32(kept - 1);
}

// Writes the cause to the log and throws, so it does not return. Expand and ReadVerseCodes use it
// as the end of their work on a verse.
void TDataBase::TextDamaged(const QString &cause) const
{
    const QString text = QStringLiteral("Damaged file ") + FileIn(Path, "Text.Dat") + QStringLiteral(": ") + cause;
    Debug::AppendLogLine(text, true);
    throw TModuleDamaged(FDBModuleAbr.isEmpty() ? Version.ModuleAbr() : FDBModuleAbr, text);
}

// Gives the caller a list of its own. GetVerseText reads into a member instead and so saves a new
// list for each verse.
QList<qint32> TDataBase::GetBinaryTextVectorForVerse(int n)
{
    QList<qint32> vector;
    ReadVerseCodes(n, vector);
    return vector;
}

void TDataBase::ReadVerseCodes(int n, QList<qint32> &vector)
{
    static const QString routine = QStringLiteral("DBRead.GetBinaryTextVectorForVerse");
    TRoutine trace(routine);
    // Bible texts and modules of code 6 count their entries from 1, so verse and entry agree. The
    // others start with verse 0, which is entry 1.
    const int entry = IsNoteTypeVersion() || Version.ModuleCode() == 6 ? n : n + 1;
    int length = 0;
    const qint64 offset = TextNdx.IndexOffsetPrimary(entry, length);
    // The check stands before the bytes are used, because the next step looks straight into the
    // loaded file and makes no copy that could be limited.
    if (offset < 0 || length < 0 || offset + length > Text.size())
        TextDamaged(QStringLiteral("verse ") + QString::number(n) + QStringLiteral(" lies past the end of the file"));
    // The run is read where it lies in the loaded file, not copied.
    Expand(QByteArray::fromRawData(Text.constData() + offset, length), entry, vector);
    PurgeText(vector);
}

// Words are stored in groups. The index gives the record of the group and, in k, the place of the
// word within it. A record is a start position of three bytes followed by one byte for each word.
QString TDataBase::ReadWordFromTokensFile(int word)
{
    const bool unicode = Version.GetUnicodeTokens();
    const int w = word - 256;
    int k = 0;
    const qint64 record = XrefNdx.IndexOffset(w, k);
    const QByteArray &index = XrefNdx.DBIndexPtr();
    const QString overflow = unicode ? QStringLiteral("DBRead.ReadUnicodeTokenFromTokensFile Token Overflow")
                                     : QStringLiteral("DBRead.ReadAsciiTokenFromTokensFile Token Overflow");
    // The record needs its three bytes of position and the k + 1 length bytes up to the word
    // wanted, all inside the index.
    if (w < 1 || w > XrefNdx.IndexSize || record + 3 + k + 1 > index.size())
        Debug::ShowRuntimeError(QStringLiteral("DBRead: word ") + QString::number(word) +
                                    QStringLiteral(" lies outside ") + XrefNdx.DatabasePath,
                                Version.ModuleAbr());
    qint64 position = Common::ToInt24(index, int(record));
    // Each entry keeps P characters of the word before it and adds Q of its
    // own (P + Q at most 32), so the word is rebuilt in a small plain buffer.
    char16_t work[32];
    int length = 0;
    const int width = unicode ? 2 : 1;
    const auto *tokens = reinterpret_cast<const quint8 *>(Tokens.constData());
    // A word leans on the one before it, so the group is rebuilt from its first word up to the one
    // wanted.
    for (int j = 0; j <= k; ++j) {
        const quint8 code = quint8(index.at(record + 3 + j));
        // The upper three bits are P and the lower five Q. After "horse" the byte 67 = 2 * 32 + 3
        // keeps "ho" and adds three letters, "use", for "house". Both at their highest make 38,
        // more than the buffer holds, hence the next check.
        const int p = code >> 5, q = code & 31;
        // Where a word starts and how long it is both come from the index: a
        // word that does not fit is the index's fault, not the word file's.
        if (p + q > 32)
            Debug::ShowRuntimeError(overflow + QStringLiteral(": damaged ") + XrefNdx.DatabasePath,
                                    Version.ModuleAbr());
        if (position + qint64(q) * width > Tokens.size())
            Debug::ShowRuntimeError(QStringLiteral("DBRead: damaged ") + XrefNdx.DatabasePath +
                                        QStringLiteral(": word ") + QString::number(word) +
                                        QStringLiteral(" runs past the end of ") + Path + QStringLiteral("Tokens.Dat"),
                                    Version.ModuleAbr());
        // P may not exceed the length of the word before it, or the result would take in
        // characters that this word never set.
        length = std::min(length, p);
        for (int c = 0; c < q; ++c) {
            const quint8 lo = tokens[position];
            // Unicode words have the low byte first. A byte of an older word is taken over
            // unchanged and translated later, in ReadToken.
            work[length++] = unicode ? char16_t(lo | tokens[position + 1] << 8) : char16_t(lo);
            position += width;
        }
    }
    return QString(reinterpret_cast<const QChar *>(work), length);
}

// The verse number chooses the form: New Testament "<25>", Old Testament "<0430>" with the zero by
// which IsValidStrongsHebrewNumber knows it. Numbers from 5625 or 8675 on are put in round
// brackets. The mark on both sides lets the display find them.
QString TDataBase::FormatStrongsNumber(int s, int n) const
{
    const QString mark{QChar(FC::StrongsNumbers)};
    if (n >= Version.FirstNTVerseBase() && s < 5625)
        return mark + QStringLiteral("<") + QString::number(s) + QStringLiteral(">") + mark;
    if (n < Version.FirstNTVerseBase() && s < 8675)
        return mark + QStringLiteral("<0") + QString::number(s) + QStringLiteral(">") + mark;
    return mark + QStringLiteral("(") + QString::number(s) + QStringLiteral(")") + mark;
}

// Makes the first letter small, except where capitals carry meaning: in a case-sensitive module,
// for "GOD" and "LORD" unless the module's flag lifts this, and for words that start with a format
// code and not a letter.
QString TDataBase::SetTokenCase(const QString &text) const
{
    if (text.isEmpty() || Version.Flag(DBVersion::Offset::CaseSensitiveSearchesFlg))
        return text;
    if (!Version.Flag(DBVersion::Offset::LordGodFlg) &&
        (text == QLatin1String("GOD") || text == QLatin1String("LORD")))
        return text;
    const QChar first = text.at(0);
    if (first.unicode() == 0xFF || first.unicode() == 0x7F || Global::IsFormatCode(first))
        return text;
    QString out = text;
    out[0] = first.toLower();
    return out;
}

// The range of the code tells its source: Strong's numbers from their base on, words from 128 on,
// the version's own hot tokens from 5 to 127. Codes below 5 are marks for other steps and give an
// empty text.
QString TDataBase::ReadToken(int token, int n)
{
    if (token == tokenIndex_)
        return previousToken_;
    tokenIndex_ = token;
    bool lowerFirst = false;
    QString text;
    if (Version.Flag(DBVersion::Offset::StrongsNumbersFlg) && token >= Version.StrongsBase()) {
        text = FormatStrongsNumber(token - Version.StrongsBase(), n);
    } else if (token >= 128) {
        // The cache of words is asked first, and the word file is used only when it has no entry.
        // Text that was not compiled as Unicode is translated on both ways.
        if (TextOpt.LookupTokenIdInTextOptCache(token, lowerFirst, text)) {
            if (!Version.IsUnicodeCompiled())
                text = DBVersion::TranslateLegacyTokens(text);
        } else {
            text = ReadWordFromTokensFile(token);
            if (!Version.GetUnicodeTokens() && !Version.IsUnicodeCompiled())
                text = DBVersion::TranslateLegacyTokens(text);
        }
        if (!text.isEmpty() && text.at(0) == QLatin1Char(' '))
            text = DBTextOpt::ConvertToWindowsToken(text, IsNoteTypeVersion());
    } else if (token >= 5) {
        // A hot token not marked as keeping its case gets a small first letter below; the capital
        // returns through codes 1 and 2 in BuildToken.
        lowerFirst = !Version.GetHotTokensCase(token);
        text = Version.GetHotTokens(token);
    }
    if (lowerFirst)
        text = SetTokenCase(text);
    previousToken_ = text;
    return text;
}

// Removes the signs that steer the display but are no text. If "!!" stands at the third place, the
// first four characters go ("ab!!cd" gives "cd"); after that one further "!!" goes wherever it
// stands.
QString TDataBase::PrepareToken(const QString &text, bool &trailingBlank) const
{
    QString t = text;
    if (t.size() >= 4 && t.mid(2, 2) == QLatin1String("!!"))
        t.remove(0, 4);
    if (t == QStringLiteral(" +") + QChar(0x1B))
        t = QString(QChar(0x1B));
    const qsizetype escape = t.indexOf(QLatin1String("!!"));
    if (escape >= 0)
        t.remove(escape, 2);
    // The search starts at the second character, so a 0x1C at the very front does not count. One
    // found later becomes a blank, and BuildToken learns of it through trailingBlank.
    const qsizetype blank = t.indexOf(QChar(0x1C), 1);
    trailingBlank = blank >= 1;
    if (trailingBlank)
        t[blank] = QLatin1Char(' ');
    return t;
}

namespace {

// A word of letters and digits only (the most common word): the typographic
// conversion and the markup codes leave it as it is.
bool IsPlainWord(std::u16string_view word)
{
    // The range from 0xC0 to 0x1FFF takes in accented Latin, Greek, Hebrew and many other letters.
    // It stops before 0x2000, where the typographic dashes and quotation marks begin. An empty
    // word counts as plain.
    for (const char16_t u : word) {
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           (u >= 0xC0 && u < 0x2000);
        if (!plain)
            return false;
    }
    return true;
}

// The view owns nothing: the text has to live, unchanged, for as long as the view is used.
std::u16string_view ViewOf(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.constData()), size_t(text.size())};
}

QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

bool IsPlainWord(const QString &word) { return IsPlainWord(ViewOf(word)); }

// A word of letters and digits with closing punctuation (",", ".", ";",
// ":", "?", "!", "(" and ")", but no "..."): the finishing leaves it as it is
// too. None of these characters starts a typographic replacement except the
// three full stops, none is changed on its own and none begins a markup
// code, so the word needs no look-up in the finished words.
bool FinishingLeavesAsIs(std::u16string_view word)
{
    int stops = 0;
    for (const char16_t u : word) {
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           (u >= 0xC0 && u < 0x2000);
        stops = u == '.' ? stops + 1 : 0;
        if (stops == 3)
            return false;
        if (!plain && u != ',' && u != '.' && u != ';' && u != ':' && u != '?' && u != '!' && u != '(' && u != ')')
            return false;
    }
    return true;
}

const QString &RecordSeparatorToken()
{
    static const QString token = QStringLiteral(" +") + QChar(0x1E);
    return token;
}

} // namespace

// The quick way to a word already prepared. It relies on strongsFlag_ and strongsBase_, which
// GetTextForVerseFromBinaryVector sets. The reference is good only until the next call: a new word
// may enlarge the table, and a Strong's number overwrites the single entry kept for them.
const TDataBase::TPreparedToken &TDataBase::PreparedToken(int token, int n)
{
    if (!(strongsFlag_ && token >= strongsBase_) && token < prepared_.size()) {
        const TPreparedToken &known = prepared_.data()[token];
        if (known.ready)
            return known;
    }
    return PrepareNewToken(token, n);
}

const TDataBase::TPreparedToken &TDataBase::PrepareNewToken(int token, int n)
{
    TPreparedToken *entry;
    if (strongsFlag_ && token >= strongsBase_) {
        // The text of a Strong's number depends on the verse, so it has an entry that is not
        // marked ready and is made anew each time.
        entry = &preparedStrongs_;
    } else {
        if (token < prepared_.size() && prepared_.at(token).ready)
            return prepared_.at(token);
        // Grows at once to the last normal word, so that the table is not moved again and again as
        // higher codes appear.
        if (token >= prepared_.size())
            prepared_.resize(std::max<qsizetype>(token + 1, LastNormalToken + 1));
        entry = &prepared_[token];
    }
    entry->decoded = ReadToken(token, n);
    entry->text = PrepareToken(entry->decoded, entry->trailingBlank);
    entry->rest.clear();
    if (entry->text.startsWith(QLatin1Char(' '))) {
        // Leaves off the blank and the class sign that open a punctuation token: " +," gives ",".
        // This is the part that BuildToken joins to a word.
        entry->rest = entry->text.mid(2);
        entry->rest.replace(QChar(0x1B), QLatin1Char(' '));
    }
    const bool notes = Version.Flag(DBVersion::Offset::NotesDataBaseFlg);
    entry->plain = IsPlainWord(entry->text);
    // Marks the words that need BuildToken's longer way even without a capital or a search hit.
    entry->needsWork = entry->text.startsWith(QChar(0x1B)) || (!notes && entry->text.contains(QLatin1Char('#')));
    entry->ready = entry != &preparedStrongs_;
    return *entry;
}

// A module whose words the compiler kept in Unicode has its punctuation where
// its text put it; only extended-ANSI text needs the sequence table's moves.
Unicode::TSequenceRows TDataBase::SequenceRows() const
{
    return Version.GetUnicodeTokens() || Version.IsUnicodeCompiled() ? Unicode::TSequenceRows::AnsiOnlyLeftOut
                                                                     : Unicode::TSequenceRows::All;
}

// Gives the word its typographic form and remembers it. The view returned points to the argument
// or to the store, so the caller has to use it before it changes the word's buffer.
std::u16string_view TDataBase::FinishWord(std::u16string_view word)
{
    if (FinishingLeavesAsIs(word))
        return word;
    const auto known = finishedWords_.find(word);
    if (known != finishedWords_.end())
        return known->second;
    const QString finished =
        DBTextOpt::BTFormatCodes(Unicode::ConvertCompiledTokenToUnicode(ToQString(word), SequenceRows()));
    // The map's nodes stay where they are: the view stays good while the map grows.
    return finishedWords_.emplace(std::u16string(word), std::u16string(ViewOf(finished))).first->second;
}

// Puts together one displayed word, with its punctuation, from the codes at start, and returns the
// position of the first code it did not use. A token with a leading blank is punctuation, and its
// second character gives the class: "-" opens a word, "+" joins, a blank closes. So "well",
// hyphen, "known", comma become "well-known,", and the next ordinary word ends the run.
int TDataBase::BuildToken(const QList<qint32> &vector, int start, std::u16string &word, int n)
{
    word.clear();
    wordPlain_ = true;
    bool capitalNext = false, capitalsNext = false, haveWord = false, breakNext = false, separatorSeen = false;
    bool trailingBlank = false;
    const int count = vector.at(0);
    const bool notes = Version.Flag(DBVersion::Offset::NotesDataBaseFlg);
    static const QString glue = QStringLiteral("-':") + QChar(0x1E);
    static const QString glueOrNewLine = glue + QChar(FC::NewLine);
    // Used when the codes run out before a word boundary: one past the last code, which ends the
    // caller's loop.
    int next = count + 1;
    for (int i = start; i <= count; ++i) {
        // A negative code is a search hit: the same word, but to be shown highlighted.
        const int t = std::abs(vector.at(i));
        const bool hit = vector.at(i) < 0;
        // Codes 1 and 2 ask for a capital first letter or for all capitals in the word that
        // follows. After a finished word they already belong to the next one, so the run ends
        // before them.
        if (t == 1 || t == 2) {
            if (haveWord || breakNext)
                return i;
            (t == 1 ? capitalNext : capitalsNext) = true;
            continue;
        }
        const bool previousTrailingBlank = trailingBlank;
        const TPreparedToken &token = PreparedToken(t, n);
        trailingBlank = token.trailingBlank;
        if (token.text.isEmpty())
            continue;
        if (token.text.at(0) == QLatin1Char(' ')) {
            wordPlain_ = false;
            const QString &text = token.text;
            // What has been collected is converted before punctuation is joined to it. A plain
            // word would come out unchanged and is left alone.
            if (!IsPlainWord(word))
                word = ViewOf(Unicode::ConvertCompiledTokenToUnicode(ToQString(word), SequenceRows()));
            const QChar c2 = text.size() > 1 ? text.at(1) : QChar();
            const QChar c3 = text.size() > 2 ? text.at(2) : QChar();
            const QChar mapped = DBTextOpt::MapAnsiToAsciiForSwitchStatement(c3);
            // An opening token ("(" and the like) starts the next word.
            if (c2 == QLatin1Char('-') && haveWord)
                return i;
            // In notes joining punctuation starts a word of its own, unless it is one of the glue
            // signs, a record separator came before it, or the token before it ended in a blank.
            if (notes && c2 == QLatin1Char('+')) {
                if (c3.unicode() == 0x14)
                    continue;
                if (!word.empty()) {
                    if (separatorSeen)
                        breakNext = false;
                    else if (!glue.contains(mapped)) {
                        if (previousTrailingBlank)
                            breakNext = false;
                        else
                            return i;
                    }
                }
            }
            bool blankClass = c2 == QLatin1Char(' ');
            // The record separator adds no text of its own. It only makes the token after it join
            // on without a blank.
            if (c3.unicode() == 0x1E) {
                separatorSeen = true;
            } else {
                word += ViewOf(token.rest);
                if (separatorSeen) {
                    // A piece joined on ends the word, but for the piece that
                    // opens the next word ("house.”Then", "man—“Scoffer"),
                    // which that word follows without a blank.
                    separatorSeen = false;
                    if (word.find(u"\\@") == std::u16string::npos && c2 != QLatin1Char('-'))
                        blankClass = true;
                } else if (!word.empty() && word[0] == u' ') {
                    breakNext = false;
                }
            }
            if (blankClass) {
                // Closing punctuation ends the word unless a record separator follows.
                if (i == count)
                    return count + 1;
                // The token after this one is looked at before the word is closed. The call may
                // move the table of prepared words, so token and text must not be used after it.
                if (PreparedToken(std::abs(vector.at(i + 1)), n).decoded != RecordSeparatorToken())
                    return i + 1;
            } else if (c2 == QLatin1Char('+')) {
                // Joining punctuation: a hyphen joins the next word, a comma ends this one.
                if (!glueOrNewLine.contains(mapped))
                    breakNext = true;
                // With haveWord cleared, the next ordinary word may join on, unless breakNext has
                // been set.
                haveWord = false;
            }
            continue;
        }
        separatorSeen = false;
        if (haveWord || breakNext)
            return i;
        haveWord = true;
        // Tokens that need no change skip the copy and all the tests below.
        if (!capitalNext && !capitalsNext && !hit && !token.needsWork) {
            // The common word: its prepared text as it is.
            wordPlain_ = wordPlain_ && token.plain;
            word += ViewOf(token.text);
            continue;
        }
        wordPlain_ = false;
        QString text = token.text;
        if (capitalNext) {
            capitalNext = false;
            if (!Global::IsFormatCode(text.at(0)))
                text[0] = text.at(0).toUpper();
        }
        if (capitalsNext) {
            capitalsNext = false;
            text = DBFontsMap::ToLocalUpper(text);
        }
        // Outside notes a "#" before a digit or another "#" is dropped, and the letter that
        // follows gets a capital: "#1sa" becomes "1sa" and then "1Sa".
        if (!notes) {
            const qsizetype hash = text.indexOf(QLatin1Char('#'));
            if (hash >= 0) {
                if (hash + 1 < text.size() && Common::IsDigit(text.at(hash + 1)))
                    text.remove(hash, 1);
                else if (hash + 1 < text.size() && text.at(hash + 1) == QLatin1Char('#'))
                    text.remove(hash, 1);
                if (text.size() > 2) {
                    qsizetype up = hash < text.size() && Common::IsDigit(text.at(hash)) ? hash + 1 : hash;
                    if (up < text.size() && !Global::IsFormatCode(text.at(up)))
                        text[up] = text.at(up).toUpper();
                }
            }
        }
        // The 0x1B sign and the character after it turn into two blanks.
        if (!text.isEmpty() && text.at(0).unicode() == 0x1B) {
            text[0] = QLatin1Char(' ');
            if (text.size() > 1)
                text[1] = QLatin1Char(' ');
        }
        // The highlight codes go on last. Put on earlier, they would be the first character, and
        // the capital would not reach the letter.
        if (hit)
            text = QChar(FC::KyvBoldUnderline) + text + QChar(FC::KyvBoldUnderline);
        word += ViewOf(text);
    }
    return next;
}

// Puts the words of a verse in a row between two version marks. The verse number n is needed for
// Strong's numbers, whose form differs between the Testaments.
QString TDataBase::GetTextForVerseFromBinaryVector(const QList<qint32> &vector, int n)
{
    static const QString routine = QStringLiteral("DBRead.GetTextForVerseFromBinaryVector");
    TRoutine trace(routine);
    // Has to be set before the first BuildToken, since PreparedToken tests these two members.
    strongsFlag_ = Version.Flag(DBVersion::Offset::StrongsNumbersFlg);
    strongsBase_ = Version.StrongsBase();
    const bool reverse = Version.Flag(DBVersion::Offset::ReverseTextFlg);
    const int codePage = Version.CodePage();
    const bool converted = reverse || codePage == 4 || codePage == 5;
    // The verse and each word are put together in plain buffers kept from
    // one verse to the next: far cheaper per word than growing a QString.
    std::u16string &text = verseBuffer_;
    text.clear();
    text += char16_t(FC::Version);
    QStringList reversed;
    std::u16string &word = wordBuffer_;
    QString convertedWord;
    for (int i = 1; i <= vector.at(0);) {
        const int next = BuildToken(vector, i, word, n);
        // Moves on by at least one code, so the loop ends whatever BuildToken returns.
        i = std::max(next, i + 1);
        std::u16string_view finished;
        if (converted) {
            convertedWord = ToQString(word);
            // In a reversed text the letters of each word are turned round, and the braces change
            // places so that they still open and close. This comes before the Greek and Hebrew
            // conversion, which therefore sees the letters in their turned order.
            if (reverse) {
                convertedWord = Common::ReverseString(convertedWord);
                for (QChar &c : convertedWord)
                    c = c == QLatin1Char('{') ? QLatin1Char('}') : c == QLatin1Char('}') ? QLatin1Char('{') : c;
            }
            if (codePage == 4 && DBFontsMap::IsGreekWord(convertedWord))
                convertedWord = DBFontsMap::ConvertKyvGreekToUnicode(convertedWord);
            else if (codePage == 5 && DBFontsMap::IsHebrewWord(convertedWord))
                convertedWord = DBFontsMap::ConvertKyvHebrewToUnicode(convertedWord);
            // The view points into convertedWord, which is declared outside the loop and stays
            // unchanged until the view has been used.
            finished = FinishWord(ViewOf(convertedWord));
        } else {
            // Every finished word gets the typographic conversion, not only
            // one that punctuation follows, so a word reads the same wherever
            // it stands; a word made of plain words only is known to come out
            // as it is.
            finished = wordPlain_ ? std::u16string_view(word) : FinishWord(word);
        }
        // Words that come out empty and the two layout commands leave no blank behind. The test of
        // the first character spares the others two comparisons.
        if (finished.empty() || (finished[0] == u'\\' && (finished == u"\\page" || finished == u"\\break")))
            continue;
        // Reversed words go in front, but the module-font codes stay at the
        // two ends of the verse, where the painters look for them.
        if (reverse) {
            reversed.prepend(ToQString(finished));
        } else {
            text += u' ';
            text += finished;
        }
    }
    for (const QString &w : std::as_const(reversed)) {
        text += ViewOf(w);
        text += u' ';
    }
    // An empty verse gets a non-breaking blank, so that something stands between the two marks.
    if (vector.at(0) == 0)
        text += char16_t(0xA0);
    text += char16_t(FC::Version);
    // Done last, over the whole verse, so the sign is still 0x1F while the words are being built
    // and finished.
    std::replace(text.begin(), text.end(), char16_t(0x1F), u'*');
    return ToQString(text);
}

// Throws TModuleDamaged if the codes of the verse cannot be read. The range of n is not tested
// here; GetTextForNote does that with IsValidVerseNumber.
QString TDataBase::GetVerseText(int n)
{
    ReadVerseCodes(n, verseCodes_);
    return GetTextForVerseFromBinaryVector(verseCodes_, n);
}

bool TDataBase::IsValidVerseNumber(int n) const
{
    // The lower limit goes with the entry rule in ReadVerseCodes: where the entry is n + 1, verse
    // 0 exists.
    const int low = IsNoteTypeVersion() || Version.ModuleCode() == 6 ? 1 : 0;
    return n >= low && n <= Version.TotalVerses();
}

// Books count from 0, chapters and verses from 1; -1 means that there is no such place. With the
// King James tables Exodus 2:3 is book 1: it starts at verse 1534, chapter 1 adds 22, and 3 - 1
// more gives 1558.
int TDataBase::BookChapterVerseToVerseNumber(int book, int chapter, int verse, bool singleChapterRule) const
{
    if (!Version.IsValidBook(book))
        return -1;
    const int c0 = Version.GetBookChapterIndex(book);
    int v = Version.GetBookIndex(book);
    const int chapters = Version.GetBookChapterIndex(book + 1) - c0;
    // For a book of one chapter "Jude 5" means verse 5. The number read as the chapter becomes the
    // verse, and the verse passed in is dropped.
    if (singleChapterRule && chapters == 1 && chapter >= 2) {
        verse = chapter;
        chapter = 1;
    }
    if (chapter < 1 || chapter > chapters)
        return -1;
    for (int c = c0; c <= c0 + chapter - 2; ++c)
        v += Version.GetVersesPerChapter(c);
    if (verse < 1 || verse > Version.GetVersesPerChapter(c0 + chapter - 1))
        return -1;
    return v + verse - 1;
}

// The way back from a verse number. For 1558 the book is Exodus, which starts at 1534, so v is 25;
// chapter 1 takes 22 and leaves verse 3 of chapter 2. On false all three results are -1.
bool TDataBase::VerseNumberToBookChapterVerse(int n, int &book, int &chapter, int &verse) const
{
    book = chapter = verse = -1;
    if (!Version.IsValidVerseNumber(n))
        return false;
    // Topics have no books or chapters: the number becomes the verse, and book and chapter stay -1
    // although the result is true.
    if (DBVersionText::ModuleCodeToNoteType(Version.ModuleCode()) == DBVersionText::ntTPC) {
        verse = n;
        return true;
    }
    int b = 0;
    // Finds the first book that starts after n; the one before it holds the verse. The index has
    // one entry past the last book, so the loop runs up to and including TotalBooks.
    for (int i = 0; i <= Version.TotalBooks(); ++i)
        if (Version.GetBookIndex(i) > n) {
            b = i;
            break;
        }
    book = b - 1;
    int v = n - Version.GetBookIndex(book) + 1;
    chapter = Version.ModuleCode() == 5 ? 0 : 1;
    bool found = false;
    for (int c = Version.GetBookChapterIndex(book); c <= Version.TotalChapters(); ++c) {
        const int inChapter = Version.GetVersesPerChapter(c);
        if (inChapter >= v) {
            found = true;
            break;
        }
        v -= inChapter;
        ++chapter;
    }
    // When the chapters run out before the verses, the answer is the last verse of the last
    // chapter.
    if (!found) {
        chapter = Version.GetBookChapterIndex(Version.TotalBooks()) - Version.GetBookChapterIndex(Version.TotalBooks() - 1);
        v = Version.GetVersesPerChapter(Version.TotalChapters());
    }
    verse = v;
    return true;
}

// The passage has a blank on both sides, and the highlight marks lie inside them. The form for the
// verse alone returns early and ends in a highlight mark even when highlight is off. A number that
// is not valid gives an empty text.
QString TDataBase::VerseNumberToPassage(int n, TPassageFormat format, bool highlight) const
{
    int book, chapter, verse;
    if (!VerseNumberToBookChapterVerse(n, book, chapter, verse))
        return QString();
    const QString mark = highlight ? QString(QChar(FC::VerseHighlight)) : QString();
    QString text = QStringLiteral(" ") + mark;
    switch (format) {
    case pfVerse:
        return text + QString::number(verse) + QChar(FC::VerseHighlight);
    case pfChapterVerse:
        break;
    case pfStandardAbbreviation:
        text += Version.GetBookAbrStandard(book);
        break;
    case pfVersionAbbreviation:
        text += Version.GetBookAbr(book);
        break;
    case pfStandardBookname:
        text += Version.GetBooksStandard(book);
        break;
    case pfVersionBookname:
        text += Version.GetBooks(book);
        break;
    }
    return text + QStringLiteral(" ") + QString::number(chapter) + QLatin1Char(':') + QString::number(verse) + mark +
           QStringLiteral(" ");
}

// Returns the book counted from 0, or -1. The order decides: standard abbreviations, the module's
// own, the alternatives below, then the beginnings of the full names, so a short form is not taken
// by a longer name that starts alike.
int TDataBase::GetBookId(const QString &name) const
{
    // Two characters at least, since after a leading digit the second one is changed below.
    if (name.size() < 2)
        return -1;
    QString key = DBFontsMap::ToLocalLower(name);
    // Brings the name into the form of the tables: "GENESIS" becomes "Genesis", "1SA" becomes
    // "1Sa".
    const int up = Common::IsDigit(key.at(0)) ? 1 : 0;
    key[up] = key.at(up).toUpper();
    const DBVersionStaticData::TFamily &bible = DBVersionStaticData::Family(DBVersionStaticData::TFamilyKind::Bible);
    int index = int(bible.abbreviations.indexOf(key));
    if (index >= 0)
        return index;
    index = int(Version.VersionExt().BookAbr.indexOf(key));
    if (index >= 0)
        return index;
    // These numbers count from 1, hence the - 1 on return: "Mk" with 41 gives 40, the place of
    // Mark.
    static const QList<std::pair<QString, int>> alternatives = {
        {"Ju", 7},    {"Ca", 22},  {"Cant", 22}, {"Jno", 43}, {"Mk", 41},   {"Phi", 50},  {"1Jno", 62}, {"2Jno", 63},
        {"3Jno", 64}, {"Jn", 43},  {"1Jn", 62},  {"2Jn", 63}, {"3Jn", 64},  {"Ss", 22},   {"Lk", 42},   {"Jo", 43},
        {"Apoc", 66}, {"1Kgs", 11}, {"2Kgs", 12}, {"Pss", 19}, {"Phlm", 57}, {"Dt", 5},   {"Jms", 59}};
    for (const auto &[abbreviation, book] : alternatives)
        if (abbreviation == key)
            return book - 1;
    for (const QStringList *names : {&bible.bookNames, &Version.VersionExt().Books})
        for (int i = 0; i < names->size(); ++i)
            if (names->at(i).startsWith(key))
                return i;
    return -1;
}

// Reads book, chapter and verse as three words once the separators have become blanks: "John
// III.16" gives book 42, chapter 3, verse 16.
int TDataBase::PassageToVerseNumber(const QString &text) const
{
    QString passage = text;
    for (QChar &c : passage)
        if (c == QLatin1Char('.') || c == QLatin1Char(':') || c == QLatin1Char('#'))
            c = QLatin1Char(' ');
    passage = passage.trimmed();
    const int book = GetBookId(Common::Token(passage, 1));
    auto number = [&passage](int n) {
        const QString token = Common::Token(passage, n);
        // A missing number counts as 1, so "Ge" means Genesis 1:1. A word that is no number gives
        // -1, which BookChapterVerseToVerseNumber refuses.
        if (token.isEmpty())
            return 1;
        bool ok = false;
        const int value = DBVersionStaticData::RomanNumeralsToArabic(token).toInt(&ok);
        return ok ? value : -1;
    };
    return BookChapterVerseToVerseNumber(book, number(2), number(3), true);
}

// Takes the first verse of the next book, goes back by one and asks for its chapter. The last book
// has no next one, so the verse past the end of the module stands in its place.
int TDataBase::LastChapterInBook(int book) const
{
    const int v = book + 1 >= Version.TotalBooks() ? Version.TotalVerses() + 1
                                                   : BookChapterVerseToVerseNumber(book + 1, 1, 1, true);
    int b, chapter, verse;
    VerseNumberToBookChapterVerse(v - 1, b, chapter, verse);
    return chapter;
}

// The number of verses is the distance to the start of the next chapter, or of the next book when
// this chapter is the last. A chapter that does not exist gives -1.
int TDataBase::LastVerseInChapter(int book, int chapter) const
{
    const int a = BookChapterVerseToVerseNumber(book, chapter, 1, false);
    if (a < 0)
        return -1;
    // The rule for single chapters has to be off. With it, chapter 2 of such a book would be read
    // as verse 2, and the result would be 1.
    int b = BookChapterVerseToVerseNumber(book, chapter + 1, 1, false);
    if (b < 0)
        b = book + 1 < Version.TotalBooks() ? BookChapterVerseToVerseNumber(book + 1, 1, 1, false)
                                            : Version.TotalVerses() + 1;
    return b - a;
}

// Asks for chapter 2 with the single-chapter rule off, since the rule would find a verse for it. A
// book number that is not valid also gives true.
bool TDataBase::IsSingleChapterBook(int book) const { return BookChapterVerseToVerseNumber(book, 2, 1, false) < 0; }

namespace DBRead {

// Unpacks a list of verse numbers. A byte below 128 is the step from the verse before; a higher
// one starts a full number. So 129, 1, 5 give verse 1 + 128 = 129 and then 134. The first entry
// has to be a full number, as there is nothing yet to step from.
void ExpandList(const QByteArray &bytes, int totalVerses, const QString &file, QList<qint32> &list)
{
    list.resize(bytes.size() + 1);
    list[0] = 0;
    if (bytes.isEmpty())
        return;
    const auto *b = reinterpret_cast<const quint8 *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (b[0] < 128)
        Debug::ShowRuntimeError(QStringLiteral("DB:ExpandList obsolete format:"), file);
    // Two bytes hold 15 bits of a number, up to 32767. A module with more verses needs the third
    // byte, so the width depends on the module and not on the single entry.
    const int width = totalVerses > 32767 ? 3 : 2;
    qint64 v = 0;
    qsizetype found = 0;
    for (qsizetype i = 0; i < size;) {
        if (b[i] < 128) {
            v += b[i++];
        } else {
            // An absolute number cut off by the end of the list is damage,
            // never a read past the bytes of the list.
            if (i + width > size)
                Debug::ShowRuntimeError(QStringLiteral("ExpandList: an absolute entry is cut off at byte ") +
                                            QString::number(i),
                                        file);
            v = (b[i] & 127) + b[i + 1] * 128 + (width == 3 ? qint64(b[i + 2]) * 32768 : 0);
            i += width;
        }
        if (v < 1 || v > totalVerses) {
            // Cuts the list to the verses read so far before the error is raised, so its count and
            // length agree.
            list.resize(found + 1);
            list[0] = qint32(found);
            Debug::ShowRuntimeError(QStringLiteral("ExpandList: Invalid Verse Number in verse ") + QString::number(v),
                                    file);
        }
        list[++found] = qint32(v);
    }
    list.resize(found + 1);
    list[0] = qint32(found);
}

// Hebrew and Greek numbers share one list, and the verse tells them apart. Needs the verses in
// rising order, since it only counts those in front of firstNT. With 23146, the verses 3, 500,
// 23200 give k = 2: Hebrew keeps 3 and 500, Greek keeps 23200.
void PurgeVerses(QList<qint32> &list, int firstNT, bool hebrew)
{
    int k = 0;
    while (k < list[0] && list[k + 1] < firstNT)
        ++k;
    if (hebrew) {
        list[0] = k;
    } else if (k >= 1) {
        // Removing from position 1 leaves the count at 0 in place, which is corrected next.
        list.remove(1, k);
        list[0] -= k;
    }
    list.resize(list[0] + 1);
}

void PurgeVersesInXrefList(QList<qint32> &list, int low, int high)
{
    // A selection of the whole Bible needs no pass through the list.
    if (low < 2 && high >= 31102)
        return;
    KeepVersesBetween(list, low, high);
}

// Both limits belong to the range. The verses that stay move forward within the same list, in
// their old order, so no second list is needed.
void KeepVersesBetween(QList<qint32> &list, int low, int high)
{
    int kept = 0;
    for (int i = 1; i <= list[0]; ++i)
        if (list[i] >= low && list[i] <= high)
            list[++kept] = list[i];
    list.resize(kept + 1);
    list[0] = kept;
}

} // namespace DBRead

QList<qint32> TDataBase::ReadOccurrences(qint64 offset, int length)
{
    // A list with nothing but the count 0 is the form of "no occurrences", and callers may read
    // position 0 without a test.
    QList<qint32> list{0};
    if (length == 0)
        return list;
    const QString file = Path + QStringLiteral("Xref.Dat");
    if (offset < 0 || length < 0 || offset + length > Xref.size())
        Debug::ShowRuntimeError(QStringLiteral("DBRead: an occurrence list lies past the end of the file"), file);
    DBRead::ExpandList(QByteArray::fromRawData(Xref.constData() + offset, length), Version.TotalVerses(), file, list);
    return list;
}

// Takes the same word codes that verses hold, so the first is 257. The result is cut to the
// selected range of verses.
QList<qint32> TDataBase::GetVersesForWord(int word)
{
    TRoutine trace("DBRead.GetVersesForWord");
    int length = 0;
    if (word < 257 || word - 256 > XrefNdx.IndexSize)
        Debug::ShowRuntimeError(QStringLiteral("DBRead: word ") + QString::number(word) +
                                    QStringLiteral(" lies outside ") + XrefNdx.DatabasePath,
                                ToString());
    const qint64 offset = XrefNdx.IndexOffsetSecondary(word - 256, length);
    QList<qint32> list = ReadOccurrences(offset, length);
    DBRead::PurgeVersesInXrefList(list, FSelectLowVerseRange, FSelectHighVerseRange);
    return list;
}

// Needs the second index, which Open loads only if the module has it. The number alone does not
// say which Testament is meant, so hebrew picks the half of the list.
QList<qint32> TDataBase::GetVersesForStrongsNumber(int number, bool hebrew)
{
    TRoutine trace("DBRead.GetVersesForStrongsNumber");
    if (XrefNdxs.DBIndex.isEmpty())
        Debug::ShowRuntimeError(QStringLiteral("Strongs database does not exist for this database: "), ToString());
    // A number past the module's index occurs nowhere in it.
    if (number < 1 || number > XrefNdxs.IndexSize)
        return {0};
    int length = 0;
    const qint64 offset = XrefNdxs.IndexOffsetPrimary(number, length);
    QList<qint32> list = ReadOccurrences(offset, length);
    // Chooses the Testament first and then applies the selected range, so a range within the other
    // Testament leaves an empty list.
    DBRead::PurgeVerses(list, Version.FirstNTVerseBase(), hebrew);
    DBRead::PurgeVersesInXrefList(list, FSelectLowVerseRange, FSelectHighVerseRange);
    return list;
}
