// The Other Functions tab's utilities (Bible look-up and search, copying a
// range of items to the clipboard, the module's free-text notes in the
// note editor), Help on File Functions and Update on the Google Translate
// tab.
#include "translation/ui/LanguageTranslationToolForm.h"

#include "core/FormScaling.h"
#include "core/KeyRtns.h"
#include "core/MDialog.h"
#include "core/MainForm.h"
#include "core/ui/KeyRtnsUi.h"
#include "engine/BibleFil.h"
#include "notes/ui/BasicEd.h"
#include "shell/MdiFormState.h"
#include "shell/ShellCommands.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/MdiCTL.h"
#include "translation/LanguageTranslationCopy.h"
#include "translation/LanguageTranslationLookUp.h"
#include "translation/LanguageTranslationUpdate.h"
#include "translation/LanguageTranslationUtilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace LanguageTranslationTool;

namespace {

// Builds the history boxes of the Bible and clipboard groups, connects the commands beside them
// and carries those commands out. Look-up and search push what was typed onto a keyboard stack,
// from which the boxes refill their drop-downs. Copying and note editing first put away the item
// on screen, and copying also saves and restores the editor bounds held by the main form.
// CmdUpdateClick takes a translated part from the clipboard and strikes its English file off the
// list.
constexpr int ToolsHelpNote = 8;

// A history box: its drop-down shows the keyboard stack it belongs to, and
// Enter runs its command.
class THistoryBox : public QComboBox {
public:
    THistoryBox(TKeyType Stack, std::function<void()> Enter, QWidget *Parent)
        : QComboBox(Parent), stack_(Stack), enter_(std::move(Enter))
    {
        setEditable(true);
        // Without NoInsert Qt would add typed text to the list on Enter; here the list comes from
        // the keyboard stack, filled by the commands.
        setInsertPolicy(QComboBox::NoInsert);
    }
    // Reloads the list at each opening, so entries pushed since the last one show up. The typed
    // text is kept aside and put back because filling the list can replace it.
    void showPopup() override
    {
        const QString text = currentText();
        KeyRtns::KeyLoadComboBox(this, stack_, false);
        setEditText(text);
        QComboBox::showPopup();
    }

protected:
    // Returning without the base class leaves the event accepted, so Enter does not travel on to
    // the parent and press a default button there.
    void keyPressEvent(QKeyEvent *Event) override
    {
        if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && enter_) {
            enter_();
            return;
        }
        QComboBox::keyPressEvent(Event);
    }

private:
    TKeyType stack_;
    std::function<void()> enter_;
};

TMdiFormState *MainState() { return MdiForm ? dynamic_cast<TMdiFormState *>(MdiForm) : nullptr; }

QPushButton *Button(QWidget *Form, const char *Name) { return Form->findChild<QPushButton *>(QLatin1String(Name)); }

// Writes NotePtr only when the look-up yields an entry; otherwise the caller's starting value
// stands, so callers set it beforehand or check the result.
bool FindModule(const QString &Abbr, TNotePtr &NotePtr)
{
    const BibleFil::TModuleLookup entry(Abbr, BibleFil::TModuleLookup::AnyEntry);
    if (entry)
        NotePtr = entry->GetModuleNotePtr();
    return entry.Found();
}

} // namespace

