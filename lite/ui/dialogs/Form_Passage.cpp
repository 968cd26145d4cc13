/*
 * Lets the user pick a module and a passage, by typing or by tapping through grids of books,
 * chapters and verses. The text field carries the answer: taps write into it, typing moves the
 * selection, and OK parses it again. The grids are drawn and hit-tested through the same cell
 * walkers, which depend on the cell sizes from InitializeBooks and InitializeChaptersVerses and on
 * the current screen page. CreateFormInit sets up a form for its note type, and FormPassageExecute
 * prepares one request; the accepted passage is left in the global PassageResult. DefaultDatabase
 * gives the book names and limits, so the books must be initialized again whenever it changes.
 */
#include "lite/ui/dialogs/Form_Passage.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/SysMessages.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/main/TabControl.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/user/History.h"
#include "lite/ui/user/User.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

#include <cmath>

namespace Form_Passage {

// Cleared by CreateFormInit and filled by an OK that passes its checks. Leaving through Exit does
// not touch it.
TPassageResult PassageResult;

void FormPassageResultInitial() { PassageResult = TPassageResult{}; }

// Book is counted from 0 and the table holds the last book of each group in rising order, so the
// first entry not below the book wins. Book 40 passes 4, 16, 21, 26 and 38 and stops at 42, which
// gives 0xFFFF0000. In any other layout these groups mean nothing and all books are black.
QRgb BookColour(int book, bool standard)
{
    if (!standard)
        return 0xFF000000;
    static const struct {
        int last;
        QRgb colour;
    } groups[] = {{4, 0xFFFF0000},  {16, 0xFFFFA500}, {21, 0xFF800080}, {26, 0xFF0000FF}, {38, 0xFF008000},
                  {42, 0xFFFF0000}, {43, 0xFFFFA500}, {57, 0xFF800080}, {64, 0xFF0000FF}, {65, 0xFF008000}};
    for (const auto &g : groups)
        if (book <= g.last)
            return g.colour;
    // Past the 66 books of the standard layout: the colour of the last group.
    return 0xFF008000;
}

} // namespace Form_Passage

void TGridCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background is filled first, so the callbacks draw nothing but their text, and a canvas
    // without a callback is still a plain page.
    painter.fillRect(rect(), QColor(User::Settings().FBackgroundColour));
    if (OnPaint)
        OnPaint(painter);
}

// The position is relative to the canvas, the same origin the cell walkers use, so the tap
// handlers need no conversion.
void TGridCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (OnMouseUp)
        OnMouseUp(float(event->position().x()), float(event->position().y()));
}

namespace {

using Form_Passage::PassageResult;

// Built once, on the first call. The names are those given to the controls in the constructor, and
// positions are relative to the parent: the 50 high selection row and the 545 high input area fill
// 595 together.
const FM::TRescaleTable &PassageTable()
{
    // The pages lie under the tab row of SelectionControl.
    static const FM::TRescaleTable table = Forms_Modal::DialogTable(
        "FormPassage", "PanelBase",
        {{"SelectionPanel", 0, 0, 420, 50},       {"VersionList", 10, 10, 150, 30},
         {"InputPassage", 170, 10, 150, 30},      {"CmdBookChapterVerse", 330, 10, 80, 30},
         {"PanelInputArea", 0, 50, 420, 545},     {"SelectionControl", 0, 0, 420, 545},
         {"SelectionTabs", 0, 0, 420, 30},        {"SelectVersion", 0, 30, 420, 515},
         {"VersionListTitles", 0, 0, 420, 515},   {"SelectBook", 0, 30, 420, 515},
         {"SelectBookCanvas", 0, 0, 420, 515},    {"SelectChapter", 0, 30, 420, 515},
         {"SelectChapterCanvas", 0, 0, 420, 515}, {"SelectVerse", 0, 30, 420, 515},
         {"SelectVerseCanvas", 0, 0, 420, 515}},
        true);
    return table;
}

// An empty abbreviation gives null without a lookup, so callers test the result rather than the
// text.
TDataBase *DatabaseOf(const QString &abr) { return abr.isEmpty() ? nullptr : Paint::Database(abr); }

// The upper limit is applied first and the lower last, so the answer is at least 1 even when high
// is 0 or negative. Clamp(28, 16) gives 16 and Clamp(0, 16) gives 1.
int Clamp(int value, int high)
{
    value = std::min(value, high);
    return value < 2 ? 1 : value;
}

} // namespace

