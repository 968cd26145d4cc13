/*
 * Converts Bible texts between book files and a note set holding one note per verse.
 * ConvertBibleTextToNoteFormat picks the route: SFM folders go to SFMFormat, a source that is no
 * folder goes to the Strong's note set functions, and other folders go to convertBookFiles, where
 * one TBookConverter turns book after book into batched notes. RevertBibleTextToFileFormat reads
 * the notes back into book files. Both directions rest on verse numbers that run through a whole
 * book set: verseNumber makes them and decodeVerse takes them apart.
 */
#include "builders/bmcvtbbl.h"

#include "builders/BMBldNts.h"
#include "builders/SFMFormat.h"
#include "compiler/BuildServices.h"
#include "compiler/CompileModule.h"
#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/CodePages.h"
#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/UniCode.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/Services.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/BookTables.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace bmcvtbbl {

namespace {

// The book loop ends once the count passes this limit. A single error already rules out saving, so
// reading on after the first one only serves to report more of them in one run.
constexpr int kMaxErrors = 100;

void log(const QString &text, TToolsMessageType kind) { SysTool::SysLog(text, kind); }

// Takes off one separator at most, so "Kjv/" becomes "Kjv" and "Kjv//" keeps one.
QString chopOneSeparator(QString s)
{
    if (s.endsWith(u'/') || s.endsWith(u'\\'))
        s.chop(1);
    return s;
}

bool isBibleTextCode(TModuleCode code)
{
    return code == mcBibleText || code == mcNonStdBibleText || code == mcApocryphaText || code == mcKoranText;
}

// The destination's catalogue entry.
struct TTextModule {
    QString Abbreviation;
    TNotePtr NotePtr = -1;
    TModuleCode Code = mcNotes;
    QString Path;   // the set's root, without a trailing separator
    // The "00" is joined straight to the path, which is why Path must have no trailing separator:
    // "/data/Kjv" gives "/data/Kjv00/".
    QString ControlFolder() const { return Path + "00/"; }
};

// Everything needed is copied out before EndAccess, and nothing is read from the catalogue after
// it. A module that is not of type NTS still fills Module but gives false, so the caller must go
// by the answer.
bool findTextModule(const QString &abbreviation, TTextModule &module)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || !catalogue->FindModule(abbreviation))
        return false;
    module.Abbreviation = catalogue->GetModuleAbr();
    module.NotePtr = catalogue->GetModuleNotePtr();
    module.Code = catalogue->GetModuleCode();
    module.Path = chopOneSeparator(catalogue->GetModulePath());
    const bool isNoteSet = catalogue->GetModuleNoteType() == NTS;
    catalogue->EndAccess();
    return isNoteSet;
}

// Any code other than the two tested gets the Bible set, mcNonStdBibleText among them. Reading and
// writing must both choose the set here, or the same verse number would mean different verses.
const TBuiltInBookSet &bookSetFor(TModuleCode code)
{
    if (code == mcApocryphaText)
        return BookTables::ApocryphaSet();
    if (code == mcKoranText)
        return BookTables::KoranSet();
    return BookTables::BibleSet();
}

// Absolute verse number of Book Chapter:Verse in Set, 0 when it has none.
int verseNumber(const TBuiltInBookSet &set, int book, int chapter, int verse)
{
    // The chapter is checked before the tables are indexed with it; the verse's upper limit needs
    // the chapter's table entry and is checked below.
    if (book < 0 || book >= set.TotalBooks() || chapter < 1 || chapter > set.ChapterCounts[book] || verse < 1)
        return 0;
    const int firstChapter = set.BookChapterIndex[book];
    // Starts at the number of the book's first verse and adds the chapters before the wanted one.
    // In a book starting at 1 whose first chapter has 31 verses, 2:3 gives 1 + 31 + 3 - 1 = 34.
    int number = set.BookIndex[book];
    for (int c = firstChapter; c < firstChapter + chapter - 1; ++c)
        number += set.VersesPerChapter[c - 1];
    // Without this test a verse past the end of its chapter would get the number of a verse in the
    // next one.
    if (verse > set.VersesPerChapter[firstChapter + chapter - 2])
        return 0;
    return number + verse - 1;
}

// A book of -1 means that the number belongs to no book.
struct TVerseRef {
    int book = -1, chapter = 0, verse = 0;
};

