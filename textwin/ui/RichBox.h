#pragma once
// TRichBox: the program's own read-only, owner-drawn text control. It takes a
// document in the program's RTF subset (one string per internal paragraph:
// header, text paragraphs, trailer), cuts it into tokens, lays them out in
// display lines and paints them from a back buffer. It usually holds only a
// slice of a longer list and asks its owner window for more through the
// reload messages (RichBoxMessages.h).
//
// Files: RichBox.cpp (life cycle, document, text), RichBoxLayout.cpp,
// RichBoxPaint.cpp, RichBoxScroll.cpp, RichBoxDump.cpp; the caret and selection
// in RichBoxCaret.cpp, keys in RichBoxKeys.cpp, the mouse in RichBoxMouse.cpp,
// word and hypertext queries in RichBoxWord.cpp.
#include "textwin/PrntRTF.h"
#include "textwin/RichBoxTypes.h"
#include "textwin/WindowTimer.h"
#include "textwin/WordWidthTable.h"
#include "core/VirtualKeys.h"
#include "core/WinSysMessages.h"
#include "textwin/ui/GlyphAdvanceTable.h"
#include "textwin/ui/LargeTableAllocator.h"
#include "textwin/ui/ShownPicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QScrollBar;
class QTimer;

// Scroll-bar events as the system delivers them.
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };

// Virtual-key codes the box acts on.
namespace VK {
constexpr int Return = 13, Shift = 16, Control = 17, Menu = 18, Prior = 33, Next = 34, End = 35, Home = 36,
              Left = 37, Up = 38, Right = 39, Down = 40;
}

class TRichBox : public QWidget
{
    Q_OBJECT
public:
    explicit TRichBox(QWidget *owner);
    ~TRichBox() override;

    // ---- Life cycle and owner hooks ----
    static bool IsRichBoxExists(const TRichBox *box);
    static void SetFocusEnabled(bool flag);
    static void InitialRichBox() {}
    static void FinalRichBox();
    // While on, a box that is not shown yet keeps its layout for when it is
    // shown: windows a start makes behind its hidden main window lay their
    // lines out once, at the size they are shown at, instead of at each size
    // and document they pass through. Turned off, the boxes still waiting
    // (windows that stayed hidden) lay out at once.
    static void SetLayoutWaitsForShow(bool flag);
    // A layout is waiting for the box to be shown (the tables are empty).
    bool IsLayoutWaiting() const { return FLayoutWaiting; }
    static int SharedFontCacheCount();
    void DestroyControl();
    void SetVisible(bool flag);
    bool GetVisible() const { return FVisible; }
    void HookRichBoxCreate(const QString &sender, TWindowTypes windowType);
    void HookRichBoxShow(const QString &sender);
    void HookRichBoxActivate(const QString &sender);
    void HookRichBoxDeactivate(const QString &sender);
    void HookRichBoxSetFocus(const QString &sender);
    void HookRichBoxReload(const QString &sender);
    TWindowTypes GetFormName() const { return FormName; }

    // ---- Document ----
    const QStringList &Lines() const { return FLines; }
    void SetLines(const QStringList &lines);
    void ClearLines();
    void SetBiDiMode(bool rightToLeft) { FBiDiMode = rightToLeft; }
    bool IsRightToLeft() const { return FBiDiMode; }
    void SetTestMode(bool flag) { FTestMode = flag; }
    void SetColour(TColor colour);
    TColor GetColour() const { return FColour; }
    bool GetChangeFlg() const { return ChangeFlg; }

    // ---- Tables ----
    int HighTokenControl() const { return High_TokenControl; }
    const TTokenControl &TokenControl(int index) const { return FTokenControl[size_t(index)]; }
    int TokenControlCapacity() const { return FTokenCapacity; }
    const QVector<TLineControl> &LineControl() const { return FLineControl; }
    const QVector<TFontControl> &FontControl() const { return FFontControl; }
    const QVector<TColor> &ColourTable() const { return FColourTable; }
    const QStringList &FontNameTable() const { return FFontNameTable; }
    const QVector<int> &FontCharSetTable() const { return FFontCharSetTable; }
    QString TokenText(int index) const;   // the characters a token shows
    QStringView TokenTextView(int index) const;   // the same, valid until the document changes
    QPoint TextBoxDataExtent() const { return FTextBoxDataExtent; }
    int GetTextBoxSize() const { return TextBoxSize; }
    int GetTextSize() const { return TextSize; }
    const QString &Text() const { return FText; }

