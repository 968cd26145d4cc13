// Old version records (versions 6 and 7): loading, the corrections known old
// modules need, and the conversion into the current record.
#include "engine/Legacy.h"

#include "core/HookGroup.h"

#include "core/CodePages.h"
#include "core/IOLibFileDates.h"
#include "core/KyvTypes.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleCtlSelection.h"
#include "engine/BibleFil.h"
#include "engine/DLLCrypt.h"
#include "engine/DLLInit.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace Legacy {

namespace {

using namespace Offset;

// This size and that of a book name include the leading length byte, leaving 9 and 15 characters.
// Book abbreviations are four plain bytes without one.
constexpr int HotTokenSize = 10;
constexpr int BookNameSize = 16;
constexpr int BookAbrSize = 4;
constexpr int FirstHot = 5;
constexpr int LastHot = 127;
// Marks a module without Strong's numbers; the conversion turns it into -1.
constexpr quint16 NoStrongs = 0xFFFF;

bool Same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Trailing slashes are cut first, because QFileInfo::fileName() answers an empty name for a path
// that ends in one.
QString FolderName(const QString &folder)
{
    QString path = folder;
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QFileInfo(path).fileName();
}

// With an empty name this gives the folder itself with a closing slash, the form the loaders use
// for looking up files and testing the path.
QString InFolder(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Total verses of the record: the four-byte count, or the old two-byte one.
qint64 TotalVersesOf(const TVersion7 &r)
{
    const qint32 total = r.Long(TotalVerses);
    return total != 0 ? total : r.Word(OldTotalVerses);
}

// The index entries have two bytes, so a record of 65536 verses or more stores half the number:
// with 70000 verses, a stored 20000 means verse 40000. Book counts from 0.
int BookVerse(const TVersion7 &r, int book)
{
    const int value = r.Word(BookIndex + 2 * book);
    return TotalVersesOf(r) >= 65536 ? value * 2 : value;
}

// The first byte of the table decides its layout. In the byte layout that byte is also the count
// of the first chapter; in the word layout it is 0 and the counts begin one byte later.
bool ChapterCountsAreBytes(const TVersion7 &r) { return r.Byte(VersesPerChapter) != 0; }

int VersesInChapter(const TVersion7 &r, int chapter)
{
    // A byte holds the signed distance from 100: 5 means 105 verses, 0xD8 (-40) means 60. The
    // lowest values give a negative count, which CheckVersion7 refuses. Chapter counts from 0.
    if (ChapterCountsAreBytes(r))
        return qint8(r.Byte(VersesPerChapter + chapter)) + 100;
    return r.Word(VersesPerChapter + 1 + 2 * chapter);
}

TLanguageCode LanguageOfCodePage(int codePage)
{
    switch (codePage) {
    case 0: case 4: case 5: case 7: case 8: case 9: return lcEnglish;
    case 1: case 3: return lcSpecial;
    default: return lcUndefined;
    }
}

// The owner index of old records whose owner was recorded as the first one.
constexpr int FirstOwnerFixed = 75;

// Corrects records of particular modules, recognised by their folder name. CheckVersion7 has
// already run by then, so the counts set here are not tested again and must fit the record as
// written.
void FixByFolderName(TVersion7 &r, const QString &name)
{
    const auto is = [&name](const char *folder) { return BibleFil::CompareModuleAbr(name, QLatin1String(folder)) == 0; };
    // The count is changed only when it holds the known old value, so a record with another count
    // is left as it is.
    const auto fixCount = [&r](int offset, int from, int to) {
        if (r.Word(offset) == from)
            r.SetWord(offset, quint16(to));
    };
    if (is("DouayAPC"))
        fixCount(TotalChapters, 142, 155);
    else if (is("HolyWar"))
        fixCount(TotalChapters, 31, 33);
    else if (is("Mcgfy2"))
        fixCount(TotalChapters, 2, 4);
    else if (is("Gnt"))
        r.SetByte(CodePage, CDPG_Greek);
    else if (is("TpcEng") && TotalVersesOf(r) == 501)
        r.SetLong(TotalVerses, 601);
    else if (is("Answers") && TotalVersesOf(r) == 1502)
        r.SetLong(TotalVerses, 1503);
    else if (is("FIN"))
        r.SetShort(Title, 49, r.Short(Title, 49).replace(QLatin1Char('_'), QChar(0x00C4)));
    else if (is("APC") || is("RApc")) {
        r.SetByte(ModuleCode, mcApocrypha);
        if (is("RApc"))
            r.SetByte(2548, 80);
    } else if (is("APOLU") || is("APOSV"))
        r.SetByte(ModuleCode, mcNonStdBible);
    else if (is("LXXE") || is("NAS95"))
        r.SetFlag(lfFootNotes, true);
}

// Old tools wrote "ß" where the note modules' last two hot tokens needed "ÿ".
void FixOldNoteHotTokens(TVersion7 &r, const QString &folder)
{
    // The slots lie ten bytes apart starting with token 5, so token 126 is at 1210 bytes from the
    // start of the table and token 127 at 1220.
    const int slot126 = HotTokens + (126 - FirstHot) * HotTokenSize;
    const int slot127 = HotTokens + (127 - FirstHot) * HotTokenSize;
    const QString sz(QChar(0x00DF)), y(QChar(0x00FF));
    const QString t126 = r.Short(slot126, HotTokenSize);
    const QString t127 = r.Short(slot127, HotTokenSize);
    if (t126 == sz || t127.startsWith(sz))
        BibleDatServices::Hooks().StartupLog(QStringLiteral("  Version: Old Tools Module used for: ") + folder);
    if (t126 == sz)
        r.SetShort(slot126, HotTokenSize, y);
    // Slot 127 may hold one or two characters: "ßÿ" becomes "ÿÿ" and a lone "ß" becomes "ÿ". Other
    // texts stay.
    if (t127 == sz + y)
        r.SetShort(slot127, HotTokenSize, y + y);
    else if (t127 == sz)
        r.SetShort(slot127, HotTokenSize, y);
}

// The program disc's date; the catalogue's selection is kept, since a module
// may be opened while its entry is selected.
QString DiscDate()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    // Without a catalogue the date is empty and so equals no disc's date in Version7Fix.
    if (!catalogue)
        return QString();
    // This must be a named variable: a temporary would be gone before GetCDDate() runs.
    const TKeptSelection kept(*catalogue);
    return catalogue->GetCDDate();
}

// Common exit for a failed load. It returns false so that callers can leave with "return
// Fail(...)", and sets the version byte to 255 so that the record can no longer be taken for
// version 6 or 7. The search word is cleared as well, a change outside the record.
bool Fail(TVersion7 &record, QString &why, const QString &reason)
{
    why = reason;
    record.SetByte(Version, 255);
    DLLInit::Search.search_word.clear();
    return false;
}

} // namespace

