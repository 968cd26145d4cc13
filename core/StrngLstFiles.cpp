#include "core/StrngLstFiles.h"

#include "core/FoundationStandIns.h"
#include "core/Language.h"
#include "core/CodePages.h"
#include "core/UniCode.h"
#include "core/UniCodeMarkup.h"
#include "core/KyvTypes.h"
#include "core/WinSysLog.h"
#include "core/IOLibSignal.h"
#include "core/debug.h"
#include "core/IOLibFolders.h"
#include "core/IOLibRecordFiles.h"
#include "core/SafeSave.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "platform/FileApi.h"
#include "platform/ReadOnlyFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStorageInfo>
#include <QStringDecoder>

#include <algorithm>

namespace StrngLst {

QString LastLoadError;

namespace {

std::function<void(bool)> g_cursorHook;

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LeBom("\xFF\xFE", 2);
const QByteArray kUtf16BeBom("\xFE\xFF", 2);

// Busy cursor for the scope of a load or save.
class BusyCursor {
public:
    BusyCursor() { SetCursor(true); }
    ~BusyCursor() { SetCursor(false); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

bool ReadBytes(const QString &fileName, QByteArray &bytes)
{
    // Read whole, straight into Bytes.
    Platform::TReadOnlyFile file(WinSys::ResolveFileName(fileName));
    if (!file.IsOpen())
        return false;
    bool ok = false;
    bytes = file.ReadAll(ok);
    return ok;
}

// Strict UTF-8: any invalid sequence makes the whole text empty, as the
// class library's decoder does.
QString DecodeUtf8Strict(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

QString DecodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    QByteArray littleEndian = bytes.toByteArray();
    if (bigEndian)
        for (qsizetype i = 0; i + 1 < littleEndian.size(); i += 2)
            std::swap(littleEndian[i], littleEndian[i + 1]);
    return UniCode::RawStringToUnicode(littleEndian);
}

// Decodes with the byte-order mark when there is one, else as UTF-8.
QString DecodeWithBom(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return DecodeUtf8Strict(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith(kUtf16LeBom))
        return DecodeUtf16(QByteArrayView(bytes).sliced(2), false);
    if (bytes.startsWith(kUtf16BeBom))
        return DecodeUtf16(QByteArrayView(bytes).sliced(2), true);
    return DecodeUtf8Strict(bytes);
}

// ---- files whose lines are not all in one encoding
//
// Notes gathered over years hold lines in UTF-8 beside lines in the ANSI code
// page. Such a file is read line by line: each line as UTF-8 when it is valid
// UTF-8, else in the ANSI code page (that line alone). The bytes of every
// line outside ASCII are remembered with the text they gave, by the file's
// path, so that a save of the same file writes a line nobody changed exactly
// as it was read, and adds no byte-order mark the file did not have. A line
// the user changed goes out as UTF-8, or in the ANSI code page when the file
// held no UTF-8 line and the code page can hold the text.

struct TReadLine {
    int Index = 0;      // the line's place in the file as read
    QByteArray Bytes;
};

struct TForeignLines {
    QList<TDamagedLine> Damage;
    bool Bom = false;       // the file began with the UTF-8 byte-order mark
    bool AnsiOnly = false;  // no line outside ASCII was valid UTF-8
    // Text as loaded -> the lines that gave it, in file order. One text may
    // come from a UTF-8 line and from an ANSI line alike ("café").
    QHash<QString, QList<TReadLine>> Lines;
};

struct TDecodedFile {
    QString Text;
    QList<TDamagedLine> Damage;
    bool Bom = false;
    bool LineByLine = false;
    bool AnsiOnly = true;
    QList<TReadLine> Lines;   // the lines outside ASCII of a file read line by line
};

QMutex &ForeignLinesLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, TForeignLines> &ForeignLinesByFile()
{
    static QHash<QString, TForeignLines> files;
    return files;
}

QString FileKey(const QString &fileName)
{
    return QFileInfo(WinSys::ResolveFileName(fileName)).absoluteFilePath();
}

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The length of the UTF-8 character that starts at Bytes[At] (a byte above
// 127), 0 when none starts there. Incomplete: the bytes end inside a
// character that has begun well (its length is then the bytes it has).
int Utf8CharacterAt(QByteArrayView bytes, qsizetype at, bool &incomplete)
{
    incomplete = false;
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;   // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        if (at + k >= bytes.size()) {
            incomplete = true;
            return k;
        }
        const unsigned char b = byte(at + k);
        if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF))
            return 0;
    }
    return length;
}

// What one line outside ASCII holds: its whole characters of more than one
// byte in UTF-8, the bytes that belong to none, and whether it ends inside
// a character.
struct TLineBytes {
    qsizetype Start = 0, End = 0;
    int Utf8Characters = 0;
    int LongestUtf8 = 0;        // bytes of its longest UTF-8 character
    int StrayBytes = 0;
    int CutCharacterBytes = 0;  // the bytes of a character the line's end cuts
};

TLineBytes LookAtLine(QByteArrayView bytes, qsizetype start, qsizetype end)
{
    TLineBytes line;
    line.Start = start;
    line.End = end;
    const QByteArrayView piece = bytes.sliced(start, end - start);
    for (qsizetype i = 0; i < piece.size();) {
        if (static_cast<unsigned char>(piece[i]) < 0x80) {
            ++i;
            continue;
        }
        bool incomplete = false;
        const int length = Utf8CharacterAt(piece, i, incomplete);
        if (incomplete) {
            line.CutCharacterBytes = length;
            break;
        }
        if (length == 0) {
            ++line.StrayBytes;
            ++i;
            continue;
        }
        ++line.Utf8Characters;
        line.LongestUtf8 = std::max(line.LongestUtf8, length);
        i += length;
    }
    return line;
}

// A line of UTF-8 with bytes that belong to no character of it: each
// character in UTF-8, each stray byte in the ANSI code page, so that nothing
// of the line is lost.
QString DecodeDamagedLine(QByteArrayView piece)
{
    QString text;
    for (qsizetype i = 0; i < piece.size();) {
        bool incomplete = false;
        const int length =
            static_cast<unsigned char>(piece[i]) < 0x80 ? 1 : Utf8CharacterAt(piece, i, incomplete);
        if (length == 0 || incomplete) {
            text += CodePages::Decode(piece.sliced(i, 1).toByteArray(), CodePages::kSystemAnsi);
            ++i;
            continue;
        }
        text += QString::fromUtf8(piece.sliced(i, length));
        i += length;
    }
    return text;
}

// Bytes (after any UTF-8 byte-order mark) line by line; line ends as
// TStringList::SetText reads them (CR LF, LF or CR), which are ASCII bytes
// in both encodings.
//
// A file is taken for UTF-8 when it has the byte-order mark, a line outside
// ASCII that is valid UTF-8, or a character of three or four bytes (in the
// ANSI code page those bytes are a small accented letter and two signs, which
// no text holds). A line that is not valid UTF-8 but holds UTF-8 characters
// is damaged (a stray byte of another encoding beside UTF-8 text) unless
// the file is taken for ANSI by another line that holds bytes outside ASCII
// and no UTF-8 character: there an ANSI letter followed by a sign of
// 0x80-0xBF only looks like a character of two bytes. In a file with the
// byte-order mark every line that is not UTF-8 is damaged, for the mark says
// what the file is. A last line that ends inside a character is damaged: a
// file cut short. Nothing else is: a line without a UTF-8 character is a
// line in the ANSI code page (files gathered over years hold both), and a
// file taken for ANSI is read in the ANSI code page throughout.
void DecodeLineByLine(QByteArrayView bytes, TDecodedFile &file)
{
    file.LineByLine = true;
    QList<TLineBytes> lines;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        lines.append(LookAtLine(bytes, start, end));
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        take(i);
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    const bool endsInLine = start < bytes.size();
    if (endsInLine)
        take(bytes.size());

    bool utf8File = file.Bom, ansiLines = false;
    for (int index = 0; index < lines.size(); ++index) {
        const TLineBytes &line = lines[index];
        utf8File = utf8File || (line.Utf8Characters > 0 && line.StrayBytes == 0 && line.CutCharacterBytes == 0) ||
                   line.LongestUtf8 >= 3;
        if (index < lines.size() - 1 || !endsInLine)
            ansiLines = ansiLines || (line.Utf8Characters == 0 && (line.StrayBytes > 0 || line.CutCharacterBytes > 0));
    }
    for (int index = 0; index < lines.size(); ++index) {
        const TLineBytes &line = lines[index];
        const QByteArrayView piece = bytes.sliced(line.Start, line.End - line.Start);
        if (index > 0)
            file.Text += u'\n';
        if (IsAscii(piece)) {
            file.Text += QString::fromLatin1(piece);
            continue;
        }
        file.Lines.append({index, piece.toByteArray()});
        // A cut in the middle of the file is a stray byte; only the file's
        // end can cut a character short.
        const bool lastLine = endsInLine && index == lines.size() - 1;
        // The first byte of a character alone may as well be a letter of
        // the ANSI code page ("caf\xE9"), unless the file is UTF-8 and no
        // other line is ANSI.
        const bool cut = lastLine && line.CutCharacterBytes > 0 && line.StrayBytes == 0 &&
                         (line.CutCharacterBytes >= 2 || (utf8File && !ansiLines));
        const bool stray = line.StrayBytes > 0 || (line.CutCharacterBytes > 0 && !cut);
        if (!stray && !cut) {
            // A byte-order mark inside the file is a character of its line.
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
            file.Text += decoder.decode(piece);
            file.AnsiOnly = false;
        } else if (cut || (line.Utf8Characters > 0 && (utf8File || !ansiLines)) || file.Bom) {
            file.Text += DecodeDamagedLine(piece);
            file.AnsiOnly = false;
            file.Damage.append({index + 1, cut ? QStringLiteral("the file ends inside a character")
                                           : line.Utf8Characters > 0
                                               ? QStringLiteral("a byte that is not UTF-8 beside UTF-8 text")
                                               : QStringLiteral("a byte that is not UTF-8 in a file marked UTF-8")});
        } else {
            file.Text += CodePages::Decode(piece.toByteArray(), CodePages::kSystemAnsi);
        }
    }
    if (!endsInLine && !lines.isEmpty())
        file.Text += u'\n';
}

// The text of a file's bytes: by its byte-order mark, else as UTF-8; a file
// with a line that is not UTF-8 line by line.
void DecodeFile(const QByteArray &bytes, TDecodedFile &file)
{
    file = TDecodedFile();
    if (bytes.startsWith(kUtf16LeBom) || bytes.startsWith(kUtf16BeBom)) {
        file.Text = DecodeWithBom(bytes);
        return;
    }
    file.Bom = bytes.startsWith(kUtf8Bom);
    const QByteArrayView body = QByteArrayView(bytes).sliced(file.Bom ? 3 : 0);
    file.Text = DecodeUtf8Strict(body);
    if (!file.Text.isEmpty() || body.isEmpty())
        return;
    DecodeLineByLine(body, file);
}

// What the load of FileName found, in Strings as they stand after the
// loader's conversions; a file read whole in one encoding forgets any
// earlier record.
void RememberForeignLines(const QString &fileName, const TStringList &strings, const TDecodedFile &file)
{
    const QString key = FileKey(fileName);
    QMutexLocker locker(&ForeignLinesLock());
    if (!file.LineByLine) {
        ForeignLinesByFile().remove(key);
        return;
    }
    TForeignLines &record = ForeignLinesByFile()[key];
    record = TForeignLines();
    record.Bom = file.Bom;
    record.AnsiOnly = file.AnsiOnly;
    record.Damage = file.Damage;
    for (const TReadLine &line : file.Lines)
        if (line.Index < strings.Count())
            record.Lines[strings[line.Index]].append(line);
}

// The bytes of Strings for FileName when it was read line by line; false
// (Bytes untouched) when the file was read whole in one encoding. A text
// read from more than one line takes the first of them after the line
// matched last, so that lines keep their own bytes in order.
bool EncodeForeignLines(const TStringList &strings, const QString &fileName, QByteArray &bytes)
{
    QMutexLocker locker(&ForeignLinesLock());
    const auto found = ForeignLinesByFile().constFind(FileKey(fileName));
    if (found == ForeignLinesByFile().constEnd())
        return false;
    const TForeignLines &record = *found;
    bytes = record.Bom ? kUtf8Bom : QByteArray();
    int lastMatched = -1;
    for (int i = 0; i < strings.Count(); ++i) {
        const QString &line = strings[i];
        if (const auto kept = record.Lines.constFind(line); kept != record.Lines.constEnd()) {
            const auto next = std::find_if(kept->cbegin(), kept->cend(),
                                           [lastMatched](const TReadLine &read) { return read.Index > lastMatched; });
            const TReadLine &read = next != kept->cend() ? *next : kept->constLast();
            bytes += read.Bytes;
            lastMatched = read.Index;
        } else if (record.AnsiOnly) {
            const QByteArray ansi = CodePages::Encode(line, CodePages::kSystemAnsi);
            bytes += CodePages::Decode(ansi, CodePages::kSystemAnsi) == line ? ansi : line.toUtf8();
        } else {
            bytes += line.toUtf8();
        }
        bytes += "\r\n";
    }
    return true;
}

void DropEndOfFileMark(TStringList &strings)
{
    if (strings.IsEmpty())
        return;
    const int last = strings.Count() - 1;
    QString line = strings[last];
    const qsizetype mark = line.indexOf(QChar(26));
    if (mark < 0)
        return;
    line.remove(mark, 1);
    if (line.isEmpty())
        strings.Delete(last);
    else
        strings.Put(last, line);
}

bool KeepsItsText(const QString &fileName)
{
    const QString extension = WinSys::ExtractFileExt(fileName);
    const QString name = WinSys::ExtractFileName(fileName);
    return UniCode::SysSameText(extension, QStringLiteral(".Exp")) ||
           UniCode::SysSameText(extension, QStringLiteral(".Txt")) ||
           UniCode::SysSameText(name, QStringLiteral("WhatsNew.")) ||
           UniCode::SysSameText(name, QStringLiteral("WhatsNew"));
}

void ConvertLines(TStringList &strings, QString (*convert)(const QString &))
{
    const bool sorted = strings.Sorted();
    strings.SetSorted(false);
    for (int i = 0; i < strings.Count(); ++i)
        strings.Put(i, convert(strings[i]));
    strings.SetSorted(sorted);
}

void SplitBytesThroughMap(TStringList &strings, const QByteArray &bytes, const TCharMap *map)
{
    QString text;
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(map ? (*map)[b] : char16_t(b));
    }
    strings.SetText(text);
}

