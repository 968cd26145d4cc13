#pragma once
// The check of one machine-translated text line against its English (unit
// GoogleHTMLTranslateFormatter): quotes, dashes, tabs, punctuation and the
// blanks around it repaired where a rule can do it safely, every doubt an
// error message for the translator ("??? " lines the merge writes).
#include <QChar>
#include <QString>
#include <QStringList>

namespace GoogleHTMLTranslateFormatter {

// The quote counters of a whole job.
struct TQuoteCounters {
    int TooMany = 0;
    int Missing = 0;
    int Mismatch = 0;
    int Repaired = 0;
};

struct TItemCheck {
    QStringList EnglishLines;
    QStringList TranslatedLines;
    // Distinct, sorted ignoring case.
    QStringList Errors;
};
// The whole check of item ItemNumber: English line E, translated line X.
TItemCheck CheckTranslatedItem(const QString &English, const QString &Translated, int ItemNumber,
                               TQuoteCounters &Counters);

QString FixQuotesAfterTranslation(const QString &English, const QString &Translated, int ItemNumber,
                                  QStringList &Errors, TQuoteCounters &Counters, bool Repair);
QString FormatMDashAfterTranslation(const QString &English, const QString &Translated);
QString CheckForMissingTabsAfterTranslation(const QString &English, const QString &Translated, QStringList &Errors);
bool FormatPunctuationAfterTranslation(QString &English, QString &Translated, QStringList &Errors);
int FormatPunctuationSpacing(const QString &English, QString &Translated, int EnglishPosition, int TranslatedPosition);
void FormatAsciiDoubleQuotes(const QString &English, QString &Translated, QStringList &Errors);
QString WrapTranslationLines(const QString &Text);
// Positions from 1; Text gets "*" on both sides of the character at Position.
QString GetContext(QString &Text, int Position);

bool IsDoubleQuotes(QChar C);
bool IsOpeningSingleQuote(QChar C);
bool IsClosingQuote(QChar C);
QChar MapTranslatedQuotes(QChar C);
// Position from 0.
bool IsClosingSingleQuote(const QString &Text, int Position, bool EnglishRule);
bool IsQuote(const QString &Text, int Position, bool EnglishRule);
bool IsTextToCheckAClosingQuote(const QString &Text);
int CountSpacesInARunOfText(const QString &Text);
QString GetLeadingSpaces(const QString &Text);
QString GetTrailingSpaces(const QString &Text);
QString UnFormatMetaCharacters(const QString &Text);
// Text without the asterisks the checks put around a punctuation mark or a
// double quote of the translation to show where it stands ("*:*" is ":").
QString UnframeMarks(const QString &Text);
int CountString(const QString &Text, const QString &Pattern);
int CountCharacter(const QString &Text, QChar Character);
// Decimal HTML codes back to characters.
QString DecimalCodesToCharacters(const QString &Text);

} // namespace GoogleHTMLTranslateFormatter
