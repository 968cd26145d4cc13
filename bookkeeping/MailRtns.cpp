/*
 * Pads text to a fixed width and turns a list of lines into one text and back; StrToStrings undoes
 * StringsToStr when given a backslash as separator, except for what the joining changed or
 * trimmed.
 */
#include "bookkeeping/MailRtns.h"

#include "core/StrPos.h"
#include "platform/StringList.h"

namespace MailRtns {

QString PadL(const QString &Text, int Width)
{
    if (Width <= 0)
        return QString();
    // rightJustified leaves a longer text whole, so left does the cut: "abcdef" at width 4 gives
    // "abcd".
    return Text.rightJustified(Width, QLatin1Char(' ')).left(Width);
}

QString PadR(const QString &Text, int Width)
{
    if (Width <= 0)
        return QString();
    return Text.leftJustified(Width, QLatin1Char(' '), true);
}

QString StringsToStr(const TStringList *Lines)
{
    if (!Lines)
        return QString();
    QStringList pieces;
    pieces.reserve(Lines->Count());
    for (int i = 0; i < Lines->Count(); ++i) {
        QString line = (*Lines)[i];
        // The backslash joins the lines, so one inside a line would split it on reading back.
        line.replace(QLatin1Char('\\'), QLatin1Char('/'));
        pieces << StrPos::TrimRight(line);
    }
    return pieces.join(QLatin1Char('\\'));
}

void StrToStrings(const QString &Text, TStringList &Lines, const QString &Separator)
{
    const QString text = StrPos::Trim(Text);
    if (text.isEmpty() || Separator.isEmpty())
        return;
    const QStringList pieces = (text + Separator).split(Separator);
    // The piece after the last separator is the empty rest of the added one.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
        Lines.Add(pieces[i]);
}

} // namespace MailRtns
