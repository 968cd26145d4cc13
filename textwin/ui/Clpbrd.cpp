/*
 * Puts text and RTF on the system clipboard, and lets later pieces be appended to earlier ones.
 * The clipboard calls go through Primitive, which does nothing while the service is off and asks
 * the user after a failure. One shared state holds the on/off switch, the RTF gathered so far and
 * the format in use; plain text and RTF are not mixed, so changing format starts afresh.
 * InitialClpBrd has to run before use and FinalClpBrd at the end, where memory blocks still on
 * record are reported and freed.
 */
#include "textwin/ui/Clpbrd.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/Services.h"
#include "core/NeighbourServices.h"
#include "core/UniCodeMarkup.h"
#include "platform/Dialogs.h"
#include "textwin/RichBoxTypes.h"
#include "textwin/TextWinServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdlib>
#include <functional>

namespace Clpbrd {

namespace {

// Bits that tell which format has been appended since the last clear.
constexpr unsigned PlainAppended = 1, RtfAppended = 2;

struct TMemoryBlock {
    void *MemPointer = nullptr;
    int MemSize = 0;
    QString MemId;
};

struct TState {
    bool Enabled = true;
    unsigned Appended = 0;
    QString Accumulated;
    // The plain companion of the accumulated RTF, so that an append given
    // its own plain text keeps the earlier pieces' text too.
    QString AccumulatedPlain;
    // Names of operations that are to fail on purpose, spelled as they are passed to Primitive,
    // such as "Open" or "SetAsHandle".
    QStringList Failing;
    QList<TMemoryBlock> Blocks;
};

TState &State()
{
    static TState state;
    return state;
}

// Qt's clipboard needs a GUI application; without one this gives null, which Primitive treats as a
// failure.
QClipboard *Board() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }

// One clipboard primitive, only while the service is on. A failure asks
// whether to go on; the answer is the service's state from then on.
bool Primitive(const QString &operation, const QString &caller, const std::function<bool(QClipboard &)> &action)
{
    TState &s = State();
    if (!s.Enabled)
        return false;
    QClipboard *board = Board();
    const bool ok = board && !s.Failing.contains(operation) && action(*board);
    if (ok)
        return true;
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageBox;
    request.Type = Platform::TDialogType::Confirmation;
    request.Caption = QStringLiteral("ClpBrd");
    request.Text = QStringLiteral("ClipBoard.") + operation + QStringLiteral(" (") + caller +
                   QStringLiteral(")-Clipboard System Error: Try restarting program and/or rebooting computer to fix "
                                  "problem. Click NO to suppress all errors.");
    request.Buttons = Platform::dbYes | Platform::dbNo;
    // Yes keeps the service on for later calls, any other answer turns it off. This call has
    // failed either way.
    s.Enabled = Platform::Dialogs().Show(request) == Platform::dbYes;
    return false;
}

bool ClipBoardOpen(const QString &caller)
{
    const bool ok = Primitive(QStringLiteral("Open"), caller, [](QClipboard &) { return true; });
    if (!ok)
        State().Enabled = false;
    return ok;
}

void ClipBoardClose(const QString &caller) { Primitive(QStringLiteral("Close"), caller, [](QClipboard &) { return true; }); }

QString ClipBoardAsTextRead(const QString &caller)
{
    QString text;
    Primitive(QStringLiteral("AsText.Read"), caller, [&text](QClipboard &board) {
        text = board.text();
        return true;
    });
    return text;
}

bool IsHebrew(QChar c) { return TextWin::IsUnicodeHebrew(c); }

} // namespace

void InitialClpBrd()
{
    TState &s = State();
    s.Enabled = true;
    s.Appended = 0;
    s.Accumulated.clear();
    s.Blocks.clear();
    Services::TextWindows.ClipAppend.Set(&ClipAppend);
    ResetWordProcessors();
}