QString Advice() { return Language::InstallMessage(30); }

// The folder is made before anything is written; false when that fails.
bool MakeFolderFor(const QString &folder, bool showErrors)
{
    if (QFile::exists(WinSys::ResolveFileName(folder)))
        return true;
    if (Platform::CreateFolderPath(WinSys::UnMakePath(WinSys::ResolveFolderOf(folder))))
        return true;
    if (showErrors)
        IOLib::SignalContinue(QStringLiteral("The folder <") + folder + QStringLiteral("> could not be made. ") +
                              SaveFailureCause(folder, Platform::GetLastError()));
    return false;
}

// A failure that a moment's wait cannot mend: a full disk, a denied write,
// a folder that is gone.
bool IsLastingFailure(int code)
{
    return code == Platform::WinError::DiskFull || code == Platform::WinError::AccessDenied ||
           code == Platform::WinError::PathNotFound || code == Platform::WinError::InvalidName;
}

// Up to three writes of Temp, with pending messages let run between them: a
// file briefly held by another program (a virus scanner, a synchronising
// service) is written on the next try. The tries are quiet; a write that
// worked only after a failure leaves one line in the log. On failure the
// file layer's error stays for the caller's message.
bool WriteTempWithRetries(const QString &temp, const QString &fileName, const QByteArray &bytes)
{
    constexpr int kTries = 3;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        if (SafeSave::WriteWholeFile(temp, bytes)) {
            if (attempt > 1)
                WinSys::StartupLog(QStringLiteral("StrngLst.SaveToFile: saved <") + fileName +
                                   QStringLiteral("> at attempt ") + QString::number(attempt));
            return true;
        }
        const int failure = Platform::GetLastError();
        if (attempt == kTries || IsLastingFailure(failure) || !StandIn::IsFileReadWriteAccessRights(fileName))
            break;
        StandIn::ProcessMessages();
        Platform::SetLastError(failure);
    }
    return false;
}

} // namespace