    bool IsTextBoxLoaded() const;
    bool IsValidLineControlPtr(int line) const;
    bool IsValidTokenControlPtr(int token) const { return token >= 0 && token <= High_TokenControl; }
    int GetFontHandle(const TFontControl &font);
    void SetFontForHandle(int index);
    QString GetTextBoxText(int start, int length) const;
    void AppendTextBoxText(QString &text, int start, int length) const;

    // ---- Paragraph numbering ----
    int InternalParagraphsPerExternalParagraph() const;
    int ExternalTextRowToLineParagraphNo(int row) const;
    int ParagraphNoToExternalParagraphNo(int paragraphNo) const;
    int ExternalParagraphNoToParagraphNo(int external) const;
    int IsValidParagraphNo(int external) const;
    // The line in which a paragraph of the laid-out text begins when it begins
    // after the start of a line (paragraphs without a break of their own run
    // on in the line before); -1 when it starts a line or is not laid out.
    int LineParagraphBeginsWithin(int external) const;
    int ExternalParagraphNoToLineControlPtr(int external) const;
    int ExternalParagraphAndLineNumberOffsetToLineControlPtr(int external, int offset) const;
    int LineControlToExternalParagraphNo(int line) const;
    void LineControlToExternalParagraphAndLineNumberOffset(int line, int &external, int &offset) const;
    int GetCurrentLineControlPtr() const;
    int GetCurrentParagraphNo() const;
    int GetBaseParagraphNo() const { return FBaseParagraphNo; }
    void SetBaseParagraphNo(int value) { FBaseParagraphNo = value; }
    int GetScrollBarSmallChange() const { return FScrollBarSmallChange; }
    // Rows of the document per external paragraph: the small change, 1 while not set.
    int RowsPerExternalParagraph() const { return FScrollBarSmallChange == NotSet ? 1 : FScrollBarSmallChange; }
    void SetScrollBarSmallChange(int value);

    // ---- Layout (RichBoxLayout.cpp) ----
    void LineControlBuild();
    bool LineControlSetup(bool noScrollBar);
    void LineControlInitial(bool noScrollBar);
    int TextExtent(int &width, int &height, QStringView text);
    int TextExtentItalicsPadSpace();
    int TextBoxMargin() const;
    int CanvasWidth() const;
    QRect ClientRect() const;
    int CaretWidth() const;

    // ---- Painting (RichBoxPaint.cpp) ----
    void DebouncePaintMessages(const QString &sender);
    void PaintRichBoxNow();
    bool IsPaintPending() const;
    void PaintRichBox(const QString &sender, const QRect &rect);
    void PaintRichBoxToken(int token);
    void CanvasClear();
    void CanvasClear(const QRect &rect);
    void CanvasFillRect(const QString &sender, const QRect &rect, TColor colour);
    void CanvasFillToken(int token, TColor colour);
    bool TokenDisplayRectangle(int token, int offset, QRect &rect);
    QRect LineRectangle(int token) const;
    // The top and the bottom (exclusive) of the shown line under a point of
    // the box (its pixels, as the pointer's caret has them); false when the
    // box shows no text.
    bool LineSpanAt(QPoint point, int &top, int &bottom) const;
    void TextOut(int x, int y, const QString &text, int width);
    void AutoSizeWindow(int containerFormHeight, int tabHeight);
    bool IsFormTooSmall() const;
    // What the box shows, as a picture.
    QImage Canvas() const
    {
        EnsureCanvas();
        return FShown.Image();
    }
    // Whether the picture at the box's present size has been made.
    bool HasPictureAtItsSize() const { return FShown.Size() == size(); }
    int GetTimerInterval() const { return TimerInterval; }
    int PaintCount() const { return FPaintCount; }
    // Layouts of the whole document made so far (LineControlSetup).
    int LayoutCount() const { return FLayoutCount; }

