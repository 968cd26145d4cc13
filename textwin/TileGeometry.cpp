/*
 * Works out where child windows go inside a main window's client area, using plain rectangles and
 * tile lists. The frame metrics give the area, a count of the open tiles gives the divisions, and
 * a layout writes a rectangle and a Placed mark into the tiles it places. The panel functions
 * convert widths and left edges between the full client width and what a side panel leaves free.
 * The custom cascade functions keep rectangles as text lines keyed by a code and read them back
 * through one tokenizer. No state is kept here beyond a constant name table; tiles, sizes and
 * lines belong to the caller and are changed in place.
 */
#include "textwin/TileGeometry.h"

#include <QStringView>

#include <algorithm>

namespace TileGeometry {

namespace {

// Sums of rectangle values are taken in 64 bits: a damaged remembered
// rectangle must not overflow on its way to being clamped.
int Clamp64(qint64 v, qint64 lo, qint64 hi) { return int(std::clamp(v, lo, hi)); }

constexpr int MinimumSide = 200;
constexpr int LargestValue = 1000000;

// One axis of AdjustDimensions: Pos and Size into an area of Extent at Origin.
void AdjustAxis(int32_t &Pos, int32_t &Size, int Origin, int Extent)
{
    qint64 pos = qint64(Pos) - Origin;
    // The minimum is applied before the extent, so a small area wins over it: in an area 150 wide
    // a window becomes 150, not 200.
    qint64 size = std::min<qint64>(std::max<qint64>(Size, MinimumSide), Extent);
    pos = std::max<qint64>(pos, 0);
    // Moves the window back rather than shrinking it. With Extent 1000, a size of 300 at 900 would
    // end at 1200, so it goes to 700.
    if (pos > Extent || pos + size > Extent)
        pos = Extent - size;
    Pos = Clamp64(pos + Origin, INT32_MIN, INT32_MAX);
    Size = Clamp64(size, INT32_MIN, INT32_MAX);
}

// Layouts pass over minimized or maximized windows (not Normal), those marked Close and images, so
// their slots go to the others.
bool Counted(const TTile &t) { return t.Normal && !t.Close && t.Kind != ctIMG; }

bool Placeable(const TTiles &Tiles, int I, int Only) { return Counted(Tiles[I]) && (Only < 0 || I == Only); }

// The four panes of the fixed layout.
enum TPane { paneList, panePassage, paneNoteSet, paneOtherNotes, paneNone };

TPane PaneOf(const TTile &t)
{
    switch (t.Kind) {
    case ctXRF:
    case ctSCH: return paneList;
    case ctVSN: return panePassage;
    case ctNTS: return t.NoteType == NTS ? paneNoteSet : paneOtherNotes;
    default: return paneNone;
    }
}

// The blank-separated tokens of a line and where each starts.
struct TToken {
    // A view into the tokenized line, not a copy: the line must outlive its tokens and stay
    // unchanged while they are used.
    QStringView Text;
    qsizetype Start = 0;
};

QList<TToken> Tokens(const QString &Line)
{
    QList<TToken> tokens;
    qsizetype i = 0;
    const qsizetype n = Line.size();
    while (i < n) {
        while (i < n && Line[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < n && !Line[i].isSpace())
            ++i;
        // Trailing blanks bring the scan to the end with nothing read; the test keeps an empty
        // token out.
        if (i > start)
            tokens.append({QStringView(Line).mid(start, i - start), start});
    }
    return tokens;
}

// Gives -1 for a missing or unreadable field, so a short line still yields a value for each field.
// A number beyond the limits is clamped, not rejected.
int NumberToken(const QList<TToken> &Tokens, int Index)
{
    if (Index >= Tokens.size())
        return -1;
    bool ok = false;
    const qlonglong v = Tokens[Index].Text.toLongLong(&ok);
    if (!ok)
        return -1;
    return Clamp64(v, -LargestValue, LargestValue);
}

} // namespace

// ---------------------------------------------------------------- measuring

int ClientWidthAdjustment(bool Mdi, bool Wine) { return Mdi || Wine ? 5 : 0; }

TWindow WindowSize(const TFrameMetrics &Frame)
{
    TWindow r;
    r.W = Frame.ClientWidth - Frame.WidthAdjustment;
    r.H = Frame.ClientHeight - Frame.StatusHeight - ClientHeightAdjustment - Frame.ToolBarHeight;
    return r;
}

TWindow WindowChildSize(const TFrameMetrics &Frame)
{
    TWindow r = WindowSize(Frame);
    r.T = Frame.AreaTop;
    r.L = Frame.AreaLeft;
    // The panel takes its space from the left: the left edge moves past it and the width shrinks
    // by the same panel width, which keeps the right edge in place when PanelLeft is 0.
    if (Frame.PanelVisible) {
        r.L += Frame.PanelLeft + Frame.PanelWidth;
        r.W -= Frame.PanelWidth;
    }
    return r;
}

// Returns true only if the rectangle had to change. A width and height both zero mean there is no
// rectangle to adjust, so it is not blown up to the minimum size.
bool AdjustDimensions(TWindow &Rect, const TWindow &Area)
{
    if (Rect.W == 0 && Rect.H == 0)
        return false;
    const TWindow before = Rect;
    AdjustAxis(Rect.L, Rect.W, Area.L, Area.W);
    AdjustAxis(Rect.T, Rect.H, Area.T, Area.H);
    return before.L != Rect.L || before.T != Rect.T || before.W != Rect.W || before.H != Rect.H;
}

// ----------------------------------------------------- quick-study panel

int ScaleFormWidth(const TPanelScale &Panel, int W)
{
    const qint64 cw = Panel.ClientWidth;
    if (!Panel.Visible || cw <= 0)
        return W;
    // With a client width of 1000 and a stored panel width of 200, a width of 500 becomes 500 *
    // 800 / 1000 = 400. The product is formed in 64 bits before dividing.
    return Clamp64(qint64(W) * (cw - Panel.StoredWidth) / cw, INT32_MIN, INT32_MAX);
}

int ScaleFormLeft(const TPanelScale &Panel, int L)
{
    if (!Panel.Visible)
        return L;
    // The left edge is scaled like a width and then moved past the panel: with the same numbers,
    // 500 becomes 400 + 200 = 600.
    return ScaleFormWidth(Panel, L) + Panel.StoredWidth;
}

int UnScaleFormWidth(const TPanelScale &Panel, int W)
{
    const qint64 cw = Panel.ClientWidth;
    // A panel as wide as the client area leaves nothing to scale back from.
    if (!Panel.Visible || cw - Panel.PresentWidth <= 0)
        return W;
    // Reverses ScaleFormWidth when PresentWidth equals StoredWidth: 400 * 1000 / 800 = 500. Both
    // divisions truncate, so a round trip can lose a pixel: 333 becomes 266 and comes back as 332.
    return Clamp64(qint64(W) * cw / (cw - Panel.PresentWidth), INT32_MIN, INT32_MAX);
}

int UnScaleFormLeft(const TPanelScale &Panel, int L)
{
    if (!Panel.Visible)
        return L;
    // The panel's width must come off before scaling, the reverse order of ScaleFormLeft: 600 -
    // 200 = 400, which scales back to 500.
    return UnScaleFormWidth(Panel, L - Panel.PresentWidth);
}

// ------------------------------------------------------------------ layouts

void TileCount(const TTiles &Tiles, int &NotesCount, int &ListsCount)
{
    // Adds to the counters without clearing them, so callers start them at zero. TileInSlots
    // passes one variable for both and so gets the total.
    for (const TTile &t : Tiles) {
        if (!t.Normal || t.Close)
            continue;
        if (t.Kind == ctNTS)
            ++NotesCount;
        else if (t.Kind == ctXRF || t.Kind == ctSCH || t.Kind == ctVSN)
            ++ListsCount;
    }
}

// Top and Left are offsets within A, and Top comes before Left and Height before Width, unlike the
// rectangle's own order of left, top, width, height.
void TileAssign(TTiles &Tiles, int I, const TWindow &A, int Top, int Left, int Height, int Width)
{
    TTile &t = Tiles[I];
    if (!t.Normal)
        return;
    t.Rect = {A.L + Left, A.T + Top, Width, Height};
    t.Placed = true;
}

namespace {

// Every counted window gets the next of n equal slots (Only: that window
// alone, in the first slot); Place(tiles, index, slot, n) sets its rectangle.
template <typename TPlace>
void TileInSlots(TTiles &Tiles, int Only, TPlace Place)
{
    int n = 0;
    TileCount(Tiles, n, n);
    // Returning here also keeps the Place callbacks from dividing by zero.
    if (n == 0)
        return;
    int slot = 0;
    for (int i = 0; i < Tiles.size(); ++i) {
        if (!Counted(Tiles[i]))
            continue;
        // A single window goes to slot 0 but still gets n, so it has the size it would have if all
        // were tiled.
        if (Only < 0 || i == Only)
            Place(i, Only < 0 ? slot : 0, n);
        ++slot;
    }
}

} // namespace

void TileHorizontal(TTiles &Tiles, const TWindow &A, int Only)
{
    // Multiplying before dividing spreads the rounding: three windows in a height of 101 start at
    // 0, 33 and 67, each 33 high.
    TileInSlots(Tiles, Only, [&](int i, int s, int n) {
        TileAssign(Tiles, i, A, int(qint64(s) * A.H / n), 0, A.H / n, A.W);
    });
}

void TileVertical(TTiles &Tiles, const TWindow &A, int Only)
{
    TileInSlots(Tiles, Only, [&](int i, int s, int n) {
        TileAssign(Tiles, i, A, 0, int(qint64(s) * A.W / n), A.H, A.W / n);
    });
}

void TileVerticalHorizontal(TTiles &Tiles, const TWindow &A, int Only)
{
    int notes = 0, lists = 0;
    TileCount(Tiles, notes, lists);
    // With one group empty the other gets the whole area instead of half. The two returns also
    // keep the divisions below from having a zero divisor.
    if (lists == 0) {
        TileHorizontal(Tiles, A, Only);
        return;
    }
    if (notes == 0) {
        TileVertical(Tiles, A, Only);
        return;
    }
    // Notes and the other windows have separate slot counters, i for the upper row and j for the
    // stack below. In an area 900 by 600 with three lists and two notes, the lists start at 0, 300
    // and 600 and are 300 high; the notes start at 300 and 450 and are 150 high.
    int i = 0, j = 0;
    for (int k = 0; k < Tiles.size(); ++k) {
        if (!Counted(Tiles[k]))
            continue;
        const bool place = Only < 0 || k == Only;
        if (Tiles[k].Kind == ctNTS) {
            const int s = Only < 0 ? j : 0;
            if (place)
                TileAssign(Tiles, k, A, A.H / 2 + s * (A.H / (2 * notes)), 0, A.H / (2 * notes), A.W);
            ++j;
        } else {
            const int s = Only < 0 ? i : 0;
            if (place)
                TileAssign(Tiles, k, A, 0, s * (A.W / lists), A.H / 2, A.W / lists);
            ++i;
        }
    }
}

void TileSingleWindow(TTiles &Tiles, const TWindow &A)
{
    for (int i = 0; i < Tiles.size(); ++i)
        if (Counted(Tiles[i]))
            TileAssign(Tiles, i, A, 0, 0, A.H, A.W);
}

void TileKyvCloseExcessWindows(TTiles &Tiles)
{
    // Each pane holds one window. Later tiles overwrite earlier ones, so the last Normal window in
    // the list keeps the pane; the second pass only marks the others Close and leaves their
    // removal to the caller.
    std::array<int, paneNone> front;
    front.fill(-1);
    for (int i = 0; i < Tiles.size(); ++i) {
        const TPane pane = PaneOf(Tiles[i]);
        if (pane != paneNone && Tiles[i].Normal)
            front[pane] = i;
    }
    for (int i = 0; i < Tiles.size(); ++i) {
        const TPane pane = PaneOf(Tiles[i]);
        if (pane != paneNone && Tiles[i].Normal && front[pane] != i)
            Tiles[i].Close = true;
    }
}

bool TileCheckKyvStyleParms(TKyvStyleSizes &Sizes, int W, int H)
{
    const TKyvStyleSizes before = Sizes;
    const int widest = int(qint64(W) * 1000 / 1000);
    const int highest = int(qint64(H) * 900 / 1000);
    const int lowest = H - highest;
    Sizes.Width = std::clamp(Sizes.Width, 0, std::max(0, widest));
    Sizes.NoteWidth = std::clamp(Sizes.NoteWidth, 0, std::max(0, widest));
    // Height stays between a tenth and nine tenths of H, 100 to 900 for 1000. The bounds are put
    // in order because std::clamp needs the lower one first: for H = 1 highest is 0 and lowest is
    // 1.
    Sizes.Height = std::clamp(Sizes.Height, std::min(lowest, highest), std::max(lowest, highest));
    return before.Width != Sizes.Width || before.Height != Sizes.Height || before.NoteWidth != Sizes.NoteWidth;
}

void TileKyvStyleInitial(TKyvStyleSizes &Sizes, const TWindow &A)
{
    Sizes.Width = A.W / 2;
    Sizes.Height = A.H / 3;
}

void TileKyvStyle(TTiles &Tiles, const TWindow &A, const TKyvStyleSizes &Sizes, const TPanelScale &Panel, int Only)
{
    // Must come before TileCount, so that the windows it marks Close are no longer counted. It
    // runs over the whole list even when Only names one window.
    TileKyvCloseExcessWindows(Tiles);
    int notes = 0, lists = 0;
    TileCount(Tiles, notes, lists);
    const int a = ScaleFormWidth(Panel, Sizes.Width);
    const int b = ScaleFormWidth(Panel, Sizes.NoteWidth);
    // Without notes the upper panes take the full height. Otherwise, in an area 1000 by 800 with a
    // = 400, b = 300 and Height 500, list and passage are 400 and 600 wide above, and the other
    // notes and the note set are 700 and 300 wide in the 300 below.
    const int upper = notes == 0 ? A.H : Sizes.Height;
    const int lower = notes == 0 ? 0 : A.H - Sizes.Height;
    for (int i = 0; i < Tiles.size(); ++i) {
        if (!Placeable(Tiles, i, Only))
            continue;
        switch (PaneOf(Tiles[i])) {
        case paneList: TileAssign(Tiles, i, A, 0, 0, upper, a); break;
        case panePassage: TileAssign(Tiles, i, A, 0, a, upper, A.W - a); break;
        case paneNoteSet: TileAssign(Tiles, i, A, upper, A.W - b, lower, b); break;
        case paneOtherNotes: TileAssign(Tiles, i, A, upper, 0, lower, A.W - b); break;
        case paneNone: break;
        }
    }
}

void TileChildren(TTiles &Tiles, const TWindow &Rect, const QList<TChildType> &ChildTypes,
                  const QList<TNoteType> &NoteTypes)
{
    // Windows are ordered by note type, then kind, then list position. A ctSCH window matches
    // under every note type, so the contains test keeps it from being placed twice.
    QList<int> order;
    for (TNoteType noteType : NoteTypes)
        for (TChildType kind : ChildTypes)
            for (int i = 0; i < Tiles.size(); ++i) {
                const TTile &t = Tiles[i];
                if (Counted(t) && t.Kind == kind && (kind == ctSCH || t.NoteType == noteType) && !order.contains(i))
                    order.append(i);
            }
    for (int k = 0; k < order.size(); ++k) {
        TTile &t = Tiles[order[k]];
        // Rect is the first window's place; each further one stands a full width to the right.
        // From left 10 with width 300 they start at 10, 310 and 610.
        t.Rect = {int(Rect.L + qint64(k) * Rect.W), Rect.T, Rect.W, Rect.H};
        t.Placed = true;
    }
}

bool TileDefaultWindow(TTiles &Tiles, const TWindow &A, int &DefaultHeight)
{
    // A DefaultHeight of 0 means not chosen yet: half the area is stored in the caller's variable
    // and the result is true. Later calls reuse the stored height.
    const bool first = DefaultHeight == 0;
    if (first)
        DefaultHeight = A.H / 2;
    int notes = 0, lists = 0;
    TileCount(Tiles, notes, lists);
    // At least one of each keeps the widths below from dividing by zero when a row is empty.
    lists = std::max(lists, 1);
    notes = std::max(notes, 1);
    TileChildren(Tiles, {A.L, A.T, A.W / lists, DefaultHeight}, {ctSCH, ctXRF, ctVSN}, {VSN});
    TileChildren(Tiles, {A.L, A.T + DefaultHeight, A.W / notes, A.H - DefaultHeight}, {ctNTS}, {TPC, GRK, HEB, NTS});
    return first;
}

TWindow CascadeShift(const TWindow &Rect, const TPanelScale &Panel)
{
    if (!Panel.Visible)
        return Rect;
    TWindow r = Rect;
    const int p = Panel.StoredWidth;
    // A window that would pass the client's right edge is narrowed as well as moved. With a client
    // width of 1000 and a panel of 200, left 100 and width 800 give the smaller of 600 and 640, so
    // it spans 300 to 900.
    if (qint64(r.L) + p + r.W > Panel.ClientWidth)
        r.W = std::min(r.W - p, ScaleFormWidth(Panel, r.W));
    r.L += p;
    return r;
}

// ------------------------------------------------------------ custom cascade

const std::array<QString, 9> &CustomCascadeNames()
{
    static const std::array<QString, 9> names = {
        QStringLiteral("ccNone"), QStringLiteral("ccGrk"), QStringLiteral("ccHeb"),
        QStringLiteral("ccTpc"),  QStringLiteral("ccNts"), QStringLiteral("ccVsn"),
        QStringLiteral("ccSch"),  QStringLiteral("ccXrf"), QStringLiteral("ccDct")};
    return names;
}

// NoteType matters only for ctNTS windows, and IsDictionary only for TPC among those.
TCustomCascadeCode CustomCascadeType(TChildType Kind, TNoteType NoteType, bool IsDictionary)
{
    switch (Kind) {
    case ctXRF: return ccXrf;
    case ctSCH: return ccSch;
    case ctVSN: return ccVsn;
    case ctNTS:
        switch (NoteType) {
        case GRK: return ccGrk;
        case HEB: return ccHeb;
        case NTS: return ccNts;
        case TPC: return IsDictionary ? ccDct : ccTpc;
        default: return ccNone;
        }
    default: return ccNone;
    }
}

QString CustomCascadeID(TCustomCascadeCode Code)
{
    return Code <= ccDct ? CustomCascadeNames()[Code] : CustomCascadeNames()[ccNone];
}

QString CustomCascadeWriteValue(TCustomCascadeCode Code, const TWindow &Rect)
{
    if (Code == ccNone || Code > ccDct)
        return QString();
    // The order is top, left, height, width, which CustomCascadeReadValue depends on: "ccVsn 10 20
    // 300 400" is 400 wide and 300 high.
    return QStringLiteral("%1 %2 %3 %4 %5").arg(CustomCascadeID(Code)).arg(Rect.T).arg(Rect.L).arg(Rect.H).arg(Rect.W);
}

void CustomCascadeReadValue(const QString &Line, TCustomCascadeCode &Code, TWindow &Rect)
{
    const QList<TToken> tokens = Tokens(Line);
    Code = ccNone;
    if (!tokens.isEmpty()) {
        const auto &names = CustomCascadeNames();
        // Starts at 1 because index 0 is ccNone, the result for no match anyway. The index in the
        // table is the code, so the table and the enum must keep the same order.
        for (int i = 1; i < int(names.size()); ++i)
            if (tokens[0].Text == names[i])
                Code = TCustomCascadeCode(i);
        // A code may also be written as its number: "5" reads as ccVsn.
        if (Code == ccNone) {
            const int number = NumberToken(tokens, 0);
            if (number >= 0 && number <= ccDct)
                Code = TCustomCascadeCode(number);
        }
    }
    Rect.T = NumberToken(tokens, 1);
    Rect.L = NumberToken(tokens, 2);
    Rect.H = NumberToken(tokens, 3);
    Rect.W = NumberToken(tokens, 4);
}

QString CustomCascadeWriteValueUpdateFontSize(TCustomCascadeCode Code, const QString &Line)
{
    Q_UNUSED(Code);
    const QList<TToken> tokens = Tokens(Line);
    if (tokens.size() < 6)
        return Line;
    // Cuts the line where its sixth token starts, leaving the name and four numbers: "ccVsn 10 20
    // 300 400 12" loses the 12.
    return Line.left(tokens[5].Start).trimmed();
}

int CustomCascadeFind(const QStringList &Lines, TCustomCascadeCode Code)
{
    // Unreadable lines also read as ccNone, so without this test a search for ccNone would find
    // one of them.
    if (Code == ccNone)
        return -1;
    for (int i = 0; i < Lines.size(); ++i) {
        TCustomCascadeCode code = ccNone;
        TWindow rect;
        CustomCascadeReadValue(Lines[i], code, rect);
        if (code == Code)
            return i;
    }
    return -1;
}

void CustomCascadeUpdate(QStringList &Lines, TCustomCascadeCode Code, const QString &Line, bool OtherExists)
{
    if (Line.trimmed().isEmpty() || Code == ccNone || Code > ccDct)
        return;
    TCustomCascadeCode lineCode = ccNone;
    TWindow now;
    // The code in Line is read but not used; the stored line is written under Code. Rewriting also
    // drops anything after the fourth number.
    CustomCascadeReadValue(Line, lineCode, now);
    const int at = CustomCascadeFind(Lines, Code);
    if (at < 0) {
        Lines.append(CustomCascadeWriteValue(Code, now));
        Lines.sort(Qt::CaseSensitive);
        return;
    }
    // While another such window exists, the stored top and left are kept and only the new height
    // and width are taken over.
    if (OtherExists) {
        TCustomCascadeCode storedCode = ccNone;
        TWindow stored;
        CustomCascadeReadValue(Lines[at], storedCode, stored);
        now.T = stored.T;
        now.L = stored.L;
    }
    Lines[at] = CustomCascadeWriteValue(Code, now);
}

TWindow CascadeFrom(const TWindow &B, int Step, const TWindow &A)
{
    TWindow r{B.L + Step, B.T + Step, B.W, B.H};
    // Measured from the area's corner: in the plain frame the area does not
    // start at the screen's origin.
    const qint64 left = qint64(r.L) - A.L;
    const qint64 top = qint64(r.T) - A.T;
    // Only the size is trimmed, never the position. In an area 810 wide at 0, a window 800 wide
    // stepped to 20 would end at 820, so its width becomes 790.
    if (left + r.W >= A.W)
        r.W = Clamp64(A.W - left, INT32_MIN, INT32_MAX);
    if (top + r.H >= A.H)
        r.H = Clamp64(A.H - top, INT32_MIN, INT32_MAX);
    return r;
}

// Returns indexes into Rects, largest area first, so raising the windows in this order leaves the
// smallest in front. Equal areas go by distance from the origin, nearest first, and full ties keep
// their list order through the stable sort.
QList<int> RaiseOrder(const QList<TWindow> &Rects)
{
    QList<int> order;
    for (int i = 0; i < Rects.size(); ++i)
        order.append(i);
    const auto area = [&](int i) { return qint64(Rects[i].W) * Rects[i].H; };
    // The squared distance is enough for comparing and needs no square root.
    const auto radius = [&](int i) { return qint64(Rects[i].L) * Rects[i].L + qint64(Rects[i].T) * Rects[i].T; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (area(a) != area(b))
            return area(a) > area(b);
        return radius(a) < radius(b);
    });
    return order;
}

} // namespace TileGeometry