QString SaveFailureCause(const QString &fileName, int code)
{
    const QFileInfo target(fileName);
    const QString folder = target.absolutePath();
    if (code == Platform::WinError::DiskFull)
        return QStringLiteral("The disk is full.");
    if (code == Platform::WinError::PathNotFound || !QFileInfo::exists(folder))
        return QStringLiteral("The folder <") + folder + QStringLiteral("> does not exist.");
    if (QStorageInfo(folder).isValid() && QStorageInfo(folder).isReadOnly())
        return QStringLiteral("The disk is read-only.");
    if (target.exists() && !target.isWritable())
        return QStringLiteral("The file is read-only.");
    if (code == Platform::WinError::AccessDenied || !QFileInfo(folder).isWritable())
        return QStringLiteral("You have no permission to write in the folder <") + folder + QStringLiteral(">.");
    if (code == Platform::WinError::SharingViolation)
        return QStringLiteral("The file is open in another program.");
    return Advice();
}

namespace {

// The one message of a failed save: the file and the cause; the log gets
// the same line (SignalContinue writes it).
void ReportSaveFailure(const QString &fileName, int code)
{
    IOLib::SignalContinue(QStringLiteral("The file <") + fileName + QStringLiteral("> was not saved. ") +
                          SaveFailureCause(fileName, code));
}

QString RedirectDebugName(const QString &fileName)
{
    return debug::IsDebugPath(fileName) ? debug::DebugPathAndFileName(fileName) : fileName;
}

} // namespace

