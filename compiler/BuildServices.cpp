/*
 * Gives the compile stages one set of helpers over the engine, the catalogue and the dialogs, and
 * does the reading and writing of text files itself. All loading goes through loadLines, which
 * finds the file regardless of case, decodes it and describes damaged lines. Depending on the
 * loader, that damage is collected for a later report, returned as an error or dropped. Sources
 * read more than once are held in a cache until CloseAllTemporaryLists, and ReadSourcesAhead can
 * fill it on several threads. Damage messages are kept apart from the cache, behind a lock.
 */
#include "compiler/BuildServices.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "compiler/ParallelWork.h"
#include "compiler/SysTool.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVrsn.h"
#include "core/Services.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTime>

#include <limits>
#include <vector>

namespace BuildServices {

// ---- character classes ---------------------------------------------------------

void InitialUnicodeTranslationTables()
{
    UniCode::InitialUnicodeTranslationTables();
}

int IsCharacterType(QChar c)
{
    return UniCode::IsCharacterType(c);
}

void SetCharacterType(QChar c, int characterClass)
{
    UniCode::SetCharacterType(c, uint8_t(characterClass));
}

int GetTokenType(const QString &s)
{
    return UniCode::GetTokenType(s);
}

bool IsUpper(QChar c)
{
    return UniCode::IsUpper(c);
}

QString ToLower(const QString &s)
{
    return UniCode::ToLower(s);
}

QString ToUpper(const QString &s)
{
    return UniCode::ToUpper(s);
}

// ---- small text routines -------------------------------------------------------

QString Token(const QString &s, int n)
{
    return DllMisc::Token(s, n);
}

namespace {

// The shared scanner behind Tokens and TokensReferring; the callable decides whether a token is a
// copy or a view. With blanks as separators, a "b c" d gives the three tokens a, b c and d.
template <typename MakeToken>
void splitTokens(const QString &s, QStringList &tokens, const MakeToken &makeToken)
{
    tokens.clear();
    const qsizetype len = s.size();
    tokens.reserve(len / 4 + 1);   // about one token in four to six characters: no regrowth
    qsizetype i = 0;
    while (i < len) {
        while (i < len && DllMisc::IsTokenSeparator(s[i]))
            ++i;
        if (i >= len)
            break;
        // A quote opens a quoted token only where a token begins. Without a closing quote the
        // token runs to the end of the text, and two adjacent quotes give an empty token, which an
        // unquoted part never does.
        if (s[i] == u'"') {
            const qsizetype close = s.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? len : close;
            tokens << makeToken(i + 1, end - i - 1);
            i = close < 0 ? len : close + 1;
        } else {
            const qsizetype start = i;
            while (i < len && !DllMisc::IsTokenSeparator(s[i]))
                ++i;
            tokens << makeToken(start, i - start);
        }
    }
}

} // namespace

QStringList Tokens(const QString &s)
{
    QStringList tokens;
    splitTokens(s, tokens, [&s](qsizetype from, qsizetype size) { return s.mid(from, size); });
    return tokens;
}

// The tokens point into the characters of s and own nothing. The caller must keep s alive and
// unchanged for as long as the tokens are used; Tokens makes copies and has no such limit.
void TokensReferring(const QString &s, QStringList &tokens)
{
    splitTokens(s, tokens, [&s](qsizetype from, qsizetype size) {
        return QString::fromRawData(s.constData() + from, size);
    });
}

QString FmtDec(int n)
{
    return DllMisc::FmtDec(n);
}

bool IsNumeric(const QString &s)
{
    return UniCode::IsNumeric(s);
}

// Accepts the digits 0 to 9 alone: an empty text, a sign or a digit of another script makes it
// false.
bool IsNumber(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool ChkStrng(int number, TTestament testament)
{
    return DllMisc::ChkStrng(number, testament == TTestament::Hebrew ? HEB : GRK);
}

QString ExtractFilePrefix(const QString &fileName)
{
    // Drops the folder and then the part from the last dot on: "x/a.b.txt" gives "a.b", and a name
    // without a dot is kept whole.
    QString name = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    const int dot = name.lastIndexOf(u'.');
    return dot >= 0 ? name.left(dot) : name;
}

// Only runs of the blank itself shrink to one; tabs inside the text stay, while the final trim
// removes white space of every kind at both ends.
QString RemoveExcessBlanks(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == u' ' && out.endsWith(u' '))
            continue;
        out.append(c);
    }
    return out.trimmed();
}

// ---- errors and program state --------------------------------------------------

void Signal(const QString &text)
{
    IOLib::Signal(text);
}