// ------------------------------------------------------------ the record

quint16 TVersion7::Word(int offset) const { return qFromLittleEndian<quint16>(Bytes.constData() + offset); }
// Numbers are little-endian in the record whatever the machine. These accessors do not check the
// offset: the caller must leave room for two or four bytes.
void TVersion7::SetWord(int offset, quint16 value) { qToLittleEndian<quint16>(value, Bytes.data() + offset); }
qint32 TVersion7::Long(int offset) const { return qFromLittleEndian<qint32>(Bytes.constData() + offset); }
void TVersion7::SetLong(int offset, qint32 value) { qToLittleEndian<qint32>(value, Bytes.data() + offset); }

QString TVersion7::Short(int offset, int size) const
{
    // The length byte comes from the file and may be too large, so it is limited to the field and
    // to the end of the record: a length of 200 in a ten-byte field reads 9 characters.
    const int length = std::min({int(Byte(offset)), size - 1, RecordSize - offset - 1});
    return CodePages::Decode(Bytes.mid(offset + 1, length), 1252);
}

void TVersion7::SetShort(int offset, int size, const QString &value)
{
    // The text is cut after encoding, when each character is one byte. Bytes behind a shorter new
    // text keep their old content, which Short() does not read because it goes by the length byte.
    const QByteArray bytes = CodePages::Encode(value, 1252).left(qMin(size - 1, RecordSize - offset - 1));
    SetByte(offset, quint8(bytes.size()));
    Bytes.replace(offset + 1, bytes.size(), bytes);
}

