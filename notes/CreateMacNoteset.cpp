/*
 * Turns the notes of one module into a set of Macintosh files: index, data, map, description and
 * identifier. CreateMacNoteset drives the work: it looks the module up, takes file names and note
 * range from MacNoteLayout, then reads the notes in number order, appending each converted block
 * to one data buffer and recording its offset. A note passes through line conversion, legacy
 * export, ANSI encoding and the size limit before it is scrambled; the order matters because limit
 * and offsets count encoded bytes. Apart from the folder, CreateMacNoteset puts nothing on disk
 * until the contents of the whole set are ready in memory.
 */
#include "notes/CreateMacNoteset.h"

#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "compiler/ToolTypes.h"
#include "core/CodePages.h"
#include "core/KyvTypes.h"
#include "core/SafeSave.h"
#include "core/StrngLstFiles.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "notes/LibCtlFormat.h"
#include "notes/MacNoteLayout.h"
#include "search/DictCtl.h"
#include "search/GrkHebText.h"

#include <QDir>
#include <QFileInfo>

namespace MacRtns {

namespace {

const QString TruncatedSuffix = QStringLiteral(" Note Truncated to 31k");

void Log(const QString &text, TToolsMessageType kind) { SysTool::SysLog(text, kind); }

// The file of Name in Folder whatever its case; Folder + Name when none.
QString FileInFolder(const QString &Folder, const QString &Name)
{
    // The path returned carries the name as stored on disk, which a case-sensitive file system
    // needs to open it. Without a match a path is still built, so the caller has to test whether
    // the file exists.
    const QDir dir(Folder);
    for (const QString &entry : dir.entryList(QDir::Files))
        if (entry.compare(Name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(Name);
}

QString WithSlash(QString folder)
{
    // An empty folder stays empty, since a lone slash would point to the root directory.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// What the catalogue says about the module.
struct TSource {
    QString OutputAbr;
    QString Folder;
    TNoteType NoteType = NTS;
    TNotePtr NotePtr = -1;
};

// Returns false when the catalogue has no entry for the module; Source then keeps its defaults.
bool FindSource(const QString &ModuleAbr, TSource &Source)
{
    bool compiled;
    {
        const BibleFil::TModuleLookup entry(ModuleAbr, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return false;
        compiled = entry->GetModuleDBCode() != dbText;
        Source.Folder = WithSlash(entry->GetModuleNoteControlPath());
        Source.NoteType = entry->GetModuleNoteType();
        Source.NotePtr = entry->GetModuleNotePtr();
    }
    if (compiled) {
        // This is a warning only: the module is still processed, under its full name.
        Log(QStringLiteral("Module not in text format"), miWarning);
        Source.OutputAbr = ModuleAbr;
    } else {
        // A text-format module loses the first character of its abbreviation in the output name:
        // "XABC" is written to the folder of "ABC".
        Source.OutputAbr = ModuleAbr.mid(1);
    }
    return true;
}

// The note's block before scrambling; empty when no text remains.
QByteArray NoteBlock(const QString &ModuleAbr, int NoteNmbr, QStringList &Lines)
{
    // Lines is changed in place. It comes back empty for a note of blank lines or for a library
    // index, and the caller then leaves the note out of the set.
    ConvertWindowsNoteFormatMac(Lines);
    if (Lines.isEmpty())
        return {};
    GrkHebText::ExportLegacyVersion(Lines);
    QString unmappable;
    QByteArray block = ConvertNoteToMacNoteText(Lines, &unmappable);
    // The list holds a character once however often the note uses it, so there is one warning per
    // character and note.
    for (const QChar c : unmappable)
        Log(QStringLiteral("Note %1 character U+%2 cannot be written in ANSI for module %3")
                .arg(NoteNmbr)
                .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                .arg(ModuleAbr),
            miWarning);
    if (block.size() > MacNoteLayout::MaxNoteBytes) {
        Log(QStringLiteral("Note %1 Size=%2 too large for module %3").arg(NoteNmbr).arg(block.size()).arg(ModuleAbr),
            miError);
        // The block with its suffix stays within the limit.
        block.truncate(MacNoteLayout::MaxNoteBytes - TruncatedSuffix.size());
        // The suffix is plain ASCII, so the character count subtracted in the cut equals the
        // number of bytes added here.
        block += TruncatedSuffix.toLatin1();
    }
    return block;
}

} // namespace

QString MacNotesetFolder(const QString &ModuleAbr)
{
    return KyvTypes::UDPath + QStringLiteral("MacModules/") + ModuleAbr + u'/';
}

bool GetMacFilenamesAndRange(TNoteType NoteType, QString &AboutName, QString &IndexName, int &Last, int &First,
                             QString &IdName, QString &DataName, QString &MapName)
{
    MacNoteLayout::TMacNames names;
    // When the type has no layout, the output arguments are left as they were.
    if (!MacNoteLayout::NamesAndRange(NoteType, names))
        return false;
    AboutName = names.About;
    IndexName = names.Index;
    Last = names.Last;
    First = names.First;
    IdName = names.Id;
    DataName = names.Data;
    MapName = names.Map;
    return true;
}

QByteArray NoteAboutText(const QString &CopyritePath, bool &Found)
{
    TStringList lines;
    // A file that exists but cannot be loaded counts as missing too.
    Found = QFileInfo::exists(CopyritePath) && StrngLst::LoadFromFile(lines, CopyritePath);
    QString text;
    if (Found) {
        QStringList parts;
        for (int i = 0; i < lines.Count(); ++i)
            parts << lines[i].trimmed();
        text = parts.join(u' ').trimmed();
    } else {
        text = QStringLiteral("Missing About.Dat file for path <") + CopyritePath + u'>';
    }
    return CodePages::Encode(text + u'\r', CodePages::kSystemAnsi);
}

bool CreateNoteAboutDat(const QString &CopyritePath, const QString &AboutPath, const QString &ModuleAbr)
{
    bool found = false;
    const QByteArray bytes = NoteAboutText(CopyritePath, found);
    // A missing source is no failure: the substitute text is still written below, and only a
    // failed write returns false.
    if (!found)
        Log(QStringLiteral("No About.Dat file created for ") + ModuleAbr, miWarning);
    if (!SafeSave::ReplaceFile(AboutPath, bytes)) {
        Log(QStringLiteral("Error opening file: ") + AboutPath, miError);
        return false;
    }
    return true;
}

QByteArray CreateNoteMapForMacNoteset(const QList<bool> &Map) { return MacNoteLayout::EncodeMap(Map); }

QByteArray CreateNoteIndexForMacNoteset(const QList<quint32> &Index) { return MacNoteLayout::EncodeIndex(Index); }

QString MapWindowsToMac(const QString &Text)
{
    QString text = Text;
    for (QChar &c : text) {
        switch (c.unicode()) {
        // The replacement is chosen for its ANSI byte. An em dash becomes U+00D1, which
        // Windows-1252 encodes as byte 209 (0xD1), and that byte is the em dash in Mac Roman. The
        // mapping therefore has to come before the encoding.
        case 0x2014: c = QChar(209); break;
        case 0x2018: c = QChar(212); break;
        case 0x2019: c = QChar(213); break;
        case 0x201C: c = QChar(210); break;
        case 0x201D: c = QChar(211); break;
        case 0x2022: c = QChar(165); break;
        case 0x2026: c = QChar(201); break;
        case 0x203C: c = u'!'; break;
        default: break;
        }
    }
    return text;
}

void ConvertWindowsNoteFormatMac(QStringList &Lines)
{
    // The first line decides the kind of note; an index must keep its lines apart and so must not
    // reach the paragraph joining below.
    if (!Lines.isEmpty() && (DictCtl::IsDictionary(Lines.first()) || LibCtl::IsLibrary(Lines.first()))) {
        ConvertWindowsNoteIndexFormatMac(Lines);
        return;
    }
    QStringList result;
    QString paragraph;
    for (const QString &raw : std::as_const(Lines)) {
        QString line = MapWindowsToMac(raw);
        // The marks go before the trim and the empty test, so a line holding only "!!" ends a
        // paragraph just as a blank line does.
        line.remove(QStringLiteral("!!"));
        line = line.trimmed();
        if (line.isEmpty()) {
            if (!paragraph.isEmpty()) {
                // Only a paragraph that has text is closed, so leading blank lines vanish and
                // several in a row become one. "In the", "beginning", "", "", "God" gives "In the
                // beginning", "", "God".
                result << paragraph << QString();
                paragraph.clear();
            }
            continue;
        }
        paragraph = paragraph.isEmpty() ? line : paragraph + u' ' + line;
    }
    // The last paragraph may have no blank line after it to close it.
    if (!paragraph.isEmpty())
        result << paragraph;
    Lines = result;
}

void ConvertWindowsNoteIndexFormatMac(QStringList &Lines)
{
    if (Lines.isEmpty())
        return;
    if (LibCtl::IsLibrary(Lines.first())) {
        // An emptied list makes NoteBlock return no block, so library indexes are not written to
        // the set.
        Lines.clear();
        return;
    }
    // Holds the number of the line before, as written with its leading zeros, so that a number is
    // shown only on the first of several neighbouring entries. After the header, "0012 Grace",
    // "0012 Mercy", "0 more" become "\_12\_ Grace", " Mercy", "   more".
    QString previous;
    for (qsizetype i = 1; i < Lines.size(); ++i) {
        const QString line = MapWindowsToMac(Lines[i]).trimmed();
        const qsizetype blank = line.indexOf(u' ');
        const QString token = blank < 0 ? line : line.left(blank);
        // The rest keeps its leading blank, which separates the text from whatever is put in front
        // of it.
        const QString rest = line.mid(token.size());
        bool number = false;
        const qlonglong value = token.toLongLong(&number);
        // A number of zero, also when written "000", marks a line without a number of its own; it
        // is indented instead.
        if (token == QStringLiteral("0") || (number && value == 0)) {
            Lines[i] = QStringLiteral("  ") + rest;
        } else if (line == token) {
            // A number with no text after it, or an empty line, becomes an empty line.
            Lines[i] = QString();
        } else if (token != previous) {
            // Leading zeros are dropped for display, but the last character is kept whatever it
            // is.
            QString shown = token;
            while (shown.size() > 1 && shown.startsWith(u'0'))
                shown.remove(0, 1);
            Lines[i] = QStringLiteral("\\_") + shown + QStringLiteral("\\_") + rest;
        } else {
            Lines[i] = rest;
        }
        previous = token;
    }
    // The header line goes last because the loop counts from the line after it. A list with
    // nothing but a header ends up empty.
    Lines.removeFirst();
}

QByteArray ConvertNoteToMacNoteText(const QStringList &Lines, QString *Unmappable)
{
    const QString text = Lines.join(u'\r');
    if (Unmappable) {
        Unmappable->clear();
        // The encoder answers "?" for a character it cannot hold, so a real question mark has to
        // be excluded first. Characters already collected are not encoded again.
        for (const QChar c : text)
            if (c != u'?' && !Unmappable->contains(c) &&
                CodePages::Encode(QString(c), CodePages::kSystemAnsi) == QByteArrayLiteral("?"))
                Unmappable->append(c);
    }
    return CodePages::Encode(text, CodePages::kSystemAnsi);
}

quint32 IntelTo68KInteger(quint32 Value) { return MacNoteLayout::IntelTo68KInteger(Value); }

void EncryptDecryptBlockForMac(QByteArray &Block, qsizetype Length)
{
    // The length is capped at the size of the block so that the call cannot run past its end.
    MacNoteLayout::EncryptDecryptBlockForMac(Block.data(), qMin(Length, Block.size()));
}

bool CreateMacNoteset(const QString &ModuleAbr)
{
    SysTool::SysStatus(QStringLiteral("Processing Mac Noteset: ") + ModuleAbr);
    Log(QStringLiteral("Processing Mac Noteset: ") + ModuleAbr, miStatus);
    TSource source;
    if (!FindSource(ModuleAbr, source)) {
        Log(QStringLiteral("Module note found: ") + ModuleAbr, miError);
        Log(QStringLiteral("Finished Processing Mac Noteset: ") + MacNotesetFolder(ModuleAbr), miStatus);
        return false;
    }
    MacNoteLayout::TMacNames names;
    if (!MacNoteLayout::NamesAndRange(source.NoteType, names)) {
        Log(QStringLiteral("Invalid NoteType"), miError);
        return false;
    }
    const QString folder = MacNotesetFolder(source.OutputAbr);
    if (!QDir().mkpath(folder)) {
        Log(QStringLiteral("Error opening file: ") + folder + names.Index, miError);
        return false;
    }
    bool found = false;
    const QString copyrite = FileInFolder(source.Folder, QStringLiteral("Copyrite.Dat"));
    const QByteArray about = NoteAboutText(copyrite, found);
    if (!found)
        Log(QStringLiteral("No About.Dat file created for ") + ModuleAbr, miWarning);

    // Note i occupies the bytes from index[i] up to index[i + 1], so the last note needs one entry
    // beyond it. Both lists are addressed by note number from 0, and entries below First stay 0
    // and false.
    QList<quint32> index(names.Last + 2, 0);
    QList<bool> map(names.Last + 1, false);
    QByteArray data;
    int highest = -1;
    TStringList note;
    for (int i = names.First; i <= names.Last; ++i) {
        if (i % 5000 == 0) {
            SysTool::SysStatus(QStringLiteral("Processing Note No. %1/%2").arg(i).arg(names.Last));
            // Cancelling is noticed only at multiples of 5000; it leaves before any file of the
            // set is written.
            if (SystemTools && SystemTools->CancelFlg) {
                Log(QStringLiteral("Cancelled: ") + ModuleAbr, miError);
                return false;
            }
        }
        // The offset is set before the note is read, so a missing note gets a length of zero. With
        // 100 bytes in note 1, none in note 2 and 50 in note 3, entries 1 to 4 are 0, 100, 100,
        // 150.
        index[i] = quint32(data.size());
        if (!DLLNotes::NoteRead(source.NoteType, source.NotePtr, i, note))
            continue;
        QStringList lines = note.ToQStringList();
        QByteArray block = NoteBlock(ModuleAbr, i, lines);
        if (block.isEmpty())
            continue;
        map[i] = true;
        highest = i;
        // Each block is scrambled on its own and in place, so its size and the offsets are
        // unaffected.
        MacNoteLayout::EncryptDecryptBlockForMac(block.data(), block.size());
        data += block;
    }
    if (source.NoteType == TPC) {
        // A topic set ends after its highest note.
        index.resize(highest + 2);
        map.resize(highest + 2);
    }
    // The final entry holds the data length, so that the last note's block
    // has a length too; with it the width follows the data's size.
    index.last() = quint32(data.size());

    const QList<SafeSave::TNewFile> files = {
        {folder + names.Index, CreateNoteIndexForMacNoteset(index)},
        {folder + names.Data, data},
        {folder + names.Map, CreateNoteMapForMacNoteset(map)},
        {folder + names.About, about},
        {folder + names.Id, MacNoteLayout::IdText.toLatin1()},
    };
    if (!SafeSave::ReplaceFiles(files)) {
        Log(QStringLiteral("Error opening file: ") + folder + names.Index, miError);
        return false;
    }
    Log(QStringLiteral("Finished Processing Mac Noteset: ") + folder, miStatus);
    return true;
}

void RegisterBuilder()
{
    // A cancelled run also returns false and is therefore flagged as a critical error.
    SysTool::RegisterBuilder(TProgram::pgCreateMacNoteset, [](TSystemTools &Tools) {
        if (!CreateMacNoteset(Tools.ModuleName))
            Tools.CriticalError = true;
    });
}

} // namespace MacRtns
