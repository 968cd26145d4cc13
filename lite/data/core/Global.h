#pragma once
// The reader's routine trace, its own exception and its internal format
// characters. Every routine of the reader announces itself through a
// TRoutine guard, so that an error box can show the routines now running (the
// routine stack) and the last 100 started (the routine history). The guard
// takes its name off the stack on every way out, an exception included, so a
// routine that an error left never stays listed under the newer ones.
#include <QString>
#include <QStringList>

#include <stdexcept>

// The reader's one exception class of its own: it carries only its message.
class SystemError : public std::runtime_error {
public:
    explicit SystemError(const QString &message, const QString &cause = QString())
        : std::runtime_error(message.toStdString()), message_(message), cause_(cause)
    {
    }
    const QString &Message() const { return message_; }
    // What went wrong, as the box before the error showed it (empty when unknown).
    const QString &Cause() const { return cause_; }

private:
    QString message_;
    QString cause_;
};

namespace Global {

// The format characters that carry text formatting inside the reader.
namespace FC {
constexpr char16_t UndefinedParagraph = 0xFF40;
constexpr char16_t HangingIndentParagraph = 0xFF41;
constexpr char16_t QuotedParagraph = 0xFF42;
constexpr char16_t FootnoteParagraph = 0xFF43;
constexpr char16_t BlockParagraph = 0xFF44;
constexpr char16_t IndentedParagraph = 0xFF45;
constexpr char16_t FixedFormatParagraph = 0xFF46;
constexpr char16_t NewLine = 0xFF47;
constexpr char16_t VariableFormat = 0xFF48;
constexpr char16_t PoetryFormat = 0xFF49;
constexpr char16_t FixedFormat = 0xFF4A;
constexpr char16_t Greek = 0xFF4B;
constexpr char16_t Hebrew = 0xFF4C;
constexpr char16_t Latin = 0xFF4D;
constexpr char16_t Version = 0xFF4E;
constexpr char16_t SmallFont = 0xFF4F;
constexpr char16_t LargeFont = 0xFF50;
constexpr char16_t KyvBold = 0xFF51;
constexpr char16_t KyvBoldUnderline = 0xFF52;
constexpr char16_t Underline = 0xFF53;
constexpr char16_t Italic = 0xFF54;
constexpr char16_t Bold = 0xFF55;
constexpr char16_t FootnoteIndicator = 0xFF56;
constexpr char16_t VerseHighlight = 0xFF57;
constexpr char16_t StrongsNumbers = 0xFF58;
constexpr char16_t First = UndefinedParagraph;
} // namespace FC

// Bits of the 16-bit font-style word.
namespace FS {
constexpr quint16 Greek = 0x0001, Hebrew = 0x0002, Latin = 0x0004, Version = 0x0008, SmallFont = 0x0010,
                  LargeFont = 0x0020, Footnote = 0x0040, KyvBold = 0x0080, KyvBoldUnderline = 0x0100,
                  Underline = 0x0200, Italic = 0x0400, Bold = 0x0800, VerseHighlight = 0x1000,
                  StrongsNumbers = 0x2000, Fixed = 0x4000;
}

inline bool IsFormatCode(QChar c) { return c.unicode() >= FC::First; }

// Text that enters the reader from a module, a note or a file may hold
// fullwidth and halfwidth forms (CJK text) from the range the format codes
// use; each becomes its ordinary character, so that real text never switches
// a format.
QString FoldFormatRange(const QString &text);

// Trace.
bool Tracing();
void SetTracing(bool on);
void StackTrace(const QString &routineName); // entry
void StackTrace();                           // exit
int StackDepth();
QString StackTraceToString();
QString RoutineHistoryToString();
QString StackTraceAndHistoryToString();
void ClearRoutineHistory();
// Empties stack and history (start of a run, tests).
void ResetTrace();

// Entry trace now, exit trace on every way out of the routine. When the
// routine is left by an exception, the names that the routines it called
// left behind go with it.
class TRoutine {
public:
    explicit TRoutine(const char *name);
    explicit TRoutine(const QString &name);
    ~TRoutine();
    TRoutine(const TRoutine &) = delete;
    TRoutine &operator=(const TRoutine &) = delete;

private:
    int entryTop_;
};

// Turns the trace off for a scope and restores the previous state.
class TTraceOff {
public:
    TTraceOff() : previous_(Tracing()) { SetTracing(false); }
    ~TTraceOff() { SetTracing(previous_); }

private:
    bool previous_;
};

QString FormatCodeToString(QChar code);
QString FCFontStyleToString(quint16 style);
QString FCFontStyleToString(QChar style);
bool FontStyleTest(quint16 style, quint16 bit);
inline quint16 CharToWord(QChar c) { return c.unicode(); }

// Unit start: the string self-test and the global texts.
void InitializeGlobal();

} // namespace Global
