/*
 * Emulates the Windows registry with text files. Each call works on the file afresh:
 * RegistryFileName picks it from the root key, Parse turns it into sections and values,
 * FindSection and FindValue search them. A change then passes WriteObstacle, alters the parsed
 * copy and writes the whole file back through Serialise and Save. Nothing is cached between calls,
 * so a read sees what was last saved. Damage found by Parse is the one state that joins both
 * paths: reads go on with no sections, writes and deletes stop.
 */
#include "core/WinSysRegistry.h"

#include "core/SafeSave.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "platform/Dialogs.h"
#include "platform/FileApi.h"
#include "platform/SpecialFolders.h"

#include <QFileInfo>
#include <QList>
#include <QStringDecoder>

#include <optional>

namespace WinSys {

namespace {

const QString kRegistryFile = QStringLiteral("Registry.Ini");

struct TValue {
    QString Name;
    QString Value;
};

// Key is held in the form NormalKey gives, without outer backslashes. FindSection and
// RegistryDelete rely on this, as they normalise only the key they are asked for.
struct TSection {
    QString Key;
    QList<TValue> Values;
};

struct TRegistryFile {
    QList<TSection> Sections;
    // Whenever this is set Sections is empty, so no caller can act on half a file.
    QString Damage; // why the file cannot be read as settings; empty when whole
};

// Key paths are written without leading or trailing backslashes, so
// "\Software\X" and "Software\X\" name one key.
QString NormalKey(const QString &key)
{
    QString normal = key;
    while (normal.startsWith(QLatin1Char('\\')))
        normal.remove(0, 1);
    while (normal.endsWith(QLatin1Char('\\')))
        normal.chop(1);
    return normal;
}

// Line breaks, "%", "=", "[" and "]" would change the line structure; the
// other control characters are escaped too, since a NUL written as it is
// would make the whole file read as damaged.
QString Escape(const QString &text)
{
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '%': out += QLatin1String("%25"); break;
        case '=': out += QLatin1String("%3D"); break;
        case '[': out += QLatin1String("%5B"); break;
        case ']': out += QLatin1String("%5D"); break;
        default:
            if (c.unicode() < 0x20)
                out += QLatin1Char('%') + QString::number(c.unicode(), 16).rightJustified(2, QLatin1Char('0')).toUpper();
            else
                out += c;
        }
    }
    return out;
}

// Reverses Escape: "50%25" becomes "50%" and "a%3Db" becomes "a=b". The result is nullopt when a
// "%" is not followed by two hexadecimal digits, which Parse treats as damage.
std::optional<QString> Unescape(const QString &text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('%')) {
            out += text[i];
            continue;
        }
        bool ok = false;
        const uint code = text.mid(i + 1, 2).toUInt(&ok, 16);
        // The length test is needed beside ok: in a text ending in "%4" the single digit would
        // convert without error.
        if (!ok || i + 2 >= text.size())
            return std::nullopt;
        out += QChar(code);
        // Together with the loop's own step this passes over the "%" and both digits.
        i += 2;
    }
    return out;
}

TRegistryFile Parse(const QString &fileName)
{
    TRegistryFile file;
    // A missing file is not damage but an empty registry, so the first write can create it.
    if (!QFileInfo(fileName).isFile())
        return file;
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) {
        file.Damage = QStringLiteral("cannot be opened");
        return file;
    }
    const QByteArray bytes = in.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // The error flag is only meaningful once the bytes have been decoded. A NUL is valid UTF-8 and
    // so needs its own test.
    if (decoder.hasError() || bytes.contains('\0')) {
        file.Damage = QStringLiteral("is not text");
        return file;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Lines are split at "\n" and a "\r" is taken off here, so files with either kind of line
        // ending are read.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The trimmed copy serves only to recognise blank lines, comments and section headers.
        // Names and values are cut from the untrimmed line, so their outer spaces survive.
        const QString trimmed = line.trimmed();
        // Comments and blank lines are not kept in the parsed file, so a later save writes the
        // file without them.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        const QString where = QStringLiteral("line ") + QString::number(i + 1);
        // A value line written by Serialise cannot be taken for a header, since Escape encodes
        // brackets: the name "[a" with the value "b]" is stored as "%5Ba=b%5D".
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const std::optional<QString> key = Unescape(trimmed.mid(1, trimmed.size() - 2));
            if (!key) {
                file.Damage = where;
                file.Sections.clear();
                return file;
            }
            file.Sections.append({NormalKey(*key), {}});
            continue;
        }
        // The first "=" divides the line, so "A=b=c" gives the name "A" and the value "b=c". With
        // no "=" the index is -1; both cuts then take the whole line, and the test below rejects
        // it.
        const int equals = line.indexOf(QLatin1Char('='));
        const std::optional<QString> name = Unescape(line.left(equals));
        const std::optional<QString> value = Unescape(line.mid(equals + 1));
        // A value needs a non-empty name and a section above it. One bad line condemns the whole
        // file, because saving only the parts that were understood would lose the rest.
        if (equals < 1 || file.Sections.isEmpty() || !name || !value) {
            file.Damage = where;
            file.Sections.clear();
            return file;
        }
        file.Sections.last().Values.append({*name, *value});
    }
    return file;
}

