// The notes editor's markup buttons, case change, clipboard buttons and the
// special-character panel.
#include "notes/ui/BasicEd.h"

#include "core/IOLibSignal.h"
#include "notes/BasicEdHooks.h"
#include "notes/ui/MbCntrlMemo.h"
#include "notes/ui/BasicEdFindPanels.h"
#include "textwin/ui/Clpbrd.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace BasicEd {

namespace {

// Rows 5 to 8 of the special-character grid, from column 0.
const char32_t ExtraCharacters[] = {
    0x2016, 0xA71D, 0x1D20, 0x2039, 0x203A, 0x2190, 0x2192, 0x2191, 0x2193, 0x2197, 0x2199, 0x2047, 0x2070, 0x00B9,
    0x00B2, 0x00B3, 0x2074, 0x2075, 0x2076, 0x2077, 0x2078, 0x2079, 0x1D43, 0x1D46, 0x1D47, 0x1D9C, 0x1D48, 0x1D49,
    0x1DA0, 0x1DA2, 0x02B0, 0x2071, 0x02B2, 0x1D4F, 0x02E1, 0x1D50, 0x207F, 0x1D52, 0x1D56, 0x02B3, 0x02E2, 0x1D57,
    0x1D58, 0x1D5B, 0x02B7, 0x02E3, 0x02B8, 0x1DBB, 0x1D2C, 0x1D2D, 0x1D2E, 0x1D2F, 0x1D30, 0x1D31, 0x1D32, 0x1D33,
    0x1D34, 0x1D35, 0x1D36, 0x1D37, 0x1D38, 0x1D39, 0x1D3A, 0x1D3B, 0x1D3C, 0x1D3D, 0x1D3E, 0x1D3F, 0x1D40, 0x1D41,
    0x2C7D, 0x1D42};
// The same 72 is written out in UnicodeCharacterCell() as the end of the table. Whoever adds or
// removes a character must change both.
static_assert(sizeof(ExtraCharacters) / sizeof(ExtraCharacters[0]) == 72);

// Codes above 0xFFFF become two QChars, so the text of one cell can have length 2, as with
// 0x1D513.
QString Character(char32_t Code) { return QString::fromUcs4(&Code, 1); }

} // namespace

// The one source for what a cell holds, used both to fill the grid and to insert on a click, so
// the two cannot differ. Replaced cells are tested first, then the running codes of rows 0 to 4,
// then the extra table. A place outside the grid gives an empty string.
QString UnicodeCharacterCell(int Column, int Row)
{
    if (Column < 0 || Column >= UnicodeColumns || Row < 0 || Row >= UnicodeRows)
        return QString();
    struct TReplaced {
        int Column, Row;
        char32_t Code;
    };
    // Cells listed here override the running codes. Column 4 of row 0 would be 0x00A5 but shows
    // 0x2022. The codes 0x00B2 and 0x00B3, pushed out of columns 17 and 18, are still offered by
    // the extra table.
    static const TReplaced replaced[] = {{9, 0, 0x1D513},  {17, 0, 0x1D510}, {18, 0, 0x1D516},
                                         {5, 1, 0x1D459},  {0, 1, 0x25A0},   {4, 0, 0x2022}};
    for (const TReplaced &cell : replaced)
        if (cell.Column == Column && cell.Row == Row)
            return Character(cell.Code);
    if (Row < 5) {
        // Codes run on from 0x00A1 by rows: column 2 of row 0 gives 0x00A3.
        const int index = Row * UnicodeColumns + Column;
        return Character(char32_t(0x00A1 + index));
    }
    const int index = (Row - 5) * UnicodeColumns + Column;
    // Row 5, column 0 is index 0 and gives 0x2016. Cells past the end of the table are empty, and
    // clicking them does nothing.
    return index < 72 ? Character(ExtraCharacters[index]) : QString();
}

// ---------------------------------------------------------------- markup codes

