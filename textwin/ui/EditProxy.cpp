/*
 * Lets a screen reader read a TRichBox in two ways: as answers to the Windows edit-control
 * messages, and through Qt's accessible text interface. Both work on the box's own selection,
 * caret, lines and tokens. The messages count in the box's character positions, while Qt's
 * interface counts offsets in a plain text built from the box, and a text map converts between the
 * two. Outside screen-reader mode both present a text of length 1. Caret and selection changes are
 * gathered by an event filter and reported to Qt later from the event loop, once for a burst of
 * input.
 */
#include "textwin/ui/EditProxy.h"

#include "core/CommonScreen.h"
#include "textwin/PrntRTF.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/RichBox.h"

#include <QAccessible>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QtEndian>

#include <algorithm>
#include <exception>

namespace EditProxy {

namespace {

// Send looks here before its switch, so a message needs an entry in both places: one missing here
// never reaches its case.
constexpr TMessage Messages[] = {WM_GETTEXT,      WM_GETTEXTLENGTH, EM_GETSEL,       EM_SETSEL,
                                 EM_LINEINDEX,    EM_LINELENGTH,    EM_GETLINE,      EM_LINEFROMCHAR,
                                 EM_POSFROMCHAR,  EM_CHARFROMPOS,   EM_SCROLLCARET,  EM_GETCHARFORMAT,
                                 EM_GETPARAFORMAT};

void LogError(const QString &text) { TextWin::DebugMsg(QStringLiteral("!!Edit Control Error **RichBox.") + text); }

// A parameter the message does not use, found set: logged, and the message
// answered all the same.
void CheckUnused(const char *what, qint64 value)
{
    if (value != 0)
        LogError(QLatin1String(what) + QString::number(value));
}

// Limits a value to what one half of a packed 32-bit result can hold: -3 gives 0, 70000 gives
// 65535.
quint32 Low16(int value) { return value > 0xFFFF ? 0xFFFFu : quint32(std::max(value, 0)); }

} // namespace

bool IsEditControlMessage(int Msg) { return std::find(std::begin(Messages), std::end(Messages), Msg) != std::end(Messages); }

// Lays the format out field by field in little-endian order, so the bytes do not depend on the
// compiler's padding or the machine. A size other than CharFormat2Size is treated as
// CharFormatSize. What is not written stays zero, which includes the terminator of the face name
// and the additional fields of the larger form.
QByteArray CharFormatBytes(const TCharFormat &Format)
{
    const quint32 size = Format.Size == CharFormat2Size ? CharFormat2Size : CharFormatSize;
    QByteArray bytes(int(size), '\0');
    char *p = bytes.data();
    qToLittleEndian<quint32>(size, p + 0);
    qToLittleEndian<quint32>(Format.Mask, p + 4);
    qToLittleEndian<quint32>(Format.Effects, p + 8);
    qToLittleEndian<qint32>(Format.Height, p + 12);
    qToLittleEndian<qint32>(Format.Offset, p + 16);
    qToLittleEndian<quint32>(Format.TextColor, p + 20);
    p[24] = char(Format.CharSet);
    p[25] = char(Format.PitchAndFamily);
    const QString face = Format.FaceName.left(31);   // the 32nd character is the terminator
    // Two bytes for each UTF-16 unit from byte 26: the 31st character ends at byte 87, and the
    // zeros at 88 and 89 end the name.
    for (int i = 0; i < face.size(); ++i)
        qToLittleEndian<quint16>(face[i].unicode(), p + 26 + 2 * i);
    return bytes;
}

// The binary search needs Position in rising order, which holds because BuildTextMap never lowers
// its counter. With "a", a paragraph and "b", the text is a, CR, LF, b and Position is {0, 1, 1,
// 1}: position 1 gives offset 3, the "b". A position beyond the last one gives the length of the
// text.
int TTextMap::OffsetOf(int position) const
{
    const auto at = std::lower_bound(Position.cbegin(), Position.cend(), position);
    // A blank or break standing for a marker shares its position with the
    // character after it: the character is the place.
    auto it = at;
    while (it != Position.cend() && *it == position && it + 1 != Position.cend() && *(it + 1) == position)
        ++it;
    return int(it - Position.cbegin());
}

// The way back from an offset: in the same example offsets 1, 2 and 3 all give position 1, and
// offset 4, the end, gives 2. A negative offset counts as 0.
int TTextMap::PositionOf(int offset) const
{
    if (Position.isEmpty())
        return 0;
    if (offset >= Position.size())
        return Position.last() + 1;
    return Position[std::max(offset, 0)];
}

TTextMap BuildTextMap(const TRichBox &Box)
{
    // As GetSelText reads the whole text: from the first character to the
    // last that is not a marker; a marker line break after a blank adds
    // nothing, any other gives a blank; a paragraph gives CR LF; other markers
    // go; trailing blanks are trimmed.
    TTextMap map;
    const QString &text = Box.Text();
    qsizetype first = 0, last = text.size() - 1;
    while (first < text.size() && PrntRTF::IsControlCharacter(text[first]))
        ++first;
    while (last >= first && PrntRTF::IsControlCharacter(text[last]))
        --last;
    int position = 0;
    for (qsizetype i = 0; i < first; ++i)
        position += PrntRTF::IsControlCharacter(text[i]) ? 0 : 1;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = text[i];
        // Only real characters move the position on. Text made from a marker takes the position of
        // the next character, so Position keeps exactly one entry for each character of Text.
        if (!PrntRTF::IsControlCharacter(c)) {
            map.Text += c;
            map.Position.append(position++);
        } else if (c == QChar(PrntRTF::MarkerLineBreak)) {
            if (i == first || text[i - 1] != u' ') {
                map.Text += u' ';
                map.Position.append(position);
            }
        } else if (c == QChar(PrntRTF::MarkerParagraph)) {
            map.Text += QStringLiteral("\r\n");
            map.Position.append(position);
            map.Position.append(position);
        }
    }
    // Both sides are shortened together, or the offsets would no longer fit the text.
    while (!map.Text.isEmpty() && map.Text.back() == u' ') {
        map.Text.chop(1);
        map.Position.removeLast();
    }
    return map;
}

} // namespace EditProxy