void TVersion7::SetFlag(TLegacyFlag bit, bool on)
{
    // Bit is a bit number and not a mask: 3 gives the mask 8.
    const quint8 mask = quint8(1u << bit);
    SetByte(Offset::Flags, on ? quint8(Byte(Offset::Flags) | mask) : quint8(Byte(Offset::Flags) & ~mask));
}

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
namespace {
const Services::THookGroup HooksGroup([] { Hooks(); });
}

// Resets the hook by name, so a hook added to THooks needs its own reset here.
void ResetHooks() { Hooks().OwnerName.Reset(); }

// ------------------------------------------------------------ checks

QString CheckVersion7(const TVersion7 &r)
{
    // An empty answer means the record is usable. The counts are tested first because the loops
    // below compute offsets from them.
    const int books = r.Word(TotalBooks);
    const int chapters = r.Word(TotalChapters);
    const qint64 verses = TotalVersesOf(r);
    if (books < 1 || books > MaxBooks)
        return QStringLiteral("%1 books (the record holds 1 to %2)").arg(books).arg(MaxBooks);
    // The room for chapters depends on the layout, as word counts take twice the space of byte
    // counts.
    const int chapterRoom = ChapterCountsAreBytes(r) ? ChapterBytes : ChapterWords;
    if (chapters < books || chapters > chapterRoom)
        return QStringLiteral("%1 chapters for %2 books (the record holds at most %3)").arg(chapters).arg(books).arg(chapterRoom);
    if (verses < chapters)
        return QStringLiteral("%1 verses for %2 chapters").arg(verses).arg(chapters);
    // 128, one past the last token, is accepted as well.
    const int firstHot = r.Word(FirstHotToken);
    if (firstHot < FirstHot || firstHot > LastHot + 1)
        return QStringLiteral("first hot token %1 (5 to 128)").arg(firstHot);
    if (r.Word(FirstNTVerse) > verses + 1)
        return QStringLiteral("first New Testament verse %1 past %2 verses").arg(r.Word(FirstNTVerse)).arg(verses);
    // Entry b belongs to book b + 1, and the entry after the last book is tested too: three books
    // mean entries 1 to 3, each against the one before it. Equal neighbours pass. BookWords keeps
    // the loop inside the table.
    for (int b = 1; b < qMin(books + 1, BookWords); ++b) {
        if (BookVerse(r, b) < BookVerse(r, b - 1) || BookVerse(r, b) > verses + 1)
            return QStringLiteral("first verse of book %1 out of order").arg(b + 1);
        const int chapter = r.Word(BookChapterIndex + 2 * b);
        if (chapter < r.Word(BookChapterIndex + 2 * (b - 1)) || chapter > chapters + 1)
            return QStringLiteral("first chapter of book %1 out of order").arg(b + 1);
    }
    // Only the byte layout can fail here, since words are read unsigned: the byte 0x9B (-101)
    // gives -1.
    for (int c = 0; c < chapters; ++c)
        if (VersesInChapter(r, c) < 0)
            return QStringLiteral("chapter %1 has no verse count").arg(c + 1);
    return QString();
}

// ------------------------------------------------------------ loading