void FinalClpBrd()
{
    ClipEnd();
    TState &s = State();
    while (!s.Blocks.isEmpty()) {
        // A copy of the pointer, because FreeMemory sets its argument to null. It also takes the
        // block off the list, which is what brings this loop to an end.
        void *p = s.Blocks.last().MemPointer;
        IOLib::SignalContinue(QStringLiteral("Clpbrd:FinalClpBrd - Memory Leak at ") + s.Blocks.last().MemId);
        FreeMemory(p, QStringLiteral("FinalClpBrd"));
    }
    Services::TextWindows.ClipAppend.Reset();
}

bool IsEnabled() { return State().Enabled; }

void InjectFailures(const QStringList &Operations) { State().Failing = Operations; }

QString AccumulatedRTF() { return State().Accumulated; }

bool ClipClr()
{
    TState &s = State();
    s.Accumulated.clear();
    s.AccumulatedPlain.clear();
    Primitive(QStringLiteral("Clear"), QStringLiteral("ClipClr"), [](QClipboard &board) {
        board.clear();
        return true;
    });
    s.Appended = 0;
    ClipEnd();
    // Tells the caller whether to go on: a failed clear may just have led the user to turn the
    // service off.
    return s.Enabled;
}

// Nothing is held between copies: the clipboard owns the formats it was given.
void ClipEnd() {}

QString ClipGetText()
{
    if (!State().Enabled)
        return QString();
    return ClipBoardAsTextRead(QStringLiteral("ClipGetText"));
}

void ClipPutText(const QString &Text, bool FormatRightToLeft)
{
    if (ClipClr())
        ClipAppend(Text, FormatRightToLeft);
}

void ClipAppend(const QString &Text, bool FormatRightToLeft)
{
    TState &s = State();
    if (!s.Enabled || Text.isEmpty())
        return;
    // Plain text can't be joined to RTF, so the RTF is dropped. ClipClr also zeroes the format
    // bits, so the new bit has to be set after it.
    if (s.Appended & RtfAppended)
        ClipClr();
    s.Appended |= PlainAppended;
    QString text = RemoveControlCharactersFromText(Text);
    if (FormatRightToLeft)
        text = FormatRightToLeftText(text);
    // Read from the clipboard itself, so text put there by another program is extended too.
    // Holding "A" and adding "B" gives "A", an empty line, "B"; blank contents are simply
    // replaced.
    const QString held = ClipBoardAsTextRead(QStringLiteral("ClipAppend"));
    if (!held.trimmed().isEmpty())
        text = held + QStringLiteral("\r\n\r\n") + text;
    // Written at once: no pause before the write.
    Primitive(QStringLiteral("AsText.Write"), QStringLiteral("ClipAppend"), [&text](QClipboard &board) {
        board.setText(text);
        return true;
    });
}

void ClipPutRTF(const QString &Rtf, bool ReversedText)
{
    ClipClr();
    ClipAppendRTF(TDataText{Rtf, QString()}, ReversedText);
}

