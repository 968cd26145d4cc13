// Reading notes line by line (plain note files, fast-index files and
// compiled notes, with a small cache of long compiled notes), and whole
// notes of any storage kind.
#include "engine/DLLNotes.h"

#include "core/Common.h"
#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/MDialog.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstLineFiles.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"

#include <list>

namespace DLLNotes {

namespace {

constexpr int CacheMinimumLength = 2048; // shorter notes are cheap to build again
constexpr int CacheLimit = 20;

// State of the note being read. An open NoteFilePtr means a file; otherwise NoteDBNmbr of 0 or
// more means a compiled note in the text buffer, and -1 means that nothing is open.
struct TNoteCtl {
    StrngLst::TStrngLst *NoteFilePtr = nullptr;
    TModuleHandle NoteDBNmbr = -1;
    int NoteDBPtr = -1; // 1-based position in the note text buffer; -1 when no line is left
};

// There is one reader for the whole program, so one note can be open at a time, and NoteOpen
// closes the one before it.
TNoteCtl &Reader()
{
    static TNoteCtl reader;
    return reader;
}

struct TNoteCache {
    TNotePtr NotePtr = -1;
    TNoteType NoteType = ntUndefined;
    int NoteNmbr = 0;
    QString NoteBuffer;
};

// Ordered by last use: new and found entries go to the front, and the one at the back is dropped
// first.
std::list<TNoteCache> &Cache()
{
    static std::list<TNoteCache> cache;
    return cache;
}

// Copies of the catalogue's values, so that FactsOf can end its access at once and callers need
// not hold it while they read.
struct TModuleFacts {
    QString abbr;
    QString controlFolder;
    TDataBaseType storage = dbUndefined;
    TModuleCode code = mcUndefined;
    TModuleHandle handle = -1;
};

bool FactsOf(TNoteType noteType, TNotePtr notePtr, TModuleFacts &facts)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || !catalogue->FindModuleType(noteType, notePtr))
        return false;
    facts.abbr = catalogue->GetModuleAbr();
    facts.controlFolder = catalogue->GetModuleNoteControlPath();
    facts.storage = catalogue->GetModuleDBCode();
    facts.code = catalogue->GetModuleCode();
    facts.handle = catalogue->GetModuleHandle();
    catalogue->EndAccess();
    return true;
}

// Reads lines of the open file until the header of the engine's note key.
bool NoteFind(StrngLst::TStrngLst *file, QString &header)
{
    // The key is compared with the first five characters of each line. On success the file stands
    // just behind the header, so the next line read is the note's first.
    const QString key = DLLInit::Notes.notekey;
    QString line;
    while (StrngLst::GetLine(line, file)) {
        if (line.left(5) == key) {
            header = ExtractNoteTimeStampFromHeader(line);
            return true;
        }
    }
    return false;
}

bool OpenPlainFile(const QString &path, QString &header)
{
    TNoteCtl &reader = Reader();
    if (!StrngLst::OpenList(path, StrngLst::ioInputText, reader.NoteFilePtr, StrngLst::kfPermanent))
        return false;
    if (NoteFind(reader.NoteFilePtr, header))
        return true;
    // A file without the wanted note is closed again, so that NoteOpen can try another path with
    // the same reader.
    StrngLst::CloseList(reader.NoteFilePtr);
    return false;
}

// NTS and VSN records are numbered like the notes; for other types the record is one higher, so 5
// becomes 6.
int CompiledRecord(TNoteType noteType, int n)
{
    if (noteType == NTS)
        return n;
    if (noteType == VSN)
        return n;
    return n + 1;
}

