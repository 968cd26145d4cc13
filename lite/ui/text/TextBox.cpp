/*
 * Breaks a text with embedded format codes into lines, draws it from a chosen line, and turns
 * keys, scroll bar moves and mouse gestures into lines or text positions. TextBoxInitial stores
 * the text and calls Canvas_Paint with FLineCtlIndex at -1, which makes TPass walk the whole text
 * and record the state at each line's start in LineControl. Later paints resume from one of these
 * records and stop at the foot of the writing area. While drawing they fill TextControl with the
 * place of each token, and the mouse functions search that, so they depend on the last paint. Both
 * passes must break lines alike, or the records would not fit what is drawn.
 */
#include "lite/ui/text/TextBox.h"

#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBFontsMap.h"
#include "lite/ui/text/Fonts.h"
#include "lite/ui/text/ScreenSettings.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace Global::FC;

namespace TextBox {

// One set of hooks serves all text boxes. A hook may be left unset, so each is tested before it is
// called.
THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}

// The indent for the lines after a paragraph's first, in spaces. A hanging paragraph with 2
// leading spaces continues at 5, an indented one with 5 continues at 2, and a footnote at 3
// whatever its own indent.
int GetParagraphIndentForNextLine(QChar paragraphStyle, int indent)
{
    switch (paragraphStyle.unicode()) {
    case HangingIndentParagraph: return indent + 3;
    case QuotedParagraph: return indent + 1;
    case FootnoteParagraph: return 3;
    case IndentedParagraph: return std::max(0, indent - 3);
    default: return indent;
    }
}

// Position is 1-based and names the first character after the style code. Past the end of the text
// the result is 0.
int GetParagraphIndent(const QString &text, int position)
{
    int count = 0;
    for (int i = position - 1; i >= 0 && i < text.size() && text[i] == QLatin1Char(' '); ++i)
        ++count;
    return count;
}

// Codes open and close in pairs, so an odd number among the first Position characters means that
// one is still open.
bool IsInFormattedText(const QString &text, int position, QChar code)
{
    const int n = std::clamp(position, 0, int(text.size()));
    return QStringView(text).left(n).count(code) % 2 == 1;
}

} // namespace TextBox

namespace {

// One layout pass: the measuring pass over the whole text, or a repaint from
// a recorded line that stops when the writing area is full.
class TPass {
public:
    // Whether this is the measuring pass is settled here, from an index of -1, so the pass must be
    // made before Canvas_Paint sets the index to 0.
    TPass(TTextBox &box, TCanvas &canvas, const TDataBase *database, bool draw)
        : box_(box), canvas_(canvas), database_(database), draw_(draw), measuring_(box.FLineCtlIndex == -1)
    {
    }

