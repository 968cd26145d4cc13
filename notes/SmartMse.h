#pragma once
// Smart mouse move: select a stretch with the mouse, then click where it
// should go. The stretch is widened to whole markup elements (a word with its
// italics code, a footnote, a Strong's number code), moved, and the blanks
// at the old and the new place are put right. Works on a text-and-selection
// interface; the editor and the translation workbench adapt their memos.
#include "core/Services.h"
#include "notes/NotesHooks.h"

#include <QString>

namespace SmartMse {

// What the routines need of a memo. Offsets are 0-based into Text(), whose
// line breaks are single "\n" characters.
class TSmartText {
public:
    virtual ~TSmartText() = default;
    virtual QString Text() const = 0;
    virtual int SelStart() const = 0;
    virtual int SelLength() const = 0;
    virtual void SetSelection(int Start, int Length) = 0;
    virtual void SetText(const QString &Text) = 0;
};

// Mouse buttons and shift states as the memos report them (Qt's values).
enum : int { LeftButton = 0x1, RightButton = 0x2, MiddleButton = 0x4 };
enum : int { ShiftKey = 0x02000000, CtrlKey = 0x04000000 };

// Module state: the recorded stretch and the mouse position (-1 = none).
int MoveStart();
int MoveEnd();
void SetMousePosition(int Position);

// A press: with a stretch pending, moves it to the mouse position (true when
// moved); else records the move start. Shift cancels.
bool SmartMouseDown(TSmartText &Memo, int Button, bool Analytical, int Shift);
// A release: the selection becomes the pending stretch (true when recorded).
bool SmartMouseUp(TSmartText &Memo, int Button, const QString &ModuleAbbreviation, bool Analytical, int Shift);
// A key press cancels a pending move (not while Ctrl is held); true when one was pending.
bool SmartKeyDown(int Shift);
void SmartMouseClear();
void SmartMouseClear(int Shift);

// Moves the recorded stretch of S to PastePos; false when nothing moved.
bool MousePasteText(QString &S, int PastePos, bool Analytical);

// The element boundaries (0-based; Start inclusive, End exclusive). In the
// analytical module "%" and "■" inside a word, and blanks inside its
// italics and small-text stretches, belong to the word.
int FindStartForSmartMove(const QString &S, int Pos, bool Analytical = false);
int FindEndForSmartMove(const QString &S, int Pos);
int FindPasteForSmartMove(const QString &S, int Pos, bool Analytical = false);
bool IsInFootnote(const QString &S, int Pos);
bool IsInItalics(const QString &S, int Pos);
bool IsInSmallText(const QString &S, int Pos);
bool IsInStrongsNumber(const QString &S, int Pos);

// One click on a Strong's number of the Strong's note set: the length to
// select from Pos (the caret, moved back one when it stands just after the
// number). The number and a verb-parsing code after it are selected
// together; otherwise 1, or 0 when the click is on no number or the second
// number is "0".
int StrongsNumbersSelLength(const QString &Text, int &Pos, bool Greek);

} // namespace SmartMse
