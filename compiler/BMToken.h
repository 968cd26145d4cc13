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

// One token of a prepared line as the tokenizer and the text maker both cut
// it: the word and the pieces before and after it (Stripper), each cut to
// kMaxTokenLength, and whether the word is a Strong's number or a part of an
// internal verse number such as (1-1) in a module with Strong's numbers.
struct TCutToken {
    QString Raw;                   // as the line holds it, double quotes restored
    QString Word, First, Last;
    bool Stripped = true;          // Stripper's result: false only for a join mark
    QStringList Truncated;         // the pieces that were longer, as they stood
    bool StrongsNumber = false;
    bool Joined = false;           // a piece standing between a join mark and its word ("sins,”he")
    bool MarkedStanding = false;   // "!!" was put before a piece that stood between blanks
    QString VerseNumberMismatch;   // "(1)".."(5)": the part of an internal verse number that is wrong
};

// Cuts the tokens of one file in order; the internal verse number state runs
// from token to token.
class TTokenCutter {
public:
    TTokenCutter(TMarkupCharacters markup, bool chineseOrKorean, bool strongs)
        : m_markup(markup), m_chinese(chineseOrKorean), m_strongs(strongs)
    {
    }
    // Cuts token N (1-based) of Tokens; false for an empty token, which ends the line.
    bool Cut(const QStringList &tokens, int n, TCutToken &out);

private:
    QString CheckVerseNumberPart(const TCutToken &token);
    void MarkStandingPiece(const QStringList &tokens, int n, TCutToken &out) const;

    TMarkupCharacters m_markup;
    bool m_chinese;
    bool m_strongs;
    int m_verseNumberState = 0;
};

// The form in which a module whose searches ignore case stores a word, into
// Stored, whose room the caller reuses from word to word (the tokenizer and
// the text maker store every word): lower case with the first letter upper
// case when the text's case codes give the word back from that form (all
// small letters, a first capital, all capitals); otherwise the word exactly
// as written ("LORD's", "O'Neil"), so that no word comes back with other
// capitals than its source has. True when the exact form is kept: such a word
// carries no case code in the text.
bool StoredWordForm(const QString &token, QString &stored);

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
