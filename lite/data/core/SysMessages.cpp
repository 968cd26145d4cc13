/*
 * Loads the message file into numbered slots and serves their texts to captions and dialogs.
 * Loading verifies the check code, strips comments, then cuts the lines at headers that begin with
 * an underscore; a header's place in the list is its message number. All results live in one
 * shared state, which is emptied before each load, so lookups made before loading find no text.
 */
#include "lite/data/core/SysMessages.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "platform/Dialogs.h"

#include <QSet>

#include <array>

namespace SysMessages {

namespace {

// Both arrays are indexed by message number. The extra slot belongs to the closing header.
struct TMessages {
    std::array<QStringList, kMessageCount + 1> lines;
    std::array<int, kMessageCount + 1> classes{};
    QSet<QString> reportedMissingLines;
};

TMessages &State()
{
    static TMessages messages;
    return messages;
}

// The position plus 1 is the class number, so _Error is 2 and _Warning is 10. IsJoinedClass tests
// these numbers directly, so reordering the list changes which messages are joined.
const char *const kClassPrefixes[] = {"_Control", "_Error",  "_Form",    "_Hints", "_List", "_Menu",
                                      "_Popup",   "_Query", "_Status", "_Warning", "_ZEnd"};

// Classes whose lines are joined into one text: _Error, _List, _Query, _Status, _Warning.
bool IsJoinedClass(int messageClass)
{
    return messageClass == 2 || messageClass == 5 || messageClass == 8 || messageClass == 9 || messageClass == 10;
}

// Not an ordinary base conversion: the remainder uses 87 but the division 29, so neighbouring
// characters overlap. For 100 the remainder 13 gives "2", then 3 gives "(", making "2(". Zero
// gives an empty text, and no character is a space.
QString Encode(quint32 n)
{
    QString text;
    while (n > 0) {
        text += QChar(char16_t(n % 87 + 37));
        n /= 29;
    }
    return text;
}

QString TrimRight(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
        --end;
    return line.left(end);
}

// A heading of "*" means the box has no heading.
QString BoxText(const QString &text, const QString &heading)
{
    return heading == QLatin1String("*") ? text : heading + QStringLiteral("\r\n\r\n") + text;
}

// Joined lines each get a trailing space, so "a" and "b" become "a b ". A joined message without
// lines still yields one empty entry.
QStringList Shape(const QStringList &lines, int messageClass)
{
    if (!IsJoinedClass(messageClass))
        return lines;
    QString joined;
    for (const QString &line : lines)
        joined += line + QLatin1Char(' ');
    return {joined};
}

// A header closes the message before it, so the text is stored only when the next header is met.
// Lines ahead of the first header are ignored.
void CutMessages(QStringList lines, const QString &fileName)
{
    TMessages &m = State();
    const QStringList &headers = Headers();
    if (lines.isEmpty())
        return;
    // The check line carries its code after the name and would not equal the last header, so the
    // plain name replaces it here.
    lines.last() = QStringLiteral("_ZEnd");
    int expected = 0;
    int openHeader = -1; // line index of the header whose lines are being gathered
    int openNumber = -1;
    // The bound on expected keeps the header lookup in range; Headers must hold at least
    // kMessageCount + 1 names.
    for (int i = 0; i < lines.size() && expected <= kMessageCount; ++i) {
        const QString &line = lines.at(i);
        if (!line.startsWith(QLatin1Char('_')))
            continue;
        // Storage goes by position: an unexpected header is reported, yet its lines still land in
        // the slot whose turn it is.
        if (line != headers.at(expected))
            Debug::ShowSystemError(QStringLiteral("Messages File ") + fileName +
                                   QStringLiteral(" Sequence Error at Message ") + headers.at(expected));
        if (openNumber >= 0) {
            m.classes[size_t(openNumber)] = MessageClass(lines.at(openHeader));
            m.lines[size_t(openNumber)] = Shape(lines.mid(openHeader + 1, i - openHeader - 1),
                                                m.classes[size_t(openNumber)]);
        }
        openHeader = i;
        openNumber = expected;
        ++expected;
    }
}

} // namespace

const QStringList &Headers()
{
    // Order is part of the contract: it must match the file, and code here uses 1 and 2 as fixed
    // numbers. Inserting a name shifts every number after it.
    static const QStringList headers = {
        "_Control",        "_ControlBaseModules",      "_ControlButtons",       "_ControlRangeNames",
        "_ControlRanges",  "_ErrorInvalidPassage",     "_ErrorModuleNotFound",  "_ErrorLegacyImageFormat",
        "_ErrorOutOfMemory", "_ErrorSearchListEmpty",  "_ErrorTooManyItemsSelected", "_FormBook",
        "_FormBookmark",   "_FormCustomize",           "_FormImage",            "_FormLibrary",
        "_FormNotes",      "_FormValdruneParentForm",  "_FormPassage",          "_FormSearch",
        "_FormSelectItem", "_HintsValdrune",           "_MenuApp",              "_MenuBar",
        "_PopupContextMenu", "_PopupValdrune",         "_QueryShutdown",        "_ZEnd"};
    return headers;
}

// Answers 0 when no prefix fits; "_FormBook" gives 3.
int MessageClass(const QString &header)
{
    for (int i = 0; i < int(std::size(kClassPrefixes)); ++i)
        if (header.startsWith(QLatin1String(kClassPrefixes[i])))
            return i + 1;
    return 0;
}

// Trims the caller's lines in place and leaves out the last one, which holds the code itself. The
// multiplier grows with each character across all lines, so moving text changes the sum. A leading
// "A" gives 2310 + 65 * 4223 = 276805.
QString CheckCharacters(QStringList &lines)
{
    quint32 sum = 2310;
    quint32 step = 4222;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        lines[i] = TrimRight(lines.at(i));
        for (QChar c : lines.at(i)) {
            ++step;
            sum = (sum + quint32(c.unicode()) * step) & 0x0FFFFFFF;
        }
    }
    // The sum and its 28-bit complement are encoded one after the other. When either is very small
    // the joined text is short and fewer than seven characters remain.
    const QString check = Encode(sum) + Encode(~sum & 0x0FFFFFFF);
    return check.mid(2, 7);
}

