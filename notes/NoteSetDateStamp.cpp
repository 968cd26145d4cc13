// Note-file date stamps (see NoteSetDateStamp.h).
#include "notes/NoteSetDateStamp.h"

#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/IOLibFileDates.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"

#include <QDateTime>

namespace {

// These labels are passed both when the lists are created and when they are freed, so each list
// has to keep its own label in both places.
const QString kFileListOwner = QStringLiteral("NoteSetDateStamp.SetFileDirectoryDateFromStr:NoteSetFileDate");
const QString kNoteListOwner = QStringLiteral("NoteSetDateStamp.SetFileDirectoryDateFromStr:NoteFileDate");

QString Quoted(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The set's notes per file from the catalogue; 50 when the set is unknown.
int ModuleRadix(const QString &moduleAbr)
{
    int radix = 50;
    if (const BibleFil::TModuleLookup entry(moduleAbr, BibleFil::TModuleLookup::AnyEntry); entry)
        radix = entry->GetModuleRadix();
    // SetNoteSetFileDate divides by this value, so a zero or negative radix from the catalogue is
    // replaced as well.
    return radix > 0 ? radix : 50;
}

// A number of at most five digits, 0..65535; -1 otherwise.
int DateField(const QString &s)
{
    if (s.isEmpty())
        return -1;
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > '9')
            return -1;
    const int value = s.toInt();
    return value <= 65535 ? value : -1;
}

} // namespace

TNoteSetDateStamp::TNoteSetDateStamp()
    : NoteSetFileDate(StrngLst::TStringListCreate(kFileListOwner))
    , NoteFileDate(StrngLst::TStringListCreate(kNoteListOwner))
{
}

TNoteSetDateStamp::~TNoteSetDateStamp()
{
    StrngLst::TStringListFreeAndNil(kFileListOwner, NoteSetFileDate);
    StrngLst::TStringListFreeAndNil(kNoteListOwner, NoteFileDate);
}

// The date is quoted because it contains a space, and SetNoteSetFileDate later reads it back as
// one token. DefaultTimeStamp is used exactly as it stands, so it must be set before the first
// call that relies on it.
void TNoteSetDateStamp::AddNoteFileDate(int NoteNmbr, const QString &BatchTimeStamp)
{
    const QString date =
        BatchTimeStamp.isEmpty() ? DefaultTimeStamp : DLLNotes::GetDateAndTimeFromTimeStamp(BatchTimeStamp);
    NoteFileDate->Add(DllMisc::FmtDec(NoteNmbr) + QLatin1Char(' ') + Quoted(date));
}

void TNoteSetDateStamp::GetNoteSetFileDate(const QString &moduleAbr, const TDateStampStatus &Status)
{
    // Kept for SetNoteSetFileDate, which looks up the radix by it.
    ModuleAbr = moduleAbr;
    const QStringList files = Common::GetNoteFileNames(moduleAbr);
    const int highest = int(files.size()) - 1;
    for (int i = 0; i < files.size(); ++i) {
        const QString &path = files.at(i);
        const QString name = WinSys::ExtractFileName(path);
        if (Status)
            Status(QStringLiteral("NoteName ") + name + QLatin1Char(' ') + QString::number(i) + QLatin1Char('/')
                   + QString::number(highest));
        // Characters 2 to 6 of the file name become the key that is matched with the note blocks;
        // the path is token 2 and the date token 3.
        NoteSetFileDate->Add(name.mid(1, 5) + QLatin1Char(' ') + Quoted(path) + QLatin1Char(' ')
                             + Quoted(IOLib::FileCreationDateNoteSetHeaderTimeStamp(path)));
    }
}

// Reduces each note number to the first number of its block, sorts so that the newest date of a
// block comes last, and compares that date with the file whose name carries the block number. Both
// lists are changed on the way: note numbers are overwritten and matched files removed.
void TNoteSetDateStamp::SetNoteSetFileDate(const TDateStampStatus &Status)
{
    NoteSetFileDate->Sort();
    const int radix = ModuleRadix(ModuleAbr);
    for (int i = 0; i < NoteFileDate->Count(); ++i) {
        const QString line = NoteFileDate->Strings(i);
        const int number = line.left(5).toInt();
        // With a radix of 50, note 123 becomes 100 and note 49 becomes 0, written again in five
        // digits so that the key stays comparable as text.
        NoteFileDate->Put(i, DllMisc::FmtDec(radix * (number / radix)) + line.mid(5));
    }
    // Sorting must follow the rewriting: only then do lines of one block differ in nothing but the
    // date, and year-first dates sort as text in time order.
    NoteFileDate->Sort();
    for (int i = 0; i < NoteFileDate->Count(); ++i) {
        const QString line = NoteFileDate->Strings(i);
        const QString block = line.left(5);
        // Of equal blocks only the last line counts: it holds the newest date.
        if (i + 1 < NoteFileDate->Count() && NoteFileDate->Strings(i + 1).left(5) == block)
            continue;
        const QString date = DllMisc::Token(line, 2);
        for (int f = 0; f < NoteSetFileDate->Count(); ++f) {
            const QString fileLine = NoteSetFileDate->Strings(f);
            if (fileLine.left(5) != block)
                continue;
            // Text comparison is enough for dates in this layout. An equal or later note date
            // leaves the file as it is.
            if (QString::compare(date, DllMisc::Token(fileLine, 3)) < 0) {
                if (Status)
                    Status(QStringLiteral("Note Number: ") + block + QStringLiteral(" Date: ") + date);
                WinSys::SetFileDateTime(DllMisc::Token(fileLine, 2), NoteSetDateStamp::NoteSetTimeStampToFileDate(date));
            }
            // The block is finished, so its file need not be searched again; leaving the loop at
            // once also avoids going on with shifted indexes.
            NoteSetFileDate->Delete(f);
            break;
        }
    }
}

namespace NoteSetDateStamp {

QString GetFileTimeStamp(const QString &FileName)
{
    const QString date = IOLib::FileCreationDateNoteSetHeaderTimeStamp(FileName);
    // This text stands for a file without a date.
    if (date == QLatin1String("00000000"))
        return DLLNotes::CreateNoteTimeStamp(WinSys::Now());
    return DLLNotes::AddNoteTimeStampDelimiters(date);
}

quint32 NoteSetTimeStampToFileDate(const QString &Text)
{
    // MM is the month and mm the minutes. The whole text must fit the pattern, so a stamp still in
    // its angle brackets gives 0.
    const QDateTime when = QDateTime::fromString(Text, QStringLiteral("yyyy/MM/dd HH:mm"));
    if (!when.isValid())
        return 0;
    return WinSys::SwapWords(WinSys::DateTimeToFileAge(when));
}

bool SetFileDirectoryDateFromStr(const QString &Folder, const QString &Text)
{
    // The fields are taken by position and the separators are not checked: "2001/02/03" and
    // "2001-02-03" both give 2001, 2 and 3. A text that is too short leaves an empty field, which
    // DateField turns into -1.
    const int year = DateField(Text.mid(0, 4));
    const int month = DateField(Text.mid(5, 2));
    const int day = DateField(Text.mid(8, 2));
    if (year < 0 || month < 0 || day < 0)
        return false;
    QString folder = Folder;
    // Trailing slashes are removed, but a lone "/" is kept so that the root does not become an
    // empty path.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return WinSys::SetDirectoryTime(folder, uint16_t(year), uint16_t(month), uint16_t(day), 0, 0, 0);
}

} // namespace NoteSetDateStamp
