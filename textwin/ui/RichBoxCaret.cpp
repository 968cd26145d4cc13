// TRichBox caret and selection: the five ways the box names a place (selection
// position, text index, token, point, text row and column) and the conversions
// between them, the caret the box draws, and the selection highlight.
//
// A selection position counts the characters of the box text without its
// in-band markers; a text index counts them. Points are document coordinates
// (as token locations); a caret's Y is measured from the top of the first
// visible line.
#include "textwin/ui/RichBox.h"

#include "textwin/ui/EditProxy.h"

#include <QPainter>
#include <QPalette>

using PrntRTF::IsControlCharacter;

namespace {

// Shared by all boxes in the program. PositionCaret reads it each time it restarts the blink
// timer, so a new value takes effect at the next caret move.
int CaretBlinkInterval = 500;

TColor FromQColor(const QColor &c) { return RGBColour(c.red(), c.green(), c.blue()); }

// The low byte holds red, the next green and the third blue: 0xFF8040 gives red 64, green 128,
// blue 255.
QColor ToQColor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

} // namespace

QString TRichBox::CaretToStr(const TCaret &caret)
{
    return QStringLiteral("X=%1 Y=%2 Z=%3").arg(caret.X).arg(caret.Y).arg(caret.TokenControlPtr);
}

QString TRichBox::PointToStr(QPoint point) { return QStringLiteral("X=%1 Y=%2").arg(point.x()).arg(point.y()); }

QString TRichBox::SelStartAndLengthToString() const
{
    return QStringLiteral(" SelStart=%1 SelLength=%2").arg(FSelStart).arg(FSelLength);
}

// Values below 1 are raised to 1, so the timer is not given a zero or negative interval.
void TRichBox::SetCaretBlinkInterval(int milliseconds) { CaretBlinkInterval = qMax(1, milliseconds); }

TColor TRichBox::HighlightColour() const { return FromQColor(palette().color(QPalette::Highlight)); }

TColor TRichBox::HighlightedTextColour() const { return FromQColor(palette().color(QPalette::HighlightedText)); }

// The offset between document Y and caret Y: subtract it to go from a point to a caret, add it to
// go back. With no valid first token on display it is 0 and the two scales agree.
int TRichBox::TopOfFirstVisibleLine() const
{
    return IsValidTokenControlPtr(TokenControlDisplayPtr) ? FTokenControl[size_t(TokenControlDisplayPtr)].Location.y() : 0;
}

// Does no range check: the line must exist and its first token must be valid, so callers test for
// a loaded box or a valid line first.
int TRichBox::LineStartSelStart(int line) const
{
    return FTokenControl[size_t(FLineControl[line].TokenControlPtr)].SelStart;
}

// A stored caret keeps the token it was worked out for; a caret without one
// is found by its coordinates.
int TRichBox::TokenOfCaret(const TCaret &caret) const
{
    return IsValidTokenControlPtr(caret.TokenControlPtr) ? caret.TokenControlPtr : CaretToTokenControlPtr(caret);
}

// ---- Selection position and text index ------------------------------------------

int TRichBox::AdjustSelStartForControlCharacters(int selStart) const
{
    // Steps over markers to find the text index of a character. Each marker met moves both the
    // result and the scan limit on by one. With a marker followed by "ab", position 0 scans the
    // marker, then "a", and gives index 1. A position past the end of the text is not clamped, and
    // -1 comes back as -1.
    int index = selStart;
    int limit = selStart + 1;
    for (int n = 1; n <= FText.size() && n <= limit; ++n)
        if (IsControlCharacter(FText[n - 1])) {
            ++limit;
            ++index;
        }
    return index;
}

// The inverse of AdjustSelStartForControlCharacters. The character at the index itself is included
// in the count, so the index of a marker gives the position of the character before it: in "a",
// marker, "b", index 1 gives 0 and index 2 gives 1. A leading marker has no such character and
// gives -1.
int TRichBox::AdjustSelStartWithoutControlCharacters(int index) const
{
    int markers = 0;
    const int end = qMin<qsizetype>(index + 1, FText.size());
    for (int i = 0; i < end; ++i)
        markers += IsControlCharacter(FText[i]);
    const int position = index - markers;
    return position < 0 ? -1 : position;
}