using namespace EditProxy;

// Keeps only a reference, so the box must outlive this object.
EditProxyLogic::EditProxyLogic(TRichBox &Box) : box(Box) {}

bool EditProxyLogic::ScreenReaderMode() { return ::Services::Shell.ScreenReaderMode(); }

int EditProxyLogic::TextSize() const { return std::max(box.GetTextSize(), 0); }

// Returns an answer whose Answered flag tells the caller whether the message was dealt with here.
// Outside screen-reader mode, only the text length is answered, with 1. Before the text box is
// loaded, again only the length is answered, since the other messages need lines and tokens.
TAnswer EditProxyLogic::Send(const TRequest &r)
{
    TAnswer a;
    if (!ScreenReaderMode()) {
        if (r.Msg == WM_GETTEXTLENGTH) {
            a.Answered = true;
            a.Result = 1;
        }
        return a;
    }
    if (!IsEditControlMessage(r.Msg) || !TRichBox::IsRichBoxExists(&box))
        return a;
    if (!box.IsTextBoxLoaded()) {
        if (r.Msg == WM_GETTEXTLENGTH) {
            a.Answered = true;
            a.Result = TextSize();
        }
        return a;
    }
    // A pending paint is carried out first, so that lines and positions are read from the current
    // layout; the same is done at the end for a paint that the message itself has made necessary.
    if (box.IsPaintPending())
        box.PaintRichBoxNow();
    try {
        // Set before the work, then taken back by the default case. After an exception a fresh
        // answer is returned instead, so a half-filled one never gets out.
        a.Answered = true;
        switch (r.Msg) {
        case WM_GETTEXT: a.Result = GetText(r.BufferSize, a.Text); break;
        case WM_GETTEXTLENGTH:
            CheckUnused("WndMessageGETTEXTLENGTH WParam not zero: ", r.WParam);
            CheckUnused("WndMessageGETTEXTLENGTH LParam not zero: ", r.LParam);
            a.Result = GetTextLength();
            break;
        case EM_GETSEL: a.Result = GetSel(a.Start, a.End); break;
        case EM_SETSEL: SetSel(int(r.WParam), int(r.LParam)); break;
        case EM_LINEINDEX:
            CheckUnused("WndMessageEM_LINEINDEX LParam not zero: ", r.LParam);
            a.Result = LineIndex(int(r.WParam));
            break;
        case EM_LINELENGTH:
            CheckUnused("WndMessageEM_LINELENGTH LParam not zero: ", r.LParam);
            a.Result = LineLength(int(r.WParam));
            break;
        case EM_GETLINE: a.Result = GetLine(int(r.WParam), r.BufferSize, a.Text); break;
        case EM_LINEFROMCHAR:
            CheckUnused("WndMessageEM_LINEFROMCHAR LParam not zero: ", r.LParam);
            a.Result = LineFromChar(int(r.WParam));
            break;
        // Limited before narrowing to int, as a large 64-bit value could otherwise wrap round to a
        // valid position. Every negative value becomes -1, which PosFromChar logs and answers with
        // 0.
        case EM_POSFROMCHAR: a.Result = PosFromChar(int(std::clamp<qint64>(r.WParam, -1, INT_MAX))); break;
        case EM_CHARFROMPOS:
            if (r.WParam != 0)
                LogError(QStringLiteral("WndMessageEM_CHARFROMPOS WParam not zero: WParam(%1)").arg(r.WParam));
            a.Result = CharFromPos(r.Point);
            break;
        case EM_SCROLLCARET:
            CheckUnused("WndMessageEM_SCROLLCARET WParam not zero: ", r.WParam);
            CheckUnused("WndMessageEM_SCROLLCARET LParam not zero: ", r.LParam);
            ScrollCaret();
            break;
        case EM_GETCHARFORMAT:
            // The requested size travels in the format itself: GetCharFormat reads it before
            // clearing the rest.
            a.Format.Size = r.FormatSize;
            a.Result = GetCharFormat(int(r.WParam), a.Format);
            break;
        case EM_GETPARAFORMAT: a.Result = GetParaFormat(); break;
        default: a.Answered = false; break;
        }
    } catch (const std::exception &) {
        Common::ErrorProcessingMessage(QStringLiteral("Richbox.WndProc"), uint32_t(r.Msg), uintptr_t(r.WParam),
                               intptr_t(r.LParam));
        return TAnswer{};
    }
    if (box.IsPaintPending())
        box.PaintRichBoxNow();
    return a;
}