TFormPassage::TFormPassage(QWidget *owner) : TModalDialog(owner)
{
    Global::TRoutine trace("Form_Passage.FormCreate");
    hide();
    setObjectName(QStringLiteral("FormPassage"));
    setAutoFillBackground(true);
    PanelBase = Forms_Modal::MakeControl<QWidget>(this, "PanelBase");
    SelectionPanel = Forms_Modal::MakeControl<QWidget>(PanelBase, "SelectionPanel");
    VersionList = Forms_Modal::MakeControl<QComboBox>(SelectionPanel, "VersionList");
    InputPassage = Forms_Modal::MakeControl<QComboBox>(SelectionPanel, "InputPassage");
    InputPassage->setEditable(true);
    InputPassage->setInsertPolicy(QComboBox::NoInsert);
    // The history stays in the drop-down: completing inline from it would
    // turn what was typed into a longer entry of the history on Enter.
    InputPassage->setCompleter(nullptr);
    CmdBookChapterVerse = Forms_Modal::MakeControl<QPushButton>(SelectionPanel, "CmdBookChapterVerse");
    QFont bold = CmdBookChapterVerse->font();
    bold.setBold(true);
    bold.setPixelSize(30);
    CmdBookChapterVerse->setFont(bold);
    CmdBookChapterVerse->setText(QStringLiteral(">>"));
    PanelInputArea = Forms_Modal::MakeControl<QWidget>(PanelBase, "PanelInputArea");
    SelectionControl = Forms_Modal::MakeControl<QWidget>(PanelInputArea, "SelectionControl");
    SelectionTabs = Forms_Modal::MakeControl<QTabBar>(SelectionControl, "SelectionTabs");
    const char *pages[4] = {"SelectVersion", "SelectBook", "SelectChapter", "SelectVerse"};
    for (int i = 0; i < 4; ++i) {
        SelectionTabs->addTab(QString());
        Pages[i] = Forms_Modal::MakeControl<QWidget>(SelectionControl, pages[i]);
    }
    VersionListTitles = Forms_Modal::MakeControl<QListWidget>(Pages[0], "VersionListTitles");
    SelectBookCanvas = Forms_Modal::MakeControl<TGridCanvas>(Pages[1], "SelectBookCanvas");
    SelectChapterCanvas = Forms_Modal::MakeControl<TGridCanvas>(Pages[2], "SelectChapterCanvas");
    SelectVerseCanvas = Forms_Modal::MakeControl<TGridCanvas>(Pages[3], "SelectVerseCanvas");
    ActionPanel = Forms_Modal::MakeActionPanel(PanelBase, &CmdOK, CmdExit);

    // The counts are read through this at the time of painting, so a change of book or chapter
    // needs just an update of the canvas, not a new callback.
    SelectBookCanvas->OnPaint = [this](QPainter &p) { PaintBooks(p); };
    SelectChapterCanvas->OnPaint = [this](QPainter &p) { PaintNumbers(p, NumberOfChapters); };
    SelectVerseCanvas->OnPaint = [this](QPainter &p) { PaintNumbers(p, NumberOfVerses); };
    SelectBookCanvas->OnMouseUp = [this](float x, float y) { BookTap(x, y); };
    SelectChapterCanvas->OnMouseUp = [this](float x, float y) { ChapterTap(x, y); };
    SelectVerseCanvas->OnMouseUp = [this](float x, float y) { VerseTap(x, y); };
    // Connected after the tabs were added, because the first addTab already changes the current
    // tab, and the handler uses the pages and canvases made further up.
    QObject::connect(SelectionTabs, &QTabBar::currentChanged, this, [this] { SelectionControlChange(); });
    QObject::connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
    QObject::connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
    QObject::connect(CmdBookChapterVerse, &QPushButton::clicked, this, [this] { CmdBookChapterVerseClick(); });
    QObject::connect(InputPassage, &QComboBox::editTextChanged, this, [this] { InputPassageChange(); });
    QObject::connect(VersionListTitles, &QListWidget::currentRowChanged, this, [this] { VersionListTitlesChange(); });
    // A choice in the drop-down is passed on to the title list, whose handler does the real work.
    // The row test ends the exchange once both agree, and a disabled list marks a refill during
    // which changes are ignored.
    QObject::connect(VersionList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!VersionList->isEnabled())
            return;
        if (VersionListTitles->currentRow() != index)
            VersionListTitles->setCurrentRow(index);
    });

    Forms_Modal::FormCoverMainWindow(this);
    FormRescale();
}

void TFormPassage::FormRescale() { Forms_Modal::RescaleDialog(this, PanelBase, PassageTable(), ScaleWidth, ScaleHeight); }

