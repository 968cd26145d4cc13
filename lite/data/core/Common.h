#pragma once
// The small text, number, array and name helpers the whole reader shares.
// Positions count from 1; "not found" is 0 for positions and -1 for indexes
// into tables and arrays.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Common {

QChar Character(const QString &text, int p);
bool CharInSetU(QChar c, const QString &set);
int Verify(const QString &text, const QString &set);
bool IsDigit(QChar c);
bool IsNumber(const QString &text);
QString BoolToStr(bool value);
bool StrToBool(const QString &text);
// The reader's case-insensitive order (case folding, then code order; never the locale).
int CompareText(const QString &a, const QString &b);
int CompareModuleAbr(const QString &a, const QString &b);
int LookupWord(const QString &word, const QStringList &table, int high);
int LookupWordPrefix(const QString &word, int length, const QStringList &table, int high);
void DeleteRunsOfBlanks(QString &text);
QString ReverseSubstring(const QString &text, int first, int last);
QString ReverseString(const QString &text);
QString ReplaceString(const QString &text, const QString &oldText, const QString &newText);
QString ReplaceCharacter(const QString &text, QChar oldChar, QChar newChar);
// Raises SystemError (through Debug::ShowRuntimeError) when To and From differ in length.
QString Translate(const QString &text, const QString &to, const QString &from);
int TrimStartPos(const QString &text, int start, int length);
int TrimEndPos(const QString &text, int start, int length);
int LineCount(const QString &text);
int StartOfNoteText(const QString &text);
QList<int> LineOffsets(const QString &text);
inline bool IsInBounds(int low, int high, int value) { return low <= value && value <= high; }
inline bool IsInBounds(QChar low, QChar high, QChar value) { return low <= value && value <= high; }
inline bool IsInBounds(int high, int value) { return IsInBounds(0, high, value); }
void StringDynArraySort(QStringList &strings);
qint64 SumIntArray(const QList<int> &integers, int high);
QList<int> ParseStringToInt32Array(const QString &text);
// Little-endian numbers at the start of a buffer; 0 when the buffer is too short.
int ToInt24(const QByteArray &bytes, int offset = 0);
qint32 ToInt32(const QByteArray &bytes, int offset = 0);
quint16 ToWord(const QByteArray &bytes, int offset = 0);
inline float IntToSingle(int value) { return float(value); }
QString PathAddDelimiter(const QString &folder);
QString PathMake(const QString &folder, const QString &name);
QString PathUnMake(const QString &folder);
bool IsUserTextModuleName(const QString &name);
QString MakeCompiledModuleNameFromUserTextModuleName(const QString &name);
QString MakeUserTextModuleNameFromCompiledModuleName(const QString &name);
QString MakeNoteFileName(QChar letter, int n);

// Tokens: blank, TAB, CR and LF separate; a token opening with a double quote
// runs to the next one; NewLine ends the scan. TokenSubString gives the
// length (-1 when there is no N-th token) and the token's start.
QString Token(const QString &text, int n);
int TokenSubString(const QString &text, int start, int n, int &tokenStart);

int WildStringCompare(const QString &a, const QString &b);
int WildStringCompareText(const QString &a, const QString &b);
int AnyCharacterCompare(const QString &pattern, const QString &token);

} // namespace Common