    void Run(const TLineControl &start)
    {
        const auto &settings = ScreenSettings::Get();
        state_ = start;
        const QRectF &area = box_.Window.WritingArea;
        width_ = float(area.right() - area.left());
        // Every line after the first starts at its paragraph's continuation indent.
        x_ = box_.FLineCtlIndex > 0 ? NextLineX() : box_.SetXIndent(state_.Indent);
        y_ = float(area.top());
        // TextHeight is the height of the current line: it grows with the tallest font met on it
        // and is set back at each new line.
        box_.TextHeight = std::max(state_.CurrentFont->TextHeight, box_.InitialTextHeight);
        line_ = std::max(0, box_.FLineCtlIndex);
        Record();
        // A line may begin between the two marks of a verse number. Counting that open mark makes
        // the next one a closing mark, which does not break the line.
        int verseCodes = TextBox::IsInFormattedText(box_.Text, state_.SelStart, VerseHighlight) ? 1 : 0;
        bool ordinary = false;
        const QString &text = box_.Text;
        // i_ is 1-based and names the next character to read, so i_ - 1 is both its index and the
        // number of characters already read.
        i_ = state_.SelStart + 1;
        while (i_ <= text.size()) {
            QChar c = text[i_ - 1];
            if (state_.CurrentStyle & Global::FS::Greek)
                c = DBFontsMap::FromKyvGreekToUnicode(c);
            else if (state_.CurrentStyle & Global::FS::Hebrew)
                c = DBFontsMap::FromKyvHebrewToUnicode(c);
            if (Fonts::IsFormatCode(c) && c != NewLine) {
                if (!token_.isEmpty()) {
                    // The pending token is drawn with the font it was measured in before the code
                    // changes it. i_ has not moved, so the code comes round again with no token
                    // pending.
                    Flush();
                    continue;
                }
                ++i_;
                state_.SelStart = i_ - 1;
                if (Fonts::IsParagraphStyleCode(c)) {
                    state_.ParagraphStyle = c;
                    // The one-byte indent holds at most 255 spaces.
                    state_.Indent = quint8(std::min(255, TextBox::GetParagraphIndent(text, i_)));
                    // The leading spaces, drawn as tokens, indent the first line from
                    // the writing area's edge, where the paragraph's later lines start too.
                    x_ = float(area.left());
                    if (c == FixedFormatParagraph)
                        ApplyCode(FixedFormat);
                } else {
                    ApplyCode(c);
                    if (c == VerseHighlight && settings.StartVersesOnNewLine) {
                        if (++verseCodes % 2 == 1) {
                            // Only the text's first line keeps its verse
                            // number where it stands: a repaint starting on a
                            // later line must break where the measuring did.
                            if (line_ == 0 && !ordinary) {
                                x_ = float(area.left());
                            } else {
                                x_ = width_; // the next character starts a new line
                                // The line counts as used even if nothing was drawn on it;
                                // otherwise Wrap would keep the verse number here at the right
                                // edge.
                                lineUsed_ = lineHasText_ = true;
                            }
                        }
                        ordinary = false;
                    }
                }
            } else if (c == QLatin1Char(' ') || c.unicode() == 0x2013 || c.unicode() == 0x2014) {
                // The blank joins the word before it and ends the token. It is not tested against
                // the edge, so a blank that runs over does not start a line.
                Append(c);
                // A dash is a visible end of a token: it must fit like a letter.
                if (c != QLatin1Char(' ') && Overflows() && !Wrap())
                    return;
                Flush();
            } else if (c == NewLine) {
                // Moved past the line code first, so that the next line is recorded as starting
                // behind it.
                ++i_;
                if (!token_.isEmpty())
                    Flush();
                if (!NewLine_(true))
                    return;
            } else {
                ordinary = true;
                Append(c);
                if (Overflows() && !Wrap())
                    return;
            }
        }
        // The last token of a text that ends without a format character.
        if (!token_.isEmpty())
            Flush();
    }

private:
    float NextLineX() const
    {
        return box_.SetXIndent(TextBox::GetParagraphIndentForNextLine(state_.ParagraphStyle, state_.Indent));
    }

    void ApplyCode(QChar code)
    {
        state_.CurrentFont = Fonts::FontForNewFontStyle(state_.CurrentFont, database_, code, state_.CurrentStyle);
        Fonts::ChangeCanvasFont(canvas_, state_.CurrentFont);
        box_.TextHeight = std::max(state_.CurrentFont->TextHeight, box_.TextHeight);
    }

    void Append(QChar c)
    {
        tokenWidth_ += Fonts::FMXTextWidth(canvas_, c);
        token_ += c;
        ++i_;
    }

    bool Overflows() const { return tokenWidth_ + x_ > width_; }

    // Extra room behind a piece of italic text, a quarter of the average letter width. It counts
    // when a piece is drawn and when a long token is split.
    float ItalicAllowance() const
    {
        return Fonts::IsItalcsInFont(canvas_) ? state_.CurrentFont->AverageLetterWidth / 4 : 0.0f;
    }

    // The pending token overflowed the line: a new line when something stands
    // on this one, then the token broken after its last character that fits
    // for as long as it is wider than the line. False when the page is full.
    bool Wrap()
    {
        // A line that holds only leading spaces keeps a token that would not
        // fit on the next line either, so no line stands empty before it.
        const bool wrap = lineHasText_ || (lineUsed_ && tokenWidth_ + NextLineX() <= width_);
        if (wrap && !NewLine_(false))
            return false;
        // With letters 10 wide on a line of 100, the eleventh letter of a long word overflows; if
        // nothing else is on the line, ten are drawn and the eleventh opens the next one. A single
        // character wider than the line is kept as it is, since it cannot be split.
        while (Overflows() && token_.size() > 1) {
            float head = 0;
            int n = 0;
            while (n < token_.size() - 1) {
                const float w = Fonts::FMXTextWidth(canvas_, token_[n]);
                // At least one character is taken on each round, so the loop moves on even on a
                // very narrow line.
                if (n > 0 && x_ + head + w + ItalicAllowance() > width_)
                    break;
                head += w;
                ++n;
            }
            FlushPart(n, head);
            if (!NewLine_(false))
                return false;
        }
        return true;
    }