void TFormPassage::FormResize()
{
    // Cell sizes and cells per screen come from the canvas sizes, so they are computed again
    // before SelectionControlChange counts the screen pages with them. That call also goes back to
    // the first screen page.
    if (Forms_Modal::ResizeDialog(this, ResizeInfo, PanelBase, PassageTable(), ScaleWidth, ScaleHeight)) {
        InitializeBooks();
        InitializeChaptersVerses();
        SelectionControlChange();
    }
}

int TFormPassage::TabIndex() const { return SelectionTabs->currentIndex(); }

// The tab bar signals only a real change of tab. When the tab is already current the handler is
// called directly, so SetTab refreshes the page in both cases.
void TFormPassage::SetTab(int index)
{
    if (SelectionTabs->currentIndex() != index)
        SelectionTabs->setCurrentIndex(index); // the change handler runs
    else
        SelectionControlChange();
}

// Decides whether the book colours and the gap before book 39 apply. Both rest on fixed book
// numbers, so another module code or book count must not use them. Without a database the answer
// is false.
bool TFormPassage::IsStandardLayout() const
{
    return DefaultDatabase && DefaultDatabase->Version.ModuleCode() == 0 && DefaultDatabase->Version.TotalBooks() == 66;
}

void TFormPassage::InitializeBooks()
{
    BookNames.clear();
    if (DefaultDatabase)
        for (int b = 0; b < DefaultDatabase->Version.TotalBooks(); ++b)
            BookNames << DefaultDatabase->Version.GetBookAbr(b);
    // The scaled 50 is a wish for the cell size; the whole cells that fit are then widened to use
    // up the canvas. At scale 1, 420 by 515 gives 8 per row of width 52 and 10 rows of height 51,
    // so 80 books per screen. The lower limits of 1 prevent a division by zero on a canvas without
    // size.
    const int squareWidth = std::max(1, int(std::lround(50 * ScaleWidth)));
    const int squareHeight = std::max(1, int(std::lround(50 * ScaleHeight)));
    const int w = SelectBookCanvas->width(), h = SelectBookCanvas->height();
    BooksPerRow = std::max(1, w / squareWidth);
    BookWidth = std::max(1, w / BooksPerRow);
    BookRows = std::max(1, h / squareHeight);
    BookHeight = std::max(1, h / BookRows);
    NumberOfBooksPerScreen = BooksPerRow * BookRows;
    // The standard layout counts one extra row for the gap before book 39. With 8 per row that is
    // 66 + 8 = 74 cells, still one screen of 80. The value serves the page count and is not a
    // limit for book numbers.
    NumberOfBooks = int(BookNames.size()) + (IsStandardLayout() ? BooksPerRow : 0);
}

// Chapters and verses share these sizes, taken from the chapter canvas, which the table makes as
// large as the verse canvas. At scale 1 the 46 wide cells give 9 per row and 11 rows, 99 numbers
// per screen.
void TFormPassage::InitializeChaptersVerses()
{
    const int squareWidth = std::max(1, int(std::lround(46 * ScaleWidth)));
    const int squareHeight = std::max(1, int(std::lround(46 * ScaleHeight)));
    const int w = SelectChapterCanvas->width(), h = SelectChapterCanvas->height();
    NumbersPerRow = std::max(1, w / squareWidth);
    NumberWidth = std::max(1, w / NumbersPerRow);
    NumberOfRows = std::max(1, h / squareHeight);
    NumberHeight = std::max(1, h / NumberOfRows);
    NumbersPerScreen = NumbersPerRow * NumberOfRows;
}

// Visits the books of the current screen page in reading order with their column and row, until
// visit returns true. Painting and hit-testing both come through here, so a change of layout stays
// the same for both.
void TFormPassage::ForEachBookCell(const std::function<bool(int, int, int)> &visit) const
{
    const bool standard = IsStandardLayout();
    int first = (ScreenPageNumber - 1) * NumberOfBooksPerScreen;
    // Cells lost to the gap on an earlier screen hold no book, so they are taken off the start.
    // With 8 per row book 38 is in column 6, which leaves 1 cell of its row and 8 of the empty
    // row: 9 in all.
    if (standard && first > 39)
        first -= BooksPerRow + ((BooksPerRow - 39 % BooksPerRow) % BooksPerRow);
    int column = 0, row = 0;
    for (int b = std::max(0, first); b < BookNames.size(); ++b) {
        // Book 39 starts a new row after an empty one. With 8 per row book 38 lies in row 4, so
        // book 39 goes to column 0 of row 6.
        if (standard && b == 39) {
            column = 0;
            row += 2;
        }
        // The jump of two rows can pass the bottom of the screen, so the row is tested before the
        // visit as well as after a full row.
        if (row >= BookRows || visit(b, column, row))
            return;
        if (++column == BooksPerRow) {
            column = 0;
            if (++row >= BookRows)
                return;
        }
    }
}