// Needs the two group panels to exist with QHBoxLayout layouts already set, since the casts are
// unchecked. A second call would add the boxes and connections again.
void TLanguageTranslationToolForm::ConnectOtherFunctions()
{
    // The Bible passage group: a reference box and a search box beside their commands.
    auto *panel = static_cast<QHBoxLayout *>(BiblePassagePanel->layout());
    PassageText = new THistoryBox(ksVerseReference, [this] { CmdLookUpClick(); }, BiblePassagePanel);
    PassageText->setObjectName(QStringLiteral("PassageText"));
    BibleSearchText = new THistoryBox(ksSearch, [this] { CmdSearchClick(); }, BiblePassagePanel);
    BibleSearchText->setObjectName(QStringLiteral("BibleSearchText"));
    for (QComboBox *box : {PassageText, BibleSearchText})
        box->setMinimumWidth(160);
    KeyRtns::KeyLoadComboBox(PassageText, ksVerseReference, false);
    KeyRtns::KeyLoadComboBox(BibleSearchText, ksSearch, false);
    // Inserting at 0 moves the panel's first widget to 1, so index 2 puts the search box right
    // after it.
    panel->insertWidget(0, PassageText);
    panel->insertWidget(2, BibleSearchText);
    BiblePassagePanel->adjustSize();
    QPushButton *lookUp = Button(this, "CmdLookUp");
    QPushButton *search = Button(this, "CmdSearch");
    lookUp->setEnabled(true);
    search->setEnabled(true);
    connect(lookUp, &QPushButton::clicked, this, [this] { CmdLookUpClick(); });
    connect(search, &QPushButton::clicked, this, [this] { CmdSearchClick(); });

    // The clipboard group: the range of items and whether the English goes with them.
    auto *clipboard = static_cast<QHBoxLayout *>(ClipboardGroup->layout());
    // Each range edit is the text of a box whose drop-down is its history.
    auto *startBox = new THistoryBox(ksStartItemNumber, {}, ClipboardGroup);
    auto *endBox = new THistoryBox(ksEndItemNumber, {}, ClipboardGroup);
    ItemStartRange = new QLineEdit(startBox);
    ItemStartRange->setObjectName(QStringLiteral("ItemStartRange"));
    ItemEndRange = new QLineEdit(endBox);
    ItemEndRange->setObjectName(QStringLiteral("ItemEndRange"));
    // The box takes ownership of the edit and drops the one setEditable made. From here the box's
    // text and ItemStartRange are the same thing, so the form can read and write the range through
    // the edit.
    startBox->setLineEdit(ItemStartRange);
    endBox->setLineEdit(ItemEndRange);
    for (QComboBox *box : {static_cast<QComboBox *>(startBox), static_cast<QComboBox *>(endBox)}) {
        box->setFixedWidth(80);
        KeyRtns::KeyLoadComboBox(box, box == startBox ? ksStartItemNumber : ksEndItemNumber, false);
    }
    IncludeEnglishText = new QCheckBox(QStringLiteral("Include English Text with Translated Text"), ClipboardGroup);
    IncludeEnglishText->setObjectName(QStringLiteral("IncludeEnglishText"));
    IncludeEnglishText->setChecked(IncludeEnglishTextValue);
    clipboard->insertWidget(0, new QLabel(QStringLiteral("From"), ClipboardGroup));
    clipboard->insertWidget(1, startBox);
    clipboard->insertWidget(2, new QLabel(QStringLiteral("To"), ClipboardGroup));
    clipboard->insertWidget(3, endBox);
    clipboard->insertWidget(4, IncludeEnglishText);
    // Wide enough for the check box's whole caption in the user's menu font.
    ClipboardGroup->setFixedSize(qMax(600, ClipboardGroup->sizeHint().width()), ClipboardGroup->sizeHint().height());
    ClipboardGroup->setVisible(true);
    QPushButton *copy = Button(this, "CmdCopy");
    copy->setEnabled(true);
    connect(copy, &QPushButton::clicked, this, [this] { CmdCopyToClipboardClick(); });

    // The module's free-text notes.
    const std::pair<const char *, int> notes[] = {
        {"CmdTimeSheet", 0}, {"CmdQuestions", 1}, {"CmdAnswers", 2}, {"CmdPublisherTimeSheet", 5}};
    // The init-capture gives each lambda its own copy of the number, which it needs because the
    // click comes after the loop has ended; C++17 does not let a structured binding be captured by
    // plain name.
    for (const auto &[name, note] : notes)
        connect(Button(this, name), &QPushButton::clicked, this, [this, note = note] { OpenModuleNote(note); });
    connect(Button(this, "CmdEditor"), &QPushButton::clicked, this, [this] { CmdEditorClick(); });
    TNotePtr tools = -1;
    CmdHelp->setEnabled(FindModule(QStringLiteral("Tools"), tools));
    connect(CmdHelp, &QPushButton::clicked, this, [this] { OpenModuleNote(ToolsHelpNote, true); });

    connect(CmdUpdate, &QPushButton::clicked, this, [this] { CmdUpdateClick(); });
    // The lambda reads NoteType and NotePtr when it is called, so it serves the module chosen by
    // then. IncludeSystemFiles calls it.
    WriteStartupLogNote = [this] { GetTranslationStartupLog(NoteType, NotePtr); };
}

