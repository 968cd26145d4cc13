// Loading and checking the message file.
#include "core/Msgs.h"

#include "core/MsgsStandIns.h"
#include "core/MsgsState.h"

#include <QFileInfo>

namespace Msgs {

using namespace Internal;

namespace Internal {

TMessageFile &File()
{
    static TMessageFile file;
    return file;
}

TReadingCursor &Cursor()
{
    static TReadingCursor cursor;
    return cursor;
}

QList<int32_t> &Categories()
{
    static QList<int32_t> categories;
    return categories;
}

void ResetIndex(TMessageFile &file)
{
    file.HeaderLine.fill(-1);
    file.Classes.fill(TMessageClass::None);
}

} // namespace Internal

namespace {

const QString CheckLinePrefix = QStringLiteral("_ZEnd");

// Removes trailing characters of code 32 or less.
QString TrimRight(const QString &s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).unicode() <= 32)
        --n;
    return s.left(n);
}

// The check characters of one value: base-87 digits in "%".."{", the value
// divided by 29 after each digit.
QString EncodeCheck(uint32_t v)
{
    QString s;
    while (v > 0) {
        s += QChar(char16_t(v % 87 + 37));
        v /= 29;
    }
    return s;
}

// The check characters of Lines but the last; trims trailing blanks of those
// lines in place, since the check is defined over the trimmed text.
QString CheckOfLines(QStringList &lines)
{
    uint32_t acc = 2310;
    uint32_t weight = 4222;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QString trimmed = TrimRight(lines.at(i));
        if (trimmed.size() != lines.at(i).size())
            lines[i] = trimmed;
        for (QChar c : trimmed) {
            ++weight;
            acc = uint32_t((uint64_t(acc) + uint64_t(c.unicode()) * weight) & 0x0FFFFFFF);
        }
    }
    return EncodeCheck(acc) + EncodeCheck(acc ^ 0x0FFFFFFF);
}

void ErrorBox(const QString &text, const QString &caption)
{
    MsgsStandIn::Box(text, MsgsStandIn::bkError, caption);
}

// The name tables are constants; this guards against a table edited out of
// order: every message must not belong to an earlier class than the one
// before it, and no name may repeat its predecessor.
void CheckNameTables(const QString &fileName)
{
    for (int h = 1; h < HelpIdCount; ++h) {
        const QString name = HelpName(h);
        if (!name.startsWith(QLatin1String("Help")) || name == HelpName(h - 1)) {
            ErrorBox(QStringLiteral("A-Sequence Error at ") + name, QStringLiteral("Help Messages"));
            break;
        }
    }
    for (int k = 2; k <= MessageCount; ++k) {
        const TMessageClass cls = MessageClassOfName(k);
        if (cls == TMessageClass::None || cls < MessageClassOfName(k - 1) || MessageName(k) == MessageName(k - 1)) {
            ErrorBox(QStringLiteral("B-Sequence Error at ") + MessageName(k), fileName);
            break;
        }
    }
}

// Step 2 of loading: the check line. Returns the load result so far.
uint8_t CheckFile(QStringList &lines, const QString &fileName, bool quiet)
{
    if (MsgVerifyCrc(lines))
        return lmLoaded;
    if (!quiet) {
        MsgsStandIn::StartupLog(QStringLiteral("E-Messages File Corrupted:  ") + fileName);
        ErrorBox(QStringLiteral("E-Message file CRC corrupt: ") + fileName, fileName);
    }
    if (!MsgsStandIn::IsDeveloper())
        return lmLoaded;
    if (!fileName.contains(QLatin1String("Eng"), Qt::CaseInsensitive))
        return lmCheckMismatch;
    MsgsStandIn::SaveToFile(lines, fileName);
    MsgsStandIn::Box(QStringLiteral("English Message file CRC Updated <") + fileName + QLatin1Char('>'),
                     MsgsStandIn::bkInformation, fileName);
    return lmLoaded;
}

void SetHotKeys(const QStringList &lines)
{
    for (const QString &line : lines) {
        for (int i = 0; i < line.size(); ++i) {
            if (line.at(i) != QLatin1Char('&'))
                continue;
            // The last character of a line stands before a line break.
            if (i + 1 >= line.size())
                continue;
            const QChar key = MsgsStandIn::UpCase(line.at(i + 1));
            if (key.unicode() > 32 && key != QLatin1Char('&'))
                AddHotKeyToSystem(key);
        }
    }
}