// Fills the text buffer from the cache or by building the note, then sets the reader to its first
// character. NoteDBNmbr must already hold the module's handle, or NoteGetLine will not look at the
// buffer.
bool OpenCompiledNote(TNoteType noteType, TNotePtr notePtr, int noteNmbr, int n)
{
    TNoteCtl &reader = Reader();
    QString &text = NoteTextBuffer();
    QString cached;
    if (NoteCacheLookup(noteType, notePtr, noteNmbr, cached)) {
        text = cached;
        reader.NoteDBPtr = 1;
        return true;
    }
    // The push and pop enclose the change of module, and failures below run through the pop as
    // well, so the caller's module is current again afterwards.
    DLLCalls::MdsPtrPush();
    const TDataBaseOptions options =
        KyvTypes::Userlevel(ulDeveloper) ? KyvTypes::DataBaseOptions : TDataBaseOptions();
    bool built = false;
    text.clear();
    if (DLLCalls::SetMdsPtr(noteType, notePtr, options, 0)) {
        DLLInit::MarkRst();
        const int record = CompiledRecord(noteType, n);
        // For NTS a record of 0 or less counts as a failure without calling the builder.
        built = (noteType != NTS || record > 0) && Hooks().BuildCompiledNote(noteType, notePtr, record, text);
    }
    DLLCalls::MdsPtrPop();
    if (!built) {
        reader.NoteDBNmbr = -1;
        return false;
    }
    if (text.size() > CacheMinimumLength)
        NoteCacheAdd(noteType, notePtr, noteNmbr, text);
    // A note that was built but is empty still opens; position -1 makes the first read report the
    // end.
    reader.NoteDBPtr = text.isEmpty() ? -1 : 1;
    return true;
}

// The next line of the compiled note in the buffer; false when none is left.
bool NextBufferLine(QString &line)
{
    TNoteCtl &reader = Reader();
    const QString &text = NoteTextBuffer();
    if (reader.NoteDBPtr < 1 || reader.NoteDBPtr > text.size()) {
        reader.NoteDBPtr = -1;
        return false;
    }
    const int from = reader.NoteDBPtr - 1;
    int end = text.indexOf(QChar(0x1F), from);
    int separator = 1;
    // "||" is looked for only when no U+001F is left in the rest of the text. Text behind the last
    // separator is not returned as a line.
    if (end < 0) {
        end = text.indexOf(QStringLiteral("||"), from);
        separator = 2;
    }
    if (end < 0) {
        reader.NoteDBPtr = -1;
        return false;
    }
    QString body = text.mid(from, end - from);
    while (body.endsWith(QLatin1Char(' ')))
        body.chop(1);
    // The body blank is put in front because NoteGet takes a line with text in its first column as
    // a flow code, a header or an error.
    line = QLatin1Char(' ') + body;
    // End is 0-based and the stored position 1-based, hence the extra 1: in "ab||cd||" the first
    // separator is at 2, and 2 + 2 + 1 = 5 is the position of "c".
    reader.NoteDBPtr = end + separator + 1;
    return true;
}

bool NoteGetLine(QString &line)
{
    TNoteCtl &reader = Reader();
    if (reader.NoteFilePtr)
        return StrngLst::GetLine(line, reader.NoteFilePtr);
    if (reader.NoteDBNmbr >= 0)
        return NextBufferLine(line);
    return false;
}

void ReportReadFailure(TNoteType noteType, TNotePtr notePtr, int noteNmbr, const QString &name)
{
    const QString text = name + " NoteType: " + Services::ShellQueries.NoteTypeToStr(noteType) + " NotePtr: " +
                         QString::number(notePtr) + " NoteNmbr: " + QString::number(noteNmbr);
    // Types without a message of their own keep -1 and are only logged; the others get a message
    // as well as the log entry.
    int id = -1;
    switch (noteType) {
    case GRK:
    case HEB: id = Msgs::ErrorUnableToAccessDefinition; break;
    case TPC: id = Msgs::ErrorUnableToAccessTopics; break;
    case NTS: id = Msgs::ErrorUnableToAccessNotes; break;
    default: break;
    }
    if (id >= 0)
        Msgs::ErrMsgRtn(id, text);
    WinSys::StartupLog("NoteRead Error: " + text);
}

bool IsBibleLike(TModuleCode code)
{
    switch (code) {
    case mcBible: case mcNonStdBible: case mcApocrypha: case mcKoran:
    case mcBibleText: case mcNonStdBibleText: case mcApocryphaText: case mcKoranText: return true;
    default: return false;
    }
}

} // namespace

// One shared buffer: the next compiled note that is opened overwrites it, so a reference to it
// does not preserve a note's text.
QString &NoteTextBuffer()
{
    static QString buffer;
    return buffer;
}

void ResetBuffer() { NoteTextBuffer().clear(); }

// Does not look for an existing entry; OpenCompiledNote calls it only after a failed look-up,
// which keeps its entries single.
void NoteCacheAdd(TNoteType noteType, TNotePtr notePtr, int noteNmbr, const QString &text)
{
    std::list<TNoteCache> &cache = Cache();
    if (int(cache.size()) > CacheLimit)
        cache.pop_back();
    cache.push_front(TNoteCache{notePtr, noteType, noteNmbr, text});
}

