// TRichBox painting: every paint request only restarts a short debounce timer;
// the timer draws the visible tokens into the box's picture, line by line, and
// the widget shows that picture (kept as the steps drawn, played at each paint).
#include "textwin/ui/RichBox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTimer>

namespace {

QColor ToQColor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Reversed by whole characters: a letter keeps its vowel points and accents,
// so that reversed Hebrew still draws its points on the right letters.
QString ReverseClusters(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    QStringList clusters;
    qsizetype start = 0;
    while (finder.toNextBoundary() >= 0) {
        const qsizetype end = finder.position();
        clusters.prepend(text.mid(start, end - start));
        start = end;
    }
    return clusters.join(QString());
}

// Drawn exactly in the order given, left to right, whatever the characters.
QString LeftToRightOverride(const QString &text)
{
    return QChar(0x202D) + text + QChar(0x202C);
}

} // namespace

// ---- Debounce ---------------------------------------------------------------------

void TRichBox::DebouncePaintMessages(const QString &)
{
    if (!Debounce)
        return;
    Debounce->stop();
    // A shown box that has drawn nothing yet draws as soon as the events of
    // the moment are done: its window waits for its first picture, and there
    // is no earlier picture to keep on screen meanwhile.
    Debounce->setInterval(FPaintCount == 0 && isVisible() ? 0 : TimerInterval);
    Debounce->start();
}

bool TRichBox::IsPaintPending() const { return Debounce && Debounce->isActive(); }

void TRichBox::PaintRichBoxNow()
{
    if (IsPaintPending())
        PaintRichBox("PaintRichBoxNow", ClientRect());
}

void TRichBox::DebounceTimer()
{
    if (Debounce)
        Debounce->stop();
    PaintRichBox("DebounceTimer", ClientRect());
}

// ---- Qt events ------------------------------------------------------------------------

void TRichBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // A box all in one colour is shown without a picture of its own.
    const bool oneColour = FShown.Size() != size() && FCanvasStartSize == size();
    if (oneColour || FShown.Size() == size()) {
        if (oneColour)
            painter.fillRect(event->rect(), ToQColor(FCanvasStart));
        else
            FShown.Play(painter, event->rect());
        // The caret is drawn over the picture, never into it, so that it
        // blinks without repainting any text.
        if (CaretValid && FCaretShown && FCaretRect.intersects(event->rect())) {
            painter.setCompositionMode(QPainter::CompositionMode_Difference);
            painter.fillRect(FCaretRect, Qt::white);
        }
        return;
    }
    painter.fillRect(event->rect(), ToQColor(FColour));
    if (IsRichBoxExists(this) && isEnabled() && IsTextBoxLoaded())
        DebouncePaintMessages("RichBox.WndProc");
}

void TRichBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ScrollBarControlLocation(ScrollBar);
    ScrollBarControlLocation(ScrollBarExtreme);
    ResizeRichBox();
}

void TRichBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (IsRichBoxExists(this) && isEnabled() && (IsTextBoxLoaded() || FLayoutWaiting))
        HookRichBoxShow("RichBox.WndProc");
}

void TRichBox::ResizeRichBox()
{
    if (!isEnabled())
        return;
    MouseMoveAutoSelectScroll = 0;
    MouseReset();
    SimulationSelStart = -1;
    LastCaretText.clear();
    CaretValid = false;
    // Only the height changed and the lines would wrap as they do: the
    // tables are kept.
    if (!ChangeFlg && FormShowExitFlg && IsTextBoxLoaded() && LayoutKeptAtThisHeight()) {
        LineControlRefit();
        DebouncePaintMessages("ResizeRichBox");
        return;
    }
    ChangeFlg = true;
    if (IsTextBoxLoaded() || FLayoutWaiting) {
        LineControlBuild();
        DebouncePaintMessages("ResizeRichBox");
    }
}

// ---- Canvas ---------------------------------------------------------------------------------

void TRichBox::EnsureCanvas() const
{
    if (FShown.Size() == size())
        return;
    const TColor start = FCanvasStartSize == size() ? FCanvasStart : FColour;
    FCanvasStartSize = QSize();
    FShown.Start(size(), ToQColor(start));
}

void TRichBox::BeginDrawing()
{
    FDrawing = true;
    FPainterFont = -1;
    FPenFont = QFont();
    FPenColour = Qt::black;
}