// The inverse of verseNumber. BookIndex needs one entry more than there are books, because the end
// of a book is the start of the next. With a book starting at 1 and 31 verses in its first
// chapter, 34 leaves a rest of 33; taking off 31 moves to chapter 2 with a rest of 2, which is
// verse 3.
TVerseRef decodeVerse(const TBuiltInBookSet &set, int number)
{
    TVerseRef ref;
    for (int b = 0; b < set.TotalBooks(); ++b) {
        if (number >= set.BookIndex[b] && number < set.BookIndex[b + 1]) {
            ref.book = b;
            int rest = number - set.BookIndex[b];
            int c = set.BookChapterIndex[b];
            while (rest >= set.VersesPerChapter[c - 1]) {
                rest -= set.VersesPerChapter[c - 1];
                ++c;
            }
            ref.chapter = c - set.BookChapterIndex[b] + 1;
            ref.verse = rest + 1;
            break;
        }
    }
    return ref;
}

// "chapter:verse" with digits only.
bool isVerseId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+:[0-9]+$"));
    return pattern.match(id).hasMatch();
}

// Digits too many for an int give false and a 0 in that part, which verseNumber then turns down.
bool splitVerseId(const QString &id, int &chapter, int &verse)
{
    const qsizetype colon = id.indexOf(u':');
    bool a = false, b = false;
    chapter = id.left(colon).toInt(&a);
    verse = id.mid(colon + 1).toInt(&b);
    return colon > 0 && a && b;
}

QStringList splitLines(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = t.split(u'\n');
    // A closing line break makes no extra line, and an empty text gives an empty list. Only one
    // empty line is dropped: "a\n\n" still gives "a" and an empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The source folder's companion files of the set, as the bytes each is to
// have in the control folder (name -> bytes).
QMap<QString, QByteArray> companionFiles(const QString &folder, const QString &destination)
{
    QMap<QString, QByteArray> files;
    const QString compiled = CompileModule::UserCompiledModuleName(destination);
    for (const QString &name : {QStringLiteral("Copyrite.Dat"), QStringLiteral("Fonts.Map"), compiled + ".Doc",
                                QStringLiteral("NewBkNms.Lst")}) {
        QFile from(BuildServices::ResolveFileName(folder + name));
        // A file that is absent or cannot be opened is left out of the map, so replaceControlFiles
        // does not touch the control folder's own copy of it.
        if (QFileInfo(from.fileName()).isFile() && from.open(QIODevice::ReadOnly))
            files.insert(name, from.readAll());
    }
    return files;
}

// Puts Files into the control folder and takes NewIds.Txt (an earlier
// conversion's list of renumbered verses; none are renumbered now) out of
// it, as one set of replacements. Its journal lies in JournalFolder, the
// folder of the set's folders, which the program's start recovers. False
// (the folder as it was) when a file cannot be written or swapped.
bool replaceControlFiles(const QString &controlFolder, const QString &journalFolder,
                         const QMap<QString, QByteArray> &files, QString &failed)
{
    if (!QDir().mkpath(controlFolder)) {
        failed = controlFolder;
        return false;
    }
    // Replacements are only collected in this set; no target changes before Commit. The new
    // contents are first written in full to temporary files beside their targets.
    SafeSave::TFileSet set(journalFolder);
    QStringList temps;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString target = BuildServices::ResolveFileName(controlFolder + it.key());
        const QString temp = SafeSave::TempNameBeside(target);
        if (!SafeSave::WriteNewFile(temp, it.value())) {
            // A failed write ends the whole replacement, so the temporary files already written
            // for earlier targets are removed along with the half-made one.
            for (const QString &written : std::as_const(temps))
                QFile::remove(written);
            QFile::remove(temp);
            failed = target;
            return false;
        }
        temps << temp;
        set.Add(temp, target);
    }
    const QString newIds = BuildServices::ResolveFileName(controlFolder + "NewIds.Txt");
    // An empty first name asks for the file to be taken away with nothing put in its place.
    if (QFileInfo(newIds).isFile())
        set.Add(QString(), newIds);
    if (!set.Commit()) {
        for (const QString &written : std::as_const(temps))
            QFile::remove(written);
        failed = controlFolder;
        return false;
    }
    // Finish belongs after a successful Commit only; the failure path above returns before it.
    set.Finish();
    return true;
}