bool Version6Load(const QString &folder, TVersion7 &r, QString &why)
{
    const QString idFile = BibleDatServices::ResolveFileName(InFolder(folder, QString()), QStringLiteral("Id.Dat"));
    TStringList *lines = StrngLst::TStringListCreate(QStringLiteral("Legacy.Version6Load:IDFileData"));
    const bool loaded = QFileInfo::exists(idFile) && StrngLst::LoadFromFile(*lines, idFile);
    // A file with more or fewer than one line is ignored and the record keeps its own abbreviation
    // and title.
    if (loaded && lines->Count() == 1) {
        QString line = lines->Strings(0);
        // Underscores and dashes become blanks so that the first word can be taken as the
        // abbreviation: "ABC-Some_Title" gives "ABC" and, if the record has no title, the title
        // "ABC Some Title". The limit of 31 characters fits the 32-byte field.
        line.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
        const QString abbr = line.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).left(31);
        r.SetShort(ModuleAbr, 32, Version6FixModuleAbr(abbr, folder));
        if (r.Short(Title, 49).isEmpty())
            r.SetShort(Title, 49, line);
    }
    StrngLst::TStringListFreeAndNil(lines);
    // Without a usable Id.Dat the module takes its folder's name.
    (void)why;
    r.SetByte(Reserved4271, 0);
    r.SetByte(OwnerIndex, 15);
    if (InFolder(folder, QString()).contains(QStringLiteral("/gnt"), Qt::CaseInsensitive))
        r.SetByte(CodePage, CDPG_Greek);
    // Has to follow the Greek correction above, because the language is derived from the code
    // page.
    r.SetByte(LanguageCode, LanguageOfCodePage(r.Byte(CodePage)));
    return true;
}

bool Version7Load(const QString &folder, TVersion7 &r, bool convert, QString &why)
{
    // Cleared first, so that a file that cannot be opened leaves no data of an earlier load
    // behind.
    r.Bytes.fill('\0');
    const QString file = BibleDatServices::ResolveFileName(InFolder(folder, QString()), QStringLiteral("Version.Dat"));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(r, why, file + QStringLiteral(": missing or unreadable"));
    // A longer file is accepted; only its first RecordSize bytes are used.
    const QByteArray bytes = in.read(RecordSize);
    if (bytes.size() < RecordSize)
        return Fail(r, why, file + QStringLiteral(": %1 bytes, a legacy record has %2").arg(bytes.size()).arg(RecordSize));
    r.Bytes = bytes;
    const int version = r.Byte(Version);
    if (version == 6) {
        if (!Version6Load(folder, r, why))
            return Fail(r, why, why);
    } else if (version == 7) {
        // Bytes 1..4298 are scrambled, keyed by the last byte.
        DLLCrypt::SetRandomSeed(r.Byte(Key));
        // Byte 0 is left out because it holds the version in plain form, and the last byte because
        // it is the key.
        DLLCrypt::DecryptBlock(r.Bytes.data() + 1, RecordSize - 2);
    } else {
        return Fail(r, why, file + QStringLiteral(": version %1 is no legacy record").arg(version));
    }
    // Must come after the decryption, which makes the counts readable, and before the corrections
    // and the conversion, which rely on them.
    if (const QString fault = CheckVersion7(r); !fault.isEmpty())
        return Fail(r, why, file + QStringLiteral(": ") + fault);
    if (convert) {
        // Also catches version 6 names that Version6FixModuleAbr maps to an empty text.
        if (r.Short(ModuleAbr, 32).isEmpty()) {
            r.SetShort(ModuleAbr, 32, FolderName(folder));
            r.SetShort(AssociatedBible, 18, QStringLiteral("AV"));
        }
        // The field holds 48 characters, so a long title loses part of the suffix: after 45
        // characters only "/Le" remains.
        r.SetShort(Title, 49, r.Short(Title, 49) + QStringLiteral("/Legacy") + QString::number(version));
        Version7Fix(r, folder);
    }
    if (r.Byte(Accepted) <= 3)
        return Fail(r, why, file + QStringLiteral(": the record is marked unusable"));
    return true;
}

// ------------------------------------------------------------ corrections

