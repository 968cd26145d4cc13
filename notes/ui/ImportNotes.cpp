/*
 * Runs the import or the export of note sets from one dialog, the direction being fixed by
 * Nts_Import at construction. IN_NameClick is the hub: it resolves the selected row to ModuleAbr,
 * NoteType and NotePtr and works out again which controls are usable, and most other handlers end
 * in it. While inSelection_ is set, the list, folder and range signals are ignored, so code can
 * change those controls without starting the handlers again. CmdOKClick gathers the choices into
 * one transfer record for In_Notes, then refreshes the list and buttons. The chosen folder may
 * also become the process's current directory, which CmdExitClick puts back.
 */
#include "notes/ui/ImportNotes.h"

#include "core/CommonScreen.h"
#include "core/HelpIds.h"
#include "core/IOLibSignal.h"
#include "core/KeyRtns.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/ui/VCL_FM.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "notes/In_Notes.h"
#include "search/ui/SetRanges.h"
#include "shell/DictLib.h"
#include "textwin/ui/MdiCTL.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Settings kept for the rest of the program run.
struct TRemembered {
    bool AppendImport = false;
    bool AppendExport = false;
    bool VerseListExport = false;
};
// One object outlives the dialogs, so the next opening starts with the boxes as last used. Import
// and export keep separate append settings.
TRemembered &Remembered()
{
    static TRemembered remembered;
    return remembered;
}

// "D:\Notes" becomes "D:/Notes/", ready for a file name to be appended. An empty folder stays
// empty; a lone slash would point at the root directory, and CmdOKClick tests for the empty case.
QString WithSlash(QString folder)
{
    folder.replace(u'\\', u'/');
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// List rows read "Abc - My notes", and this takes "Abc" back out of them. It relies on the
// abbreviation holding no blank.
QString FirstToken(const QString &text) { return text.section(u' ', 0, 0, QString::SectionSkipEmpty); }

// The fallback serves when there is no main form yet, or when its caption is empty.
QString CaptionOf(const QString TMainForm::*Field, const char *Fallback)
{
    const QString text = MdiForm ? MdiForm->*Field : QString();
    return text.isEmpty() ? QString::fromLatin1(Fallback) : text;
}

bool IsBibleText(TModuleCode code)
{
    return code == mcBibleText || code == mcNonStdBibleText || code == mcApocryphaText || code == mcKoranText;
}

} // namespace

// The restore-path check and the status update are called through this shared object, so replacing
// a member changes the behaviour of every dialog.
TImportNotes::THooks &TImportNotes::Hooks()
{
    static THooks hooks;
    return hooks;
}

void TImportNotes::ResetRemembered() { Remembered() = TRemembered(); }