// Like the book walker, but numbers start at 1 and have no gap. With 99 per screen, page 2 starts
// at 1 * 99 + 1 = 100. The walk ends at count, at the last row, or when visit returns true.
void TFormPassage::ForEachNumberCell(int count, const std::function<bool(int, int, int)> &visit) const
{
    int column = 0, row = 0;
    for (int n = (ScreenPageNumber - 1) * NumbersPerScreen + 1; n <= count; ++n) {
        if (visit(n, column, row))
            return;
        if (++column == NumbersPerRow) {
            column = 0;
            if (++row >= NumberOfRows)
                return;
        }
    }
}

// Searches the current screen page alone. For a book that is not on it the answer is false and
// column and row keep their values.
bool TFormPassage::BookCell(int book, int &column, int &row) const
{
    bool found = false;
    ForEachBookCell([&](int b, int c, int r) {
        if (b != book)
            return false;
        column = c;
        row = r;
        return found = true;
    });
    return found;
}

// The smaller of the two scales sets the pixel size, so text does not outgrow its cell in the
// tighter direction. Size 24 at scales 1.5 and 1 stays 24 pixels.
QFont TFormPassage::GridFont() const
{
    QFont font(FontFamily.isEmpty() ? User::Settings().FFontFamily : FontFamily);
    font.setPixelSize(std::max(1, int(std::lround(FontSize * std::min(ScaleWidth, ScaleHeight)))));
    return font;
}

void TFormPassage::PaintBooks(QPainter &painter)
{
    const QFont font = GridFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const bool standard = IsStandardLayout();
    ForEachBookCell([&](int b, int column, int row) {
        const QString text = BookNames.at(b);
        // Half the free width centres the name in its cell: a name 30 wide in column 2 of 52 wide
        // cells starts at 11 + 104 = 115.
        const qreal x = (BookWidth - metrics.horizontalAdvance(text)) / 2 + column * BookWidth;
        const qreal y = (BookHeight - metrics.height()) / 2 + row * BookHeight;
        painter.setPen(QColor::fromRgba(Form_Passage::BookColour(b, standard)));
        // drawText wants the baseline, while y is the top of the text, so the ascent is added.
        painter.drawText(QPointF(x, y + metrics.ascent()), text);
        // False keeps the walk going, so the whole screen page is painted.
        return false;
    });
}

void TFormPassage::PaintNumbers(QPainter &painter, int count)
{
    const QFont font = GridFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(User::Settings().FNormalTextColour));
    ForEachNumberCell(count, [&](int n, int column, int row) {
        const QString text = QString::number(n);
        const qreal x = (NumberWidth - metrics.horizontalAdvance(text)) / 2 + column * NumberWidth;
        const qreal y = (NumberHeight - metrics.height()) / 2 + row * NumberHeight;
        painter.drawText(QPointF(x, y + metrics.ascent()), text);
        return false;
    });
}

// Gives the book under the point, or -1 when the point is in the gap, past the last book or
// outside the cells. The coordinates are cut to whole pixels, as the cell borders are.
int TFormPassage::SelectBookId(float x, float y) const
{
    int found = -1;
    ForEachBookCell([&](int b, int column, int row) {
        if (!Common::IsInBounds(column * BookWidth, (column + 1) * BookWidth, int(x)) ||
            !Common::IsInBounds(row * BookHeight, (row + 1) * BookHeight, int(y)))
            return false;
        found = b;
        return true;
    });
    return found;
}

// The same search for a number from 1 to count. As 0 is no valid number, -1 for a miss is told
// apart by a simple test below 0.
int TFormPassage::SelectChapterVerse(int count, float x, float y) const
{
    int found = -1;
    ForEachNumberCell(count, [&](int n, int column, int row) {
        if (!Common::IsInBounds(column * NumberWidth, (column + 1) * NumberWidth, int(x)) ||
            !Common::IsInBounds(row * NumberHeight, (row + 1) * NumberHeight, int(y)))
            return false;
        found = n;
        return true;
    });
    return found;
}

// Brings the selection within the limits of DefaultDatabase. The order matters: the chapter limit
// depends on the book, and the verse limit on the chapter already corrected. If chapter 28 is
// selected and the new book has 16, chapter 16 is taken and its verse count applies. BookNames
// must belong to the same database.
void TFormPassage::AdjustChapterVerse()
{
    if (!DefaultDatabase)
        return;
    SelectedBookId = std::clamp(SelectedBookId, 0, std::max(0, int(BookNames.size()) - 1));
    NumberOfChapters = std::max(1, DefaultDatabase->LastChapterInBook(SelectedBookId));
    SelectedChapter = Clamp(SelectedChapter, NumberOfChapters);
    NumberOfVerses = std::max(1, DefaultDatabase->LastVerseInChapter(SelectedBookId, SelectedChapter));
    SelectedVerse = Clamp(SelectedVerse, NumberOfVerses);
}

