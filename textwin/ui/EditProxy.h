#pragma once
// EditProxy: the text box as a screen reader sees it. The box paints its text
// itself, so readers cannot take it from a standard edit control; instead the
// box answers the edit-control questions a reader asks (its text, length,
// selection, lines, character positions and formats) from its own text, caret
// and selection. EditProxyLogic answers them with plain values: positions are
// numbers that are checked and clamped, buffers are sizes, nothing is ever
// taken as a memory address. TRichBoxAccessible puts the same answers behind
// Qt's accessible text interface, which AT-SPI screen readers use.
//
// With screen-reader mode off the box reports a text of length 1 and answers
// nothing else.
#include "core/KyvTypes.h"
#include "textwin/RichBoxTypes.h"

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>
#include <QByteArray>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>

class TRichBox;

namespace EditProxy {

// The edit-control messages the box answers, by their numbers.
enum TMessage : int {
    WM_GETTEXT = 13,
    WM_GETTEXTLENGTH = 14,
    EM_GETSEL = 176,
    EM_SETSEL = 177,
    EM_LINEINDEX = 187,
    EM_LINELENGTH = 193,
    EM_GETLINE = 196,
    EM_LINEFROMCHAR = 201,
    EM_POSFROMCHAR = 214,
    EM_CHARFROMPOS = 215,
    EM_SCROLLCARET = 1073,
    EM_GETCHARFORMAT = 1082,
    EM_GETPARAFORMAT = 1085,
};
bool IsEditControlMessage(int Msg);

// A character format as the edit control reports it. Size is the size of the
// caller's structure: 116 (the second form) or 92.
constexpr quint32 CharFormatSize = 92;
constexpr quint32 CharFormat2Size = 116;
constexpr quint32 CharFormatMask = 0xF800000F;   // size, colour, face, offset, character set, styles
struct TCharFormat {
    quint32 Size = CharFormat2Size;
    quint32 Mask = 0;
    quint32 Effects = 0;   // bold 1, italic 2, underline 4, strike-out 8
    qint32 Height = 0;     // the font size in points, as stored
    qint32 Offset = 0;     // the token's left edge
    TColor TextColor = 0;
    quint8 CharSet = 0;
    quint8 PitchAndFamily = 0;
    QString FaceName;      // at most 31 characters
};
// The structure's bytes (Size of them, little-endian, field by field).
QByteArray CharFormatBytes(const TCharFormat &Format);

// One message with its arguments as values: WParam and LParam as the message
// defines them; BufferSize for the messages that fill a text buffer; Point
// for EM_CHARFROMPOS; FormatSize for EM_GETCHARFORMAT.
struct TRequest {
    int Msg = 0;
    qint64 WParam = 0;
    qint64 LParam = 0;
    int BufferSize = 0;
    QPoint Point;
    quint32 FormatSize = CharFormat2Size;
};
struct TAnswer {
    bool Answered = false;   // false: the box left the message alone
    qint64 Result = 0;
    QString Text;            // WM_GETTEXT, EM_GETLINE
    int Start = -1;          // EM_GETSEL
    int End = -1;
    TCharFormat Format;      // EM_GETCHARFORMAT
};

// The box's text as a reader gets it (GetSelText of everything) with, for
// every character, the selection position it stands for; a blank or line
// break that stands for a marker takes the position of the character after.
struct TTextMap {
    QString Text;
    QVector<int> Position;   // per character of Text
    int OffsetOf(int position) const;   // the first character at or after a position
    int PositionOf(int offset) const;
};
TTextMap BuildTextMap(const TRichBox &Box);

} // namespace EditProxy

class EditProxyLogic {
public:
    explicit EditProxyLogic(TRichBox &Box);

    // Answers Request as the box does: only in screen-reader mode, only the
    // messages above, only while the box is loaded (the text length always).
    EditProxy::TAnswer Send(const EditProxy::TRequest &Request);
    static bool ScreenReaderMode();

    // The handlers. Positions are selection positions; a position outside the
    // text is clamped, or answered with nothing where no clamp makes sense.
    int GetText(int BufferSize, QString &Text);
    int GetTextLength();
    quint32 GetSel(int &Start, int &End);
    void SetSel(int Start, int End);
    int LineIndex(int Line);
    int LineLength(int Position);
    int GetLine(int Line, int BufferSize, QString &Text);
    int LineFromChar(int Position);
    // The character's left edge, a quarter of its line down, packed as
    // X | Y << 16; places the caret there when PlaceCaret.
    quint32 PosFromChar(int Position, bool PlaceCaret = true);
    int CharFromPos(QPoint Point);
    void ScrollCaret();
    quint32 GetCharFormat(int Which, EditProxy::TCharFormat &Format);
    int GetParaFormat() { return 0; }

    // The rectangle of the character at Position in box coordinates (empty
    // when the box is empty); the caret stays.
    QRect CharacterRect(int Position);
    // Places the caret and makes the cursor keys go on from there.
    void PlaceCaretAt(const TCaret &Caret);

private:
    int LineOfPosition(int position) const;
    int TextSize() const;

    TRichBox &box;
};

// Qt's accessible text interface over a text box, for AT-SPI screen readers.
class TRichBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TRichBoxAccessible(TRichBox *Box);

    void *interface_cast(QAccessible::InterfaceType Type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text Kind) const override;

    // QAccessibleTextInterface; offsets count the characters of text().
    void selection(int SelectionIndex, int *StartOffset, int *EndOffset) const override;
    int selectionCount() const override;
    void addSelection(int StartOffset, int EndOffset) override;
    void removeSelection(int SelectionIndex) override;
    void setSelection(int SelectionIndex, int StartOffset, int EndOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int Position) override;
    QString text(int StartOffset, int EndOffset) const override;
    QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Type, int *StartOffset,
                             int *EndOffset) const override;
    QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Type, int *StartOffset,
                            int *EndOffset) const override;
    QString textAtOffset(int Offset, QAccessible::TextBoundaryType Type, int *StartOffset,
                         int *EndOffset) const override;
    int characterCount() const override;
    QRect characterRect(int Offset) const override;
    int offsetAtPoint(const QPoint &Point) const override;
    void scrollToSubstring(int StartIndex, int EndIndex) override;
    QString attributes(int Offset, int *StartOffset, int *EndOffset) const override;

    // Raises the caret and selection events for what moved since the last
    // report: a selection event when the selection changed, a cursor event
    // when the caret did.
    void ReportMoves();

private:
    TRichBox *Box() const;
    EditProxy::TTextMap Map() const;
    int CursorOffset(const EditProxy::TTextMap &Map) const;
    // The selection's offsets; both the caret's when nothing is selected.
    void SelectionOffsets(const EditProxy::TTextMap &Map, int &Start, int &End) const;

    int reportedCursor = -1;
    int reportedSelStart = -1, reportedSelEnd = -1;   // -1: nothing selected
};

namespace EditProxy {
// Makes every text box answer through TRichBoxAccessible (once per run).
void InstallAccessibleFactory();
// Whether an assistive technology listens (Qt's accessibility is active),
// and where the events go (Qt's accessibility). Qt hands events to an update
// handler only while a platform reader is active, which the offscreen
// platform never is: tests stand in for a reader by replacing both.
extern bool (*AccessibilityActive)();
extern void (*RaiseEvent)(QAccessibleEvent *Event);
// The caret or selection of Box may have moved: while accessibility is active
// and screen-reader mode is on, the moves are reported once control returns
// to the event loop, so a drag or a run of keys costs one look at the text.
void CaretOrSelectionMoved(TRichBox &Box);
} // namespace EditProxy
