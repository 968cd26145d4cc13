/*
 * Keeps the trace of running and recently started routines and turns format codes and font styles
 * into readable names. A TRoutine guard notes the stack depth, pushes its name through StackTrace
 * and on leaving cuts the stack back to that depth. The same push writes the name into a ring of
 * the last routines, which is not cut on exit. Both live in one static TTraceState without a lock,
 * so the trace belongs to a single thread.
 */
#include "lite/data/core/Global.h"

#include "lite/data/core/Strings.h"

#include <array>
#include <vector>

namespace Global {

namespace {

constexpr int kHistorySize = 100;

// top is the index of the innermost running routine, -1 when none runs. The vector may be longer
// than top + 1, as slots are kept for reuse. historyIndex is the slot written last, and the next
// name goes into the one after it.
struct TTraceState {
    bool tracing = true;
    std::vector<QString> stack;
    int top = -1;
    std::array<QString, kHistorySize> history;
    int historyIndex = -1;
};

TTraceState &State()
{
    static TTraceState state;
    return state;
}

// Indexed by a code's distance from FC::First, so the names must stand in the order of the FC
// constants. A new code needs its name here and a higher limit in FormatCodeToString.
const char *const kFormatCodeNames[] = {
    "UndefinedParagraph", "HangingIndentParagraph", "QuotedParagraph", "FootnoteParagraph", "BlockParagraph",
    "IndentedParagraph", "FixedFormatParagraph", "NewLine", "VariableFormat", "PoetryFormat", "FixedFormat",
    "Greek", "Hebrew", "Latin", "Version", "SmallFont", "LargeFont", "KyvBold", "KyvBoldUnderline",
    "Underline", "Italic", "Bold", "FootnoteIndicator", "VerseHighlight", "StrongsNumbers"};

struct TStyleName {
    quint16 bit;
    const char *name;
};
const TStyleName kStyleNames[] = {
    {FS::Greek, "Greek"},         {FS::Hebrew, "Hebrew"},       {FS::Latin, "Latin"},
    {FS::SmallFont, "SmallFont"}, {FS::LargeFont, "LargeFont"}, {FS::Footnote, "Footnote"},
    {FS::KyvBold, "KyvBold"},     {FS::KyvBoldUnderline, "KyvBoldUnderline"},
    {FS::Underline, "Underline"}, {FS::Italic, "Italic"},       {FS::Bold, "Bold"},
    {FS::VerseHighlight, "VerseHighlight"}, {FS::StrongsNumbers, "StrongsNumbers"}};

// Takes the stack down to `top`, clearing the slots it leaves; never below
// the first slot.
void CutStackTo(int top)
{
    TTraceState &s = State();
    if (top < -1)
        top = -1;
    while (s.top > top) {
        s.stack[size_t(s.top)].clear();
        --s.top;
    }
}

} // namespace

// Copies the text only when a character from the range turns up; until then out stays null and the
// original is returned. Each replacement is one character for one, so positions keep their
// meaning: U+FF41, the fullwidth "a", becomes "a". A character without a single-character wide or
// narrow decomposition stays as it is.
QString FoldFormatRange(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < FC::First) {
            continue;
        }
        if (out.isNull())
            out = text;
        const QChar::Decomposition tag = c.decompositionTag();
        if (tag == QChar::Wide || tag == QChar::Narrow) {
            const QString plain = c.decomposition();
            if (plain.size() == 1)
                out[i] = plain.at(0);
        }
    }
    return out.isNull() ? text : out;
}

bool Tracing() { return State().tracing; }
void SetTracing(bool on) { State().tracing = on; }

void StackTrace(const QString &routineName)
{
    TTraceState &s = State();
    if (!s.tracing)
        return;
    ++s.top;
    if (size_t(s.top) >= s.stack.size())
        s.stack.resize(size_t(s.top) + 1);
    s.stack[size_t(s.top)] = routineName;
    // After slot 99 the ring goes on at slot 0 and overwrites the oldest name.
    s.historyIndex = s.historyIndex + 1 > kHistorySize - 1 ? 0 : s.historyIndex + 1;
    s.history[size_t(s.historyIndex)] = routineName;
}

