// TRichBox: life cycle, owner hooks, the document and its plain text, and the
// paragraph numbering.
#include "textwin/ui/RichBox.h"

#include <QFocusEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

// Every live box, so that operations on a box that was destroyed are refused.
QVector<TRichBox *> &LiveBoxes()
{
    // Built on first use, so it exists before the first box registers. Its order means nothing,
    // since DestroyControl fills a gap with the last entry.
    static QVector<TRichBox *> boxes;
    return boxes;
}

// One switch for all boxes: while it is off, HookRichBoxSetFocus neither raises the window nor
// takes the focus.
bool FocusEnabled = true;

} // namespace

TRichBox::TRichBox(QWidget *owner) : QWidget(owner)
{
    FColour = KyvTypes::Opt.BackColor[wcUnknown];
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    if (owner)
        setGeometry(owner->contentsRect());
    // The box stays disabled until HookRichBoxShow enables it; until then HookRichBoxSetFocus
    // refuses to give it the focus.
    setEnabled(false);

    Debounce = new QTimer(this);
    Debounce->setSingleShot(true);
    connect(Debounce, &QTimer::timeout, this, &TRichBox::DebounceTimer);
    TextBoxScrollTimer = std::make_unique<TWindowTimer>(100, [this] { TextBoxScrollTimerTimer(); });
    CaretBlinkTimer = std::make_unique<TWindowTimer>(500, [this] { CaretBlink(); });
    TimerInterval = 100;

    FBaseParagraphNo = 1;
    FBiDiMode = false;
    FSelStart = -1;
    FScrollBarSmallChange = NotSet;
    FVisible = true;
    PLeftIndent = TextBoxMargin();
    RTFCurlyBraceCount = 0;
    SmallFontLineHeightAdjustment = 0;
    ThreshHoldHandle = nullptr;
    CanvasTextPoint = TCaret();
    InFontTable = false;
    FormShowExitFlg = false;

    LineControlInitial(false);
    TokenControlDisplayPtr = 0;

    QFont font(KyvTypes::Opt.FontName);
    font.setPixelSize(PointsToPixels(KyvTypes::Opt.GetFontSize()));
    setFont(font);
    // Registered last: while the constructor runs, IsRichBoxExists answers false for this box, and
    // so do the checks built on it.
    LiveBoxes().append(this);
}

TRichBox::~TRichBox()
{
    // Debounce is null once DestroyControl has run, so a box its owner already destroyed is not
    // torn down a second time.
    if (Debounce)
        DestroyControl();
}

bool TRichBox::IsRichBoxExists(const TRichBox *box)
{
    // Only the pointer's value is compared and nothing is read through it, so a pointer to a box
    // already deleted may be asked about.
    return box && LiveBoxes().contains(const_cast<TRichBox *>(box));
}

void TRichBox::SetFocusEnabled(bool flag) { FocusEnabled = flag; }

void TRichBox::SetLayoutWaitsForShow(bool flag)
{
    FLayoutWaitsForShow = flag;
    if (flag)
        return;
    // A copy: a layout may tell the owner, which may make or end boxes.
    const QVector<TRichBox *> boxes = LiveBoxes();
    // The existence test has to come before FLayoutWaiting is read, because the layout of an
    // earlier box in the copy may have led to this one being deleted.
    for (TRichBox *box : boxes)
        if (IsRichBoxExists(box) && box->FLayoutWaiting) {
            box->LineControlBuild();
            box->DebouncePaintMessages("SetLayoutWaitsForShow");
        }
}

// Releases the timers, tables and scroll bars but leaves the widget itself alive. From then on
// IsRichBoxExists is false and the owner hooks that check it return early. A second call is
// reported and changes nothing.
void TRichBox::DestroyControl()
{
    QVector<TRichBox *> &boxes = LiveBoxes();
    const qsizetype at = boxes.indexOf(this);
    if (at < 0) {
        TextWin::SignalContinue("TRichBox.DestroyControl: Richbox not found");
        return;
    }
    boxes[at] = boxes.last();
    boxes.removeLast();
    delete Debounce;
    Debounce = nullptr;
    TextBoxScrollTimer.reset();
    CaretBlinkTimer.reset();
    FLines.clear();
    // Up to four token tables are kept in a shared pool so that their memory can be used again; a
    // table that never had memory is not worth a place.
    if (FTokenControl.capacity() > 0 && TokenTablePool().size() < 4)
        TokenTablePool().push_back(std::move(FTokenControl));
    // A moved-from vector has no guaranteed content, so a fresh one is assigned. When the pool was
    // full, this is also what drops the old table.
    FTokenControl = TTokenTable();
    FTokenCapacity = 0;
    // With -1 as the highest token, IsValidTokenControlPtr refuses every index, so TokenTextView
    // gives an empty view instead of reaching into the emptied table.
    High_TokenControl = -1;
    FLineControl.clear();
    FText.clear();
    ScrollBarFree(ScrollBar);
    ScrollBarFree(ScrollBarExtreme);
    CaretValid = false;
    FVisible = false;
    // Disabling a box that has the focus can bring focusOutEvent in at this point, when the timers
    // are already gone; that is why the handler tests CaretBlinkTimer.
    setEnabled(false);
}