// Reads the text by selecting all of it for a moment, then puts the selection back. BufferSize
// includes the terminator, so 10 gives at most 9 characters.
int EditProxyLogic::GetText(int BufferSize, QString &Text)
{
    Text.clear();
    if (BufferSize <= 0)
        return 0;   // not even room for the terminator
    const int start = box.SelStartVariable(), length = box.SelLengthVariable();
    box.SetSelStartVariable(0);
    box.SetSelLengthVariable(TextSize());
    Text = box.GetSelText().left(BufferSize - 1);
    box.SetSelStartVariable(start);
    box.SetSelLengthVariable(length);
    return int(Text.size());
}

int EditProxyLogic::GetTextLength() { return ScreenReaderMode() ? TextSize() : 1; }

// The start is taken from the caret, not from the selection start variable. Start and End carry
// the full values, while the result packs the start in the low half and the end in the high half:
// caret 5 with 3 characters selected gives 5, 8 and 0x00080005. Each half stops at 0xFFFF in a
// longer text.
quint32 EditProxyLogic::GetSel(int &Start, int &End)
{
    const int caret = box.CaretToSelStartAbsolute(box.GetRichBoxCaret());
    Start = std::max(caret, 0);
    End = Start + box.GetSelLength();
    return Low16(caret > 0xFFFF ? 0x10000 : Start) | (Low16(End) << 16);
}

void EditProxyLogic::SetSel(int Start, int End)
{
    // The two special forms must come before the clamping below, which would turn 0 and -1 into an
    // empty selection at 0. A start of -1 drops the selection but leaves its start where it was.
    if (Start == 0 && End == -1) {
        box.SetSelStartVariable(0);
        box.SetSelLengthVariable(TextSize());
        return;
    }
    if (Start == -1) {
        box.SetSelLengthVariable(0);
        return;
    }
    // Positions a reader makes up are kept inside the text.
    const int size = TextSize();
    // The ends may come in either order: 9 and 4 in a text of 6 characters select from 4 to 6, a
    // length of 2.
    const int a = std::clamp(std::min(Start, End), 0, size), b = std::clamp(std::max(Start, End), 0, size);
    box.SetSelStartVariable(a);
    box.SetSelLengthVariable(b - a);
}

// A position at or after the end counts as the last character, so it gives the last line; in an
// empty text position 0 is used.
int EditProxyLogic::LineOfPosition(int position) const
{
    return box.SelStartToLineControlPtr(std::clamp(position, 0, std::max(TextSize() - 1, 0)));
}

// Line -1 means the line where the selection starts. The result is the position of the line's
// first character, or -1 for a line that does not exist.
int EditProxyLogic::LineIndex(int Line)
{
    if (Line == -1)
        Line = LineOfPosition(box.SelStartVariable());
    if (!box.IsValidLineControlPtr(Line))
        return -1;
    return box.LineNumberToSelStart(Line);
}