// Step 7: the j-th header line is the header of message j.
uint8_t IndexHeaders(TMessageFile &file)
{
    int headers = 0;
    for (int i = 0; i < file.Lines.size(); ++i) {
        const QString &line = file.Lines.at(i);
        if (!line.startsWith(QLatin1Char('_')))
            continue;
        ++headers;
        if (headers > MessageCount)
            return lmHeaderError;
        file.HeaderLine[headers] = i;
        file.Classes[headers] = MessageClassFromHeader(line);
        if (file.Classes[headers] == TMessageClass::None) {
            MsgsStandIn::SignalContinue(
                QStringLiteral("Msgs:GetMessageClassFromHeader - ***Internal Error. No message class for <") + line +
                QStringLiteral("> Message file likely corrupted during installation."));
        }
    }
    return lmLoaded;
}

QString HeaderText(const TMessageFile &file, int id)
{
    const int line = file.HeaderLine[id];
    return line < 0 ? QString() : file.Lines.at(line);
}

// Step 8: headers 1..367 in order; the first failure ends the check.
uint8_t VerifyHeaders(const TMessageFile &file, const QString &fileName, bool quiet)
{
    for (int k = 1; k < MessageCount; ++k) {
        const QString name = MessageName(k);
        const QString header = HeaderText(file, k);
        if (file.Classes[k] == TMessageClass::None) {
            if (!quiet)
                ErrorBox(QStringLiteral("G-Message File Header Corrupt (a) - _") + name + QLatin1Char(' ') + header,
                         fileName);
            return lmHeaderError;
        }
        if (header != QLatin1Char('_') + name) {
            if (!quiet)
                ErrorBox(QStringLiteral("H-Message File Header Corrupt (b) - _") + name + QLatin1Char(' ') + header +
                             QStringLiteral(". Last match:") + MessageName(k - 1),
                         fileName);
            return lmHeaderError;
        }
    }
    return lmLoaded;
}

void LoadDialogCaptions()
{
    TDialogCaptions &c = DialogCaptions();
    GetMessage(ControlCmdButtons);
    QString *fields[] = {&c.CmdOKCaption,     &c.CmdCancelCaption, &c.CmdHelpCaption,    &c.CmdExitCaption,
                         &c.CmdYesCaption,    &c.CmdNoCaption,     &c.CmdBrowseCaption,  &c.CmdApplyCaption,
                         &c.MsgDlgConfirm,    &c.MsgDlgError,      &c.MsgDlgInformation, &c.MsgDlgWarning};
    for (QString *field : fields)
        *field = GetMessage(mgNextMessage);
}

// Step 10: the categories of ControlLibraryCategories, each named by some
// line of ControlSystemLibraryByContent, and no other number there.
uint8_t InitialLibraryCategories()
{
    uint8_t result = lmLoaded;
    QList<int32_t> &categories = Categories();
    categories.clear();
    QStringList titles;
    QList<qintptr> numbers;
    GetMessageList(ControlLibraryCategories, titles, QString(), &numbers);
    for (int i = 0; i < titles.size(); ++i) {
        if (numbers.at(i) < 0) {
            MsgsStandIn::SignalContinue(QStringLiteral("Invalid Library Category: ") + titles.at(i));
            result = lmHeaderError;
            continue;
        }
        categories.append(int32_t(numbers.at(i)));
    }

    QList<bool> named(categories.size(), false);
    QStringList lines;
    GetMessageList(ControlSystemLibraryByContent, lines);
    for (const QString &line : lines) {
        for (int t = 1;; ++t) {
            bool isNumber = false;
            const int number = MsgsStandIn::Token(line, t).toInt(&isNumber);
            if (!isNumber)
                break;
            const int index = IsValidCategory(number);
            if (index < 0) {
                MsgsStandIn::SignalContinue(QStringLiteral("Invalid Library Category: ") + QString::number(number));
                result = lmHeaderError;
            } else {
                named[index] = true;
            }
        }
    }
    for (int i = 0; i < categories.size(); ++i) {
        if (!named.at(i)) {
            MsgsStandIn::SignalContinue(QStringLiteral("Missing Library Category: ") +
                                        QString::number(categories.at(i)));
            result = lmHeaderError;
        }
    }
    return result;
}

// Step 12: a revision compares as the first Length(R) characters of ours.
bool IsLaterRevision(const QString &revision)
{
    const QString ours = QString::fromLatin1(MessageFileRevision).left(revision.size());
    return QString::compare(ours, revision, Qt::CaseSensitive) < 0;
}