// The flag keeps InputPassageChange from treating this text as typed. Otherwise it would parse the
// passage and jump to the verse tab, past the chapter choice that follows a tap on a book.
void TFormPassage::InputPassageDisplay(int book, int chapter, int verse)
{
    updatingEdit_ = true;
    InputPassage->setEditText(BookNames.value(book) + u' ' + QString::number(chapter) + u':' + QString::number(verse));
    updatingEdit_ = false;
}

// With real false the point is ignored and the first or last book is taken, without changing the
// tab; this presets a passage after a change of module. LowerRange asks for the start of a range,
// so chapter and verse become 1; for the end of a range they become the last of the book. An empty
// book list gives -1 for the end and nothing happens.
void TFormPassage::BookTap(float x, float y, bool real)
{
    int book = real ? SelectBookId(x, y) : (LowerRange ? 0 : int(BookNames.size()) - 1);
    if (book < 0 || !DefaultDatabase)
        return;
    SelectedBookId = book;
    SelectedChapter = LowerRange ? 1 : DefaultDatabase->LastChapterInBook(book);
    SelectedVerse = LowerRange ? 1 : DefaultDatabase->LastVerseInChapter(book, SelectedChapter);
    AdjustChapterVerse();
    InputPassageDisplay(SelectedBookId, SelectedChapter, SelectedVerse);
    if (real)
        SetTab(2);
}

// A new chapter resets the verse to the first or last one, as LowerRange asks, and goes on to the
// verse tab. A tap beside the numbers changes nothing.
void TFormPassage::ChapterTap(float x, float y)
{
    const int chapter = SelectChapterVerse(NumberOfChapters, x, y);
    if (chapter < 0 || !DefaultDatabase)
        return;
    SelectedChapter = chapter;
    SelectedVerse = LowerRange ? 1 : DefaultDatabase->LastVerseInChapter(SelectedBookId, chapter);
    AdjustChapterVerse();
    InputPassageDisplay(SelectedBookId, SelectedChapter, SelectedVerse);
    SetTab(3);
}

void TFormPassage::VerseTap(float x, float y)
{
    const int verse = SelectChapterVerse(NumberOfVerses, x, y);
    if (verse < 0)
        return;
    SelectedVerse = verse;
    // OK reads the text field and not the selected numbers, so the field must be filled before it
    // is called.
    InputPassageDisplay(SelectedBookId, SelectedChapter, SelectedVerse);
    CmdOKClick();
}

// Follows typing: once the text reads as a passage, the selection moves there and the verse tab
// opens. Text that is not yet a passage gives -1 and leaves selection and tab alone.
void TFormPassage::InputPassageChange()
{
    if (updatingEdit_ || !DefaultDatabase)
        return;
    const int v = DefaultDatabase->PassageToVerseNumber(InputPassage->currentText());
    if (v == -1)
        return;
    int b = 0, c = 1, n = 1;
    if (!DefaultDatabase->VerseNumberToBookChapterVerse(v, b, c, n))
        return;
    SelectedBookId = b;
    SelectedChapter = c;
    SelectedVerse = n;
    SetTab(3);
}

// Runs after a change of tab, size or module. It corrects the selection first, because the page
// counts below use the numbers of chapters and verses found there, then starts again at the first
// screen page and sets the button and field widths.
void TFormPassage::SelectionControlChange()
{
    const int tab = TabIndex();
    for (int i = 0; i < 4; ++i)
        Pages[i]->setVisible(i == tab);
    AdjustChapterVerse();
    // A book of one chapter has nothing to choose on the Chapter tab.
    if (tab == 2 && NumberOfChapters == 1) {
        // This enters the handler again for the verse tab, which does the rest, so the outer call
        // has to return at once.
        SetTab(3);
        return;
    }
    ScreenPages = 1;
    ScreenPageNumber = 1;
    CmdBookChapterVerse->setText(QStringLiteral(">>"));
    // Rounds up: 150 chapters at 99 per screen give (150 + 98) / 99 = 2 pages. The version tab has
    // no grid and stays at 1.
    auto pages = [](int count, int perScreen) { return (count + perScreen - 1) / std::max(1, perScreen); };
    if (tab == 1)
        ScreenPages = pages(NumberOfBooks, NumberOfBooksPerScreen);
    else if (tab == 2)
        ScreenPages = pages(NumberOfChapters, NumbersPerScreen);
    else if (tab == 3)
        ScreenPages = pages(NumberOfVerses, NumbersPerScreen);
    CmdChapterVerseButton(ScreenPages);
    PreviousSelectedIndex = tab;
    for (QWidget *canvas : {static_cast<QWidget *>(SelectBookCanvas), static_cast<QWidget *>(SelectChapterCanvas),
                            static_cast<QWidget *>(SelectVerseCanvas)})
        canvas->update();
}

