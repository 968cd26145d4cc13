// The Translate tab of the workbench: its memos as the item routines see
// them, its commands, the character picker, the layout rules and the line
// size the wrapping rests on.
#include "translation/ui/LanguageTranslationToolForm.h"

#include "core/FormScaling.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/ui/CommonControls.h"
#include "notes/SmartMse.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/SmartMseMemo.h"
#include "shell/MdiFormState.h"
#include "translation/LanguageTranslationTool.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>

#include <tuple>

using namespace LanguageTranslationTool;

namespace {

// Drives the tab where an English item and its translation stand one above the other, and places
// the widgets of the form's pages. The item routines reach the memos through small accessors and
// check points, while ConnectTranslate ties buttons and edits to the commands. Mouse and key
// events of the translated memo pass through TranslatedMemoEvent before the memo handles them. A
// resize runs every page's layout in FormResizeRtn and then measures the line size anew, because
// wrapping depends on the English memo's width and font. Font, width and line size must therefore
// change in that order.
const QString LineSizeSample = QStringLiteral("ABCDEFGHJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
constexpr int UnicodeCellSize = 36;
constexpr int UnicodeFontPixels = 27;

// Null when there is no main form or it isn't a TMdiFormState, so callers test the result.
TMdiFormState *ItemsMainState() { return MdiForm ? dynamic_cast<TMdiFormState *>(MdiForm) : nullptr; }

// The first free row under the widget: y 10 and height 20 give 30. QRect::bottom() would give 29.
int Bottom(const QWidget *W) { return W->y() + W->height(); }

// Above must have its final geometry already, so the layout methods place widgets from top to
// bottom.
void PlaceBelow(QWidget *W, const QWidget *Above, int Left, int Width, int Height)
{
    W->setGeometry(Left, Bottom(Above) + 10, Width, Height);
}

// Takes the larger of the two hints, since a widget may report no size hint (-1) and still have a
// minimum.
int HintHeight(const QWidget *W) { return qMax(W->sizeHint().height(), W->minimumSizeHint().height()); }

} // namespace

namespace LanguageTranslationTool {

int TextLineSize(const QFont &Font, const QString &Text) { return QFontMetrics(Font).horizontalAdvance(Text); }

// Tries Size and then each smaller point size until the text is narrower than Width. With Width
// 200 and text widths of 220 at 12, 201 at 11 and 183 at 10, the result is 10. A text exactly as
// wide as Width doesn't count as fitting, and if even size 1 is too wide, Size comes back
// unchanged. Font is a copy, so the caller's font isn't touched.
int AutoSizeFontSize(QFont Font, const QString &Text, int Width, int Size)
{
    for (int size = Size; size >= 1; --size) {
        Font.setPointSize(size);
        if (TextLineSize(Font, Text) < Width)
            return size;
    }
    return Size;
}

} // namespace LanguageTranslationTool

// ---- the memos

QString TLanguageTranslationToolForm::EnglishMemo() const { return EnglishText->toPlainText(); }

QString TLanguageTranslationToolForm::TranslatedMemo() const { return TranslatedText->toPlainText(); }

void TLanguageTranslationToolForm::SetEnglishMemo(const QString &Text) { EnglishText->setPlainText(Text); }

void TLanguageTranslationToolForm::SetTranslatedMemo(const QString &Text) { TranslatedText->setPlainText(Text); }

QString TLanguageTranslationToolForm::GoToItemText() const { return GoToItem->currentText(); }

void TLanguageTranslationToolForm::SetGoToItemText(const QString &Text) { GoToItem->setEditText(Text); }

// Tells what KeyShift last recorded, not the keyboard's present state.
bool TLanguageTranslationToolForm::IsShiftHeld() const { return KeyShift & Qt::ShiftModifier; }

void TLanguageTranslationToolForm::HideCharacterGrid() { UnicodePanel->hide(); }

void TLanguageTranslationToolForm::SmartMouseClear() { SmartMse::SmartMouseClear(); }

// Shows the text from its start. The focus is taken only while the Translate tab is in front, so
// an item loaded from another tab doesn't pull the focus away from it.
void TLanguageTranslationToolForm::TranslatedMemoShown()
{
    QTextCursor cursor = TranslatedText->textCursor();
    cursor.movePosition(QTextCursor::Start);
    TranslatedText->setTextCursor(cursor);
    if (PageControl->currentWidget() == TabTranslate)
        TranslatedText->setFocus();
}

// Holds all that setPlainText would lose: text, scroll position and selection. The selection is
// kept as start and length, so one from 5 to 9 becomes 5 and 4; which end the caret was on isn't
// kept.
TCheckPoint TLanguageTranslationToolForm::MemoCheckPoint() const
{
    const QTextCursor cursor = TranslatedText->textCursor();
    return {QString(), TranslatedText->toPlainText(), TranslatedText->verticalScrollBar()->value(),
            cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void TLanguageTranslationToolForm::RestoreCheckPoint(const TCheckPoint &Entry)
{
    // Must come first, because setting the text resets both caret and scroll position.
    TranslatedText->setPlainText(Entry.Text);
    QTextCursor cursor = TranslatedText->textCursor();
    const int length = int(Entry.Text.size());
    // Positions are held within the text, as a cursor refuses one outside it. With 10 characters,
    // start 8 and length 5 select from 8 to 10.
    cursor.setPosition(qBound(0, Entry.TextSelStart, length));
    cursor.setPosition(qBound(0, Entry.TextSelStart + Entry.TextSelLength, length), QTextCursor::KeepAnchor);
    TranslatedText->setTextCursor(cursor);
    // Comes last: setting the cursor may scroll the memo to make the caret visible, which would
    // undo an earlier scroll.
    TranslatedText->verticalScrollBar()->setValue(Entry.FirstLine);
}

// find searches onward from the caret, so the caret goes to the start to reach the first match,
// which is then selected. Without a match the caret stays at the start with nothing selected.
void TLanguageTranslationToolForm::HighLightTranslated(const QString &Text)
{
    QTextCursor cursor = TranslatedText->textCursor();
    cursor.movePosition(QTextCursor::Start);
    TranslatedText->setTextCursor(cursor);
    TranslatedText->find(Text, QTextDocument::FindCaseSensitively);
}

void TLanguageTranslationToolForm::ShowTranslateTab()
{
    PageControl->setCurrentWidget(TabTranslate);
    TranslatedText->setFocus();
}

void TLanguageTranslationToolForm::NavigationChanged()
{
    // A direction is open only when there is an item that way and the form has finished loading
    // its module.
    CmdNext->setEnabled(NextEnabled && FormInitializedFlg);
    CmdPrevious->setEnabled(PreviousEnabled && FormInitializedFlg);
}

void TLanguageTranslationToolForm::FormResetControls()
{
    CmdOK->setEnabled(true);
    EnglishFiles->clear();
}

void TLanguageTranslationToolForm::ShowStatus(const QString &Text)
{
    // The text is set before the fit, which measures what the field holds.
    StatusField->setText(Text);
    FitStatusFont();
}

// A status shown while the form is still being built (the item loaded when
// the module is chosen at start) meets a line of the widget's first size;
// the line is fitted again each time the tab is laid out, so its text never
// keeps a size chosen for a width it no longer has.
void TLanguageTranslationToolForm::FitStatusFont()
{
    QFont font = StatusField->font();
    // Starts from the menu size, not from the field's present font, so a line shrunk for a long
    // status grows back for a short one.
    const int size = FormScaling::ScaleForMonitor(KyvTypes::Opt.FStandardMenuFontSize);
    if (size <= 0)
        return;
    // Before the first layout the width may be 0, where no size could fit; the plain menu size is
    // used then.
    font.setPointSize(StatusField->width() > 0 ? AutoSizeFontSize(font, StatusField->text(), StatusField->width(), size)
                                               : size);
    StatusField->setFont(font);
}

// ---- commands

void TLanguageTranslationToolForm::ConnectTranslate()
{
    connect(CmdNext, &QPushButton::clicked, this, [this] { CmdNextClick(true); });
    connect(CmdPrevious, &QPushButton::clicked, this, [this] { CmdPreviousClick(); });
    connect(CmdFormat, &QPushButton::clicked, this, [this] { CmdFormatClick(); });
    connect(CmdDelete, &QPushButton::clicked, this, [this] { CmdDeleteErrorsClick(); });
    connect(CmdUndo, &QPushButton::clicked, this, [this] { UndoChanges(); });
    connect(CmdPlus, &QPushButton::clicked, this, [this] { ChangeTextSize(2); });
    connect(CmdMinus, &QPushButton::clicked, this, [this] { ChangeTextSize(-2); });
    connect(CmdUnicode, &QPushButton::clicked, this, [this] { CmdUnicodeClick(); });
    connect(CmdFindNext, &QPushButton::clicked, this, [this] { CmdFindNextClick(SearchText->currentText()); });
    connect(CmdGoToItem, &QPushButton::clicked, this, [this] { CmdGoToItemClick(GoToItem->currentText()); });
    connect(CmdFindText, &QPushButton::clicked, this, [this] { CmdFindTextClick(SearchText->currentText()); });
    connect(GoToItem->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { CmdGoToItemClick(GoToItem->currentText()); });
    connect(SearchText->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { CmdGoToItemClick(GoToItem->currentText()); });
    connect(SearchText, &QComboBox::editTextChanged, this,
            [this](const QString &text) { CmdFindNext->setEnabled(!text.trimmed().isEmpty()); });
    // The switch lives in the main window's state, where TranslatedMemoEvent reads it at each
    // mouse press.
    connect(CmdSmartMouseMove, &QCheckBox::toggled, this, [](bool on) {
        if (TMdiFormState *state = ItemsMainState())
            state->SmartMouseMoveFlg = on;
    });
    // These commands are available from the start. Next and Previous follow NavigationChanged, and
    // Find Next follows the search text.
    for (QPushButton *button : {CmdFormat, CmdDelete, CmdUndo, CmdPlus, CmdMinus, CmdUnicode})
        button->setEnabled(true);
    // A scroll area gets its mouse events at the viewport, so a filter on the memo itself would
    // miss them.
    TranslatedText->viewport()->installEventFilter(this);
}

// Returns false on every path: the event is observed, and the memo still handles it afterwards.
bool TLanguageTranslationToolForm::TranslatedMemoEvent(QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress:
        HideCharacterGrid();
        // Combinations with Ctrl leave the smart mouse state alone; other keys clear it.
        if (!(static_cast<QKeyEvent *>(Event)->modifiers() & Qt::ControlModifier))
            SmartMouseClear();
        break;
    case QEvent::MouseButtonPress: {
        HideCharacterGrid();
        const auto *mouse = static_cast<QMouseEvent *>(Event);
        // The press reaches the workbench before the memo moves its caret:
        // the position under the mouse is where the stretch goes. The
        // workbench edits translation note sets, never the analytical
        // module, so its moves take the plain rules.
        if (TMdiFormState *state = ItemsMainState(); state && state->SmartMouseMoveFlg) {
            const QPoint point = TranslatedText->viewport()->mapFromGlobal(QCursor::pos());
            // cursorForPosition expects viewport coordinates. If the pointer has left the
            // viewport, the start of the current selection stands in for it.
            SmartMse::SetMousePosition(TranslatedText->viewport()->rect().contains(point)
                                           ? TranslatedText->cursorForPosition(point).position()
                                           : TranslatedText->textCursor().selectionStart());
            SmartMse::TMemoText text(TranslatedText);
            SmartMse::SmartMouseDown(text, int(mouse->button()), false, int(mouse->modifiers()));
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(Event);
        // The check point is taken before SmartMouseUp, which gets the memo and may change it, so
        // the text from before a move can be brought back.
        CheckPointPush();
        SmartMse::TMemoText text(TranslatedText);
        SmartMse::SmartMouseUp(text, int(mouse->button()), ModuleAbr, false, int(mouse->modifiers()));
        break;
    }
    default:
        break;
    }
    return false;
}

void TLanguageTranslationToolForm::ChangeTextSize(int Delta)
{
    // Must precede the measuring below, which reads FontSizeValue. The value is kept unscaled;
    // monitor scaling is applied just to the font that is set.
    FontSizeValue = GetValidFontSize(FontSizeValue + Delta);
    QFont font = EnglishText->font();
    font.setPointSize(qMax(1, int(FormScaling::ScaleForMonitor(FontSizeValue))));
    EnglishText->setFont(font);
    TranslatedText->setFont(font);
    // Wider letters mean fewer of them per line, so the line size is renewed before the text is
    // formatted with it.
    LanguageTranslationLineSize = GetLanguageTranslationLineSize();
    CmdFormatClick();
}

// ---- character picker

void TLanguageTranslationToolForm::BuildUnicodePanel(QWidget *Page)
{
    UnicodePanel = new QWidget(Page);
    UnicodePanel->setObjectName(QStringLiteral("UnicodePanel"));
    // A child widget paints no background by itself; without this the page would show through
    // around the grid.
    UnicodePanel->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(UnicodePanel);
    layout->setContentsMargins(2, 2, 2, 2);
    UnicodeCharacters = new QTableWidget(BasicEd::UnicodeRows, BasicEd::UnicodeColumns, UnicodePanel);
    UnicodeCharacters->setObjectName(QStringLiteral("UnicodeCharacters"));
    UnicodeCharacters->horizontalHeader()->hide();
    UnicodeCharacters->verticalHeader()->hide();
    UnicodeCharacters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UnicodeCharacters->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    UnicodeCharacters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = UnicodeCharacters->font();
    // The size is in pixels, as the cells are, so a character keeps its proportion to the 36 pixel
    // cell whatever the screen's resolution.
    font.setPixelSize(UnicodeFontPixels);
    UnicodeCharacters->setFont(font);
    for (int column = 0; column < BasicEd::UnicodeColumns; ++column)
        UnicodeCharacters->setColumnWidth(column, UnicodeCellSize);
    for (int row = 0; row < BasicEd::UnicodeRows; ++row) {
        UnicodeCharacters->setRowHeight(row, UnicodeCellSize);
        for (int column = 0; column < BasicEd::UnicodeColumns; ++column) {
            // The cell function takes column then row, the table row then column. The table owns
            // the item once it is set.
            auto *item = new QTableWidgetItem(BasicEd::UnicodeCharacterCell(column, row));
            item->setTextAlignment(Qt::AlignCenter);
            UnicodeCharacters->setItem(row, column, item);
        }
    }
    // The scroll bars are off, so the table must be large enough to show every cell: 10 columns,
    // for example, would need 10 * 36 + 2 = 362 pixels.
    UnicodeCharacters->setFixedSize(BasicEd::UnicodeColumns * UnicodeCellSize + 2,
                                    BasicEd::UnicodeRows * UnicodeCellSize + 2);
    layout->addWidget(UnicodeCharacters);
    // Gives the panel its real size now, since CmdUnicodeClick centres it by width and height.
    UnicodePanel->adjustSize();
    UnicodePanel->hide();
    // The signal reports row first, the handler takes column first.
    connect(UnicodeCharacters, &QTableWidget::cellClicked, this,
            [this](int row, int column) { UnicodeCharactersSelectCell(column, row); });
}

void TLanguageTranslationToolForm::CmdUnicodeClick()
{
    // With Shift the system's character map used to open; here the same
    // grid shows, and no outside program starts.
    if (IsShiftHeld())
        KeyShift = Qt::NoModifier;
    QWidget *panel = TabTranslate;
    // Centred on the page and over the English memo, which leaves the translated memo in view. On
    // a page 800 wide a panel of 360 starts at 220.
    UnicodePanel->move((panel->width() - UnicodePanel->width()) / 2,
                       EnglishText->y() + (EnglishText->height() - UnicodePanel->height()) / 2);
    UnicodePanel->show();
    // The panel is a sibling of the memos, so it has to be lifted above them.
    UnicodePanel->raise();
    Services::Common.BringModalFormToFront();
    TranslatedText->setFocus();
    SmartMouseClear();
}

// A click on an empty cell just closes the grid. Otherwise the character goes in at the caret and
// replaces a selection if there is one.
void TLanguageTranslationToolForm::UnicodeCharactersSelectCell(int Column, int Row)
{
    const QTableWidgetItem *item = UnicodeCharacters->item(Row, Column);
    const QString character = item ? item->text() : QString();
    if (!character.isEmpty()) {
        TranslatedText->insertPlainText(character);
        TranslatedText->setFocus();
    }
    UnicodePanel->hide();
}

// ---- fonts

void TLanguageTranslationToolForm::FormCreateSetDefaultFontSize(int TextSize, int MenuSize)
{
    // The lower limit of 1 is there because a font refuses a point size of 0 or less.
    const int menu = qMax(1, int(FormScaling::ScaleForMonitor(MenuSize)));
    const int text = qMax(1, int(FormScaling::ScaleForMonitor(TextSize)));
    const TColor back = KyvTypes::Opt.BackColor[0];
    const TColor fore = KyvTypes::Opt.TextColor[0];
    auto colour = [back, fore](QWidget *Control) {
        // Options never read leave both colours alike: the style's stay.
        if (back == fore)
            return;
        QPalette palette = Control->palette();
        palette.setColor(QPalette::Base, Common::ToQColor(back));
        palette.setColor(QPalette::Text, Common::ToQColor(fore));
        Control->setPalette(palette);
    };
    auto sized = [](QWidget *Control, int Size) {
        QFont font = Control->font();
        font.setPointSize(Size);
        Control->setFont(font);
    };
    // Searches all descendants, so widgets inside groups and pages are met as well.
    for (QWidget *control : findChildren<QWidget *>()) {
        // A widget whose parent has no layout gets its place from the Layout methods, so its text
        // must fit the width it has. Buttons and labels inside a layout keep their font.
        const bool placedByRule = !control->parentWidget() || !control->parentWidget()->layout();
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            if (placedByRule && button->width() > 0)
                sized(button, AutoSizeFontSize(button->font(), button->text(), button->width(), menu));
        } else if (auto *label = qobject_cast<QLabel *>(control)) {
            if (placedByRule && label->width() > 0 && !label->text().isEmpty())
                sized(label, AutoSizeFontSize(label->font(), label->text(), label->width(), menu));
        } else if (qobject_cast<QComboBox *>(control) || qobject_cast<QLineEdit *>(control) ||
                   qobject_cast<QListWidget *>(control)) {
            sized(control, menu);
            colour(control);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            // BiblePassage takes the text size; the other memos start at the menu size.
            sized(memo, memo->objectName() == QLatin1String("BiblePassage") ? text : menu);
            colour(memo);
        } else if (qobject_cast<QGroupBox *>(control)) {
            sized(control, menu);
        }
    }
}

// ---- layout

int TLanguageTranslationToolForm::GetLanguageTranslationLineSize()
{
    // Works on a copy of the memo's font with the size put in by itself, so the result follows
    // FontSizeValue even before the memo shows that size.
    QFont font = EnglishText->font();
    const int size = int(FormScaling::ScaleForMonitor(FontSizeValue > 0 ? FontSizeValue : KyvTypes::Opt.FFontSize));
    if (size > 0)
        font.setPointSize(size);
    const int sample = TextLineSize(font, LineSizeSample);
    const int width = EnglishText->contentsRect().width();
    // Before the memo has a usable width there is nothing to measure, and the last line size stays
    // in force.
    if (sample <= 0 || width <= 0)
        return LanguageTranslationLineSize;
    // Characters per line at the sample's average width. The sample has 61 characters; if they
    // take 488 pixels, a memo 610 wide holds 610 * 61 / 488 = 76. Multiplying first matters in
    // whole numbers: 610 / 488 * 61 would give 61.
    return qMax(1, width * int(LineSizeSample.size()) / sample);
}

void TLanguageTranslationToolForm::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    FormResizeRtn(ScalingFactor);
}

// The factor is stored first because LayoutPublisher reads it. Also called directly, with no
// resize event, when the pages have to be laid out again.
void TLanguageTranslationToolForm::FormResizeRtn(int Factor)
{
    ScalingFactor = Factor;
    // Makes the form's own layout take effect at once; otherwise the tab control, and with it
    // PageSize, could still have the old size.
    if (layout())
        layout()->activate();
    LayoutFileFunctions();
    LayoutOtherFunctions();
    LayoutTranslate();
    LayoutPublisher();
    LayoutGoogleTranslate();
    SetEditorBounds();
    // Wrapping follows the width the English memo has now.
    LanguageTranslationLineSize = GetLanguageTranslationLineSize();
}

// The page the tab control shows has the size every page gets.
QSize TLanguageTranslationToolForm::PageSize() const
{
    const QWidget *shown = PageControl->currentWidget();
    return shown ? shown->size() : QSize();
}

void TLanguageTranslationToolForm::LayoutTranslate()
{
    // The tab control resizes the page in front, not the hidden ones, so each page is given the
    // size here before its widgets are placed.
    TabTranslate->resize(PageSize());
    const int W = PageSize().width();
    const int H = PageSize().height();
    const int M = W - 20;
    const int labelHeight = HintHeight(EnglishTextLab);
    const int buttonHeight = HintHeight(CmdFindNext);
    EnglishTextLab->setGeometry(60, 10, W - 120, labelHeight);
    // The status line has a row of its own above the commands: an item's
    // full status (article, numbers, time stamp) fits there at the menu size.
    const int statusRow = buttonHeight + 5;
    // Both memos share what the labels, the two rows and the gaps leave. With H 600, labels of 20
    // and buttons of 30, statusRow is 35 and each memo gets (600 - 20 - 60 - 20 - 30 - 35) / 2 =
    // 217. The buttons then end at 584, inside the page.
    const int memoHeight =
        qMax(20, (H - labelHeight - 60 - HintHeight(TranslatedTextLab) - buttonHeight - statusRow) / 2);
    PlaceBelow(EnglishText, EnglishTextLab, 10, M, memoHeight);
    PlaceBelow(TranslatedTextLab, EnglishText, 10, M, HintHeight(TranslatedTextLab));
    PlaceBelow(TranslatedText, TranslatedTextLab, 10, M, memoHeight);
    // Minus is placed first, flush with the memo's right edge, because Plus takes its position
    // from it.
    CmdMinus->setGeometry(EnglishText->x() + EnglishText->width() - CmdMinus->width(), EnglishTextLab->y(),
                          CmdMinus->width(), labelHeight);
    CmdPlus->setGeometry(CmdMinus->x() - 10 - CmdPlus->width(), EnglishTextLab->y(), CmdPlus->width(), labelHeight);
    StatusField->setGeometry(10, Bottom(TranslatedText) + 5, M, buttonHeight);
    const int top = Bottom(TranslatedText) + 5 + statusRow;
    // The row is filled from the right, so the first button listed is the rightmost. With W 800
    // and buttons 80 wide, the first starts at 710 and the next at 620.
    int right = W - 10;
    for (QPushButton *button :
         {CmdFindNext, CmdNext, CmdPrevious, CmdFormat, CmdDelete, CmdUnicode, CmdUndo, CmdEdit}) {
        button->setGeometry(right - button->width(), top, button->width(), buttonHeight);
        right = button->x() - 10;
    }
    // The field may have a new width now, so its font is chosen again.
    FitStatusFont();
}

void TLanguageTranslationToolForm::LayoutPublisher()
{
    TabPublisherFunctions->resize(PageSize());
    const int W = PageSize().width();
    const int H = PageSize().height();
    const int M = W - 20;
    int groupTop = 10;
    // Below a factor of 100 the working directory group is hidden and the functions group moves up
    // into its space.
    if (ScalingFactor >= 100) {
        const int height = qMax(WorkingDirectoryGroup->height(), HintHeight(WorkingDirectory) + 34);
        WorkingDirectoryGroup->setVisible(true);
        WorkingDirectoryGroup->setGeometry(10, 10, M, height);
        const int browse = CmdWorkingDirectoryBrowse->sizeHint().width();
        WorkingDirectory->setGeometry(10, 24, M - browse - 30, HintHeight(WorkingDirectory));
        CmdWorkingDirectoryBrowse->setGeometry(M - browse - 10, 22, browse, HintHeight(CmdWorkingDirectoryBrowse));
        // Ten pixels above the group and ten below: a height of 60 puts the next group at 80.
        groupTop = height + 20;
    } else {
        WorkingDirectoryGroup->setVisible(false);
    }
    PublisherFunctionsGroup->setGeometry(10, groupTop, M, qMax(40, H - groupTop - 10));
    // At least 480 wide, or more if the assemble button asks for it, but never wider than the
    // group allows: with M 400 the limit is 360.
    const int buttonWidth = qMin(M - 40, qMax(480, CmdHTMLAssemble->sizeHint().width()));
    const int X = (M - buttonWidth) / 2;
    const int editWidth = CmdEnglishWordLimit->width();
    CmdEnglishWordLimit->setGeometry(X + buttonWidth - editWidth, 20, editWidth, HintHeight(CmdEnglishWordLimit));
    EnglishWordLimitLab->setGeometry(X, 20, qMax(0, CmdEnglishWordLimit->x() - 10 - X), HintHeight(CmdEnglishWordLimit));
    // An empty list reports a row height of -1, so 20 stands in.
    const int itemHeight = CmdHTMLPrepareOptions->sizeHintForRow(0) > 0 ? CmdHTMLPrepareOptions->sizeHintForRow(0) : 20;
    // Room for all rows with 4 pixels extra each: 6 rows of 18 need 132. A factor below 100 halves
    // that to 66, and the list has to scroll.
    int optionsHeight = CmdHTMLPrepareOptions->count() * (itemHeight + 4);
    if (ScalingFactor < 100)
        optionsHeight /= 2;
    PlaceBelow(CmdHTMLPrepareOptions, CmdEnglishWordLimit, X, buttonWidth, optionsHeight);
    QWidget *above = CmdHTMLPrepareOptions;
    for (QPushButton *button : {CmdHTMLPrepareWebArticles, CmdHTMLPrepare, CmdHTMLAssemble, CmdHTMLCreate}) {
        PlaceBelow(button, above, X, buttonWidth, HintHeight(button));
        above = button;
    }
    PlaceBelow(LogFileLab, above, 10, W - 40, HintHeight(LogFileLab));
    // Height 0 is provisional: this call fixes the list's top, from which the next line works out
    // the height left in the group.
    PlaceBelow(LogList, LogFileLab, 10, W - 40, 0);
    LogList->resize(W - 40, qMax(20, PublisherFunctionsGroup->height() - LogList->y() - 10));
}

void TLanguageTranslationToolForm::LayoutFileFunctions()
{
    TabFileFunctions->resize(PageSize());
    const int W = PageSize().width();
    const int M = W - 20;
    const int row = HintHeight(MemoryStickDirectory);
    const int button = HintHeight(CmdOK);
    // Inside a group, a row starts below its title.
    constexpr int title = 24;

    ModuleToTranslateGroup->setGeometry(10, 10, M, title + button + 12);
    // The button goes first, since the list reaches to 10 pixels before its left edge.
    CmdOK->setGeometry(M - CmdOK->width() - 10, title, CmdOK->width(), button);
    ModuleToTranslate->setGeometry(10, title, qMax(0, CmdOK->x() - 20), button);

    // Holds three rows: the folder and the two file names. With a row of 24 the height is 24 + 3 *
    // 34 + 2 = 128.
    MemoryStickGroup->setGeometry(10, Bottom(ModuleToTranslateGroup) + 10, M, title + 3 * (row + 10) + 2);
    const int browse = CmdMemoryStickBrowse->width();
    MemoryStickDirectory->setGeometry(10, title, qMax(0, M - browse - 30), row);
    CmdMemoryStickBrowse->setGeometry(M - browse - 10, title, browse, button);
    int top = title + row + 10;
    for (const auto &[label, edit] : {std::pair{ImportExportFileNameLab, ImportExportFileName},
                                      {BackupRestoreFileNameLab, BackupRestoreFileName}}) {
        label->setGeometry(10, top, label->width(), row);
        // The width makes up for the label's, so both edits end 10 pixels inside the group however
        // long their labels are.
        edit->setGeometry(label->width() + 10, top, qMax(0, (W - 30) - label->x() - label->width()), row);
        top += row + 10;
    }

    // Narrower than the groups above, which leaves a column at the right for Help and Exit.
    const int groupWidth = M - CmdOK->width() - 20;
    ExportChangesGroup->setGeometry(10, Bottom(MemoryStickGroup) + 10, groupWidth, title + row + button + 22);
    SelectFromDateLab->setGeometry(10, title,
                                   qMax(0, qMin(groupWidth - SelectFromDateEdit->width() - 30, 500)), row);
    SelectFromDateEdit->setGeometry(SelectFromDateLab->x() + SelectFromDateLab->width() + 20, title,
                                    SelectFromDateEdit->width(), row);
    BackupRestoreGroup->setGeometry(10, Bottom(ExportChangesGroup) + 10, groupWidth, title + button + 12);
    for (const auto &[group, first, second] : {std::tuple{ExportChangesGroup, CmdExport, CmdImport},
                                               {BackupRestoreGroup, CmdBackup, CmdRestore}}) {
        // The export group has the date row above its buttons, so they start one row lower than in
        // the backup group.
        const int buttonTop = group == ExportChangesGroup ? title + row + 10 : title;
        // Three equal gaps: left, between and right. A group 600 wide with two buttons of 100 has
        // gaps of 133, so the buttons start at 133 and 366.
        const int gap = (group->width() - first->width() - second->width()) / 3;
        first->setGeometry(gap, buttonTop, first->width(), button);
        second->setGeometry(2 * gap + first->width(), buttonTop, second->width(), button);
    }
    // Help and Exit stand beside the groups, level with their first rows, so both groups must be
    // placed already.
    CmdHelp->setGeometry(M - CmdOK->width(), ExportChangesGroup->y() + title, CmdHelp->width(), button);
    CmdExit->setGeometry(M - CmdOK->width(), BackupRestoreGroup->y() + title, CmdExit->width(), button);
}

void TLanguageTranslationToolForm::LayoutOtherFunctions()
{
    TabOtherFunctions->resize(PageSize());
    const int W = PageSize().width();
    const int H = PageSize().height();
    const int M = W - 20;
    UtilityFunctionsGroup->move((W - UtilityFunctionsGroup->width() - 20) / 2, 10);
    // The clipboard group widens (never narrows) to what its row needs in the
    // font the form has now: fonts are set after the row is built.
    if (QLayout *row = ClipboardGroup->layout()) {
        const int wanted = row->minimumSize().width();
        if (wanted > ClipboardGroup->width())
            ClipboardGroup->setFixedWidth(wanted);
    }
    ClipboardGroup->move((M - ClipboardGroup->width()) / 2, Bottom(UtilityFunctionsGroup) + 10);
    // isHidden tells whether the group itself was hidden. isVisible would also be false while
    // another tab is in front, and the go-to group would then land on top of the clipboard group.
    const QWidget *aboveGoTo = !ClipboardGroup->isHidden() ? ClipboardGroup : UtilityFunctionsGroup;
    GoToGroup->move((M - GoToGroup->width()) / 2, Bottom(aboveGoTo) + 10);
    const int top = Bottom(GoToGroup) + 10;
    // The passage group takes the rest of the page, but at least 60 pixels, so a low window can't
    // give it a negative height.
    BiblePassageGroup->setGeometry(10, top, M, qMax(60, H - top - 10));
    const QRect client = BiblePassageGroup->contentsRect();
    BiblePassagePanel->move((client.width() - BiblePassagePanel->width()) / 2, 24);
    const int memoTop = Bottom(BiblePassagePanel) + 10;
    BiblePassage->setGeometry(10, memoTop, client.width() - 20,
                              qMax(20, client.height() - BiblePassagePanel->y() - BiblePassagePanel->height() - 20));
}

void TLanguageTranslationToolForm::LayoutGoogleTranslate()
{
    TabGoogleTranslate->resize(PageSize());
    const int W = PageSize().width();
    const int H = PageSize().height();
    const int M = W - 20;
    const int labelHeight = HintHeight(FilesToTranslateLab);
    const int buttonHeight = HintHeight(CmdUpdate);
    FilesToTranslateLab->setGeometry(10, 10, M, labelHeight);
    // The file list gets 30 percent of the height left after the label, the button and the gaps,
    // and the translated file gets the rest. With H 600, a label of 20 and a button of 30 the list
    // is 500 * 30 / 100 = 150 high.
    EnglishFiles->setGeometry(10, Bottom(FilesToTranslateLab), M,
                              qMax(20, (H - labelHeight - 50 - buttonHeight) * 30 / 100));
    CmdUpdate->setGeometry((W - CmdUpdate->width()) / 2, Bottom(EnglishFiles) + 20, CmdUpdate->width(), buttonHeight);
    const int top = Bottom(CmdUpdate) + 10;
    TranslatedFile->setGeometry(10, top, M, qMax(20, H - top - 10));
}

// Switches between filling the main window's child area and a centred window of 800 by 500. The
// result tells whether the geometry changed; the flag is switched either way.
bool TLanguageTranslationToolForm::WindowMaximizeRestore()
{
    WindowMaximized = !WindowMaximized;
    WinSys::TWindow area = Services::TextWindowQueries.GetWindowChildSize(QStringLiteral("LanguageTranslationTool"));
    // Without a usable child area a plain 1024 by 768 is assumed. The smaller window then starts
    // at 112, 134.
    if (area.W <= 0 || area.H <= 0)
        area = {0, 0, 1024, 768};
    QRect bounds(area.L, area.T, area.W, area.H);
    if (!WindowMaximized)
        bounds = QRect(area.L + (area.W - 800) / 2, area.T + (area.H - 500) / 2, 800, 500);
    // The area is treated as relative to the owner, so its corner is mapped to screen coordinates
    // before it is compared and set.
    if (QWidget *owner = parentWidget())
        bounds.moveTopLeft(owner->mapToGlobal(bounds.topLeft()));
    if (geometry() == bounds)
        return false;
    setGeometry(bounds);
    // A pure move sends no resize event and a hidden form gets its event later, so the layout is
    // run here in any case.
    FormResizeRtn(ScalingFactor);
    return true;
}