// Position names a character, not a line; the length is that of the line containing it. The value
// -1 asks instead for what remains of the line after the selection: if the next line starts at 20
// and 3 characters are selected from 12, the result is 5. A selection running past the line gives
// 0.
int EditProxyLogic::LineLength(int Position)
{
    if (Position == -1) {
        const int selStart = std::max(box.SelStartVariable(), 0);
        const int next = box.LineNumberToSelStart(LineOfPosition(selStart) + 1);
        return std::max(0, next - (selStart + box.GetSelLength()));
    }
    if (Position < 0 || Position >= TextSize())
        return 0;
    const int line = LineOfPosition(Position);
    // For the last line this asks for the start of the line after it, so LineNumberToSelStart must
    // accept a number one past the end.
    return box.LineNumberToSelStart(line + 1) - box.LineNumberToSelStart(line);
}

// Borrows the selection as GetText does and puts it back. A buffer without room gives -1 and an
// unknown line gives 0, both with empty text.
int EditProxyLogic::GetLine(int Line, int BufferSize, QString &Text)
{
    Text.clear();
    if (BufferSize <= 0)
        return -1;
    if (!box.IsValidLineControlPtr(Line))
        return 0;
    const int start = box.SelStartVariable(), length = box.SelLengthVariable();
    const int lineStart = box.LineNumberToSelStart(Line);
    box.SetSelStartVariable(lineStart);
    box.SetSelLengthVariable(std::min(box.LineNumberToSelStart(Line + 1) - lineStart, BufferSize - 1));
    // Cut a second time because the selection counts positions, and a paragraph mark that takes up
    // no position of its own can add CR and LF to the text.
    Text = box.GetSelText().left(BufferSize - 1);
    box.SetSelStartVariable(start);
    box.SetSelLengthVariable(length);
    return int(Text.size());
}

// Position -1 means the start of the selection; other positions outside the text are moved to its
// nearest end.
int EditProxyLogic::LineFromChar(int Position)
{
    return LineOfPosition(Position == -1 ? box.SelStartVariable() : Position);
}

// Gives the place of a character with x in the low half and y in the high half. A position past
// the end is taken as the end, and a coordinate left of or above the box becomes 0.
quint32 EditProxyLogic::PosFromChar(int Position, bool PlaceCaret)
{
    if (Position < 0) {
        LogError(QStringLiteral("WndMessageEM_POSFROMCHAR Invalid position: %1").arg(Position));
        return 0;
    }
    const QPoint point = box.SelStartToPointAbsolute(std::min(Position, TextSize()));
    const TCaret caret = box.PointToCaret(point);
    const int token = box.SelStartToTokenControlPtr(std::min(Position, TextSize()));
    const int line = box.IsValidTokenControlPtr(token) ? box.TokenControl(token).TextBoxLineControlPtr : -1;
    const int lineHeight = box.IsValidLineControlPtr(line) ? box.LineControl()[line].LineHeight : 0;
    // The point is moved a quarter of the line height down from the caret's top, into the line:
    // top 100 and height 20 give 105. Without a valid line the height counts as 0.
    const int x = caret.X, y = caret.Y + lineHeight / 4;
    if (PlaceCaret)
        PlaceCaretAt(caret);
    return Low16(std::min(x, 0xFFFF)) | (Low16(std::min(y, 0xFFFF)) << 16);
}

void EditProxyLogic::PlaceCaretAt(const TCaret &caret)
{
    // The caret has to be placed first, as the row and column below are worked out from the caret
    // the box then reports.
    box.PositionCaret(caret);
    // The cursor keys step from the text row and column: they start here.
    box.PositionCaretAtText(box.CaretToTextRow(box.GetRichBoxCaret()), box.CaretToTextColumn(box.GetRichBoxCaret()));
}

// A point that is no valid caret place is logged and replaced by the empty caret, so the caller
// still gets whatever position that converts to.
int EditProxyLogic::CharFromPos(QPoint Point)
{
    TCaret caret{Point.x(), Point.y(), -1};
    if (!box.IsValidCaret(caret)) {
        TextWin::DebugMsg(QStringLiteral("!!RichBox.EM_CHARFROMPOS: Invalid Caret ") + TRichBox::CaretToStr(caret));
        caret = TRichBox::EmptyCaret();
    }
    return box.CaretToSelStartAbsolute(caret);
}

// The value stays the same; the setter is called for its effect on the view.
void EditProxyLogic::ScrollCaret() { box.SetSelStart(box.SelStartVariable()); }