    void Draw(const QString &part, float width)
    {
        // The pen moves on and the line counts as used whether or not anything is drawn, so
        // measuring and painting reach the same line breaks. Only drawn tokens enter TextControl,
        // in reading order, which PositionUnder relies on.
        if (y_ <= box_.WritingAreaHeight && draw_ && x_ < width_) {
            QRectF rect;
            Fonts::FMXTextOut(canvas_, part, x_, y_, width, box_.TextHeight, rect);
            box_.TextControl.append(TTextControl{state_.SelStart, std::round(x_), std::round(y_)});
        }
        x_ += width;
        lineUsed_ = true;
        lineHasText_ = lineHasText_ || !part.trimmed().isEmpty();
    }

    void Flush()
    {
        if (!token_.isEmpty()) {
            tokenWidth_ += ItalicAllowance();
            Draw(token_, tokenWidth_);
        }
        // The next token starts at the first character not yet read.
        state_.SelStart = i_ - 1;
        token_.clear();
        tokenWidth_ = 0;
    }

    // Draws the first N characters of the token (Width wide); the rest stays pending.
    void FlushPart(int n, float width)
    {
        Draw(token_.left(n), width + ItalicAllowance());
        // Advanced by N and not taken from i_, because the rest of the token has been read but not
        // drawn.
        state_.SelStart += n;
        token_.remove(0, n);
        tokenWidth_ = Fonts::FMXTextWidth(canvas_, token_);
    }

    // Starts a new line; false when a repaint has filled the writing area.
    bool NewLine_(bool newLineCharacter)
    {
        y_ += box_.TextHeight;
        // At a wrap SelStart stays on the pending token, so the new line is recorded as starting
        // with the word that did not fit.
        if (newLineCharacter)
            state_.SelStart = i_ - 1;
        // Measuring ignores the foot of the area, because every line of the text needs a record.
        if (y_ >= box_.WritingAreaHeight && !measuring_)
            return false;
        x_ = NextLineX();
        box_.TextHeight = std::max(state_.CurrentFont->TextHeight, box_.InitialTextHeight);
        lineUsed_ = lineHasText_ = false;
        ++line_;
        // Recorded last, when position, font, style and indent are those the new line starts with.
        Record();
        return true;
    }

    // Lines are recorded by the measuring pass only; a repaint walks them.
    void Record()
    {
        if (!measuring_)
            return;
        box_.LineControl.append(state_);
    }

    TTextBox &box_;
    TCanvas &canvas_;
    const TDataBase *database_;
    bool draw_;
    bool measuring_;
    // The state a line can be resumed from; its SelStart is the index of the pending token's first
    // character.
    TLineControl state_;
    float width_ = 0, x_ = 0, y_ = 0, tokenWidth_ = 0;
    QString token_;
    int i_ = 1;
    int line_ = 0; // index of the line being laid out
    bool lineUsed_ = false;    // a token stands on the line
    bool lineHasText_ = false; // one that is more than spaces
};

} // namespace

TTextBox::TTextBox(TTextBoxOwner *paint) : Paint(paint)
{
    TextControl.reserve(256);
    LineControl.reserve(1024);
    // -1 stands for a text not measured yet.
    FLineCtlIndex = -1;
}

// The owner and the font are only let go, not deleted: the box owns neither.
TTextBox::~TTextBox()
{
    Paint = nullptr;
    InitialFont = nullptr;
}