void cleanLine(QString &line)
{
    for (const char *dots : {" . . . ", ". . . ", ". . .", " \u2026"})
        line.replace(QString::fromUtf8(dots), QStringLiteral("\u2026"));
    line.replace(QStringLiteral("\u2019 \""), QStringLiteral("\u2019\""));
    line.replace(QStringLiteral("\u2019, \""), QStringLiteral("\u2019,\""));
    line.replace(QStringLiteral("\u2019 ,\""), QStringLiteral("\u2019,\""));
    line.replace(QStringLiteral("\" \""), QStringLiteral("\"\u2018"));
    line.replace(QLatin1String("{ "), QLatin1String("{"));
    line.replace(QLatin1String(" }"), QLatin1String("}"));
}

// Turns the lines of one book at a time into notes. One object serves the whole run, so Errors,
// VersesWritten and Letters add up over all books. It keeps a reference to the module it was
// given, which must therefore outlive it.
class TBookConverter {
public:
    TBookConverter(const TTextModule &module, const QString &folder)
        : m_module(module), m_folder(folder), m_set(bookSetFor(module.Code))
    {
    }
    void ConvertBook(int book, QStringList lines);
    int Errors = 0, VersesWritten = 0;
    BMBldNts::TLetters Letters;

private:
    void error(const QString &text)
    {
        log(text, miError);
        ++Errors;
    }
    void writeNote(int verse, const QStringList &lines, const QString &reference);
    // "Lu 17:36" for verse Number of the set.
    QString verseReference(int number) const
    {
        const TVerseRef ref = decodeVerse(m_set, number);
        // A number outside the set has no book to name and is shown as a bare number.
        if (ref.book < 0)
            return QString::number(number);
        return m_set.Abbreviations[ref.book] + " " + QString::number(ref.chapter) + ":" + QString::number(ref.verse);
    }
    const TTextModule &m_module;
    QString m_folder;
    const TBuiltInBookSet &m_set;
};

void TBookConverter::writeNote(int verse, const QStringList &lines, const QString &reference)
{
    // Zero stands for text before the first verse id and for a reference the book does not have.
    // Such text is gathered like any other and dropped here.
    if (verse <= 0)
        return;
    TStringList note;
    note.SetLines(lines);
    // A note that cannot be written counts as an error, which later keeps the whole batch from
    // being committed.
    if (!DLLNotes::NoteTextWrite(NTS, m_module.NotePtr, verse, note, QString(), false, false))
        error("Unable to write note: " + reference);
    else
        ++VersesWritten;
}

