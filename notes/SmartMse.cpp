/*
 * Moves a stretch of text with the mouse in two steps: a selection marks the stretch, and the next
 * left press drops it at the mouse position. The pending stretch is kept in moveStart and moveEnd,
 * which the handlers share; SmartMouseUp completes it, and SmartMouseDown passes the text to
 * MousePasteText and then clears it. The Find functions widen the stretch and the target to whole
 * words, footnotes or Strong's numbers, and the paste settles the blanks at both places.
 * SetMousePosition has to be called before SmartMouseDown, which takes the position from there and
 * not from the memo.
 */
#include "notes/SmartMse.h"
#include "core/HookGroup.h"

#include "core/UniCode.h"

namespace SmartMse {

namespace {

// -1 means unset, and moveEnd is exclusive. A left press sets moveStart alone, so a stretch is
// pending only when both are set.
int moveStart = -1;
int moveEnd = -1;
int mousePosition = -1;

// Takes the place of a character due for deletion, so that positions already worked out stay
// valid; MousePasteText strips it at the end.
const QChar Esc(0x1B);
const QChar Square(0x25A0);

bool IsWhite(QChar c) { return c == u'\r' || c == u'\n' || c == u' ' || c == Square; }
bool IsWord(QChar c) { return UniCode::IsTokenCharacter(c); }
// Reading outside the text gives a blank, so its edges count as white.
QChar At(const QString &S, int i) { return i >= 0 && i < S.size() ? S.at(i) : QChar(u' '); }

// The number of Code occurrences ending before Pos; the start of the last, or -1.
int LastCodeBefore(const QString &S, int Pos, const QString &Code, int &Count)
{
    Count = 0;
    int last = -1;
    // A code counts only when it lies wholly before Pos, so an odd count means that Pos is inside
    // an open pair: in "\@a\@" position 2 counts 1 and position 5 counts 2. The step of 2 is the
    // length of the codes passed in.
    for (int at = int(S.indexOf(Code)); at >= 0 && at + Code.size() <= Pos; at = int(S.indexOf(Code, at + 2))) {
        ++Count;
        last = at;
    }
    return last;
}

int FindStartOfStrongsNumber(const QString &S, int Pos)
{
    const int from = std::min(Pos + 3, int(S.size()) - 1);
    const int a = int(S.lastIndexOf(QStringLiteral("\\!<"), from));
    const int b = int(S.lastIndexOf(QStringLiteral("\\!("), from));
    return std::max({a, b, 0});
}

int FindEndOfStrongsNumber(const QString &S, int Start)
{
    const int a = int(S.indexOf(QStringLiteral(">\\!"), Start));
    const int b = int(S.indexOf(QStringLiteral(")\\!"), Start));
    // The nearer closing wins and the result lies just past its three characters: "\!<430>\!"
    // searched from 0 gives 9. Without a closing the number runs to the end of the text.
    const int end = a < 0 ? b : (b < 0 ? a : std::min(a, b));
    return end < 0 ? int(S.size()) : end + 3;
}

} // namespace

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

// Returns the length to select from Pos: 0 for nothing, 1 for a number alone, more when a parsing
// code follows. One character is enough, as the Find functions widen the stretch before it is
// moved. Pos steps back by one when the caret stands just after the number.
int StrongsNumbersSelLength(const QString &Text, int &Pos, bool Greek)
{
    const auto digit = [&Text](int i) { return i >= 0 && i < Text.size() && Text[i].isDigit(); };
    if (!digit(Pos)) {
        if (!digit(Pos - 1))
            return 0;
        --Pos;
    }
    int i = Pos;
    // The carriage return is passed over with the digits, so a line break between number and code
    // works like a blank.
    while (i < Text.size() && (digit(i) || Text[i] == u'\r'))
        ++i;
    if (i >= Text.size() || (Text[i] != u' ' && Text[i] != u'\n'))
        return 1;
    const int second = i + 1;
    int end = second;
    while (digit(end))
        ++end;
    if (end == second)
        return 1;
    const QString number = Text.mid(second, end - second);
    if (number == QLatin1String("0"))
        return 0;
    // The length counts from Pos, not from the first digit: in "1234 5678" with Pos 1, end is 9
    // and a parsing code gives 8.
    return Hooks().IsVerbParsing(number.toInt(), Greek) ? end - Pos : 1;
}

int MoveStart() { return moveStart; }
int MoveEnd() { return moveEnd; }
void SetMousePosition(int Position) { mousePosition = Position; }

bool IsInFootnote(const QString &S, int Pos)
{
    // A closing brace at Pos itself still belongs to the footnote, while one further left ends the
    // search: in "a {b} c" position 4 is inside and position 5 is not.
    for (int i = std::min(Pos, int(S.size()) - 1); i >= 0; --i) {
        if (S[i] == u'}' && i != Pos)
            break;
        if (S[i] == u'{')
            return true;
    }
    for (int i = std::max(Pos, 0); i < S.size(); ++i) {
        if (S[i] == u'{')
            return false;
        if (S[i] == u'}')
            return true;
    }
    return false;
}

bool IsInItalics(const QString &S, int Pos)
{
    int count = 0;
    LastCodeBefore(S, Pos, QStringLiteral("\\@"), count);
    return count % 2 == 1;
}

bool IsInSmallText(const QString &S, int Pos)
{
    int count = 0;
    LastCodeBefore(S, Pos, QStringLiteral("\\!"), count);
    return count % 2 == 1;
}

bool IsInStrongsNumber(const QString &S, int Pos)
{
    int count = 0;
    const int open = LastCodeBefore(S, Pos, QStringLiteral("\\!"), count);
    if (count % 2 == 0 || open < 0)
        return false;
    const QChar next = At(S, open + 2);
    return next == u'<' || next == u'(';
}

int FindStartForSmartMove(const QString &S, int Pos, bool Analytical)
{
    if (IsInFootnote(S, Pos))
        return int(S.lastIndexOf(u'{', Pos));
    if (IsInStrongsNumber(S, Pos))
        return FindStartOfStrongsNumber(S, Pos);
    // Walks left to just after a separator. An italics code in front of the word is taken along:
    // in "the \@word\@" position 7 gives 4, the backslash.
    for (int i = Pos; i > 0; --i) {
        const QChar c = S[i - 1];
        if (c == u'\n' || c == u' ' || c == u'"' || c == u'«' || c == u'—' || c == u'‘' || c == u'“')
            return i;
        if (c == u'%' || c == Square) {
            // The analytical module's marks are part of its words.
            if (Analytical)
                continue;
            return i - 1;
        }
        if (c == u'@' && i >= 2 && S[i - 2] == u'\\')
            return i - 2;
    }
    return 0;
}

// Pos is exclusive, so the footnote and number tests look at Pos - 1, the last character of the
// stretch.
int FindEndForSmartMove(const QString &S, int Pos)
{
    if (Pos > 0 && IsInFootnote(S, Pos - 1)) {
        const int close = int(S.indexOf(u'}', Pos - 1));
        return close < 0 ? int(S.size()) : close + 1;
    }
    if (Pos > 0 && IsInStrongsNumber(S, Pos - 1))
        return FindEndOfStrongsNumber(S, FindStartOfStrongsNumber(S, Pos - 1));
    static const QString stops = QStringLiteral("\r\n !\",.:;?»—”");
    int i = Pos;
    while (i < S.size()) {
        const QChar c = S[i];
        // A Strong's number or a code attached to the word moves with it. Other codes are stepped
        // over whole, so that their second character is not taken for a stop.
        if (c == u'\\' && i + 1 < S.size()) {
            const QChar code = S[i + 1];
            if (code == u'!' && (At(S, i + 2) == u'<' || At(S, i + 2) == u'('))
                return FindEndOfStrongsNumber(S, i);
            if (code == u'@' || code == u'!')
                return i + 2;
            i += 2;
            continue;
        }
        if (stops.contains(c))
            return i;
        ++i;
    }
    return int(S.size());
}

int FindPasteForSmartMove(const QString &S, int Pos, bool Analytical)
{
    // The analytical module passes over "%" and the blanks inside its italics
    // and small-text stretches as if they were letters of the word.
    const auto partOfWord = [&S, Analytical](int i) {
        const QChar c = S[i];
        if (IsWord(c))
            return true;
        if (!Analytical)
            return false;
        if (c == u'%')
            return true;
        return c == u' ' && (IsInItalics(S, i) || IsInSmallText(S, i));
    };
    int before = 0;
    if (IsInFootnote(S, Pos)) {
        before = int(S.lastIndexOf(u'{', Pos));
    } else if (IsInStrongsNumber(S, Pos)) {
        before = FindStartOfStrongsNumber(S, Pos);
    } else {
        int i = Pos;
        while (i > 0 && partOfWord(i - 1))
            --i;
        if (i >= 2 && S[i - 1] == u'@' && S[i - 2] == u'\\')
            i -= 2;
        // The place in front is the character before the word, usually its blank, so the pasted
        // text lands between the previous word and that blank.
        before = i > 0 ? i - 1 : 0;
    }
    int after = int(S.size());
    if (IsInFootnote(S, Pos)) {
        const int close = int(S.indexOf(u'}', Pos));
        after = close < 0 ? int(S.size()) : close + 1;
    } else if (IsInStrongsNumber(S, Pos)) {
        after = FindEndOfStrongsNumber(S, FindStartOfStrongsNumber(S, Pos));
    } else {
        int i = Pos;
        while (i < S.size() && partOfWord(i))
            ++i;
        if (i + 1 < S.size() && S[i] == u'\\' && S[i + 1] == u'@')
            i += 2;
        if (i < S.size()) {
            static const QString at = QStringLiteral("\r\n!,-.:;?–— ");
            after = at.contains(S[i]) ? i : i + 1;
        }
    }
    // The nearer side wins, and a tie goes to the place after: in "one two three" position 4 lies
    // 1 from 3 and 3 from 7 and gives 3, while position 5 lies 2 from both and gives 7.
    return (Pos - before) < (after - Pos) ? before : after;
}

bool MousePasteText(QString &S, int PastePos, bool Analytical)
{
    int start = FindStartForSmartMove(S, moveStart, Analytical);
    int end = FindEndForSmartMove(S, moveEnd);
    // The start is -1 when a closing brace has no opening before it.
    if (start < 0 || end <= start)
        return false;
    // The moved text: line breaks read as blanks; the analytical module's
    // copy without its parsing marker, trimmed.
    QString taken;
    const auto take = [&] {
        taken = S.mid(start, end - start);
        taken.replace(u'\r', u' ').replace(u'\n', u' ');
        return Analytical ? Hooks().MoveParsingDeleteMarkerFromCopyText(taken).trimmed() : taken;
    };
    QString moved = take();
    const bool onStretch = PastePos >= start && PastePos <= end;
    const int p = onStretch ? -1 : FindPasteForSmartMove(S, PastePos, Analytical);
    if (onStretch || (p > start && p < end)) {
        // A click on the stretch itself: nothing moves; the analytical
        // module's stretch loses its parsing marker and its outer blanks.
        if (Analytical)
            S.replace(start, end - start, moved);
        return false;
    }

    // The blank beside the old place.
    const QChar b = At(S, end);
    const QChar d = start > 0 ? S[start - 1] : QChar(u'\n');
    // One blank must go with the stretch, or two would be left side by side. Widening start or end
    // changes only what is removed, as moved has been copied already.
    if (IsWhite(b) && IsWhite(d)) {
        if (d == u' ')
            --start;
        else if (end < S.size() && b == u' ')
            S[end] = Esc;
    } else if (IsWhite(b)) {
        if (b == u' ' && end < S.size())
            ++end;
    } else if (IsWhite(d)) {
        // Text such as a comma follows directly, so the white character in front has to go. It is
        // only marked here, because deleting it now would shift p, start and end.
        if (start > 0)
            S[start - 1] = Esc;
    } else if (start > 0) {
        // With no white on either side the character in front goes along, so the text is copied
        // again.
        --start;
        moved = take();
    }

    // The analytical module's mark at the new place gives way to a blank.
    if (Analytical && p < S.size() && (S[p] == Square || S[p] == QChar(0x2022)))
        S[p] = u' ';

    // The blank the moved text needs at the new place.
    const QChar a = p < S.size() ? S[p] : QChar(u' ');
    // The characters on both sides of p decide: white on both needs no extra blank, white only in
    // front needs one after the text, and the other cases need one before it.
    const QChar c = p > 0 ? S[p - 1] : QChar(u' ');
    if (IsWhite(a) && !IsWhite(c))
        moved = u' ' + moved.trimmed();
    else if (IsWhite(a) && IsWhite(c))
        moved = moved.trimmed();
    else if (!IsWhite(a) && IsWhite(c))
        moved = moved.trimmed() + u' ';
    else
        moved = u' ' + moved.trimmed();

    static const QString opening = QStringLiteral("–—«‘“\"");
    // The edit further right is made first, so the other position stays valid. Moving "two" to the
    // end of "one two three" inserts " two" at 13, then removes 4 characters at 3, which gives
    // "one three two".
    if (p < start) {
        S.remove(start, end - start);
        // An opening quote or dash at p belongs to the word after it, so the text goes behind the
        // mark and brings its own blank.
        if (p < S.size() && opening.contains(S[p]))
            S.insert(p + 1, moved.trimmed() + u' ');
        else
            S.insert(p, moved);
    } else {
        S.insert(p, moved);
        S.remove(start, end - start);
    }
    S.remove(Esc);
    // The moved footnote's parsing marker goes from where it was.
    if (Analytical)
        S = Hooks().MoveParsingDeleteFootNoteMarkers(taken, S);
    return true;
}

bool SmartMouseDown(TSmartText &Memo, int Button, bool Analytical, int Shift)
{
    if (Shift & ShiftKey) {
        SmartMouseClear();
        return false;
    }
    if (Button != LeftButton)
        return false;
    bool moved = false;
    // The stretch is used up by this press whether or not anything moved, so a failed drop does
    // not stay pending.
    if (moveStart >= 0 && moveEnd >= 0 && moveStart < moveEnd) {
        const QString before = Memo.Text();
        QString s = before;
        moved = MousePasteText(s, mousePosition, Analytical);
        // Without a move an analytical stretch clicked on itself may still
        // have lost its parsing marker.
        if (moved || s != before) {
            Memo.SetText(s);
            // The text may have become shorter than the mouse position, so the caret is held
            // within it.
            Memo.SetSelection(std::min(int(mousePosition), int(s.size())), 0);
        }
        SmartMouseClear();
        return moved;
    }
    moveStart = mousePosition;
    return false;
}

bool SmartMouseUp(TSmartText &Memo, int Button, const QString &ModuleAbbreviation, bool Analytical, int Shift)
{
    Q_UNUSED(ModuleAbbreviation);
    Q_UNUSED(Analytical);
    Q_UNUSED(Shift);
    if (Button != LeftButton) {
        SmartMouseClear();
        return false;
    }
    int start = Memo.SelStart();
    int length = Memo.SelLength();
    // One click on a number of the Strong's note set selects it (with its
    // parsing code). Its numbers are Greek ones and Hebrew ones; a code is
    // recognised in either numbering.
    if (length == 0 && moveEnd < 0 && Hooks().IsStrongsNoteSet(ModuleAbbreviation)) {
        // The selection start follows pos, which may have stepped back onto the last digit.
        int pos = start;
        length = StrongsNumbersSelLength(Memo.Text(), pos, true);
        start = pos;
    }
    if (length <= 0) {
        SmartMouseClear();
        return false;
    }
    Memo.SetSelection(start, length);
    // A drag to the left ends with the selection starting before the pressed position, so the
    // selection's own start replaces it. Otherwise the pressed position stays the start.
    if (moveStart < 0 || start < moveStart) {
        moveStart = start;
        moveEnd = start + length;
    } else {
        moveEnd = moveStart + length;
    }
    return true;
}

// A key without Ctrl drops the pending stretch, and the result tells whether there was one. With
// Ctrl held the stretch is kept.
bool SmartKeyDown(int Shift)
{
    if (Shift & CtrlKey)
        return false;
    const bool pending = moveStart >= 0 && moveEnd >= 0;
    SmartMouseClear();
    return pending;
}

void SmartMouseClear()
{
    moveStart = -1;
    moveEnd = -1;
}

void SmartMouseClear(int Shift)
{
    if (!(Shift & CtrlKey))
        SmartMouseClear();
}

} // namespace SmartMse
