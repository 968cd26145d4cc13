// TRichBox layout: the document becomes the token and display-line tables. A
// pen moves left to right and top to bottom; lines break at the last blank
// (or unpainted token) that fits.
#include "textwin/ui/RichBox.h"

#include <QScrollBar>
#include <QTimer>

using namespace PrntRTF;

namespace {

constexpr int FirstTokenCapacity = 16384;

int TwipsToPixels(int twips) { return IndentTwips(twips) * 100 / 1440; }

bool HasHebrewVowelPoint(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x05B0 && c.unicode() <= 0x05BC)
            return true;
    return false;
}

QString RestoreEscapedBackslashes(QString text)
{
    if (text.contains(EscapedBackslash))
        text.replace(EscapedBackslash, QChar(u'\\'));
    return text;
}

// A token with an escaped backslash gets its backslashes back in Storage; any
// other token stays a view of its line.
QStringView RestoreEscapedBackslashes(QStringView token, QString &storage)
{
    if (!token.contains(EscapedBackslash))
        return token;
    storage = RestoreEscapedBackslashes(token.toString());
    return storage;
}

// Letters of a left-to-right script: a token holding one is not part of a
// right-to-left run.
bool HasLeftToRightLetter(QStringView text)
{
    for (QChar c : text)
        if (c.isLetter() && !TextWin::IsUnicodeHebrew(c))
            return true;
    return false;
}

bool HasHebrew(QStringView text)
{
    for (QChar c : text)
        if (TextWin::IsUnicodeHebrew(c))
            return true;
    return false;
}

// Punctuation at the ends of a Hebrew word: what stands before its first and
// after its last Hebrew character, when that holds no letter or digit.
void NeutralEdges(QStringView text, qsizetype &lead, qsizetype &trail)
{
    lead = 0;
    trail = 0;
    qsizetype first = 0;
    while (first < text.size() && !TextWin::IsUnicodeHebrew(text[first]))
        ++first;
    qsizetype last = text.size() - 1;
    while (last > first && !TextWin::IsUnicodeHebrew(text[last]))
        --last;
    const auto neutral = [](QStringView part) {
        for (QChar c : part)
            if (c.isLetterOrNumber())
                return false;
        return true;
    };
    if (first < text.size() && neutral(text.left(first)))
        lead = first;
    if (first < text.size() && neutral(text.mid(last + 1)))
        trail = text.size() - 1 - last;
}

} // namespace

// ---- Measures ------------------------------------------------------------------

// Measured once for all boxes, again only when the box font size changes.
int TRichBox::CaretWidth() const
{
    static int cachedFontSize = -1;
    static int cachedWidth = 2;
    if (TextWin::Services().ScreenReaderMode())
        return 1;
    const int fontSize = font().pixelSize();
    if (fontSize != cachedFontSize) {
        const QFontMetrics metrics(font());
        cachedWidth = qMax(2, (metrics.horizontalAdvance(QStringLiteral("IIIIIIII")) / 8) / 2);
        cachedFontSize = fontSize;
    }
    return cachedWidth;
}

int TRichBox::TextBoxMargin() const { return qBound(3, CaretWidth(), 6); }

int TRichBox::CanvasWidth() const { return width() - (ScrollBar ? ScrollBarWidth() : 0); }

QRect TRichBox::ClientRect() const { return QRect(0, 0, qMax(0, CanvasWidth()), height()); }

// Word widths are kept until shut-down, per face, size and style: every
// window showing the same module measures each word once.
QHash<QString, std::shared_ptr<TRichBox::TFontCache>> &TRichBox::SharedFontCaches()
{
    static QHash<QString, std::shared_ptr<TFontCache>> shared;
    return shared;
}

int TRichBox::SharedFontCacheCount() { return int(SharedFontCaches().size()); }

// Shut-down: the caches and the kept token tables go while the fonts they
// hold can still be freed in order (a box still open keeps its own share).
void TRichBox::FinalRichBox()
{
    SharedFontCaches().clear();
    SharedFontCaches().squeeze();
    TokenTablePool().clear();
    TokenTablePool().shrink_to_fit();
}