void SignalContinue(const QString &text)
{
    IOLib::SignalContinue(text);
}

bool Userlevel(int level)
{
    // Any level other than 1 is tested as the ordinary user level.
    return KyvTypes::Userlevel(level == 1 ? ulDeveloper : ulUser);
}

void SetDeveloperMode(bool on)
{
    KyvTypes::DeveloperMarkerFlg = on;
}

QString UserDataFolder()
{
    // Falls back to the platform's application data folder while no path is set. The result always
    // ends in a slash, so callers append a file name directly.
    QString folder = KyvTypes::UDPath;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

void SetUserDataFolder(const QString &folder)
{
    KyvTypes::UDPath = folder.endsWith(u'/') ? folder : folder + u'/';
}

QString DebugPathAndFileName(const QString &name)
{
    // Only the part after the last slash is kept, so the file lands in the user data folder
    // whatever folder the name carried.
    return UserDataFolder() + name.mid(name.lastIndexOf(u'/') + 1);
}

void Doevents()
{
    // A compile asks for every verse it reads; the window and the Cancel
    // button need a turn of the event loop far less often than that.
    constexpr qint64 kTurnMilliseconds = 10;
    static QElapsedTimer sinceLastTurn;
    // Without an application object there is no event loop to run, as in a bare command-line use.
    if (!QCoreApplication::instance())
        return;
    if (sinceLastTurn.isValid() && sinceLastTurn.elapsed() < kTurnMilliseconds)
        return;
    QCoreApplication::processEvents();
    // Restarted after the events are handled, so the time they took does not count towards the
    // next interval.
    sinceLastTurn.start();
}

namespace {

Platform::TDialogButton ShowBox(Platform::TDialogType type, const QString &text, const QString &caption,
                                Platform::TDialogButtons buttons)
{
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageBox;
    request.Type = type;
    request.Caption = caption;
    request.Text = text;
    request.Buttons = buttons;
    return Platform::Dialogs().Show(request);
}

} // namespace

bool MessageBox(const QString &text, const QString &caption, bool question)
{
    // A question is shown as an error box with OK and Cancel. Closing it with anything but OK or
    // Yes gives false.
    const Platform::TDialogButton answer =
        question ? ShowBox(Platform::TDialogType::Error, text, caption, Platform::dbOK | Platform::dbCancel)
                 : ShowBox(Platform::TDialogType::Information, text, caption, Platform::dbOK);
    return answer == Platform::dbOK || answer == Platform::dbYes;
}

void ErrorBox(const QString &text, const QString &caption)
{
    ShowBox(Platform::TDialogType::Error, text, caption, Platform::dbOK);
}

// ---- text files ----------------------------------------------------------------

namespace {

// A source as it was read, with its damage messages, so that a cached reading can report the same
// damage as the first.
struct TRereadFile {
    QStringList lines;
    QStringList damage;
};

// The cache has no lock and may be touched by one thread at a time; the workers of
// ReadSourcesAhead fill separate elements instead.
QHash<QString, TRereadFile> &rereadCache()
{
    static QHash<QString, TRereadFile> cache;
    return cache;
}

// The damaged lines met since they were last taken; files are read on
// several threads at once (ReadSourcesAhead).
struct TDamagedSources {
    QMutex lock;
    QStringList messages;
};

TDamagedSources &damagedSources()
{
    static TDamagedSources sources;
    return sources;
}

void recordDamage(const QStringList &messages)
{
    if (messages.isEmpty())
        return;
    TDamagedSources &sources = damagedSources();
    QMutexLocker locker(&sources.lock);
    sources.messages << messages;
}

// Lines of a file and the messages of its damaged lines.
bool loadLines(QStringList &lines, const QString &path, QStringList *damage)
{
    lines.clear();
    QFile file(ResolveFileName(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    // An end-of-file mark (Ctrl-Z) as the last byte is not text and would otherwise become part of
    // the last line.
    if (bytes.endsWith('\x1A'))
        bytes.chop(1);
    QList<StrngLst::TDamagedLine> damaged;
    QString text = StrngLst::DecodeText(bytes, &damaged);
    // Without a list to fill, the damage is passed over and the lines are still delivered.
    if (damage)
        for (const StrngLst::TDamagedLine &line : damaged)
            *damage << "Damaged text in " + path + " line " + QString::number(line.Line) + ": " + line.What
                           + ". Mend the line and save the file as UTF-8.";
    // An empty file has no lines; splitting the empty text would give one empty line.
    if (text.isEmpty())
        return true;
    // The decoder's line ends (CR LF, LF or CR) as they are in the file.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Runs after the CR LF pairs have become LF; the other way round, each pair would turn into
    // two line breaks.
    text.replace(u'\r', u'\n');
    lines = text.split(u'\n');
    // Only the one empty element behind a final line break goes, so "a", LF, LF still loads as "a"
    // and an empty line.
    if (lines.last().isEmpty())
        lines.removeLast();
    return true;
}

} // namespace

// Damage does not make this fail: the lines are delivered, and the messages wait until
// TakeDamagedSources collects them.
bool LoadFromFile(QStringList &lines, const QString &path)
{
    QStringList damage;
    const bool loaded = loadLines(lines, path, &damage);
    recordDamage(damage);
    return loaded;
}

bool LoadOwnFile(QStringList &lines, const QString &path)
{
    return loadLines(lines, path, nullptr);
}

// The strict reading: a single damaged line fails the load with the first message as the error.
// Nothing goes to the shared list, so the caller alone reports it.
bool LoadSourceFile(QStringList &lines, const QString &path, QString &error)
{
    QStringList damage;
    if (!loadLines(lines, path, &damage)) {
        error = "Unable to read " + path;
        return false;
    }
    if (!damage.isEmpty()) {
        error = damage.first();
        return false;
    }
    return true;
}

QStringList TakeDamagedSources()
{
    TDamagedSources &sources = damagedSources();
    QMutexLocker locker(&sources.lock);
    QStringList taken;
    // The swap empties the shared list while the lock is held, so a message recorded meanwhile by
    // another thread is either taken now or kept for the next call.
    taken.swap(sources.messages);
    // A source read again (the tokenizer, then the text maker) is named once.
    taken.removeDuplicates();
    return taken;
}

bool ReportDamagedSources()
{
    const QStringList damage = TakeDamagedSources();
    for (const QString &message : damage)
        SysTool::SysLog(message, miError);
    return damage.isEmpty();
}

// Every line gets CR LF, the last one too, so an empty list makes an empty file. Text within ASCII
// is written as it is; one character above 127 makes the whole file UTF-8 with a byte order mark.
bool SaveToFile(const QStringList &lines, const QString &path)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    bool wide = false;
    for (QChar c : text)
        if (c.unicode() > 127) {
            wide = true;
            break;
        }
    QByteArray bytes = wide ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : text.toLatin1();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Leaving without a commit discards the temporary file, and an older file at the path
    // survives.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

bool OpenSourceForRereading(const QString &path, QStringList &lines)
{
    auto &cache = rereadCache();
    // The key is the path as the caller spelled it, so two spellings of one file are read and kept
    // separately. A later change on disk is not seen until the cache is cleared.
    auto it = cache.constFind(path);
    if (it == cache.constEnd()) {
        TRereadFile file;
        // A failed reading is not cached, so the next call tries the file again.
        if (!loadLines(file.lines, path, &file.damage))
            return false;
        it = cache.insert(path, file);
    }
    // A damaged file is damaged at every reading, the first one kept.
    lines = it->lines;
    // Recorded at each opening, not just at the first, because the messages may have been taken
    // between two passes over the sources.
    recordDamage(it->damage);
    return true;
}

void ReadSourcesAhead(const QStringList &paths)
{
    auto &cache = rereadCache();
    QStringList unread;
    // Each path is queued once, even if the list repeats it, so no two workers read the same file.
    for (const QString &path : paths)
        if (!cache.contains(path) && !unread.contains(path))
            unread << path;
    std::vector<TRereadFile> files(size_t(unread.size()));
    // Uses char and not bool: a vector of bool packs its elements into shared bytes, and workers
    // setting neighbouring ones would race.
    std::vector<char> read(size_t(unread.size()), 0);
    ParallelWork::ForEach(int(unread.size()), [&unread, &files, &read](int i) {
        TRereadFile &file = files[size_t(i)];
        read[size_t(i)] = loadLines(file.lines, unread.at(i), &file.damage);
    });
    // The cache is filled here, after the workers are done. Files that could not be read are left
    // out, so the failure shows when OpenSourceForRereading asks for them. Damage is not recorded
    // before that either.
    for (qsizetype i = 0; i < unread.size(); ++i)
        if (read[size_t(i)])
            cache.insert(unread.at(i), std::move(files[size_t(i)]));
}

void CloseAllTemporaryLists()
{
    rereadCache().clear();
}

// Finds a file whose name differs from the wanted one only in case, as happens on case-sensitive
// file systems. The exact name wins, and only the last part of the path is matched loosely. When
// nothing fits, the path comes back unchanged, so the caller's open fails in the usual way.
QString ResolveFileName(const QString &path)
{
    if (QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    QDir dir = info.dir();
    if (!dir.exists())
        return path;
    const QString wanted = info.fileName();
    const QStringList names = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return path;
}

bool FileExists(const QString &path)
{
    // A folder of that name does not count as a file.
    return QFileInfo(ResolveFileName(path)).isFile();
}

bool FileDelete(const QString &path)
{
    const QString real = ResolveFileName(path);
    // A file that is already gone counts as deleted, so callers can clear leftovers without
    // testing first.
    if (!QFileInfo::exists(real))
        return true;
    return QFile::remove(real);
}

// ---- module engine, catalogue and main window -------------------------------------

namespace {
// The code page that applies while the engine has no current module.
struct EngineState {
    TCodePage codePage = CDPG_English;
};
EngineState &engine()
{
    static EngineState e;
    return e;
}
} // namespace

TNotePtr CurrentBibleVersion()
{
    return KyvTypes::CurrentBibleVersion;
}

void SetCurrentBibleVersion(TNotePtr bible)
{
    KyvTypes::CurrentBibleVersion = bible;
}

QString BibleAbbreviation(TNotePtr bible)
{
    // A negative number means no Bible, matching the -1 that FindBibleVersion returns.
    if (bible < 0)
        return QString();
    const BibleFil::TModuleLookup entry(VSN, bible);
    return entry ? entry->GetModuleAbr() : QString();
}

TNotePtr FindBibleVersion(const QString &abbreviation)
{
    const BibleFil::TModuleLookup entry(abbreviation);
    // An abbreviation that belongs to another kind of module is treated as not found.
    return entry && entry->GetModuleNoteType() == VSN ? entry->GetModuleNotePtr() : -1;
}

QString ModuleNoteControlFile(const QString &abbreviation)
{
    TNoteType type;
    QString folder;
    bool text;
    {
        // The catalogue entry is held only inside this block; what is needed later is copied out
        // before the file system is searched.
        const BibleFil::TModuleLookup entry(abbreviation);
        if (!entry)
            return QString();
        type = entry->GetModuleNoteType();
        folder = entry->GetModulePath();
        text = entry->GetModuleDBCode() == dbText;
    }
    if (!text || folder.isEmpty())
        return QString();
    folder = SysTool::UnMakePath(folder) + "00/";
    static const char letters[] = "ghtiv";
    // The module type is the index into the letters, so type 0 gives "g" and the name "g03000".
    // Types above NTS have no letter and get "*".
    const QChar letter = type <= NTS ? QChar(letters[type]) : QChar(u'*');
    return ResolveFileName(folder + letter + "03000");
}

void ShutDownAllDatabases()
{
    // A compile detached from the program's catalogue (fixtures, benchmarks)
    // has opened none of the modules that exist; they stay their caller's.
    if (BibleFil::BibleCtl)
        DLLCalls::ShutDownAllDatabases();
}

bool ReopenDefaultBible()
{
    // An engine record that is already current is kept, so repeated calls do not open the Bible
    // again.
    if (DLLVrsn::MdsPtr)
        return true;
    if (BibleFil::BibleCtl
        && DLLCalls::SetMdsPtr(VSN, KyvTypes::CurrentBibleVersion, KyvTypes::DataBaseOptions, 0))
        return true;
    // No Bible opens: the engine gets back the unopened record its start-up
    // makes, so that its callers find a current record as before the build.
    DLLVrsn::MdsPtr = DLLVrsn::MDSCreate(0);
    return false;
}
void UnloadDictionaries()
{
    Services::SearchWindows.UnloadDictionaries();
}
void NoteTextFlushNoteBufferAndReset()
{
    DLLNotes::NoteTextFlushNoteBufferAndReset();
}
void ClearCurrentVerseList() {}

TCodePage CodePage()
{
    // A current module decides for itself; the value from SetCodePage is returned only while there
    // is none.
    if (const TDBControl *current = BibleDatServices::CurrentVersion())
        return current->CodePage();
    return engine().codePage;
}

void SetCodePage(TCodePage codePage)
{
    engine().codePage = codePage;
}

// The free space in units of 1024 bytes, so 1048576 free bytes give 1024. A volume that cannot be
// queried yields the largest possible number, so a comparison with a needed size does not stop the
// build.
qint64 FreeHardDriveSpace(const QString &path)
{
    QStorageInfo info(path);
    if (!info.isValid() || info.bytesAvailable() < 0)
        return std::numeric_limits<qint64>::max();
    return info.bytesAvailable() / 1024;
}

} // namespace BuildServices