// ---- Bible passages

void TLanguageTranslationToolForm::CmdLookUpClick()
{
    // An empty reference or a failed look-up returns before the passage box is touched, so the
    // previous verses stay. A reference enters the history only after it was found.
    const QString passage = PassageText->currentText().trimmed();
    QStringList lines;
    const QList<TNotePtr> versions = LookUpVersions(ModuleAbr);
    if (passage.isEmpty() || !LookUpPassage(passage, versions, lines))
        return;
    KeyRtns::KeyPush(passage, ksVerseReference);
    BiblePassage->hide();
    BiblePassage->clear();
    // Verses show in the display font of the current Bible's code page, at
    // the box's own size.
    if (const QString fontName = PassageFontName(); !fontName.isEmpty()) {
        QFont font = BiblePassage->font();
        font.setFamily(fontName);
        BiblePassage->setFont(font);
    }
    BiblePassage->setPlainText(lines.join(QLatin1Char('\n')));
    BiblePassage->moveCursor(QTextCursor::Start);
    BiblePassage->show();
}

void TLanguageTranslationToolForm::CmdSearchClick()
{
    const QString text = BibleSearchText->currentText().trimmed();
    if (text.isEmpty())
        return;
    // Pushed before the search runs, so words that find nothing are kept in the history too,
    // unlike references in CmdLookUpClick.
    KeyRtns::KeyPush(text, ksSearch);
    if ((KeyShift | QGuiApplication::queryKeyboardModifiers()) & Qt::ShiftModifier) {
        // The program's own search window takes the words.
        showMinimized();
        ShellCommands::Handler(miSearchForPhrase)(this);
        return;
    }
    // Emptied before searching, so a search that fails leaves a blank box and not the results of
    // the one before.
    BiblePassage->clear();
    QStringList lines;
    const TMdiFormState *state = MainState();
    if (!SearchBible(text, state ? state->MenuBookNames : fmXrefLong, lines))
        return;
    BiblePassage->setPlainText(lines.join(QLatin1Char('\n')));
    BiblePassage->moveCursor(QTextCursor::Start);
    BiblePassage->show();
}

// ---- copy to clipboard

void TLanguageTranslationToolForm::CmdCopyToClipboardClick()
{
    const QString startText = ItemStartRange->text().trimmed();
    const QString endText = ItemEndRange->text().trimmed();
    bool ok = false;
    int start = startText.toInt(&ok);
    if (!ok) {
        DisplayMessage(QStringLiteral("Starting item number is not numeric: ") + startText);
        return;
    }
    int end = endText.toInt(&ok);
    if (!ok) {
        DisplayMessage(QStringLiteral("Ending item number is not numeric: ") + endText);
        return;
    }
    // Brings the range inside the module's items. With items 3 to 40, 1 to 99 becomes 3 to 40,
    // while 50 to 60 becomes 50 to 40 and is turned down below. Equal numbers pass, as a range of
    // one item.
    start = qMax(start, FormStatus.FirstItemNmbr);
    end = qMin(end, FormStatus.LastItemNmbr);
    ItemStartRange->setText(QString::number(start));
    ItemEndRange->setText(QString::number(end));
    if (end < start) {
        DisplayMessage(QStringLiteral("Starting item number must be less than ending number"));
        return;
    }
    KeyRtns::KeyPush(QString::number(start), ksStartItemNumber);
    KeyRtns::KeyPush(QString::number(end), ksEndItemNumber);
    IncludeEnglishTextValue = IncludeEnglishText->isChecked();
    if (FormInitializedFlg && IsTranslatedTextLoaded())
        PutNote(QStringLiteral("CmdCopyToClipboard"), FormStatus.CurrentItemNmbr);
    EditorSaveState();
    Clpbrd::ClipClr();
    QStringList text;
    // CopyItemsToText works through this form, so the current item number and tag are kept here
    // and put back when it returns.
    const int shown = TranslatedTag;
    const int current = FormStatus.CurrentItemNmbr;
    const int copied = CopyItemsToText(*this, start, end, IncludeEnglishTextValue, text, [this](int ItemNmbr) {
        ItemStartRange->setText(QString::number(ItemNmbr));
        // repaint draws at once, without waiting for the event loop, so the edit counts along as
        // progress.
        ItemStartRange->repaint();
    });
    FormStatus.CurrentItemNmbr = current;
    TranslatedTag = shown;
    Clpbrd::ClipPutText(text.join(QStringLiteral("\r\n")), false);
    ItemStartRange->setText(QString::number(start));
    MDialog::MessageDialogRtn(QStringLiteral("Number of Items copied to Clipboard: ") + QString::number(copied),
                              QStringLiteral("Copy To Clipboard"), 0, MDialog::mtInformation, {MDialog::mbOK});
    EditorRestoreState();
}