void TBasicEditor::InsertFormatCodes(const QString &Open, const QString &Close, TFormattingCode Kind)
{
    QTextCursor selection = MwpBox->textCursor();
    if (!selection.hasSelection())
        return;
    CheckpointDo(true);
    TBSaveState(true);
    const QString text = MwpBox->toPlainText();
    int start = 0, end = 0;
    // The codes go where FormatCodeBounds() puts start and end, which need not be the exact ends
    // of the selection.
    FormatCodeBounds(text, selection.selectionStart(), selection.selectionEnd(), Kind, start, end);
    QTextCursor edit(MwpBox->document());
    // The edit block joins both insertions into one undo step, so a single undo cannot leave a
    // lone code behind.
    edit.beginEditBlock();
    // The closing code goes in first, so start remains valid. With "word", bounds 0 and 4 and the
    // italics code, "\@" goes in at 4 and then at 0, giving "\@word\@"; the other way round, end
    // would be 2 too small.
    edit.setPosition(end);
    edit.insertText(Close);
    edit.setPosition(start);
    edit.insertText(Open);
    edit.endEditBlock();
    QTextCursor caret = MwpBox->textCursor();
    caret.setPosition(start);
    MwpBox->setTextCursor(caret);
    CommandHooks().PopupFormat(static_cast<QObject *>(this));
    KeyDownTimerSet(5);
}

// In the source each backslash is doubled: bold is two backslashes in the note, the others one
// backslash and a sign. The same code opens and closes a passage.
void TBasicEditor::TBBoldClick() { InsertFormatCodes(QStringLiteral("\\\\"), QStringLiteral("\\\\"), fcBold); }
void TBasicEditor::TBUnderlineClick() { InsertFormatCodes(QStringLiteral("\\%"), QStringLiteral("\\%"), fcUnderline); }
void TBasicEditor::TBItalicsClick() { InsertFormatCodes(QStringLiteral("\\@"), QStringLiteral("\\@"), fcItalics); }
void TBasicEditor::TBSmallFontClick() { InsertFormatCodes(QStringLiteral("\\!"), QStringLiteral("\\!"), fcSmall); }
void TBasicEditor::TBLargeFontClick() { InsertFormatCodes(QStringLiteral("\\$"), QStringLiteral("\\$"), fcLarge); }
void TBasicEditor::TBGreekClick() { InsertFormatCodes(QStringLiteral("\\~"), QStringLiteral("\\~"), fcGreek); }
void TBasicEditor::TBLatinClick() { InsertFormatCodes(QStringLiteral("\\;"), QStringLiteral("\\;"), fcLatin); }

// What the button does depends on keyPressed_: afterwards it marks the selection like the other
// buttons, and does nothing without one.
void TBasicEditor::TBHebrewClick()
{
    if (keyPressed_) {
        InsertFormatCodes(QStringLiteral("\\^"), QStringLiteral("\\^"), fcHebrew);
        return;
    }
    // Before the first key the button maps the keyboard to Hebrew for the note.
    CheckpointDo(false);
    // A fresh cursor on the document stands at position 0, so the line goes in at the top and any
    // selection in the edit control is not overwritten.
    QTextCursor cursor(MwpBox->document());
    cursor.insertText(QStringLiteral("/mapheb\n"));
    MbCntrl::SetSelStart(MwpBox, 0);
    TBSaveState(true);
}

// ---------------------------------------------------------------- case

void TBasicEditor::ChangeHightlightedTextCase()
{
    QTextCursor cursor = MwpBox->textCursor();
    if (!cursor.hasSelection())
        return;
    CheckpointDo(true);
    BasicEd::ClosePanels(this);
    const int start = cursor.selectionStart();
    QString text = cursor.selectedText();
    // Qt returns line breaks in a selection as U+2029. They become newlines before the case
    // change, and insertText() turns them back into line breaks.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const QString changed = ChangeTextCase(text);
    if (changed == text)
        return;
    cursor.insertText(changed);
    cursor.setPosition(start);
    // The new text is selected again, so the command can be repeated on it. The end comes from the
    // changed text, whose length may differ from the old one.
    cursor.setPosition(start + int(changed.size()), QTextCursor::KeepAnchor);
    MwpBox->setTextCursor(cursor);
    TBSaveState(true);
}

// ---------------------------------------------------------------- clipboard

void TBasicEditor::TBCutClick()
{
    // The checkpoint comes before the cut, while the selected text is still in the note.
    CheckpointDo(false);
    MwpBox->cut();
}

void TBasicEditor::TBCopyClick()
{
    Clpbrd::ClipClr();
    MwpBox->copy();
    MbCntrl::SetSelStart(MwpBox, MbCntrl::GetSelStart(MwpBox));
}