// A line that begins with a verse id closes the verse before it: the gathered lines are written
// under currentVerse and gathering starts anew. Lines without an id continue the current verse.
// The lines are taken by value because they are reformatted here.
void TBookConverter::ConvertBook(int book, QStringList lines)
{
    const QString abbreviation = m_set.Abbreviations[book];
    // Every verse is written at its own reference: a verse the text omits
    // stays empty there (Build Notes lists it in "Missing.Lst"), and no later
    // verse moves up into its place.
    FormatTextIntoStandardBookFormat(lines);
    // One less than the book's first number, so that 1:1 passes as the verse expected next.
    int previousVerse = m_set.BookIndex[book] - 1, currentVerse = 0;
    QString previousReference = abbreviation;
    QStringList gathered;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        cleanLine(line);
        const QString id = FormatVerseId(DllMisc::Token(line, 1));
        // The token alone is not enough: the line must really start with it, or an id found
        // further on would cut the verse in two.
        if (isVerseId(id) && line.trimmed().startsWith(DllMisc::Token(line, 1))) {
            writeNote(currentVerse, gathered, previousReference);
            gathered.clear();
            const int at = DllMisc::TokenPos(line, 1);
            // TokenPos counts from 1. For "3:16 For God" the cut is at 1 - 1 + 4 + 1 = 5, which
            // skips the id and the one character after it and leaves "For God".
            line = line.mid(at - 1 + DllMisc::Token(line, 1).size() + 1);
            int chapter = 0, verse = 0;
            splitVerseId(id, chapter, verse);
            const int number = verseNumber(m_set, book, chapter, verse);
            // With 10 as the previous verse, 11 is in order, 13 gives a warning naming 11 to 12 as
            // left out, and 10, 9 or 0 is an error. A repeated verse is thus an error too.
            if (number != previousVerse + 1) {
                const QString here = abbreviation + " " + id + " (" + QString::number(i) + ")";
                // A verse left out before this one is no fault of the text: the
                // note names the verses left out. A verse the book does not
                // have, or one out of order, is a fault, named itself.
                if (number > previousVerse + 1) {
                    const QString first = verseReference(previousVerse + 1), last = verseReference(number - 1);
                    log("Missing Verse at: " + first + (first == last ? QString() : " to " + last) + " (before "
                            + here + ") Previous: " + previousReference,
                        miWarning);
                } else {
                    error("Missing Verse at: " + here + " Previous: " + previousReference);
                }
                // The verse in hand is not written when giving up, which loses nothing since these
                // errors already prevent the commit.
                if (Errors > kMaxErrors)
                    return;
            }
            // A reference the book does not have leaves the count where it was. One out of order
            // moves it, so the verses that follow are measured from there and a single jump back
            // is reported once.
            if (number > 0)
                previousVerse = number;
            // This may be 0, and then writeNote drops the text up to the next verse id.
            currentVerse = number;
            previousReference = abbreviation + " " + id + " (" + QString::number(i) + ")";
        }
        line = StripSpaces(line);
        // An empty line is kept only once the verse has text, so an id standing alone on its line
        // does not give the note an empty first line.
        if (!line.isEmpty() || !gathered.isEmpty())
            gathered << line;
        BMBldNts::LettersFrequencyCountListIncrement(
            Letters, line,
            "File: " + m_folder + abbreviation + " Line: " + QString::number(i + 1) + " " + previousReference);
    }
    // No further id closes the last verse of the book, so it is written here.
    writeNote(currentVerse, gathered, previousReference);
}

