#include "bookkeeping/BkMerge.h"

#include "bookkeeping/BkRtns.h"
#include "platform/StringList.h"

#include <QFileInfo>
#include <QString>

using namespace BkRtns;

namespace BkMerge {

void PurgeEntries(TStringList &Lines, const QString &Marker, QString &Date)
{
    Date.clear();
    for (int i = 0; i < Lines.Count(); ++i) {
        if (!Lines[i].contains(Marker))
            continue;
        QString line = Lines[i].trimmed();
        Date = GetFirstToken(line);
        for (int j = 0; j <= i; ++j)
            Lines.Delete(0);
        break;
    }
    DeleteErrorCodes(Lines);
}

void AddDateToFirstEntry(TStringList &Lines, const QString &Date)
{
    if (Date.isEmpty())
        return;
    for (int i = 0; i < Lines.Count(); ++i) {
        if (IsCommentLine(Lines[i]))
            continue;
        QString rest = Lines[i].trimmed();
        QString token = GetFirstToken(rest);
        bool digits = !token.isEmpty();
        for (const QChar c : token)
            digits = digits && c.isDigit();
        if (digits) {
            if (token.size() < Date.size())
                token = Date.left(Date.size() - token.size()) + token;
        } else {
            token = Date + QLatin1Char(' ') + token;
        }
        Lines.Put(i, rest.isEmpty() ? token : token + QLatin1Char(' ') + rest);
        return;
    }
}

void AddHeader(TStringList &Lines, const QString &FileName)
{
    if (Lines.IsEmpty() || IsCommentLine(Lines[0]))
        return;
    Lines.Insert(0, QStringLiteral("*"));
    Lines.Insert(1, QStringLiteral("* ") + QFileInfo(FileName).fileName());
    Lines.Insert(2, QStringLiteral("*"));
}

} // namespace BkMerge