TImportNotes::TImportNotes(bool Import, QWidget *parent) : VB::TVBDialog(parent), Nts_Import(Import)
{
    setObjectName(QStringLiteral("ImportNotes"));
    // Kept because choosing a folder calls QDir::setCurrent for the whole process; CmdExitClick
    // returns to this one.
    currentDirectory_ = QDir::currentPath();
    const auto label = [this](const char *name, const QRect &at) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(at);
        return l;
    };
    const auto check = [](QWidget *parent, const char *name, const QRect &at) {
        auto *c = new QCheckBox(parent);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(at);
        return c;
    };
    IN_NameLab = label("IN_NameLab", QRect(12, 8, 300, 20));
    IN_Name = new QListWidget(this);
    IN_Name->setObjectName(QStringLiteral("IN_Name"));
    IN_Name->setGeometry(12, 30, 300, 250);
    In_DirectoryLab = label("In_DirectoryLab", QRect(324, 8, 300, 20));
    In_Directory = new QComboBox(this);
    In_Directory->setObjectName(QStringLiteral("In_Directory"));
    In_Directory->setEditable(true);
    // Enter in the box must not add the typed text to the list; the history is filled through
    // KeyRtns instead.
    In_Directory->setInsertPolicy(QComboBox::NoInsert);
    In_Directory->setGeometry(324, 30, 220, 26);
    CmdBrowse = VB::DialogButton(this, "CmdBrowse", CaptionOf(&TMainForm::CmdBrowseCaption, "&Browse"),
                                 QRect(550, 30, 90, 26));
    IN_RangeLab = label("IN_RangeLab", QRect(324, 62, 300, 20));
    IN_Range = new QComboBox(this);
    IN_Range->setObjectName(QStringLiteral("IN_Range"));
    IN_Range->setEditable(true);
    IN_Range->setInsertPolicy(QComboBox::NoInsert);
    IN_Range->setGeometry(324, 84, 220, 26);
    // An empty range is what keeps OK grey: the box says what goes in it.
    IN_Range->lineEdit()->setPlaceholderText(QStringLiteral("a range, e.g. Gen 1"));
    CmdSetRange = VB::DialogButton(this, "CmdSetRange", QStringLiteral("Set &Range"), QRect(550, 84, 90, 26));
    IN_Action = new QGroupBox(this);
    IN_Action->setObjectName(QStringLiteral("IN_Action"));
    IN_Action->setGeometry(324, 118, 316, 162);
    IN_Append = check(IN_Action, "IN_Append", QRect(10, 22, 296, 22));
    IN_BatchMode = check(IN_Action, "IN_BatchMode", QRect(10, 44, 296, 22));
    IN_Sequence = check(IN_Action, "IN_Sequence", QRect(10, 66, 296, 22));
    In_VerseList = check(IN_Action, "In_VerseList", QRect(10, 88, 296, 22));
    UnicodeConversion = check(IN_Action, "UnicodeConversion", QRect(10, 110, 296, 22));
    UnicodeConversion->setText(Nts_Import ? QStringLiteral("Ansi\u2192Unicode") : QStringLiteral("Unicode\u2192Ansi"));
    In_FromDateLab = label("In_FromDateLab", QRect(12, 290, 120, 24));
    In_FromDate = new QComboBox(this);
    In_FromDate->setObjectName(QStringLiteral("In_FromDate"));
    In_FromDate->setEditable(true);
    In_FromDate->setGeometry(136, 290, 176, 26);
    const QString ok = CaptionOf(&TMainForm::CmdOKCaption, "&OK"), exit = CaptionOf(&TMainForm::CmdExitCaption, "E&xit");
    CmdOKExit = VB::DialogButton(this, "CmdOKExit", ok + QStringLiteral(" && ") + exit, QRect(324, 290, 100, 28));
    CmdOK = VB::DialogButton(this, "CmdOK", ok, QRect(430, 290, 64, 28));
    CmdExit = VB::DialogButton(this, "CmdExit", exit, QRect(500, 290, 64, 28));
    CmdHelp = VB::DialogButton(this, "CmdHelp", CaptionOf(&TMainForm::CmdHelpCaption, "&Help"), QRect(570, 290, 70, 28));
    setFixedSize(652, 330);

    // This signal also comes when code clears the list or sets its row, hence the test of
    // inSelection_.
    connect(IN_Name, &QListWidget::itemSelectionChanged, this, [this] {
        if (!inSelection_)
            IN_NameClick();
    });
    connect(In_Directory, &QComboBox::editTextChanged, this, [this] { In_DirectoryChange(); });
    // A change of range shares the folder's handler, because both can decide whether OK is usable.
    connect(IN_Range, &QComboBox::editTextChanged, this, [this] { In_DirectoryChange(); });
    // The boxes are connected by clicked, not toggled, so setChecked in the code below never
    // starts these handlers.
    connect(IN_Append, &QCheckBox::clicked, this, &TImportNotes::IN_AppendClick);
    connect(IN_BatchMode, &QCheckBox::clicked, this, &TImportNotes::IN_BatchModeClick);
    connect(In_VerseList, &QCheckBox::clicked, this, &TImportNotes::In_VerseListClick);
    connect(UnicodeConversion, &QCheckBox::clicked, this, &TImportNotes::UnicodeConversionClick);
    connect(CmdSetRange, &QPushButton::clicked, this, &TImportNotes::CmdSetRangeClick);
    connect(CmdBrowse, &QPushButton::clicked, this, &TImportNotes::CmdBrowseClick);
    connect(CmdOK, &QPushButton::clicked, this, &TImportNotes::CmdOKClick);
    connect(CmdOKExit, &QPushButton::clicked, this, &TImportNotes::CmdOKExitClick);
    connect(CmdExit, &QPushButton::clicked, this, &TImportNotes::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TImportNotes::CmdHelpClick);

    IN_Sequence->setVisible(Nts_Import);
    IN_Sequence->setEnabled(Nts_Import);
    In_VerseList->setVisible(!Nts_Import);
    if (!Nts_Import) {
        // Export has no Sequence Check: the boxes below move up.
        In_VerseList->setGeometry(IN_Sequence->geometry());
        UnicodeConversion->move(10, 88);
    }
    In_VerseList->setEnabled(!Nts_Import);
    // The remembered states must be in place before FormShowRtn, whose call of IN_NameClick reads
    // them to enable the other controls.
    IN_Append->setChecked(Nts_Import ? Remembered().AppendImport : Remembered().AppendExport);
    In_VerseList->setChecked(!Nts_Import && Remembered().VerseListExport);
    IN_BatchMode->setChecked(true);
    // Comes last, since it uses all the controls made above.
    FormShowRtn();
}

