/*
 * Runs the plain-text editor window, which holds either one note of a module or a text file.
 * FormInit fills the workspace StdWS, loads the text into WorkLines, works out a selection on the
 * unwrapped text, then splits long lines with soft-break markers and hands the result to MwpBox.
 * Keys, clicks and posted messages arrive through eventFilter and event, while window timers
 * refresh the caption, the save state and the automatic save. Closing goes through PopSaveExit,
 * which can refuse and leave the editor open; otherwise it takes the editor off the shared
 * OpenEditors list, picks a new Current and tells whoever opened it.
 */
#include "notes/ui/BasicEd.h"

#include "core/HookGroup.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "core/IOLibSignal.h"
#include "notes/BasicEdAutoEdit.h"
#include "notes/BasicEdHooks.h"
#include "notes/Editrtns.h"
#include "notes/EditrtnsReplace.h"
#include "notes/SmartMse.h"
#include "notes/ui/BasicEdAnalytical.h"
#include "notes/ui/BasicEdState.h"
#include "notes/ui/MbCntrlMemo.h"
#include "platform/Dialogs.h"
#include "notes/ui/BasicEdFindPanels.h"
#include "engine/DLLNotes.h"
#include "platform/FileNameResolver.h"
#include "platform/StringList.h"
#include "search/ui/Dctnry.h"
#include "shell/ShellCommands.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"
#include "platform/Messages.h"
#include "textwin/WindowTimer.h"
#include "textwin/ui/MdiCTL.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QIcon>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <functional>

namespace BasicEd {

// The table is a local static, built at the first call, so code that runs during static
// initialisation can reach it whatever the order of the source files.
TEditorCommandHooks &CommandHooks()
{
    static TEditorCommandHooks hooks;
    return hooks;
}
const Services::THookGroup CommandHooksGroup([] { CommandHooks(); });

namespace {

// The edit control: text dropped or pasted in cannot bring the soft-break
// marker with it.
class TMwpBox : public QPlainTextEdit {
public:
    // Report gets the number of markers replaced, and is called when that number is above zero.
    TMwpBox(QWidget *Parent, std::function<void(int)> Report) : QPlainTextEdit(Parent), report_(std::move(Report)) {}

protected:
    // Text goes in as plain text with each reserved marker exchanged first, since a marker from
    // outside would later be taken for a soft break of the editor's own. Data that offers no text
    // is left to the base class.
    void insertFromMimeData(const QMimeData *Source) override
    {
        if (!Source->hasText())
            return QPlainTextEdit::insertFromMimeData(Source);
        int count = 0;
        const QString text = ReplaceSoftBreakMarkers(Source->text(), &count);
        if (count > 0)
            report_(count);
        // Inserting through the cursor replaces the current selection, as an ordinary paste does.
        textCursor().insertText(text);
        ensureCursorVisible();
    }
    // What is copied or dragged out is the text as written: a line the
    // editor shows wrapped goes out whole, without the continuation mark.
    QMimeData *createMimeDataFromSelection() const override
    {
        // The base class hands over an object that this method now owns, so it must be either
        // returned or deleted. Without a marker in the text it is returned as it stands.
        QMimeData *data = QPlainTextEdit::createMimeDataFromSelection();
        if (!data || !data->hasText() || !data->text().contains(QChar(SoftBreakMarker)))
            return data;
        QStringList lines = data->text().split(QLatin1Char('\n'));
        // The lines have been copied out by now. A fresh object carrying just plain text takes the
        // place of the old one, whose richer formats would still hold the markers.
        delete data;
        LineJoin(lines);
        auto *plain = new QMimeData;
        plain->setText(lines.join(QLatin1Char('\n')));
        return plain;
    }

private:
    std::function<void(int)> report_;
};

// The marker that opens a continuation line is kept out of sight: only its
// "© " shows.
class TSoftBreakHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    // This alters how the marker is drawn and nothing else: the character stays in the document,
    // so offsets into the text still count it. One-point transparent type leaves it next to no
    // width.
    void highlightBlock(const QString &Text) override
    {
        QTextCharFormat hidden;
        hidden.setForeground(Qt::transparent);
        hidden.setFontPointSize(1);
        for (qsizetype at = Text.indexOf(QChar(SoftBreakMarker)); at >= 0;
             at = Text.indexOf(QChar(SoftBreakMarker), at + 1))
            setFormat(int(at), 1, hidden);
    }
};

// Each tool-bar button: the desktop theme's icon for its action where the
// theme has one, else a caption that tells it apart from every other button;
// its name for screen readers (and its tool tip where the hints give none).
struct TToolButtonLook {
    // Null where no theme icon is to be looked for; the button then shows its caption.
    const char *Theme;
    const char16_t *Caption;
    const char *Name;
};
// The row number is the button's index: CreateToolBar pairs row i with names[i] and
// ToolButtons[i]. A button added or moved here has to be added or moved in that list and in the tb
// constants as well.
const TToolButtonLook ToolButtonLooks[ToolButtonCount] = {
    {"document-save", u"S", "Save"},
    {"format-text-bold", u"B", "Bold"},
    {"format-text-italic", u" I ", "Italics"},
    {"format-text-underline", u"U", "Underline"},
    {"format-font-size-more", u"A+", "Larger font"},
    {"format-font-size-less", u"A\u2212", "Smaller font"},
    {"edit-find", u"F", "Find"},
    {"edit-find-replace", u"R", "Replace"},
    {"edit-cut", u"X", "Cut"},
    {"edit-copy", u"C", "Copy"},
    {"edit-paste", u"V", "Paste"},
    {nullptr, u"\u03B1", "Greek"},
    {nullptr, u"\u05D0", "Hebrew"},
    {nullptr, u"L", "Latin"},
    {"edit-undo", u"Z", "Undo to the last checkpoint"},
    {nullptr, u"U+", "Unicode character"},
    {nullptr, u"K", "Back up the note set"},
};

} // namespace