// The books are converted into a batch of note writes held in memory: the
// set on the disk changes only when every book is read whole and converted,
// all its note files and its map at once (one journal), then the control
// folder's files (a second one). A Cancel, a damaged or faulty book, or a
// failed write leave the set as it was, byte for byte.
bool convertBookFiles(const QString &folder, const TTextModule &module, const QString &parms)
{
    if (!isBibleTextCode(module.Code)) {
        log("Note Module not defined as \"BibleText\" or NonStdBibleText <" + module.Abbreviation + ">", miError);
        return false;
    }
    if (SystemTools)
        SystemTools->Staged = true;
    // Damage met before this run is not this run's.
    BuildServices::TakeDamagedSources();
    TBookConverter converter(module, folder);
    BMBldNts::LettersFrequencyCountListInitialize(converter.Letters);
    QList<char16_t> table;
    TReadMode mode = TReadMode::Ordinary;
    // A font table loaded from the source folder takes precedence over the DOS choice in the
    // parameters.
    if (LoadFontTranslationTable(folder, table))
        mode = TReadMode::FontTable;
    else if (parms.trimmed() == QLatin1String("DOS Ascii->Unicode"))
        mode = TReadMode::Dos;
    const QString control = module.ControlFolder();
    const QString unchanged = "the set " + module.Abbreviation + " is left as it was";
    // The batch has to exist before the first book is converted, since the notes written while it
    // lives are held in it. Each return before Commit leaves them unsaved.
    DLLNotes::TNoteWriteBatch batch;

    const TBuiltInBookSet &set = bookSetFor(module.Code);
    // A text of some books is a text as good as one of all: the books it
    // has not are one note, and no book at all is the error.
    QStringList missingBooks;
    int booksRead = 0;
    bool cancelled = false;
    // A book without a file is noted and passed over, while errors let the loop run on up to the
    // limit so that one run reports as many faults as it can.
    for (int book = 0; book < set.TotalBooks() && converter.Errors <= kMaxErrors; ++book) {
        if (SystemTools && SystemTools->CancelFlg) {
            cancelled = true;
            break;
        }
        const QString abbreviation = set.Abbreviations[book];
        SysTool::SysStatus("Processing Book: " + abbreviation);
        QStringList lines;
        if (!LoadBookFile(BookFileName(folder, module.Abbreviation, abbreviation), mode, table, lines)) {
            missingBooks << abbreviation;
            continue;
        }
        ++booksRead;
        converter.ConvertBook(book, lines);
    }
    // A cancel is answered before the other checks, so no missing books are reported for the part
    // that was never reached.
    if (cancelled) {
        log("Bible Conversion Text Cancelled after " + QString::number(booksRead) + " books: " + unchanged, miError);
        return false;
    }
    // A book with a line the decoder could read only in part is not text to
    // convert: each such line is named, and nothing is written.
    if (!BuildServices::ReportDamagedSources())
        ++converter.Errors;
    if (booksRead == 0) {
        log("Missing Bible File: no book file in " + folder, miError);
        ++converter.Errors;
    } else if (!missingBooks.isEmpty()) {
        log("Missing Bible File: " + QString::number(missingBooks.size()) + " books have no file in " + folder + ": "
                + missingBooks.join(' '),
            miWarning);
    }
    // The flush comes before the error count is tested, so that a failure in it still stops the
    // commit.
    if (!DLLNotes::NoteTextFlushNoteBuffer())
        ++converter.Errors;
    if (converter.Errors > 0) {
        log("Bible Conversion Text Failed: " + unchanged, miError);
        return false;
    }

    QMap<QString, QByteArray> controlFiles = companionFiles(folder, module.Abbreviation);
    // The letter list can only be written to a folder, so it goes to a temporary one and is read
    // back as bytes. That lets it join the other control files in one replacement. If no temporary
    // folder can be made, the run goes on without the list.
    QTemporaryDir scratch;
    if (scratch.isValid()) {
        const QString lettersFolder = SysTool::DirectoryName(scratch.path());
        BMBldNts::LettersFrequencyCountListDisplay(lettersFolder, converter.Letters);
        QFile letters(lettersFolder + "Letters.Lst");
        if (letters.open(QIODevice::ReadOnly))
            controlFiles.insert(QStringLiteral("Letters.Lst"), letters.readAll());
    }
    // The notes are committed first and the control files after them, so a failure in the second
    // step leaves converted notes beside the old control files. The message below says exactly
    // that.
    if (!batch.Commit()) {
        log("Bible Conversion Text Failed: the notes could not be saved; " + unchanged, miError);
        return false;
    }
    QString failed;
    // The journal folder is the one that holds the set's folders: a path of "/data/Kjv" gives
    // "/data/".
    if (!replaceControlFiles(control, QFileInfo(module.Path).absolutePath() + u'/', controlFiles, failed)) {
        log("Unable to save " + failed + ": the notes of " + module.Abbreviation
                + " are converted, the files of its control folder are as they were",
            miError);
        return false;
    }
    log("Bible Conversion Text Ended", miStatus);
    log(QString::number(booksRead) + " books, " + QString::number(converter.VersesWritten) + " verses written to "
            + module.Abbreviation + " (" + control + ")",
        miStatus);
    return true;
}

// A control file that cannot be loaded counts as a set without Strong's numbers, so numbers
// standing in its verses are then kept as text.
bool hasStrongsNumbers(const TTextModule &module)
{
    TNoteControl control;
    return BibleFil::LoadNotesCtl(BuildServices::ResolveFileName(module.ControlFolder() + "v03000"), control)
        && control.StrongsNumbers;
}

} // namespace

// Fills Table with the character for each code and answers true only when the folder's "Fonts.Map"
// was read without a fault. After false the table may hold part of the entries and is not to be
// used.
bool LoadFontTranslationTable(const QString &folder, QList<char16_t> &table)
{
    table.resize(65536);
    // Each code first stands for itself, so codes the file does not list come through unchanged.
    for (int i = 0; i < 65536; ++i)
        table[i] = char16_t(i);
    QStringList lines;
    if (!BuildServices::LoadFromFile(lines, SysTool::DirectoryName(folder) + "Fonts.Map"))
        return false;
    QSet<int> values;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (DllMisc::Token(line, 1) == QLatin1String("*") || line.trimmed().isEmpty())
            continue;
        // Tokens count from 1. The hex value is the fifth token when the fourth is "*" and the
        // sixth otherwise; the code it belongs to is the second token, in decimal.
        const QString value = DllMisc::Token(line, 4) == QLatin1String("*") ? DllMisc::Token(line, 5)
                                                                            : DllMisc::Token(line, 6);
        if (value.isEmpty() || !UniCode::IsHexString(value))
            continue;
        bool okCode = false, okValue = false;
        const int code = DllMisc::Token(line, 2).toInt(&okCode);
        const uint unicode = value.toUInt(&okValue, 16);
        // An entry has room for one UTF-16 unit, so a larger value cannot be stored and ends the
        // load.
        if (!okValue || unicode > 0xFFFF) {
            log("LoadFontTranslationTable: Invalid hex unicode entry:" + value, miError);
            return false;
        }
        // A code outside the table names no character of an 8-bit file.
        if (!okCode || code < 0 || code > 65535)
            continue;
        // Two codes may not name the same character; the second one ends the load. Only values
        // listed in the file are compared, not the codes that still stand for themselves.
        if (values.contains(int(unicode))) {
            log("LoadFontTranslationTable: Duplicate hex unicode entry:" + value + " at line " + QString::number(i),
                miError);
            return false;
        }
        values.insert(int(unicode));
        table[code] = char16_t(unicode);
    }
    return true;
}