// ---- module notes in the editor

void TLanguageTranslationToolForm::EditorSaveState()
{
    // Scales the main form's bounds to this monitor's units; EditorRestoreState undoes the same
    // scaling, so the two must change together.
    if (const TMdiFormState *state = MainState()) {
        EditorState.Left = FormScaling::ScaleForMonitor(state->EditorLeft);
        EditorState.Top = FormScaling::ScaleForMonitor(state->EditorTop);
        EditorState.Height = FormScaling::ScaleForMonitor(state->EditorHeight);
        EditorState.Width = FormScaling::ScaleForMonitor(state->EditorWidth);
    }
}

// Writes whatever EditorState holds, so EditorSaveState has to come first.
void TLanguageTranslationToolForm::EditorRestoreState()
{
    if (TMdiFormState *state = MainState()) {
        state->EditorLeft = FormScaling::UnscaleForMonitor(EditorState.Left);
        state->EditorTop = FormScaling::UnscaleForMonitor(EditorState.Top);
        state->EditorHeight = FormScaling::UnscaleForMonitor(EditorState.Height);
        state->EditorWidth = FormScaling::UnscaleForMonitor(EditorState.Width);
    }
}

// Opens a note of the current module, or of the Tools module when ToolsModule is set. A negative
// pointer means there is no module, and nothing happens. The form hides only after TB_Edit reports
// success, so a failed opening leaves it in view.
void TLanguageTranslationToolForm::OpenModuleNote(int NoteNmbr, bool ToolsModule)
{
    TNotePtr notePtr = NotePtr;
    if (ToolsModule && !FindModule(QStringLiteral("Tools"), notePtr))
        return;
    if (notePtr < 0)
        return;
    if (IsTranslatedTextLoaded())
        PutNote(QStringLiteral("CmdEditNote"), FormStatus.CurrentItemNmbr);
    if (!MdiCTL::TB_Edit(this, etNoteSet, TPC, notePtr, NoteNmbr, QString(), QString(), 0, 0, esFormPost))
        return;
    hide();
}

void TLanguageTranslationToolForm::CmdEditorClick()
{
    EditorSaveState();
    const int note = FindNoteNmbr(FormStatus.CurrentItemNmbr);
    if (note >= 0)
        OpenModuleNote(note);
}

// ---- handing back a translated part

void TLanguageTranslationToolForm::CmdUpdateClick()
{
    QListWidgetItem *item = EnglishFiles->currentItem();
    if (item) {
        QString translatedFile;
        if (UpdateTranslatedPart(item->text(), Clpbrd::ClipGetText(), EnglishHTMLFile, TargetLanguage,
                                 translatedFile)) {
            // takeItem hands the item over to the caller, so it has to be deleted here; item must
            // not be used afterwards.
            delete EnglishFiles->takeItem(EnglishFiles->row(item));
            TranslatedFile->clear();
            CmdUpdate->setEnabled(false);
            EnglishFiles->setCurrentRow(-1);
        }
        // Cleared after a failure as well, so one part's translation cannot be handed in for the
        // next.
        Clpbrd::ClipClr();
    } else {
        DisplayMessage(QStringLiteral("Contact supervisor about being unable to Translated File <> Translate as many "
                                      "of the remaining files as possible."));
    }
    FormTabChange(TabPublisherFunctions);
}