void SetCursor(bool busy)
{
    if (g_cursorHook)
        g_cursorHook(busy);
}

void SetCursorHook(std::function<void(bool)> hook) { g_cursorHook = std::move(hook); }

void BreakPointOnLoadFromFile(const QString &fileName)
{
    if (fileName.contains(QStringLiteral("srt")))
        KyvTypes::BreakPoint();
}

void BreakPointOnSaveToFile(const QString &) {}

void ReplaceNonBreakingSpaceWithSpace(TStringList &strings)
{
    ConvertLines(strings, [](const QString &line) {
        QString out = line;
        out.replace(QChar(0x00A0), QLatin1Char(' '));
        return out;
    });
}

namespace {

// Runs Load; when it read the file, what it found is kept for the save.
template <typename F>
bool LoadRemembering(TStringList &strings, const QString &fileName, F &&Load)
{
    TDecodedFile file;
    const bool loaded = Load(file);
    if (loaded)
        RememberForeignLines(fileName, strings, file);
    return loaded;
}

bool LoadDecoded(TStringList &strings, const QString &fileName, TDecodedFile &file)
{
    strings.Clear();
    file = TDecodedFile();
    QByteArray bytes;
    if (!ReadBytes(fileName, bytes))
        return false;
    DecodeFile(bytes, file);
    strings.SetText(file.Text);
    bool loaded = true;
    if (strings.IsEmpty() && !bytes.isEmpty()) {
        // UTF-16 that does not decode: the ANSI code page as the last resort.
        file = TDecodedFile();
        strings.SetText(CodePages::Decode(bytes, CodePages::kSystemAnsi));
        loaded = !strings.IsEmpty();
    }
    ReplaceNonBreakingSpaceWithSpace(strings);
    return loaded;
}

} // namespace

