/*
 * Finds the notes of a module and turns their text into the internal format. A text note follows a
 * fixed path: verse number to note number, note number to file, file to the one note under its
 * five-digit header, and markup codes last. The same number mapping serves the bit map that tells
 * which verses have notes, and through it the search back from a verse to the nearest one with a
 * note. A missing file or header gives an empty text, and a search without result gives back the
 * number it was given.
 */
#include "lite/data/db/DBNote.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/db/DataBase.h"
#include "lite/data/db/Unicode.h"

#include <QFileInfo>

namespace DBNote {

namespace {

using Global::TRoutine;
constexpr QChar kNewLine(Global::FC::NewLine);

// Pads to the width of a note header, 42 becoming 00042; a longer number is not cut.
QString FiveDigits(int n) { return QString::number(n).rightJustified(5, QLatin1Char('0')); }

} // namespace

// The result always has one character, even for an invalid type, because GetPathForTextNote takes
// its first character unchecked.
QString NoteSuffix(DBVersionText::TNoteType noteType)
{
    switch (noteType) {
    case DBVersionText::ntGRK:
        return QStringLiteral("g");
    case DBVersionText::ntHEB:
        return QStringLiteral("h");
    case DBVersionText::ntTPC:
        return QStringLiteral("t");
    case DBVersionText::ntNTS:
        return QStringLiteral("v");
    default:
        Debug::ShowSystemError(QStringLiteral("DBNotes.NoteType: Invalid NoteType: "), qint64(noteType));
        return QStringLiteral(" ");
    }
}

// Gives -1 for an invalid verse, which callers must test before using the number.
int MapVerseNumberForNotes(const TDataBase &database, int n)
{
    if (!database.IsValidVerseNumber(n))
        return -1;
    const DBVersion::TDBVersion &version = database.Version;
    if (version.IsModuleBinary())
        return n;
    const int base = version.FirstNTVerseBase();
    if (DBVersionText::ModuleCodeToNoteType(version.ModuleCode()) != DBVersionText::ntNTS || base < 1)
        return n;
    // Notes of such a module are numbered from the New Testament on, with the earlier verses moved
    // behind it. With base 101 and 150 verses in all, verse 101 becomes 1, 150 becomes 50, 1
    // becomes 51 and 100 becomes 150, so no two verses share a number.
    return n >= base ? n - (base - 1) : n + version.TotalVerses() - (base - 1);
}

QString GetPathForTextNote(const TDataBase &database, int n, DBVersionText::TNoteType noteType)
{
    const DBVersion::TDBVersion &version = database.Version;
    // The radix is a divisor below, so a module that gives 0 is treated as having one note per
    // file.
    const int radix = qMax(1, version.ModuleNoteRadix());
    const int span = version.GetModuleNoteSpan();
    const QString folder = Common::PathUnMake(database.Path) +
                           QString::number(n / span * span / 1000).rightJustified(2, QLatin1Char('0'));
    const QString letter = NoteSuffix(noteType);
    // Integer division rounds down to the first number of the group: with radix 10 and span 1000,
    // note 12345 lies in folder 12, in the file named for 12340.
    const QString name = Common::MakeNoteFileName(letter.at(0), n / radix * radix);
    return IOLib::ProcessCaseSensitiveFileNames(Common::PathMake(folder, name));
}

// Body lines begin with a blank, so digits right after a line end mark a header. The note runs
// from the line after its header to the next line that starts with neither a blank nor a line end,
// and keeps its last line end. A header with no body gives an empty text.
QString ExtractNote(const QString &text, int n)
{
    QString all = text;
    all.replace(QStringLiteral("\r\n"), QString(kNewLine));
    all.replace(QLatin1Char('\n'), kNewLine);
    const QString digits = FiveDigits(n);
    qsizetype at = all.indexOf(kNewLine + digits);
    if (at < 0) {
        // The file's first header has no line end before it, so the search above cannot find it.
        if (!all.startsWith(digits))
            return QString();
        at = 0;
    } else {
        at += 1;
    }
    const qsizetype headerEnd = all.indexOf(kNewLine, at);
    if (headerEnd < 0 || headerEnd + 1 >= all.size())
        return QString();
    const qsizetype start = headerEnd + 1;
    // The scan starts at the header's own line end, so another header directly below ends the note
    // at length 0.
    for (qsizetype i = headerEnd; i < all.size(); ++i) {
        if (all.at(i) != kNewLine || i + 1 >= all.size())
            continue;
        const QChar next = all.at(i + 1);
        if (next != QLatin1Char(' ') && next != kNewLine)
            return all.mid(start, i + 1 - start);
    }
    return all.mid(start);
}

QString ConvertNoteToInternalFormat(const QString &text)
{
    const QString codes = DBGlobal::MarkupCodes();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == kNewLine) {
            out += kNewLine;
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char(' '))
                ++i;
        } else if (c == QLatin1Char('\r')) {
        } else if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            // A code letter's place in the markup list picks the control character: the first
            // letter gives FixedFormatParagraph + 1. A backslash at the very end of the text does
            // not reach this branch and is kept.
            const qsizetype p = codes.indexOf(text.at(i + 1));
            if (p >= 0) {
                out += QChar(char16_t(Global::FC::FixedFormatParagraph + p + 1));
                ++i;
            }
            // Any other character after a backslash is kept, the backslash dropped.
        } else {
            out += c;
        }
    }
    return out;
}

