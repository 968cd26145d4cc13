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
#include "platform/ReadOnlyFile.h"

#include <QFile>
#include <QStringDecoder>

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
        IOLib::SignalContinue(QStringLiteral("StrngLst.SaveToFile.ForceDirectories: Unable to create directory: <") +
                                folder + QStringLiteral("> ") + Advice());
    return false;
}

// Up to three writes of Temp, with pending messages let run between them;
// the log lines name the write that worked after a failure.
bool WriteTempWithRetries(const QString &temp, const QString &fileName, const QByteArray &bytes)
{
    if (SafeSave::WriteWholeFile(temp, bytes))
        return true;
    if (!StandIn::IsFileReadWriteAccessRights(fileName))
        return false;
    StandIn::ProcessMessages();
    if (SafeSave::WriteWholeFile(temp, bytes)) {
        WinSys::StartupLog(QStringLiteral("StrngLst.SaveToFile (Windows7) Retry1 Successful for ") + fileName);
        return true;
    }
    IOLib::SignalContinue(QStringLiteral("StrngLst.SaveToFile: File not saved: <") + fileName +
                            QStringLiteral("> Retrying Operation. (Windows 7 Race Condition)"));
    StandIn::ProcessMessages();
    if (SafeSave::WriteWholeFile(temp, bytes)) {
        IOLib::SignalContinue(QStringLiteral("StrngLst.SaveToFile: Retry Successful!"));
        WinSys::StartupLog(QStringLiteral("StrngLst.SaveToFile (Windows7) Retry2 Successful for ") + fileName);
        return true;
    }
    return false;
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

bool LoadFromFileExtended(TStringList &strings, const QString &fileName)
{
    strings.Clear();
    QByteArray bytes;
    if (!ReadBytes(fileName, bytes))
        return false;
    strings.SetText(DecodeWithBom(bytes));
    bool loaded = true;
    if (strings.IsEmpty() && !bytes.isEmpty()) {
        strings.SetText(CodePages::Decode(bytes, CodePages::kSystemAnsi));
        loaded = !strings.IsEmpty();
    }
    ReplaceNonBreakingSpaceWithSpace(strings);
    return loaded;
}

bool LoadFromFileCheckForInvalidUnicodeHeader(TStringList &strings, const QString &fileName)
{
    if (LoadFromFileExtended(strings, fileName)) {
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

bool LoadFromFile(TStringList &strings, const QString &fileName, bool)
{
    BusyCursor busy;
    BreakPointOnLoadFromFile(fileName);
    const QString path = WinSys::CreateValidFileName(fileName);
    strings.Clear();
    if (!WinSys::File_Exists(path))
        return false;
    const bool loaded = LoadFromFileCheckForInvalidUnicodeHeader(strings, path);
    DropEndOfFileMark(strings);
    if (!KeepsItsText(path))
        ConvertLines(strings, &UniCode::ExtendedAnsiToUnicode);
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
    const QByteArray bytes = EncodeLines(*lines);
    const QString temp = SafeSave::TempNameBeside(path);
    if (!WriteTempWithRetries(temp, path, bytes)) {
        if (showErrors)
            IOLib::SignalContinue(QStringLiteral("StrngLst.SaveToFile: File not saved: <") + temp +
                                    QStringLiteral(">  for <") + path + QStringLiteral("> ") + Advice() +
                                    QStringLiteral(" (") +
                                    QStringLiteral(" If running Windows 7, retry the operation. It seems to be phantom "
                                                   "bug in Windows 7 MoveFile function.") +
                                    QStringLiteral(")"));
        return false;
    }
    return SafeSave::SwapIntoPlace(temp, path);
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
    if (folder.isEmpty() || !MakeFolderFor(folder, true) || !SafeSave::ReplaceFile(path, bytes)) {
        IOLib::SignalContinue(QStringLiteral("StrngLst.SaveToFileRaw: File save failed: <") + fileName +
                                QLatin1Char('>'));
        return false;
    }
    return true;
}

} // namespace StrngLst