// Ordinary books go through the common loader. The other two modes need the raw bytes, because
// each byte is turned into a character by the DOS code page or by Table.
bool LoadBookFile(const QString &path, TReadMode mode, const QList<char16_t> &table, QStringList &lines)
{
    if (mode == TReadMode::Ordinary)
        return BuildServices::LoadFromFile(lines, path);
    QFile file(BuildServices::ResolveFileName(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    // DOS text files may end in a Ctrl-Z mark, which is no part of the text.
    if (bytes.endsWith('\x1A'))
        bytes.chop(1);
    QString text;
    if (mode == TReadMode::Dos) {
        text = CodePages::Decode(bytes, CodePages::kDos);
    } else {
        text.reserve(bytes.size());
        // The cast to quint8 matters where char is signed: byte 0xE9 would otherwise be a negative
        // index and miss its entry.
        for (char b : bytes)
            text += QChar(table.value(quint8(b), char16_t(quint8(b))));
    }
    lines = splitLines(text);
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return true;
}

// The name depends on the destination: a set named exactly as in the table reads files with that
// set's extension. The folder must end in a separator, since the names are simply joined to it.
QString BookFileName(const QString &folder, const QString &destination, const QString &bookAbbreviation)
{
    static const QList<QPair<QString, QString>> extensions = {
        {"_TR", ".UTR"}, {"_BYZ", ".UBS"}, {"_BYZa", ".CCT"},      {"_WH", ".UWH"},
        {"_ANT", ".UAN"}, {"_WHa", ".UTF"}, {"_Elzevir", ".UEL"},
    };
    for (const auto &row : extensions)
        if (destination == row.first)
            return folder + bookAbbreviation + row.second;
    // The one file "Mtpr" decides for the whole folder: when it is there, each book is looked for
    // with "pr" after its abbreviation.
    if (BuildServices::FileExists(folder + "Mtpr"))
        return folder + bookAbbreviation + "pr";
    return folder + bookAbbreviation;
}

void FormatTextIntoStandardBookFormat(QStringList &lines)
{
    // Going backwards lets empty lines be removed without shifting the lines still to be visited.
    for (int i = lines.size() - 1; i >= 0; --i) {
        QString line = lines[i];
        line.replace(QChar(0x00B6), u' ');
        line = Common::RemoveExcessBlanks(line);
        if (line.trimmed().isEmpty()) {
            lines.removeAt(i);
            continue;
        }
        const QString first = DllMisc::Token(line, 1);
        // The cut uses the length of the token as it was, so the rest of the line stays whole when
        // the id gets shorter.
        if (line.startsWith(first))
            line = FormatVerseId(first) + line.mid(first.size());
        lines[i] = line;
    }
}

QString FormatVerseId(const QString &id)
{
    QString out = id;
    while (out.startsWith(u'0'))
        out.remove(0, 1);
    // One pass takes one zero after a colon, hence the loop: "003:001" becomes "3:001", then
    // "3:01", then "3:1".
    while (out.contains(QLatin1String(":0")))
        out.replace(QLatin1String(":0"), QLatin1String(":"));
    return out;
}

QString StripSpaces(const QString &text)
{
    // A text of nothing but white space gives an empty string, which ConvertBook relies on to tell
    // empty lines.
    return text.simplified().isEmpty() ? QString() : Common::RemoveExcessBlanks(text.trimmed());
}

// Joins the lines of a verse into one text, takes out what a book file does not hold, and wraps
// the result anew, so the old line breaks are lost. The answer is the number of footnotes removed.
int DeleteStrongsNumbersFromBible(QStringList &lines, bool strongsNumbers)
{
    int footnotes = 0;
    QString text = lines.join(u' ');
    // Both typographic single quotes go back to the straight one the file
    // format has: a ‘ kept would stand unpaired beside its partner made '.
    text.replace(QChar(0x2019), u'\'');
    text.replace(QChar(0x2018), u'\'');
    // Footnotes go, each on its own; the text after one stays.
    for (qsizetype open = text.indexOf(u'{'); open >= 0; open = text.indexOf(u'{', open)) {
        const qsizetype close = text.indexOf(u'}', open);
        // A footnote that is never closed takes the rest of the text with it. The next search
        // starts at the same place, because the text after the footnote has moved up to it.
        text.remove(open, close < 0 ? text.size() - open : close - open + 1);
        ++footnotes;
    }
    QStringList tokens = text.split(u' ', Qt::SkipEmptyParts);
    if (strongsNumbers) {
        static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
        // Any token made of digits alone is taken for a Strong's number, so this may run only for
        // a set that has them. "3:16" or "12," is not matched and stays.
        tokens.removeIf([](const QString &t) { return number.match(t).hasMatch(); });
    }
    text = tokens.join(u' ');
    // These replacements make the text longer and so have to come before the wrapping at 78.
    text.replace(QStringLiteral("\u2026"), QStringLiteral("..."));
    text.replace(QStringLiteral("\u2014"), QStringLiteral("--"));
    text.replace(QStringLiteral("\\!\u00AB"), QStringLiteral("<<"));
    text.replace(QStringLiteral("\u00BB\\!"), QStringLiteral(">>"));
    text = Common::RemoveExcessBlanks(text.trimmed());
    // WrapLine gives one text with line breaks in it. A verse of footnotes only ends as an empty
    // list, which the caller must allow for.
    lines = splitLines(Common::WrapLine(text, 78));
    return footnotes;
}

bool ConvertBibleTextToNoteFormat(QString source, QString destination, const QString &parms)
{
    source = chopOneSeparator(source);
    destination = chopOneSeparator(destination);
    const QString folder = SysTool::DirectoryName(source);
    // This test comes before the destination is looked up, as an SFM conversion writes an export
    // file into the source folder and needs no module.
    if (!source.isEmpty() && QFileInfo(source).isDir() && SFMFormat::IsSFMConversion(folder))
        return SFMFormat::ConvertSFM2EXPFormat(folder, QStringLiteral("SFM"));
    log("Bible Conversion Text Started", miStatus);
    TTextModule module;
    if (!findTextModule(destination, module)) {
        log("Note Module not defined: " + destination, miError);
        return false;
    }
    // With no source the numbers are extracted from the destination set itself; a source that is
    // not a folder is passed on as a name for the Strong's note set to be created from.
    if (source.isEmpty() || !QFileInfo(source).isDir()) {
        return !source.isEmpty() ? CreateStrongsNoteset(destination, source, parms)
                                 : ExtractStrongsNoteSet(destination, parms);
    }
    return convertBookFiles(folder, module, parms);
}

bool RevertBibleTextToFileFormat(QString source, const QString &destination)
{
    source = chopOneSeparator(source);
    log("Bible Conversion Text to Old Format Started", miStatus);
    TTextModule module;
    if (!findTextModule(source, module)) {
        log("Bible Module not found: " + source, miError);
        return false;
    }
    // A refused folder is turned down before anything is created on the disk.
    if (SysTool::OutputFolderIsRefused(destination))
        return false;
    const QString folder = SysTool::OutputFolder(destination);
    if (!QDir().mkpath(folder)) {
        const QString message = "Unable to create folder <" + folder + ">";
        log(message, miError);
        BuildServices::ErrorBox(message, QStringLiteral("Revert Bible Text"));
        return false;
    }
    if (!isBibleTextCode(module.Code)) {
        log("Note Module not defined as \"BibleText\" or NonStdBibleText <" + module.Abbreviation + ">", miError);
        return false;
    }
    const bool strongs = hasStrongsNumbers(module);
    const TBuiltInBookSet &set = bookSetFor(module.Code);
    bool ok = true;
    QStringList book;
    int bookIndex = -1, booksWritten = 0, versesWritten = 0, footnotes = 0;
    // Writes the book gathered so far and empties the list for the next one. A book without verses
    // makes no file. A failed write does not stop the run: the other books are still written and
    // the answer becomes false.
    auto finishBook = [&] {
        if (bookIndex < 0 || book.isEmpty())
            return;
        const QString abbreviation = set.Abbreviations[bookIndex];
        log(abbreviation, miStatus);
        // A book with letters beyond Latin-1 is written in UTF-8, as every
        // book file may be: nothing to report.
        if (!BuildServices::SaveToFile(book, folder + abbreviation)) {
            log("Unable to write file: " + folder + abbreviation, miError);
            ok = false;
        } else {
            ++booksWritten;
        }
        book.clear();
    };
    for (int verse = 1; verse <= set.TotalVerses(); ++verse) {
        const TVerseRef ref = decodeVerse(set, verse);
        // The finished book must be written before bookIndex changes, because the file is named by
        // the old index.
        if (ref.book != bookIndex) {
            finishBook();
            bookIndex = ref.book;
        }
        QString header;
        TStringList note;
        // A verse without a note is no verse of the book file.
        if (!DLLNotes::NoteTextRead(NTS, module.NotePtr, verse, header, note) || (header.isEmpty() && note.IsEmpty()))
            continue;
        QStringList lines = note.ToQStringList();
        footnotes += DeleteStrongsNumbersFromBible(lines, strongs);
        // A note that has a header but no text left still gets its line, so the verse is present
        // in the book file.
        if (lines.isEmpty())
            lines << QString();
        // The id goes in after the wrapping, in the form ConvertBook looks for: "3:16 For God".
        // The first line can therefore be longer than the wrap width.
        lines[0] = QString::number(ref.chapter) + ":" + QString::number(ref.verse) + " " + lines[0];
        book << lines;
        ++versesWritten;
    }
    // No later verse changes the book after the last one, so it is written here.
    finishBook();
    // The run ends saying what it wrote and where (a book that could not be
    // written is not counted, nor are its verses), and what the book file
    // format cannot hold.
    log(QString::number(booksWritten) + " books, " + QString::number(versesWritten) + " verses written to "
            + QDir(folder.isEmpty() ? QStringLiteral(".") : folder).absolutePath() + "/",
        miStatus);
    if (footnotes > 0)
        log(QString::number(footnotes) + " footnotes left out (book files hold no footnotes)", miStatus);
    return ok;
}

// Reads the number by the Bible set whatever module it came from; a number outside that set is
// returned as plain digits.
QString StandardReference(int verse)
{
    const TBuiltInBookSet &set = BookTables::BibleSet();
    const TVerseRef ref = decodeVerse(set, verse);
    if (ref.book < 0)
        return QString::number(verse);
    return set.Abbreviations[ref.book] + " " + QString::number(ref.chapter) + ":" + QString::number(ref.verse);
}

// The runner's callbacks return nothing, so a false answer is passed on by setting CriticalError.
// It is never cleared here.
void RegisterBuilders()
{
    SysTool::RegisterBuilder(TProgram::pgConvertBibleText, [](TSystemTools &t) {
        if (!ConvertBibleTextToNoteFormat(t.Source, t.Destination, t.Parms))
            t.CriticalError = true;
    });
    SysTool::RegisterBuilder(TProgram::pgRevertBibleText, [](TSystemTools &t) {
        if (!RevertBibleTextToFileFormat(t.Source, t.Destination))
            t.CriticalError = true;
    });
    SysTool::RegisterBuilder(TProgram::pgCreateStrongsNoteset, [](TSystemTools &t) {
        // The runner fills an empty destination with the source: then no
        // working set was named and the default one is meant, not the Bible
        // list's first module.
        const QString source = SysTool::UnMakePath(t.Source), destination = SysTool::UnMakePath(t.Destination);
        if (!CreateStrongsNoteset(destination == source ? QString() : destination, source, t.Parms))
            t.CriticalError = true;
    });
    SysTool::RegisterBuilder(TProgram::pgExtractStrongsNoteSet, [](TSystemTools &t) {
        if (!ExtractStrongsNoteSet(SysTool::UnMakePath(t.Source), t.Parms))
            t.CriticalError = true;
    });
}

} // namespace bmcvtbbl
