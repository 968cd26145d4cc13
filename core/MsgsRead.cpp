// Reading messages with the program-wide reading cursor.
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Language.h"
#include "core/Msgs.h"
#include "core/MsgsState.h"
#include "core/Services.h"
#include "core/StrPos.h"
#include "core/debug.h"
#include "platform/StringList.h"

namespace Msgs {

using namespace Internal;

namespace {

const QString EndOfText = QStringLiteral("/*");

bool InRange(int id)
{
    return id > 0 && id <= MessageCount;
}

bool EndsAtEmptyLine(TMessageClass cls)
{
    return cls == TMessageClass::Control || cls == TMessageClass::Form || cls == TMessageClass::PopMenu;
}

bool IsHeader(const QString &line)
{
    return line.startsWith(QLatin1Char('_'));
}

// Moves the cursor to the next line of the current message and gives it;
// empty at the next header or the end of the lines. A cursor that reads no
// message (line -1) gives empty lines.
QString AdvanceCursor()
{
    TReadingCursor &cursor = Cursor();
    const TStringList &lines = *File().Lines;
    if (cursor.Line < 0 || cursor.Line + 1 >= lines.Count())
        return QString();
    ++cursor.Line;
    if (IsHeader(lines[cursor.Line])) {
        --cursor.Line;
        return QString();
    }
    return lines[cursor.Line];
}

// True when the current message has no further line: the cursor reads no
// message, or the next line is a header or beyond the end. Readers stop
// there even when a message lacks its "/*" line.
bool AtEndOfMessage()
{
    const TReadingCursor &cursor = Cursor();
    const TStringList *lines = File().Lines;
    return !lines || cursor.Line < 0 || cursor.Line + 1 >= lines->Count() || IsHeader((*lines)[cursor.Line + 1]);
}

// True when the message under the cursor has lines after the cursor (the
// Control message may keep some).
bool LinesLeftUnread()
{
    const TReadingCursor &cursor = Cursor();
    const TStringList *lines = File().Lines;
    return lines && cursor.Line != -1 && cursor.Current != Control && cursor.Line + 1 < lines->Count() &&
           !IsHeader((*lines)[cursor.Line + 1]);
}

void StartMessage(int id)
{
    TMessageFile &file = File();
    TReadingCursor &cursor = Cursor();
    // The sender's name is made only when there is something to report.
    if (LinesLeftUnread())
        CheckExcessMessageLines(QStringLiteral("Msgs.GetMessage: ") + cursor.LastMessageName);
    cursor.LastMessageName = MessageName(id);
    cursor.Current = id;
    cursor.Line = InRange(id) ? file.HeaderLine[id] : -1;
    cursor.ExcessWatch = InRange(id) && EndsAtEmptyLine(file.Classes[id]);
}

// Reads message Id up to "/*" and hands each line to Add; "%1" in the lines
// after the first becomes Arg (the first occurrence only).
template <typename AddLine>
void ReadList(int id, const QString &arg, AddLine add)
{
    const QString first = GetMessage(id);
    if (first == EndOfText)
        return;
    add(first, true);
    while (!AtEndOfMessage()) {
        QString line = GetMessage(mgNextMessage);
        if (line == EndOfText)
            break;
        if (!arg.isEmpty()) {
            const qsizetype at = line.indexOf(QLatin1String("%1"));
            if (at >= 0)
                line.replace(at, 2, arg);
        }
        add(line, false);
    }
}

} // namespace

QString GetMessage(int Id)
{
    TReadingCursor &cursor = Cursor();
    if (!MessagesLoaded()) {
        if (Id == mgNextMessage)
            return QString();
        cursor.Current = Id;
        return StrPos::TrimRight(QStringLiteral("Msg: ") + MessageName(Id));
    }
    if (Id != mgNextMessage)
        StartMessage(Id);
    QString result = AdvanceCursor();
    if (Id != mgNextMessage && debug::DebugMode() && GetMessageClass(Id) == TMessageClass::Form)
        result = AssignMessageId(result, Id);
    if (cursor.ExcessWatch && result.isEmpty())
        CheckExcessMessageLines(QStringLiteral("Msgs.GetMessage"));
    return StrPos::TrimRight(result);
}

QString GetMessageText()
{
    QString text;
    while (!AtEndOfMessage()) {
        const QString line = GetMessage(mgNextMessage);
        if (line == EndOfText)
            break;
        if (text.isEmpty()) {
            text = line;
        } else {
            text += QLatin1Char(' ');
            text += line;
        }
    }
    return text;
}

void GetMessageList(int Id, TStringList &Lines, const QString &Arg)
{
    const bool categories = Id == ControlLibraryCategories;
    bool cleared = false;
    ReadList(Id, Arg, [&](const QString &line, bool) {
        if (!categories) {
            Lines.Add(line);
            return;
        }
        if (!cleared) {
            Lines.Clear();
            cleared = true;
        }
        // A category line: its number in characters 1..3, its title from 5.
        bool isNumber = false;
        const int number = line.left(3).trimmed().toInt(&isNumber);
        Lines.AddObject(line.mid(4), isNumber ? number : -1);
    });
}

void GetMessageList(int Id, QStringList &Lines, const QString &Arg)
{
    if (Id != ControlLibraryCategories) {
        ReadList(Id, Arg, [&](const QString &line, bool) { Lines.append(line); });
        return;
    }
    TStringList list;
    GetMessageList(Id, list, Arg);
    if (Id == ControlLibraryCategories && list.Count() > 0)
        Lines.clear();
    Lines += list.ToQStringList();
}

QStringList FormMessageLines(int Id)
{
    QStringList lines;
    if (MessagesLoaded())
        GetMessageList(Id, lines);
    return lines;
}

QString FormMessageLine(const QStringList &Lines, int N, const QString &Fallback)
{
    const QString text = Lines.value(N - 1);
    return text.isEmpty() ? Fallback : text;
}

TMessageClass GetMessageClass(int Id)
{
    if (!InRange(Id))
        return TMessageClass::None;
    // Before a file is loaded the class follows the name, so that a message
    // shown that early still appears as the kind it is.
    if (!MessagesLoaded())
        return MessageClassOfName(Id);
    return File().Classes[Id];
}

QString AssignMessageId(const QString &Text, int Id)
{
    return Text + QStringLiteral(" [") + MessageName(Id) + QLatin1Char(']');
}

void CheckExcessMessageLines(const QString &Sender)
{
    TReadingCursor &cursor = Cursor();
    const bool unread = LinesLeftUnread();
    cursor.Line = -1;
    if (unread && KyvTypes::Userlevel(ulDeveloper)) {
        IOLib::SignalContinue(QStringLiteral("Msg:CheckExcessMessageLines - Too many lines in Message: <") +
                              MessageName(cursor.Current) + QStringLiteral(">") + QStringLiteral(" Sender: <") +
                              Sender + QStringLiteral("> Previous Message <") + cursor.LastMessageName +
                              QLatin1Char('>'));
    }
}

void ClearExcessMessageLines()
{
    Cursor().Line = -1;
}

QString CopyMessageToClipboard(const QString &Text)
{
    const QString crlf = QStringLiteral("\r\n");
    QString withBreaks = Text;
    withBreaks.replace(QLatin1String("\\n"), crlf);
    Services::TextWindows.ClipAppend(withBreaks, false);
    return ReportMessage(Text);
}

QString ReportMessage(const QString &Text)
{
    QString result = Text + QStringLiteral("\r\n <") + Language::InstallMessage(32) + QLatin1Char('>');
    result.replace(QLatin1String("\\n"), QStringLiteral("\r\n"));
    return result;
}

} // namespace Msgs