// Only export shows the date box, so only export adds its text to the date history. This happens
// however the dialog was closed.
TImportNotes::~TImportNotes()
{
    if (!Nts_Import)
        KeyRtns::KeyPush(In_FromDate->currentText(), ksDate);
}

QString TImportNotes::Folder() const { return WithSlash(In_Directory->currentText().trimmed()); }

// Walks the catalogue once per kind and lists the sets that pass the filters as "abbreviation -
// title". The row selected is the default set of the first kind, in the order of kinds, whose
// default was itself listed. So if the NTS default is filtered out, the TPC default is taken.
void TImportNotes::FillList()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    IN_Name->clear();
    if (!catalogue)
        return;
    QList<TNoteType> kinds{NTS, TPC, GRK, HEB};
    const bool developer = KyvTypes::Userlevel(ulDeveloper);
    if (developer)
        kinds << VSN;
    QStringList titles;
    QString selected;
    for (TNoteType kind : kinds) {
        const TNotePtr defaultPtr = catalogue->GetModuleDefault(kind);
        // The search starts before the first handle; GetNextModuleHandle moves it on and ends the
        // loop when it returns false.
        TModuleHandle handle = -1;
        while (catalogue->GetNextModuleHandle(handle)) {
            catalogue->SetModuleHandle(handle);
            if (!catalogue->ValidHeader() || catalogue->GetModuleNoteType() != kind)
                continue;
            const QString abbr = catalogue->GetModuleAbr();
            if (BibleFil::IsInstallationModule(abbr))
                continue;
            const bool text = catalogue->GetModuleDBCode() == dbText && !BibleFil::IsOnHardDrive(catalogue->GetModulePath());
            // A set that fails the text test is still listed for a developer who exports, but
            // never for import.
            if (!text && !(developer && !Nts_Import))
                continue;
            const TNotePtr ptr = catalogue->GetModuleNotePtr();
            const QString title = abbr + QStringLiteral(" - ") + catalogue->GetModuleTitle();
            titles << title;
            if (selected.isEmpty() && ptr == defaultPtr)
                selected = title;
        }
        catalogue->EndAccess();
    }
    titles.sort(Qt::CaseInsensitive);
    IN_Name->addItems(titles);
    // Sorting has moved the rows, so the default is found again by its full text rather than by an
    // index.
    if (!selected.isEmpty())
        if (const QList<QListWidgetItem *> found = IN_Name->findItems(selected, Qt::MatchExactly); !found.isEmpty())
            IN_Name->setCurrentItem(found.first());
}