QString GetTextForTextNote(TDataBase &database, int n, DBVersionText::TNoteType noteType)
{
    TRoutine trace("DBNote.GetTextForTextNote");
    // Other note types are addressed by their own number, so just verse notes are mapped. The
    // mapped number then selects both the file and the header inside it.
    const int m = noteType == DBVersionText::ntNTS ? MapVerseNumberForNotes(database, n) : n;
    if (m < 0)
        return QString();
    const QString path = GetPathForTextNote(database, m, noteType);
    QStringList lines;
    if (!IOLib::FileExists(path) || !IOLib::LoadFromFile(lines, path))
        return QString();
    Unicode::ExtendedAnsiToUnicode(lines);
    QString note = ExtractNote(lines.join(QStringLiteral("\r\n")), m);
    // Every line of a note file's note begins with the format's blank, the
    // first one too; the conversion drops it after each line end only.
    if (note.startsWith(QLatin1Char(' ')))
        note.remove(0, 1);
    return note.isEmpty() ? note : ConvertNoteToInternalFormat(note);
}

QString GetFastIndexPath(const TDataBase &database, int n)
{
    if (n < 0)
        return QString();
    const QString path = IOLib::ProcessCaseSensitiveFileNames(
        Common::PathMake(database.Path, Common::MakeNoteFileName(QLatin1Char('x'), n)));
    // The name is resolved already: a note without a fast index (most of
    // them) is not looked for a second time letter case aside.
    const QFileInfo info(path);
    return info.exists() && !info.isDir() ? path : QString();
}

QString ConvertFileToNote(const QString &text)
{
    // Expects line ends already in the internal form; without one there is no header to skip, and
    // the result is empty.
    const qsizetype first = text.indexOf(kNewLine);
    if (first < 0)
        return QString();
    QString out;
    // Starting at first + 2 passes the header's line end and the leading character of the first
    // body line.
    for (qsizetype i = first + 2; i < text.size(); ++i) {
        out += text.at(i);
        if (text.at(i) == kNewLine)
            ++i; // the leading character of the next line
    }
    return out;
}

bool IsNoteForVerseNumber(const TDataBase &database, int verse)
{
    const int m = MapVerseNumberForNotes(database, verse);
    if (m < 1 || database.IndexMap.isEmpty())
        return false;
    const qsizetype byte = (m - 1) / 8;
    if (byte >= database.IndexMap.size())
        return false;
    // The highest bit of a byte stands for its lowest number: note 10 is in byte 1, shifted right
    // by 6.
    return (quint8(database.IndexMap.at(byte)) >> (7 - (m - 1) % 8)) & 1;
}

int FindVerseWithNote(const TDataBase &database, const TDataBase *bible, int n)
{
    if (!database.Version.Flag(DBVersion::Offset::SmartScrollingFlg) || !bible || n < 1)
        return n;
    for (int v = n; v > 0; --v) {
        if (IsNoteForVerseNumber(database, v))
            return v;
        int book = 0, chapter = 0, verse = 0;
        // This test comes after the note test, so verse 1 of the chapter is still tried, but the
        // search does not pass into the chapter before. Without a note in between, n itself is
        // returned.
        if (!bible->VerseNumberToBookChapterVerse(v, book, chapter, verse) || verse <= 1)
            return n;
    }
    return n;
}

int FindVerseWithNote(const TDataBase &database, int n)
{
    if (!database.Version.Flag(DBVersion::Offset::SmartScrollingFlg) || n < 1)
        return n;
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    if (!catalogue)
        return n;
    const QString associated = database.Version.VersionExt().AssociatedBibleVersion;
    // The associated Bible supplies the chapter limits for the search; the default one steps in
    // when none is named or the catalogue does not know it.
    const QString abbreviation =
        !associated.isEmpty() && catalogue->FindModuleAbr(associated) ? associated : DBGlobal::DefaultVersion();
    if (abbreviation.isEmpty())
        return n;
    // A null database is acceptable here, since the called search then returns n.
    return FindVerseWithNote(database, catalogue->GetDatabaseForModule(abbreviation, false), n);
}

} // namespace DBNote
