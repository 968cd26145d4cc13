// Loading and checking the message file.
#include "core/Msgs.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/Initial.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/MsgsState.h"
#include "core/Services.h"
#include "core/StrPos.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"

#include <algorithm>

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

const QString SmallTextCode = QStringLiteral("\\!");

const QString CheckLinePrefix = QStringLiteral("_ZEnd");

// Line access shared by the two kinds of list the rules apply to.
int Count(const QStringList &l) { return int(l.size()); }
int Count(const TStringList &l) { return l.Count(); }
const QString &At(const QStringList &l, int i) { return l.at(i); }
const QString &At(const TStringList &l, int i) { return l[i]; }
void Put(QStringList &l, int i, const QString &s) { l[i] = s; }
void Put(TStringList &l, int i, const QString &s) { l.Put(i, s); }
void Remove(QStringList &l, int i) { l.removeAt(i); }
void Remove(TStringList &l, int i) { l.Delete(i); }
void Append(QStringList &l, const QString &s) { l.append(s); }
void Append(TStringList &l, const QString &s) { l.Add(s); }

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

// The check characters of the lines but the last; trims trailing blanks of
// those lines in place, since the check is defined over the trimmed text.
template <typename L>
QString CheckOfLines(L &lines)
{
    uint32_t acc = 2310;
    uint32_t weight = 4222;
    for (int i = 0; i + 1 < Count(lines); ++i) {
        const QString trimmed = StrPos::TrimRight(At(lines, i));
        if (trimmed.size() != At(lines, i).size())
            Put(lines, i, trimmed);
        for (QChar c : trimmed) {
            ++weight;
            acc = uint32_t((uint64_t(acc) + uint64_t(c.unicode()) * weight) & 0x0FFFFFFF);
        }
    }
    return EncodeCheck(acc) + EncodeCheck(acc ^ 0x0FFFFFFF);
}

template <typename L>
bool VerifyCheckLine(L &lines)
{
    if (Count(lines) == 0 || !At(lines, Count(lines) - 1).startsWith(CheckLinePrefix))
        Append(lines, CheckLinePrefix + QStringLiteral(" ?????"));
    const QString check = CheckOfLines(lines);
    const int last = Count(lines) - 1;
    const bool matches = At(lines, last).mid(7, 7) == check.mid(1, 7);
    Put(lines, last, CheckLinePrefix + QLatin1Char(' ') + check);
    return matches;
}

template <typename L>
void StripCommentsOf(L &lines)
{
    for (int i = Count(lines) - 1; i >= 0; --i) {
        QString line = At(lines, i);
        // Every marker the rule looks for holds a slash; a line without one
        // only loses its trailing blanks.
        if (!line.contains(QLatin1Char('/'))) {
            const QString trimmed = StrPos::TrimRight(line);
            if (trimmed.size() != line.size())
                Put(lines, i, trimmed);
            continue;
        }
        qsizetype at = line.indexOf(QLatin1String("//www."));
        if (at >= 0)
            line[at + 1] = QLatin1Char('$');
        at = line.indexOf(QLatin1String("http://"));
        if (at >= 0)
            line[at + 6] = QLatin1Char('$');
        const qsizetype comment = line.indexOf(QLatin1String("//"));
        if (comment >= 0)
            line.truncate(comment);
        at = line.indexOf(QLatin1String("/$"));
        if (at >= 0)
            line[at + 1] = QLatin1Char('/');
        line = StrPos::TrimRight(line);
        if (comment >= 0 && line.isEmpty())
            Remove(lines, i);
        else if (line != At(lines, i))
            Put(lines, i, line);
    }
}

void ErrorBox(const QString &text, const QString &caption)
{
    MessageBox(text, MDialog::mtError, {MDialog::mbOK}, caption);
}