void TTextBox::TextBoxInitial(const TWindow &window, const QString &moduleAbr, DBVersionText::TNoteType noteType,
                              const QString &text)
{
    Global::TRoutine trace("TextBox.TextBoxInitial");
    Text = text;
    // Leading line codes are removed, so positions count in Text and may differ from those in the
    // text handed in.
    while (!Text.isEmpty() && Text[0] == QChar(NewLine))
        Text.remove(0, 1);
    Window = window;
    ModuleAbr = moduleAbr;
    NoteType = noteType;
    const auto &settings = ScreenSettings::Get();
    FontFamily = settings.FontFamily;
    FontSize = settings.NormalFontSize;
    LineControl.clear();
    TextControl.clear();
    FLineCtlIndex = -1;
    LineCtlEnd = -1;

    fontGeneration_ = Fonts::CacheGeneration();
    TFonts *initial = Fonts::GetInitialFont(InitialStyle);
    InitialFont = initial;
    Fonts::PrepareCanvasForWriting(Canvas(), initial);
    TextHeight = float(qRound(initial->TextHeight));
    // The width of a blank is the unit for indents and also sets how far a click may slip.
    SpaceWidth = float(qRound(initial->LetterWidth[' ']));
    InitialTextHeight = TextHeight;

    const QRectF &area = Window.WritingArea;
    // At least 1, as it divides below.
    const int lineHeight = std::max(1, qRound(TextHeight));
    LinesPerScreen = int(float(area.height()) - float(area.top())) / lineHeight;
    // The lower edge of the last whole line, so no line is drawn cut off. With the top at 0, a
    // height of 500 and lines of 30, 16 lines fit and the edge is 480.
    WritingAreaHeight = float(LinesPerScreen * lineHeight) + float(area.top());
    // A page step is one line less than what fits, 15 of 16, so the last line read stays in view
    // after paging.
    LinesPerScreen -= 1;
    LinesPerIncrement = LinesPerScreen;
    Canvas_Paint(false);
}

void TTextBox::Canvas_Paint(bool draw)
{
    Global::TRoutine trace("TextBox.Canvas_Paint");
    const auto &settings = ScreenSettings::Get();
    TCanvas &canvas = Canvas();
    if (Text.isEmpty()) {
        if (draw) {
            canvas.BeginScene();
            canvas.Clear(settings.BackgroundColour);
            canvas.EndScene();
        }
        return;
    }
    const auto &hooks = TextBox::Hooks();
    // The module's database gives its own font family.
    TDataBase *database = nullptr;
    // A hook that is set replaces the catalogue altogether, even when it finds no database.
    if (hooks.FindDatabase)
        database = hooks.FindDatabase(ModuleAbr);
    else if (DbConfiguration::Current() && !ModuleAbr.isEmpty())
        database = DbConfiguration::Current()->GetDatabaseForModule(ModuleAbr, false);
    // Changed fonts (family, size, or a cache emptied since the measuring):
    // measure again and keep the first visible position.
    if (FontFamily != settings.FontFamily || FontSize != settings.NormalFontSize ||
        fontGeneration_ != Fonts::CacheGeneration()) {
        // Read before measuring again, which clears TextControl. The records also point to fonts
        // of the old cache, so none of them may be used after a change. TextBoxInitial stores the
        // present family, size and generation first, so the paint it starts does not come back
        // here.
        const int first = GetFirstVisibleLineSelStart();
        TextBoxInitial(Window, ModuleAbr, NoteType, Text);
        SetFirstVisibleLineSelStart(first);
    }

    if (LineControl.isEmpty())
        FLineCtlIndex = -1;
    TLineControl start;
    // Any index without a record falls back to -1 and to measuring from the start of the text.
    if (FLineCtlIndex >= 0 && FLineCtlIndex < LineControl.size()) {
        start = LineControl[FLineCtlIndex];
    } else {
        FLineCtlIndex = -1;
        start = TLineControl{0, InitialFont, InitialStyle, QChar(UndefinedParagraph), 0};
    }
    // The line may start inside highlighted text whose opening code lies further up and is not
    // read again.
    Fonts::SetFontTextColour((start.CurrentStyle & Global::FS::KyvBold) ? settings.HighlightTextColour
                                                                         : settings.NormalTextColour);
    Fonts::ChangeCanvasFont(canvas, start.CurrentFont);
    if (draw) {
        canvas.BeginScene();
        canvas.Clear(settings.BackgroundColour);
    }
    TextControl.clear();
    const bool measuring = FLineCtlIndex == -1;
    TPass(*this, canvas, database, draw).Run(start);
    if (measuring) {
        LineCtlEnd = int(LineControl.size()) - 1;
        // From here on paints are repaints that resume from recorded lines.
        FLineCtlIndex = 0;
    }
    if (draw) {
        canvas.EndScene();
        if (Window.Panel)
            Window.Panel->setFocus();
        if (hooks.BringScrollBarToFront)
            hooks.BringScrollBarToFront();
    }
}