// Turns the current selection into a start and length in text indexes, ready for cutting out of
// FText. It can change state on the way: missing caret tokens are filled in, and a selection
// dragged upwards has FSelStart and FSelLength worked out again.
void TRichBox::AdjustSelStartAndSelLengthWithoutControlCharacters(int &start, int &length)
{
    if (MouseDownCaret.TokenControlPtr == -1)
        MouseDownCaret.TokenControlPtr = CaretToTokenControlPtr(MouseDownCaret);
    if (MouseUpCaret.TokenControlPtr == -1)
        MouseUpCaret.TokenControlPtr = CaretToTokenControlPtr(MouseUpCaret);
    // Taken before the carets are compared. When the mouse-up token comes first, the start has to
    // be that token's start instead of the anchor held in FSelStart.
    int selStart = FSelStart;
    if (MouseUpCaret.TokenControlPtr < MouseDownCaret.TokenControlPtr && IsValidTokenControlPtr(MouseUpCaret.TokenControlPtr)) {
        selStart = FTokenControl[size_t(MouseUpCaret.TokenControlPtr)].SelStart;
        SetSelLengthBetweenTwoCarets(MouseDownCaret, MouseUpCaret);
    }
    start = AdjustSelStartForControlCharacters(selStart);
    // Markers inside the selection count; those after its last character do
    // not, so that a selection ending a paragraph does not end with its break.
    length = FSelLength > 1 ? AdjustSelStartForControlCharacters(selStart + FSelLength - 1) + 1 - start : FSelLength;
}

// ---- Tokens, points and lines ---------------------------------------------------------

