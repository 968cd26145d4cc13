/*
 * Sorts the lines of a simple HTML dialect into commands and text by their first character alone,
 * and builds the markers, escapes and counts that rest on that split. The text tests are the plain
 * negation of the command test, so a line falls into exactly one class and a change to the command
 * test moves them all together. Escaping a list relies on the same split and edits the list in
 * place.
 */
#include "translation/GoogleHTMLTranslateFormatter.h"

#include "core/DllMisc.h"
#include "core/UniCode.h"
#include "translation/GoogleToolKit.h"

namespace GoogleHTMLTranslateFormatter {

QString BuildBeginTextTranslate(int ItemNmbr) { return QStringLiteral("<p> ") + QString::number(ItemNmbr); }

QString BuildEndTextTranslate(int ItemNmbr) { return QStringLiteral("</p> ") + QString::number(ItemNmbr); }

QString BuildEnglishTargetLanguageTextSeparator(int ItemNmbr)
{
    return GoogleToolKit::BareSeparator() + QLatin1Char(' ') + QString::number(ItemNmbr);
}

bool IsErrorInText(const QString &Text) { return Text.contains(QLatin1String("???")); }

bool IsHtmlCommand(const QString &Line) { return Line.startsWith(QLatin1Char('<')); }

bool IsTextToTranslate(const QString &Line) { return !IsHtmlCommand(Line); }

bool HtmlTextType(const QString &Line) { return !IsHtmlCommand(Line); }

bool IsNewHTMLParagraph(const QString &Line) { return GoogleToolKit::IsParagraphBegin(Line); }

// For "</p> 12" the first token is "</p>" and the cut gives "</p"; a token that holds no ">", such
// as the start of a command with attributes, comes back whole.
QString GetHTMLCommand(const QString &Line)
{
    if (!IsHtmlCommand(Line))
        return QString();
    const QString token = DllMisc::Token(Line, 1);
    const qsizetype end = token.indexOf(QLatin1Char('>'));
    return end < 0 ? token : token.left(end);
}

QString HtmlBeginHeader() { return QStringLiteral("<html><body>"); }

QString HtmlEndHeader() { return QStringLiteral("</body></html>"); }

QString HtmlStandardizeText(const QString &Text)
{
    // A character reference's "&#" is parked on two U+0001 while the
    // brackets and quotes are escaped, so that it comes back untouched.
    const QString parked(2, QChar(1));
    QString text = Text;
    text.replace(QLatin1String("&#"), parked);
    text.replace(parked, QLatin1String("&#"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return text;
}

// Command lines are passed over because escaping would turn their own brackets into text. A text
// line "a<b" becomes "a&lt;b".
void HtmlStandardizeText(TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        if (IsTextToTranslate(Lines[i]))
            Lines.Put(i, HtmlStandardizeText(Lines[i]));
}

// References are not decoded, so "&gt;" counts as four characters; two counts can be compared only
// when both lists are in the same state of escaping.
int CountDataCharactersInHTMLFile(const TStringList &Lines)
{
    int count = 0;
    bool inCommand = false;
    for (int i = 0; i < Lines.Count(); ++i)
        for (const QChar c : Lines[i]) {
            if (c == QLatin1Char('<'))
                inCommand = true;
            else if (c == QLatin1Char('>'))
                inCommand = false;
            else if (!inCommand)
                ++count;
        }
    return count;
}

bool IsTextToCheck(const QString &Text)
{
    // Only the "&" and "#" themselves are skipped, not a reference's name: the "n" of "&nbsp;"
    // already makes the text one to check.
    for (const QChar c : Text) {
        if (c == QLatin1Char('&') || c == QLatin1Char('#') || UniCode::IsNumber(c))
            continue;
        if (UniCode::IsUpper(c) || UniCode::IsLower(c))
            return true;
    }
    return false;
}

bool MissingLineCheck(int EnglishCount, int TranslatedCount, QString &Word)
{
    if (EnglishCount < TranslatedCount)
        Word = QStringLiteral("Added");
    else if (EnglishCount > TranslatedCount)
        Word = QStringLiteral("Dropped");
    else
        Word.clear();
    return EnglishCount != TranslatedCount;
}

} // namespace GoogleHTMLTranslateFormatter
