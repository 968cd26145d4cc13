// Export files written on a Macintosh: Mac Roman bytes, a form feed before
// every header, lines ended by carriage returns. They are converted in place
// into the ordinary export form before an import.
#include "notes/In_Notes.h"

#include "core/CodePages.h"
#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstHelpers.h"
#include "core/UniCodeMarkup.h"
#include "engine/DLLCalls.h"
#include "notes/AutoFormat.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFile>

namespace In_Notes {

namespace {

const QChar kFormFeed(12);
const QChar kParagraphMark(0x00B6);

// The length check keeps at() in range. Bytes are compared as unsigned, since a plain char may be
// signed and 0xFE would then never be equal.
bool StartsWith(const QByteArray &bytes, std::initializer_list<unsigned char> mark)
{
    if (bytes.size() < qsizetype(mark.size()))
        return false;
    int i = 0;
    for (unsigned char c : mark)
        if (static_cast<unsigned char>(bytes.at(i++)) != c)
            return false;
    return true;
}

// The file's lines as the Mac wrote them (see ConvertFromMacFormat).
QStringList MacLines(const QString &text)
{
    QStringList lines;
    QString line;
    // Set by a return and kept over leading blanks, so the paragraph mark goes before the first
    // other character of the next line. A header line, which follows a form feed, gets none.
    bool afterReturn = false;
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('\r') || c == kFormFeed) {
            // The line is kept even when empty, so blank lines survive. A form feed stays as the
            // first character of the line it begins, which is how ConvertFromMacFormat knows a
            // header.
            lines << line;
            line = c == kFormFeed ? QString(kFormFeed) : QString();
            afterReturn = c == QLatin1Char('\r');
            continue;
        }
        if (afterReturn && c != QLatin1Char(' ')) {
            line += kParagraphMark;
            afterReturn = false;
        }
        if (c == QLatin1Char('\t'))
            line += QString(8, QLatin1Char(' '));
        else
            line += c;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace

bool IsMacNoteSetExp(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(512);
    // Byte order marks rule a file out first, because in UTF-16 and UTF-32 a byte of 12 can be
    // part of another character, such as U+010C.
    if (StartsWith(head, {0x00, 0x00, 0xFE, 0xFF}) || StartsWith(head, {0xFF, 0xFE, 0x00, 0x00})
        || StartsWith(head, {0xFE, 0xFF}) || StartsWith(head, {0xFF, 0xFE}) || StartsWith(head, {0xEF, 0xBB, 0xBF}))
        return false;
    return head.contains(char(12));
}

// Lines have to come in file order with the same NoteNmbr: a header stores its note's number
// there, and the text lines after it hand that number to AutoFormat.
QString ConvertFromMacFormat(const QString &Line, TNoteTransfer &Transfer, int &NoteNmbr)
{
    if (Line.startsWith(kFormFeed)) {
        QString reference = Line.mid(1);
        reference.remove(kParagraphMark);
        reference = reference.trimmed();
        // A reference without a chapter gets chapter 1: for "Jude 5", with the second token at
        // position 6, "1:" goes in at index 5 and gives "Jude 1:5".
        if (!reference.contains(QLatin1Char(':'))) {
            const int at = DllMisc::TokenPos(reference, 2);
            if (at > 0)
                reference.insert(at - 1, QStringLiteral("1:"));
        }
        int first = 0;
        int last = -1;
        if (DLLCalls::GetRange(Transfer.NoteType, Transfer.NotePtr, reference, first, last) == 0)
            NoteNmbr = first;
        if (Transfer.Status)
            Transfer.Status(QStringLiteral("Mac Conversion for: ") + reference);
        return QStringLiteral("$$$ ") + reference;
    }
    QString line = Line;
    line.remove(kParagraphMark);
    line.replace(QLatin1Char('#'), QStringLiteral("\\#"));
    line.replace(QLatin1Char('|'), QLatin1Char('\\'));
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    if (line.isEmpty())
        return line;
    // AutoFormat works on a list, so the line becomes a list of one. The entries that come back
    // are joined with blanks, and error texts are appended to the line itself, so they end up in
    // the converted file.
    QStringList work{line};
    TWorkSpace space;
    space.NoteType = NTS;
    space.NotePtr = 0;
    space.NoteNmbr = NoteNmbr;
    space.NoteLine = 0;
    space.Lines = &work;
    QStringList errors;
    AutoFmt::AutoFormat(space, errors);
    QString result = work.join(QLatin1Char(' '));
    for (const QString &error : errors)
        result += error;
    return result;
}

bool CreateWindowEXPFileFromMacExport(const QString &FileName, TNoteTransfer &Transfer)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = CodePages::Decode(file.readAll(), CodePages::kMacRoman);
    file.close();
    TStringList lines;
    int number = 0;
    for (const QString &line : MacLines(text))
        lines.Add(ConvertFromMacFormat(line, Transfer, number));
    QString inventory;
    UniCode::BuildUnicodeCharacterMap(lines, inventory);
    lines.Add(inventory);
    StrngLst::DeleteExtraneousLines(lines);
    // The Mac file is moved aside only after the whole conversion is done in memory. If the move
    // fails, the conversion is not saved; if the save fails, the Mac file remains under the
    // restored name.
    if (!QDir().rename(FileName, Common::FileRestoredName(FileName)))
        return false;
    return StrngLst::SaveToFile(lines, FileName, true);
}

} // namespace In_Notes