// Which 1 asks for the format at the start of the selection, anything else for that of the first
// token. When the token or its font cannot be found, the result is 0 and nothing but Size is
// filled in.
quint32 EditProxyLogic::GetCharFormat(int Which, TCharFormat &Format)
{
    const quint32 size = Format.Size == CharFormat2Size ? CharFormat2Size : CharFormatSize;
    Format = TCharFormat{};
    Format.Size = size;
    const int token = Which == 1 ? box.SelStartToTokenControlPtr(std::max(box.SelStartVariable(), 0)) : 0;
    if (!box.IsValidTokenControlPtr(token))
        return 0;
    const TTokenControl &t = box.TokenControl(token);
    if (t.FontControlPtr < 0 || t.FontControlPtr >= box.FontControl().size())
        return 0;
    const TFontControl &font = box.FontControl()[t.FontControlPtr];
    Format.Mask = CharFormatMask;
    // One bit for each style, so bold with underline gives 1 + 4 = 5.
    Format.Effects = (font.Style.Contains(fsBold) ? 1u : 0u) | (font.Style.Contains(fsItalic) ? 2u : 0u) |
                     (font.Style.Contains(fsUnderline) ? 4u : 0u) | (font.Style.Contains(fsStrikeOut) ? 8u : 0u);
    Format.Height = font.Size;
    Format.Offset = t.Location.x();
    Format.TextColor = font.Colour;
    Format.FaceName = font.Name.left(31);
    return Format.Mask;
}

// Works in the box's own coordinates. The position is moved into the text, so the end of the text
// gives the rectangle of the last character. Width and height are at least 1, and a box that is
// not loaded gives a null rectangle.
QRect EditProxyLogic::CharacterRect(int Position)
{
    if (!box.IsTextBoxLoaded())
        return QRect();
    const int size = TextSize();
    const int p = std::clamp(Position, 0, std::max(size - 1, 0));
    const TCaret caret = box.PointToCaret(box.SelStartToPointAbsolute(p));
    const int token = box.SelStartToTokenControlPtr(p);
    const TTokenControl &t = box.TokenControl(token);
    // The next character's left edge on the same token, else the token's end.
    const int right = p + 1 < t.SelStart + t.SelLength ? box.PointToCaret(box.SelStartToPointAbsolute(p + 1)).X
                                                       : t.Location.x() + t.TextSize.x();
    return QRect(caret.X, caret.Y, std::max(right - caret.X, 1), std::max(box.CaretHeight(caret), 1));
}

// ---- The accessible text interface ----------------------------------------------------

TRichBoxAccessible::TRichBoxAccessible(TRichBox *Box) : QAccessibleWidget(Box, QAccessible::EditableText) {}

// The cast holds because the constructor accepts nothing but a TRichBox.
TRichBox *TRichBoxAccessible::Box() const { return static_cast<TRichBox *>(widget()); }

// Built anew from the box at each call, so offsets belong to one state of the text. A method that
// converts several values should keep one map for all of them.
TTextMap TRichBoxAccessible::Map() const
{
    if (!EditProxyLogic::ScreenReaderMode()) {
        // As the edit control reports it outside screen-reader mode.
        TTextMap one;
        one.Text = QStringLiteral(" ");
        one.Position = {0};
        return one;
    }
    return BuildTextMap(*Box());
}

void *TRichBoxAccessible::interface_cast(QAccessible::InterfaceType Type)
{
    // The cast to the text interface is needed before the pointer becomes void: with several base
    // classes its address can differ from that of the object.
    if (Type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(Type);
}

// The role given to the constructor is editable text, so the state has to say that the content can
// be selected but not changed.
QAccessible::State TRichBoxAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.editable = false;
    s.selectableText = true;
    return s;
}

QString TRichBoxAccessible::text(QAccessible::Text Kind) const
{
    if (Kind == QAccessible::Value)
        return Map().Text;
    return QAccessibleWidget::text(Kind);
}

int TRichBoxAccessible::selectionCount() const
{
    return EditProxyLogic::ScreenReaderMode() && Box()->SelLengthVariable() > 0 ? 1 : 0;
}

void TRichBoxAccessible::selection(int SelectionIndex, int *StartOffset, int *EndOffset) const
{
    *StartOffset = *EndOffset = 0;
    if (SelectionIndex != 0 || selectionCount() == 0)
        return;
    SelectionOffsets(Map(), *StartOffset, *EndOffset);
}

