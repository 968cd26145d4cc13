/*
 * Builds the language conversion form and passes its choices to LanguageConversion, which holds
 * the settings and runs the steps. BuildControls makes and connects the controls, then FormCreate
 * fills them and registers the form as the open one. While a step runs, its log lines and progress
 * text come back through two callbacks that point into the form, so these are cleared when the
 * form goes. OK needs both a step and a Bible; after a run the step must be chosen anew. The log
 * list is written to a file at the end of each run.
 */
#include "translation/ui/LanguageConversionForm.h"

#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "core/ui/CommonForms.h"
#include "platform/Dialogs.h"
#include "translation/LanguageConversion.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Returns a reference, so callers can set the pointer as well as read it. QPointer turns null by
// itself when the form is destroyed, so no dangling form is handed out.
QPointer<TLanguageConversionForm> &OpenConversionForm()
{
    static QPointer<TLanguageConversionForm> form;
    return form;
}

} // namespace

// The form deletes itself once closed, so it must be created with new and not used after close().
// BuildControls has to run first, because FormCreate fills the controls it makes.
TLanguageConversionForm::TLanguageConversionForm(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("LanguageConversionForm"));
    setWindowTitle(QStringLiteral("Language Conversion"));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    FormCreate();
}

TLanguageConversionForm::~TLanguageConversionForm()
{
    // The callbacks hold this form's address and must not outlive it. If another form has
    // registered meanwhile, the channels are that form's and are left alone. A null pointer is the
    // usual case after Exit.
    if (OpenConversionForm() == this || OpenConversionForm().isNull())
        LanguageConversion::ClearFormChannels();
}

TLanguageConversionForm *TLanguageConversionForm::Instance() { return OpenConversionForm().data(); }

