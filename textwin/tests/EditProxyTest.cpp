// The text box as a screen reader sees it: the edit-control answers of
// EditProxyLogic and Qt's accessible text interface over a box.
#include "textwin/tests/KjvBoxFixture.h"

#include "textwin/ui/EditProxy.h"
#include "core/Services.h"
#include "textwin/TextWinInstall.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QKeyEvent>

namespace EditProxyTestUnit {

namespace {

using namespace EditProxy;

// Verse numbers run on without gaps here, so the range from 26135 to 26137 is three verses.
constexpr int John3v14 = 26135;   // absolute verse numbers
constexpr int John3v16 = 26137;

// Plays one message from another program. A new EditProxyLogic is made for each call, so whatever
// lasts from one message to the next, such as the selection, has to live in the box. The buffer
// size travels in a field of its own, and messages that need a point or a format size build their
// TRequest by hand.
TAnswer Send(TRichBox &box, int msg, qint64 wParam = 0, qint64 lParam = 0, int bufferSize = 0)
{
    TRequest r;
    r.Msg = msg;
    r.WParam = wParam;
    r.LParam = lParam;
    r.BufferSize = bufferSize;
    return EditProxyLogic(box).Send(r);
}

// The event is delivered directly to the widget and handled before this returns, whether or not
// the widget has the focus.
void SendKey(QWidget *w, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent event(type, key, mods);
    QCoreApplication::sendEvent(w, &event);
}

// Press and release both carry the same modifiers, but no event for the modifier key itself is
// sent; tests that select with Shift add those around it.
void ClickKey(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    SendKey(w, QEvent::KeyPress, key, mods);
    SendKey(w, QEvent::KeyRelease, key, mods);
}

} // namespace

// A box with two short paragraphs in screen reader mode. Reports are recorded from the start so
// that tests can look for logged errors, and the caret is placed after the text is shown, since it
// needs a text to stand in.
class EditProxyTest : public RichBoxTest
{
protected:
    void SetUp() override
    {
        RichBoxTest::SetUp();
        TextWin::RecordReports();
        Services::Shell.ScreenReaderMode.Set([] { return true; });
        Show({"In the beginning God created\\par ", "the heaven and the earth.\\par "});
        box->PositionCaretToSelStart();
    }
};

TEST_F(EditProxyTest, OutsideScreenReaderModeTheLengthIsOneAndNothingElseIsAnswered)
{
    Services::Shell.ScreenReaderMode.Set([] { return false; });
    const TAnswer length = Send(*box, WM_GETTEXTLENGTH);
    EXPECT_TRUE(length.Answered);
    EXPECT_EQ(length.Result, 1);
    // With these arguments EM_SETSEL would select everything, from 0 to -1, so the selection
    // length checked below shows that an unanswered message also has no effect.
    for (int msg : {WM_GETTEXT, EM_GETSEL, EM_SETSEL, EM_LINEINDEX, EM_GETCHARFORMAT})
        EXPECT_FALSE(Send(*box, msg, 0, -1, 100).Answered) << msg;
    EXPECT_EQ(box->SelLengthVariable(), 0) << "EM_SETSEL changed nothing";
    EXPECT_FALSE(Send(*box, 999).Answered);
}

TEST_F(EditProxyTest, TheThirteenMessages)
{
    const int size = box->GetTextSize();
    // The fixed positions used below, such as 3 and 7, have to lie well inside the text.
    ASSERT_GT(size, 20);
    EXPECT_EQ(Send(*box, WM_GETTEXTLENGTH).Result, size);
    EXPECT_FALSE(Send(*box, 999).Answered) << "not one of the thirteen";

    // Select all, then read the selection back.
    Send(*box, EM_SETSEL, 0, -1);
    EXPECT_EQ(box->SelStartVariable(), 0);
    EXPECT_EQ(box->SelLengthVariable(), size);
    const TAnswer all = Send(*box, EM_GETSEL);
    EXPECT_EQ(all.Start, 0);
    EXPECT_EQ(all.End, box->GetSelLength());
    // The result packs both ends as an edit control does, the start in the low 16 bits and the end
    // above them: a selection from 3 to 7 gives 3 + 7 * 65536 = 458755.
    EXPECT_EQ(all.Result, qint64(quint32(all.Start) | quint32(all.End) << 16));

    // Reversed ends are ordered; the end is the position after the last.
    Send(*box, EM_SETSEL, 7, 3);
    // The ends 7 and 3 are swapped, and the length is 7 - 3 = 4, because the end itself isn't
    // selected.
    EXPECT_EQ(box->SelStartVariable(), 3);
    EXPECT_EQ(box->SelLengthVariable(), 4);
    // A start of -1 only drops the selection: the start stays at 3 from the step before, and the
    // end of 0 is ignored.
    Send(*box, EM_SETSEL, -1, 0);
    EXPECT_EQ(box->SelStartVariable(), 3) << "start kept";
    EXPECT_EQ(box->SelLengthVariable(), 0);

    // The text, cut to the buffer, and the selection left as it was.
    Send(*box, EM_SETSEL, 3, 7);
    const TAnswer text = Send(*box, WM_GETTEXT, 0, 0, 1000);
    EXPECT_TRUE(text.Text.startsWith("In the beginning God created\r\nthe heaven")) << text.Text.toStdString();
    EXPECT_EQ(text.Result, text.Text.size());
    // The buffer size counts the terminator, so 7 leaves room for six characters.
    EXPECT_EQ(Send(*box, WM_GETTEXT, 0, 0, 7).Text, "In the");
    EXPECT_EQ(Send(*box, WM_GETTEXT, 0, 0, 0).Result, 0);
    // Reading the text must not disturb the selection from 3 to 7 that was set before it.
    EXPECT_EQ(box->SelStartVariable(), 3);
    EXPECT_EQ(box->SelLengthVariable(), 4);

    // Lines: the second display line starts at "the".
    const int line1 = box->LineNumberToSelStart(1);
    // EM_LINEINDEX turns a line number into the position of its first character. A line of -1
    // means the one holding the selection, here the first, and a line that doesn't exist gives -1.
    EXPECT_EQ(Send(*box, EM_LINEINDEX, 1).Result, line1);
    EXPECT_EQ(Send(*box, EM_LINEINDEX, -1).Result, 0) << "the line of the selection";
    EXPECT_EQ(Send(*box, EM_LINEINDEX, 99).Result, -1);
    EXPECT_EQ(Send(*box, EM_LINEFROMCHAR, line1).Result, 1);
    EXPECT_EQ(Send(*box, EM_LINEFROMCHAR, 0).Result, 0);
    // The length is asked for by a position in the line, not by a line number. For the first line
    // it equals the start of the second.
    EXPECT_EQ(Send(*box, EM_LINELENGTH, 0).Result, line1);
    // The selection starts at 3, so what is left of the line is its length less 3 and less the
    // selected part.
    EXPECT_EQ(Send(*box, EM_LINELENGTH, -1).Result, line1 - (3 + box->GetSelLength()))
        << "the characters of the line after the selection";
    EXPECT_EQ(Send(*box, EM_LINELENGTH, size + 5).Result, 0);

    // A line into a buffer: size 1 holds only the terminator.
    const TAnswer none = Send(*box, EM_GETLINE, 1, 0, 1);
    EXPECT_EQ(none.Result, 0);
    EXPECT_TRUE(none.Text.isEmpty());
    // Four places hold three characters and the terminator. With a larger buffer the whole line
    // comes back without its line break.
    EXPECT_EQ(Send(*box, EM_GETLINE, 1, 0, 4).Text, "the");
    EXPECT_EQ(Send(*box, EM_GETLINE, 1, 0, 100).Text, "the heaven and the earth.");
    // No buffer at all is an error, -1, unlike a buffer of size 1, which gives an empty line and
    // 0.
    EXPECT_EQ(Send(*box, EM_GETLINE, 1, 0, 0).Result, -1);
    EXPECT_EQ(box->SelStartVariable(), 3);

    // Paragraph format: 0, nothing filled.
    EXPECT_EQ(Send(*box, EM_GETPARAFORMAT).Result, 0);
    EXPECT_TRUE(Send(*box, EM_GETPARAFORMAT).Answered);
}

TEST_F(EditProxyTest, PositionsFromOtherProgramsAreNeverAddresses)
{
    const int size = box->GetTextSize();
    // A number past 1,048,575 once stood for the address of the position;
    // here it is a position past the end and is clamped.
    const TAnswer far = Send(*box, EM_POSFROMCHAR, 0x200000);
    // The number sent above, 0x200000, is 2097152, far past this text, so it must give the same
    // point as the end of the text.
    const TAnswer end = Send(*box, EM_POSFROMCHAR, size);
    EXPECT_TRUE(far.Answered);
    EXPECT_EQ(far.Result, end.Result);
    const TAnswer negative = Send(*box, EM_POSFROMCHAR, -5);
    EXPECT_EQ(negative.Result, 0) << "answered nothing";
    // Reported gathers the messages logged since SetUp, so they are joined and searched for the
    // expected part.
    EXPECT_TRUE(TextWin::Services().Reported.join('\n').contains("Invalid position")) << "and logged";

    // Both ends are brought into the text: -50 becomes 0 and the end stops at the text size. A
    // start of -50 is therefore not taken as the -1 that only drops the selection.
    Send(*box, EM_SETSEL, -50, size + 50);
    EXPECT_EQ(box->SelStartVariable(), 0);
    EXPECT_EQ(box->SelLengthVariable(), size);

    // Send has no argument for a point, so this request is filled in by hand.
    TRequest outside;
    outside.Msg = EM_CHARFROMPOS;
    outside.Point = QPoint(5000, 5000);
    EXPECT_EQ(EditProxyLogic(*box).Send(outside).Result, 0) << "a point outside the box is the empty caret";
    EXPECT_TRUE(TextWin::Services().Reported.join('\n').contains("!!RichBox.EM_CHARFROMPOS: Invalid Caret "));

    // EM_LINEINDEX has no use for the second parameter; a value other than zero there is logged
    // along with the value.
    Send(*box, EM_LINEINDEX, 0, 77);
    EXPECT_TRUE(TextWin::Services().Reported.join('\n').contains(
        "!!Edit Control Error **RichBox.WndMessageEM_LINEINDEX LParam not zero: 77"));
}

TEST_F(EditProxyTest, PosFromCharAndCharFromPosMeetAndPlaceTheCaret)
{
    const int god = Find("God");
    ASSERT_GE(god, 0);
    const int position = Token(god).SelStart + 1;   // the "o"
    const TAnswer pos = Send(*box, EM_POSFROMCHAR, position);
    // The answer holds x in the low 16 bits and y above them.
    const QPoint point(int(pos.Result & 0xFFFF), int(pos.Result >> 16));
    EXPECT_EQ(point.x(), Token(god).Location.x() + Width("G"));
    // Asking for a position has a side effect: the caret moves to it, and the EM_GETSEL below then
    // starts there.
    EXPECT_EQ(box->CaretToSelStartAbsolute(box->GetRichBoxCaret()), position) << "the caret went there";
    TRequest back;
    back.Msg = EM_CHARFROMPOS;
    // Two pixels to the right puts the point inside the "o" and not on the border between it and
    // the "G".
    back.Point = point + QPoint(2, 0);
    EXPECT_EQ(EditProxyLogic(*box).Send(back).Result, position);
    EXPECT_EQ(Send(*box, EM_GETSEL).Start, position) << "the reader's selection start is the caret";

    // The caret stands at the "o" after the steps above, so finding it at the "G" afterwards shows
    // that these two messages moved it.
    Send(*box, EM_SETSEL, Token(god).SelStart, Token(god).SelStart);
    Send(*box, EM_SCROLLCARET);
    EXPECT_EQ(box->CaretToSelStartAbsolute(box->GetRichBoxCaret()), Token(god).SelStart);
}

TEST_F(EditProxyTest, CharacterFormatsOfBothSizes)
{
    Show({"plain \\b1\\i1 bold\\b0\\i0  text\\par "});
    const int bold = Find("bold");
    Send(*box, EM_SETSEL, Token(bold).SelStart, Token(bold).SelStart);
    // The size the caller gives picks the layout: the larger one is written as 116 bytes, while
    // the smaller one and an unknown size such as 40 both get 92. The values in the format are the
    // same in all three.
    for (quint32 size : {CharFormat2Size, CharFormatSize, 40u}) {
        TRequest r;
        r.Msg = EM_GETCHARFORMAT;
        // With 1 the format at the selection is asked for; with 0, as at the end of this test,
        // that of the first token.
        r.WParam = 1;
        r.FormatSize = size;
        const TAnswer a = EditProxyLogic(*box).Send(r);
        EXPECT_EQ(a.Result, qint64(CharFormatMask));
        // Bold is 1 and italic is 2, so both together make 3.
        EXPECT_EQ(a.Format.Effects, 3u) << "bold and italic";
        EXPECT_EQ(a.Format.Height, 12);
        EXPECT_EQ(a.Format.FaceName, "DejaVu Sans");
        EXPECT_EQ(a.Format.Offset, Token(bold).Location.x());
        const QByteArray bytes = CharFormatBytes(a.Format);
        EXPECT_EQ(bytes.size(), size == CharFormat2Size ? 116 : 92) << size;
        // The face name begins at byte 26 in 16-bit characters, low byte first, so "Dej" takes six
        // bytes. The length is given because the literal contains zero bytes.
        EXPECT_EQ(bytes.mid(26, 6), QByteArray("D\0e\0j\0", 6));
    }
    TRequest first;
    first.Msg = EM_GETCHARFORMAT;
    EXPECT_EQ(EditProxyLogic(*box).Send(first).Format.Effects, 0u) << "Which 0: the first token";
}

// Runs Qt's accessible text interface over a box with John 3:14 to 3:16 in screen reader mode. The
// order in SetUp matters: the factory is installed first, then the box is built, and the caret is
// placed last, once the verses are shown and the box has a size and the focus.
class KjvAccessibleTest : public KjvBoxTest
{
protected:
    void SetUp() override
    {
        // Before the box exists: Qt keeps the first interface made for an
        // object, and widgets ask for theirs as they are built.
        EditProxy::InstallAccessibleFactory();
        KjvBoxTest::SetUp();
        if (IsSkipped())
            return;
        Services::Shell.ScreenReaderMode.Set([] { return true; });
        owner->show();
        box->resize(400, 300);
        ShowVerses(John3v14, John3v16);
        box->setFocus();
        box->PositionCaretToSelStart();
    }
    // Gives the text interface of the box, or null after recording a failure that says which part
    // is missing. Tests still assert on the result, because ADD_FAILURE doesn't stop them.
    QAccessibleTextInterface *Text()
    {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box);
        if (!a)
            ADD_FAILURE() << "no accessible interface";
        else if (!a->textInterface())
            ADD_FAILURE() << "no text interface: " << typeid(*a).name();
        return a ? a->textInterface() : nullptr;
    }
};