bool LoadFromFileExtended(TStringList &strings, const QString &fileName)
{
    return LoadRemembering(strings, fileName,
                           [&](TDecodedFile &file) { return LoadDecoded(strings, fileName, file); });
}

namespace {

bool LoadCheckingForInvalidUnicodeHeader(TStringList &strings, const QString &fileName, TDecodedFile &file)
{
    if (LoadDecoded(strings, fileName, file)) {
        LastLoadError.clear();
        return true;
    }
    LastLoadError = QStringLiteral("StrngLst.LoadFromFileCheckForInvalidUnicodeHeader AA StrngLst."
                                   "LoadFromFileCheckForInvalidUnicodeHeader: File not loaded properly <") +
                    fileName + QStringLiteral("> Likely invalid or unsupported Unicode header.") +
                    QStringLiteral(" Create file with UTF8 header.");
    if (KyvTypes::Userlevel(ulDeveloper))
        IOLib::SignalContinue(LastLoadError);
    else
        WinSys::StartupLog(LastLoadError);
    return false;
}

} // namespace

bool LoadFromFileCheckForInvalidUnicodeHeader(TStringList &strings, const QString &fileName)
{
    return LoadRemembering(strings, fileName, [&](TDecodedFile &file) {
        return LoadCheckingForInvalidUnicodeHeader(strings, fileName, file);
    });
}

bool LoadFromFile(TStringList &strings, const QString &fileName, bool)
{
    BusyCursor busy;
    BreakPointOnLoadFromFile(fileName);
    const QString path = WinSys::CreateValidFileName(fileName);
    strings.Clear();
    if (!WinSys::File_Exists(path))
        return false;
    TDecodedFile file;
    const bool loaded = LoadCheckingForInvalidUnicodeHeader(strings, path, file);
    DropEndOfFileMark(strings);
    if (!KeepsItsText(path))
        ConvertLines(strings, &UniCode::ExtendedAnsiToUnicode);
    if (loaded)
        RememberForeignLines(path, strings, file);
    return loaded;
}