TRichBox::TFontCache &TRichBox::FontCacheFor(int handle)
{
    QHash<QString, std::shared_ptr<TFontCache>> &shared = SharedFontCaches();
    while (FFontCaches.size() <= size_t(handle))
        FFontCaches.push_back(nullptr);
    std::shared_ptr<TFontCache> &slot = FFontCaches[size_t(handle)];
    if (slot)
        return *slot;
    const TFontControl &fc = FFontControl[handle];
    const QString key = fc.Name.toLower() + u'|' + QString::number(fc.Size) + u'|' + QString::number(fc.Style.ToBits()) +
                        u'|' + KyvTypes::Opt.StandardMenuFixedFont.toLower();
    std::shared_ptr<TFontCache> &cached = shared[key];
    if (!cached) {
        cached = std::make_shared<TFontCache>();
        cached->Font = QFont(fc.Name);
        cached->Font.setPixelSize(PointsToPixels(fc.Size));
        cached->Font.setBold(fc.Style.Contains(fsBold));
        cached->Font.setItalic(fc.Style.Contains(fsItalic));
        cached->Font.setUnderline(fc.Style.Contains(fsUnderline));
        cached->Font.setStrikeOut(fc.Style.Contains(fsStrikeOut));
        cached->Font.setKerning(false);
        cached->Metrics = std::make_unique<QFontMetrics>(cached->Font);
        cached->Advances = std::make_unique<TGlyphAdvanceTable>(cached->Font);
        cached->Height = cached->Metrics->height();
        cached->Ascent = cached->Metrics->ascent();
        cached->Italic = fc.Style.Contains(fsItalic) &&
                         fc.Name.compare(KyvTypes::Opt.StandardMenuFixedFont, Qt::CaseInsensitive) != 0;
    }
    slot = cached;
    return *slot;
}

int TRichBox::MeasureWidth(TFontCache &cache, QStringView text)
{
    // About every other token is a single blank.
    const bool blank = text.size() == 1 && text[0] == u' ';
    if (blank && cache.BlankWidth >= 0)
        return cache.BlankWidth;
    int width = 0;
    // Adding up a plain word's characters is cheaper than looking the word up.
    if (cache.Advances->Width(text, width)) {
        if (blank)
            cache.BlankWidth = width;
        return width;
    }
    if (cache.Widths.Find(text, width))
        return width;
    const QString copy = text.toString();
    width = cache.Metrics->horizontalAdvance(HasHebrewVowelPoint(text) ? TextWin::ToUnicodeHebrewConsonantalText(copy)
                                                                       : copy);
    cache.Widths.Insert(text, width);
    if (blank)
        cache.BlankWidth = width;
    return width;
}

int TRichBox::TextExtentItalicsPadSpace()
{
    if (FSelectedFont < 0)
        return 0;
    TFontCache &cache = FontCacheFor(FSelectedFont);
    if (cache.ItalicPad < 0)
        cache.ItalicPad = (MeasureWidth(cache, QStringLiteral(" ")) + 3) / 4;
    return cache.ItalicPad;
}

int TRichBox::TextExtent(int &width, int &height, QStringView text)
{
    if (FSelectedFont < 0)
        SetFontForHandle(DefaultFontHandle);
    TFontCache &cache = FontCacheFor(FSelectedFont);
    width = MeasureWidth(cache, text);
    height = cache.Height;
    if (width > 0 && cache.Italic) {
        const int pad = TextExtentItalicsPadSpace();
        width += pad;
        return pad;
    }
    return 0;
}

// ---- Reset and full layout ---------------------------------------------------------

void TRichBox::ParagraphDefaults()
{
    ParagraphTokenCount = 0;
    PFirstIndent = 0;
    PLeftIndent = 0;
    PLineNo = 1;
    CanvasTextPoint.X = 0;
    FontCurrent.Style.Clear();
}

