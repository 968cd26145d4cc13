#pragma once
// Extended ANSI text (Windows-1252 with the program's typographic
// conventions) and compiled tokens to Unicode, and the no-break spaces the
// reader puts around certain punctuation.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Unicode {

QChar ExtendedAnsiToUnicode(QChar c);
// Which rows of the sequence table a text goes through. The rows that move
// punctuation past a quote (a comma after a closing quote goes inside it) are
// for extended-ANSI text only: a Unicode text keeps its punctuation where its
// translators put it.
enum class TSequenceRows { All, AnsiOnlyLeftOut };

QString ExtendedAnsiToUnicode(const QString &text, TSequenceRows rows = TSequenceRows::All);
void ExtendedAnsiToUnicode(QStringList &lines);
QString ConvertCompiledTokenToUnicode(const QString &text, TSequenceRows rows = TSequenceRows::All);
QString UnicodeInsertPunctuationSpaces(const QString &text);
// A 10-byte hot-token entry: a length byte and up to 9 one-byte characters.
QString ShortStringToUnicode(const QByteArray &entry);
// A 19-byte hot-token entry: a length in bytes and up to 18 bytes of UTF-16LE.
QString RawStringToUnicode(const QByteArray &entry);

} // namespace Unicode
