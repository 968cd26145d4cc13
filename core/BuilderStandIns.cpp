/*
 * Two text routines without shared state: one rewrites marked groups with raised digits, the other
 * tests whether a line is a paragraph number.
 */
#include "core/BuilderStandIns.h"

#include "core/DllMisc.h"
#include "core/StrPos.h"
#include "core/UniCode.h"

namespace BuilderStandIns {

void FormatSuperScriptDigits(const QString &text, QString &result)
{
    static const char16_t kSuperscriptDigits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    const QString open = QStringLiteral("{+");
    const QString close = QStringLiteral("+}");
    const QString escaped = QStringLiteral("!!{+");
    const QChar escapeHolder(0x0001);

    result = text;
    if (!result.contains(open))
        return;
    // Hides each literal "!!{+" behind one control character, so that the search below cannot take
    // its "{+" for a group; the last step puts it back.
    result.replace(escaped, escapeHolder);
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = result.indexOf(open, from);
        if (start < 0)
            break;
        const qsizetype end = result.indexOf(close, start + open.size());
        if (end < 0)
            break;
        QString inner = result.mid(start + open.size(), end - start - open.size());
        for (QChar &c : inner)
            if (c >= u'0' && c <= u'9')
                c = QChar(kSuperscriptDigits[c.unicode() - u'0']);
        result.replace(start, end + close.size() - start, inner);
        // Goes on after the inserted text: "x{+12+}y" becomes "x¹²y" and the search resumes at
        // index 3.
        from = start + inner.size();
    }
    result.replace(escapeHolder, escaped);
}

bool IsParagraphNumber(const QString &line)
{
    const QString trimmed = StrPos::Trim(line);
    if (DllMisc::Token(trimmed, 1) == QStringLiteral("$$"))
        return true;
    const QString open = QStringLiteral("\\!\\@");
    const QString close = QStringLiteral(".\\@\\!");
    // The marks take 4 and 5 characters, so 9 or fewer leave no number; "\!\@12.\@\!" has 11 and
    // leaves "12".
    if (trimmed.size() <= open.size() + close.size() || !trimmed.startsWith(open) || !trimmed.endsWith(close))
        return false;
    return UniCode::IsNumber(trimmed.mid(open.size(), trimmed.size() - open.size() - close.size()));
}

} // namespace BuilderStandIns