void TRichBox::CanvasClear() { CanvasClear(QRect(QPoint(0, 0), size())); }

void TRichBox::CanvasClear(const QRect &rect) { CanvasFillRect("CanvasClear", rect, FColour); }

void TRichBox::CanvasFillRect(const QString &, const QRect &rect, TColor colour)
{
    if (rect.isEmpty() || width() <= 0 || height() <= 0)
        return;
    QRect area = rect;
    if (area.bottom() >= height())
        area.setBottom(height() - 1);
    if (area.isEmpty())
        return;
    if (!FDrawing && FShown.Size() != size() && area.contains(QWidget::rect())) {
        // The whole box in one colour, with no picture at its size yet: the
        // picture is made in that colour when it is first needed.
        FShown.Clear();
        FCanvasStart = colour;
        FCanvasStartSize = size();
        update(area);
        return;
    }
    EnsureCanvas();
    FShown.Fill(area, ToQColor(colour));
    update(area);
}

void TRichBox::CanvasFillToken(int token, TColor colour)
{
    QRect rect;
    if (TokenDisplayRectangle(token, 0, rect))
        CanvasFillRect("CanvasFillToken", rect, colour);
}

bool TRichBox::TokenDisplayRectangle(int token, int offset, QRect &rect)
{
    rect = QRect();
    if (!IsValidTokenControlPtr(token) || !IsValidTokenControlPtr(TokenControlDisplayPtr))
        return false;
    const TTokenControl &t = FTokenControl[size_t(token)];
    if (!IsValidLineControlPtr(t.TextBoxLineControlPtr)) {
        TextWin::DebugMsg("RichBox.TokenDisplayRectangle TokenControlPtr: " + QString::number(token));
        DumpTables("TokenDisplayRectangle");
        return false;
    }
    const int topY = FTokenControl[size_t(TokenControlDisplayPtr)].Location.y();
    const int top = t.Location.y() + offset - topY;
    const int bottom = t.Location.y() - topY + FLineControl[t.TextBoxLineControlPtr].LineHeight;
    int left = t.Location.x();
    int right = left + t.TextSize.x();
    if (FBiDiMode) {
        right = PLineSize - t.Location.x();
        left = right - t.TextSize.x();
    }
    rect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    return true;
}

bool TRichBox::LineSpanAt(QPoint point, int &top, int &bottom) const
{
    if (High_TokenControl < 0 || FLineControl.isEmpty())
        return false;
    const int shownTop = TopOfFirstVisibleLine();
    const int token = PointToTokenControlPtr(QPoint(point.x(), shownTop + point.y()));
    const int line = FTokenControl[size_t(token)].TextBoxLineControlPtr;
    if (!IsValidLineControlPtr(line))
        return false;
    top = LineTop(line) - shownTop;
    bottom = top + FLineControl[line].LineHeight;
    return true;
}

QRect TRichBox::LineRectangle(int token) const
{
    if (!IsValidTokenControlPtr(token))
        return QRect();
    const int line = FTokenControl[size_t(token)].TextBoxLineControlPtr;
    if (!IsValidLineControlPtr(line))
        return QRect();
    // A right-to-left run may put a later token further left: the line spans
    // from its leftmost to its rightmost token.
    const TTokenControl &first = FTokenControl[size_t(FLineControl[line].TokenControlPtr)];
    int left = first.Location.x();
    int right = left + first.TextSize.x();
    for (int k = FLineControl[line].TokenControlPtr + 1;
         k <= High_TokenControl && FTokenControl[size_t(k)].TextBoxLineControlPtr == line; ++k) {
        const TTokenControl &t = FTokenControl[size_t(k)];
        left = qMin(left, t.Location.x());
        right = qMax(right, t.Location.x() + t.TextSize.x());
    }
    return QRect(QPoint(left, first.Location.y()), QPoint(right - 1, first.Location.y() + first.TextSize.y() - 1));
}

// ---- Drawing ----------------------------------------------------------------------------------

void TRichBox::SelectPainterFont(int handle)
{
    if (!FDrawing || handle == FPainterFont || handle < 0 || handle >= FFontControl.size())
        return;
    FPainterFont = handle;
    TFontCache &cache = FontCacheFor(handle);
    FPenFont = cache.Font;
    FPenColour = ToQColor(FFontControl[handle].Colour);
}