// All controls get the form as parent or are put into its layout, so Qt deletes them with it. The
// connections come last, when each control exists.
void TLanguageConversionForm::BuildControls()
{
    const auto label = [this](const QString &text) { return new QLabel(text, this); };
    const auto list = [this](const char *name) {
        auto *box = new QListWidget(this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    Title = label(QStringLiteral("Prepare Material For New Language"));
    TranslationFunctionLab = label(QStringLiteral("Translation Function"));
    TargetBibleLab = label(QStringLiteral("Target Bible: "));
    TargetNoteSetLab = label(QStringLiteral("Target NoteSet:"));
    LogFileLab = label(QStringLiteral("Log File:"));
    ProgressStatus = label(QString());
    ProgressStatus->setObjectName(QStringLiteral("ProgressStatus"));
    TranslationFunction = list("TranslationFunction");
    TargetBible = list("TargetBible");
    TargetBible->setSortingEnabled(true);
    TargetNoteSet = list("TargetNoteSet");
    LogFile = list("LogFile");
    LanguagePrefix = new QLineEdit(this);
    LanguagePrefix->setObjectName(QStringLiteral("LanguagePrefix"));
    SegmentSize = new QSpinBox(this);
    SegmentSize->setObjectName(QStringLiteral("SegmentSize"));
    SegmentSize->setRange(1, 1024);
    SegmentSize->setSuffix(QStringLiteral(" K Bytes"));
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Otherwise Qt may let Enter, typed in the prefix field of a dialog, press one of the
        // buttons.
        b->setAutoDefault(false);
        return b;
    };
    CmdChangeBible = button("CmdChangeBible", QStringLiteral("Change Bible"));
    CmdOK = button("CmdOK", QStringLiteral("OK"));
    CmdExit = button("CmdExit", QStringLiteral("Exit"));
    CmdHelp = button("CmdHelp", QStringLiteral("Help"));

    auto *grid = new QGridLayout;
    grid->addWidget(TranslationFunctionLab, 0, 0);
    grid->addWidget(TargetBibleLab, 0, 1);
    grid->addWidget(TranslationFunction, 1, 0, 5, 1);
    grid->addWidget(TargetBible, 1, 1);
    grid->addWidget(CmdChangeBible, 2, 1);
    grid->addWidget(TargetNoteSetLab, 3, 1);
    grid->addWidget(TargetNoteSet, 4, 1);
    auto *settings = new QHBoxLayout;
    settings->addWidget(label(QStringLiteral("Language Prefix")));
    settings->addWidget(LanguagePrefix);
    settings->addWidget(label(QStringLiteral("Segment Size")));
    settings->addWidget(SegmentSize);
    grid->addLayout(settings, 5, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {CmdOK, CmdExit, CmdHelp})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Title);
    layout->addLayout(grid, 3);
    layout->addWidget(LogFileLab);
    layout->addWidget(LogFile, 2);
    layout->addWidget(ProgressStatus);
    layout->addLayout(buttons);

    connect(TranslationFunction, &QListWidget::itemSelectionChanged, this, [this] { TranslationFunctionClick(); });
    // itemClicked comes from the user alone, not from selecting a row in code. FormCreate
    // therefore calls TargetBibleClick itself, and CmdChangeBibleClick can clear the list without
    // running it. The step list uses the selection signal, which code triggers too.
    connect(TargetBible, &QListWidget::itemClicked, this, [this] { TargetBibleClick(); });
    connect(CmdChangeBible, &QPushButton::clicked, this, [this] { CmdChangeBibleClick(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
    connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
    resize(900, 640);
}

void TLanguageConversionForm::FormCreate()
{
    OpenConversionForm() = this;
    // The settings are loaded before anything below reads them, and the channels are set before a
    // Bible is chosen, so that text sent from then on has somewhere to go.
    LanguageConversion::LoadSettings();
    LanguageConversion::SetFormChannels({[this](const QString &text) { AddLogLine(text); },
                                         [this](const QString &text) { ProgressStatus->setText(text); }});
    TranslationFunction->addItems(LanguageConversion::StepCaptions());
    TargetBible->clear();
    const QString bibleId = LanguageConversion::ReadBibleId();
    // A Bible known from before is shown as the single row and chosen at once. Without one the
    // list offers all titles and waits for the user.
    if (!bibleId.isEmpty()) {
        TargetBible->addItem(bibleId);
        TargetBible->setCurrentRow(0);
        TargetBibleClick();
    } else {
        CmdChangeBibleClick();
    }
    CmdOK->setEnabled(false);
    Common::SetFormDefaults(this);
    // The title fonts are set after the form defaults, so that they have the last word.
    QFont font = Title->font();
    font.setPointSize(14);
    font.setBold(true);
    Title->setFont(font);
    font.setPointSize(12);
    TranslationFunctionLab->setFont(font);
    TargetBibleLab->setFont(font);
    SegmentSize->setValue(LanguageConversion::Settings().SegmentSize);
    LanguagePrefix->setText(LanguageConversion::Settings().LanguagePrefix);
    if (!LanguageConversion::HasConversionFolder())
        ProgressStatus->setText(QStringLiteral("No conversion folder: set [Registry] ") +
                                LanguageConversion::ConversionFolderKey + QStringLiteral(" of User.Ini"));
}

void TLanguageConversionForm::AddLogLine(const QString &Text)
{
    LogFile->addItem(Text);
    LogFile->scrollToBottom();
    // Steps run inside the click on OK, so the event loop gets no turn until they end; this asks
    // for the drawing at once instead of queueing it.
    LogFile->repaint();
}

void TLanguageConversionForm::UpdateOK()
{
    // A row can stay current after its selection was cleared, so the current row alone does not
    // show that a step is chosen.
    CmdOK->setEnabled(TranslationFunction->currentRow() >= 0 && !TranslationFunction->selectedItems().isEmpty() &&
                      !TargetBible->selectedItems().isEmpty());
}

void TLanguageConversionForm::TranslationFunctionClick() { UpdateOK(); }

void TLanguageConversionForm::TargetBibleClick()
{
    const QList<QListWidgetItem *> selected = TargetBible->selectedItems();
    if (selected.isEmpty())
        return;
    UpdateOK();
    // True means that the choice was taken over. The prefix in the settings may then be another
    // one, so the field is read from them again.
    if (LanguageConversion::ChooseTargetBible(selected.first()->text()))
        LanguagePrefix->setText(LanguageConversion::Settings().LanguagePrefix);
}

void TLanguageConversionForm::CmdChangeBibleClick()
{
    // The stored choice is dropped together with the list, so that the old Bible is not used while
    // none is selected.
    LanguageConversion::ClearTargetBible();
    TargetBible->clear();
    TargetBible->addItems(LanguageConversion::TargetBibleTitles());
    TargetBible->clearSelection();
    TargetBible->setCurrentRow(-1);
    CmdOK->setEnabled(false);
}

// Runs the chosen step and returns what it reports, or false when there was nothing to run. Size
// and prefix are stored first, since the step reads them from the settings and not from the
// controls.
bool TLanguageConversionForm::CmdOKClick()
{
    // Every file name of a step lies in the conversion folder; without one
    // nothing runs and nothing is deleted.
    if (!LanguageConversion::HasConversionFolder()) {
        Platform::TDialogRequest box;
        box.Type = Platform::TDialogType::Error;
        box.Caption = windowTitle();
        box.Text = QStringLiteral("No conversion folder is set: [Registry] ") + LanguageConversion::ConversionFolderKey +
                   QStringLiteral(" of User.Ini names it.");
        box.Buttons = Platform::dbOK;
        Platform::Dialogs().Show(box);
        return false;
    }
    const int step = TranslationFunction->selectedItems().isEmpty() ? -1 : TranslationFunction->currentRow();
    LanguageConversion::PrepareRun(SegmentSize->value(), LanguagePrefix->text());
    // Shows the prefix as PrepareRun left it in the settings, which need not be what was typed.
    LanguagePrefix->setText(LanguageConversion::Settings().LanguagePrefix);
    bool ran = false;
    if (step >= 0) {
        // The first step alone gets the wait cursor, and that on certain computers. Qt stacks
        // override cursors, so the same flag decides on setting and restoring.
        const bool busy = step == 0 && KyvTypes::IsMyComputer();
        if (busy) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            CmdOK->setEnabled(false);
        }
        ran = LanguageConversion::RunStep(step);
        if (busy)
            QApplication::restoreOverrideCursor();
    }
    // The whole list box is written, and this form does not empty it between runs, so lines of
    // earlier runs are saved again. A line about a failed save is added after the copy is taken
    // and does not count as output of the step.
    TStringList log;
    for (int i = 0; i < LogFile->count(); ++i)
        log.Add(LogFile->item(i)->text());
    if (!StrngLst::SaveToFile(log, LanguageConversion::LogFileName(), false))
        AddLogLine(QStringLiteral("*** cannot save <") + LanguageConversion::LogFileName() + QStringLiteral(">"));
    // A step that logged nothing keeps what it last showed (its totals,
    // such as the proper-noun list's counts); the steps clear their own
    // progress texts.
    if (log.Count() > 0)
        ProgressStatus->setText(QStringLiteral("0 ") + LanguageConversion::LogFileName());
    // Clearing the choice makes an accidental second OK impossible: each run needs a fresh
    // selection.
    TranslationFunction->clearSelection();
    TranslationFunction->setCurrentRow(-1);
    CmdOK->setEnabled(false);
    return ran;
}

void TLanguageConversionForm::CmdExitClick()
{
    // The pointer is emptied before closing, so that Instance() returns null at once. The form
    // itself is deleted later, when control is back in the event loop, and by then a new form may
    // have registered.
    if (OpenConversionForm() == this)
        OpenConversionForm() = nullptr;
    LanguageConversion::ClearFormChannels();
    close();
}

void TLanguageConversionForm::CmdHelpClick()
{
    Platform::TDialogRequest box;
    box.Type = Platform::TDialogType::Information;
    box.Caption = windowTitle();
    box.Text = QStringLiteral("See Index of \"Tools\" Module for English documentation.");
    box.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(box);
}
