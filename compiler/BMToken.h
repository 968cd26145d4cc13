#pragma once
// The tokenizer: reads every source file of the module being built, cuts each
// line into tokens, checks them and hands one token record per occurrence to
// the sort store. Source errors are counted in the runner's FormattingErrors,
// logged with their place and listed for the notes editor ("AutoEdit.Lst").
#include "compiler/ToolTypes.h"

#include <QList>
#include <QString>

namespace BMToken {

// ---- source lines, cut the same way by the tokenizer and the text maker ----

enum class TLineKind { Skip, NewRecord, Continuation };

// What one file's reading carries from line to line.
struct TSourceLineState {
    QString VariantPending;
    int VariantCount = 0;
};

struct TPreparedLine {
    TLineKind Kind = TLineKind::Continuation;
    QString Line;        // prepared; its tokens are taken from token 2 for a new record
    int Number = 0;      // verse number (ordinary modules) or note number (notes modules)
    QString VerseId;     // token 1 of a Bible verse line as written ("3:16")
};

// The footnote opening and closing characters and the variant bar of the module
// being built; U+0001 (which never occurs) for those a notes module lacks.
struct TMarkupCharacters {
    QChar Open, Close, Bar;
};
TMarkupCharacters MarkupCharacters();

// Prepares one raw source line of book Book (0-based; 0 for "Books.Inp" files).
TPreparedLine PrepareSourceLine(const QString &raw, int book, TSourceLineState &state);

// A word as a module whose searches ignore case stores it: lower case with the
// first letter upper case, into Folded, whose room the caller reuses from word
// to word (the tokenizer and the text maker fold every word).
void FoldWordCase(const QString &token, QString &folded);

// The prepared lines of one file (all but the skipped ones, in order), kept by
// the tokenizer for the text maker when they do not depend on how the reader
// carried its state, so that the text maker need not prepare them again.
using TPreparedLines = QList<TPreparedLine>;
void KeepPreparedLines(const QString &file, int book, TPreparedLines lines);
// Moves the kept lines of the file out of the store; false when none are kept.
bool TakePreparedLines(const QString &file, int book, TPreparedLines &lines);
void DropPreparedLines();

// ---- the tokenizer ----

bool Tokenize(const QString &unused = QString());
bool TokenizeBook(const QString &file, int book);
void WriteToken(TTokenType type, int modifiers, const QString &token, const QString &verseId);
void ErrorLog(const QString &text, TToolsMessageType type);
void AddEditError(int note, int line, const QString &text);

// The longest token, first or last piece kept (longer ones are truncated).
constexpr int kMaxTokenLength = 31;

} // namespace BMToken