// Shares the row between the two fields, and the paging button when there is more than one page.
// At scale 1 and width 420 one page gives fields of (420 - 30) / 2 = 195, the second at 215. With
// the 80 wide button they are (420 - 80 - 40) / 2 = 150, the second at 170 and the button at 330,
// as in the table.
void TFormPassage::CmdChapterVerseButton(int pages)
{
    const float m = 10 * ScaleWidth;
    const float p = float(PanelInputArea->width());
    if (pages <= 1) {
        const int w = int((p - 3 * m) / 2);
        VersionList->resize(w, VersionList->height());
        InputPassage->setGeometry(int(2 * m) + w, InputPassage->y(), w, InputPassage->height());
        CmdBookChapterVerse->hide();
    } else {
        const float b = float(CmdBookChapterVerse->width());
        const int w = int((p - b - 4 * m) / 2);
        VersionList->resize(w, VersionList->height());
        InputPassage->setGeometry(int(2 * m) + w, InputPassage->y(), w, InputPassage->height());
        CmdBookChapterVerse->move(int(2 * w + 3 * m), CmdBookChapterVerse->y());
        CmdBookChapterVerse->show();
    }
}

// The label of the button holds the direction. With three pages the clicks go from 1 to 2, then to
// 3 where the label turns to "<<", back to 2, and to 1 where it turns to ">>" again.
void TFormPassage::CmdBookChapterVerseClick()
{
    const bool forward = CmdBookChapterVerse->text() == QLatin1String(">>");
    if (forward) {
        if (ScreenPageNumber >= ScreenPages) {
            --ScreenPageNumber;
            CmdBookChapterVerse->setText(QStringLiteral("<<"));
        } else if (++ScreenPageNumber >= ScreenPages) {
            CmdBookChapterVerse->setText(QStringLiteral("<<"));
        }
    } else {
        if (ScreenPageNumber < 2) {
            ++ScreenPageNumber;
            CmdBookChapterVerse->setText(QStringLiteral(">>"));
        } else if (--ScreenPageNumber <= 1) {
            CmdBookChapterVerse->setText(QStringLiteral(">>"));
        }
    }
    // SelectionControlChange stored the tab it showed here, so just the canvas in view is painted
    // again.
    if (PreviousSelectedIndex == 1)
        SelectBookCanvas->update();
    else if (PreviousSelectedIndex == 2)
        SelectChapterCanvas->update();
    else if (PreviousSelectedIndex == 3)
        SelectVerseCanvas->update();
}

void TFormPassage::VersionListTitlesChange()
{
    if (!VersionListTitles->isEnabled())
        return;
    const int row = VersionListTitles->currentRow();
    if (row >= 0 && VersionList->currentIndex() != row) {
        // The drop-down follows silently; its handler would otherwise come back to this list.
        const QSignalBlocker block(VersionList);
        VersionList->setCurrentIndex(row);
    }
    // A version changes the books on offer, so its database is taken over. A commentary does not:
    // the passage is still read with the default version, and the dialog just goes on to the book
    // tab.
    if (NoteType == DBVersionText::ntVSN)
        SelectVersionListVersion(false);
    else if (TabIndex() != 1)
        SetTab(1);
}

void TFormPassage::SelectVersionListVersion(bool forced)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TDataBase *db = DatabaseOf(VersionList->currentText());
    if (db && (forced || db != DefaultDatabase)) {
        // Modules with the same code keep the selected passage when the user switches between
        // them. A different code, or a forced call, presets the passage anew.
        const bool changed =
            forced || !DefaultDatabase || db->Version.ModuleCode() != DefaultDatabase->Version.ModuleCode();
        if (changed)
            BookTap(0, 0, false);
        DefaultDatabase = db;
        // Must follow the change of database and come before SetTab, which limits the selected
        // book by the number of names.
        InitializeBooks();
        if (TabIndex() != 1)
            SetTab(1);
        if (changed)
            BookTap(0, 0, false);
    }
    QApplication::restoreOverrideCursor();
}