void TRichBox::LineControlInitial(bool noScrollBar)
{
    CanvasClear();
    FHasRightToLeftText = false;
    FReversedHebrew = TextWin::Services().ReverseHebrewTextFlg();
    FLayoutFor.Valid = false;
    if (Debounce)
        Debounce->stop();
    FTokenControl.clear();
    ReserveTokens(FirstTokenCapacity);
    FLineControl.clear();
    High_TokenControl = -1;
    FTokenTextOverride.clear();
    ParagraphDefaults();
    FText.resize(0);
    ParagraphNo = 1;
    PLineNo = 0;
    PLineSpacing = 0;
    TextBoxLineNo = 0;
    TokenLineCount = 0;
    TextSelStart = 0;
    TokenAttribute = QChar(0);
    TextBoxLoaded = true;
    InFontTable = false;
    RTFCurlyBraceCount = 0;
    LineAdjust = 0;

    FontCurrent.Name = KyvTypes::Opt.FontName;
    FontCurrent.Size = KyvTypes::Opt.GetFontSize();
    FontCurrent.Style = KyvTypes::Opt.FontStyle;
    FontCurrent.Colour = 0;
    DefaultFontHandle = GetFontHandle(FontCurrent);
    FSelectedFont = -1;
    SetFontForHandle(DefaultFontHandle);

    FSelStart = -1;
    FSelLength = 0;
    FTextRow = 0;
    FTextColumn = 0;
    MouseMoveAutoSelectScroll = 0;
    MouseReset();
    SimulationSelStart = -1;
    SimulationMouseDownCaret = EmptyCaret();
    RichBoxCaret = EmptyCaret();
    LastCaretText.clear();
    CaretValid = false;
    CanvasTextPoint = TCaret();
    FTextBoxDataExtent = QPoint(0, 0);

    if (!noScrollBar && !SuppressScrollBarFlg)
        ScrollBarCreate();
    if (ScrollBar)
        ScrollBar->setValue(ScrollBar->minimum());
    PLineSize = CanvasWidth();
}

// Token tables of destroyed boxes, kept for the next box: their memory is
// already in use, which makes a new window's first layout cheaper.
std::vector<TRichBox::TTokenTable> &TRichBox::TokenTablePool()
{
    static std::vector<TTokenTable> pool;
    return pool;
}

// Doubles the capacity from its first size until Expected tokens fit.
void TRichBox::ReserveTokens(int expected)
{
    auto &pool = TokenTablePool();
    if (FTokenControl.capacity() == 0 && !pool.empty()) {
        FTokenControl = std::move(pool.back());
        pool.pop_back();
        FTokenControl.clear();
        while (size_t(qMax(FTokenCapacity, FirstTokenCapacity)) * 2 <= FTokenControl.capacity())
            FTokenCapacity = qMax(FTokenCapacity, FirstTokenCapacity) * 2;
    }
    int capacity = qMax(FTokenCapacity, FirstTokenCapacity);
    while (capacity < expected)
        capacity *= 2;
    if (capacity != FTokenCapacity || FTokenControl.capacity() < size_t(capacity)) {
        FTokenControl.reserve(size_t(capacity));
        FTokenCapacity = capacity;
    }
}

bool TRichBox::LineControlSetup(bool noScrollBar)
{
    LineControlInitial(noScrollBar);
    ++FLayoutCount;
    FConstructLineSize = PLineSize;
    TextBoxSize = 0;
    // A document rarely has more tokens than a third of its characters:
    // reserving that once spares the copies of repeated doubling.
    qsizetype characters = 0;
    for (const QString &line : FLines)
        characters += line.size();
    ReserveTokens(int(qMin<qsizetype>(characters / 3, 1 << 24)));
    for (int row = 0; row < FLines.size(); ++row) {
        const QString &line = FLines[row];
        if (!line.contains(u'\r')) {
            LineControlConstruct(line, row);
            continue;
        }
        for (const QString &piece : line.split(QStringLiteral("\r\n")))
            LineControlConstruct(piece, row);
    }
    LineControlNewLinePtrs();
    AdjustThreshHoldValuesForLoading();
    const bool removed = ScrollBarSuppress();

    for (const QString &line : FLines)
        TextBoxSize += int(line.size()) + 2;
    // Refilled in place: a long slice keeps its block of text from layout to layout.
    FText.resize(0);
    AppendTextBoxText(FText, 0, TextBoxSize);
    TextSize = High_TokenControl < 0 ? 0
                                     : FTokenControl[size_t(High_TokenControl)].SelStart +
                                           FTokenControl[size_t(High_TokenControl)].SelLength;
    return removed;
}

