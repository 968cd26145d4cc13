// Reading messages with the program-wide reading cursor.
#include "core/Language.h"
#include "core/Msgs.h"
#include "core/MsgsStandIns.h"
#include "core/MsgsState.h"

namespace Msgs {

using namespace Internal;

namespace {

const QString EndOfText = QStringLiteral("/*");

bool InRange(int id)
{
    return id > 0 && id <= MessageCount;
}

QString TrimRight(const QString &s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).unicode() <= 32)
        --n;
    return s.left(n);
}

bool EndsAtEmptyLine(TMessageClass cls)
{
    return cls == TMessageClass::Control || cls == TMessageClass::Form || cls == TMessageClass::PopMenu;
}

// Moves the cursor to the next line of the current message. False at the
// end of the message: the next header, the end of the lines, or a cursor
// that reads no message.
bool AdvanceCursor(QString &line)
{
    TReadingCursor &cursor = Cursor();
    const QStringList &lines = File().Lines;
    line.clear();
    if (cursor.Line < 0 || cursor.Line + 1 >= lines.size())
        return false;
    ++cursor.Line;
    if (lines.at(cursor.Line).startsWith(QLatin1Char('_'))) {
        --cursor.Line;
        return false;
    }
    line = lines.at(cursor.Line);
    return true;
}

// True when the current message has no further line: the cursor reads no
// message, or the next line is a header or beyond the end. Readers stop
// there even when a message lacks its "/*" line.
bool AtEndOfMessage()
{
    const TReadingCursor &cursor = Cursor();
    const QStringList &lines = File().Lines;
    return !File().Loaded || cursor.Line < 0 || cursor.Line + 1 >= lines.size() ||
           lines.at(cursor.Line + 1).startsWith(QLatin1Char('_'));
}

void StartMessage(int id)
{
    TMessageFile &file = File();
    TReadingCursor &cursor = Cursor();
    CheckExcessMessageLines(QStringLiteral("Msgs.GetMessage: ") + cursor.LastMessageName);
    cursor.LastMessageName = MessageName(id);
    cursor.Current = id;
    cursor.Line = InRange(id) ? file.HeaderLine[id] : -1;
    cursor.ExcessWatch = InRange(id) && EndsAtEmptyLine(file.Classes[id]);
}

} // namespace

QString GetMessage(int Id)
{
    TReadingCursor &cursor = Cursor();
    QString result;
    if (!File().Loaded) {
        if (Id != mgNextMessage) {
            result = QStringLiteral("Msg: ") + MessageName(Id);
            cursor.Current = Id;
        }
        return TrimRight(result);
    }
    if (Id != mgNextMessage)
        StartMessage(Id);
    AdvanceCursor(result);
    if (Id != mgNextMessage && MsgsStandIn::DebugMode() && GetMessageClass(Id) == TMessageClass::Form)
        result = AssignMessageId(result, Id);
    if (cursor.ExcessWatch && result.isEmpty())
        CheckExcessMessageLines(QStringLiteral("Msgs.GetMessage"));
    return TrimRight(result);
}

QString GetMessageText()
{
    QString text;
    while (!AtEndOfMessage()) {
        const QString line = GetMessage(mgNextMessage);
        if (line == EndOfText)
            break;
        text = text.isEmpty() ? line : text + QLatin1Char(' ') + line;
    }
    return text;
}

void GetMessageList(int Id, QStringList &Lines, const QString &Arg, QList<qintptr> *Objects)
{
    const QString first = GetMessage(Id);
    if (first == EndOfText)
        return;
    const bool categories = Id == ControlLibraryCategories;
    if (categories) {
        Lines.clear();
        if (Objects)
            Objects->clear();
    }
    auto add = [&](const QString &line) {
        if (!categories) {
            Lines.append(line);
            if (Objects)
                Objects->append(0);
            return;
        }
        bool isNumber = false;
        const int number = line.left(3).trimmed().toInt(&isNumber);
        Lines.append(line.mid(4));
        if (Objects)
            Objects->append(isNumber ? number : -1);
    };
    add(first);
    while (!AtEndOfMessage()) {
        QString line = GetMessage(mgNextMessage);
        if (line == EndOfText)
            break;
        if (!Arg.isEmpty()) {
            const int at = line.indexOf(QLatin1String("%1"));
            if (at >= 0)
                line.replace(at, 2, Arg);
        }
        add(line);
    }
}

TMessageClass GetMessageClass(int Id)
{
    if (!InRange(Id))
        return TMessageClass::None;
    // Before a file is loaded the class follows the name, so that a message
    // shown that early still appears as the kind it is.
    if (!File().Loaded)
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
    const QStringList &lines = File().Lines;
    if (MsgsStandIn::IsDeveloper() && cursor.Line != -1 && cursor.Current != Control &&
        cursor.Line + 1 < lines.size() && !lines.at(cursor.Line + 1).startsWith(QLatin1Char('_'))) {
        const QString report = QStringLiteral("Msg:CheckExcessMessageLines - Too many lines in Message: <") +
                               MessageName(cursor.Current) + QStringLiteral(">") + QStringLiteral(" Sender: <") +
                               Sender + QStringLiteral("> Previous Message <") + cursor.LastMessageName +
                               QLatin1Char('>');
        cursor.Line = -1;
        MsgsStandIn::SignalContinue(report);
    }
    cursor.Line = -1;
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
    MsgsStandIn::ClipAppend(withBreaks);
    QString result = Text + crlf + QStringLiteral(" <") + Language::InstallMessage(32) + QLatin1Char('>');
    result.replace(QLatin1String("\\n"), crlf);
    return result;
}

} // namespace Msgs