void TImportNotes::FormShowRtn()
{
    // Filling the boxes below sends change signals. The flag holds them back until the list,
    // folder and range are all in place.
    inSelection_ = true;
    FillList();
    // The texts come by position. value() gives an empty string for a line that is absent, so a
    // short message leaves a blank label instead of failing.
    const QStringList texts =
        Msgs::FormMessageLines(Nts_Import ? Msgs::FormImportModule : Msgs::FormExportModule);
    setWindowTitle(texts.value(0));
    IN_NameLab->setText(texts.value(1));
    In_DirectoryLab->setText(texts.value(2));
    IN_RangeLab->setText(texts.value(3));
    IN_Action->setTitle(texts.value(4));
    IN_Append->setText(texts.value(5));
    IN_Sequence->setText(texts.value(6));
    CmdSetRange->setText(texts.value(7));
    IN_BatchMode->setText(texts.value(8));
    if (!Nts_Import) {
        In_VerseList->setText(texts.value(9));
        In_FromDateLab->setText(texts.value(10));
    }
    if (Nts_Import) {
        DLLNotes::NoteTextFlushNoteBufferAndReset();
        In_FromDate->hide();
        In_FromDateLab->hide();
    } else {
        KeyRtns::KeyLoadComboBox(In_FromDate, ksDate, false);
        In_FromDate->setEditText(QStringLiteral("2000/01/01"));
    }
    for (QWidget *w : {static_cast<QWidget *>(IN_Range), static_cast<QWidget *>(IN_RangeLab),
                       static_cast<QWidget *>(CmdSetRange), static_cast<QWidget *>(CmdOK),
                       static_cast<QWidget *>(CmdOKExit)})
        w->setEnabled(false);
    KeyRtns::KeyLoadComboBox(In_Directory, ksImportExport, false);
    KeyRtns::KeyLoadComboBox(IN_Range, ksImportExportRange, false);
    // setCurrent is both the test and the action: a default folder that can't be entered is
    // replaced by UDPath, and the current directory then stays as it was.
    QString folder = MdiForm ? MdiForm->DefaultDirectory[ddNoteImportExport] : QString();
    if (folder.isEmpty() || !QDir::setCurrent(folder))
        folder = KyvTypes::UDPath;
    In_Directory->setEditText(folder);
    // Must follow the setting of the folder, which the filter reads, and FillList, whose rows it
    // takes as its candidates.
    if (Nts_Import)
        DeleteExcessNotesOnImport();
    inSelection_ = false;
    // Filtering may have removed the default row, so the first one is taken. If a row survived,
    // its click was held back by inSelection_ and is made up for here.
    if (IN_Name->count() > 0 && !IN_Name->currentItem()) {
        SelectFirst();
    } else if (IN_Name->currentItem()) {
        IN_NameClick();
    }
    if (Nts_Import) {
        AutoSelectFolder();
        IN_BatchMode->setChecked(ExportFileExists());
        UnicodeConversion->setChecked(false);
        UnicodeConversion->setEnabled(false);
    } else if (!KyvTypes::Userlevel(ulDeveloper)) {
        Msgs::ErrMsgRtn(Msgs::WarningCopyright, QString());
    }
}

// The row is set under the guard and the handler called by hand. It thus runs exactly once, even
// when row 0 was already current and Qt would send no signal.
void TImportNotes::SelectFirst()
{
    inSelection_ = true;
    IN_Name->setCurrentRow(0);
    inSelection_ = false;
    IN_NameClick();
}

bool TImportNotes::ExportFileExists() const
{
    return !ModuleAbr.isEmpty() && QFileInfo(Folder() + BatchFile()).isFile();
}