QByteArray Serialise(const TRegistryFile &file)
{
    QString text;
    for (const TSection &section : file.Sections) {
        text += QLatin1Char('[') + Escape(section.Key) + QStringLiteral("]\r\n");
        for (const TValue &value : section.Values)
            text += Escape(value.Name) + QLatin1Char('=') + Escape(value.Value) + QStringLiteral("\r\n");
        // The blank line only separates sections for the eye; Parse skips it.
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

// Returns the first section that matches, or null. The pointer leads into file.Sections and holds
// only until that list is changed.
TSection *FindSection(TRegistryFile &file, const QString &key)
{
    for (TSection &section : file.Sections)
        if (UniCode::SysSameText(section.Key, NormalKey(key)))
            return &section;
    return nullptr;
}

// When a name occurs twice in a section the first one counts, for reading and for writing; the
// later one stays as it is.
TValue *FindValue(TSection &section, const QString &name)
{
    for (TValue &value : section.Values)
        if (UniCode::SysSameText(value.Name, name))
            return &value;
    return nullptr;
}

// The part of the write log lines after their lead text.
QString WriteFields(const QString &name, const QString &value, const QString &key, TRootKey root)
{
    return name + QStringLiteral(" Value: \"") + value + QStringLiteral("\" RegistryPath: ") + key +
           QStringLiteral("\" RootKey: ") + RegistryRootKeyStr(root);
}

void ShowWriteFailure(const QString &fields, const QString &why)
{
    const QString text = QStringLiteral("Registry Write Failed for Key: ") + fields + QStringLiteral(" <") + why +
                         QLatin1Char('>');
    // The failure is logged before the box is shown, so the log has it whatever becomes of the
    // dialog.
    StartupLogWithTime(text);
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::SystemErrorBox;
    request.Type = Platform::TDialogType::Error;
    request.Caption = QStringLiteral("RegistryWrite");
    request.Text = text;
    request.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(request);
}

// Why the file cannot take a change; empty when it can.
QString WriteObstacle(const QString &fileName, const TRegistryFile &file)
{
    if (!file.Damage.isEmpty())
        return fileName + QStringLiteral(" is damaged (") + file.Damage + QStringLiteral("), left as it is");
    // Existence is tested first, since a file not yet written is no obstacle.
    if (QFileInfo::exists(fileName) && IsFileReadOnly(fileName))
        return fileName + QStringLiteral(" is read-only");
    // This test also acts: it creates the folder when it is missing, so that Save has somewhere to
    // write.
    if (!Platform::CreateFolderPath(UnMakePath(ExtractFilePath(fileName))))
        return QStringLiteral("cannot create the folder of ") + fileName;
    return QString();
}

bool Save(const QString &fileName, const TRegistryFile &file)
{
    return SafeSave::ReplaceFile(fileName, Serialise(file));
}

// Takes the scope literally, unlike RegistryWrite, which sends a machine-wide write through
// RegistryRootKey. RegistryDelete with ukLocalMachine therefore always works on the machine's
// file.
TRootKey HiveOf(TUserKey scope) { return scope == ukLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

} // namespace

// The leading backslash does no harm: NormalKey removes it before a section is matched or written.
QString RegistryKYVPath() { return QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Valdrune"); }

QString RegistryRootKeyStr(TRootKey Root)
{
    switch (Root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    // Other roots are shown as decimal numbers, so 0x80000003 gives "Root Key=2147483651".
    default: return QStringLiteral("Root Key=") + QString::number(Root);
    }
}

TRootKey RegistryRootKey() { return IsWinNT() && !IsAdministrator() ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

QString RegistryFileName(TRootKey Root)
{
    if (Root == HKEY_CURRENT_USER)
        return Platform::SpecialFolders::ConfigHomeFolder() + QStringLiteral("/Valdrune/") + kRegistryFile;
    // Every root except HKEY_CURRENT_USER ends up here, HKEY_CLASSES_ROOT included. No slash is
    // added before the folder name, so WindowsCommonDataFilesDirectory has to end in one.
    return WindowsCommonDataFilesDirectory() + QStringLiteral("Valdrune/") + kRegistryFile;
}

QString RegistryReadEx(const QString &Name, const QString &Key, TRootKey Root)
{
    const QString fileName = RegistryFileName(Root);
    TRegistryFile file = Parse(fileName);
    const QString root = RegistryRootKeyStr(Root);
    // Damage is logged and the read carries on. As Sections is empty then, the key counts as not
    // found and the result is empty.
    if (!file.Damage.isEmpty())
        StartupLogWithTime(QStringLiteral("WinSys.RegistryReadEx Settings file damaged, read as empty <") + fileName +
                           QStringLiteral("> ") + file.Damage);
    TSection *section = FindSection(file, Key);
    QString value;
    if (!section) {
        StartupLogWithTime(QStringLiteral("WinSys.RegistryReadEx Open Failed for Key: (") + Key + QStringLiteral(") ") +
                           Name + QStringLiteral(" RootKey: ") + root);
    } else {
        if (const TValue *found = FindValue(*section, Name))
            value = found->Value;
        StartupLogWithTime(QStringLiteral("WinSys.RegistryReadEx Registry Read for Key: ") + Name +
                           QStringLiteral(" Value: \"") + value + QStringLiteral("\" RootKey: ") + root);
    }
    // A missing key, a missing value and a stored empty value all return an empty string; only the
    // log tells them apart.
    if (value.isEmpty())
        StartupLogWithTime(QStringLiteral("WinSys.RegistryReadEx No data for Key: (") + Key + QStringLiteral(") ") +
                           Name + QStringLiteral(" RootKey: ") + root);
    return value;
}

QString RegistryRead(const QString &Name)
{
    const QString value = RegistryReadEx(Name, RegistryKYVPath(), HKEY_CURRENT_USER);
    // An empty user entry counts as none, so writing an empty string for the current user does not
    // hide a value in the machine's file.
    return value.isEmpty() ? RegistryReadEx(Name, RegistryKYVPath(), HKEY_LOCAL_MACHINE) : value;
}

bool RegistryWriteEx(const QString &Name, const QString &Value, const QString &Key, TRootKey Root)
{
    const QString fileName = RegistryFileName(Root);
    const QString fields = WriteFields(Name, Value, Key, Root);
    TRegistryFile file = Parse(fileName);
    // The obstacle is looked for before anything is altered, so a refused write leaves the file on
    // disk untouched.
    const QString obstacle = WriteObstacle(fileName, file);
    if (!obstacle.isEmpty()) {
        if (Root == HKEY_LOCAL_MACHINE)
            StartupLogWithTime(QStringLiteral("RegistryWriteEx Registry Update Open Failed for Key: ") + fields);
        ShowWriteFailure(fields, obstacle);
        return false;
    }
    TSection *section = FindSection(file, Key);
    if (!section) {
        file.Sections.append({NormalKey(Key), {}});
        // The pointer is taken after the append, because growing the list may move its elements.
        section = &file.Sections.last();
    }
    // An existing entry keeps its place and the spelling of its name; only the value is replaced.
    if (TValue *value = FindValue(*section, Name))
        value->Value = Value;
    else
        section->Values.append({Name, Value});
    if (!Save(fileName, file)) {
        ShowWriteFailure(fields, fileName + QStringLiteral(" could not be saved"));
        return false;
    }
    StartupLogWithTime(QStringLiteral("RegistryWriteEx Registry Updated for Key: ") + fields);
    return true;
}

bool RegistryWrite(const QString &Name, const QString &Value, TUserKey Scope)
{
    // A machine-wide write by a user without administrator rights goes to the user's own file.
    // RegistryRead still finds it, as it looks there first.
    const TRootKey root = Scope == ukLocalMachine ? RegistryRootKey() : HKEY_CURRENT_USER;
    return RegistryWriteEx(Name, Value, RegistryKYVPath(), root);
}

bool RegistryWriteWine(const QString &Name, const QString &Value, const QString &Key)
{
    return RegistryWriteEx(Name, Value, Key, HKEY_CURRENT_USER);
}

bool RegistryDelete(const QString &KeyPath, TUserKey Scope)
{
    const TRootKey root = HiveOf(Scope);
    const QString key = NormalKey(KeyPath.isEmpty() ? RegistryKYVPath() : KeyPath);
    StartupLogWithTime(QStringLiteral("WinSys.RegistryDelete Path \"") + key + QStringLiteral("\" RootKey: ") +
                       RegistryRootKeyStr(root));
    const QString fileName = RegistryFileName(root);
    TRegistryFile file = Parse(fileName);
    const QString obstacle = WriteObstacle(fileName, file);
    if (!obstacle.isEmpty()) {
        ShowWriteFailure(key, obstacle);
        return false;
    }
    const qsizetype before = file.Sections.size();
    file.Sections.removeIf([&](const TSection &section) {
        // The added backslash keeps the match to whole key parts. For the key "Software\X", 10
        // characters long, the first 11 characters are compared with "Software\X\", so
        // "Software\X\Sub" goes and "Software\XY" stays.
        return UniCode::SysSameText(section.Key, key) ||
               UniCode::SysSameText(section.Key.left(key.size() + 1), key + QLatin1Char('\\'));
    });
    // Deleting a key that is not there counts as success, and the file is not rewritten.
    if (file.Sections.size() == before)
        return true;
    if (!Save(fileName, file)) {
        ShowWriteFailure(key, fileName + QStringLiteral(" could not be saved"));
        return false;
    }
    return true;
}

} // namespace WinSys
