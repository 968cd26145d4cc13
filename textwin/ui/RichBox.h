#pragma once
// TRichBox: the program's own read-only, owner-drawn text control. It takes a
// document in the program's RTF subset (one string per internal paragraph:
// header, text paragraphs, trailer), cuts it into tokens, lays them out in
// display lines and paints them from a back buffer. It usually holds only a
// slice of a longer list and asks its owner window for more through the
// reload messages (RichBoxMessages.h).
//
// Files: RichBox.cpp (life cycle, document, text), RichBoxLayout.cpp,
// RichBoxPaint.cpp, RichBoxScroll.cpp, RichBoxDump.cpp.
#include "textwin/PrntRTF.h"
#include "textwin/RichBoxTypes.h"
#include "textwin/WordWidthTable.h"
#include "textwin/ui/GlyphAdvanceTable.h"
#include "textwin/ui/LargeTableAllocator.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QVector>
#include <QWidget>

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
    void TextOut(int x, int y, const QString &text, int width);
    void AutoSizeWindow(int containerFormHeight, int tabHeight);
    bool IsFormTooSmall() const;
    const QImage &Canvas() const { return FCanvas; }
    int GetTimerInterval() const { return TimerInterval; }
    int PaintCount() const { return FPaintCount; }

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

    // ---- Keyboard scrolling: the part of the key hooks that moves the text.
    // Caret placement and keyboard selection come with the caret code.
    void HookKeyDown(const QString &sender, int &key, Qt::KeyboardModifiers shift);
    void PositionTextBoxDown(int lines);
    void PositionTextBoxUp(int lines);
    void PositionToLineNo(int line);
    int GetTextRow() const { return FTextRow; }

    // Selection as far as the document builder and painting need it; the
    // caret code marks and moves it.
    int GetSelStart() const { return FSelStart; }
    int GetSelLength() const { return FSelLength; }
    void SetSelStart(int value) { FSelStart = value; }
    void SetSelLength(int value) { FSelLength = qMax(0, value); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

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
    void EnsureCanvas();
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
    void PositionKeyPgDn();
    void PositionKeyPgUp();
    void PositionKeyCtrlHome();
    void PositionKeyCtrlEnd();
    void PositionCaretAtText(int row, int column);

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
    QTimer *TextBoxScrollTimer = nullptr;
    int TimerInterval = 100;
    int MouseMoveAutoSelectScroll = 0;   // 0 none, 1 up, 2 down

    // caret and selection state the painting and scrolling read
    bool CaretValid = false;
    int FSelStart = -1;
    int FSelLength = 0;
    int FTextRow = 0;
    int FTextColumn = 0;

    // drawing
    QImage FCanvas;
    QPainter *FPainter = nullptr;
    int FPainterFont = -1;
    int FPaintCount = 0;
};