// Without a selection both ends are the cursor. In the text a, CR, LF, b, selecting the "a" gives
// 0 to 3, because the end at position 1 falls on the "b" after the line break.
void TRichBoxAccessible::SelectionOffsets(const TTextMap &map, int &Start, int &End) const
{
    if (Box()->SelLengthVariable() <= 0) {
        Start = End = CursorOffset(map);
        return;
    }
    const int start = Box()->GetSelStart();
    Start = map.OffsetOf(start);
    End = map.OffsetOf(start + Box()->SelLengthVariable());
}

// The box has a single selection, so adding one replaces it.
void TRichBoxAccessible::addSelection(int StartOffset, int EndOffset) { setSelection(0, StartOffset, EndOffset); }

void TRichBoxAccessible::removeSelection(int SelectionIndex)
{
    if (SelectionIndex == 0 && EditProxyLogic::ScreenReaderMode())
        Box()->SetSelLength(0);
}

void TRichBoxAccessible::setSelection(int SelectionIndex, int StartOffset, int EndOffset)
{
    if (SelectionIndex != 0 || !EditProxyLogic::ScreenReaderMode() || !Box()->IsTextBoxLoaded())
        return;
    const TTextMap map = Map();
    // Ordered before the conversion, so a selection made backwards is accepted.
    const int a = map.PositionOf(std::min(StartOffset, EndOffset)), b = map.PositionOf(std::max(StartOffset, EndOffset));
    EditProxyLogic(*Box()).SetSel(a, b);
    // The length is kept aside before SetSelStart and set again after it, so the selection does
    // not depend on what that setter does to the length.
    const int length = Box()->SelLengthVariable();
    Box()->SetSelStart(Box()->SelStartVariable());
    Box()->SetSelLength(length);
}

int TRichBoxAccessible::cursorPosition() const
{
    if (!EditProxyLogic::ScreenReaderMode() || !Box()->IsTextBoxLoaded())
        return 0;
    return CursorOffset(Map());
}

// Follows the caret shown in the box, not the selection start variable, as GetSel does.
int TRichBoxAccessible::CursorOffset(const TTextMap &map) const
{
    return map.OffsetOf(Box()->CaretToSelStartAbsolute(Box()->GetRichBoxCaret()));
}

// Compares the present state with what was last reported and raises an event just for what
// differs. No selection is remembered as -1, -1: when a selection from 3 to 7 is dropped with the
// cursor at 9, one selection event with 9, 9 goes out, and later cursor moves raise cursor events
// alone.
void TRichBoxAccessible::ReportMoves()
{
    if (!EditProxyLogic::ScreenReaderMode() || !Box()->IsTextBoxLoaded())
        return;
    const TTextMap map = Map();
    const int cursor = CursorOffset(map);
    int start = 0, end = 0;
    SelectionOffsets(map, start, end);
    // A caret moving without a selection is no change of selection.
    const bool selected = Box()->SelLengthVariable() > 0;
    const int keyStart = selected ? start : -1, keyEnd = selected ? end : -1;
    if (keyStart != reportedSelStart || keyEnd != reportedSelEnd) {
        // Remembered before the event is raised, so a call coming back in from a listener does not
        // report the same change again.
        reportedSelStart = keyStart;
        reportedSelEnd = keyEnd;
        QAccessibleTextSelectionEvent event(Box(), start, end);
        event.setCursorPosition(cursor);
        EditProxy::RaiseEvent(&event);
    }
    if (cursor != reportedCursor) {
        reportedCursor = cursor;
        QAccessibleTextCursorEvent event(Box(), cursor);
        EditProxy::RaiseEvent(&event);
    }
}

void TRichBoxAccessible::setCursorPosition(int Position)
{
    if (!EditProxyLogic::ScreenReaderMode() || !Box()->IsTextBoxLoaded())
        return;
    // The order matters: the selection is dropped, its start moved, the caret brought to that
    // start, and last the text row and column are taken from the caret.
    Box()->SetSelLength(0);
    Box()->SetSelStart(std::clamp(Map().PositionOf(Position), 0, Box()->GetTextSize()));
    Box()->PositionCaretToSelStart();
    EditProxyLogic(*Box()).PlaceCaretAt(Box()->GetRichBoxCaret());
}

// Offsets outside the text are moved to its ends; an end at or before the start gives an empty
// string.
QString TRichBoxAccessible::text(int StartOffset, int EndOffset) const
{
    const QString all = Map().Text;
    const int a = std::clamp(StartOffset, 0, int(all.size())), b = std::clamp(EndOffset, 0, int(all.size()));
    return b > a ? all.mid(a, b - a) : QString();
}

int TRichBoxAccessible::characterCount() const { return int(Map().Text.size()); }

