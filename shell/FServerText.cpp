// The request interpreter's text rules (unit FServer): command words, the
// splitting of a request into tokens, reply encoding and the removal of
// formatting codes. They need no module and no window, so the fuzz target of
// the request tokeniser builds them alone.
#include "shell/FServer.h"

#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/UniCode.h"
#include "core/UniCodeMarkup.h"

#include <limits>

namespace FServer {

// The table is indexed by command number, so an entry's place is its meaning and inserting one
// shifts those after it. A number outside 0 to rcCommandCount - 1 gives a static empty string,
// which keeps the returned reference valid.
const QString &CommandWord(int Command)
{
    static const std::array<QString, rcCommandCount> words = {
        QStringLiteral("GetBookAbbreviationsForVersion"),
        QStringLiteral("GetBookNamesForVersion"),
        QStringLiteral("GetChapterCountForBook"),
        QStringLiteral("GetPassage"),
        QStringLiteral("GetSearchList"),
        QStringLiteral("GetVerseCountForChapter"),
        QStringLiteral("GetVerseText"),
        QStringLiteral("GetVersionList"),
        QStringLiteral("GetVersionTitleList"),
        QStringLiteral("ShowPassage"),
        QStringLiteral("OpenServer"),
        QStringLiteral("Options"),
        QStringLiteral("CloseServer"),
        QStringLiteral("GetModuleList"),
        QStringLiteral("GetModuleLastNote"),
        QStringLiteral("GetModuleTitle"),
        QStringLiteral("GetModuleText"),
        QStringLiteral("GetHyperText"),
        QStringLiteral("SetModuleOptions"),
    };
    static const QString none;
    return Command >= 0 && Command < rcCommandCount ? words[size_t(Command)] : none;
}

// Searches in table order and returns the index that CommandWord takes back; -1 means no such
// command.
int FindCommand(const QString &Word)
{
    for (int command = 0; command < rcCommandCount; ++command)
        if (UniCode::SysSameText(Word, CommandWord(command)))
            return command;
    return -1;
}

// The first token is also kept unconverted, because its length is what Rest is cut by and
// conversion may change a token's length. Rest itself stays unconverted, so a "*" is still there.
TRemoteRequest ParseRequest(const QString &Request)
{
    TRemoteRequest request;
    QString word;
    for (int i = 0; i < 5; ++i) {
        const QString raw = DllMisc::Token(Request, i + 1);
        if (i == 0)
            word = raw;
        QString token = UniCode::ConvertUniCodeRTFToString(raw);
        // A lone "*" fills the place of an argument left out: the token becomes empty while the
        // later arguments keep their positions.
        if (token == QLatin1String("*"))
            token.clear();
        request.Tokens[size_t(i)] = token;
    }
    request.Rest = Request.mid(word.size()).trimmed();
    return request;
}

bool IsError(const QString &Reply) { return Reply.startsWith(QLatin1String("Error: ")); }

QString DeleteStatusIndicator(const QString &Reply) { return Reply.mid(6); }

// Works by UTF-16 unit and writes a unit outside 32 to 127 as a decimal reference: a carriage
// return becomes "&#13;". On false, Encoded holds an unfinished text already longer than Limit, so
// the caller must not use it.
bool EncodeReplyWithin(const QString &Reply, qsizetype Limit, QString &Encoded)
{
    Encoded.clear();
    // The smaller of the two is reserved, since EncodeReply passes the largest qsizetype as Limit.
    Encoded.reserve(qMin(Reply.size(), Limit));
    for (const QChar c : Reply) {
        if (c.unicode() < 32 || c.unicode() > 127)
            Encoded += QStringLiteral("&#") + QString::number(c.unicode()) + u';';
        else
            Encoded += c;
        // Testing after each character ends a huge reply early. With Limit 4, U+00E9 gives the six
        // characters "&#233;" and fails.
        if (Encoded.size() > Limit)
            return false;
    }
    return true;
}

QString EncodeReply(const QString &Reply)
{
    QString encoded;
    EncodeReplyWithin(Reply, std::numeric_limits<qsizetype>::max(), encoded);
    return encoded;
}

// The text and cross-reference types listed first come back unchanged; the remaining types lose
// codes and surplus blanks.
QString RemoveFormattingCodes(const QString &Text, TFormatType FormatType)
{
    switch (FormatType) {
    case fmText:
    case fmXref:
    case fmXrefStandard:
    case fmXrefLong:
    case fmTextAbbr:
    case fmXrefAbbr:
        return Text;
    default:
        break;
    }
    // The order matters: the first six codes go for each type that gets this far, the last seven
    // only for fmRawNothing.
    static const char *const codes[] = {"\\-", "\\+", "\\=", "\\\\", "\\$", "\\&", "\\_",
                                        "\\%", "[",   "]",   "\\@", "\\;", "\\!"};
    const int count = FormatType == fmRawNothing ? 13 : 6;
    QString text = Text;
    for (int i = 0; i < count; ++i)
        text.remove(QLatin1String(codes[i]));
    // The blank that ends a colour code belongs to the code: it must survive
    // the folding of blank runs below.
    const QChar keptBlank(0xFF20);
    // Marks the first blank after each colour code, which opens with a backslash or U+FFFF. Both
    // DeleteSpaces and trimmed() would otherwise take it, as in a text that ends with "\cf0 ".
    for (qsizetype p = 0; p + 2 < text.size(); ++p) {
        const bool colour = (text[p] == u'\\' || text[p] == QChar(0xFFFF)) && text[p + 1] == u'c' && text[p + 2] == u'f';
        if (!colour)
            continue;
        const qsizetype blank = text.indexOf(u' ', p + 1);
        if (blank >= 0)
            text[blank] = keptBlank;
    }
    text = Common::DeleteSpaces(text).trimmed();
    text.replace(keptBlank, QChar(u' '));
    return text;
}

} // namespace FServer
