#pragma once
// The painter behind one sub-tab of the main window: it knows the module, the
// window kind and the item shown, owns the text box, and on each paint
// decides whether the text must be produced again (another verse, a new size,
// a changed view option) before the text box draws the page. A link opens a
// new painter over the current one on the same sub-tab; closing it hands the
// sub-tab back.
#include "lite/data/db/DBVersionText.h"
#include "lite/ui/text/TextBox.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TDataBase;
class TPaint;
class TTextBoxEx;

// A sub-tab of the main window as the painters see it: its tag is the painter
// that shows it.
struct TTabItem {
    TPaint *Tag = nullptr;
};

namespace Paint {

constexpr int NothingShown = -2147483647;

// What the painters ask of the main window. Unset hooks do nothing.
struct THooks {
    // The drawing target of a window kind (a new record each call).
    std::function<TWindow(TWindowId id)> WindowInfo;
    // Repaint the current painter.
    std::function<void(TPaint &paint)> CanvasRefresh;
    std::function<bool(const QString &caption)> SetCaption;
    // True once the main window is open (a search waits for it).
    std::function<bool()> IsFormOpen;
};
THooks &Hooks();

// The open database of a module: the text box's hook when set, else the catalogue's.
TDataBase *Database(const QString &moduleAbr);
// The default version's database (captions and verse arithmetic of notes).
TDataBase *DefaultVersion();

void Initialize();
void Finalize();
int PainterCount();

// The page of a window while no module of its kind is installed: what to
// install for it, and where in Valdrune's device copy.
QString WhatToInstall(TWindowId id);

} // namespace Paint

class TPaint : public TTextBoxOwner {
public:
    using TCanvasPaint = bool (TPaint::*)();

    // A painter for a new sub-tab; the tab item's tag becomes this painter.
    TPaint(const QString &moduleAbr, DBVersionText::TNoteType noteType, TWindowId id, TTabItem *tabItem);
    // A painter opened over Previous by a link: same module, kind and sub-tab.
    explicit TPaint(TPaint *previous);
    ~TPaint() override;
    TPaint(const TPaint &) = delete;
    TPaint &operator=(const TPaint &) = delete;

    bool Canvas_Paint();
    bool Canvas_KeyDown(int key, Qt::KeyboardModifiers shift) override;
    void Canvas_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void Canvas_MouseMove(Qt::KeyboardModifiers shift, float x, float y);
    void Canvas_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void Refresh() override;
    bool HypertextString(QString &s) const;
    bool HypertextWord(QString &s) const;
    int GetLineCtlIndex() const;
    void SetLineCtlIndex(int index);
    bool IsScrollBar() const;
    float ScrollBarInitialValue() const;
    float ScrollBarSliderSize(float trackLength) const;
    bool ScrollBarPosition(float percent);
    bool ScrollBarFinalPosition(float percent);
    void Flush();
    bool IsCanvas_Resized(TWindowId id);
    void SetMenuAttributes();
    bool TestAttributes(TDataBase *database) const;
    int SetLineCtlIndexForButtonVerseAdjustment(int index, int count);
    void Push(int n);
    bool Pop();
    // The caption step of a verse-list window over List (element 0 the count).
    void VerseListCaption(const QList<int> &list, bool withOriginal = true);
    // The text box in use (the passage box for Bible passages).
    TTextBox *Box() const;

    int aPaintId = 0;
    TCanvasPaint CanvasPaint = nullptr;
    bool FMPaintInProgressFlg = false;
    TWindowId Id = wiUndefined;
    bool ItemIsIndex = false;
    int ModuleIndex = -1;
    QList<int> NoteNmbr;
    DBVersionText::TNoteType NoteType = DBVersionText::ntUndefined;
    TPaint *PreviousPaintClass = nullptr;
    bool SyncFlg = false;
    TTabItem *TabItem = nullptr;
    bool ViewFootNotes = false, ViewStrongsNumbers = false, ViewAlternateReadings = false;
    int ButtonVerseIncrement = 0;
    QString ChapterText;
    QString CrossReferences;
    int CurrentNoteNmbr = Paint::NothingShown;
    QString CurrentSearchText = QStringLiteral("-1");
    int CurrentXrefNoteNmbr = Paint::NothingShown;
    QString HypertextModuleAbr;
    QList<int> HyperTextVerses, SearchVerses, XrefVerses;
    QString ModuleAbr;
    QString OriginalCaption;
    TTextBox *TextBox = nullptr;     // owned
    TTextBoxEx *TextBoxEx = nullptr; // the same object as TextBox for passages
    TWindow Window;
    int _VerseLoadLow = -1;
    // How many times this painter produced new text (each painter routine that answered true).
    int ProducedCount = 0;

private:
    void Construct(const QString &moduleAbr, DBVersionText::TNoteType noteType, TWindowId id, TTabItem *tabItem);
    bool Canvas_PaintPassage();
    bool Canvas_PaintCommentary();
    bool Canvas_PaintBook();
    bool Canvas_PaintLexicon();
    bool Canvas_PaintHypertextXrefs();
    bool Canvas_PaintXrefs();
    bool Canvas_PaintSearch();
    // An empty page in the text box.
    void ClearWindow();
    bool Canvas_PaintNothing();

    std::unique_ptr<TTextBox> plainBox_;
    std::unique_ptr<TTextBoxEx> passageBox_;
};
