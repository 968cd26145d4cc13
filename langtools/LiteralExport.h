#pragma once
// The literal translation export (unit LiteralExport): the literal part of
// every note of "_Analytical" becomes the note export text "_Literal.Exp",
// from which the literal translation is built as a module of its own. On the
// way the notes are repaired and flagged ("_Analytical.Exp" holds the notes
// that needed repairs, for re-import), abbreviated parsing codes are expanded
// from "_AnalyticalParsings", and dashes between repeated words become
// emphasis. Every file is in the debug folder.
//
// FixAnalytical here is the export's own repair, not the note builder's.
#include <QList>
#include <QString>
#include <QStringList>

namespace LiteralExport {

// Parsing descriptions: "key description" lines sorted by code, each with the
// length of its key.
struct TParsingDescriptions {
    QStringList Lines;
    QList<int> KeyLengths;
};

// Notes 1..2300 of "_AnalyticalParsings": of each entry with more than two
// lines the line third from the end is the key and the last line its
// description. Also saved as "AnalyticalParsings.Txt".
TParsingDescriptions LoadAnalyticalParsings();
// The same from entries given as their lines (tests, and the loader above).
TParsingDescriptions MakeParsingDescriptions(const QList<QStringList> &entries);

bool IsValidPoetryLine(const QString &line);
// Repairs and flags one note; true when the lines were changed.
bool FixAnalytical(QStringList &lines, const QString &reference);
// Expands the parsing keys of Text's brace groups; keys without a description
// (other than comments, "§") are added to NotFound as key + " " + reference.
QString ExpandFootnotes(const QString &text, const QString &reference, const TParsingDescriptions &descriptions,
                        bool newTestament, QStringList &notFound);
// Dashes between words become emphasis; Errors gets "#" + reference for a
// dash after a pronoun other than "you" and for an opening quote left at the
// end of the verse.
void EmphasizeText(QStringList &lines, QStringList &errors, const QString &reference);
// Menu item 3: the literal export of First..Last.
void ExtractLiteral(const QString &first, const QString &last);

} // namespace LiteralExport