// The last token starting at or before the position: the one that holds its
// character (an empty token shares its start with the token after it).
int TRichBox::SelStartToTokenControlPtr(int selStart) const
{
    // A binary search, so the tokens must be in rising order of SelStart. A match moves on to the
    // upper half, which makes the later of two tokens with the same start win. A position before
    // the first token gives 0, and so does an empty token list, so callers must rule that case out
    // before using the result as an index.
    int low = 0, high = High_TokenControl, found = 0;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int value = FTokenControl[size_t(mid)].SelStart;
        if (value <= selStart) {
            found = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return found;
}

// Gives the left edge of the token, not of the character: every position inside one token gives
// the same point. SelStartToPointAbsolute goes on to the character.
QPoint TRichBox::SelStartToPoint(int selStart) const
{
    if (High_TokenControl < 0)
        return QPoint(0, 0);
    return FTokenControl[size_t(SelStartToTokenControlPtr(selStart))].Location;
}

QPoint TRichBox::SelStartToPointAbsolute(int selStart)
{
    if (High_TokenControl < 0)
        return QPoint(0, 0);
    const int token = SelStartToTokenControlPtr(selStart);
    const TTokenControl &t = FTokenControl[size_t(token)];
    // Held within the token, so a position past its last character measures the whole token text
    // and lands on its right edge.
    const int into = qBound(0, selStart - t.SelStart, t.SelLength);
    return t.Location + QPoint(MeasureWidth(FontCacheFor(t.FontControlPtr), TokenTextView(token).left(into)), 0);
}

int TRichBox::SelStartToLineControlPtr(int selStart) const
{
    int column = 0;
    return SelStartToLineControlPtrAndColumn(selStart, column);
}

int TRichBox::SelStartToLineControlPtrAndColumn(int selStart, int &column) const
{
    column = 0;
    if (High_TokenControl < 0)
        return 0;
    const TTokenControl &t = FTokenControl[size_t(SelStartToTokenControlPtr(selStart))];
    column = t.Column;
    return t.TextBoxLineControlPtr;
}

// Leaves an empty caret when the box is not loaded or the selection start is -1. The call to
// GetSelStart may itself reorder an upward selection, so this is more than a plain lookup.
void TRichBox::SelStartToCaret(int selStart, TCaret &caret)
{
    caret = EmptyCaret();
    if (!IsTextBoxLoaded() || GetSelStart() == -1)
        return;
    // A position scrolled out of view has no place on screen, so the caret goes to the first token
    // on display instead.
    const QPoint point = IsSelStartInVisibleArea(selStart) ? SelStartToPoint(selStart)
                                                            : FTokenControl[size_t(TokenControlDisplayPtr)].Location;
    caret = PointToCaret(point);
    if (IsValidCaret(caret))
        return;
    // A caret outside the client area drops an existing selection; with nothing selected it is
    // logged. Both ways end with an empty caret.
    if (FSelLength != 0)
        SetSelLength(0);
    else
        TextWin::DebugMsg("SelStartToCaret: Invalid SelStart=" + QString::number(selStart) + " Result." +
                          CaretToStr(caret) + " Lines In Control: " + QString::number(FLineControl.size() - 1));
    caret = EmptyCaret();
}

int TRichBox::PointToTokenControlPtr(QPoint point) const
{
    if (High_TokenControl < 0 || FLineControl.isEmpty())
        return 0;
    // The last line whose top is not below the point.
    int low = 0, high = int(FLineControl.size()) - 1, line = 0;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (LineTop(mid) <= point.y()) {
            line = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    // Token locations run from the left even in BiDi mode, so the point's X is mirrored before it
    // is compared with them. CaretToPoint mirrors back the other way.
    const int x = FBiDiMode ? PLineSize - point.x() : point.x();
    const int first = FLineControl[line].TokenControlPtr;
    int token = first;
    // Walks the tokens of the line from left to right for the one that covers X. With left edges
    // 0, 40 and 90, an X of 60 stops at 90 and gives the token at 40. An X left of the first token
    // gives the first, and one right of the last left edge gives the last.
    for (int k = first; k <= High_TokenControl && FTokenControl[size_t(k)].TextBoxLineControlPtr == line; ++k) {
        const int left = FTokenControl[size_t(k)].Location.x();
        if (left == x)
            return k;
        if (left > x)
            return k == first ? first : k - 1;
        token = k;
    }
    return token;
}

int TRichBox::PointToSelStart(QPoint point) const
{
    if (High_TokenControl < 0)
        return 0;
    return FTokenControl[size_t(PointToTokenControlPtr(point))].SelStart;
}

// X stays as it is and Y becomes relative to the first visible line. The token is stored too, so
// TokenOfCaret need not search for it again.
TCaret TRichBox::PointToCaret(QPoint point) const
{
    return TCaret{point.x(), point.y() - TopOfFirstVisibleLine(), PointToTokenControlPtr(point)};
}

int TRichBox::PointToLineControlPtr(QPoint point) const
{
    int column = 0;
    return PointToLineControlPtrAndColumn(point, column);
}

int TRichBox::PointToLineControlPtrAndColumn(QPoint point, int &column) const
{
    column = 0;
    if (High_TokenControl < 0)
        return 0;
    // The column is the one stored with the token, so it is the same for every point inside that
    // token. CaretToTextColumn measures single characters.
    const TTokenControl &t = FTokenControl[size_t(PointToTokenControlPtr(point))];
    column = t.Column;
    return t.TextBoxLineControlPtr;
}

int TRichBox::PointToLineControlPtrAndColumn(int &column) const
{
    return PointToLineControlPtrAndColumn(CaretToPoint(MouseUpCaret), column);
}

// Besides testing the point it pulls it into the document in place, so a caller that needs the
// original must copy it first. In an unloaded box the bottom is 0, which leaves Y = 0 as the one
// valid height.
bool TRichBox::IsValidPoint(QPoint &point) const
{
    const QPoint given = point;
    int bottom = 0;
    if (IsTextBoxLoaded()) {
        const int last = int(FLineControl.size()) - 1;
        bottom = LineTop(last) + FLineControl[last].LineHeight;
    }
    point.setX(qBound(0, point.x(), qMax(0, CanvasWidth())));
    point.setY(qBound(0, point.y(), bottom));
    return point == given;
}

// ---- Carets ---------------------------------------------------------------------------

QPoint TRichBox::CaretToPoint(const TCaret &caret) const
{
    if (!IsTextBoxLoaded())
        return QPoint(0, 0);
    // The search goes by coordinates and ignores any token stored in the caret. The result is the
    // corner of the token found, so X and Y both snap to it.
    const int token = PointToTokenControlPtr(QPoint(caret.X, TopOfFirstVisibleLine() + caret.Y));
    QPoint point = FTokenControl[size_t(token)].Location;
    // Mirrored to match the X that PointToTokenControlPtr expects. CaretToTokenControlPtr passes
    // this point straight back to it, and the two mirrorings cancel out.
    if (FBiDiMode)
        point.setX(PLineSize - point.x());
    const QPoint found = point;
    if (!IsValidPoint(point))
        TextWin::DebugMsg("CaretToPoint: Invalid Caret." + CaretToStr(caret) + " Result." + PointToStr(found) +
                          " Lines In Control: " + QString::number(FLineControl.size() - 1));
    return point;
}

int TRichBox::CaretToTokenControlPtr(const TCaret &caret) const
{
    if (!IsTextBoxLoaded())
        return 0;
    return PointToTokenControlPtr(CaretToPoint(caret));
}

int TRichBox::CaretToSelStart(const TCaret &caret) const
{
    if (!IsTextBoxLoaded())
        return 0;
    return FTokenControl[size_t(CaretToTokenControlPtr(caret))].SelStart;
}

int TRichBox::CaretToLineControlPtr(const TCaret &caret) const
{
    if (!IsTextBoxLoaded())
        return 0;
    // X is set to 0 because the height alone decides the line.
    return FTokenControl[size_t(CaretToTokenControlPtr(TCaret{0, caret.Y, -1}))].TextBoxLineControlPtr;
}

int TRichBox::CaretToTextRow(const TCaret &caret) const
{
    return CaretToLineControlPtr(caret) - GetFirstVisibleLineNumber();
}

int TRichBox::CaretToTextColumn(const TCaret &caret)
{
    if (!IsTextBoxLoaded())
        return 0;
    const int token = CaretToTokenControlPtr(caret);
    const TTokenControl &t = FTokenControl[size_t(token)];
    // Starts with the characters of the line before this token, then adds those of the token that
    // fit wholly left of the caret. If the token starts at column 5 and X = 40 with characters 8
    // wide, a caret at X = 60 has room for two more, giving column 7.
    int column = t.SelStart - LineStartSelStart(t.TextBoxLineControlPtr);
    const QStringView text = TokenTextView(token);
    TFontCache &cache = FontCacheFor(t.FontControlPtr);
    const int room = caret.X - t.Location.x();
    for (qsizetype n = 1; n <= text.size(); ++n) {
        if (MeasureWidth(cache, text.left(n)) > room)
            break;
        ++column;
    }
    return column;
}

// Exact to the character, where CaretToSelStart stops at the start of the token.
int TRichBox::CaretToSelStartAbsolute(const TCaret &caret)
{
    if (!IsTextBoxLoaded())
        return 0;
    const int token = CaretToTokenControlPtr(caret);
    return LineStartSelStart(FTokenControl[size_t(token)].TextBoxLineControlPtr) + CaretToTextColumn(caret);
}

// Moves the caret's Y to the top of the line it falls in and stores the token; X is kept.
TCaret TRichBox::CaretAdjust(const TCaret &caret) const
{
    TCaret adjusted = caret;
    if (!IsTextBoxLoaded())
        return adjusted;
    adjusted.TokenControlPtr = CaretToTokenControlPtr(caret);
    adjusted.Y = FTokenControl[size_t(adjusted.TokenControlPtr)].Location.y() - TopOfFirstVisibleLine();
    return adjusted;
}

TCaret TRichBox::CaretSetToClientRect(const TCaret &caret) const
{
    TCaret clamped = caret;
    clamped.X = qBound(0, caret.X, qMax(0, CanvasWidth()));
    clamped.Y = qBound(0, caret.Y, qMax(0, height()));
    // Found after clamping, so that the token belongs to the new coordinates and not to the ones
    // passed in.
    clamped.TokenControlPtr = CaretToTokenControlPtr(clamped);
    return clamped;
}

// Compares coordinates alone, so a missing or outdated token does not make a caret invalid. The
// right and bottom edges count as inside.
bool TRichBox::IsValidCaret(const TCaret &caret) const
{
    const TCaret clamped = CaretSetToClientRect(caret);
    return clamped.X == caret.X && clamped.Y == caret.Y;
}

// ---- Rows and columns ---------------------------------------------------------------------

int TRichBox::TextColumnToCaret_X(int row, int column)
{
    const int line = GetFirstVisibleLineNumber() + row;
    if (!IsValidLineControlPtr(line))
        return 0;
    const int lineStart = LineStartSelStart(line);
    int last = FLineControl[line].TokenControlPtr;
    for (int k = last; k <= High_TokenControl && FTokenControl[size_t(k)].TextBoxLineControlPtr == line; ++k) {
        const TTokenControl &t = FTokenControl[size_t(k)];
        const int spanStart = t.SelStart - lineStart;
        // The span is half open, so a column on the border of two tokens belongs to the second,
        // and an empty token matches no column.
        if (column >= spanStart && column < spanStart + t.SelLength) {
            const QStringView before = TokenTextView(k).left(column - spanStart);
            return t.Location.x() + MeasureWidth(FontCacheFor(t.FontControlPtr), before);
        }
        last = k;
    }
    const TTokenControl &t = FTokenControl[size_t(last)];
    // The column was not found in the line, so the caret goes to the line's right end and
    // FTextColumn is corrected to match. In a line of 12 characters, column 20 becomes 12.
    FTextColumn = t.SelStart + t.SelLength - lineStart;
    return t.Location.x() + t.TextSize.x();
}

int TRichBox::TextRowToCaret_Y(int row) const
{
    if (!IsTextBoxLoaded())
        return 0;
    int line = GetFirstVisibleLineNumber() + row;
    // A row outside the document is drawn back to its first or last line, depending on the sign of
    // the row.
    if (!IsValidLineControlPtr(line))
        line = row < 0 ? 0 : int(FLineControl.size()) - 1;
    return LineTop(line) - TopOfFirstVisibleLine();
}

int TRichBox::LineNumberToSelStart(int line) const
{
    if (line < 0 || High_TokenControl < 0 || FLineControl.isEmpty())
        return 0;
    // A line past the last one stands for the end of the text, after the last character.
    if (line >= FLineControl.size()) {
        const TTokenControl &t = FTokenControl[size_t(High_TokenControl)];
        return t.SelStart + t.SelLength;
    }
    return LineStartSelStart(line);
}

int TRichBox::GetLastTokenControlPtrForLineNumber(int line) const
{
    if (!IsValidLineControlPtr(line)) {
        TextWin::DebugMsg("TRichBox.GetLastTokenControlPtrForLine: LineNo Invalid: " + QString::number(line));
        return High_TokenControl;
    }
    if (line + 1 >= FLineControl.size())
        return High_TokenControl;
    // Tokens are stored line by line, so a line ends just before the first token of the next.
    return FLineControl[line + 1].TokenControlPtr - 1;
}

bool TRichBox::IsSelStartInVisibleArea(int selStart) const
{
    if (!IsTextBoxLoaded())
        return false;
    const int first = GetFirstVisibleLineNumber();
    const int lastToken = GetLastTokenControlPtrForLineNumber(GetLastVisibleLineNumber());
    const TTokenControl &end = FTokenControl[size_t(lastToken)];
    // The end is inclusive, so a caret just after the last visible character still counts as on
    // screen.
    return selStart >= LineStartSelStart(first) && selStart <= end.SelStart + end.SelLength;
}

// Tests the text's own font colour against the highlight option for this window type; the
// selection highlight plays no part.
bool TRichBox::IsTextAtCaretHighlighted(TWindowTypes windowType, const TCaret &caret) const
{
    if (!IsTextBoxLoaded())
        return false;
    const int token = CaretToTokenControlPtr(caret);
    const int font = FTokenControl[size_t(token)].FontControlPtr;
    return font >= 0 && font < FFontControl.size() &&
           FFontControl[font].Colour == KyvTypes::Opt.HighlightColor[size_t(windowType)];
}

// ---- The selection ----------------------------------------------------------------------

int TRichBox::GetSelStart()
{
    if (!IsRichBoxExists(this))
        return 0;
    // A selection dragged or stretched upwards ends before its anchor: its
    // start is the earlier end, whatever the anchor left in FSelStart.
    if (FSelLength > 0 && IsTextBoxLoaded() && MouseUpCaret.X != -1 &&
        IsValidTokenControlPtr(MouseUpCaret.TokenControlPtr) && IsValidTokenControlPtr(MouseDownCaret.TokenControlPtr) &&
        MouseUpCaret.TokenControlPtr < MouseDownCaret.TokenControlPtr)
        SetSelLengthBetweenTwoCarets(MouseDownCaret, MouseUpCaret);
    return FSelStart;
}

// Moves the caret to a position, scrolling if needed; -1 is kept as "no position". For a position
// in view, PositionCaret then sets FSelStart from the caret, so it settles on the start of its
// token: 7 in a token starting at 5 becomes 5.
void TRichBox::SetSelStart(int value)
{
    if (value == -1) {
        FSelStart = -1;
        return;
    }
    if (!IsTextBoxLoaded()) {
        FSelStart = 0;
        return;
    }
    FSelStart = value;
    if (IsSelStartInVisibleArea(value)) {
        PositionCaretToSelStart();
        return;
    }
    const int line = SelStartToLineControlPtr(value);
    // Puts the start of the position's line at the top of the view. The repaint is debounced, so
    // several quick calls need not each paint.
    SetTokenControlDisplayPtr(FLineControl[line].TokenControlPtr);
    DebouncePaintMessages("SetSelStart");
}

QString TRichBox::GetSelText()
{
    if (!IsRichBoxExists(this) || FText.isEmpty())
        return QString();
    int start = 0, length = 0;
    AdjustSelStartAndSelLengthWithoutControlCharacters(start, length);
    if (start < 0 || length <= 0)
        return QString();
    QString text = FText.mid(start, length);
    // These replacements come before the final removal of control characters, while the line and
    // paragraph markers are still there to be turned into a space and a line end.
    text.replace(QStringLiteral(" \uFF40"), QStringLiteral(" "));
    text.replace(QChar(PrntRTF::MarkerLineBreak), QChar(u' '));
    text.replace(QChar(PrntRTF::MarkerParagraph), QStringLiteral("\r\n"));
    return RemoveControlCharactersFromText(text);
}

int TRichBox::GetSelLength()
{
    if (!IsRichBoxExists(this))
        return 0;
    // Counted from the text instead of read from FSelLength. The CR LF pairs that GetSelText puts
    // in for paragraph breaks are taken out again, so a break adds nothing to the length.
    return int(GetSelText().remove(QStringLiteral("\r\n")).size());
}

void TRichBox::SetSelLength(int value)
{
    if (!IsTextBoxLoaded())
        return;
    FSelLength = value;
    EditProxy::CaretOrSelectionMoved(*this);
    if (value <= 0) {
        MouseMoveHighLightClear();
        return;
    }
    // The old range between the mouse carets is painted back to the plain background before the
    // new range is highlighted. In the reverse order it could wipe out part of the new highlight.
    MouseMoveHighLight(MouseDownCaret, MouseUpCaret, FColour);
    PaintRichBoxNow();
    // The -1 names the last selected character. With start 10 and length 5 that is 14; position 15
    // may already be in the next token, which would then be highlighted too.
    MouseMoveHighLight(SelStartToTokenControlPtr(FSelStart), SelStartToTokenControlPtr(FSelStart + value - 1),
                       HighlightColour());
    PositionCaretToSelStart();
}

// Selects whole tokens, from the start of the earlier to the end of the later, whichever caret
// comes first. With tokens starting at 10 and at 18, the second 4 long, the start is 10 and the
// length 12. It sets the two fields without painting, except that equal carets clear the selection
// through SetSelLength.
void TRichBox::SetSelLengthBetweenTwoCarets(const TCaret &a, const TCaret &b)
{
    if (a.X == b.X && a.Y == b.Y) {
        SetSelLength(0);
        return;
    }
    int first = TokenOfCaret(a), last = TokenOfCaret(b);
    if (last < first)
        std::swap(first, last);
    if (!IsValidTokenControlPtr(first) || !IsValidTokenControlPtr(last))
        return;
    FSelStart = FTokenControl[size_t(first)].SelStart;
    FSelLength = FTokenControl[size_t(last)].SelStart + FTokenControl[size_t(last)].SelLength - FSelStart;
}

// ---- Placing the caret ----------------------------------------------------------------------

void TRichBox::PositionCaret(const TCaret &caret)
{
    // The same coordinates over scrolled text are another place.
    const QString text = CaretToStr(caret) + u'@' + QString::number(TokenControlDisplayPtr);
    // Asking for the same place again does nothing, so the blink is not restarted.
    // PositionCaretToSelStart empties LastCaretText to get past this test.
    if (text == LastCaretText)
        return;
    LastCaretText = text;
    // FCaretRect still holds the old place here. It is repainted now and again after the rectangle
    // has moved, so the old caret goes and the new one appears.
    update(FCaretRect);
    if (IsTextBoxLoaded()) {
        // Has to run before RichBoxCaret changes, since it repaints the token under the old caret.
        // It is skipped while text is selected.
        if (FSelLength == 0)
            CaretErase();
        RichBoxCaret = CaretSetToClientRect(caret);
    } else {
        RichBoxCaret = EmptyCaret();
    }
    // The selection start follows the caret, to the start of the token under it.
    FSelStart = CaretToSelStart(RichBoxCaret);
    FCaretRect = QRect(RichBoxCaret.X, RichBoxCaret.Y, CaretWidth(), CaretHeight(RichBoxCaret));
    // Shown at once and the timer restarted, so a caret that has just moved stays visible for a
    // full interval.
    FCaretShown = true;
    if (CaretBlinkTimer)
        CaretBlinkTimer->Restart(CaretBlinkInterval);
    update(FCaretRect);
    CaretValid = true;
    if (ScrollBar)
        ScrollBarUpdatePositionAndTitle(CaretToLineControlPtr(RichBoxCaret));
    EditProxy::CaretOrSelectionMoved(*this);
}

void TRichBox::CaretBlink()
{
    FCaretShown = !FCaretShown;
    update(FCaretRect);
}

void TRichBox::PositionCaretToSelStart()
{
    TCaret caret = EmptyCaret();
    if (IsTextBoxLoaded())
        SelStartToCaret(GetSelStart(), caret);
    // Forces a full placement even if the coordinates are unchanged.
    LastCaretText.clear();
    PositionCaret(caret);
}

// Row and column count from the top left of the visible text. Both are brought into range and
// stored before they are turned into coordinates, and FTextColumn may be shortened again by
// TextColumnToCaret_X when the line is too short.
void TRichBox::PositionCaretAtText(int row, int column)
{
    FTextRow = row;
    FTextColumn = column;
    const int lines = LinesOnCurrentScreen(GetFirstVisibleLineNumber());
    // One row past the end is accepted quietly as the last row; anything further out is logged and
    // clamped. With 20 lines on screen, rows 20 and 25 both become 19, the second with a message.
    if (FTextRow == lines) {
        FTextRow = lines - 1;
    } else if (FTextRow < 0 || FTextRow >= lines) {
        TextWin::DebugMsg(QStringLiteral("PositionCaretAtText Range Error Text Row: %1 (0 <= X < %2)").arg(FTextRow).arg(lines));
        FTextRow = qBound(0, FTextRow, lines - 1);
    }
    const int width = CanvasWidth();
    if (FTextColumn < 0 || FTextColumn > width) {
        // A column one past the limit goes back to 0 without a message.
        if (FTextColumn > width + 1)
            TextWin::DebugMsg(QStringLiteral("PositionCaretAtText Range Error Text Column: %1 (0 <= X <= %2) for Row: %3")
                                  .arg(FTextColumn).arg(width).arg(FTextRow));
        FTextColumn = 0;
    }
    const int x = TextColumnToCaret_X(FTextRow, FTextColumn);
    PositionCaret(TCaret{x, TextRowToCaret_Y(FTextRow), -1});
}

void TRichBox::PositionCaretToFirstLineOnScreen()
{
    if (!IsTextBoxLoaded())
        return;
    SetSelStart(LineStartSelStart(GetFirstVisibleLineNumber()));
    PositionCaretToSelStart();
}

// Resets the stored caret and selection start without asking for a repaint.
void TRichBox::CaretReset()
{
    RichBoxCaret = EmptyCaret();
    FSelStart = CaretToSelStart(RichBoxCaret);
}

void TRichBox::CaretErase()
{
    if (IsTextBoxLoaded() && IsValidTokenControlPtr(RichBoxCaret.TokenControlPtr))
        PaintRichBoxToken(RichBoxCaret.TokenControlPtr);
    update(FCaretRect);
}

int TRichBox::CaretHeight(const TCaret &caret) const
{
    // A fixed height, so that a box without text still has a caret to draw.
    if (!IsTextBoxLoaded())
        return 17;
    return FLineControl[CaretToLineControlPtr(caret)].LineHeight;
}

// ---- The highlight ----------------------------------------------------------------------

void TRichBox::PaintTokens(int firstToken, int lastToken, TColor background, bool highlighted)
{
    if (lastToken < firstToken || !IsTextBoxLoaded() || width() <= 0 || height() <= 0)
        return;
    EnsureCanvas();
    BeginDrawing();
    // Forgotten here and again at the end, so that no font choice carries over into or out of this
    // pass.
    FSelectedFont = -1;
    FontControlPtrCurrent = -1;
    const int topY = TopOfFirstVisibleLine();
    const QColor textColour = ToQColor(HighlightedTextColour());
    for (int i = qMax(0, firstToken); i <= qMin(lastToken, High_TokenControl); ++i) {
        QRect rect;
        if (!TokenDisplayRectangle(i, 0, rect) || rect.bottom() < 0 || rect.top() >= height())
            continue;
        const TTokenControl &t = FTokenControl[size_t(i)];
        SetFontForHandle(t.FontControlPtr);
        // Set after the font, so that this colour is the one in force when the text is drawn.
        if (highlighted)
            FPenColour = textColour;
        // The background goes first, as it would cover the text if drawn after it.
        CanvasFillRect("MouseMoveHighLight", rect, background);
        TextOut(t.Location.x(), t.Location.y() + t.YCordAdjust - topY, TokenText(i), t.TextSize.x());
        // Set once a highlighted token has really been drawn; MouseMoveHighLightClear relies on it
        // to know whether there is anything to undo.
        FHighlightPainted |= highlighted;
    }
    FDrawing = false;
    FSelectedFont = -1;
}

void TRichBox::MouseMoveHighLight(int firstToken, int lastToken, TColor colour)
{
    // The colour alone decides the mode: the highlight colour also switches the text colour, while
    // another colour, such as FColour, paints plain text and so undoes a highlight.
    PaintTokens(firstToken, lastToken, colour, colour == HighlightColour());
}

void TRichBox::MouseMoveHighLight(const TCaret &a, const TCaret &b, TColor colour)
{
    if (a.X == b.X && a.Y == b.Y)
        return;
    int first = TokenOfCaret(a), last = TokenOfCaret(b);
    if (last < first)
        std::swap(first, last);
    MouseMoveHighLight(first, last, colour);
}

void TRichBox::MouseMoveHighLightClear()
{
    // Only a painted highlight needs painting over; every cursor key comes here.
    if (MouseUpCaret.X != -1 && IsTextBoxLoaded() && FHighlightPainted) {
        FHighlightPainted = false;
        const int firstOnScreen = CaretToTokenControlPtr(TCaret{0, 0, -1});
        // The bottom right corner, which gives the last line in view. The paint below runs to the
        // last token of that line, so its end is covered as well.
        const int lastOnScreen = CaretToTokenControlPtr(TCaret{CanvasWidth(), height(), -1});
        PaintTokens(firstOnScreen, GetLastTokenControlPtrForLineNumber(FTokenControl[size_t(lastOnScreen)].TextBoxLineControlPtr),
                    FColour, false);
        // Read before the carets are collapsed below, since afterwards the old range is no longer
        // known.
        int first = TokenOfCaret(MouseDownCaret), last = TokenOfCaret(MouseUpCaret);
        if (last < first)
            std::swap(first, last);
        PaintTokens(first, last, FColour, false);
    }
    // Done even when nothing was painted: the carets all fall back to the anchor in
    // MouseDownCaret, so the next selection starts from there with length 0.
    MousePointerCaret = MouseDownCaret;
    MouseMoveCaret = MouseDownCaret;
    MouseUpCaret = MouseDownCaret;
    FSelLength = 0;
}