void TBasicEditor::TBPasteClick()
{
    // The length is tested before anything is touched, so a refused paste leaves neither a
    // checkpoint nor a change. A clipboard without text counts as length 0.
    if (RefuseOverLimit(int(QApplication::clipboard()->text().size())))
        return;
    CheckpointDo(false);
    MwpBox->paste();
    TBSaveState(true);
}

// ---------------------------------------------------------------- special characters

void TBasicEditor::UnicodeCharactersInitial()
{
    // The panel is a child of the editor and is deleted with it. This must run before
    // TBUnicodeClick(), which uses the panel without testing for null.
    UnicodePanel = new QWidget(this);
    UnicodePanel->setObjectName(QStringLiteral("UnicodePanel"));
    UnicodePanel->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(UnicodePanel);
    layout->setContentsMargins(4, 4, 4, 4);
    UnicodeCharacters = new QTableWidget(UnicodeRows, UnicodeColumns, UnicodePanel);
    UnicodeCharacters->setObjectName(QStringLiteral("UnicodeCharacters"));
    UnicodeCharacters->horizontalHeader()->hide();
    UnicodeCharacters->verticalHeader()->hide();
    UnicodeCharacters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UnicodeCharacters->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    UnicodeCharacters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = MwpBox->font();
    // The panel's characters are 4 points larger than the note's, but at least 14: a 12 point note
    // gives 16, an 8 point note gives 14.
    font.setPointSize(std::max(font.pointSize() + 4, 14));
    UnicodeCharacters->setFont(font);
    // Equal cells; the panel grows with the font's cell size.
    const int cell = std::max(36, QFontMetrics(font).height() + 10);
    for (int column = 0; column < UnicodeColumns; ++column)
        UnicodeCharacters->setColumnWidth(column, cell);
    for (int row = 0; row < UnicodeRows; ++row)
        UnicodeCharacters->setRowHeight(row, cell);
    // With both scroll bars off, the grid must be large enough for every cell, or the last ones
    // could not be reached.
    UnicodeCharacters->setFixedSize(cell * UnicodeColumns + 2, cell * UnicodeRows + 2);
    layout->addWidget(UnicodeCharacters);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < UnicodeColumns; ++column) {
            auto *item = new QTableWidgetItem(UnicodeCharacterCell(column, row));
            item->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the item, so it is not deleted here.
            UnicodeCharacters->setItem(row, column, item);
        }
    UnicodeCharactersInitialExtraCharacters();
    // The size is settled only after the grid has its fixed size, as TBUnicodeClick() uses the
    // panel's width to centre it.
    UnicodePanel->adjustSize();
    UnicodePanel->hide();
    // Qt reports the row first, while the methods here take the column first, so the two are
    // swapped on the way.
    connect(UnicodeCharacters, &QTableWidget::cellClicked, this,
            [this](int row, int column) { UnicodeCharactersSelectCell(column, row); });
}

void TBasicEditor::UnicodeCharactersInitialExtraCharacters()
{
    for (int row = 5; row < UnicodeRows; ++row)
        for (int column = 0; column < UnicodeColumns; ++column) {
            auto *item = new QTableWidgetItem(UnicodeCharacterCell(column, row));
            item->setTextAlignment(Qt::AlignCenter);
            UnicodeCharacters->setItem(row, column, item);
        }
}

void TBasicEditor::TBUnicodeClick()
{
    // With Shift the system's own character map was brought up; here the
    // same panel serves, and no outside program is started.
    ShiftState = TShiftState();
    // Centred along the top edge: an editor 800 wide and a panel 600 wide give x = 100. A panel
    // wider than the editor starts at 0, so its left columns stay in view.
    UnicodePanel->move(std::max(0, (width() - UnicodePanel->width()) / 2), 0);
    UnicodePanel->raise();
    UnicodePanel->show();
    BringToFront();
}

// A selection in the note is replaced by the character. The panel closes after one choice and the
// focus returns to the text, so typing can go on at once.
void TBasicEditor::UnicodeCharactersSelectCell(int Column, int Row)
{
    const QString text = UnicodeCharacterCell(Column, Row);
    if (text.isEmpty())
        return;
    CheckpointDo(false);
    MwpBox->textCursor().insertText(text);
    TBSaveState(true);
    UnicodePanel->hide();
    MwpBox->setFocus();
}

} // namespace BasicEd