void TRichBox::SetVisible(bool flag)
{
    if (flag == FVisible)
        return;
    // Set before the hook is called: the hook may call SetVisible(true) itself, and that inner
    // call must find the state unchanged and return.
    FVisible = flag;
    if (flag)
        HookRichBoxShow("SetVisible");
    else if (Debounce)
        Debounce->stop();
}

// Puts the box back to the state before its first show. The small change is cleared here, so the
// owner has to set it after this call and before HookRichBoxShow.
void TRichBox::HookRichBoxCreate(const QString &, TWindowTypes windowType)
{
    FormName = windowType;
    ScrollBarCreate();
    FScrollBarSmallChange = NotSet;
    FormShowExitFlg = false;
}

void TRichBox::HookRichBoxShow(const QString &)
{
    if (!IsRichBoxExists(this))
        return;
    if (FScrollBarSmallChange == NotSet) {
        TextWin::SignalContinue("RichBox.HookRichBoxShow ScrollBarSmallChange not set");
        FScrollBarSmallChange = 1;
    }
    // Runs on the first show only. If the box was hidden, SetVisible calls this hook again; the
    // inner call skips this block because the flag is already set, and lays the text out.
    if (!FormShowExitFlg) {
        FormShowExitFlg = true;
        ChangeFlg = true;
        SetVisible(true);
    }
    LineControlBuild();
    DebouncePaintMessages("HookRichBoxShow");
    setEnabled(true);
}

void TRichBox::HookRichBoxActivate(const QString &)
{
    if (IsRichBoxExists(this))
        HookRichBoxSetFocus("HookRichBoxActivate");
}

void TRichBox::HookRichBoxDeactivate(const QString &)
{
    if (!IsRichBoxExists(this))
        return;
    // A paint that is still waiting is done now, while the caret still counts as valid.
    PaintRichBoxNow();
    CaretValid = false;
}

void TRichBox::HookRichBoxSetFocus(const QString &)
{
    if (!FocusEnabled || !IsRichBoxExists(this) || !isEnabled() || !FVisible)
        return;
    // When focusInEvent calls this hook the box already has the focus, so nothing is raised or
    // requested and the two do not keep calling each other.
    if (!hasFocus()) {
        if (window())
            window()->raise();
        setFocus(Qt::OtherFocusReason);
    }
}

void TRichBox::HookRichBoxReload(const QString &) { LineControlInitial(false); }

void TRichBox::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (IsRichBoxExists(this) && isEnabled())
        HookRichBoxSetFocus("TRichBox.WndProc");
}

void TRichBox::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    CaretValid = false;
    // Placing the caret where it already stands does nothing, so the remembered place is
    // forgotten; otherwise the caret would not be set up again there when the focus returns.
    LastCaretText.clear();
    if (CaretBlinkTimer)
        CaretBlinkTimer->Stop();
    update(FCaretRect);
}

// ---- Document ----------------------------------------------------------------

void TRichBox::SetLines(const QStringList &lines)
{
    FLines = lines;
    // A token index of the old document means nothing in the new one, so the display starts again
    // at the first token.
    TokenControlDisplayPtr = 0;
    ChangeFlg = true;
    LineControlBuild();
}

void TRichBox::ClearLines() { SetLines(QStringList()); }

void TRichBox::SetColour(TColor colour) { FColour = colour; }

void TRichBox::SetScrollBarSmallChange(int value)
{
    // Zero and negative values become 1, so there is at least one row per external paragraph.
    // NotSet itself passes, and RowsPerExternalParagraph reads it as 1.
    FScrollBarSmallChange = qBound(1, value, NotSet);
    if (ScrollBar)
        ScrollBar->setSingleStep(FScrollBarSmallChange);
}

QString TRichBox::TokenText(int index) const { return TokenTextView(index).toString(); }