    // ---- Diagnostics (RichBoxDump.cpp) ----
    QStringList LineControlToTStrings() const;
    void DumpTables(const QString &why);

    // ---- Scrolling and slice reload (RichBoxScroll.cpp) ----
    void SetThreshHold(QObject *handle, int lowParagraphNo, int highParagraphNo, int paragraphsPerExternalParagraph);
    void SetScrollBarExtremeLimits(int low, int high, bool suppressScrollBar);
    void SetScrollBarExtremeLimitsEx(int low, int high, bool suppressScrollBar);
    void SetScrollBarPosition(int external);
    bool SetScrollBarPositionEx(int external, TScrollDirection direction);
    void SetScrollBarThumbTab();
    int GetScrollBarPageSize() const { return ScrollBarPageSize; }
    void SetScrollBarThumbTabEx(int, int) {}
    int GetScrollBarPosition() const;
    bool IsScrollBarActive() const { return ScrollBar != nullptr; }
    bool IsScrollBarExtreme() const;
    bool IsRichBoxFullyLoaded() const { return ThreshHoldHandle.isNull(); }
    void SyncScrollRichBox();
    int ScrollBarWidth() const;
    QScrollBar *LineScrollBar() const { return ScrollBar; }
    QScrollBar *ExtremeScrollBar() const { return ScrollBarExtreme; }
    void SetReloadLimits(int lines);
    int GetReloadLowLineControlPtr() const { return ReloadLowLineControlPtr; }
    int GetReloadHighLineControlPtr() const { return ReloadHighLineControlPtr; }
    TScrollDirection CheckThreshHoldForReload(int line, TScrollDirection direction) const;
    bool CheckThreshHold(const QString &sender, int line, TScrollDirection direction);
    bool IsPgDnReloadRequired(int line) const;
    bool IsPgUpReloadRequired(int line) const;
    int GetFirstVisibleLineNumber() const;
    int GetLastVisibleLineNumber() const;
    int LinesInRichBox() const { return int(FLineControl.size()); }
    int LinesOnCurrentScreen(int from) const;
    int LinesOnLastScreen() const;
    int LinesOnPreviousScreen(int from) const;
    void ScrollBarUpdatePositionAndTitle(int position);
    bool SetTokenControlDisplayPtr(int token);
    int GetTokenControlDisplayPtr() const { return TokenControlDisplayPtr; }
    int GetTokenControlLastDisplayPtr() const { return TokenControlLastDisplayPtr; }
    void ScrollBarScroll(TScrollCode code, int position);
    void ScrollBarExtremeScroll(TScrollCode code, int position);
    int ScrollBarPositionCommand(int line);
    void TextBoxScrollEnableTimer();
    void TextBoxScrollDisableTimer();
    bool IsTextBoxScrollTimerRunning() const;

    // ---- Keys (RichBoxKeys.cpp): the owner passes its key events here; a
    // key that was used comes back as 0.
    void HookKeyDown(const QString &sender, int &key, Qt::KeyboardModifiers shift);
    void HookKeyUp(const QString &sender, int &key, Qt::KeyboardModifiers shift);
    bool SimulateTextSelectionWithKeyboard(const QString &sender, int &key, Qt::KeyboardModifiers shift);
    void SimulateTextSelectionFromTokenToToken(int firstToken, int lastToken);
    void SimulateTextSelectionReset(int key, Qt::KeyboardModifiers shift);
    void PositionKeyLeft(int &key, Qt::KeyboardModifiers shift);
    void PositionKeyRight(int &key, Qt::KeyboardModifiers shift);
    void PositionKeyUp(int &key, Qt::KeyboardModifiers shift);
    void PositionKeyDown(int &key, Qt::KeyboardModifiers shift);
    void PositionKeyHome(int &key, Qt::KeyboardModifiers shift);
    void PositionKeyEnd(int &key, Qt::KeyboardModifiers shift);
    void PositionKeyPgUp(int &key, Qt::KeyboardModifiers shift);
    void PositionKeyPgDn(int &key, Qt::KeyboardModifiers shift);
    void PositionKeyReturn(int &key, Qt::KeyboardModifiers shift);
    void PositionTextBoxDown(int lines);
    void PositionTextBoxUp(int lines);
    void PositionToLineNo(int line);
    void JawsKeyDown(const QString &sender, int &key, Qt::KeyboardModifiers shift);
    void JawsKeyUp(const QString &sender, int &key, Qt::KeyboardModifiers shift);
    static bool IsCursorMoveKey(int key, Qt::KeyboardModifiers shift);
    static bool IsModifierKey(int key);
    static bool IsCutCopyPaste(int key, Qt::KeyboardModifiers shift);
    int GetTextRow() const { return FTextRow; }
    int GetTextColumn() const { return FTextColumn; }
    int GetSimulationSelStart() const { return SimulationSelStart; }