// Checks the text, stores the passage, tells the main window which tab to show and closes with
// result 1. A passage that cannot be read or is not valid brings a message and leaves the dialog
// open for a correction.
void TFormPassage::CmdOKClick()
{
    Global::TRoutine trace("Form_Passage.CmdOKClick");
    const QString text = InputPassage->currentText().trimmed();
    InputPassage->setEditText(text);
    const int v = DefaultDatabase ? DefaultDatabase->PassageToVerseNumber(text) : -1;
    SelectedVerseNumber = v;
    // Without a database v is -1, so the second test, which uses the database, is not reached.
    if (v == -1 || !DefaultDatabase->IsValidVerseNumber(v)) {
        SysMessages::ShowErrorMessage(5, text, windowTitle());
        return;
    }
    TUser &user = User::Settings();
    user.SetCurrentPassage(v);
    DefaultDatabase->VerseNumberToBookChapterVerse(v, SelectedBookId, SelectedChapter, SelectedVerse);
    updatingEdit_ = true;
    // The text is replaced by the database's own spelling before it is saved, so the remembered
    // passages are written in one manner. The flag keeps the change handler out.
    InputPassage->setEditText(DefaultDatabase->VerseNumberToPassage(v, TDataBase::pfVersionAbbreviation, false));
    updatingEdit_ = false;
    TFormMain *main = Form_Main::FormMain;
    // The two kinds differ in the module they remember: a passage saves the version itself, a
    // commentary the module chosen in the list, as DefaultDatabase is then the default version.
    // Other form types skip both and just leave their answer in PassageResult.
    if (FormType == ftPassage) {
        History::PushCurrentState(18);
        user.FormPassageSave(InputPassage->currentText(), DefaultDatabase->FDBModuleAbr, NoteType);
        if (main)
            main->SelectWindowsTabForModule(wiVersions, DefaultDatabase->FDBModuleAbr);
    } else if (FormType == ftCommentary) {
        History::PushCurrentState(19);
        const QString module = VersionList->currentText();
        user.FormPassageSave(InputPassage->currentText(), module, NoteType);
        if (main)
            main->SelectWindowsTabForModule(wiCommentaries, module);
    }
    CmdBookChapterVerse->hide();
    // Taken from the list and not from DefaultDatabase, so that a commentary request returns the
    // commentary. The result is complete before the form is closed.
    PassageResult.Database = DatabaseOf(VersionList->currentText());
    PassageResult.VerseNumber = v;
    Forms_Modal::DestroyModalForm(ModalForm, 1);
}

// Closes with result 2, where an accepted passage closes with 1.
void TFormPassage::CmdExitClick() { Forms_Modal::DestroyModalForm(ModalForm, 2); }

void TFormPassage::keyPressEvent(QKeyEvent *event)
{
    if (!Forms_Modal::DialogKeyPress(event, CmdOK, CmdExit))
        QWidget::keyPressEvent(event);
}