// The name tables are constants; this guards against a table edited out of
// order: no message may belong to an earlier class than the one before it,
// and no name may repeat its predecessor.
void CheckNameTables(const QString &fileName)
{
    // The tables do not change while the program runs: checked at the first load.
    static bool checked = false;
    if (checked)
        return;
    checked = true;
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

// The check line. Returns the load result so far.
uint8_t CheckFile(TStringList &lines, const QString &fileName, bool quiet)
{
    if (MsgVerifyCrc(lines))
        return lmLoaded;
    if (!quiet) {
        WinSys::StartupLog(QStringLiteral("E-Messages File Corrupted:  ") + fileName);
        ErrorBox(QStringLiteral("E-Message file CRC corrupt: ") + fileName, fileName);
    }
    if (!KyvTypes::Userlevel(ulDeveloper))
        return lmLoaded;
    if (!fileName.contains(QLatin1String("Eng"), Qt::CaseInsensitive))
        return lmCheckMismatch;
    StrngLst::SaveToFile(lines, fileName, true);
    MessageBox(QStringLiteral("English Message file CRC Updated <") + fileName + QLatin1Char('>'),
               MDialog::mtInformation, {MDialog::mbOK}, fileName);
    return lmLoaded;
}

void SetHotKeys(const TStringList &lines)
{
    for (int l = 0; l < lines.Count(); ++l) {
        const QString &line = lines[l];
        // The last character of a line stands before a line break.
        for (qsizetype i = line.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < line.size();
             i = line.indexOf(QLatin1Char('&'), i + 1)) {
            const QChar key = UniCode::ToUpper(line.at(i + 1));
            if (key.unicode() > 32 && key != QLatin1Char('&'))
                AddHotKeyToSystem(key);
        }
    }
}

// The j-th header line is the header of message j.
uint8_t IndexHeaders(TMessageFile &file)
{
    const TStringList &lines = *file.Lines;
    int headers = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString &line = lines[i];
        if (!line.startsWith(QLatin1Char('_')))
            continue;
        ++headers;
        if (headers > MessageCount)
            return lmHeaderError;
        file.HeaderLine[headers] = i;
        file.Classes[headers] = MessageClassFromHeader(line);
        if (file.Classes[headers] == TMessageClass::None) {
            IOLib::SignalContinue(
                QStringLiteral("Msgs:GetMessageClassFromHeader - ***Internal Error. No message class for <") + line +
                QStringLiteral("> Message file likely corrupted during installation."));
        }
    }
    return lmLoaded;
}

QString HeaderText(const TMessageFile &file, int id)
{
    const int line = file.HeaderLine[id];
    return line < 0 ? QString() : (*file.Lines)[line];
}

// Headers 1..367 in order (368 is the check line); the first failure ends
// the check.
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

// The main window's button and dialog captions.
void LoadDialogCaptions(TMainForm &form)
{
    GetMessage(ControlCmdButtons);
    QString *fields[] = {&form.CmdOKCaption,     &form.CmdCancelCaption, &form.CmdHelpCaption,
                         &form.CmdExitCaption,   &form.CmdYesCaption,    &form.CmdNoCaption,
                         &form.CmdBrowseCaption, &form.CmdApplyCaption,  &form.MsgDlgConfirm,
                         &form.MsgDlgError,      &form.MsgDlgInformation, &form.MsgDlgWarning};
    for (QString *field : fields)
        *field = GetMessage(mgNextMessage);
}

// The categories of ControlLibraryCategories; each must be named by some
// line of ControlSystemLibraryByContent, and no other number may be there.
uint8_t InitialLibraryCategories()
{
    uint8_t result = lmLoaded;
    QList<int32_t> &categories = Categories();
    categories.clear();
    TStringList titles;
    GetMessageList(ControlLibraryCategories, titles);
    for (int i = 0; i < titles.Count(); ++i) {
        if (titles.Objects(i) < 0) {
            IOLib::SignalContinue(QStringLiteral("Invalid Library Category: ") + titles[i]);
            result = lmHeaderError;
            continue;
        }
        categories.append(int32_t(titles.Objects(i)));
    }

    QList<bool> named(categories.size(), false);
    QStringList lines;
    GetMessageList(ControlSystemLibraryByContent, lines);
    for (const QString &line : lines) {
        for (int t = 1;; ++t) {
            bool isNumber = false;
            const int number = DllMisc::Token(line, t).toInt(&isNumber);
            if (!isNumber)
                break;
            const int index = IsValidCategory(number);
            if (index < 0) {
                IOLib::SignalContinue(QStringLiteral("Invalid Library Category: ") + QString::number(number));
                result = lmHeaderError;
            } else {
                named[index] = true;
            }
        }
    }
    for (int i = 0; i < categories.size(); ++i) {
        if (!named.at(i)) {
            IOLib::SignalContinue(QStringLiteral("Missing Library Category: ") + QString::number(categories.at(i)));
            result = lmHeaderError;
        }
    }
    return result;
}