void ClipAppendRTF(const TDataText &Data, bool ReversedText)
{
    TState &s = State();
    if (!s.Enabled)
        return;
    // Without RTF the plain text is appended instead, with its Hebrew runs reversed.
    if (Data.RTF.isEmpty()) {
        ClipAppend(Data.ANSI, true);
        return;
    }
    if (!ClipBoardOpen(QStringLiteral("ClipAppendRTF")))
        return;
    if (s.Appended & PlainAppended)
        ClipClr();
    s.Appended |= RtfAppended;
    QString rtf = RemoveControlCharactersFromText(Data.RTF);
    if (!ReversedText)
        rtf = FormatRightToLeftText(rtf);
    rtf = UniCode::ConvertStringToUniCodeRTF(rtf);
    const bool appended = !s.Accumulated.isEmpty();
    // Joins two RTF groups into one by dropping the closing brace of the first and the opening
    // brace of the second: "{A}" and "{B}" become "{A\par \par B}". Both must therefore begin and
    // end exactly with their braces.
    if (appended)
        s.Accumulated = s.Accumulated.chopped(1) + QStringLiteral("\\par \\par ") + rtf.mid(1);
    else
        s.Accumulated = rtf;
    QString plain = Data.ANSI;
    // With no plain text supplied it is taken from all the RTF gathered, earlier pieces included;
    // otherwise the new text is added to the earlier plain text.
    if (plain.isEmpty())
        plain = UniCode::ExtractPlainTextFromRTF(s.Accumulated);
    else if (appended && !s.AccumulatedPlain.trimmed().isEmpty())
        plain = s.AccumulatedPlain + QStringLiteral("\r\n\r\n") + Data.ANSI;
    s.AccumulatedPlain = plain;
    // Latin-1 can't carry Hebrew, so such characters have to be RTF escapes by this point.
    const QByteArray bytes = s.Accumulated.toLatin1();
    Primitive(QStringLiteral("SetAsHandle"), QStringLiteral("ClipAppendRTF"), [&](QClipboard &board) {
        // The clipboard takes ownership of this object, so it is not deleted here. Both RTF type
        // names carry the same bytes, for programs that know just one of them.
        auto *mime = new QMimeData;
        mime->setText(plain);
        mime->setData(QStringLiteral("text/rtf"), bytes);
        mime->setData(QStringLiteral("application/rtf"), bytes);
        board.setMimeData(mime);
        return true;
    });
    ClipBoardClose(QStringLiteral("ClipAppendRTF"));
}

QString FormatRightToLeftText(const QString &Text) { return FormatHebrewForClipBoard(Text); }

// Reverses each Hebrew run in place, for targets that lay text out from left to right. With
// capitals standing for Hebrew letters, "x ABC DE y" becomes "x ED CBA y".
QString FormatHebrewForClipBoard(const QString &Text)
{
    QString s = QLatin1Char(' ') + Text;
    for (int i = int(s.size()) - 1; i >= 0; --i) {
        if (!IsHebrew(s[i]))
            continue;
        const int right = i;
        int j = i;
        // Spaces and colons count as part of the run, so several words, or a chapter and verse in
        // letters, are turned round as one piece.
        while (j > 0 && (IsHebrew(s[j - 1]) || s[j - 1] == u' ' || s[j - 1] == u':'))
            --j;
        int left = j;
        // Spaces ahead of the run stay where they are, or the gap to the preceding text would move
        // to the other end.
        while (left < right && s[left] == u' ')
            ++left;
        std::reverse(s.begin() + left, s.begin() + right + 1);
        i = j;
    }
    return s.mid(1);
}

// Gives null when the service is off, the size is not positive or no memory is left. A block must
// be released through FreeMemory, since FinalClpBrd frees whatever is still listed.
void *AllocateMemory(int Size, const QString &MemId)
{
    if (!State().Enabled || Size <= 0)
        return nullptr;
    void *p = std::malloc(size_t(Size));
    if (p)
        State().Blocks.append(TMemoryBlock{p, Size, MemId});
    return p;
}

void FreeMemory(void *&P, const QString &Where)
{
    QList<TMemoryBlock> &blocks = State().Blocks;
    for (qsizetype i = 0; i < blocks.size(); ++i)
        if (blocks[i].MemPointer == P) {
            std::free(P);
            // The order of the list has no meaning, so the last entry fills the gap.
            blocks[i] = blocks.last();
            blocks.removeLast();
            P = nullptr;
            return;
        }
    // Reached for a pointer that is not on the list, null included; it is reported and left
    // unchanged.
    IOLib::SignalContinue(QStringLiteral("ClpBrd:FreeMemory - XMS Invalid Memory Pointer at ") + Where);
}

int MemoryBlockSize(const void *P)
{
    for (const TMemoryBlock &block : State().Blocks)
        if (block.MemPointer == P)
            return block.MemSize;
    return 0;
}

} // namespace Clpbrd
