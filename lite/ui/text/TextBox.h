#pragma once
// The reader's own text engine. A painter hands it one string of module text
// in which ordinary characters and the reader's format characters
// (U+FF40..U+FF58) interleave. A measuring pass lays the whole text out once
// and records the state at the start of every line; every repaint restarts
// from the record of the first visible line and draws until the writing area
// is full. The pointer maps back to a position in the text, so that a tap can
// follow a link or pick up a word.
//
// A token is a run of ordinary characters that ends after a space, an en
// dash or an em dash. A token wider than the whole line is broken after its
// last character that fits, the same way in the measuring pass and in every
// repaint.
#include "lite/data/db/DBVersionText.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

#include "lite/ui/text/Canvas.h"

class TDataBase;
class TFonts;
class TTextBox;

enum TWindowId { wiVersions, wiCommentaries, wiXrefs, wiThemes, wiSearch, wiHypertextXrefs, wiLexicons, wiBooks,
                 wiDictionaries, wiUndefined };

// The drawing target a painter hands its text box.
struct TWindow {
    TWindowId WindowId = wiUndefined;
    int WindowNo = 0;
    TCanvas *Canvas = nullptr;
    QWidget *Panel = nullptr;
    float RotationAngle = 0;
    QRectF WritingArea; // left, top, right, bottom in canvas pixels
};

// The painter that owns a text box: swipes become its keys, key actions its
// repaints.
class TTextBoxOwner {
public:
    virtual ~TTextBoxOwner() = default;
    virtual bool Canvas_KeyDown(int key, Qt::KeyboardModifiers shift) = 0;
    virtual void Refresh() = 0;
    QString Caption;
};

namespace TextBox {

// What the text box asks of the rest of the reader. Unset hooks do nothing
// (and answer false or null).
struct THooks {
    // The link dispatcher: true when it took the link.
    std::function<bool(TTextBox &box, const QString &link)> ProcessHypertext;
    // The main window's search command, started with the word under the pointer.
    std::function<void(TTextBox &box, const QString &word)> SearchButton;
    // Whether Ctrl with the page keys steps chapters in the active window.
    std::function<bool()> IsControlPageWindow;
    // The open database of a module (for the module's own font); unset, the
    // catalogue's answers.
    std::function<TDataBase *(const QString &moduleAbr)> FindDatabase;
    // The main window shows a caption; its answer is passed on.
    std::function<bool(const QString &caption)> SetCaption;
    // The main window's scroll bar is put in front of the text after drawing.
    std::function<void()> BringScrollBarToFront;
};
THooks &Hooks();

// Indent of a paragraph's later lines, in spaces.
int GetParagraphIndentForNextLine(QChar paragraphStyle, int indent);
// Number of consecutive spaces of Text from the 1-based Position on.
int GetParagraphIndent(const QString &text, int position);
// True when Code occurs an odd number of times in the first Position characters.
bool IsInFormattedText(const QString &text, int position, QChar code);

} // namespace TextBox

// The state at the start of one line.
struct TLineControl {
    int SelStart = 0;
    const TFonts *CurrentFont = nullptr;
    quint16 CurrentStyle = 0;
    QChar ParagraphStyle = QChar(0xFF40);
    quint8 Indent = 0;
};

// One drawn token.
struct TTextControl {
    int SelStart = 0;
    float X = 0;
    float Y = 0;
};

class TTextBox {
public:
    explicit TTextBox(TTextBoxOwner *paint = nullptr); // CreateFormInit
    ~TTextBox();
    TTextBox(const TTextBox &) = delete;
    TTextBox &operator=(const TTextBox &) = delete;

    void TextBoxInitial(const TWindow &window, const QString &moduleAbr, DBVersionText::TNoteType noteType,
                        const QString &text);
    void Canvas_Paint(bool draw);
    bool Canvas_KeyDown(int key, Qt::KeyboardModifiers shift);
    void Canvas_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void Canvas_MouseMove(Qt::KeyboardModifiers shift, float x, float y);
    void Canvas_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);

    // The 0-based text position under the latest pointer position; -1 when nothing is drawn.
    int SelStart() const;
    bool HypertextString(QString &s) const;
    bool HypertextWord(QString &s) const;

    int FindLineCtlIndexForVerseIndex(int verseIndex) const;
    int FindVerseNumberIndexForLineCtlIndex(int lineCtlIndex) const;

    bool IsScrollBar() const;
    float ScrollBarInitialValue() const;
    float ScrollBarSliderSize(float trackLength) const;
    int ScrollBarLineCtlIndex(float percent) const;
    int ScrollBarLineCtlIndexOnVerseBoundary(int lineCtlIndex) const;
    float ScrollBarValue(int lineCtlIndex) const;
    bool ScrollBarPosition(float percent);
    bool ScrollBarFinalPosition(float percent);

    void SetLineCtlIndex(int index) { FLineCtlIndex = index; }
    float SetXIndent(int indent) const;
    int GetFirstVisibleLineSelStart() const;
    void SetFirstVisibleLineSelStart(int selStart);
    int GetFindFirstVisibleVerseIndex() const;
    void SetFindFirstVisibleVerseIndex(int n);

    QStringList ToStringLineControl() const;
    QStringList ToStringTextControl() const;

    // The key actions.
    enum TAction { kaNone, kaRedraw, kaPageUp, kaPageDown, kaTop, kaPreviousChapter, kaNextChapter };
    TAction KeyAction(int key, Qt::KeyboardModifiers shift) const;
    // Moves the first visible line by the action and clamps it.
    void Scroll(TAction action);

    TWindow Window;
    float WritingAreaHeight = 0;
    QString FontFamily;
    float FontSize = 0;
    float InitialTextHeight = 0;
    const TFonts *InitialFont = nullptr;
    quint16 InitialStyle = 0;
    int FLineCtlIndex = -1;
    int LinesPerIncrement = 0;
    float MouseDownX = 0, MouseDownY = 0, MouseUpX = -1, MouseUpY = -1, MouseX = 0, MouseY = 0;
    DBVersionText::TNoteType NoteType = DBVersionText::ntUndefined;
    float SpaceWidth = 0;
    QList<TTextControl> TextControl;
    float TextHeight = 0;
    int LinesPerScreen = 0;
    QString ModuleAbr;
    TTextBoxOwner *Paint = nullptr;
    QList<TLineControl> LineControl;
    int LineCtlEnd = -1;
    QString Text;

private:
    int PositionUnder(float x, float y) const;
    TCanvas &Canvas() { return Window.Canvas ? *Window.Canvas : ownCanvas_; }
    void RunKey(int key, Qt::KeyboardModifiers shift);
    void Repaint();

    TCanvas ownCanvas_; // measuring without a window
    int fontGeneration_ = -1;
    bool boldScreenText_ = false;
};