TEST_F(KjvAccessibleTest, TheTextCursorSelectionAndCharacterPlaces)
{
    QAccessibleTextInterface *text = Text();
    ASSERT_NE(text, nullptr);

    // The text is what a copy of everything gives.
    box->SetSelStartVariable(0);
    box->SetSelLengthVariable(box->GetTextSize());
    // A copy of the full selection serves as the reference text. The selection is cleared again so
    // that the cursor checks below start without one.
    const QString all = box->GetSelText();
    box->SetSelLengthVariable(0);
    EXPECT_EQ(text->text(0, text->characterCount()), all);
    EXPECT_TRUE(all.contains("For God so loved the world")) << all.toStdString();

    // The cursor follows Right, the selection Shift+Right.
    text->setCursorPosition(4);
    EXPECT_EQ(text->cursorPosition(), 4);
    ClickKey(box, Qt::Key_Right);
    EXPECT_EQ(text->cursorPosition(), 5);
    EXPECT_EQ(text->selectionCount(), 0);
    // Shift is pressed as a key of its own before the arrows and let go after them, as on a
    // keyboard.
    SendKey(box, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    ClickKey(box, Qt::Key_Right, Qt::ShiftModifier);
    ClickKey(box, Qt::Key_Right, Qt::ShiftModifier);
    SendKey(box, QEvent::KeyRelease, Qt::Key_Shift);
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    // The box selects whole words from the cursor's.
    EXPECT_LE(start, 5);
    // The selection grows by whole words, so the test only asks that it takes in position 5, not
    // that it is exactly two characters long.
    EXPECT_GT(end, 5);
    EXPECT_TRUE(text->text(start, end).startsWith(box->GetSelText())) << "up to the blanks a copy trims";
    EXPECT_FALSE(box->GetSelText().isEmpty());

    // Each character's rectangle centre gives its offset back, and asking
    // for rectangles leaves the caret where it is.
    const int caret = text->cursorPosition();
    const int god = int(all.indexOf("For God"));
    // Twelve characters from the start of "For God" cover letters as well as the blanks between
    // words, so blanks need a rectangle with an area too.
    for (int i = god; i < god + 12; ++i) {
        const QRect r = text->characterRect(i);
        ASSERT_FALSE(r.isEmpty()) << i;
        EXPECT_EQ(text->offsetAtPoint(r.center()), i) << i << " " << all.mid(i, 1).toStdString();
    }
    EXPECT_EQ(text->cursorPosition(), caret);

    // Setting the selection moves the box's selection.
    text->setSelection(0, god, god + 3);
    EXPECT_EQ(box->GetSelText(), "For");
    int s = 0, e = 0;
    // Offset 5 from "For God" is the "o" of "God" (F is 0, the blank 3, G 4), so the word around
    // it is "God" without its blanks.
    EXPECT_EQ(text->textAtOffset(god + 5, QAccessible::WordBoundary, &s, &e), "God");

    // Fonts of the character's token.
    const QString attributes = text->attributes(god, &s, &e);
    EXPECT_TRUE(attributes.contains("font-size:")) << attributes.toStdString();
    // The range that comes back for the attributes must contain the character asked about.
    EXPECT_LE(s, god);
    EXPECT_GT(e, god);
}

// What a screen reader hears of the box: its caret and selection events.
struct TCaretEvents {
    // Cursor is the caret's offset in both kinds of event. Start and End are filled for a
    // selection event and are -1 for a caret event.
    struct TEvent {
        QAccessible::Event Type;
        int Cursor, Start, End;
    };
    // The list is static because Handler is installed as a plain function and has no object to
    // store events in. It lasts across tests, so During clears it before each use.
    static QVector<TEvent> &Heard()
    {
        static QVector<TEvent> heard;
        return heard;
    }
    static void Handler(QAccessibleEvent *event)
    {
        // The event type decides which class the event is cast to. Other types are dropped, so
        // focus or text changes don't upset the counts.
        if (event->type() == QAccessible::TextSelectionChanged) {
            auto *e = static_cast<QAccessibleTextSelectionEvent *>(event);
            Heard().append({event->type(), e->cursorPosition(), e->selectionStart(), e->selectionEnd()});
        } else if (event->type() == QAccessible::TextCaretMoved) {
            Heard().append({event->type(), static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition(), -1, -1});
        }
    }
    // The events raised by Move, once control returned to the event loop.
    template <typename F> static QVector<TEvent> During(F Move)
    {
        // Events still waiting from earlier steps are let out first and then cleared, so the
        // result holds only what Move caused. The second pass is needed because the box raises its
        // events after control returns to the event loop.
        QCoreApplication::processEvents();
        Heard().clear();
        Move();
        QCoreApplication::processEvents();
        return Heard();
    }
};

// Puts a recorder in the place of the function that passes events on to the system, and a switch
// in the place of Qt's own check for a listening reader. This happens after the base SetUp, so
// building the box and showing the verses isn't recorded.
class KjvCaretEventTest : public KjvAccessibleTest
{
protected:
    void SetUp() override
    {
        KjvAccessibleTest::SetUp();
        if (IsSkipped())
            return;
        EditProxy::RaiseEvent = &TCaretEvents::Handler;
        EditProxy::AccessibilityActive = [] { return Listening; };
        Listening = true;
    }
    void TearDown() override
    {
        // Both hooks are global and would act on later tests, so Qt's own functions are put back,
        // also when SetUp stopped early.
        EditProxy::RaiseEvent = &QAccessible::updateAccessibility;
        EditProxy::AccessibilityActive = &QAccessible::isActive;
        KjvAccessibleTest::TearDown();
    }
    // Static, so that the lambda in SetUp can read it without a capture.
    static inline bool Listening = false;
};

TEST_F(KjvCaretEventTest, CaretAndSelectionMovesRaiseEventsWithTheirOffsets)
{
    QAccessibleTextInterface *text = Text();
    ASSERT_NE(text, nullptr);
    using E = TCaretEvents;

    // A caret placed by a reader, then moved by a key: one cursor event each,
    // at the offset the interface reports.
    QVector<E::TEvent> heard = E::During([&] { text->setCursorPosition(4); });
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard.last().Type, QAccessible::TextCaretMoved);
    EXPECT_EQ(heard.last().Cursor, 4);
    heard = E::During([&] { ClickKey(box, Qt::Key_Right); });
    // Exactly one event: a key press must not be reported twice, for instance once for the press
    // and once for the release.
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].Type, QAccessible::TextCaretMoved);
    EXPECT_EQ(heard[0].Cursor, 5);
    EXPECT_EQ(text->cursorPosition(), 5);

    // Shift+Right selects: a selection event with the selection's offsets.
    heard = E::During([&] {
        SendKey(box, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        ClickKey(box, Qt::Key_Right, Qt::ShiftModifier);
        SendKey(box, QEvent::KeyRelease, Qt::Key_Shift);
    });
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    // Caret events may come along with the selection event, so the first one of the right type is
    // searched for rather than taken by position.
    const auto selected = std::find_if(heard.cbegin(), heard.cend(), [](const E::TEvent &e) {
        return e.Type == QAccessible::TextSelectionChanged;
    });
    ASSERT_NE(selected, heard.cend());
    // The event and the interface must give the same offsets, since a reader may use either of
    // them.
    EXPECT_EQ(selected->Start, start);
    EXPECT_EQ(selected->End, end);
    EXPECT_LT(start, end);

    // A selection set by a reader, then cleared: the clear is reported at the caret.
    heard = E::During([&] { text->setSelection(0, 10, 14); });
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard[0].Type, QAccessible::TextSelectionChanged);
    EXPECT_EQ(heard[0].Start, 10);
    EXPECT_EQ(heard[0].End, 14);
    heard = E::During([&] { text->removeSelection(0); });
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard[0].Type, QAccessible::TextSelectionChanged);
    // A cleared selection is still reported as a selection change, with both ends at the same
    // offset.
    EXPECT_EQ(heard[0].Start, heard[0].End);

    // Nothing moved, nothing heard.
    EXPECT_TRUE(E::During([] {}).isEmpty());
}