bool LoadFromFileEx(TStringList &strings, const QString &fileName)
{
    strings.Clear();
    if (!WinSys::File_Exists(fileName))
        return false;
    QByteArray bytes;
    if (!ReadBytes(fileName, bytes))
        return false;
    switch (strings.DefaultEncoding()) {
    case TTextEncoding::Ansi: strings.SetText(CodePages::Decode(bytes, CodePages::kSystemAnsi)); break;
    case TTextEncoding::Ascii: strings.SetText(QString::fromLatin1(bytes)); break;
    default: strings.SetText(DecodeWithBom(bytes)); break;
    }
    ReplaceNonBreakingSpaceWithSpace(strings);
    return LoadFromFileCheckForMissingUnicodeHeader(strings, fileName);
}

bool LoadFromFileCheckForMissingUnicodeHeader(TStringList &strings, const QString &fileName)
{
    if (strings.IsEmpty()) {
        if (WinSys::FileLength(fileName) == 0)
            return true;
        IOLib::SignalContinue(QStringLiteral("StrngLst.LoadFromFile: File not loaded: ") + fileName);
        return false;
    }
    QByteArray bytes;
    if (!ReadBytes(fileName, bytes))
        return true;
    // UTF-16 without a byte-order mark shows as zero bytes in the high halves
    // of ASCII characters. A file too short to show it counts as fine.
    if (bytes.size() >= 4 && bytes[1] == 0 && bytes[3] == 0) {
        IOLib::SignalContinue(
            QStringLiteral("StrngLst.LoadFromFile: File not loaded correctly, possible missing Unicode header: ") +
            fileName);
        return false;
    }
    return true;
}

bool LoadFromFileCheckForValidUnicodeFormat(TStringList &strings, const QString &fileName, bool showError)
{
    QByteArray bytes;
    if (ReadBytes(fileName, bytes) && bytes.startsWith(kUtf8Bom))
        return true;
    if (!UniCode::IsUnicode(strings))
        return true;
    TStringList probe;
    if (LoadFromFileExtended(probe, fileName))
        return true;
    if (showError)
        IOLib::SignalContinue(
            QStringLiteral("StrngLst.LoadFromFileCheckUnicode: Unicode header missing for file with unicode characters: ") +
            fileName);
    return false;
}

bool LoadFromFileRaw(TStringList &strings, const QString &fileName, const TCharMap *map)
{
    BusyCursor busy;
    BreakPointOnLoadFromFile(fileName);
    strings.Clear();
    if (map && map->size() < 65536)
        map = nullptr;
    IOLib::TFileCB file = nullptr;
    if (!IOLib::VBOpen(fileName, IOLib::TIOType::Read, file))
        return false;
    QByteArray bytes;
    QByteArray block(1 << 16, '\0');
    bool readOk = true;
    for (;;) {
        int count = int(block.size());
        if (!IOLib::GetRec(block.data(), count, file)) {
            readOk = file->IOStat == 0;
            break;
        }
        bytes.append(block.constData(), count);
    }
    IOLib::VBClose(file);
    if (!readOk)
        return false;
    if (bytes.size() < 3)
        return true;
    if (bytes.startsWith(kUtf8Bom)) {
        const bool loaded = LoadFromFileExtended(strings, fileName);
        if (map) {
            for (int i = 0; i < strings.Count(); ++i) {
                QString line = strings[i];
                for (QChar &c : line)
                    c = QChar((*map)[c.unicode()]);
                strings.Put(i, line);
            }
        }
        return loaded;
    }
    SplitBytesThroughMap(strings, bytes, map);
    return true;
}

bool LoadFromFileAscii(TStringList &strings, const QString &fileName)
{
    if (!LoadFromFileRaw(strings, fileName))
        return false;
    ConvertLines(strings, &UniCode::ConvertAsciiToUnicode);
    return true;
}

QByteArray EncodeLines(const TStringList &strings)
{
    const QString text = strings.Text();
    if (!UniCode::IsUnicode(text))
        return text.toLatin1();
    return kUtf8Bom + text.toUtf8();
}

