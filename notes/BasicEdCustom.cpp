/*
 * Sets the grammar symbols of an edited analytical verse against those of a comparison verse and
 * prepares the latter for display. CustomCompareLines drives the work; both extractors read
 * through LiteralPart, so symbols before the literal part do not count. The callers' lists are
 * left unchanged.
 */
#include "notes/BasicEdCustom.h"

#include "core/UniCode.h"
#include "search/Analytical.h"
#include "search/AnalyticalSymbols.h"

namespace BasicEd {

namespace {

QStringList LiteralPart(const QStringList &Lines)
{
    const int start = Analytical::StartOfLiteral(Lines);
    return start < 0 ? QStringList() : Lines.mid(start);
}

} // namespace

QString GetSpecialSymbols(const QStringList &Lines)
{
    QString symbols;
    for (const QString &line : LiteralPart(Lines))
        for (QChar c : line)
            if (AnalyticalSymbols::IsGrammarSymbol(c))
                symbols += c;
    return symbols;
}

QString GetSymbolText(const QStringList &Lines)
{
    QString text;
    for (const QString &literal : LiteralPart(Lines)) {
        const QString line = literal + QLatin1Char(' ');
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (!AnalyticalSymbols::IsGrammarSymbol(line[i]))
                continue;
            // The symbol is taken even when no token character follows. Since i does not jump to
            // end, a symbol among those characters also starts a piece of its own.
            qsizetype end = i + 1;
            while (end < line.size() && UniCode::IsTokenCharacter(line[end]))
                ++end;
            if (!text.isEmpty())
                text += QLatin1Char(' ');
            text += line.mid(i, end - i);
        }
    }
    return text;
}

QStringList CustomCompareLines(const QStringList &Edited, const QStringList &Comparison)
{
    QStringList lines = Comparison;
    const QString edited = GetSpecialSymbols(Edited);
    const QString old = GetSpecialSymbols(Comparison);
    // Order matters: the same symbols in another sequence count as a difference, but changed words
    // alone do not.
    if (edited != old)
        lines.prepend(QStringLiteral("»» New: ") + edited + QStringLiteral(" Old: ") + old +
                      QStringLiteral(" New Text: ") + GetSymbolText(Edited));
    for (QString &line : lines) {
        // Old marks go first so none is doubled: "a,■ b; c" becomes "a,■ b;■ c". A prepended line
        // is marked as well.
        line.remove(u'■');
        for (const QString &mark : {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("—")})
            line.replace(mark, mark + u'■');
    }
    return lines;
}

} // namespace BasicEd
