#pragma once
// The annotation window (TAnnotate): a verse of a Bible version in a text box,
// a list of text styles and a grid of sixteen colours. Selecting words and
// choosing a style or a colour marks them; OK keeps the marked verse in the
// annotation set (notes/Markup.h), from which the verse reader shows it.
#include "core/KyvTypes.h"
#include "core/ui/VBUi.h"
#include "textwin/MwpCntrl.h"

#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QWidget;
class TRichBox;

class TAnnotate : public VB::TVBDialog {
    Q_OBJECT
public:
    explicit TAnnotate(QWidget *parent = nullptr);
    ~TAnnotate() override;

    // Fills the window for verse NoteNmbr of the Bible version; false (and the
    // window closes) for a module that is not a Bible.
    bool FormInit(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, unsigned BackgroundColour);

    // ---- what the window holds
    QString Markup() const { return markup_.join(QStringLiteral(" ")); }
    QString OriginalText() const { return originalText_; }
    int UndoDepth() const { return int(undo_.size()); }
    bool StylesEnabled() const;

    // ---- its commands (the controls call these)
    void TextStylesClick(int Style);
    void TextColoursClick(int Colour);
    void CmdUndoClick();
    void CmdClearClick();
    void CmdOKClick();
    void CmdCancelClick();
    void CmdHelpClick();
    // Enables the style and colour controls while text is selected.
    void SelLengthCheck();

    TRichBox *MwpBox = nullptr;
    QListWidget *TextStyles = nullptr;
    QTableWidget *TextColours = nullptr;
    QPushButton *CmdOK = nullptr, *CmdCancel = nullptr, *CmdHelp = nullptr, *CmdUndo = nullptr, *CmdClear = nullptr;
    QLabel *MwpBoxLab = nullptr, *TextColoursLab = nullptr, *TextStylesLab = nullptr;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void LoadCompiledVerse();
    void LoadBox();
    void AddStyle(int SelStart, int SelLength);

    QWidget *RichBoxPanel = nullptr;
    TMwpCntrl MarkupMwpCntrl;
    QStringList markup_;
    QList<QStringList> undo_;
    QString originalText_;
    QString ModuleAbr;
    TNoteType NoteType = VSN;
    TNotePtr NotePtr = -1;
    int NoteNmbr = 0;
    int Selection = -1;
    unsigned BackgroundColour = 0xFFFFFF;
};

namespace Annotate {

// The 16 colours of the grid, as the text box's colour table has them
// ("\cf1 " .. "\cf16 "), 0xBBGGRR.
QList<unsigned> GridColours();
// Opens the window modally over a verse (the passage window's Annotate).
void ShowForm(TNoteType NoteType, TNotePtr Version, int Verse, unsigned Background);

} // namespace Annotate