QString Version6FixModuleAbr(const QString &abbreviation, const QString &folder)
{
    QString abbr = abbreviation;
    // The keys of the table below are written with underscores, so blanks and dashes are changed
    // before the comparison.
    abbr.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('-'), QLatin1Char('_'));
    if (folder.contains(QStringLiteral("apcryph"), Qt::CaseInsensitive))
        abbr = QStringLiteral("APC_RAPC");
    if (Same(abbr, QStringLiteral("AV_LIT_MKJV")))
        abbr = QStringLiteral("MKJV");
    static const std::pair<const char *, const char *> renamed[] = {
        {"LSG_DBY", "LSG_DRB"},     {"AV_S_N", "AV_SVV_NBG"},   {"SV_LEI_LU", "SVV_LEI_LU"},
        {"SV_NBG_LEI", "SVV_NBG_LEI"}, {"AV_UELB", "AV_ELB"},    {"AV_LUT12", "AV_LUT"},
        {"SV_TR", "SVV_TR"},        {"BH_BHM", ""},             {"LUT12_UELB", "LUT_ELB"},
        {"LV12", "LU"},             {"AV_RST", ""},             {"BHS_BHM", ""},
        {"WH/N26", "WH"},
    };
    // The first match ends the search and its result is not looked up again.
    for (const auto &[from, to] : renamed)
        if (Same(abbr, QLatin1String(from)))
            return QLatin1String(to);
    return abbr;
}

bool Version7FixSmartScrollingFlag(bool flag, const QString &abbreviation)
{
    // These three always scroll smartly; for other modules the record's own flag stands.
    for (const char *commentary : {"MHC", "RADU", "MHCCF"})
        if (Same(abbreviation, QLatin1String(commentary)))
            return true;
    return flag;
}

QString Version7FixModuleAbr(const QString &abbreviation, TLanguageCode language, const QString &folder)
{
    QString suffix;
    // Without a known language the folder decides: ".../kyv/bibleGer/x" gives "Ger" and
    // ".../kyv/bible/x" gives "Eng". A path without the marker counts as the interface language.
    if (language == lcUndefined) {
        const QString marker = QStringLiteral("/kyv/bible");
        const qsizetype at = folder.indexOf(marker, 0, Qt::CaseInsensitive);
        if (at < 0) {
            suffix = KyvTypes::Opt.Language;
        } else {
            const QString rest = folder.mid(at + marker.size());
            suffix = rest.isEmpty() || rest.startsWith(QLatin1Char('/')) ? QStringLiteral("Eng") : rest.left(3);
        }
    } else {
        suffix = BibleFil::LanguageAbr(language);
    }
    const bool interfaceLanguage = Same(suffix, KyvTypes::Opt.Language);
    static const std::pair<const char *, const char *> kinds[] = {
        {"Greek", "Grk"}, {"Hebrew", "Heb"}, {"Topics", "Tpc"}, {"3Topics", "3Tp"}, {"4Topics", "4Tp"}, {"Image", "Img"},
    };
    // Modules in the interface language carry the long name, others the short form with their
    // language. With the suffix "Ger" and an interface in "Eng", "Greek" becomes "GrkGer"; with
    // the suffix "Eng", "GrkEng" becomes "Greek".
    for (const auto &[name, shortForm] : kinds) {
        if (Same(abbreviation, QLatin1String(name)))
            return interfaceLanguage ? abbreviation : QLatin1String(shortForm) + suffix;
        if (Same(abbreviation, QLatin1String(shortForm) + suffix))
            return interfaceLanguage ? QString::fromLatin1(name) : abbreviation;
    }
    return abbreviation;
}