void TRichBox::LineControlBuild()
{
    if (!FormShowExitFlg || !ChangeFlg)
        return;
    // Not shown yet: the layout waits for the show (ChangeFlg stays), and
    // the tables of an earlier document or size go, so that nothing reads
    // lines the box no longer holds.
    if (FLayoutWaitsForShow && !isVisible()) {
        if (!FLayoutWaiting) {
            FLayoutWaiting = true;
            LineControlInitial(true);
        }
        return;
    }
    FLayoutWaiting = false;
    ChangeFlg = false;
    if (FScrollBarSmallChange == NotSet) {
        TextWin::SignalContinue("RichBox.LineControlRebuild ScrollBarSmallChange not set");
        FScrollBarSmallChange = 1;
    }
    if (IsScrollBarExtreme())
        LineControlSetup(true);
    else if (LineControlSetup(false))
        LineControlSetup(true);
    if (!TextBoxLoaded || FLineControl.isEmpty())
        return;
    FLayoutFor = CurrentLayoutFor();
    FLayoutFor.LineSize = FConstructLineSize;
}

// ---- Height-only resizes --------------------------------------------------------------------

bool TRichBox::TLayoutFor::SameBesidesHeight(const TLayoutFor &other) const
{
    return Valid && other.Valid && LineSize == other.LineSize && LineScrollBar == other.LineScrollBar &&
           Extreme == other.Extreme && SuppressScrollBar == other.SuppressScrollBar && Margin == other.Margin &&
           FontName == other.FontName && FixedFontName == other.FixedFontName && FontSize == other.FontSize &&
           FontStyle == other.FontStyle && BiDi == other.BiDi && ReversedHebrew == other.ReversedHebrew &&
           RowsPerParagraph == other.RowsPerParagraph;
}

TRichBox::TLayoutFor TRichBox::CurrentLayoutFor() const
{
    TLayoutFor now;
    now.Valid = true;
    now.LineSize = CanvasWidth();
    now.LineScrollBar = ScrollBar != nullptr;
    now.Extreme = IsScrollBarExtreme();
    now.SuppressScrollBar = SuppressScrollBarFlg;
    now.Margin = TextBoxMargin();
    now.FontName = KyvTypes::Opt.FontName;
    now.FixedFontName = KyvTypes::Opt.StandardMenuFixedFont;
    now.FontSize = KyvTypes::Opt.GetFontSize();
    now.FontStyle = int(KyvTypes::Opt.FontStyle.ToBits());
    now.BiDi = FBiDiMode;
    now.ReversedHebrew = TextWin::Services().ReverseHebrewTextFlg();
    now.RowsPerParagraph = RowsPerExternalParagraph();
    return now;
}

// Whether a layout at the present size would place every token where the
// last one did. Only the height differs; the width the tokens had is the
// width they would get, since the line scroll bar stays as it is: a present
// bar stays while the text is taller than the box, and a box that makes no
// bar makes none. (A box without a bar that may make one lays out anew: the
// layout measures with the bar before it drops it.)
bool TRichBox::LayoutKeptAtThisHeight() const
{
    if (!FLayoutFor.SameBesidesHeight(CurrentLayoutFor()))
        return false;
    if (ScrollBar)
        return FTextBoxDataExtent.y() > height();
    return SuppressScrollBarFlg;
}