// Takes a copy, so the trimming does not reach the caller. A code shorter than seven characters is
// refused; otherwise the seven after the eight-character "_ZEndChk" must agree.
bool CheckLineMatches(QStringList lines)
{
    if (lines.isEmpty())
        return false;
    const QString expected = CheckCharacters(lines);
    return expected.size() == 7 && lines.last().mid(8, 7) == expected;
}

QString MakeCheckLine(const QStringList &linesBeforeIt)
{
    QStringList lines = linesBeforeIt;
    // CheckCharacters skips the last line, so an empty one stands in for the check line and all
    // real lines are counted.
    lines << QString();
    return QStringLiteral("_ZEndChk") + CheckCharacters(lines);
}

void StripComments(QStringList &lines)
{
    // Goes backwards so that a removal does not shift lines still to be visited. Spaces before the
    // marker leave an empty line in place, while a marker at the start removes the line.
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        const QString &line = lines.at(i);
        const qsizetype comment = line.indexOf(QLatin1String("//"));
        if (comment == 0)
            lines.removeAt(i);
        else if (comment > 0)
            lines[i] = TrimRight(line.left(comment));
    }
}

QString FindMessageFile()
{
    Global::TRoutine trace("SysMessages.FindMessageFile");
    QStringList folders{DBGlobal::ProgramFolder()};
    for (const QString &folder : {DBGlobal::SharedFolder(), DBGlobal::UserDataFolder()})
        if (!folders.contains(folder))
            folders << folder;
    // The first folder with a matching file decides, even if a later one has the .Eng file; within
    // a folder .Eng wins over other extensions.
    for (const QString &folder : folders) {
        if (!IOLib::DirectoryExists(folder))
            continue;
        const QStringList files = IOLib::DirectoryFilenames(folder, QStringLiteral("KYVMsgs.*"));
        for (const QString &file : files)
            if (IOLib::ExtractFileExtension(file).compare(QLatin1String(".Eng"), Qt::CaseInsensitive) == 0)
                return file;
        if (!files.isEmpty())
            return files.first();
    }
    // This path may not exist; the load then fails and reports it. No separator is added, so the
    // folder text must already end with one.
    return DBGlobal::ProgramFolder() + QStringLiteral("KYVMsgs.Eng");
}