QString DecodeText(const QByteArray &bytes, QList<TDamagedLine> *damage)
{
    TDecodedFile file;
    DecodeFile(bytes, file);
    if (file.Text.isEmpty() && bytes.size() > 2 && (bytes.startsWith(kUtf16LeBom) || bytes.startsWith(kUtf16BeBom))) {
        // UTF-16 that does not decode: the ANSI code page as the last resort.
        file = TDecodedFile();
        file.Text = CodePages::Decode(bytes, CodePages::kSystemAnsi);
    }
    if (damage)
        *damage = file.Damage;
    return file.Text;
}

QList<TDamagedLine> DamagedLines(const QString &fileName)
{
    QMutexLocker locker(&ForeignLinesLock());
    const auto found = ForeignLinesByFile().constFind(FileKey(fileName));
    return found == ForeignLinesByFile().constEnd() ? QList<TDamagedLine>() : found->Damage;
}

QByteArray EncodeLinesFor(const TStringList &strings, const QString &fileName)
{
    QByteArray bytes;
    if (EncodeForeignLines(strings, fileName, bytes))
        return bytes;
    return EncodeLines(strings);
}

QByteArray EncodeLinesKeepingMark(const TStringList &strings, const QString &fileName)
{
    QByteArray bytes = EncodeLinesFor(strings, fileName);
    Platform::TReadOnlyFile file(WinSys::ResolveFileName(fileName));
    char head[3] = {};
    const qint64 count = file.IsOpen() ? file.Read(head, 3) : -1;
    if (count <= 0)
        return bytes;
    const QByteArray was(head, int(count));
    // A file of UTF-16 goes out as EncodeLinesFor writes it.
    if (was.startsWith(kUtf16LeBom) || was.startsWith(kUtf16BeBom))
        return bytes;
    const bool hadMark = was.startsWith(kUtf8Bom);
    if (!hadMark && bytes.startsWith(kUtf8Bom))
        bytes.remove(0, kUtf8Bom.size());
    else if (hadMark && !bytes.startsWith(kUtf8Bom) && IsAscii(bytes))
        bytes.prepend(kUtf8Bom);
    return bytes;
}

bool SaveToFile(const TStringList &strings, const QString &fileName, bool showErrors)
{
    BusyCursor busy;
    BreakPointOnSaveToFile(fileName);
    const QString path = RedirectDebugName(WinSys::CreateValidFileName(fileName));
    const QString folder = WinSys::ExtractFilePath(path);
    if (folder.isEmpty() || !MakeFolderFor(folder, showErrors))
        return false;
    TStringList rtf;
    const TStringList *lines = &strings;
    if (!strings.IsEmpty() && strings[0] == QLatin1String("{\\rtf\\ansi")) {
        rtf.SetLines(strings.ToQStringList());
        UniCode::ConvertStringsToUniCodeRTF(rtf);
        lines = &rtf;
    }
    const QByteArray bytes = lines == &strings ? EncodeLinesFor(*lines, path) : EncodeLines(*lines);
    const QString temp = SafeSave::TempNameBeside(path);
    if (!WriteTempWithRetries(temp, path, bytes) || !SafeSave::SwapIntoPlace(temp, path)) {
        const int failure = Platform::GetLastError();
        if (showErrors)
            ReportSaveFailure(path, failure);
        else
            WinSys::StartupLog(QStringLiteral("StrngLst.SaveToFile: <") + path + QStringLiteral("> not saved. ") +
                               SaveFailureCause(path, failure));
        return false;
    }
    return true;
}

bool SaveToFileRaw(TStringList &strings, const QString &fileName)
{
    BusyCursor busy;
    BreakPointOnSaveToFile(fileName);
    ConvertLines(strings, &UniCode::UnicodeToExtentedAnsi);
    const QString path = RedirectDebugName(WinSys::CreateValidFileName(fileName));
    QByteArray bytes;
    const QString text = strings.Text();
    bytes.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() > 255) {
            IOLib::SignalContinue(QStringLiteral("StrngLst.SaveToFileRaw: File contains unicode characters: <") +
                                    fileName + QLatin1Char('>'));
            return false;
        }
        bytes.append(char(c.unicode()));
    }
    const QString folder = WinSys::ExtractFilePath(path);
    if (!folder.isEmpty() && !MakeFolderFor(folder, true))
        return false;
    if (folder.isEmpty() || !SafeSave::ReplaceFile(path, bytes)) {
        ReportSaveFailure(path, Platform::GetLastError());
        return false;
    }
    return true;
}

} // namespace StrngLst