TEST_F(KjvCaretEventTest, NothingIsRaisedWhileAccessibilityIsOffOrOutsideScreenReaderMode)
{
    QAccessibleTextInterface *text = Text();
    ASSERT_NE(text, nullptr);
    // The two conditions are tested one at a time. Here accessibility is on and only the mode is
    // off; below, the mode is on again and only Listening is off.
    Services::Shell.ScreenReaderMode.Set([] { return false; });
    EXPECT_TRUE(TCaretEvents::During([&] { ClickKey(box, Qt::Key_Right); }).isEmpty());
    Services::Shell.ScreenReaderMode.Set([] { return true; });
    Listening = false;
    EXPECT_TRUE(TCaretEvents::During([&] { ClickKey(box, Qt::Key_Right); }).isEmpty());
}

TEST_F(KjvAccessibleTest, OutsideScreenReaderModeTheTextHasLengthOne)
{
    Services::Shell.ScreenReaderMode.Set([] { return false; });
    QAccessibleTextInterface *text = Text();
    ASSERT_NE(text, nullptr);
    // Outside the mode the interface agrees with the WM_GETTEXTLENGTH answer, which is 1 as well.
    EXPECT_EQ(text->characterCount(), 1);
    EXPECT_EQ(text->selectionCount(), 0);
}