    // ---- Caret and selection (RichBoxCaret.cpp). Selection positions count
    // the box text without its markers; text indexes count them (0-based).
    int GetSelStart();
    void SetSelStart(int value);
    int GetSelLength();
    void SetSelLength(int value);
    void SetSelStartVariable(int value) { FSelStart = value; }
    void SetSelLengthVariable(int value) { FSelLength = value; }
    int SelLengthVariable() const { return FSelLength; }
    int SelStartVariable() const { return FSelStart; }
    QString GetSelText();
    // ---- The selection as RTF and copying it (RichBoxCopy.cpp).
    QString GetSelTextRTF();
    QString GetPlainTextForClipBoard() const;
    QString FontControlToRTFString(int &previous, int index) const;
    void CopyToClipboard(bool appendFlg);
    // FormatRightToLeftTextFlg: the module's text is stored reversed, so its
    // Hebrew is not reversed again.
    void CopyToClipboardRTF(bool formatRightToLeftTextFlg, bool appendFlg);
    int AdjustSelStartForControlCharacters(int selStart) const;
    int AdjustSelStartWithoutControlCharacters(int index) const;
    void AdjustSelStartAndSelLengthWithoutControlCharacters(int &start, int &length);
    int SelStartToTokenControlPtr(int selStart) const;
    QPoint SelStartToPoint(int selStart) const;
    QPoint SelStartToPointAbsolute(int selStart);
    int SelStartToLineControlPtr(int selStart) const;
    int SelStartToLineControlPtrAndColumn(int selStart, int &column) const;
    void SelStartToCaret(int selStart, TCaret &caret);
    int PointToTokenControlPtr(QPoint point) const;
    int PointToSelStart(QPoint point) const;
    TCaret PointToCaret(QPoint point) const;
    int PointToLineControlPtr(QPoint point) const;
    int PointToLineControlPtrAndColumn(QPoint point, int &column) const;
    int PointToLineControlPtrAndColumn(int &column) const;
    QPoint CaretToPoint(const TCaret &caret) const;
    int CaretToTokenControlPtr(const TCaret &caret) const;
    int CaretToLineControlPtr(const TCaret &caret) const;
    int CaretToSelStart(const TCaret &caret) const;
    int CaretToSelStartAbsolute(const TCaret &caret);
    int CaretToTextRow(const TCaret &caret) const;
    int CaretToTextColumn(const TCaret &caret);
    TCaret CaretAdjust(const TCaret &caret) const;
    TCaret CaretSetToClientRect(const TCaret &caret) const;
    bool IsValidCaret(const TCaret &caret) const;
    bool IsValidPoint(QPoint &point) const;
    int TextColumnToCaret_X(int row, int column);
    int TextRowToCaret_Y(int row) const;
    int LineNumberToSelStart(int line) const;
    int GetLastTokenControlPtrForLineNumber(int line) const;
    bool IsSelStartInVisibleArea(int selStart) const;
    bool IsTextAtCaretHighlighted(TWindowTypes windowType, const TCaret &caret) const;
    void PositionCaret(const TCaret &caret);
    void PositionCaretToSelStart();
    void PositionCaretAtText(int row, int column);
    void PositionCaretToFirstLineOnScreen();
    void RestoreCaret() { PositionCaret(RichBoxCaret); }
    void CaretReset();
    void CaretErase();
    int CaretHeight(const TCaret &caret) const;
    void SetMousePointerCaretToRichBoxCaret() { MousePointerCaret = RichBoxCaret; }
    void SetSelLengthBetweenTwoCarets(const TCaret &a, const TCaret &b);
    void MouseMoveHighLight(const TCaret &a, const TCaret &b, TColor colour);
    void MouseMoveHighLight(int firstToken, int lastToken, TColor colour);
    void MouseMoveHighLightClear();
    QString SelStartAndLengthToString() const;
    const TCaret &GetRichBoxCaret() const { return RichBoxCaret; }
    const TCaret &GetMousePointerCaret() const { return MousePointerCaret; }
    void SetMousePointerCaret(const TCaret &caret) { MousePointerCaret = caret; }
    bool IsCaretValid() const { return CaretValid; }
    // Where the drawn caret stands (client pixels); empty while none is shown.
    QRect CaretRectangle() const { return CaretValid ? FCaretRect : QRect(); }
    // The caret blinks on the window clock; tests set the interval.
    static void SetCaretBlinkInterval(int milliseconds);
    TColor HighlightColour() const;
    TColor HighlightedTextColour() const;
    static TCaret EmptyCaret() { return TCaret{0, 0, -1}; }
    static QString CaretToStr(const TCaret &caret);
    static QString PointToStr(QPoint point);