// ---------------------------------------------------------------- the form

TBasicEditor::TBasicEditor(QWidget *Owner) : QWidget(nullptr)
{
    // Inside an MDI area the editor sits in a sub-window, which has to delete itself on closing
    // too, or an empty frame would be left behind.
    if (QMdiArea *area = MdiCTL::MdiArea()) {
        QMdiSubWindow *frame = area->addSubWindow(this);
        frame->setAttribute(Qt::WA_DeleteOnClose);
    } else if (Owner) {
        // A window of its own over the main window; as for text windows, a
        // dialog-type window keeps its owner for the window manager.
        setParent(Owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                             Qt::WindowCloseButtonHint);
    }
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("BasicEditor"));
    FormCreate();
}

// The list entry is normally gone after PopSaveExit; removing it again covers an editor destroyed
// by another route, which would leave a dangling pointer in the list. StdWS.Lines points into this
// object and is cleared with it.
TBasicEditor::~TBasicEditor()
{
    OpenEditors().removeAll(this);
    StdWS.Lines = nullptr;
}

// Gives the widget to raise, restore or close: the MDI sub-window when there is one, else the
// editor itself.
QWidget *TBasicEditor::Frame()
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return frame;
    return this;
}

// Builds the controls, then the timers, then the workspace. The order counts: the hints need the
// tool buttons, and the font-size button shows the size that MemoInit has given the box.
void TBasicEditor::FormCreate()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreateToolBar();
    layout->addWidget(ToolBar);
    MwpBox = new TMwpBox(this, [](int Count) {
        IOLib::SignalContinueWarning(QStringLiteral("TBasicEditor.TBPasteClick: %1 reserved character(s) U+FDEF in the "
                                                    "pasted text replaced by U+FFFD")
                                         .arg(Count));
    });
    MwpBox->setObjectName(QStringLiteral("MwpBox"));
    new TSoftBreakHighlighter(MwpBox->document());
    MwpBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    MwpBox->setTabChangesFocus(false);
    MwpBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MwpBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Both the box and its viewport are watched, because keys go to the box while the mouse moves
    // over the viewport.
    MwpBox->installEventFilter(this);
    MwpBox->viewport()->installEventFilter(this);
    MwpBox->viewport()->setMouseTracking(true);
    layout->addWidget(MwpBox, 1);
    CreatePopupMenu();

    // Periods are in milliseconds. Just the save-status and automatic-save timers start here; the
    // others wait until something sets them going.
    UpdateFormCaption = std::make_unique<TWindowTimer>(2000, [this] { UpdateFormCaptionTimer(); });
    UpdateSaveRequiredStatus = std::make_unique<TWindowTimer>(2000, [this] { UpdateSaveRequiredStatusTimer(); });
    AutoSaveTimer = std::make_unique<TWindowTimer>(60000, [this] { AutoSaveTimerTimer(); });
    BringToFrontTimer = std::make_unique<TWindowTimer>(1000, [this] { BringToFrontTimerTimer(); });
    KeyDownTimer = std::make_unique<TWindowTimer>(1000, [this] { KeyDownTimerTimer(); });
    SmartMouseMoveTimer = std::make_unique<TWindowTimer>(250, [this] { SmartMouseMoveTimerTimer(); });
    UpdateSaveRequiredStatus->Start();
    AutoSaveTimer->Start();

    StdWS = TWorkSpace();
    // The workspace shares WorkLines and does not copy it, so a change to either is a change to
    // both. The fields set to -1 below mean that nothing is chosen yet.
    StdWS.Lines = &WorkLines;
    StdWS.NotePtr = -1;
    StdWS.NoteNmbr = -1;
    StdWS.CopySelStart = -1;
    StdWS.CopySelLength = -1;
    StdWS.ScrollBarPosition = -1;
    StdWS.TabIndex = -1;
    StdWS.AssociatedBibleVersion = KyvTypes::CurrentBibleVersion;
    StdWS.VersionId = KyvTypes::CurrentBibleVersion;

    const QStringList hints = Msgs::FormMessageLines(Msgs::HintBasicEditor);
    for (int i = 0; i < ToolButtonCount && i < 16; ++i)
        ToolButtons[i]->setToolTip(Msgs::FormMessageLine(hints, i + 2, ToolButtons[i]->toolTip()));
    CmdHelp->setToolTip(Msgs::FormMessageLine(hints, 18, QString()));
    MwpBoxHint = Msgs::FormMessageLine(hints, 19, QStringLiteral("Text of the note"));
    MwpBox->setPlaceholderText(MwpBoxHint);
    CmdEditorNext->setToolTip(Msgs::FormMessageLine(hints, 20, QString()));
    // An unset font name falls back to a fixed-width face, and a stored size below 8 points is
    // raised to 8.
    MbCntrl::MemoInit(MwpBox, QFont(KyvTypes::Opt.EditorFontName.isEmpty() ? QStringLiteral("DejaVu Sans Mono")
                                                                            : KyvTypes::Opt.EditorFontName,
                                    std::max(KyvTypes::Opt.GetEditorFontSize(), 8)));
    CmdEditorFontSize->setText(QString::number(MwpBox->font().pointSize()));
    UnicodeCharactersInitial();
    SetCursorShape();
    resize(760, 520);
}

