#pragma once
// The passage picker: one form class for four dialog ids (the passage and
// commentary buttons, the search dialog's two range bounds). The user types
// a passage or walks four tabs: Version (the window's modules), Book (a grid
// of book abbreviations coloured by section, the New Testament after an
// empty row), Chapter and Verse (grids of numbers, paged when they do not
// fit). A verse tap or OK checks the passage, remembers it and hands the
// module's database and the verse number to the opener's completion.
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/user/Forms_Modal.h"

#include <QStringList>

#include <functional>

class QComboBox;
class QListWidget;
class QPushButton;
class QTabBar;
class TDataBase;

// A drawing panel of the picker: its paint and its pointer release go to the form.
class TGridCanvas : public QWidget {
public:
    explicit TGridCanvas(QWidget *parent) : QWidget(parent) {}
    std::function<void(QPainter &)> OnPaint;
    std::function<void(float x, float y)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

enum TFormType : quint8 { ftPassage = 0, ftCommentary = 1, ftSearchLow = 2, ftSearchHigh = 3 };

struct TPassageResult {
    TDataBase *Database = nullptr;
    int VerseNumber = -1;
};

class TFormPassage : public TModalDialog {
public:
    explicit TFormPassage(QWidget *owner);
    void FormResize() override;

    void CmdOKClick();
    void CmdExitClick();
    void CmdBookChapterVerseClick();
    void SelectionControlChange();
    void SetTab(int index);
    int TabIndex() const;
    void InputPassageChange();
    void VersionListTitlesChange();
    void BookTap(float x, float y, bool real = true);
    void ChapterTap(float x, float y);
    void VerseTap(float x, float y);
    // The book at a point of the book grid, -1 for none; the same walk as the paint.
    int SelectBookId(float x, float y) const;
    int SelectChapterVerse(int count, float x, float y) const;
    // Where the paint put the square of book B (column, row); false when not on this page.
    bool BookCell(int book, int &column, int &row) const;
    bool IsStandardLayout() const;

    TModalForm ModalForm = mfFormPassage;
    int NoteType = 0;
    TFormType FormType = ftPassage;
    bool LowerRange = true;
    TDataBase *DefaultDatabase = nullptr;
    QStringList BookNames;
    int BooksPerRow = 1, BookWidth = 1, BookHeight = 1, BookRows = 1, NumberOfBooks = 0, NumberOfBooksPerScreen = 1;
    int NumbersPerRow = 1, NumberWidth = 1, NumberHeight = 1, NumberOfRows = 1, NumbersPerScreen = 1;
    int NumberOfChapters = 1, NumberOfVerses = 1;
    int SelectedBookId = 0, SelectedChapter = 1, SelectedVerse = 1, SelectedVerseNumber = -1;
    int ScreenPages = -1, ScreenPageNumber = 1, PreviousSelectedIndex = 0;
    QString FontFamily;
    float FontSize = 24.0f;
    float ScaleWidth = 1.0f, ScaleHeight = 1.0f;
    TResizeInfo ResizeInfo;

    QWidget *PanelBase = nullptr, *SelectionPanel = nullptr, *PanelInputArea = nullptr, *ActionPanel = nullptr;
    QComboBox *VersionList = nullptr;
    QComboBox *InputPassage = nullptr;
    QPushButton *CmdBookChapterVerse = nullptr;
    QWidget *SelectionControl = nullptr;
    QTabBar *SelectionTabs = nullptr;
    QWidget *Pages[4] = {};
    QListWidget *VersionListTitles = nullptr;
    TGridCanvas *SelectBookCanvas = nullptr, *SelectChapterCanvas = nullptr, *SelectVerseCanvas = nullptr;
    QPushButton *CmdOK = nullptr, *CmdExit = nullptr;

    void FormRescale();
    void AdjustChapterVerse();
    void InitializeBooks();
    void InitializeChaptersVerses();
    void InputPassageDisplay(int book, int chapter, int verse);
    void CmdChapterVerseButton(int pages);
    void SelectVersionListVersion(bool forced);
    void PaintBooks(QPainter &painter);
    void PaintNumbers(QPainter &painter, int count);
    // Walks the book squares of the present page as the paint places them; stops when Visit answers true.
    void ForEachBookCell(const std::function<bool(int book, int column, int row)> &visit) const;
    void ForEachNumberCell(int count, const std::function<bool(int n, int column, int row)> &visit) const;
    QFont GridFont() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool updatingEdit_ = false;
};

namespace Form_Passage {

extern TPassageResult PassageResult;
void FormPassageResultInitial();
// Prepares a reused dialog before each showing.
void CreateFormInit(TFormPassage *form, TModalForm modalForm, int noteType, bool flag);
// Presets the dialog for one use; true when its module list is not empty.
bool FormPassageExecute(TFormPassage *form, TFormType formType, const QString &caption, bool lowerRange,
                        const QString &moduleAbr, int verseNumber);
// The colour of a book of the standard layout (black outside it).
QRgb BookColour(int book, bool standard);

} // namespace Form_Passage