QString TRichBox::TextForDrawing(const QString &text, bool &visualOrder) const
{
    const bool storedReversed = TextWin::Services().ReverseHebrewTextFlg();
    if (!FBiDiMode) {
        if (!text.isEmpty() && TextWin::IsUnicodeHebrew(text[0]) && !storedReversed) {
            visualOrder = true;
            return ReverseClusters(text);
        }
        visualOrder = storedReversed;
        return text;
    }
    QString out = storedReversed ? ReverseClusters(text) : text;
    for (QChar &c : out) {
        if (!storedReversed && c == u'{')
            c = u'}';
        else if (!storedReversed && c == u'}')
            c = u'{';
        else if (storedReversed && (c == u'{' || c == u'}'))
            c = u' ';
        if (c == u'[' || c == u']')
            c = u' ';
    }
    visualOrder = false;
    return out;
}

void TRichBox::TextOut(int x, int y, const QString &text, int width)
{
    if (FTestMode || width <= 0 || !FDrawing)
        return;
    const int drawX = FBiDiMode ? PLineSize - x - width : x;
    bool visualOrder = false;
    const QString shown = TextForDrawing(text, visualOrder);
    int ascent = 0, height = 0;
    if (FPainterFont >= 0) {
        const TFontCache &cache = FontCacheFor(FPainterFont);
        ascent = cache.Ascent;
        height = cache.Height;
    } else {
        const QFontMetrics metrics(FPenFont);
        ascent = metrics.ascent();
        height = metrics.height();
    }
    FShown.Text(QPoint(drawX, y + ascent), visualOrder ? LeftToRightOverride(shown) : shown, FPenFont, FPenColour,
                QRect(drawX, y, width, qMax(height, 1)));
}

void TRichBox::PaintRichBox(const QString &, const QRect &rect)
{
    if (Debounce)
        Debounce->stop();
    // Nothing to draw until the layout that waits for the show is made.
    if (FLayoutWaiting)
        return;
    FSelectedFont = -1;
    FPainterFont = -1;
    const int rectBottom = rect.top() + rect.height();
    const int rectRight = rect.left() + rect.width();
    int bandTop = rect.top();
    // The picture is taken when the first token is drawn, with the lines
    // above it in the box's colour: a box with nothing to draw (an empty
    // note) needs no picture of its own yet. A pass over the whole box draws
    // every part of it, so it starts the picture afresh.
    bool started = false;
    auto draw = [&] {
        if (started)
            return;
        started = true;
        EnsureCanvas();
        if (rect.contains(QWidget::rect()))
            FShown.Start(size(), ToQColor(FColour));
        BeginDrawing();
        if (bandTop > rect.top())
            FShown.Fill(QRect(rect.left(), rect.top(), rect.width(), bandTop - rect.top()), ToQColor(FColour));
        if (FSelectedFont >= 0)
            SelectPainterFont(FSelectedFont);
    };

    if (High_TokenControl >= 0) {
        SetTokenControlDisplayPtr(TokenControlDisplayPtr);
        const int topY = FTokenControl[size_t(TokenControlDisplayPtr)].Location.y();
        SetFontForHandle(FTokenControl[size_t(TokenControlDisplayPtr)].FontControlPtr);
        TokenControlLastDisplayPtr = -1;
        const bool drawBlanks = TextWin::Services().ScreenReaderMode();
        int currentLine = -1;
        for (int i = TokenControlDisplayPtr; i <= High_TokenControl; ++i) {
            const TTokenControl &t = FTokenControl[size_t(i)];
            if (t.TextBoxLineControlPtr != currentLine && IsValidLineControlPtr(t.TextBoxLineControlPtr)) {
                currentLine = t.TextBoxLineControlPtr;
                const TLineControl &line = FLineControl[currentLine];
                const int bandBottom = FTokenControl[size_t(line.TokenControlPtr)].Location.y() + line.LineHeight - topY;
                if (started && bandBottom > bandTop)
                    FShown.Fill(QRect(rect.left(), bandTop, rect.width(), bandBottom - bandTop), ToQColor(FColour));
                bandTop = qMax(bandTop, bandBottom);
            }
            if (!t.WriteToken && !drawBlanks) {
                TokenControlLastDisplayPtr = i;
                continue;
            }
            const int d = t.Location.y() - topY;
            if (d > rectBottom)
                break;
            if (d + t.TextSize.y() < rect.top())
                continue;
            const int left = FBiDiMode ? t.Location.x() - t.TextSize.x() : t.Location.x();
            const int right = FBiDiMode ? t.Location.x() : t.Location.x() + t.TextSize.x();
            const bool leftInside = left >= rect.left() && left <= rectRight;
            const bool rightInside = right >= rect.left() && right <= rectRight;
            if (!leftInside && !rightInside)
                continue;
            const QString text = TokenText(i);
            if (!FTestMode && t.TextSize.x() > 0 && !text.isEmpty())
                draw();
            SetFontForHandle(t.FontControlPtr);
            TextOut(t.Location.x(), t.Location.y() + t.YCordAdjust - topY, text, t.TextSize.x());
            TokenControlLastDisplayPtr = i;
        }
    }
    if (started) {
        if (height() > bandTop)
            FShown.Fill(QRect(rect.left(), bandTop, rect.width(), height() - bandTop), ToQColor(FColour));
        FDrawing = false;
    } else if (FShown.Size() != size() && (FCanvasStartSize != size() || FCanvasStart == FColour)) {
        // Nothing drawn and no picture at this size: the whole box is in its
        // colour, which the picture starts with when something draws on it.
        FShown.Clear();
        FCanvasStart = FColour;
        FCanvasStartSize = size();
    } else {
        draw();
        FShown.Fill(rect, ToQColor(FColour));
        FDrawing = false;
    }
    FSelectedFont = -1;
    ++FPaintCount;
    update();

    if (IsTextBoxLoaded()) {
        if (ScrollBar)
            ScrollBarSetLimits();
        if (!CaretValid && FSelStart == -1 && IsValidTokenControlPtr(TokenControlDisplayPtr))
            FSelStart = FTokenControl[size_t(TokenControlDisplayPtr)].SelStart;
    }
    TimerInterval = 1;
}