void TBasicEditor::CreateToolBar()
{
    ToolBar = new QWidget(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setAutoFillBackground(true);
    QPalette palette = ToolBar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    ToolBar->setPalette(palette);
    auto *row = new QHBoxLayout(ToolBar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    // Object names in index order, in step with ToolButtonLooks.
    static const char *const names[ToolButtonCount] = {
        "TBSave", "TBBold", "TBItalics", "TBUnderline", "TBLargeFont", "TBSmallFont", "TBFind", "TBReplace", "TBCut",
        "TBCopy", "TBPaste", "TBGreek", "TBHebrew", "TBLatin", "TBCheckpointUndo", "TBUnicode", "TBBackup"};
    for (int i = 0; i < ToolButtonCount; ++i) {
        auto *button = new QToolButton(ToolBar);
        button->setObjectName(QLatin1String(names[i]));
        const TToolButtonLook &look = ToolButtonLooks[i];
        button->setText(QString::fromUtf16(look.Caption));
        // The caption stays set even when an icon is shown, so only the button style decides which
        // of the two is seen.
        if (look.Theme && QIcon::hasThemeIcon(QLatin1String(look.Theme))) {
            button->setIcon(QIcon::fromTheme(QLatin1String(look.Theme)));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        button->setAccessibleName(QLatin1String(look.Name));
        button->setToolTip(QLatin1String(look.Name));
        button->setAutoRaise(true);
        button->setMinimumWidth(28);
        ToolButtons[i] = button;
        row->addWidget(button);
        // The checkpoint number stands directly to the right of its undo button, hence its
        // creation in the middle of the loop.
        if (i == tbCheckpointUndo) {
            TBCheckpointNumber = new QLabel(QStringLiteral("0"), ToolBar);
            TBCheckpointNumber->setObjectName(QStringLiteral("TBCheckpointNumber"));
            QFont bold = TBCheckpointNumber->font();
            bold.setBold(true);
            TBCheckpointNumber->setFont(bold);
            row->addWidget(TBCheckpointNumber);
        }
    }
    QFont font = ToolButtons[tbBold]->font();
    font.setBold(true);
    ToolButtons[tbBold]->setFont(font);
    font = ToolButtons[tbItalics]->font();
    font.setItalic(true);
    ToolButtons[tbItalics]->setFont(font);
    font = ToolButtons[tbUnderline]->font();
    font.setUnderline(true);
    ToolButtons[tbUnderline]->setFont(font);
    connect(ToolButtons[tbFind], &QToolButton::clicked, this,
            [this] { BasicEd::TBFindClick(this); });
    connect(ToolButtons[tbSave], &QToolButton::clicked, this, [this] { TBSaveClick(ToolButtons[tbSave]); });
    connect(ToolButtons[tbCheckpointUndo], &QToolButton::clicked, this,
            [this] { TBCheckpointUndoClick(ToolButtons[tbCheckpointUndo]); });
    connect(ToolButtons[tbCut], &QToolButton::clicked, this, [this] { TBCutClick(); });
    connect(ToolButtons[tbCopy], &QToolButton::clicked, this, [this] { TBCopyClick(); });
    connect(ToolButtons[tbPaste], &QToolButton::clicked, this, [this] { TBPasteClick(); });
    connect(ToolButtons[tbBold], &QToolButton::clicked, this, [this] { TBBoldClick(); });
    connect(ToolButtons[tbItalics], &QToolButton::clicked, this, [this] { TBItalicsClick(); });
    connect(ToolButtons[tbUnderline], &QToolButton::clicked, this, [this] { TBUnderlineClick(); });
    connect(ToolButtons[tbLargeFont], &QToolButton::clicked, this, [this] { TBLargeFontClick(); });
    connect(ToolButtons[tbSmallFont], &QToolButton::clicked, this, [this] { TBSmallFontClick(); });
    connect(ToolButtons[tbGreek], &QToolButton::clicked, this, [this] { TBGreekClick(); });
    connect(ToolButtons[tbHebrew], &QToolButton::clicked, this, [this] { TBHebrewClick(); });
    connect(ToolButtons[tbLatin], &QToolButton::clicked, this, [this] { TBLatinClick(); });
    connect(ToolButtons[tbUnicode], &QToolButton::clicked, this, [this] { TBUnicodeClick(); });
    // The backup command is reached through the hook table, looked up at the click and not now, so
    // a handler installed after this window was built is still the one called.
    connect(ToolButtons[tbBackup], &QToolButton::clicked, this,
            [this] { CommandHooks().TBBackupClick(static_cast<QObject *>(this)); });
    // With Shift held, the Replace button changes the case of the highlighted text instead.
    connect(ToolButtons[tbReplace], &QToolButton::clicked, this, [this] {
        if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
            ChangeHightlightedTextCase();
        else
            BasicEd::TBReplaceClick(this);
    });
    row->addStretch(1);
    // Adds a small button at the end of the row. It is used after the stretch, which pushes these
    // buttons to the right-hand edge.
    const auto square = [this, row](const char *name, const QString &text) {
        auto *button = new QToolButton(ToolBar);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setAutoRaise(true);
        row->addWidget(button);
        return button;
    };
    CmdEditorNext = square("CmdEditorNext", QStringLiteral(">"));
    CmdEditorNext->setVisible(false);
    CmdFloatWindow = square("CmdFloatWindow", QStringLiteral("\u25F3"));
    CmdFloatWindow->setToolTip(QStringLiteral("Floating window look-ups"));
    // Clicking this button leaves the keyboard focus, and with it the caret, in the text.
    CmdFloatWindow->setFocusPolicy(Qt::NoFocus);
    CmdFontPlus = square("CmdFontPlus", QStringLiteral("+"));
    CmdFontMinus = square("CmdFontMinus", QStringLiteral("-"));
    CmdEditorFontSize = square("CmdEditorFontSize", QString());
    CmdHelp = square("CmdHelp", QStringLiteral("?"));
    connect(CmdEditorNext, &QToolButton::clicked, this, [this] { CmdEditorNextClick(this); });
    // Plus goes up by 2 and minus down by 1, so every size can be reached: from 12, one plus gives
    // 14 and one minus then gives 13.
    connect(CmdFontPlus, &QToolButton::clicked, this, [this] { ChangeFontSize(2); });
    connect(CmdFontMinus, &QToolButton::clicked, this, [this] { ChangeFontSize(-1); });
    connect(CmdHelp, &QToolButton::clicked, this, [] { Msgs::TB_Help(11); });
}

// The size is a shared option: it is stored and given to every open editor, while the saved and
// restored position is that of this editor's box alone. Sizes stop at 8, so a minus at 8 changes
// nothing.
void TBasicEditor::ChangeFontSize(int Delta)
{
    MbCntrl::TMemoTextPosition position;
    MbCntrl::MemoSavePosition(QStringLiteral("BasicEd.ChangeFontSize"), MwpBox, position);
    const int size = std::max(MwpBox->font().pointSize() + Delta, 8);
    KyvTypes::Opt.SetEditorFontSize(size);
    for (TBasicEditor *editor : OpenEditors()) {
        QFont font = editor->MwpBox->font();
        font.setPointSize(size);
        editor->MwpBox->setFont(font);
        editor->CmdEditorFontSize->setText(QString::number(size));
    }
    MbCntrl::MemoRestorePosition(QStringLiteral("BasicEd.ChangeFontSize"), MwpBox, position, true);
    UpdateCaption();
}

// The selected text is subtracted because the insertion replaces it. With 1000 characters held, 10
// selected and 15 coming in, 1005 is compared with the limit; reaching the limit exactly is still
// allowed.
bool TBasicEditor::InsertWouldExceedLimit(int Adding) const
{
    return MwpBox->toPlainText().size() - MwpBox->textCursor().selectedText().size() + Adding >
           MbCntrl::MaxMemoTextLength;
}

// True tells the caller to swallow the input. An insertion of zero or fewer characters is let
// through without measuring the text.
bool TBasicEditor::RefuseOverLimit(int Adding)
{
    if (Adding <= 0 || !InsertWouldExceedLimit(Adding))
        return false;
    // The explanation is given once, and later refusals are silent, so that holding a key down
    // does not bring up one box after another. The flag is set before the modal box opens.
    if (!overLimitSaid_) {
        overLimitSaid_ = true;
        Platform::TDialogRequest box;
        box.Type = Platform::TDialogType::Information;
        box.Caption = QStringLiteral("Editor");
        box.Text = QStringLiteral("This text holds ") + QString::number(MwpBox->toPlainText().size()) +
                   QStringLiteral(" characters; the editor takes at most ") +
                   QString::number(MbCntrl::MaxMemoTextLength) +
                   QStringLiteral(".\n\nNothing more can be typed or pasted into it. Deleting text, or moving "
                                  "part of it to another note, makes room; the text is not changed by the "
                                  "keys refused.");
        box.Buttons = Platform::dbOK;
        Platform::Dialogs().Show(box);
    }
    return true;
}

// ---------------------------------------------------------------- loading

bool TBasicEditor::FormInit(QObject *SenderObject, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                            const QString &FileName, const QString &PositionString, int NoteLine, int NoteChar,
                            TEditorSource Source)
{
    // Undoes the disabled state of an earlier close, so the same window can be filled again.
    EditorClosing(false);
    // While this is set, a key release in the box does not count the text as changed by the user.
    loading_ = true;
    AnalyticalEditorOpens();
    MwpBox->clear();
    StdWS.NoteType = NoteType;
    StdWS.NotePtr = NotePtr;
    StdWS.NoteNmbr = NoteNmbr;
    StdWS.FileName = FileName;
    StdWS.PositionString = PositionString;
    StdWS.NoteLine = NoteLine;
    StdWS.NoteChar = NoteChar;
    StdWS.VersionId = KyvTypes::CurrentBibleVersion;
    // The file name alone decides the kind: an empty one means a note of a module, and NoteType,
    // NotePtr and NoteNmbr then say which.
    StdWS.EditType = FileName.isEmpty() ? etNoteSet : etFile;
    TimeStamp.clear();
    EditorSource = Source;
    // Null when the sender is not a text window; AutoPositionSelStart then takes the given offset
    // without converting it.
    Child = qobject_cast<TMdiChild *>(SenderObject);
    // The copies an earlier note-set replace kept for its undo go when an
    // editor opens on the set.
    if (StdWS.EditType == etNoteSet)
        Editrtns::Edit_ReplaceInNoteSetUndo(StdWS, nullptr, Editrtns::nsrCommit);

    const bool loaded = LoadText(SenderObject);
    RememberDiskState();
    int selStart = 0, selLength = 0;
    if (loaded) {
        // Cleaning comes before PlaceSelection, which measures offsets in these lines, and foreign
        // markers must go before LineSplit puts in the editor's own, as the two could not be told
        // apart afterwards.
        RemoveSpuriousIndent(WorkLines);
        ReportForeignMarkers(ReplaceSoftBreakMarkers(WorkLines));
        PlaceSelection(selStart, selLength);
    }
    // The item now being edited is counted too: with 3 still waiting, the title says 4.
    if (const int remaining = AutoEditRemaining(); remaining > 0)
        FormTitle += QStringLiteral(" <Remaining:") + QString::number(remaining + 1) + QLatin1Char('>');
    setWindowTitle(FormTitle);
    if (!loaded) {
        // The hint is shown, never held as text: a save must not write it
        // into the note.
        WorkLines.clear();
        selStart = 0;
    }
    // A selection that starts at 0 may mean that none was found, so the line and character given
    // by the caller are tried next. Files skip this step.
    if (loaded && StdWS.EditType == etNoteSet && selStart == 0)
        AutoPositionSelStart(selStart, selLength);
    // Long lines are shown cut at the wrap column; the selection keeps its
    // characters.
    const int selEnd = selStart + selLength;
    // Forces the layout now, so that the box has its real size when the wrap column is set from
    // it.
    layout()->activate();
    SetWrapColumn(MwpBox);
    LineSplit(WorkLines, StdWS.NoteType, StdWS.NotePtr, WrapColumn());
    selStart = SplitOffset(WorkLines, selStart);
    // The end is converted, not the length: a break put inside the selection makes it longer. If
    // splitting adds n characters between start and end, the new length is the old one plus n.
    selLength = SplitOffset(WorkLines, selEnd) - selStart;
    MwpBox->setPlainText(WorkLines.join(u'\n'));
    // A negative start comes from a search string absent from its line; the caret then goes to the
    // top with nothing selected.
    if (selStart < 0) {
        selStart = 0;
        selLength = 0;
    }
    MbCntrl::MemoPositionBox(MwpBox, selStart);
    MbCntrl::SetSelection(MwpBox, selStart, selLength);
    MwpBox->setFocus();
    // Adds up the characters of the wrapped lines, without the line breaks between them.
    ModuleTextSize = 0;
    for (const QString &line : WorkLines)
        ModuleTextSize += int(line.size());
    MemoText = MwpBox->toPlainText();
    // Cleared only after the box has its text and selection, so that filling it is not mistaken
    // for typing.
    loading_ = false;
    KeyDownTimerSet(5);
    // Called directly to show row and column at once, without waiting for the timer.
    UpdateFormCaptionTimer();
    return loaded;
}

// Fills WorkLines and FormTitle from the file or the note. False means there is nothing to edit:
// the file is missing, the module is unknown or the reading failed. A note that reads as empty
// still returns true, with no lines.
bool TBasicEditor::LoadText(QObject *SenderObject)
{
    WorkLines.clear();
    TStringList lines;
    if (StdWS.EditType == etFile) {
        FormTitle = StdWS.FileName;
        if (MdiForm)
            MdiForm->DefaultDirectory[ddEditText] = QFileInfo(StdWS.FileName).absolutePath();
        if (!QFileInfo::exists(Platform::ResolveFileName(StdWS.FileName)))
            return false;
        if (!Editrtns::Edit_FormLoadTextFile(lines, Platform::ResolveFileName(StdWS.FileName), etFile, ntUndefined,
                                             -1, -1))
            return false;
    } else {
        if (!BibleFil::BibleCtl)
            return false;
        QString title;
        {
            // The block ends the lookup's life before the note itself is read; just the title is
            // carried out of it.
            const BibleFil::TModuleLookup entry(StdWS.NoteType, StdWS.NotePtr);
            if (!entry) {
                FormTitle = QString::number(StdWS.NoteNmbr);
                return false;
            }
            title = entry->GetModuleTitle();
        }
        // The bare number is the fallback title. For the types NTS and VSN it gives way to the
        // verse reference, if that is not blank.
        QString item = QString::number(StdWS.NoteNmbr);
        if (StdWS.NoteType == NTS || StdWS.NoteType == VSN) {
            const QString reference = DLLCalls::VrsToRef(StdWS.NoteType, StdWS.NotePtr, StdWS.NoteNmbr, fmXref);
            if (!reference.trimmed().isEmpty())
                item = reference.trimmed();
        }
        FormTitle = title + QStringLiteral(" (") + item + QLatin1Char(')');
        // A note the set does not hold yet reads as empty: it is written
        // by the first save.
        QString header;
        TStringList raw;
        // Here raw only shows whether the note has any lines; the text to edit is read by
        // Edit_FormLoadTextFile. The header is kept as the time stamp that the caption shows.
        if (!DLLNotes::NoteTextRead(StdWS.NoteType, StdWS.NotePtr, StdWS.NoteNmbr, header, raw))
            return false;
        TimeStamp = header;
        if (raw.Count() > 0 && !Editrtns::Edit_FormLoadTextFile(lines, QString(), etNoteSet, StdWS.NoteType,
                                                                StdWS.NotePtr, StdWS.NoteNmbr))
            return false;
        StdWS.FileName.clear();
    }
    Q_UNUSED(SenderObject);
    WorkLines = lines.ToQStringList();
    return true;
}

// Finds PositionString and sets the selection on it; an empty string leaves both values alone.
// Offsets count each line break as two characters, CR LF. With a valid NoteLine just that line is
// searched, otherwise the first match in the whole text is taken.
void TBasicEditor::PlaceSelection(int &SelStart, int &SelLength)
{
    if (StdWS.PositionString.isEmpty())
        return;
    const QString text = WorkLines.join(QStringLiteral("\r\n"));
    if (StdWS.NoteLine >= 1 && StdWS.NoteLine <= WorkLines.size()) {
        const int lineStart = MbCntrl::MapColumnRow2SelStart(WorkLines, 1, StdWS.NoteLine - 1);
        // NoteLine counts from 1 and the list from 0. For the lines "abcd" and "xxGod" with
        // NoteLine 2, the line starts at 4 + 2 = 6 and "God" stands 2 further on, so the start is
        // 8.
        SelStart = lineStart + int(WorkLines[StdWS.NoteLine - 1].indexOf(StdWS.PositionString) + 1) - 1;
        SelLength = int(StdWS.PositionString.size());
        StdWS.NoteLine = 0;
        // A negative NoteChar is the mark for a plain offset into the text, as
        // AutoPositionSelStart reads it; NoteLine is zeroed so that it no longer applies.
        StdWS.NoteChar = -SelStart;
        if (SelStart < lineStart) // absent from the line: nothing is selected
            SelLength = int(StdWS.PositionString.size());
    } else {
        SelStart = int(text.indexOf(StdWS.PositionString) + 1) - 1;
        if (SelStart < 0)
            SelStart = 0;
        SelLength = int(StdWS.PositionString.size());
    }
}

// Places the caret from NoteLine and NoteChar. The sign of NoteChar picks the way: above zero it
// is a column in a line, below zero an offset into the whole text, and zero leaves the start as it
// came in.
void TBasicEditor::AutoPositionSelStart(int &SelStart, int &SelLength)
{
    const int lineCount = int(WorkLines.size());
    const QString memoText = WorkLines.join(QStringLiteral("\r\n"));
    // A line number at or past the line count goes to the end of the text: with 5 lines, NoteLine
    // 5 does so already. This test also keeps the row used below inside the list, and catches a
    // text without lines.
    if (StdWS.NoteLine >= lineCount) {
        SelStart = int(memoText.size()) + 1;
    } else if (StdWS.NoteChar > 0) {
        // NoteLine counts from 1 here: the caret goes to row NoteLine - 1, and
        // the markup codes of that same row do not count as columns.
        if (StdWS.NoteLine > 0) {
            const int row = StdWS.NoteLine - 1;
            const QString &line = WorkLines[row];
            int column = StdWS.NoteChar;
            // Each backslash code takes two places that the column did not count, so the column
            // grows by 2 and the code letter is skipped. For the line "\iLord" and column 3, the
            // code raises it to 5, which is the "r", the third visible letter. The loop's bound
            // grows along with it.
            for (int i = 0; i < std::min(column, int(line.size())); ++i)
                if (line[i] == u'\\') {
                    column += 2;
                    ++i;
                }
            StdWS.NoteChar = column;
            SelStart = MbCntrl::MapColumnRow2SelStart(WorkLines, StdWS.NoteChar, row);
            SelLength = 1;
        }
    } else if (StdWS.NoteChar < 0) {
        // The offset was taken in the text window, whose rich text differs from the note as
        // written, so with a Child it is mapped across first.
        SelStart = -StdWS.NoteChar;
        if (Child) {
            const QString richText = Child->MWPBox ? Child->MWPBox->Text() : QString();
            SelStart = RichBoxSelStartToMemoSelStart(richText, SelStart, memoText);
        }
        if (!StdWS.PositionString.isEmpty()) {
            // Searches forward from the mapped place, so the match nearest after it wins over an
            // earlier one. If none follows, the mapped offset stands.
            const int found = int(memoText.indexOf(StdWS.PositionString, std::max(SelStart, 0)));
            if (found >= 0) {
                SelStart = found;
                int column = 1, row = 0;
                MbCntrl::MapSelStart2ColumnRow(WorkLines, SelStart, column, row);
                StdWS.NoteLine = row;
                if (row > 0)
                    SelLength = int(StdWS.PositionString.size());
            }
        }
    }
    int column = 1, row = 0;
    MbCntrl::MapSelStart2ColumnRow(WorkLines, SelStart, column, row);
    // The column counts from 1 and the row from 0.
    StdWS.CaretX = column;
    StdWS.CaretY = row;
    StdWS.FirstVisibleLine = row;
}

// ---------------------------------------------------------------- caption

void TBasicEditor::CaretColumnRow(int &Column, int &Row) const
{
    // The position reported is the end of the selection; with nothing selected that is the caret
    // itself.
    const int end = MbCntrl::GetSelStart(MwpBox) + MbCntrl::GetSelLength(MwpBox);
    MbCntrl::MapSelStart2ColumnRow(MbCntrl::MemoLines(MwpBox), end, Column, Row);
}

QString TBasicEditor::CaptionText() const
{
    int column = 1, row = 0;
    CaretColumnRow(column, row);
    const int lines = std::max(int(MwpBox->document()->blockCount()), 1);
    const bool empty = MwpBox->toPlainText().isEmpty();
    // The row counts from 0, hence the 1 added: row index 4 of 20 lines gives 5 * 100 / 20 = 25
    // percent.
    const int percent = empty ? 100 : (row + 1) * 100 / lines;
    const int wrap = WrapColumn();
    QString caption = FormTitle + QStringLiteral(", Row=%1/%2 (%3%) Col=%4/%5")
                                      .arg(row + 1)
                                      .arg(lines)
                                      .arg(percent)
                                      .arg(column)
                                      .arg(wrap);
    if (!TimeStamp.isEmpty())
        caption += QLatin1Char(' ') + TimeStamp;
    return caption;
}

// Each call starts the wait of one second afresh, so a run of keystrokes leads to one caption,
// made after the last of them. Building it reads the whole text.
void TBasicEditor::UpdateCaption() { UpdateFormCaption->Restart(1000); }

void TBasicEditor::UpdateFormCaptionTimer()
{
    // Stopping the timer makes it fire once for each request.
    UpdateFormCaption->Stop();
    setWindowTitle(CaptionText());
}

// Keeps any timer from working on the text while the editor closes. A close that is called off has
// to start the save-status and automatic-save timers again, as PopSaveExit does.
void TBasicEditor::StopTimers()
{
    UpdateFormCaption->Stop();
    UpdateSaveRequiredStatus->Stop();
    AutoSaveTimer->Stop();
    BringToFrontTimer->Stop();
    KeyDownTimer->Stop();
    SmartMouseMoveTimer->Stop();
}

// The flag and the disabled window go together: no input reaches the text while it is being saved,
// and IsEditorClosing tells other code.
void TBasicEditor::EditorClosing(bool Closing)
{
    closing_ = Closing;
    setEnabled(!Closing);
}

bool TBasicEditor::IsEditorClosing() const { return closing_; }

// Posted and not done directly, so the caret is set after the event now being handled has
// finished.
void TBasicEditor::SetCaret() { Platform::PostWindowMessage(this, WinSys::CM_ChildTMemoWideCaret, 0, 0); }

// A minimised frame is restored before it is raised, and activation is asked for only when the
// frame can be seen.
void TBasicEditor::BringToFront()
{
    QWidget *frame = Frame();
    if (frame->isMinimized())
        frame->showNormal();
    frame->raise();
    if (frame->isVisible())
        frame->activateWindow();
}

// ---------------------------------------------------------------- messages

bool TBasicEditor::event(QEvent *Event)
{
    // Posted window messages end here and do not reach the base class; activation, further down,
    // is noted and then passed on.
    if (Event->type() == Platform::TMessageEvent::MessageType()) {
        const auto *message = static_cast<Platform::TMessageEvent *>(Event);
        HandleMessage(message->Msg, message->WParam);
        return true;
    }
    if (Event->type() == QEvent::WindowActivate) {
        Current() = this;
        SetCaret();
    }
    return QWidget::event(Event);
}

void TBasicEditor::HandleMessage(uint32_t Msg, uintptr_t WParam)
{
    switch (Msg) {
    case WinSys::CM_ChildTMemoWideCaret:
        if (MwpBox->isEnabled() && MwpBox->isVisible()) {
            // The caret widens with the font but is never under 4 pixels: 12 points give a height
            // of 18 and 18 / 6 = 3, raised to 4, while 20 points give 30 / 6 = 5.
            const int height = 3 * MwpBox->font().pointSize() / 2;
            MwpBox->setCursorWidth(std::max(4, height / 6));
        }
        break;
    case WinSys::CM_BasicEditorFocus:
        if (Current())
            Current()->BringToFront();
        // The parameter carries a character: # puts the caret at the end of the text and $ at the
        // start. With any other value the caret stays where it was.
        if (WParam == '#' || WParam == '$') {
            MwpBox->setFocus();
            QTextCursor cursor = MwpBox->textCursor();
            cursor.movePosition(WParam == '#' ? QTextCursor::End : QTextCursor::Start);
            MwpBox->setTextCursor(cursor);
        } else {
            MwpBox->setFocus();
        }
        break;
    case WinSys::CM_BasicEditorMwpBoxFocus:
        if (MwpBox->isVisible())
            MwpBox->setFocus();
        break;
    case WinSys::CM_BasicEditorCheck:
        PopupCheckClick(nullptr);
        break;
    case WinSys::CM_BasicEditorClearSelLength: {
        // The selection length is kept in the checkpoints, in the workspace and in the box, so it
        // is cleared in all three. Setting the start to its present value drops the box's
        // selection without moving the caret.
        CheckPointMemo.CheckPointsZeroAllSelLengths();
        StdWS.MemoSelLength = 0;
        MbCntrl::SetSelStart(MwpBox, MbCntrl::GetSelStart(MwpBox));
        break;
    }
    default:
        break;
    }
}

bool TBasicEditor::eventFilter(QObject *Watched, QEvent *Event)
{
    // The filter is installed while the window is still being built, so the box is tested before
    // use.
    if (MwpBox && Watched == MwpBox->viewport() && MwpBoxMouseEvent(Event))
        return true;
    if (Watched == MwpBox) {
        if (Event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(Event);
            // A full text refuses what would add to it before the key marks
            // the text changed: the caption keeps telling whether it is saved.
            const bool adds = !key->text().isEmpty() && key->text()[0].isPrint() &&
                              !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            // The limit is tested first, then MwpBoxKeyDown, then MwpBoxKeyPress, and the first to
            // return true swallows the key. A paste is measured by the clipboard's length, another
            // key by its own text, and a key that adds no printable character skips the test.
            if (key->matches(QKeySequence::Paste) ? RefuseOverLimit(int(QApplication::clipboard()->text().size()))
                                                  : adds && RefuseOverLimit(int(key->text().size())))
                return true;
            if (MwpBoxKeyDown(key))
                return true;
            if (MwpBoxKeyPress(key))
                return true;
        } else if (Event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(Event);
            // A held key sends repeated releases; just the real one is passed on.
            if (!key->isAutoRepeat())
                MwpBoxKeyUp(key);
            // The key marked the text changed before the edit control took
            // it: Exit is offered again only by the text as it now stands.
            if (!loading_ && IsWorkSpaceChanged()) {
                if (!SaveState)
                    TBSaveState(true);
                else
                    EnableMainMenuExit();
            }
        } else if (Event->type() == QEvent::MouseButtonRelease) {
            // The Strong's number is selected before the checkpoint is told, so the checkpoint
            // records the widened selection.
            SelectStrongsNumberAtCaret();
            CheckPointMemo.SetSelStart(MbCntrl::GetSelStart(MwpBox));
            CheckPointMemo.SetSelLength(MbCntrl::GetSelLength(MwpBox));
            UpdateCaption();
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

// Widens a bare caret to the whole Strong's number around it, in note sets that have such numbers.
// A selection the user has made is left alone.
void TBasicEditor::SelectStrongsNumberAtCaret()
{
    if (MbCntrl::GetSelLength(MwpBox) != 0)
        return;
    QString abbreviation;
    {
        const BibleFil::TModuleLookup entry(StdWS.NoteType, StdWS.NotePtr);
        if (!entry)
            return;
        abbreviation = entry->GetModuleAbr();
    }
    if (!SmartMse::Hooks().IsStrongsNoteSet(abbreviation))
        return;
    // System offsets count a line break as CR LF.
    const QString text = MbCntrl::MemoLines(MwpBox).join(QStringLiteral("\r\n"));
    const int caret = MbCntrl::GetSelStart(MwpBox);
    if (!SmartMse::IsInStrongsNumber(text, caret))
        return;
    const int start = SmartMse::FindStartForSmartMove(text, caret);
    // The search for the end starts one past the caret, so the character at the caret counts as
    // part of the number.
    const int end = SmartMse::FindEndForSmartMove(text, caret + 1);
    if (end > start)
        MbCntrl::SetSelection(MwpBox, start, end - start);
}

// Only the wrap column follows the new size; the lines already in the box are not split again
// here.
void TBasicEditor::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    SetWrapColumn(MwpBox);
}

void TBasicEditor::ReportForeignMarkers(const QList<int> &Rows)
{
    if (Rows.isEmpty())
        return;
    QStringList lines;
    for (int row : Rows)
        lines << QString::number(row + 1);
    IOLib::SignalContinueWarning(QStringLiteral("TBasicEditor.FormInit: reserved character U+FDEF replaced by U+FFFD "
                                                "in <") +
                                 FormTitle + QStringLiteral("> line ") + lines.join(QStringLiteral(", ")));
}

void TBasicEditor::changeEvent(QEvent *Event)
{
    if (Event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(Event);
        const bool wasMinimised = change->oldState() & Qt::WindowMinimized;
        // The maximised state is noted only when neither the old nor the new state is minimised. A
        // maximised window that is minimised and brought back therefore keeps its flag.
        if (!wasMinimised && !(windowState() & Qt::WindowMinimized))
            WindowMaximized = windowState() & Qt::WindowMaximized;
        MwpBox->viewport()->update();
    }
    QWidget::changeEvent(Event);
}

// ---------------------------------------------------------------- closing

bool TBasicEditor::FormCloseQuery()
{
    // During a preview the window may not be closed at all.
    if (PreviewFlg)
        return false;
    return AnalyticalCloseQuery(*this);
}

void TBasicEditor::closeEvent(QCloseEvent *Event)
{
    // PopSaveExit has lasting effects, so it runs only once the first question has been passed. If
    // either refuses, the event is ignored and the window stays.
    if (!FormCloseQuery() || !PopSaveExit()) {
        Event->ignore();
        return;
    }
    Event->accept();
    QWidget::closeEvent(Event);
}

// Saves if asked to, takes the editor out of the shared state and returns true when the window may
// go. On false the editor has been enabled again and its two regular timers are running.
bool TBasicEditor::PopSaveExit()
{
    // Closing the frame near the end leads back here through closeEvent; this test lets that
    // second pass through without saving or notifying twice.
    if (closing_)
        return true;
    StopTimers();
    EditorClosing(true);
    // Done before the test for changes, so that what it alters is seen by that test and saved with
    // the rest.
    if (EditorSource != esBackup && IsFormatLongLinesOnSave())
        FormatLongLinesOnSave();
    DLLNotes::NoteTextFlushNoteBuffer();
    // Applies to a tool listing not opened as a plain editor, as long as SaveExitFlg is unset and
    // automatic error editing is on. The editor is enabled again before PopupSaveExitClick takes
    // over.
    if (StdWS.FileName.contains(QLatin1String("Tools.Txt"), Qt::CaseInsensitive) && EditorSource != esEditor &&
        !SaveExitFlg && IsAutoErrorEdit()) {
        // A tool run's listing steps to its next listed error instead.
        EditorClosing(false);
        UpdateSaveRequiredStatus->Start();
        AutoSaveTimer->Start();
        PopupSaveExitClick();
        return false;
    }
    if (EditorSource != esEditor)
        QFile::remove(AutoEditListPath());
    AnalyticalPrepareFinalSave(*this);
    if (IsWorkSpaceChanged()) {
        // Answering no drops the changes, and closing goes on.
        if (Msgs::QueryMessage(Msgs::QueryEditDataChanged)) {
            QStringList lines = MbCntrl::MemoLines(MwpBox);
            // The converted lines are put back into the box first, because the save that follows
            // is to write the converted text.
            if (ReplaceHtmlCodesWithKYVCodes(lines))
                ReplaceBoxLines(lines, MbCntrl::GetSelStart(MwpBox), 0);
            if (!TBSaveClick(this)) {
                // The text is not on disk: the editor stays open with it.
                EditorClosing(false);
                UpdateSaveRequiredStatus->Start();
                AutoSaveTimer->Start();
                return false;
            }
        }
    }
    AnalyticalAfterFinalSave(*this);
    FormRefreshCallerForm(CallerForm);
    // When both are the same window it is refreshed once.
    if (Child != CallerForm)
        FormRefreshCallerForm(Child);
    QList<TBasicEditor *> &editors = OpenEditors();
    const qsizetype index = editors.indexOf(this);
    if (index >= 0) {
        // The last entry takes the closed one's slot.
        editors[index] = editors.last();
        editors.removeLast();
    }
    Current() = editors.isEmpty() ? nullptr : editors.last();
    if (Current() && Current()->CallerForm)
        FormRefreshCallerForm(Current()->CallerForm);
    // The list must be up to date by now, as the Next button and the menu items depend on which
    // editors are still open.
    CmdEditorNextInitial();
    if (editors.isEmpty())
        EnableMainMenuItems(true);
    EnableMainMenuExit();
    Notify();
    // Passage windows mark the verses that have a note of the user's set.
    if (StdWS.EditType != etFile)
        DLLNotes::NoteHighLightForms(StdWS.NoteType, StdWS.NotePtr);
    // An editor in an MDI sub-window closes its frame as well. One without a frame just returns
    // true, and closeEvent accepts.
    if (Frame() != this)
        Frame()->close();
    return true;
}

// Tells the part of the program that opened the editor that it has finished, chosen by
// EditorSource. The messages are posted, so they are handled after the closing in progress has run
// its course.
void TBasicEditor::Notify()
{
    QObject *main = MdiForm ? MdiForm->WindowObject() : nullptr;
    switch (EditorSource) {
    case esDictionary:
        // The sender may be gone or of another kind, in which case the cast gives null and nothing
        // happens. The dictionary is opened again only if it had something to take off its stack.
        if (auto *dictionary = dynamic_cast<TViewDictionary *>(Sender.data()))
            if (dictionary->FormUnStack(true))
                ShellCommands::Handler(miViewDictionary)(nullptr);
        break;
    case esAccounting:
        Platform::PostWindowMessage(main, WinSys::CM_ExecuteAccounting, 0, 0);
        break;
    case esBackup:
        Platform::PostWindowMessage(main, WinSys::CM_ExecuteBackup, 0, 0);
        break;
    case esVerseList:
        Platform::PostWindowMessage(main, WinSys::CM_ExecuteVerseList, 0, 0);
        break;
    case esFormPost:
        if (CallerForm)
            Platform::PostWindowMessage(CallerForm, WinSys::CM_EditorClose, 0, 0);
        break;
    case esForm:
    case esEditor:
        break;
    }
}

} // namespace BasicEd