TTextBox::TAction TTextBox::KeyAction(int key, Qt::KeyboardModifiers shift) const
{
    using namespace Canvas::VK;
    const auto &hooks = TextBox::Hooks();
    // With Control held the paging keys mean chapters, but only where the hook says that the
    // window has them.
    const bool chapters = (shift & Qt::ControlModifier) && hooks.IsControlPageWindow && hooks.IsControlPageWindow();
    switch (key) {
    // Return moves nothing and just repaints; the scroll bar uses it to show a line it has set.
    case Return: return kaRedraw;
    case Prior:
    case Up: return chapters ? kaPreviousChapter : kaPageUp;
    case Next:
    case Down: return chapters ? kaNextChapter : kaPageDown;
    case Home: return kaTop;
    case Left: return kaPageUp;
    case Right: return kaPageDown;
    default: return kaNone;
    }
}

void TTextBox::Scroll(TAction action)
{
    switch (action) {
    case kaTop: FLineCtlIndex = 0; break;
    case kaPageUp: FLineCtlIndex = FLineCtlIndex > LinesPerScreen ? FLineCtlIndex - LinesPerScreen : 0; break;
    case kaPageDown: FLineCtlIndex += LinesPerScreen; break;
    // Chapter moves and a plain redraw leave the line as it is.
    default: break;
    }
    if (LineCtlEnd != -1)
        FLineCtlIndex = std::min(FLineCtlIndex, LineCtlEnd);
    const int lines = int(LineControl.size());
    // Keeps the last page full. With 40 lines and a step of 15, paging down from 20 gives 35 and
    // is brought back to 25; a text of no more than 15 lines goes to 0.
    if (lines - LinesPerIncrement <= FLineCtlIndex)
        FLineCtlIndex = lines - LinesPerIncrement < 1 ? 0 : lines - LinesPerIncrement;
    if (FLineCtlIndex < -1)
        FLineCtlIndex = -1;
}

bool TTextBox::Canvas_KeyDown(int key, Qt::KeyboardModifiers shift)
{
    Global::TRoutine trace("TextBox.Canvas_KeyDown");
    const TAction action = KeyAction(key, shift);
    if (action == kaNone)
        return false;
    Scroll(action);
    Repaint();
    return true;
}

void TTextBox::Repaint()
{
    if (Paint)
        Paint->Refresh();
    else
        Canvas_Paint(true);
}

// Goes to the owner when there is one, so that it meets keys made from gestures and the scroll bar
// like typed ones.
void TTextBox::RunKey(int key, Qt::KeyboardModifiers shift)
{
    if (Paint)
        Paint->Canvas_KeyDown(key, shift);
    else
        Canvas_KeyDown(key, shift);
}

void TTextBox::Canvas_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y)
{
    MouseDownX = MouseX = x;
    MouseDownY = MouseY = y;
    MouseUpX = MouseUpY = -1.0f;
}

void TTextBox::Canvas_MouseMove(Qt::KeyboardModifiers, float x, float y)
{
    MouseX = x;
    MouseY = y;
}