// A height-only resize: the tables stay, and what a layout sets from the
// height (the line bar's range and page, the owner's slice size) and the
// state a layout starts afresh (no selection, no caret, the bar at its top)
// are set as a layout would.
void TRichBox::LineControlRefit()
{
    ChangeFlg = false;
    CanvasClear();
    if (Debounce)
        Debounce->stop();
    TextBoxLoaded = true;
    FSelStart = -1;
    FSelLength = 0;
    FTextRow = 0;
    FTextColumn = 0;
    MouseMoveAutoSelectScroll = 0;
    MouseReset();
    SimulationSelStart = -1;
    SimulationMouseDownCaret = EmptyCaret();
    RichBoxCaret = EmptyCaret();
    LastCaretText.clear();
    CaretValid = false;
    PLineSize = CanvasWidth();
    if (ScrollBar) {
        ScrollBar->setValue(ScrollBar->minimum());
        ScrollBarSetLimits();
        ScrollBarPageSize = qMax(1, LinesOnCurrentScreen(0));
        ScrollBar->setPageStep(ScrollBarPageSize);
        SetScrollBarThumbTab();
    }
    AdjustThreshHoldValuesForLoading();
}

// ---- Construct one piece ---------------------------------------------------------------

void TRichBox::LineControlConstruct(const QString &piece, int row)
{
    if (piece.isEmpty())
        return;
    const QString work = ProtectEscapedBackslashes(piece);
    const bool hasEscapes = work.contains(EscapedBackslash);
    BreakCandidate = -1;
    int position = 1;
    QString restored;
    for (;;) {
        const int tokenStart = position;
        const QStringView token = GetTokenView(work, position);
        if (token.isEmpty())
            break;
        const QChar first = token[0];
        if (token.size() == 1) {
            if (first == u'\r' || first == u'\n')
                continue;
            if (IsControlCharacter(first)) {
                TokenAttribute = first;
                continue;
            }
            if (first == u'{') {
                ++RTFCurlyBraceCount;
                continue;
            }
            if (first == u'}') {
                --RTFCurlyBraceCount;
                continue;
            }
        }
        if (first == u'\\') {
            if (ConstructControlWord(piece, work, token, tokenStart, position, row))
                continue;
            const QStringView text = token.mid(1);
            LayoutTextToken(hasEscapes ? RestoreEscapedBackslashes(text, restored) : text, row, tokenStart + 1, piece);
            continue;
        }
        LayoutTextToken(hasEscapes ? RestoreEscapedBackslashes(token, restored) : token, row, tokenStart, piece);
    }
}

// Acts on a control word; false when the token is to be laid out as text
// without its backslash.
bool TRichBox::ConstructControlWord(const QString &piece, const QString &work, QStringView token,
                                    int tokenStart, int &position, int row)
{
    int n = 0;
    const TRTFNames word = MatchControlWord(token, n);
    switch (word) {
    case rtfBold:
        FontCurrent.Style.Set(fsBold, n != 0);
        return true;
    case rtfItalic:
        FontCurrent.Style.Set(fsItalic, n != 0);
        return true;
    case rtfUnderline:
        FontCurrent.Style.Set(fsUnderline, n != 0);
        return true;
    case rtfColour:
        if (n >= 0 && n < FColourTable.size())
            FontCurrent.Colour = FColourTable[n];
        return true;
    case rtfFirstIndent:
        PFirstIndent = TwipsToPixels(n);
        return true;
    case rtfFontSize:
        FontCurrent.Size = FontSizeOfHalfPoints(n);
        return true;
    case rtfFontTable:
        InFontTable = true;
        return true;
    case rtfFont:
        if (InFontTable) {
            LoadFontTable(piece, InFontTable, FFontNameTable, FFontCharSetTable);
            position = int(work.size()) + 1;
        } else if (n >= 0 && n < FFontNameTable.size() && !FFontNameTable[n].isEmpty()) {
            FontCurrent.Name = FFontNameTable[n];
        }
        return true;
    case rtfLeftIndent: {
        const int indent = TwipsToPixels(n) + TextBoxMargin();
        LineAdjust = qMax(indent - PLeftIndent, 0);
        PLeftIndent = indent;
        return true;
    }
    case rtfParagraphDefaults:
        ParagraphDefaults();
        return true;
    case rtfParagraph:
        EndOfParagraph(row, piece);
        return true;
    case rtfOpenBrace:
    case rtfCloseBrace:
        return false;   // the brace and what follows it are text
    case rtfCentre:
    case rtfRight:
        LayoutAlignedText(work, position, row, word == rtfRight);
        return true;
    case rtfUnicode: {
        const QString character = QString(QChar(UnicodeUnit(n)));
        if (position <= work.size())
            ++position;
        LayoutToken(QStringView(character), row, tokenStart, piece, false);
        SetTextOverride(High_TokenControl, character);
        return true;
    }
    case rtfColourTable:
        LoadColourTable(work, tokenStart, position, FColourTable);
        return true;
    case rtfPage:
    case rtfRightIndent:
    case rtfLineMultiple:
    case rtfLineSpacing:
    case rtfAnsi:
    case rtfPlain:
    case rtfRtf:
        return true;
    case rtfUnknown:
        return false;
    }
    return false;
}