// Applies the corrections in a fixed order: the compile date and the replacement names first, then
// the folder's own corrections, then the tests that read those results.
void Version7Fix(TVersion7 &r, const QString &folder)
{
    // The date is taken from Text.Dat and replaces the one in the record. The comparisons with
    // fixed dates further down depend on it.
    r.SetShort(CompileDate, 9, IOLib::FileCreationDate(InFolder(folder, QStringLiteral("Text.Dat"))).left(8));
    // A module without the flag gets the marker for none, whatever base it stored; one with the
    // flag but no base gets 24000.
    if (!r.Flag(lfStrongs))
        r.SetWord(StrongsBase, NoStrongs);
    else if (r.Word(StrongsBase) == 0)
        r.SetWord(StrongsBase, 24000);
    if (r.Byte(CodePage) == 1)
        r.SetByte(Reversed, 0);
    if (const QString replacement = r.Short(ReplacementModuleAbr, 32); !replacement.isEmpty())
        r.SetShort(ModuleAbr, 32, replacement);
    if (const QString replacement = r.Short(ReplacementAssociatedBible, 18); !replacement.isEmpty())
        r.SetShort(AssociatedBible, 18, replacement);
    const QString name = FolderName(folder);
    // Comes after the replacement names, so on this disc the folder name wins over a replacement
    // stored in the record.
    if (DiscDate() == QLatin1String("1998/07/27"))
        for (const char *disc : {"drb", "lsg", "dansk"})
            if (BibleFil::CompareModuleAbr(name, QLatin1String(disc)) == 0)
                r.SetShort(ModuleAbr, 32, name);
    FixByFolderName(r, name);
    r.SetFlag(lfSmartScrolling, Version7FixSmartScrollingFlag(r.Flag(lfSmartScrolling), r.Short(ModuleAbr, 32)));
    const QString compiled = r.Short(CompileDate, 9);
    const QString abbr = r.Short(ModuleAbr, 32);
    // The language must be set before Version7FixModuleAbr reads it to choose the suffix of the
    // name.
    if (compiled == QLatin1String("19980508") && (Same(abbr, QStringLiteral("3Topics")) || Same(abbr, QStringLiteral("4Topics"))))
        r.SetByte(LanguageCode, lcGerman);
    QString fixed = Version7FixModuleAbr(abbr, TLanguageCode(r.Byte(LanguageCode)), folder);
    if (Same(fixed, QStringLiteral("Pnt")))
        r.SetByte(ModuleCode, mcNotes);
    if (Same(fixed, QStringLiteral("Gupu")))
        fixed = QStringLiteral("GNPU");
    r.SetShort(ModuleAbr, 32, fixed);
    // The dates are eight digits, year first, so comparing them as text orders them by time.
    if (compiled < QLatin1String("19990801") && r.Flag(lfNotes))
        FixOldNoteHotTokens(r, folder);
    if (r.Byte(OwnerIndex) == 1)
        r.SetByte(OwnerIndex, FirstOwnerFixed);
    // Moves the old two-byte count into the four-byte field. TotalVersesOf() gives the same number
    // before and after.
    if (r.Long(TotalVerses) == 0) {
        r.SetLong(TotalVerses, r.Word(OldTotalVerses));
        r.SetWord(OldTotalVerses, 0);
    }
}

// ------------------------------------------------------------ conversion