// A revision compares as the first Length(R) characters of ours.
bool IsLaterRevision(const QString &revision)
{
    const QString ours = QString::fromLatin1(MessageFileRevision).left(revision.size());
    return QString::compare(ours, revision, Qt::CaseSensitive) < 0;
}

void SaveDiagnosticCopies(TStringList &lines)
{
    // The raw copy is converted back in place; the lines stay as loaded.
    TStringList raw;
    raw.SetCapacity(lines.Count());
    for (int i = 0; i < lines.Count(); ++i)
        raw.Add(lines[i]);
    StrngLst::SaveToFileRaw(raw, KyvTypes::UDPath + QStringLiteral("Messages.Raw"));
    StrngLst::SaveToFile(lines, KyvTypes::UDPath + QStringLiteral("Messages.CRC"), true);
}

void FreeLines()
{
    TMessageFile &file = File();
    if (file.Lines)
        StrngLst::TStringListFreeAndNil(QString::fromLatin1(MessageLinesOwner), file.Lines);
}

} // namespace

bool MsgVerifyCrc(TStringList &Lines)
{
    return VerifyCheckLine(Lines);
}

bool MsgVerifyCrc(QStringList &Lines)
{
    return VerifyCheckLine(Lines);
}

void StripComments(TStringList &Lines)
{
    StripCommentsOf(Lines);
}

void StripComments(QStringList &Lines)
{
    StripCommentsOf(Lines);
}

QString &ValidHotKeys()
{
    return Initial::ValidHotKeys;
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

bool MessagesLoaded()
{
    return File().Lines != nullptr;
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
}

uint8_t LoadMessages(const QString &FileName, bool Quiet)
{
    if (!Quiet)
        CheckNameTables(FileName);
    TMessageFile &file = File();
    FreeLines();
    ResetIndex(file);
    Cursor() = TReadingCursor();
    if (!WinSys::File_Exists(FileName)) {
        if (!Quiet)
            ErrorBox(QStringLiteral("C-Message file not found: ") + FileName, FileName);
        return lmFileNotFound;
    }

    file.Lines = StrngLst::TStringListCreate(QString::fromLatin1(MessageLinesOwner));
    TStringList &lines = *file.Lines;
    // Room for every line at once (message lines are some twenty bytes long)
    // rather than growing the list line by line.
    const qint64 length = std::max<qint64>(WinSys::FileLength(FileName), 0);
    lines.SetCapacity(int(std::min<qint64>(length / 16 + 16, 1 << 20)));
    StrngLst::LoadFromFileRaw(lines, FileName);
    uint8_t result = CheckFile(lines, FileName, Quiet);
    // The typography conversion marks the guillemets it makes with the
    // small-text code of module markup; messages are shown as plain text, so
    // no such code may stay in them.
    for (int i = 0; i < lines.Count(); ++i)
        lines.Put(i, UniCode::ExtendedAnsiToUnicode(lines[i]).remove(SmallTextCode));
    StripComments(lines);
    SetHotKeys(lines);

    if (IndexHeaders(file) != lmLoaded)
        result = lmHeaderError;
    if (VerifyHeaders(file, FileName, Quiet) != lmLoaded)
        result = lmHeaderError;
    if (result == lmLoaded && MdiForm)
        LoadDialogCaptions(*MdiForm);
    if (InitialLibraryCategories() != lmLoaded)
        result = lmHeaderError;
    if (result != lmLoaded && !Quiet)
        SaveDiagnosticCopies(lines);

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

void InstallServiceHooks()
{
    Services::Msgs.CopyMessageToClipboard.Set(&CopyMessageToClipboard);
    Services::Msgs.ReportMessage.Set(&ReportMessage);
}

} // namespace Msgs