void TRichBox::SetTextOverride(int token, const QString &text)
{
    if (IsValidTokenControlPtr(token))
        FTokenTextOverride.insert(token, text);
}

// "\qc" and "\qr": the text up to the next backslash is one token, centred or
// right-aligned on the line.
void TRichBox::LayoutAlignedText(const QString &work, int &position, int row, bool right)
{
    const int from = position - 1;   // 0-based
    const qsizetype backslash = work.indexOf(u'\\', qMin<qsizetype>(from, work.size()));
    QString text;
    if (backslash >= 0 || right) {
        const qsizetype end = backslash >= 0 ? backslash : work.size();
        text = RestoreEscapedBackslashes(work.mid(from, end - from));
        position = int(end) + 1;
    }
    SetFontForHandle(GetFontHandle(FontCurrent));
    int width = 0, height = 0;
    TextExtent(width, height, text);
    CanvasTextPoint.X = right ? PLineSize - width - PLeftIndent : (PLineSize - width - PLeftIndent) / 2;
    if (!text.isEmpty())
        LayoutToken(QStringView(text), row, from + 1, work, true);
}

// A Hebrew word inside a left-to-right line keeps the punctuation at its ends
// on the line's side of it: the word and each end become tokens of their own,
// so that only the word joins the right-to-left run (LayoutRightToLeftRuns).
void TRichBox::LayoutTextToken(QStringView text, int row, int column, const QString &piece)
{
    if (text.size() < 2 || !HasHebrew(text) || FBiDiMode || FReversedHebrew) {
        LayoutToken(text, row, column, piece, false);
        return;
    }
    FHasRightToLeftText = true;
    qsizetype lead = 0, trail = 0;
    NeutralEdges(text, lead, trail);
    const qsizetype core = text.size() - lead - trail;
    if (lead > 0)
        LayoutToken(text.left(lead), row, column, piece, false);
    LayoutToken(text.mid(lead, core), row, column + int(lead), piece, false);
    if (trail > 0)
        LayoutToken(text.right(trail), row, column + int(lead + core), piece, false);
}