namespace {

// The piece of Text of boundary Type around Offset, as [Start, End).
void Boundaries(const QString &text, int offset, QAccessible::TextBoundaryType type, int &start, int &end)
{
    const int size = int(text.size());
    offset = std::clamp(offset, 0, size);
    if (type == QAccessible::NoBoundary) {
        start = 0;
        end = size;
        return;
    }
    // At the end of the text there is no character left, so the piece is empty.
    if (type == QAccessible::CharBoundary) {
        start = std::min(offset, size);
        end = std::min(offset + 1, size);
        return;
    }
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
        // Lines and paragraphs are treated alike and keep their line feed: in "ab", CR, LF, "cd",
        // offset 2 gives 0 to 4 and offset 4 gives 4 to 6. Offset 0 needs its own case, since a
        // search from -1 would begin at the end of the string.
        start = offset > 0 ? int(text.lastIndexOf(u'\n', offset - 1)) + 1 : 0;
        const qsizetype n = text.indexOf(u'\n', offset);
        end = n < 0 ? size : int(n) + 1;
        return;
    }
    QTextBoundaryFinder finder(type == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                                     : QTextBoundaryFinder::Word,
                               text);
    // Steps back only from inside a piece: in "one two" offset 5 gives the word from 4 to 7, while
    // offset 3 is already a boundary and gives the blank from 3 to 4. Types not handled above,
    // other than sentences, are split as words.
    finder.setPosition(offset);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    start = std::max(int(finder.position()), 0);
    const int next = int(finder.toNextBoundary());
    end = next < 0 ? size : next;
}

} // namespace

QString TRichBoxAccessible::textAtOffset(int Offset, QAccessible::TextBoundaryType Type, int *StartOffset,
                                         int *EndOffset) const
{
    const QString all = Map().Text;
    Boundaries(all, Offset, Type, *StartOffset, *EndOffset);
    return all.mid(*StartOffset, *EndOffset - *StartOffset);
}

// Finds the piece around Offset first, then the piece holding the character just before it. For
// words that can be the blank in between: offset 5 in "one two" gives the blank at 3.
QString TRichBoxAccessible::textBeforeOffset(int Offset, QAccessible::TextBoundaryType Type, int *StartOffset,
                                             int *EndOffset) const
{
    const QString all = Map().Text;
    int start = 0, end = 0;
    Boundaries(all, Offset, Type, start, end);
    if (start <= 0) {
        *StartOffset = *EndOffset = 0;
        return QString();
    }
    Boundaries(all, start - 1, Type, *StartOffset, *EndOffset);
    return all.mid(*StartOffset, *EndOffset - *StartOffset);
}

QString TRichBoxAccessible::textAfterOffset(int Offset, QAccessible::TextBoundaryType Type, int *StartOffset,
                                            int *EndOffset) const
{
    const QString all = Map().Text;
    int start = 0, end = 0;
    Boundaries(all, Offset, Type, start, end);
    // Nothing follows the last piece, so both offsets are set to the length of the text.
    if (end >= all.size()) {
        *StartOffset = *EndOffset = int(all.size());
        return QString();
    }
    Boundaries(all, end, Type, *StartOffset, *EndOffset);
    return all.mid(*StartOffset, *EndOffset - *StartOffset);
}

QRect TRichBoxAccessible::characterRect(int Offset) const
{
    if (!EditProxyLogic::ScreenReaderMode())
        return QRect();
    const QRect local = EditProxyLogic(*Box()).CharacterRect(Map().PositionOf(Offset));
    // A null rectangle is passed on as it is; mapping it would make it look like a real place on
    // the screen.
    return local.isNull() ? QRect() : QRect(Box()->mapToGlobal(local.topLeft()), local.size());
}

int TRichBoxAccessible::offsetAtPoint(const QPoint &Point) const
{
    if (!EditProxyLogic::ScreenReaderMode() || !Box()->IsTextBoxLoaded())
        return -1;
    const QPoint local = Box()->mapFromGlobal(Point);
    // A point outside the box gives -1 and is never matched to the nearest character.
    if (!Box()->rect().contains(local))
        return -1;
    return Map().OffsetOf(EditProxyLogic(*Box()).CharFromPos(local));
}

void TRichBoxAccessible::scrollToSubstring(int StartIndex, int)
{
    // The view is moved through the start of the selection, so that start changes too. The end of
    // the wanted range is not used.
    if (EditProxyLogic::ScreenReaderMode() && Box()->IsTextBoxLoaded())
        Box()->SetSelStart(std::clamp(Map().PositionOf(StartIndex), 0, Box()->GetTextSize()));
}