// An override wins over the row slice. The view points into FLines or the override table and owns
// no characters, so it must not be kept across a change of either.
QStringView TRichBox::TokenTextView(int index) const
{
    if (!IsValidTokenControlPtr(index))
        return QStringView();
    if (!FTokenTextOverride.isEmpty()) {
        const auto over = FTokenTextOverride.constFind(index);
        if (over != FTokenTextOverride.constEnd())
            return over.value();
    }
    const TTokenControl &t = FTokenControl[size_t(index)];
    if (t.Row < 0 || t.Row >= FLines.size())
        return QStringView();
    // Column counts from 1: Column 5 with SelLength 3 shows the characters at indexes 4 to 6 of
    // the row.
    return QStringView(FLines[t.Row]).mid(t.Column - 1, t.SelLength);
}

bool TRichBox::IsTextBoxLoaded() const { return IsRichBoxExists(this) && !FLineControl.isEmpty(); }

bool TRichBox::IsValidLineControlPtr(int line) const
{
    return IsRichBoxExists(this) && line >= 0 && line < FLineControl.size();
}

// A handle is an index into FFontControl. The current font is tried first, then the whole table,
// and an unknown font is appended, so equal fonts share a handle. The previous handle changes only
// on a real switch: going from 2 to a font found at 0 leaves previous 2 and current 0.
int TRichBox::GetFontHandle(const TFontControl &font)
{
    if (FontControlPtrCurrent >= 0 && FontControlPtrCurrent < FFontControl.size() &&
        FontCompare(FFontControl[FontControlPtrCurrent], font))
        return FontControlPtrCurrent;
    for (int i = 0; i < FFontControl.size(); ++i)
        if (FontCompare(FFontControl[i], font)) {
            FontControlPtrPrevious = FontControlPtrCurrent;
            FontControlPtrCurrent = i;
            return i;
        }
    FFontControl.append(font);
    FontControlPtrPrevious = FontControlPtrCurrent;
    FontControlPtrCurrent = int(FFontControl.size()) - 1;
    return FontControlPtrCurrent;
}

void TRichBox::SetFontForHandle(int index)
{
    if (index == FSelectedFont || index < 0 || index >= FFontControl.size())
        return;
    // The choice is remembered outside a drawing pass too, but the painter's font is touched only
    // while one is on.
    FSelectedFont = index;
    if (FDrawing)
        SelectPainterFont(index);
}

// The plain text of the laid-out document from plain-text position Start, with
// markers where lines, paragraphs and fonts change.
QString TRichBox::GetTextBoxText(int start, int length) const
{
    QString text;
    AppendTextBoxText(text, start, length);
    return text;
}

void TRichBox::AppendTextBoxText(QString &text, int start, int length) const
{
    if (High_TokenControl < 0 || FLineControl.isEmpty())
        return;
    int line = -1;
    // Finds the last line whose first token starts at or before the position; lines without a
    // token are passed over. If no line qualifies, nothing is appended.
    for (int l = 0; l < FLineControl.size(); ++l) {
        const int first = FLineControl[l].TokenControlPtr;
        if (first >= 0 && FTokenControl[size_t(first)].SelStart <= start)
            line = l;
    }
    if (line < 0)
        return;
    int token = FLineControl[line].TokenControlPtr;
    while (token < High_TokenControl && FTokenControl[size_t(token + 1)].SelStart <= start)
        ++token;

    const TTokenControl &first = FTokenControl[size_t(token)];
    // Text and markers rarely exceed the document's size; one block spares
    // the copies of growing a long text.
    text.reserve(text.size() + qMax(0, qMin(length, TextBoxSize)) + 16);
    // The limit counts markers as well as text and is tested only before a whole token is added,
    // so the result can run past length. With length 10 and six-character tokens, the opening
    // marker and first token make 7, the second makes at least 13, and the loop ends. A length of
    // 0 or less still gives the first token.
    const qsizetype end = text.size() + qMax(0, length);
    text += QChar(PrntRTF::MarkerFontChange);
    if (first.Attribute != QChar(0))
        text += first.Attribute;
    // Only the part from the asked position on is taken: a token starting at 40 loses three
    // characters when start is 43.
    text += TokenTextView(token).mid(qMax(0, start - first.SelStart));
    for (int i = token + 1; i <= High_TokenControl && text.size() <= end; ++i) {
        const TTokenControl &previous = FTokenControl[size_t(i - 1)];
        const TTokenControl &t = FTokenControl[size_t(i)];
        // A new paragraph gets just the paragraph marker, even though it may also start a new
        // line. A font marker and the attribute follow in that order, directly before the token's
        // text.
        if (t.TextBoxParagraphNo == previous.TextBoxParagraphNo) {
            if (t.TextBoxLineControlPtr != previous.TextBoxLineControlPtr)
                text += QChar(PrntRTF::MarkerLineBreak);
        } else {
            text += QChar(PrntRTF::MarkerParagraph);
        }
        if (t.FontControlPtr != previous.FontControlPtr)
            text += QChar(PrntRTF::MarkerFontChange);
        if (t.Attribute != QChar(0))
            text += t.Attribute;
        text += TokenTextView(i);
    }
}