void TRichBox::LayoutToken(QStringView text, int row, int column, const QString &piece, bool aligned)
{
    TextSelLength = int(text.size());
    SetFontForHandle(GetFontHandle(FontCurrent));
    int width = 0, height = 0;
    const int pad = TextExtent(width, height, text);
    const bool blank = text.size() == 1 && text[0] == u' ';

    ++ParagraphTokenCount;
    if (ParagraphTokenCount == 1) {
        PLineSpacing = height;
    } else {
        if (blank)
            height = PLineSpacing;
        PLineSpacing = qMax(PLineSpacing, height);
    }

    const int available = PLineSize - PFirstIndent - LineAdjust - 2 * TextBoxMargin();
    // An aligned token was placed on purpose; it never wraps.
    if (!aligned && CanvasTextPoint.X + width > available && CanvasTextPoint.X != 0 && !blank) {
        if (High_TokenControl >= 0)
            ++TextBoxLineNo;
        if (BreakCandidate >= 0 && BreakCandidate < High_TokenControl) {
            const int oldSpacing = PLineSpacing;
            CanvasTextPoint.Y += PLineSpacing;
            int x = PLeftIndent;
            for (int k = BreakCandidate + 1; k <= High_TokenControl; ++k) {
                TTokenControl &moved = FTokenControl[size_t(k)];
                moved.Location = QPoint(x, moved.Location.y() + oldSpacing);
                moved.TextBoxLineControlPtr = TextBoxLineNo;
                x += moved.TextSize.x();
            }
            LineControlTextOut(x, CanvasTextPoint.Y, width, height, row, column, pad, piece, text);
            CanvasTextPoint.X = x + width - PLeftIndent;
            PFirstIndent = 0;
            PLineSpacing = height;
            BreakCandidate = -1;
            return;
        }
        ++PLineNo;
        CanvasTextPoint.X = 0;
        CanvasTextPoint.Y += PLineSpacing;
        CanvasTextPoint.TokenControlPtr = -1;
        PLineSpacing = height;
        PFirstIndent = 0;
        TokenLineCount = 0;
        BreakCandidate = -1;
    }

    int x = CanvasTextPoint.X + PLeftIndent + PFirstIndent;
    LineControlTextOut(x, CanvasTextPoint.Y + SmallFontLineHeightAdjustment, width, height, row, column, pad,
                       piece, text);
    if (blank || !FTokenControl[size_t(High_TokenControl)].WriteToken)
        BreakCandidate = High_TokenControl;
    CanvasTextPoint.X += width;
}

// Makes one token. Italic padding of the token before survives only before an
// upright non-blank token on the same line and at the line end.
void TRichBox::LineControlTextOut(int &x, int y, int width, int height, int row, int column, int pad,
                                  const QString &piece, QStringView text)
{
    if (High_TokenControl >= 0) {
        TTokenControl &previous = FTokenControl[size_t(High_TokenControl)];
        const bool blankHere = column >= 1 && column <= piece.size() && piece[column - 1] == u' ';
        if (previous.Location.y() == y && previous.XCordAdjust > 0 && (pad > 0 || blankHere)) {
            const int previousPad = previous.XCordAdjust;
            x -= previousPad;
            previous.TextSize.rx() -= previousPad;
            FTextBoxDataExtent.rx() -= previousPad;
            CanvasTextPoint.X -= previousPad;
            previous.XCordAdjust = 0;
        }
    }

    ++High_TokenControl;
    if (High_TokenControl >= FTokenCapacity)
        ReserveTokens(High_TokenControl + 1);
    TTokenControl &t = FTokenControl.emplace_back();
    t.FontControlPtr = FSelectedFont;
    t.Attribute = TokenAttribute;
    TokenAttribute = QChar(0);
    t.Row = row;
    t.Column = column;
    t.SelStart = TextSelStart;
    t.SelLength = TextSelLength;
    t.Location = QPoint(x, y);
    t.TextSize = QPoint(width, height);
    t.TextBoxLineControlPtr = TextBoxLineNo;
    t.TextBoxParagraphNo = ParagraphNo;
    t.XCordAdjust = quint8(qBound(0, pad, 255));
    t.YCordAdjust = 0;
    const bool singleBlank = text.size() == 1 && text[0] == u' ';
    t.WriteToken = !singleBlank || FFontControl[FSelectedFont].Style.Contains(fsUnderline);

    FTextBoxDataExtent.setX(qMax(FTextBoxDataExtent.x(), x + width));
    FTextBoxDataExtent.setY(qMax(FTextBoxDataExtent.y(), y + height));
    TextSelStart += TextSelLength;
    ++TokenLineCount;
}