namespace Form_Passage {

namespace {

void FormLoadSelectModules(TFormPassage *form, TWindowId kind, const QString &current)
{
    // Disabling both lists tells their change handlers to ignore the clearing and filling below;
    // they are enabled again at the end.
    form->VersionList->setEnabled(false);
    form->VersionListTitles->setEnabled(false);
    form->VersionList->clear();
    form->VersionListTitles->clear();
    TFormMain *main = Form_Main::FormMain;
    auto *catalogue = DbConfiguration::Current();
    if (main && catalogue) {
        TTabControl *control = main->WindowTabControls[size_t(kind)];
        const int count = FM::FMTabControlTabCount(control);
        for (int i = 0; i < count; ++i) {
            const QString abr = control->Tabs[i]->text();
            // Tabs whose module is not in the catalogue get no row, so rows and tab numbers can
            // differ. That is why the selection below uses the row just added and not i.
            if (!catalogue->FindModuleAbr(abr))
                continue;
            form->VersionListTitles->addItem(abr + u' ' + catalogue->GetModuleTitle());
            form->VersionList->addItem(abr);
            if (Common::CompareModuleAbr(abr, current) == 0 || i == count - 1) {
                form->VersionListTitles->setCurrentRow(form->VersionListTitles->count() - 1);
                form->VersionList->setCurrentIndex(form->VersionList->count() - 1);
            }
        }
    }
    form->VersionList->setEnabled(true);
    form->VersionListTitles->setEnabled(true);
}

// Selects the module in both lists with their handlers active, so for versions the database
// changes too. When no entry matches, the selection stays as it was.
void SelectModule(TFormPassage *form, const QString &abr)
{
    for (int i = 0; i < form->VersionList->count(); ++i)
        if (Common::CompareModuleAbr(form->VersionList->itemText(i), abr) == 0) {
            form->VersionListTitles->setCurrentRow(i);
            form->VersionList->setCurrentIndex(i);
            return;
        }
}

} // namespace

// Prepares a form for one kind of module: start values, texts, the module list and the module
// remembered for that kind. The start values come first because FormPassageExecute may change the
// tab, which already corrects the selected chapter and verse.
void CreateFormInit(TFormPassage *form, TModalForm modalForm, int noteType, bool)
{
    Global::TRoutine trace("Form_Passage.CreateFormInit");
    const TUser &user = User::Settings();
    form->ModalForm = modalForm;
    form->FontFamily = user.FFontFamily;
    form->FontSize = 24.0f;
    form->ScreenPages = -1;
    form->ScreenPageNumber = 1;
    form->SelectedVerseNumber = -1;
    form->PreviousSelectedIndex = 0;
    form->SelectedBookId = 0;
    form->SelectedChapter = 1;
    form->NumberOfChapters = 1;
    form->SelectedVerse = 1;
    form->NumberOfVerses = 1;
    form->NoteType = noteType;
    // The first text is the window title and the next four are the tab titles. A missing text
    // becomes an empty string through value().
    const QStringList texts = SysMessages::GetMessage(noteType == DBVersionText::ntVSN ? 18 : 16);
    form->setWindowTitle(texts.value(0));
    for (int i = 0; i < 4; ++i)
        form->SelectionTabs->setTabText(i, texts.value(i + 1));
    FormPassageExecute(form, form->FormType, form->windowTitle(), true, QString(), -1);
    const bool versions = noteType == DBVersionText::ntVSN;
    FormLoadSelectModules(form, versions ? wiVersions : wiCommentaries,
                          versions ? user.FDefaultVersion : user.FDefaultCommentary);
    QStringList items;
    QString remembered;
    User::Settings().FormPassageLoad(items, remembered, noteType);
    if (form->VersionList->currentText() != remembered)
        SelectModule(form, remembered);
    form->SetTab(1);
    form->SelectionControlChange();
    // Clears the answer of an earlier use, so the caller does not find an old passage after Exit.
    FormPassageResultInitial();
    FM::SetFormDefaults(form, form->ResizeInfo);
}

// Sets the form up for one request: caption, kind, which end of a range is wanted, module and
// verse. An empty module means the remembered one, and verse -1 leaves the text field empty. The
// answer is false when the module list is empty.
bool FormPassageExecute(TFormPassage *form, TFormType formType, const QString &caption, bool lowerRange,
                        const QString &moduleAbr, int verseNumber)
{
    Global::TRoutine trace("Form_Passage.FormPassageExecute");
    form->setWindowTitle(caption);
    form->FormType = formType;
    form->LowerRange = lowerRange;
    TUser &user = User::Settings();
    QStringList items;
    QString remembered;
    QString module = moduleAbr;
    if (formType == ftPassage) {
        user.FormPassageLoad(items, remembered, DBVersionText::ntVSN);
        form->DefaultDatabase = DatabaseOf(module.isEmpty() ? remembered : module);
        // The abbreviation is taken from the database found, so the comparison with the list below
        // uses its own spelling.
        if (form->DefaultDatabase)
            module = form->DefaultDatabase->FDBModuleAbr;
    } else {
        user.FormPassageLoad(items, remembered, DBVersionText::ntNTS);
        // A commentary request still needs a Bible version to name books and read passages, so the
        // default version serves for that while module names the commentary.
        form->DefaultDatabase = DatabaseOf(user.FDefaultVersion);
        if (module.isEmpty())
            module = remembered;
    }
    {
        // Refilling the history and setting the text would otherwise count as typing and could
        // move the selection and the tab.
        const QSignalBlocker block(form->InputPassage);
        form->InputPassage->clear();
        form->InputPassage->addItems(items);
        form->SelectedVerseNumber = verseNumber;
        form->InputPassage->setEditText(verseNumber != -1 && form->DefaultDatabase
                                            ? form->DefaultDatabase->VerseNumberToPassage(
                                                  verseNumber, TDataBase::pfVersionAbbreviation, false)
                                            : QString());
    }
    if (form->VersionList->currentText() != module) {
        SelectModule(form, module);
        // Forced, because DefaultDatabase may already be this version, and the call would then
        // skip the book names and the preset passage.
        if (form->NoteType == DBVersionText::ntVSN && form->VersionList->count() > 0)
            form->SelectVersionListVersion(true);
    }
    form->InitializeBooks();
    form->InitializeChaptersVerses();
    const bool answer = form->VersionList->count() > 0;
    if (form->TabIndex() != 1)
        form->SetTab(1);
    return answer;
}

} // namespace Form_Passage