// The folder of the folder history that holds the selection's export file.
void TImportNotes::AutoSelectFolder()
{
    // A folder that already holds the file is kept. Otherwise the first match in the history wins,
    // in the order of the box.
    if (ModuleAbr.isEmpty() || ExportFileExists())
        return;
    for (int i = 0; i < In_Directory->count(); ++i) {
        const QString folder = WithSlash(In_Directory->itemText(i));
        if (QFileInfo(folder + BatchFile()).isFile()) {
            // Without the blocker, In_DirectoryChange could call IN_NameClick, which itself calls
            // this method.
            const QSignalBlocker block(In_Directory);
            In_Directory->setEditText(folder);
            return;
        }
    }
}

// Reduces the list to the sets that have a non-empty export file in the folder. For "Abc - My
// notes" it looks for "Abc.Exp" in any letter case. Because it starts from candidates_, a set
// dropped for one folder comes back when another folder holds its file.
bool TImportNotes::DeleteExcessNotesOnImport()
{
    // The sets of this opening: every filtering starts again from all of
    // them, and a set made since the last opening is among them.
    if (!haveCandidates_) {
        for (int i = 0; i < IN_Name->count(); ++i)
            candidates_ << IN_Name->item(i)->text();
        haveCandidates_ = true;
    }
    const QString current = IN_Name->currentItem() ? IN_Name->currentItem()->text() : QString();
    const QStringList files = QDir(Folder()).entryList({QStringLiteral("*.Exp"), QStringLiteral("*.EXP"),
                                                        QStringLiteral("*.exp")},
                                                       QDir::Files);
    // Saved rather than simply cleared at the end: FormShowRtn calls this with the flag already
    // set and still needs it afterwards.
    const bool wasInSelection = inSelection_;
    inSelection_ = true;
    IN_Name->clear();
    for (const QString &candidate : std::as_const(candidates_)) {
        const QString name = FirstToken(candidate) + QStringLiteral(".Exp");
        for (const QString &file : files)
            if (file.compare(name, Qt::CaseInsensitive) == 0 && QFileInfo(Folder() + file).size() > 0) {
                IN_Name->addItem(candidate);
                break;
            }
    }
    // The same set stays selected if it passed the filter; otherwise there may be no current row,
    // and callers use SelectFirst.
    if (const QList<QListWidgetItem *> found = IN_Name->findItems(current, Qt::MatchExactly); !found.isEmpty())
        IN_Name->setCurrentItem(found.first());
    inSelection_ = wasInSelection;
    if (IN_Name->count() == 1)
        CmdOKExit->setEnabled(true);
    return IN_Name->count() > 0;
}

bool TImportNotes::CmdOKEnabledFlg() const
{
    // Entry 0 of UserVerseList must be positive, and the verses follow from entry 1. value(0)
    // gives 0 for an empty list, so that case needs no test of its own.
    return !IN_Range->currentText().trimmed().isEmpty() || (In_VerseList->isChecked() && KyvTypes::UserVerseList.value(0) > 0);
}

void TImportNotes::EnableOK(bool Enabled)
{
    CmdOK->setEnabled(Enabled);
    CmdOKExit->setEnabled(Enabled);
    // A grey OK tells what it waits for.
    QString missing;
    // An export that has a range gets no hint, as when CmdOKClick greys the buttons during its
    // run.
    if (!Enabled)
        missing = Nts_Import ? QStringLiteral("Choose a note set whose export file is in the folder.")
                  : IN_Range->currentText().trimmed().isEmpty()
                      ? QStringLiteral("Enter a range (or press Set Range), or choose the user verse list, to export.")
                      : QString();
    for (QPushButton *b : {CmdOK, CmdOKExit})
        b->setToolTip(missing);
}