bool NoteCacheLookup(TNoteType noteType, TNotePtr notePtr, int noteNmbr, QString &text)
{
    std::list<TNoteCache> &cache = Cache();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->NotePtr == notePtr && it->NoteType == noteType && it->NoteNmbr == noteNmbr) {
            // Splice moves the list node itself, so the long text is not copied to bring the entry
            // to the front.
            cache.splice(cache.begin(), cache, it);
            text = cache.front().NoteBuffer;
            return true;
        }
    }
    return false;
}

int NoteCacheCount() { return int(Cache().size()); }
void FreeNoteCache() { Cache().clear(); }

// May be called when nothing is open. The text buffer keeps its contents, but with NoteDBNmbr at
// -1 no more lines are read from it.
void NoteCls()
{
    TNoteCtl &reader = Reader();
    reader.NoteDBNmbr = -1;
    if (reader.NoteFilePtr)
        StrngLst::CloseList(reader.NoteFilePtr);
}

// Changes Path to a second place worth trying; false means that there is none and the path is as
// it was. Both changes can apply to one path.
bool NoteRetry(QString &path)
{
    bool changed = false;
    const QString disc = KyvTypes::CDPath;
    if (!disc.isEmpty() && path.startsWith(disc, Qt::CaseInsensitive) && path.size() > disc.size() + 8
        && path.at(disc.size() + 8) == QLatin1Char('/')) {
        // Applies when the folder right below the disc path has eight characters, and cuts its
        // last three: with "D:/" as disc path, "D:/abcdefgh/x" becomes "D:/abcde/x".
        path.remove(disc.size() + 5, 3);
        changed = true;
    }
    const QString language = KyvTypes::Opt.Language;
    if (language.size() == 3 && language.compare(QStringLiteral("Eng"), Qt::CaseInsensitive) != 0) {
        const int at = Common::PosText(language, path);
        if (at > 0) {
            // PosText counts from 1, so the index is one less. The length check above ensures that
            // three letters replace three.
            path.replace(at - 1, 3, QStringLiteral("Eng"));
            changed = true;
        }
    }
    return changed;
}

// Makes a note ready for NoteGet. A fast-index file comes before any other storage, then binary
// modules are read as compiled notes and the rest as plain files. Header is filled from files only
// and stays empty for a compiled note. Sets whose abbreviation starts with "&" are refused.
bool NoteOpen(TNoteType noteType, TNotePtr notePtr, int noteNmbr, QString &header)
{
    header.clear();
    NoteCls();
    TModuleFacts facts;
    if (!NoteChk(noteType, notePtr, noteNmbr) || !FactsOf(noteType, notePtr, facts) || facts.abbr.startsWith('&'))
        return false;
    const QString fastIndex = facts.controlFolder + QLatin1Char('x') + DllMisc::FmtDec(noteNmbr);
    TNoteCtl &reader = Reader();
    reader.NoteDBPtr = -1;
    const int n = NoteMap(noteType, notePtr, noteNmbr);
    QString path = NotePth(noteType, notePtr, n);
    const bool fromFastIndex = WinSys::File_Exists(fastIndex);
    if (fromFastIndex)
        path = fastIndex;
    reader.NoteDBNmbr = (!fromFastIndex && facts.storage == dbBinary) ? facts.handle : -1;
    if (reader.NoteDBNmbr < 0) {
        if (OpenPlainFile(path, header))
            return true;
        // One more attempt, made only if NoteRetry really changed the path.
        if (!NoteRetry(path))
            return false;
        return OpenPlainFile(path, header);
    }
    return OpenCompiledNote(noteType, notePtr, noteNmbr, n);
}