// The run of equal attributes is one token, and its ends are converted to offsets. When no
// attributes can be given, the text is empty and both offsets equal Offset.
QString TRichBoxAccessible::attributes(int Offset, int *StartOffset, int *EndOffset) const
{
    *StartOffset = *EndOffset = Offset;
    TRichBox *box = Box();
    if (!EditProxyLogic::ScreenReaderMode() || !box->IsTextBoxLoaded())
        return QString();
    const TTextMap map = Map();
    const int token = box->SelStartToTokenControlPtr(map.PositionOf(Offset));
    const TTokenControl &t = box->TokenControl(token);
    if (t.FontControlPtr < 0 || t.FontControlPtr >= box->FontControl().size())
        return QString();
    const TFontControl &font = box->FontControl()[t.FontControlPtr];
    *StartOffset = map.OffsetOf(t.SelStart);
    *EndOffset = std::max(map.OffsetOf(t.SelStart + t.SelLength), *StartOffset);
    // Red is in the lowest byte: 0x0000FF gives rgb(255,0,0).
    const int r = int(font.Colour & 0xFF), g = int((font.Colour >> 8) & 0xFF), b = int((font.Colour >> 16) & 0xFF);
    QString out = QStringLiteral("font-family:\"%1\";font-size:%2pt;").arg(font.Name).arg(font.Size);
    out += QStringLiteral("font-weight:%1;").arg(font.Style.Contains(fsBold) ? 700 : 400);
    out += QStringLiteral("font-style:%1;").arg(font.Style.Contains(fsItalic) ? QStringLiteral("italic")
                                                                               : QStringLiteral("normal"));
    if (font.Style.Contains(fsUnderline))
        out += QStringLiteral("text-underline-style:solid;");
    if (font.Style.Contains(fsStrikeOut))
        out += QStringLiteral("text-line-through-type:single;");
    out += QStringLiteral("color:rgb(%1,%2,%3);").arg(r).arg(g).arg(b);
    return out;
}

namespace EditProxy {

namespace {

const char *const ReportPending = "kyvAccessibleReportPending";

void ReportMovesNow(TRichBox *box)
{
    // An invalid value removes the property. This comes before the checks, so that a report given
    // up there does not block later ones.
    box->setProperty(ReportPending, QVariant());
    if (!AccessibilityActive() || !EditProxyLogic::ScreenReaderMode())
        return;
    // The interface Qt returns may be missing or of another class, so the cast is tested.
    if (auto *a = dynamic_cast<TRichBoxAccessible *>(QAccessible::queryAccessibleInterface(box)))
        a->ReportMoves();
}

// Keys and the mouse move the caret and the selection along many paths; what
// they left is reported after each of them.
class TMoveWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            if (auto *box = qobject_cast<TRichBox *>(watched))
                CaretOrSelectionMoved(*box);
            break;
        default:
            break;
        }
        // The event is never held back. The filter runs before the box handles it, which is why
        // the report is queued: by then the box has moved its caret.
        return false;
    }
};

// Qt tries the factory with the class name of an object and then those of its base classes; null
// leaves the object to other factories. The watcher has the box as its parent and is deleted with
// it.
QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TRichBox"))
        if (auto *box = qobject_cast<TRichBox *>(object)) {
            box->installEventFilter(new TMoveWatcher(box));
            return new TRichBoxAccessible(box);
        }
    return nullptr;
}

} // namespace

// The code here asks and reports through these two pointers, so assigning another function
// replaces Qt's at each such place.
bool (*AccessibilityActive)() = &QAccessible::isActive;
void (*RaiseEvent)(QAccessibleEvent *) = &QAccessible::updateAccessibility;

void CaretOrSelectionMoved(TRichBox &Box)
{
    // A valid property means a report is already waiting. Ten mouse moves before the event loop
    // runs it therefore give one report, made from the state at that time.
    if (!AccessibilityActive() || Box.property(ReportPending).isValid())
        return;
    Box.setProperty(ReportPending, true);
    // The box can be destroyed before the queued call runs; the guarded pointer is then null.
    QPointer<TRichBox> box(&Box);
    QMetaObject::invokeMethod(
        &Box,
        [box] {
            if (box)
                ReportMovesNow(box);
        },
        Qt::QueuedConnection);
}

void InstallAccessibleFactory()
{
    static bool installed = false;
    // Further calls do nothing, so the factory is not entered twice.
    if (!installed) {
        QAccessible::installFactory(&Factory);
        installed = true;
    }
}

} // namespace EditProxy