// Tells three gestures apart by how far the pointer moved between press and release: a click
// follows a link, a sideways stroke searches for a word, an upright stroke turns the page.
void TTextBox::Canvas_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y)
{
    Global::TRoutine trace("TextBox.Canvas_MouseUp");
    MouseUpX = MouseX = x;
    MouseUpY = MouseY = y;
    const float dx = MouseDownX - MouseUpX;
    const float dy = MouseDownY - MouseUpY;
    const auto &hooks = TextBox::Hooks();
    // Squares are compared, so no root is needed: with a blank 8 wide, up to 16 in any direction
    // still counts as a click.
    if (dx * dx + dy * dy <= 4 * SpaceWidth * SpaceWidth) {
        QString s;
        HypertextString(s);
        bool taken = false;
        if (!s.isEmpty() && hooks.ProcessHypertext)
            taken = hooks.ProcessHypertext(*this, s);
        if (!taken) {
            QString w;
            HypertextWord(w);
            // The single word is the second try, left out when it is the very text just refused.
            if (w != s && hooks.ProcessHypertext)
                hooks.ProcessHypertext(*this, w);
        }
    } else if (std::fabs(dx) >= std::fabs(dy)) {
        // MouseX and MouseY already hold the release point, so this is the word where the stroke
        // ended.
        QString w;
        HypertextWord(w);
        if (hooks.SearchButton)
            hooks.SearchButton(*this, w);
    } else {
        const float areaWidth = float(Window.WritingArea.right() - Window.WritingArea.left());
        // A stroke that ends in the left half acts as if Control were held, which KeyAction may
        // turn into a chapter move.
        const Qt::KeyboardModifiers shift = 2 * MouseUpX < areaWidth ? Qt::ControlModifier : Qt::NoModifier;
        // dy is positive when the pointer went up the screen; pushing the text up reads on.
        RunKey(dy >= 0 ? Canvas::VK::Down : Canvas::VK::Up, shift);
    }
}

// Needs TextControl in drawing order, from top to bottom. The result is the index of a token's
// first character, not of the letter under the pointer, and -1 when nothing has been drawn.
int TTextBox::PositionUnder(float x, float y) const
{
    const int n = int(TextControl.size());
    if (n == 0)
        return -1;
    int k = -1;
    for (int j = n - 1; j >= 1; --j)
        if (TextControl[j].Y <= y) {
            k = j;
            break;
        }
    if (k < 0)
        return TextControl[0].SelStart;
    // Goes back from the last token of the line found towards one that starts at or left of x.
    for (int j = k; j >= 1; --j) {
        if (TextControl[j].X <= x)
            return TextControl[j].SelStart;
        if (TextControl[j].Y != TextControl[k].Y)
            return TextControl[j + 1].SelStart;
    }
    return TextControl[0].SelStart;
}

int TTextBox::SelStart() const { return PositionUnder(MouseX, MouseY); }

bool TTextBox::HypertextString(QString &s) const
{
    s.clear();
    const int p = SelStart();
    if (p == -1)
        return false;
    QChar code;
    int linkStart = 0, hash = 0;
    for (int j = p; j >= 1; --j) {
        const QChar c = Text[j - 1];
        const char16_t u = c.unicode();
        if (u == KyvBold || u == KyvBoldUnderline || u == FootnoteIndicator || u == VerseHighlight ||
            u == StrongsNumbers) {
            // The nearest mark before the token settles it: an odd count up to and including it
            // means that it opens a stretch around the token. A closing mark means plain text,
            // where the nearest '#' may still begin a reference.
            if (TextBox::IsInFormattedText(Text, j, c)) {
                code = c;
                linkStart = j;
            }
            break;
        }
        if (c == QLatin1Char('#') && hash == 0)
            hash = j;
    }
    int linkEnd = 0;
    if (linkStart == 0) {
        if (hash == 0)
            return HypertextWord(s);
        linkStart = hash;
        linkEnd = Text.size();
        for (int j = hash + 1; j <= Text.size(); ++j)
            if (Text[j - 1] == QLatin1Char('*') || Text[j - 1] == QChar(NewLine)) {
                linkEnd = j - 2;
                break;
            }
        const int bold = Text.indexOf(QChar(KyvBold), p); // from the token's first character
        if (bold >= 0)
            linkEnd = bold; // 1-based position of the character before it
    } else {
        const int next = Text.indexOf(code, p);
        if (next < 0)
            return false;
        // The index of the closing mark equals the 1-based position of the character before it, so
        // the string takes in the opening mark but not the closing one.
        linkEnd = next;
    }
    if (linkEnd < linkStart)
        return false;
    s = Text.mid(linkStart - 1, linkEnd - linkStart + 1);
    // A link may run over several lines; its paragraph and line codes become blanks so that it
    // reads as one string.
    for (QChar &c : s)
        if (c.unicode() >= HangingIndentParagraph && c.unicode() <= NewLine)
            c = QLatin1Char(' ');
    return !s.isEmpty();
}

