#pragma once
// The footnote and article checks of analytical notes: the brace groups of a
// note are walked for misplaced, unmatched or marked-up footnotes and for a
// Strong's number left without its parsing; definite-article parsings that
// were given a Strong's number are marked "■" in the literal part.
#include <QString>
#include <QStringList>

namespace FootNotes {

// The text with every comment "{§" .. "}" (both included) turned into blanks
// of the same length, so that columns keep their place.
QString RemoveFootNoteComment(const QString &text);
// True when the note's footnotes are sound. Otherwise Message holds the
// lettered message, Column the 1-based column within the trimmed line and
// Line the 0-based index of the line.
bool CheckFootNotes(const QStringList &lines, QString &message, int &column, int &line);
// "■" before every "{def-art" and "■■" before every "{prep def-art" that
// follows a Strong's number mark with no other brace group between; Changed
// tells whether a mark was inserted.
QString FixDefiniteArticles(const QString &text, bool &changed);
// The same on the literal part of Lines; true when marks were inserted.
bool FixDefiniteArticlesForEditor(QStringList &lines);

// The editor's form of CheckFootNotes: true when an error was found, with
// its row and its column (both from 0) in the untrimmed line.
bool CheckAnalyticalFootnotes(const QStringList &lines, int &row, int &column, QString &message);

} // namespace FootNotes