// Returns one line, or closes the note and returns false at its end, so a loop that reads until
// false leaves nothing open. Unless Raw is set, the line is put between "||" marks and its codes
// are converted.
bool NoteGet(QString &line, bool raw)
{
    QString next;
    if (!NoteGetLine(next)) {
        NoteCls();
        return false;
    }
    while (next.size() > 1 && next.endsWith(QLatin1Char(' ')))
        next.chop(1);
    if (next.isEmpty())
        next = QStringLiteral(" ");
    // Note text starts with a blank. A flow code in the first column gets one, and a header there
    // belongs to the next note and ends this one. Anything else is reported but still returned.
    if (next.at(0) != QLatin1Char(' ')) {
        if (Common::IsDocumentFlowControl(next)) {
            next.prepend(QLatin1Char(' '));
        } else if (IsHeaderLine(next)) {
            NoteCls();
            return false;
        } else {
            MDialog::MessageDialogRtn(QStringLiteral("NoteGet: Invalid Note Text data in first column of note"),
                                      QStringLiteral("Error"), 0, MDialog::mtError, {MDialog::mbOK});
        }
    }
    line = next;
    if (!raw) {
        line = QStringLiteral("||") + line + QStringLiteral("||");
        NoteFmt(line);
    }
    return true;
}

void NoteFmt(QString &line)
{
    int open = 0;
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('[')) {
            ++open;
        } else if (line.at(i) == QLatin1Char(']')) {
            // Only a "]" that closes exactly one open "[" stays visible to HTStr. Others are
            // hidden as U+0002 and put back afterwards: in "a] [b]" the first is hidden, the
            // second is not.
            if (open == 1) {
                open = 0;
            } else {
                line[i] = QChar(0x0002);
                open = 0;
            }
        }
    }
    line = DLLCalls::HTStr(line);
    line.replace(QChar(0x0002), QLatin1Char(']'));
}

void NoteInsertFormatCodes(TStringList &lines)
{
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = QStringLiteral("||") + lines[i] + QStringLiteral("||");
        NoteFmt(line);
        lines.Put(i, line);
    }
}

// Removes a "\&" break at the start of the text or close behind Prefix. Without a prefix it may
// start at index 0 or 1, so " \&Text" becomes " Text", while a break further on is kept. A prefix
// that does not occur counts as none.
QString SuppressFirstBlankLineInNote(const QString &text, const QString &prefix)
{
    int end = 0;
    if (!prefix.isEmpty()) {
        const int at = text.indexOf(prefix);
        if (at >= 0)
            end = at + 1 + prefix.size();
    }
    // Only a break that starts by end + 1 counts, so the search stops there
    // instead of running through the whole verse.
    const int lineBreak = QStringView(text).left(end + 3).indexOf(u"\\&");
    if (lineBreak < 0)
        return text;
    QString result = text;
    result.remove(lineBreak, 2);
    return result;
}

bool NoteRead(TNoteType noteType, TNotePtr notePtr, int noteNmbr, TStringList &lines)
{
    lines.Clear();
    TModuleFacts facts;
    QString name = QStringLiteral("Unknown");
    bool read = false;
    if (FactsOf(noteType, notePtr, facts)) {
        name = facts.abbr;
        if (facts.storage == dbText) {
            QString header;
            read = NoteTextRead(noteType, notePtr, noteNmbr, header, lines);
        } else {
            QString header;
            read = NoteOpen(noteType, notePtr, noteNmbr, header);
            if (read) {
                QString line;
                // Raw lines are kept, since NoteConvertToRTF and NoteInsertFormatCodes convert the
                // codes later and a second conversion would meet finished output.
                while (NoteGet(line, true))
                    lines.Add(line);
                NoteCls();
            } else {
                name += QStringLiteral(" (NoteOpen Failed)");
            }
        }
    }
    if (!read) {
        ReportReadFailure(noteType, notePtr, noteNmbr, name);
        return false;
    }
    if (lines.Count() == 0)
        return false;
    // Bible-like modules keep a leading break; for all other kinds it is taken off the first line.
    if (!IsBibleLike(facts.code))
        lines.Put(0, SuppressFirstBlankLineInNote(lines[0], QString()));
    return true;
}

// Has to run before a compiled note is opened, because OpenCompiledNote builds its text through
// the BuildCompiledNote hook that is set here.
void InstallServiceHooks()
{
    Services::DLLNotes.IsHeader.Set([](QString &line) { return IsHeader(line); });
    Hooks().Now.Set([] { return QDateTime::currentDateTime(); });
    Hooks().BuildCompiledNote.Set(&BuildFromWordCodes);
    Services::DLLNotes.InitializationDLLNotes.Set([] { InitializationDLLNotes(); });
    Services::DLLNotes.FinalizationDLLNotes.Set([] { FinalizationDLLNotes(); });
}

} // namespace DLLNotes