void SaveDiagnosticCopies(const QStringList &lines)
{
    const QString folder = MsgsStandIn::UDPath();
    MsgsStandIn::SaveToFileRaw(lines, folder + QStringLiteral("Messages.Raw"));
    MsgsStandIn::SaveToFile(lines, folder + QStringLiteral("Messages.CRC"));
}

void FreeLines()
{
    TMessageFile &file = File();
    file.Lines.clear();
    file.Loaded = false;
}

} // namespace

bool MsgVerifyCrc(QStringList &Lines)
{
    if (Lines.isEmpty() || !Lines.last().startsWith(CheckLinePrefix))
        Lines.append(CheckLinePrefix + QStringLiteral(" ?????"));
    const QString check = CheckOfLines(Lines);
    const bool matches = Lines.last().mid(7, 7) == check.mid(1, 7);
    Lines.last() = CheckLinePrefix + QLatin1Char(' ') + check;
    return matches;
}

QString MessageCheckCharacters(const QStringList &Lines)
{
    QStringList copy = Lines;
    return CheckOfLines(copy);
}

void StripComments(QStringList &Lines)
{
    for (int i = Lines.size() - 1; i >= 0; --i) {
        QString line = Lines.at(i);
        int at = line.indexOf(QLatin1String("//www."));
        if (at >= 0)
            line[at + 1] = QLatin1Char('$');
        at = line.indexOf(QLatin1String("http://"));
        if (at >= 0)
            line[at + 6] = QLatin1Char('$');
        const int comment = line.indexOf(QLatin1String("//"));
        if (comment >= 0)
            line.truncate(comment);
        at = line.indexOf(QLatin1String("/$"));
        if (at >= 0)
            line[at + 1] = QLatin1Char('/');
        line = TrimRight(line);
        if (comment >= 0 && line.isEmpty())
            Lines.removeAt(i);
        else
            Lines[i] = line;
    }
}

QString &ValidHotKeys()
{
    static QString keys;
    return keys;
}

void AddHotKeyToSystem(QChar Ch)
{
    if (!ValidHotKeys().contains(Ch))
        ValidHotKeys().append(Ch);
}

const QList<int32_t> &LibraryCategories()
{
    return Categories();
}

int IsValidCategory(int N)
{
    return int(Categories().indexOf(N));
}

TDialogCaptions &DialogCaptions()
{
    static TDialogCaptions captions;
    return captions;
}

namespace {
bool MainWindowFlag = false;
}

void SetMainWindowExists(bool Exists)
{
    MainWindowFlag = Exists;
}

bool MainWindowExists()
{
    return MainWindowFlag;
}

bool MessagesLoaded()
{
    return File().Loaded;
}

void InitializationMsgs()
{
    FreeLines();
    ResetIndex(File());
    Cursor() = TReadingCursor();
}

void EndMessages()
{
    FreeLines();
    Categories().clear();
}

uint8_t LoadMessages(const QString &FileName, bool Quiet)
{
    if (!Quiet)
        CheckNameTables(FileName);
    TMessageFile &file = File();
    FreeLines();
    ResetIndex(file);
    Cursor() = TReadingCursor();
    if (!QFileInfo(FileName).isFile()) {
        if (!Quiet)
            ErrorBox(QStringLiteral("C-Message file not found: ") + FileName, FileName);
        return lmFileNotFound;
    }

    MsgsStandIn::LoadFromFileRaw(file.Lines, FileName);
    uint8_t result = CheckFile(file.Lines, FileName, Quiet);
    for (QString &line : file.Lines)
        line = MsgsStandIn::ExtendedAnsiToUnicode(line);
    StripComments(file.Lines);
    file.Loaded = true;
    SetHotKeys(file.Lines);

    if (IndexHeaders(file) != lmLoaded)
        result = lmHeaderError;
    if (VerifyHeaders(file, FileName, Quiet) != lmLoaded)
        result = lmHeaderError;
    if (result == lmLoaded && MainWindowExists())
        LoadDialogCaptions();
    if (InitialLibraryCategories() != lmLoaded)
        result = lmHeaderError;
    if (result != lmLoaded && !Quiet)
        SaveDiagnosticCopies(file.Lines);

    if (result == lmLoaded) {
        GetMessage(Control);
        if (IsLaterRevision(GetMessage(mgNextMessage)))
            result = lmLaterRevision;
    }
    ClearExcessMessageLines();
    if (Quiet)
        FreeLines();
    return result;
}

} // namespace Msgs