void TRichBox::PaintRichBoxToken(int token)
{
    QRect rect;
    if (!TokenDisplayRectangle(token, 0, rect))
        return;
    // No picture at the box's size yet and the whole box about to be drawn
    // (a window set up or resized): that paint draws the token too, so no
    // picture is made here only to be drawn over.
    if (FShown.Size() != size() && IsPaintPending())
        return;
    CanvasClear(rect);
    const TTokenControl &t = FTokenControl[size_t(token)];
    const int topY = FTokenControl[size_t(TokenControlDisplayPtr)].Location.y();
    EnsureCanvas();
    BeginDrawing();
    FSelectedFont = -1;
    SetFontForHandle(t.FontControlPtr);
    TextOut(t.Location.x(), t.Location.y() + t.YCordAdjust - topY, TokenText(token), t.TextSize.x());
    FDrawing = false;
    FSelectedFont = -1;
    update(rect);
}

// ---- Sizing around the text (floating windows) ----------------------------------------------

void TRichBox::AutoSizeWindow(int containerFormHeight, int tabHeight)
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    setEnabled(false);
    const int margin = TextBoxMargin() * 2;
    int w = FTextBoxDataExtent.x() + margin;
    const int h = FTextBoxDataExtent.y() + margin;
    if (h < containerFormHeight * 2 / 3)
        parent->resize(parent->width(), h);
    parent->resize(parent->width(), parent->height() + tabHeight);
    move(x(), tabHeight);
    resize(width(), parent->contentsRect().height() - tabHeight);
    ChangeFlg = ScrollBarSuppress();
    if (h <= height() || ScrollBar) {
        w += ScrollBarWidth() + margin;
        SuppressScrollBarFlg = false;
    } else {
        w += margin;
        SuppressScrollBarFlg = true;
    }
    if (parent->width() < w + margin)
        parent->resize(w + margin, parent->height());
    resize(parent->contentsRect().width(), height());
    setEnabled(true);
    ScrollBarControlLocation(ScrollBar);
    ResizeRichBox();
}

bool TRichBox::IsFormTooSmall() const
{
    return FTextBoxDataExtent.y() > height() ||
           FTextBoxDataExtent.x() + (ScrollBar ? ScrollBarWidth() : 0) > width();
}