// The verse list and the range exclude each other: with the list in use, OK needs no range and the
// range controls go grey. The list is offered only for an NTS set and a list that holds verses.
void TImportNotes::SetVerseListOption()
{
    if (Nts_Import)
        return;
    const bool offered = NoteType == NTS && KyvTypes::UserVerseList.value(0) > 0;
    In_VerseList->setEnabled(offered);
    const bool byList = offered && In_VerseList->isChecked();
    if (byList)
        EnableOK(true);
    IN_Range->setEnabled(!byList);
    IN_RangeLab->setEnabled(!byList);
    CmdSetRange->setEnabled(!byList && NoteType == NTS);
}

void TImportNotes::IN_NameClick()
{
    if (inSelection_)
        return;
    inSelection_ = true;
    const QListWidgetItem *item = IN_Name->currentItem();
    ModuleAbr = item ? FirstToken(item->text()) : QString();
    // These values stay when the abbreviation is not in the catalogue, so nothing of the previous
    // selection is carried over.
    NoteType = ntUndefined;
    NotePtr = -1;
    TModuleCode code = mcUndefined;
    if (const BibleFil::TModuleLookup entry(ModuleAbr, BibleFil::TModuleLookup::AnyEntry); entry) {
        NoteType = entry->GetModuleNoteType();
        NotePtr = entry->GetModuleNotePtr();
        code = entry->GetModuleCode();
    }
    // Has to run before the tick is looked at further down, where a box disabled here also loses
    // its tick.
    SetVerseListOption();
    bool useRange = false;
    if (IN_BatchMode->isChecked()) {
        if (Nts_Import) {
            AutoSelectFolder();
            // Batch import needs the file and no range; batch export needs a range or the verse
            // list.
            EnableOK(ExportFileExists());
        } else {
            EnableOK(CmdOKEnabledFlg());
            useRange = true;
        }
        if (IN_Append->isChecked()) {
            UnicodeConversion->setChecked(false);
            UnicodeConversion->setEnabled(false);
        } else {
            UnicodeConversion->setEnabled(true);
        }
    } else {
        EnableOK(!IN_Range->currentText().trimmed().isEmpty());
        AutoSelectFolder();
        // A single-module selection whose export file exists is switched to batch mode and worked
        // out afresh. The flag must be released first, or the inner call would return at once. The
        // batch branch makes no such call, so this goes one level deep.
        if (ExportFileExists()) {
            IN_BatchMode->setChecked(true);
            inSelection_ = false;
            IN_NameClick();
            return;
        }
        UnicodeConversion->setChecked(false);
        UnicodeConversion->setEnabled(false);
        useRange = true;
    }
    if (!Nts_Import)
        In_VerseList->setChecked(In_VerseList->isChecked() && In_VerseList->isEnabled());
    const bool nonStandard = code == mcNonStdBible || code == mcNonStdBibleText;
    // Set Range is for NTS sets with standard verses only, and not while the verse list replaces
    // the range.
    CmdSetRange->setEnabled(useRange && NoteType == NTS && !nonStandard &&
                            !(In_VerseList->isChecked() && !Nts_Import));
    const bool byList = !Nts_Import && In_VerseList->isChecked();
    IN_Range->setEnabled(useRange && !byList);
    IN_RangeLab->setEnabled(useRange && !byList);
    if (Nts_Import) {
        IN_Sequence->setEnabled(!useRange);
        if (!useRange)
            IN_Sequence->setChecked(true);
    }
    inSelection_ = false;
}

void TImportNotes::In_DirectoryChange()
{
    if (inSelection_)
        return;
    const QString text = In_Directory->currentText().trimmed();
    // Half-typed names pass through here: on the way to "D:/Notes", "D:/No" is no folder, and
    // nothing changes until the text names one.
    if (text.isEmpty() || !QFileInfo(text).isDir())
        return;
    QDir::setCurrent(text);
    IN_NameClick();
    // The filter comes after IN_NameClick, which may itself have moved the folder box through
    // AutoSelectFolder.
    if (Nts_Import) {
        DeleteExcessNotesOnImport();
        if (IN_Name->count() > 0 && !IN_Name->currentItem())
            SelectFirst();
    }
}