    // ---- Mouse (RichBoxMouse.cpp); carets in client pixels.
    void HookMouseDown(const QString &sender, WinSys::TMouseButton button, TShiftState shift, const TCaret &caret);
    void HookMouseMove(const QString &sender, TShiftState shift, const TCaret &caret);
    void HookMouseUp(const QString &sender, WinSys::TMouseButton button, TShiftState shift, TCaret &caret);
    void HookMouseWheel(const QString &sender, TShiftState shift, int wheelDelta, QPoint mousePos, bool &handled);
    void MouseMoveHighLightExtend(const TCaret &down, const TCaret &move, const TCaret &previous);
    void MouseMoveSetSelLength(const TCaret &a, const TCaret &b);
    bool IsMouseMove(const TCaret &a, const TCaret &b) const;
    void MouseReset();
    static bool IsRealWindowsMouseMessage(const QString &sender);
    static bool IsPointInRectangle(const TCaret &point, const QRect &rect);
    bool IsMouseDown() const { return MouseDownFlg; }
    int GetMouseMoveAutoSelectScroll() const { return MouseMoveAutoSelectScroll; }
    // The owner's part of a double click (its mouse-down with ssDouble).
    std::function<void(TShiftState shift, QPoint pos)> OnDoubleClick;

    // ---- Word and hypertext at a point, text search (RichBoxWord.cpp).
    QString GetWordAtPoint(QPoint point, bool includeLeadingControlCode, const QString &extra);
    QString GetWordAtCaret(const TCaret &caret, bool includeLeadingControlCode);
    QString GetWordAtCaret(bool includeLeadingControlCode) { return GetWordAtCaret(RichBoxCaret, includeLeadingControlCode); }
    QString GetWordAtMousePointer(bool includeLeadingControlCode);
    QString GetHypertextAtPoint(QPoint point, bool includeLeadingControlCode) const;
    QString GetHypertextAtCaret(const TCaret &caret, bool includeLeadingControlCode) const;
    QString GetHypertextAtCaret(bool includeLeadingControlCode) const;
    QString GetHypertextAtMousePointer(bool includeLeadingControlCode) const;
    int FindText(const QString &searchStr, int selStartPos, int length = 0, int options = 0) const;
    static bool IsNewItem(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct TFontCache {
        QFont Font;
        std::unique_ptr<QFontMetrics> Metrics;
        int Height = 0;
        int Ascent = 0;
        int ItalicPad = -1;
        int BlankWidth = -1;
        bool Italic = false;
        TWordWidthTable Widths;
        std::unique_ptr<TGlyphAdvanceTable> Advances;   // widths of plain words without shaping
    };

    // layout
    void ParagraphDefaults();
    void LineControlConstruct(const QString &piece, int row);
    bool ConstructControlWord(const QString &piece, const QString &work, QStringView token, int tokenStart,
                              int &position, int row);
    void LayoutAlignedText(const QString &work, int &position, int row, bool right);
    void LayoutTextToken(QStringView text, int row, int column, const QString &piece);
    void LayoutToken(QStringView text, int row, int column, const QString &piece, bool aligned);
    void LayoutRightToLeftRuns();
    void LineControlTextOut(int &x, int y, int width, int height, int row, int column, int pad,
                            const QString &piece, QStringView text);
    void EndOfParagraph(int row, const QString &piece);
    void LineControlNewLinePtrs();
    void ReserveTokens(int expected);
    // What a layout depends on besides the document: a resize that changes
    // none of it but the height keeps the tables (LayoutKeptAtThisHeight).
    struct TLayoutFor {
        bool Valid = false;
        int LineSize = 0;   // the width the tokens were placed in
        bool LineScrollBar = false;
        bool Extreme = false;
        bool SuppressScrollBar = false;
        int Margin = 0;
        QString FontName;
        QString FixedFontName;
        int FontSize = 0;
        int FontStyle = 0;
        bool BiDi = false;
        bool ReversedHebrew = false;
        int RowsPerParagraph = 1;
        bool SameBesidesHeight(const TLayoutFor &other) const;
    };
    TLayoutFor CurrentLayoutFor() const;
    bool LayoutKeptAtThisHeight() const;
    void LineControlRefit();
    using TTokenTable = std::vector<TTokenControl, TLargeTableAllocator<TTokenControl>>;
    static std::vector<TTokenTable> &TokenTablePool();
    void SetTextOverride(int token, const QString &text);
    static QHash<QString, std::shared_ptr<TFontCache>> &SharedFontCaches();
    TFontCache &FontCacheFor(int handle);
    int MeasureWidth(TFontCache &cache, QStringView text);

    // painting
    void DebounceTimer();
    void ResizeRichBox();
    void SelectPainterFont(int handle);
    void BeginDrawing();
    void EnsureCanvas() const;
    QString TextForDrawing(const QString &text, bool &visualOrder) const;

    // scrolling
    void ScrollBarCreate();
    void ScrollBarExtremeCreate();
    void ScrollBarFree(QScrollBar *&bar);
    void ScrollBarControlLocation(QScrollBar *bar);
    void ScrollBarSetLimits();
    bool ScrollBarSuppress();
    void AdjustThreshHoldValuesForLoading();
    void ScrollBarAction(QScrollBar *bar, int action);
    void ScrollBarReleased(QScrollBar *bar);
    void DeliverKey(const QString &sender, int key, Qt::KeyboardModifiers shift);
    void TextBoxScrollTimerTimer();
    int LineTop(int line) const;
    int LineBottomOnScreen(int line) const;
    bool PositionKeyCtrlHome();
    bool PositionKeyCtrlEnd();

    // caret and selection
    int TopOfFirstVisibleLine() const;
    int LineStartSelStart(int line) const;
    int TokenOfCaret(const TCaret &caret) const;
    void PaintTokens(int firstToken, int lastToken, TColor background, bool highlighted);
    void CaretBlink();
    void WordStep(int direction, int &key);
    void MoveToEndOfPreviousLine();
    void MoveToStartOfNextLine();

    // document and text
    QStringList FLines;
    QString FText;
    int TextBoxSize = 0;
    int TextSize = 0;
    bool ChangeFlg = false;
    bool TextBoxLoaded = false;
    bool FormShowExitFlg = false;
    TWindowTypes FormName = wcUnknown;
    bool FBiDiMode = false;   // right to left
    bool FTestMode = false;
    bool FVisible = true;
    TColor FColour;

    // tables
    // Holds exactly the tokens made (High_TokenControl + 1); its capacity
    // grows by doubling and is only touched as tokens are made.
    TTokenTable FTokenControl;
    int FTokenCapacity = 0;
    int High_TokenControl = -1;
    QHash<int, QString> FTokenTextOverride;   // tokens whose text is not their row slice
    QVector<TLineControl> FLineControl;
    QVector<TFontControl> FFontControl;
    // Shared by every box that uses the same face, size and style.
    std::vector<std::shared_ptr<TFontCache>> FFontCaches;
    QVector<TColor> FColourTable{0};
    QStringList FFontNameTable;
    QVector<int> FFontCharSetTable;
    bool InFontTable = false;
    int RTFCurlyBraceCount = 0;

    // layout state
    TCaret CanvasTextPoint;
    TFontControl FontCurrent;
    int FontControlPtrCurrent = -1;
    int FontControlPtrPrevious = -1;
    int DefaultFontHandle = 0;
    QChar TokenAttribute = QChar(0);
    int TokenLineCount = 0;
    int TextBoxLineNo = 0;
    int ParagraphNo = 1;
    int ParagraphTokenCount = 0;
    int PFirstIndent = 0;
    int PLeftIndent = 0;
    int PLineSpacing = 0;
    int PLineSize = 0;
    int PLineNo = 0;
    int LineAdjust = 0;
    int SmallFontLineHeightAdjustment = 0;
    int TextSelStart = 0;
    int TextSelLength = 0;
    int BreakCandidate = -1;
    bool FHasRightToLeftText = false;   // a Hebrew word in a left-to-right box
    // The module's Hebrew is stored reversed (asked once for each layout).
    bool FReversedHebrew = false;
    int FConstructLineSize = 0;   // PLineSize the last layout placed its tokens in
    TLayoutFor FLayoutFor;
    int FLayoutCount = 0;
    bool FLayoutWaiting = false;   // SetLayoutWaitsForShow
    static inline bool FLayoutWaitsForShow = false;
    QPoint FTextBoxDataExtent;
    int FSelectedFont = -1;

    // display and scrolling
    int TokenControlDisplayPtr = 0;
    int TokenControlLastDisplayPtr = -1;
    QScrollBar *ScrollBar = nullptr;
    QScrollBar *ScrollBarExtreme = nullptr;
    int ScrollBarPageSize = 1;
    int ScrollBarExtremePosition = -1;
    int ScrollBarExtremeLowerLimit = -1;
    int ScrollBarExtremeHigherLimit = -1;
    bool SuppressScrollBarFlg = false;
    int FScrollBarSmallChange = NotSet;
    int FBaseParagraphNo = 1;
    QPointer<QObject> ThreshHoldHandle;   // null: the box holds the whole list
    int ReloadLowLineControlPtr = 0;
    int ReloadHighLineControlPtr = 0;
    QTimer *Debounce = nullptr;
    std::unique_ptr<TWindowTimer> TextBoxScrollTimer;
    int TimerInterval = 100;
    int MouseMoveAutoSelectScroll = 0;   // 0 none, 1 up, 2 down

    // caret and selection
    bool CaretValid = false;
    int FSelStart = -1;
    int FSelLength = 0;
    int FTextRow = 0;
    int FTextColumn = 0;
    TCaret RichBoxCaret{0, 0, -1};
    TCaret MousePointerCaret{0, 0, -1};
    TCaret MouseDownCaret{0, 0, -1};
    TCaret MouseUpCaret{-1, 0, -1};
    TCaret MouseMoveCaret{0, 0, -1};
    TCaret MouseMoveWindowsCaret{0, 0, -1};
    TCaret SimulationMouseDownCaret{0, 0, -1};
    int SimulationSelStart = -1;
    int MouseSelStart = 0;
    bool MouseDownFlg = false;
    bool AltKeyPressed = false;
    bool JawsInsertState = false;
    QString LastCaretText;   // placing the same caret again does nothing
    QRect FCaretRect;
    bool FCaretShown = false;
    bool FHighlightPainted = false;   // a highlight is on the canvas
    std::unique_ptr<TWindowTimer> CaretBlinkTimer;
    int WheelPixelSum = 0;   // touchpad pixels not yet a notch

    // drawing
    // The picture the box shows, at the box's size. It is made when it is
    // first drawn on or shown at that size; a fill of the whole box before
    // that only sets the colour it starts with (kept for that size), so a
    // window that is made and sized several times makes its picture once.
    mutable TShownPicture FShown;
    mutable QSize FCanvasStartSize;
    TColor FCanvasStart = 0;
    // A drawing pass is on: texts and fills go into the picture with the pen's
    // font and colour (a pass starts with the default font, in black).
    bool FDrawing = false;
    QFont FPenFont;
    QColor FPenColour;
    int FPainterFont = -1;
    int FPaintCount = 0;
};