bool TTextBox::HypertextWord(QString &s) const
{
    s.clear();
    const int p = SelStart();
    if (p == -1 || Text.isEmpty())
        return false;
    const int length = int(Text.size());
    // Turns the token's index into a 1-based position, kept within the text.
    const int from = std::min(length, p + 1);
    int start = 1;
    QChar terminator;
    // A token can be the tail of a word broken over two lines or cut by a format code, so the
    // search goes back to a blank or code.
    for (int j = from; j >= 1; --j) {
        const QChar c = Text[j - 1];
        if (c == QLatin1Char(' ')) {
            start = j + 1;
            break;
        }
        if (Fonts::IsFormatCode(c)) {
            start = j;
            terminator = c;
            break;
        }
    }
    int end = 0;
    for (int j = from + 1; j <= length; ++j) {
        const QChar c = Text[j - 1];
        if ((!terminator.isNull() && c == terminator) || Fonts::IsFormatCode(c)) {
            end = j;
            break;
        }
        if (c == QLatin1Char(' ')) {
            end = j - 1;
            break;
        }
    }
    // A verse number (between its two marks) is no word of the text: the
    // search would otherwise open on the number of the verse under the
    // pointer's last place, the top verse when the pointer never came.
    if (end == 0 || terminator == QChar(VerseHighlight))
        return false;
    QString word = Text.mid(start - 1, end - start + 1);
    // Punctuation around the word is taken off at both ends; a token with nothing but such
    // characters leaves an empty string and the result false.
    while (!word.isEmpty() && !DBFontsMap::IsLocalTokenCharacter(word.front()))
        word.remove(0, 1);
    while (!word.isEmpty() && !DBFontsMap::IsLocalTokenCharacter(word.back()))
        word.chop(1);
    s = word;
    return !s.isEmpty();
}

int TTextBox::FindVerseNumberIndexForLineCtlIndex(int lineCtlIndex) const
{
    if (lineCtlIndex == -1)
        return 0;
    const int line = std::min(lineCtlIndex, LineCtlEnd);
    // Looks as far as the start of the next line, so a verse that begins within this line is
    // counted.
    const int before = line + 1 < LineControl.size() ? LineControl[line + 1].SelStart : int(Text.size());
    const int count = int(QStringView(Text).left(std::max(0, before)).count(QChar(VerseHighlight)));
    // Two marks enclose each verse number: six marks mean three verses, and the last has index 2.
    return count == 0 ? 0 : count / 2 - 1;
}

int TTextBox::FindLineCtlIndexForVerseIndex(int verseIndex) const
{
    const int wanted = std::max(1, 2 * verseIndex);
    int seen = 0, position = 0;
    for (int j = 0; j < Text.size(); ++j)
        if (Text[j] == QChar(VerseHighlight) && ++seen == wanted) {
            position = j + 1;
            break;
        }
    // A text with too few marks gives the first line.
    if (position == 0)
        return 0;
    int line = 0;
    // Lines are recorded in text order, so the last one that starts at or before the position
    // holds it.
    for (int l = 0; l < LineControl.size(); ++l)
        if (LineControl[l].SelStart <= position)
            line = l;
    return line;
}

// With 16 lines to a screen LinesPerScreen is 15: a text of 16 lines ends at index 15 and needs no
// bar, one of 17 does.
bool TTextBox::IsScrollBar() const { return LinesPerScreen < LineCtlEnd; }

float TTextBox::ScrollBarValue(int lineCtlIndex) const
{
    // A text of one line or an unmeasured one has no range to divide by.
    return LineCtlEnd < 1 ? 0.0f : float(lineCtlIndex) * 100.0f / float(LineCtlEnd);
}

float TTextBox::ScrollBarInitialValue() const { return ScrollBarValue(FLineCtlIndex); }

float TTextBox::ScrollBarSliderSize(float trackLength) const
{
    // The slider takes the share of the track that a page has of the text: 15 lines of 60 on a
    // track of 200 give 50.
    return LineCtlEnd < 1 ? trackLength : float(LinesPerScreen) * trackLength / float(LineCtlEnd);
}

int TTextBox::ScrollBarLineCtlIndex(float percent) const
{
    return int(std::lround(double(LineCtlEnd) * percent / 100.0));
}

int TTextBox::ScrollBarLineCtlIndexOnVerseBoundary(int lineCtlIndex) const
{
    return NoteType == DBVersionText::ntVSN ? FindLineCtlIndexForVerseIndex(FindVerseNumberIndexForLineCtlIndex(lineCtlIndex))
                                            : lineCtlIndex;
}

