/*
 * Turns positions counted from 1 into QString's offsets from 0 and settles out-of-range values
 * before Qt sees them. The self-test runs these helpers on fixed digit strings, then tries the
 * token, replace and markup routines handed to it in a parts struct. It collects failures as text
 * instead of reporting them, so the start-up wrapper can pass in the reader's own routines and
 * report each failure.
 */
#include "lite/data/core/Strings.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"

namespace Strings {

int StrPos(const QString &subStr, const QString &str)
{
    // A missing text gives -1 from indexOf, which the added 1 turns into StrNotFound; "3" in
    // "123456789" sits at offset 2 and gives 3.
    return int(str.indexOf(subStr)) + 1;
}

QString StrCopy(const QString &str, int index, int count)
{
    // An index outside the text gives an empty result, while a count that is too long is cut at
    // the end: index 8, count 5 on "123456789" gives "89".
    if (index < StrLow || count <= 0 || index > str.size())
        return QString();
    return str.mid(index - 1, count);
}

void StrDelete(QString &str, int index, int count)
{
    // Index 0 would become offset -1, which QString counts from the end, so the last character
    // would go.
    if (index < StrLow || count <= 0 || index > str.size())
        return;
    str.remove(index - 1, count);
}

void StrInsert(const QString &source, QString &str, int index)
{
    // Unlike copy and delete, a bad index is clamped and not refused. Without the upper clamp
    // QString would pad the gap with spaces; with it the source is appended.
    if (index < StrLow)
        index = StrLow;
    if (index > str.size() + 1)
        index = int(str.size()) + 1;
    str.insert(index - 1, source);
}

TSelfTestParts ReaderSelfTestParts()
{
    return {DBGlobal::MarkupCodes(), &Common::Token, &Common::ReplaceString, &DBGlobal::ConvertMarkup};
}

QStringList StringFunctionFailures(const TSelfTestParts &parts)
{
    const QString prefix = QStringLiteral("StringFunctionTest: ");
    QStringList failures;
    auto fail = [&](const QString &text) { failures << prefix + text; };
    const QString digits = QStringLiteral("123456789");

    int p = StrPos(QStringLiteral("A"), digits);
    if (StrFound(p))
        fail(QStringLiteral("StrPos-No Found ") + QString::number(p));
    p = StrPos(QStringLiteral("3"), digits);
    if (p != 3)
        fail(QStringLiteral("StrPos-Found ") + QString::number(p));

    // Both ends of the string are tried because a wrong shift between the two countings shows
    // there first.
    QString s = StrCopy(digits, StrLow, 1);
    if (s != QLatin1String("1"))
        fail(QStringLiteral("StrCopy-Low ") + s);
    s = StrCopy(digits, StrHigh(digits), 1);
    if (s != QLatin1String("9"))
        fail(QStringLiteral("StrCopy-High ") + s);
    s = digits;
    StrDelete(s, StrLow, 1);
    if (s != QLatin1String("23456789"))
        fail(QStringLiteral("StrDelete-Low ") + s);
    s = digits;
    StrDelete(s, StrHigh(s), 1);
    if (s != QLatin1String("12345678"))
        fail(QStringLiteral("StrDelete-High ") + s);
    s = QStringLiteral("23456789");
    StrInsert(QStringLiteral("1"), s, StrLow);
    if (s != digits)
        fail(QStringLiteral("StrInsert-Low ") + s);
    s = QStringLiteral("12345678");
    StrInsert(QStringLiteral("9"), s, StrHigh(s) + 1);
    if (s != digits)
        fail(QStringLiteral("StrInsert-High ") + s);

    // QString shares its data between copies until one is written to; this write must detach
    // source and leave copy as it was.
    QString source = digits;
    const QString copy = source;
    source[0] = QLatin1Char('X');
    if (copy != digits)
        fail(QStringLiteral("Immuatable String Error ") + copy);

    // The third token is quoted and holds a space, so the splitter must keep it whole and drop its
    // quotes.
    const QString tokens = QStringLiteral("11 22 \"3 3\" 44 55 66 77 88 99");
    const QString token = parts.token(tokens, 3);
    if (token != QLatin1String("3 3"))
        fail(QStringLiteral("Token String Error should be \"33\" but is <") + token + QStringLiteral(">"));
    const QString replaced = parts.replace(tokens, QStringLiteral("3 3"), QStringLiteral("0 0"));
    const QString expected = QStringLiteral("11 22 \"0 0\" 44 55 66 77 88 99");
    if (replaced != expected)
        fail(QStringLiteral("Replace String Error should be <") + expected + QStringLiteral("> but is <") +
             replaced + QStringLiteral(">"));

    struct TCodeCheck {
        QChar markup;
        char16_t code;
        const char *name;
        const char *label;
    };
    const TCodeCheck checks[] = {{QLatin1Char('&'), Global::FC::NewLine, "NewLine (&)", "Newline"},
                                 {QLatin1Char('@'), Global::FC::Italic, "Italics (@)", "Italics"}};
    for (const TCodeCheck &check : checks) {
        if (!parts.markupTable.contains(check.markup)) {
            fail(QStringLiteral("FormatCode ") + QLatin1String(check.name) + QStringLiteral(" Code not found in ") +
                 parts.markupTable);
            // Without a table entry the conversion has nothing to prove, so one failure is enough
            // for this code.
            continue;
        }
        const QString converted = parts.convertMarkup(QStringLiteral("\\") + check.markup);
        // The backslash and its markup character must shrink to exactly one character. The report
        // shows the first character's code, or nothing when the result is empty, as at(0) needs a
        // character.
        if (converted != QString(QChar(check.code)))
            fail(QStringLiteral("FormatCode ") + QLatin1String(check.label) +
                 QStringLiteral(" Replace String Error should be ") + QString::number(check.code) +
                 QStringLiteral(" but is ") + (converted.isEmpty() ? QString() : QString::number(converted.at(0).unicode())));
    }
    return failures;
}

void StringFunctionTest()
{
    Global::TRoutine trace("Strings.StringFunctionTest");
    for (const QString &failure : StringFunctionFailures(ReaderSelfTestParts()))
        Debug::ShowSystemError(failure);
}

} // namespace Strings