void StackTrace()
{
    TTraceState &s = State();
    if (!s.tracing || s.top < 0)
        return;
    CutStackTo(s.top - 1);
}

int StackDepth() { return State().top + 1; }

// Lists the innermost routine first. The resize drops only spare slots above top.
QString StackTraceToString()
{
    TTraceState &s = State();
    s.stack.resize(size_t(s.top + 1));
    QString text;
    for (int i = s.top; i >= 0; --i)
        text += QStringLiteral("\r\n   ") + s.stack[size_t(i)];
    return text;
}

// Turns the ring so that the oldest name is in slot 0 and the newest in slot 99: with historyIndex
// 2, slot 3 is copied first and slot 2 last. The list is then numbered from the newest as 1.
QString RoutineHistoryToString()
{
    TTraceState &s = State();
    std::array<QString, kHistorySize> ordered;
    int slot = s.historyIndex;
    for (int i = 0; i < kHistorySize; ++i) {
        slot = slot + 1 > kHistorySize - 1 ? 0 : slot + 1;
        ordered[size_t(i)] = s.history[size_t(slot)];
    }
    s.history = ordered;
    // The turned ring is stored back, and -1 makes slot 0, now the oldest, the next to be
    // overwritten. A second call gives the same text.
    s.historyIndex = -1;
    QString text;
    int number = 0;
    for (int i = kHistorySize - 1; i >= 0; --i) {
        if (ordered[size_t(i)].isEmpty())
            continue;
        text += QStringLiteral("\r\n") + QString::number(++number) + QStringLiteral("   ") + ordered[size_t(i)];
    }
    return text;
}

QString StackTraceAndHistoryToString()
{
    return QStringLiteral("Stack Trace") + StackTraceToString() + QStringLiteral("\r\n\r\nRoutine History") +
           RoutineHistoryToString();
}

void ClearRoutineHistory()
{
    TTraceState &s = State();
    for (QString &name : s.history)
        name.clear();
    s.historyIndex = -1;
}

void ResetTrace()
{
    TTraceState &s = State();
    s.stack.clear();
    s.top = -1;
    ClearRoutineHistory();
    s.tracing = true;
}

TRoutine::TRoutine(const char *name) : TRoutine(QString::fromLatin1(name)) {}

// The depth is read in the initialiser, before StackTrace pushes the name, so the cut at the end
// removes this name too.
TRoutine::TRoutine(const QString &name) : entryTop_(State().top)
{
    StackTrace(name);
}

// A guard that ends while the trace is off leaves its name behind; the next outer guard that ends
// with the trace on removes it as well.
TRoutine::~TRoutine()
{
    // Back to the depth at entry: also drops what routines left by an
    // exception could not take off themselves.
    if (State().tracing)
        CutStackTo(entryTop_);
}

// Codes past the last name show their distance from FC::First: U+FF58 gives "<StrongsNumbers>",
// U+FF59 gives "<?25?>".
QString FormatCodeToString(QChar code)
{
    const int index = (code.unicode() - FC::First) & 0xFF;
    if (index <= 24)
        return QStringLiteral("<") + QLatin1String(kFormatCodeNames[index]) + QStringLiteral(">");
    return QStringLiteral("<?") + QString::number(index) + QStringLiteral("?>");
}

// Joins the names of the set bits with blanks, in table order. Bits that have no row in the table,
// such as FS::Fixed, add no name.
QString FCFontStyleToString(quint16 style)
{
    QStringList names;
    for (const TStyleName &entry : kStyleNames)
        if (style & entry.bit)
            names << QLatin1String(entry.name);
    return names.isEmpty() ? QStringLiteral("Default") : names.join(QLatin1Char(' '));
}

QString FCFontStyleToString(QChar style) { return FCFontStyleToString(style.unicode()); }

bool FontStyleTest(quint16 style, quint16 bit) { return (style & bit) != 0; }

void InitializeGlobal()
{
    TRoutine trace("Global.InitializeGlobal");
    Strings::StringFunctionTest();
}

} // namespace Global