void TImportNotes::IN_AppendClick()
{
    // Appending and conversion exclude each other; UnicodeConversionClick keeps the same rule from
    // the other side.
    if (IN_Append->isChecked()) {
        UnicodeConversion->setChecked(false);
        UnicodeConversion->setEnabled(false);
    } else if (IN_BatchMode->isChecked() && !Nts_Import) {
        UnicodeConversion->setEnabled(true);
    } else if (IN_BatchMode->isChecked()) {
        UnicodeConversion->setEnabled(true);
    }
}

void TImportNotes::IN_BatchModeClick() { IN_NameClick(); }

void TImportNotes::In_VerseListClick()
{
    // Emptying the range leaves the verse list as the only choice of what to export.
    if (In_VerseList->isChecked())
        IN_Range->setEditText(QString());
    SetVerseListOption();
    IN_NameClick();
}

void TImportNotes::UnicodeConversionClick()
{
    if (UnicodeConversion->isChecked() && IN_Append->isChecked())
        UnicodeConversion->setChecked(false);
}

void TImportNotes::CmdSetRangeClick()
{
    QString range = IN_Range->currentText().trimmed();
    bool confirmed = false;
    // The range dialog answers through range and confirmed, which are read only after StepAside
    // has returned. A cancelled dialog leaves the box alone.
    VB::StepAside(this, [&] {
        auto *dialog = new TSetRanges(parentWidget());
        dialog->FormInit(range, KyvTypes::CurrentBibleVersion, confirmed);
        VB::ShowForm(dialog);
    });
    if (confirmed)
        IN_Range->setEditText(range);
}

void TImportNotes::CmdBrowseClick()
{
    QString folder = In_Directory->currentText();
    // Setting the text sends the change signal, so the new folder takes effect through
    // In_DirectoryChange.
    if (VCL_FM::DialogueSelectDirectory(this, folder, 0, 0))
        In_Directory->setEditText(folder);
}