// Called while the slider moves: it shows only which verse of how many would be reached, such as
// "3/12", and leaves the text where it is.
bool TTextBox::ScrollBarPosition(float percent)
{
    if (NoteType != DBVersionText::ntVSN || LineCtlEnd < 1)
        return false;
    const int line = ScrollBarLineCtlIndexOnVerseBoundary(ScrollBarLineCtlIndex(percent));
    const QString caption = QString::number(FindVerseNumberIndexForLineCtlIndex(line) + 1) + QLatin1Char('/') +
                            QString::number(FindVerseNumberIndexForLineCtlIndex(LineCtlEnd) + 1);
    if (Paint)
        Paint->Caption = caption;
    const auto &hooks = TextBox::Hooks();
    return hooks.SetCaption ? hooks.SetCaption(caption) : false;
}

bool TTextBox::ScrollBarFinalPosition(float percent)
{
    if (LineCtlEnd <= 0)
        return false;
    const int line = ScrollBarLineCtlIndex(percent);
    // The division drops the fraction, so with 300 as the last index a move of 5 lines gives 1 and
    // is ignored, while 6 lines give 2 and count. Targets in the last half page are ignored too.
    if (std::abs(line - FLineCtlIndex) * 100 / LineCtlEnd > 1 && line < LineCtlEnd - LinesPerScreen / 2) {
        FLineCtlIndex = ScrollBarLineCtlIndexOnVerseBoundary(line);
        // The new index is already set; the Return key repaints from it, and Scroll still keeps
        // the last page full.
        RunKey(Canvas::VK::Return, Qt::NoModifier);
        return true;
    }
    return false;
}

// Changes nothing despite its name: it gives the x position of an indent counted in blanks.
float TTextBox::SetXIndent(int indent) const { return float(Window.WritingArea.left()) + float(indent) * SpaceWidth; }

int TTextBox::GetFirstVisibleLineSelStart() const { return PositionUnder(0, 0); }

void TTextBox::SetFirstVisibleLineSelStart(int selStart)
{
    FLineCtlIndex = 0;
    for (int l = 0; l < LineControl.size(); ++l)
        if (LineControl[l].SelStart >= selStart) {
            FLineCtlIndex = l;
            return;
        }
}

int TTextBox::GetFindFirstVisibleVerseIndex() const
{
    const int first = GetFirstVisibleLineSelStart();
    // Counts marks and not verses, so a whole verse number adds two.
    return int(QStringView(Text).left(std::max(0, first)).count(QChar(VerseHighlight)));
}

void TTextBox::SetFindFirstVisibleVerseIndex(int n)
{
    int seen = 0, position = 0;
    for (int j = 0; j < Text.size(); ++j)
        if (Text[j] == QChar(VerseHighlight) && seen++ == n) {
            // The position just behind the mark is where the layout records a line that opens with
            // a verse number, since the mark is read before the line is broken.
            position = j + 1;
            break;
        }
    SetFirstVisibleLineSelStart(position);
}

QStringList TTextBox::ToStringLineControl() const
{
    QStringList lines;
    for (int l = 0; l < LineControl.size(); ++l) {
        const TLineControl &r = LineControl[l];
        lines << QString::number(l) + QStringLiteral(" SelStart: ") + QString::number(r.SelStart) +
                     QStringLiteral(" Style: ") + Global::FCFontStyleToString(r.CurrentStyle) +
                     QStringLiteral(" Indent: ") + QString::number(r.Indent) + QStringLiteral(" ParaStyle: ") +
                     Global::FormatCodeToString(r.ParagraphStyle);
    }
    return lines;
}

// Lists the tokens of the last drawing paint; after a mere measuring there are none.
QStringList TTextBox::ToStringTextControl() const
{
    QStringList lines;
    for (int t = 0; t < TextControl.size(); ++t) {
        const TTextControl &r = TextControl[t];
        lines << QString::number(t) + QStringLiteral(" SelStart: ") + QString::number(r.SelStart) +
                     QStringLiteral(" (X,Y) ") + QString::number(r.X) + QLatin1Char(' ') + QString::number(r.Y);
    }
    return lines;
}