// ---- Paragraph numbering -------------------------------------------------------

int TRichBox::InternalParagraphsPerExternalParagraph() const
{
    return ParagraphNumbering::InternalParagraphsPerExternalParagraph(RowsPerExternalParagraph());
}

int TRichBox::ExternalTextRowToLineParagraphNo(int row) const
{
    return ParagraphNumbering::ExternalTextRowToLineParagraphNo(row, RowsPerExternalParagraph());
}

int TRichBox::ParagraphNoToExternalParagraphNo(int paragraphNo) const
{
    return ParagraphNumbering::ParagraphNoToExternalParagraphNo(
        paragraphNo, RowsPerExternalParagraph(), FBaseParagraphNo);
}

int TRichBox::ExternalParagraphNoToParagraphNo(int external) const
{
    return ParagraphNumbering::ExternalParagraphNoToParagraphNo(
        external, RowsPerExternalParagraph(), FBaseParagraphNo);
}

// Despite its name it returns a line index, or -1 when no line starts with that paragraph.
int TRichBox::IsValidParagraphNo(int external) const
{
    const int paragraph = ExternalParagraphNoToParagraphNo(external);
    // Line paragraph numbers grow with the line index: a binary search finds
    // the first line of the paragraph in long slices.
    int low = 0, high = int(FLineControl.size()) - 1, found = -1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int value = FLineControl[mid].LineParagraphNo;
        if (value < paragraph) {
            low = mid + 1;
        } else {
            // A match does not end the search, which goes on to the left for the first line. With
            // line paragraphs 1, 2, 2, 2, 3 and 2 wanted, index 2 matches first and then index 1,
            // which is returned.
            if (value == paragraph)
                found = mid;
            high = mid - 1;
        }
    }
    return found;
}

int TRichBox::LineParagraphBeginsWithin(int external) const
{
    if (FLineControl.isEmpty() || High_TokenControl < 0)
        return -1;
    const int paragraph = ExternalParagraphNoToParagraphNo(external);
    // Taken from the last token's row and not from the last line, because the last paragraphs may
    // begin inside that line.
    const int lastParagraph = ExternalTextRowToLineParagraphNo(FTokenControl[size_t(High_TokenControl)].Row);
    if (paragraph <= FLineControl[0].LineParagraphNo || paragraph > lastParagraph)
        return -1;
    // The last line that an earlier paragraph starts; the paragraph begins
    // inside it unless it starts the next line itself.
    int low = 0, high = int(FLineControl.size()) - 1, found = 0;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (FLineControl[mid].LineParagraphNo < paragraph) {
            found = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    const bool startsNext = found + 1 < FLineControl.size() && FLineControl[found + 1].LineParagraphNo == paragraph;
    return startsNext ? -1 : found;
}

// A verse without a break of its own runs on into the next, which then begins
// inside a line: its place is that line. A reload lays the text out anew from
// another first verse, and the reader's verse must be found again in it.
int TRichBox::ExternalParagraphNoToLineControlPtr(int external) const
{
    int line = IsValidParagraphNo(external);
    if (line < 0)
        line = LineParagraphBeginsWithin(external);
    return line < 0 ? 0 : line;
}

int TRichBox::ExternalParagraphAndLineNumberOffsetToLineControlPtr(int external, int offset) const
{
    const int line = ExternalParagraphNoToLineControlPtr(external) + offset;
    // Any line outside the table, before its start as well as past its end, becomes the last line;
    // with an empty table the result is -1.
    return IsValidLineControlPtr(line) ? line : int(FLineControl.size()) - 1;
}

int TRichBox::LineControlToExternalParagraphNo(int line) const
{
    if (!IsValidLineControlPtr(line))
        return 1;
    return ParagraphNoToExternalParagraphNo(FLineControl[line].LineParagraphNo);
}

void TRichBox::LineControlToExternalParagraphAndLineNumberOffset(int line, int &external, int &offset) const
{
    external = LineControlToExternalParagraphNo(line);
    offset = line - ExternalParagraphNoToLineControlPtr(external);
}

int TRichBox::GetCurrentLineControlPtr() const
{
    // The line scroll bar's value is itself a line index; without a bar the first visible line is
    // used.
    if (ScrollBar)
        return ScrollBar->value();
    return GetFirstVisibleLineNumber();
}

int TRichBox::GetCurrentParagraphNo() const
{
    const int line = GetCurrentLineControlPtr();
    // This is the internal paragraph number, not the external one; 0 means there is no such line.
    return IsValidLineControlPtr(line) ? FLineControl[line].LineParagraphNo : 0;
}