// The program's own installation: the text box's screen-reader switch reads
// the configuration's hook (User.Ini "ScreenReader=1"), so a reader hears
// John 3:16 itself, not one blank, and nothing is set by hand.
class KjvInstalledReaderTest : public KjvAccessibleTest
{
protected:
    void SetUp() override
    {
        KjvAccessibleTest::SetUp();
        if (IsSkipped())
            return;
        // Called after the base has built the box, so the test runs with the services the program
        // itself installs.
        TextWin::InstallServices();
    }
    void TearDown() override
    {
        // The hook is put back before the base fixture takes the box down.
        Services::Shell.ScreenReaderMode.Reset();
        KjvAccessibleTest::TearDown();
    }
    // Reads the whole text the way a reader would, asking for the length first. An empty string
    // means there was no interface, which Text has already recorded as a failure.
    QString AccessibleText()
    {
        QAccessibleTextInterface *text = Text();
        return text ? text->text(0, text->characterCount()) : QString();
    }
};

TEST_F(KjvInstalledReaderTest, ScreenReaderModeFromTheConfigurationGivesTheVerseToTheReader)
{
    // Set after InstallServices has run, so the switch has to ask the hook at the time of use and
    // not keep an earlier answer.
    Services::Shell.ScreenReaderMode.Set([] { return true; });
    ShowVerses(John3v16, John3v16);
    box->SetSelStartVariable(0);
    box->SetSelLengthVariable(box->GetTextSize());
    // As in the cursor test, a copy of everything is the reference, here for a single verse.
    const QString shown = box->GetSelText();
    box->SetSelLengthVariable(0);
    ASSERT_TRUE(shown.contains("For God so loved the world")) << shown.toStdString();
    EXPECT_EQ(AccessibleText(), shown);

    // The configuration turned off: the box answers as before, one blank.
    Services::Shell.ScreenReaderMode.Set([] { return false; });
    // The same box answers differently as soon as the hook does, without being rebuilt. The one
    // blank matches the length of 1 given outside the mode.
    EXPECT_EQ(AccessibleText(), " ");
}

} // namespace EditProxyTestUnit
