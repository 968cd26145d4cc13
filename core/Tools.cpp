/*
 * Stateless string helpers that answer an out-of-range request with a blank or an empty string,
 * plus one list created at start-up and released at shut-down.
 */
#include "core/Tools.h"

#include "core/DllMisc.h"
#include "core/StrPos.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"

namespace Tools {

namespace {

TStringList *g_systemLog = nullptr;

bool IsSeparator(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\n';
}

} // namespace

QChar Character(const QString &s, int index)
{
    return index >= 1 && index <= s.size() ? s[index - 1] : QChar(u' ');
}

int PosText(const QString &sub, const QString &s)
{
    // Lower-casing maps one code unit to one, so the position found also holds in the original S.
    return StrPos::Pos(UniCode::ToLower(sub), UniCode::ToLower(s));
}

QString Token(const QString &s, int n)
{
    if (n <= 0)
        return {};
    const DllMisc::TTokenSpan span = DllMisc::FindToken(s, n, IsSeparator);
    // A negative start means no such token; a zero-length token gives the same empty result.
    return span.start < 0 ? QString() : s.mid(span.start, span.length);
}

QString Translate(const QString &s, const QString &toTable, const QString &fromTable)
{
    QString result = s;
    for (QChar &c : result) {
        const qsizetype k = fromTable.indexOf(c);
        // The first match in FromTable wins, and each character is replaced once: from "abc" to
        // "xy", "b" becomes "y" while "c" (k = 2) stays.
        if (k >= 0 && k < toTable.size())
            c = toTable[k];
    }
    return result;
}

void InitializationTools()
{
    // A repeated call keeps the existing list.
    if (!g_systemLog)
        g_systemLog = StrngLst::TStringListCreate(QStringLiteral("Tools.SystemLog"));
}

void FinalizationTools()
{
    StrngLst::TStringListFreeAndNil(QStringLiteral("Tools.SystemLog"), g_systemLog);
}

} // namespace Tools