void SysMessagesInitialize() { SysMessagesInitialize(FindMessageFile()); }

void SysMessagesInitialize(const QString &path)
{
    Global::TRoutine trace("SysMessages.SysMessagesInitialize");
    SysMessagesFinalize();
    QStringList lines;
    if (!IOLib::LoadFromFile(lines, path))
        Debug::ShowRuntimeError(QStringLiteral("Unable to open message file: "), path);
    // Must run before comments are stripped, because the code was computed over the comment lines
    // too.
    if (!CheckLineMatches(lines))
        Debug::ShowSystemError(QStringLiteral("Corrupted Message File CRC "), path);
    for (QString &line : lines)
        line = TrimRight(line);
    StripComments(lines);
    CutMessages(lines, path);
    QStringList missing;
    // The closing slot is left out as it never receives lines.
    for (int i = 0; i < kMessageCount; ++i)
        if (State().lines[size_t(i)].isEmpty())
            missing << Headers().at(i);
    if (!missing.isEmpty())
        Debug::ShowSystemError(QStringLiteral("Missing Messages: ") + missing.join(QLatin1Char(' ')));
    // Message 1 is _ControlBaseModules, whose class is not joined, so its lines stay separate
    // entries.
    DBGlobal::SetDefaultBaseModules(State().lines[1]);
}

void SysMessagesFinalize()
{
    TMessages &m = State();
    for (QStringList &slot : m.lines)
        slot.clear();
    m.classes.fill(0);
    // Forgetting the reported keys lets a reload log its missing lines afresh.
    m.reportedMissingLines.clear();
}

QStringList GetMessage(int number)
{
    if (number < 0 || number > kMessageCount)
        return {};
    return State().lines[size_t(number)];
}

QString GetMessageLine(int number, int line)
{
    const QStringList message = GetMessage(number);
    if (line >= 0 && line < message.size())
        return message.at(line);
    // A key such as "5:2" limits the log to one entry per missing line, however often a screen
    // asks. Headers().value copes with a number outside the list.
    const QString key = QString::number(number) + QLatin1Char(':') + QString::number(line);
    if (!State().reportedMissingLines.contains(key)) {
        State().reportedMissingLines.insert(key);
        Debug::AppendLogLine(QStringLiteral("SysMessages.GetMessageLine: Message ") + QString::number(number) + " " +
                                 Headers().value(number) + QStringLiteral(" has no line ") + QString::number(line),
                             true);
    }
    return QString();
}

QString AssignDefaultCaptions(const QString &caption)
{
    static const QStringList placeholders = {QStringLiteral("OK*"), QStringLiteral("Cancel*"), QStringLiteral("Exit*")};
    const int index = int(placeholders.indexOf(caption));
    return index < 0 ? caption : GetMessageLine(2, index);
}

void ShowMessage(const QString &text, const QString &heading)
{
    Global::TRoutine trace("SysMessages.ShowMessage");
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageBox;
    request.Type = Platform::TDialogType::Custom;
    request.Text = BoxText(text, heading);
    request.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(request);
}

namespace {

void ShowNumberedMessage(Platform::TDialogType type, int number, const QString &detail, const QString &heading)
{
    QString text = GetMessageLine(number, 0);
    if (!detail.isEmpty())
        text += QStringLiteral(" <") + detail + QStringLiteral(">");
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageBox;
    request.Type = type;
    request.Text = BoxText(text, heading);
    request.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(request);
}

} // namespace

void ShowErrorMessage(int number, const QString &detail, const QString &heading)
{
    Global::TRoutine trace("SysMessages.ShowErrorMessage");
    ShowNumberedMessage(Platform::TDialogType::Error, number, detail, heading);
}

void ShowInformationMessage(int number, const QString &detail, const QString &heading)
{
    Global::TRoutine trace("SysMessages.ShowInformationMessage");
    ShowNumberedMessage(Platform::TDialogType::Information, number, detail, heading);
}

} // namespace SysMessages