void TImportNotes::CmdOKClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EnableOK(false);
    // Every return after Exit is disabled must call this, or the wait cursor and the grey Exit
    // button would remain.
    const auto done = [this] {
        QApplication::restoreOverrideCursor();
        CmdExit->setEnabled(true);
    };
    if (!IN_Name->currentItem()) {
        QApplication::restoreOverrideCursor();
        return;
    }
    CmdExit->setEnabled(false);
    if (Nts_Import) {
        Remembered().AppendImport = IN_Append->isChecked();
    } else {
        Remembered().AppendExport = IN_Append->isChecked();
        const QString date = In_FromDate->currentText().trimmed();
        In_Notes::CheckSelectionDate(date, In_FromDateLab->text() + u' ' + date, windowTitle());
    }
    In_Notes::TNoteTransfer t;
    t.Append = IN_Append->isChecked();
    t.Range = IN_Range->currentText().trimmed();
    // Refreshes ModuleAbr, NoteType and NotePtr for the record. It can also move the folder box,
    // so Folder() is read only after it.
    IN_NameClick();
    t.ModuleAbr = ModuleAbr;
    t.NoteType = NoteType;
    t.NotePtr = NotePtr;
    if (const BibleFil::TModuleLookup entry(ModuleAbr, BibleFil::TModuleLookup::AnyEntry); entry)
        t.BibleText = IsBibleText(entry->GetModuleCode());
    ErrorFlg = false;
    t.DefaultDirectory = Folder();
    t.Caption = windowTitle();
    t.UnicodeConversion = UnicodeConversion->isChecked();
    t.SequenceCheck = IN_Sequence->isChecked();
    t.FromDate = In_FromDate->currentText().trimmed();
    // The range box doubles as the progress line during the transfer. Its signals are blocked so
    // that progress text is not handled as a new range, and user input is held back so that no
    // click starts a second run.
    t.Status = [this](const QString &text) {
        const QSignalBlocker block(IN_Range);
        IN_Range->setEditText(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // No drive letters here: the folder itself must be there.
    if (t.DefaultDirectory.isEmpty() || !QFileInfo(t.DefaultDirectory).isDir()) {
        IOLib::SignalContinue(QStringLiteral("TImportNotes.CmdOKClick Folder does not exist <") + t.DefaultDirectory +
                              QLatin1Char('>'));
        done();
        return;
    }
    KeyRtns::KeyPush(In_Directory->currentText().trimmed(), ksImportExport);
    KeyRtns::KeyPush(t.Range, ksImportExportRange);
    DLLCalls::SetMdsPtr(VSN, KyvTypes::CurrentBibleVersion, {}, 1);
    if (IN_BatchMode->isChecked()) {
        if (Nts_Import) {
            if (Hooks().IsValidRestorePath(t.DefaultDirectory, windowTitle()))
                In_Notes::IN_BatchIN(t);
        } else {
            Remembered().VerseListExport = In_VerseList->isChecked();
            t.UseVerseList = In_VerseList->isChecked();
            // Entry 0 is left out: the record takes the verses alone.
            t.VerseList = KyvTypes::UserVerseList.mid(1);
            In_Notes::IN_BatchOUT(t);
        }
    } else if (Hooks().IsValidRestorePath(t.DefaultDirectory, windowTitle())) {
        In_Notes::IN_Module(t, Nts_Import);
    }
    ErrorFlg = t.ErrorFlg;
    // Only an import that replaced the notes and met no error rebuilds the dictionary.
    // NoteHighLightFlg, once true, stays so over later imports, and CmdExitClick then refreshes
    // the windows.
    if (Nts_Import && !t.Append && !ErrorFlg) {
        DictLib::BuildSystemDictionaryAndLibraryForModule(ModuleAbr);
        NoteHighLightFlg = NoteHighLightFlg || DLLNotes::IsNoteHightlightModule(NoteType, NotePtr);
    }
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    {
        const QSignalBlocker block(IN_Range);
        // The progress text is removed: the user's range returns after success, and an empty box
        // after an error.
        IN_Range->setEditText(ErrorFlg ? QString() : t.Range);
    }
    done();
    if (Nts_Import) {
        DeleteExcessNotesOnImport();
        // With no set left to import the dialog closes itself, and the return skips the refresh of
        // controls below.
        if (IN_Name->count() == 0) {
            CmdExitClick();
            return;
        }
        if (IN_Name->count() == 1)
            SelectFirst();
    }
    // Sets the OK buttons again, which were greyed at the start, from the selection as it is now.
    IN_NameClick();
}

void TImportNotes::CmdOKExitClick()
{
    CmdOKClick();
    // CmdOKClick may already have closed the dialog, and the visibility test keeps the exit steps
    // from running twice. After an error the dialog stays open.
    if (!ErrorFlg && isVisible())
        CmdExitClick();
}

void TImportNotes::CmdExitClick()
{
    // FormShowRtn reads this default folder at the next opening.
    Common::SaveDefaultDirectory(In_Directory->currentText().trimmed(), ddNoteImportExport);
    QDir::setCurrent(currentDirectory_);
    Hooks().StatusUpDt();
    if (NoteHighLightFlg)
        MdiCTL::MdiRefresh(0);
    reject();
}

void TImportNotes::CmdHelpClick() { Msgs::TB_Help(Nts_Import ? Msgs::HelpImportModule : Msgs::HelpExportModule); }

namespace ImportNotes {

void ShowForm(bool Import)
{
    // With no main form the dialog is created without a parent.
    QWidget *owner = MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
    VB::ShowForm(new TImportNotes(Import, owner));
}

} // namespace ImportNotes