void ConvertVersion7ToVersionStd(const TVersion7 &r, TDBControl &control)
{
    // Starts from an empty record, so nothing of a module loaded earlier into this control is
    // carried over.
    control.VersionClear();
    TVersionStd &s = control.FVersionStd;
    TVersionExt &e = control.FVersionExt;
    s.VersionNumber = 8;
    s.CodePage = TCodePage(r.Byte(CodePage));
    s.FootNotesFlg = r.Flag(lfFootNotes);
    s.LargeDatabaseFlg = r.Flag(lfLarge);
    s.LordGodFlg = r.Flag(lfLordGod);
    s.AlternateReadingsFlg = r.Flag(lfAlternateReadings);
    s.NotesDataBaseFlg = r.Flag(lfNotes);
    s.SmartScrollingFlg = r.Flag(lfSmartScrolling);
    s.StrongsNumbersFlg = r.Flag(lfStrongs);
    s.ReverseTextFlg = r.Byte(Reversed) != 0;
    s.MediumDataBaseFlg = r.Byte(Medium) != 0;
    s.CaseSensitiveSearchesFlg = r.Byte(CaseSensitive) != 0;
    const quint16 strongs = r.Word(StrongsBase);
    // In a large module the two-byte value counts in units of 256: a stored 94 means 24064. The
    // marker for none must be tested first, or it would be shifted like a number.
    s.StrongsBase = strongs == NoStrongs ? -1 : r.Flag(lfLarge) ? qint32(strongs) << 8 : qint32(strongs);
    s.FirstNTVerseBase = r.Word(FirstNTVerse);
    s.TotalBooks = r.Word(TotalBooks);
    s.TotalChapters = r.Word(TotalChapters);
    s.HotTokensBase = r.Word(FirstHotToken);
    s.ModuleCode = TModuleCode(r.Byte(ModuleCode));
    s.LanguageCode = TLanguageCode(r.Byte(LanguageCode));
    s.ModuleCompileDate.SetValue(r.Short(CompileDate, 9).toLatin1());
    s.ModuleOwnerIndex = r.Byte(OwnerIndex);
    // The table gives the note index four bytes, which would overlap the
    // tools version at 4285: only its two bytes before that are its own.
    s.ModuleNoteIndex = r.Word(NoteIndex);
    s.CompileToolsVersion = r.Long(CompileToolsVersion);
    s.TotalVerses = qint32(TotalVersesOf(r));
    s.TotalCompileErrors = r.Long(TotalCompileErrors);
    // Each token is stored twice, as encoded bytes in the standard record and as text in the
    // control. The case bytes are indexed by the token number itself, while the token slots count
    // from 5.
    for (int x = FirstHot; x <= LastHot; ++x) {
        const QString token = r.Short(HotTokens + (x - FirstHot) * HotTokenSize, HotTokenSize);
        s.AnsiSlot(x).SetValue(CodePages::Encode(token, 1252));
        control.SetHotTokens(x, token);
        control.SetHotTokensCase(x, r.Byte(HotTokenCase + x) != 0);
    }
    e.ModuleAbr = r.Short(ModuleAbr, 32);
    e.AssociatedBibleVersion = r.Short(AssociatedBible, 18);
    e.ModuleTitle = r.Short(Title, 49);
    e.Author = e.CopyrightHolder = Hooks().OwnerName(r.Byte(OwnerIndex));
    const int books = s.TotalBooks;
    for (int b = 0; b < books; ++b) {
        e.Books << r.Short(BookNames + b * BookNameSize, BookNameSize);
        e.BookAbr << CodePages::Decode(r.Bytes.mid(BookAbr + b * BookAbrSize, BookAbrSize), 1252).trimmed();
    }
    // The record's own book and chapter tables are copied only for a non-standard Bible, which
    // includes modules that FixByFolderName marks as one.
    if (s.ModuleCode == mcNonStdBible) {
        // Takes one entry more than there are books, within the same limit that CheckVersion7
        // tested.
        for (int b = 0; b <= books && b < BookWords; ++b) {
            e.BookIndex << BookVerse(r, b);
            e.BookChapterIndex << r.Word(BookChapterIndex + 2 * b);
        }
        for (int c = 0; c < s.TotalChapters; ++c)
            e.VersesPerChapter << VersesInChapter(r, c);
    }
    control.LegacyVersion = true;
    // Runs last, when the fields and lists above have been filled.
    control.VersionOptimizeStructures();
}

bool LoadLegacyVersion(TDBControl &control, const QString &folder)
{
    TVersion7 record;
    QString why;
    // The file is read into a local record, so a failed load leaves the control untouched and only
    // logs the reason.
    if (!Version7Load(folder, record, true, why)) {
        BibleDatServices::Hooks().StartupLog(QStringLiteral("Legacy.LoadLegacyVersion: ") + why);
        return false;
    }
    const int version = record.Byte(Version);
    ConvertVersion7ToVersionStd(record, control);
    // The converted record calls itself version 8, so the number found in the file, 6 or 7, is
    // kept here. It is set after the conversion, which begins by clearing the control.
    control.SourceVersionDatNumber = quint8(version);
    return true;
}

} // namespace Legacy