void TRichBox::EndOfParagraph(int row, const QString &piece)
{
    ParagraphDefaults();
    TextSelLength = 0;
    if (TokenLineCount == 0) {
        int x = 0;
        LineControlTextOut(x, CanvasTextPoint.Y, 0, PLineSpacing, row, 1, 0, piece, QStringView());
    }
    CanvasTextPoint.Y += PLineSpacing;
    if (High_TokenControl >= 0)
        ++TextBoxLineNo;
    ++ParagraphNo;
    TokenLineCount = 0;
}

// ---- Lines ---------------------------------------------------------------------------------

void TRichBox::LineControlNewLinePtrs()
{
    FLineControl = QVector<TLineControl>(TextBoxLineNo + 1);
    const int rowsPerExternal = RowsPerExternalParagraph();
    int highestLine = -1;
    for (int i = 0; i <= High_TokenControl; ++i) {
        const TTokenControl &t = FTokenControl[size_t(i)];
        const int l = t.TextBoxLineControlPtr;
        if (l < 0 || l >= FLineControl.size())
            continue;
        TLineControl &line = FLineControl[l];
        if (line.TokenControlPtr < 0) {
            line.TokenControlPtr = i;
            line.LineHeight = t.TextSize.y();
            line.LineParagraphNo = ParagraphNumbering::ExternalTextRowToLineParagraphNo(t.Row, rowsPerExternal);
        } else {
            line.LineHeight = qMax(line.LineHeight, t.TextSize.y());
        }
        highestLine = qMax(highestLine, l);
    }
    FLineControl.resize(highestLine + 1);

    for (int i = 0; i <= High_TokenControl; ++i) {
        TTokenControl &t = FTokenControl[size_t(i)];
        const int l = t.TextBoxLineControlPtr;
        if (l >= 0 && l < FLineControl.size())
            t.YCordAdjust = quint8(qBound(0, (FLineControl[l].LineHeight - t.TextSize.y()) / 2, 255));
    }

    for (int l = int(FLineControl.size()) - 1; l >= 0; --l) {
        if (FLineControl[l].TokenControlPtr >= 0)
            continue;
        if (l == FLineControl.size() - 1)
            FLineControl.removeLast();
        else
            FLineControl[l] = FLineControl[l + 1];
    }

    if (FHasRightToLeftText)
        LayoutRightToLeftRuns();

    if (ScrollBar && TextBoxLoaded) {
        ScrollBarSetLimits();
        ScrollBarPageSize = qMax(1, LinesOnCurrentScreen(0));
        ScrollBar->setPageStep(ScrollBarPageSize);
        SetScrollBarThumbTab();
    }
}

// Hebrew words inside a left-to-right line: the words of one run, with the
// blanks and the marks between them, read right to left as one run. The run
// keeps its place in the line and its tokens are mirrored inside it, so the
// first word of the run stands at its right end. Tokens stay in reading order
// in the table; only their places change.
void TRichBox::LayoutRightToLeftRuns()
{
    const auto mirror = [this](int first, int last) {
        const int left = FTokenControl[size_t(first)].Location.x();
        const int right = FTokenControl[size_t(last)].Location.x() + FTokenControl[size_t(last)].TextSize.x();
        for (int k = first; k <= last; ++k) {
            TTokenControl &t = FTokenControl[size_t(k)];
            t.Location.setX(left + right - t.Location.x() - t.TextSize.x());
        }
    };
    int runFirst = -1;
    int runLast = -1;
    for (int i = 0; i <= High_TokenControl; ++i) {
        const TTokenControl &t = FTokenControl[size_t(i)];
        const bool sameLine = runFirst >= 0 && t.TextBoxLineControlPtr == FTokenControl[size_t(runFirst)].TextBoxLineControlPtr;
        if (!sameLine && runFirst >= 0) {
            mirror(runFirst, runLast);
            runFirst = -1;
        }
        const QStringView text = TokenTextView(i);
        if (HasHebrew(text)) {
            if (runFirst < 0)
                runFirst = i;
            runLast = i;
        } else if (runFirst >= 0 && HasLeftToRightLetter(text)) {
            mirror(runFirst, runLast);
            runFirst = -1;
        }
    }
    if (runFirst >= 0)
        mirror(runFirst, runLast);
}
