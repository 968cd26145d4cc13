#include "compiler/BuildServices.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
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
    QString name = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    const int dot = name.lastIndexOf(u'.');
    return dot >= 0 ? name.left(dot) : name;
}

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
    return KyvTypes::Userlevel(level == 1 ? ulDeveloper : ulUser);
}

void SetDeveloperMode(bool on)
{
    KyvTypes::DeveloperMarkerFlg = on;
}

QString UserDataFolder()
{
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
    return UserDataFolder() + name.mid(name.lastIndexOf(u'/') + 1);
}

void Doevents()
{
    // A compile asks for every verse it reads; the window and the Cancel
    // button need a turn of the event loop far less often than that.
    constexpr qint64 kTurnMilliseconds = 10;
    static QElapsedTimer sinceLastTurn;
    if (!QCoreApplication::instance())
        return;
    if (sinceLastTurn.isValid() && sinceLastTurn.elapsed() < kTurnMilliseconds)
        return;
    QCoreApplication::processEvents();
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

const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeWindows1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        out[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

QString decodeText(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QString utf8 = QString::fromUtf8(bytes);
    if (!utf8.contains(QChar::ReplacementCharacter))
        return utf8;
    return decodeWindows1252(bytes);
}

QHash<QString, QStringList> &rereadCache()
{
    static QHash<QString, QStringList> cache;
    return cache;
}

} // namespace

bool LoadFromFile(QStringList &lines, const QString &path)
{
    lines.clear();
    QFile file(ResolveFileName(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.endsWith('\x1A'))
        bytes.chop(1);
    QString text = decodeText(bytes);
    if (text.isEmpty())
        return true;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return true;
}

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
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

bool OpenSourceForRereading(const QString &path, QStringList &lines)
{
    auto &cache = rereadCache();
    auto it = cache.constFind(path);
    if (it != cache.constEnd()) {
        lines = it.value();
        return true;
    }
    if (!LoadFromFile(lines, path))
        return false;
    cache.insert(path, lines);
    return true;
}

void ReadSourcesAhead(const QStringList &paths)
{
    auto &cache = rereadCache();
    QStringList unread;
    for (const QString &path : paths)
        if (!cache.contains(path) && !unread.contains(path))
            unread << path;
    std::vector<QStringList> lines(size_t(unread.size()));
    std::vector<char> read(size_t(unread.size()), 0);
    ParallelWork::ForEach(int(unread.size()), [&unread, &lines, &read](int i) {
        read[size_t(i)] = LoadFromFile(lines[size_t(i)], unread.at(i));
    });
    for (qsizetype i = 0; i < unread.size(); ++i)
        if (read[size_t(i)])
            cache.insert(unread.at(i), std::move(lines[size_t(i)]));
}

void CloseAllTemporaryLists()
{
    rereadCache().clear();
}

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
    return QFileInfo(ResolveFileName(path)).isFile();
}

bool FileDelete(const QString &path)
{
    const QString real = ResolveFileName(path);
    if (!QFileInfo::exists(real))
        return true;
    return QFile::remove(real);
}

// ---- module engine, catalogue and main window -------------------------------------

namespace {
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
    if (bible < 0)
        return QString();
    const BibleFil::TModuleLookup entry(VSN, bible);
    return entry ? entry->GetModuleAbr() : QString();
}

TNotePtr FindBibleVersion(const QString &abbreviation)
{
    const BibleFil::TModuleLookup entry(abbreviation);
    return entry && entry->GetModuleNoteType() == VSN ? entry->GetModuleNotePtr() : -1;
}

QString ModuleNoteControlFile(const QString &abbreviation)
{
    TNoteType type;
    QString folder;
    bool text;
    {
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
    if (const TDBControl *current = BibleDatServices::CurrentVersion())
        return current->CodePage();
    return engine().codePage;
}

void SetCodePage(TCodePage codePage)
{
    engine().codePage = codePage;
}

qint64 FreeHardDriveSpace(const QString &path)
{
    QStorageInfo info(path);
    if (!info.isValid() || info.bytesAvailable() < 0)
        return std::numeric_limits<qint64>::max();
    return info.bytesAvailable() / 1024;
}

} // namespace BuildServices
