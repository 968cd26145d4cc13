#pragma once
// The "Printer Options" dialog (unit Print, class TPrinter): what to print,
// from which modules and range, the page title and the destination (the
// printer, the clipboard, an RTF or HTML file). OK runs the print jobs of
// PrintJobs.h once per copy on the printer, once for a file or the
// clipboard; the dialog closes unless a job reported a failure.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/ui/PageControlForm.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/PrintJobs.h"

#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class TMdiChild;
class TPrintCanvas;

namespace MdicformOutput {
struct TPrintRequest;
}

namespace FormPrint {

// Installs the print canvas and the printing of other folders' reports.
void InstallPrintDialog();
// The print dialog of a text window's Print command, set up with Request and
// shown modally over Owner.
void ShowPrintDialog(TMdiChild *Owner, const MdicformOutput::TPrintRequest &Request);

} // namespace FormPrint

// Tab on the last control of a page shows the next page (the page-control
// form), Ctrl+Tab and Ctrl+Shift+Tab step through the pages.
class TPrinter : public TPageControlForm {
public:
    explicit TPrinter(QWidget *parent = nullptr);
    ~TPrinter() override;

    void FormInit(TPROpt FormType, TNoteType NoteType, TNotePtr NotePtr, const QString &Range,
                  const QString &PageTitle, const TVerseListArray &VerseList, TDataBaseOptions Options,
                  const TAltVersion &AltVersions);

    // The run and the handlers (public so the form's tests drive them).
    void CmdOkClick();
    void CmdExitClick();
    void CmdBrowseClick();
    void CmdSetRangeClick();
    void CmdHelpClick();
    void P_FileOutputClick();
    void P_WindowsPrinterClick();
    void P_HTMLFormatClick();
    void P_VerseListClick();
    void P_IncludeVerseTextWithVerseNotesClick();
    void SetParagraphMode();
    void PageControlChange();
    void CmdSetupPrinterClick();

    PrintJobs::TPrintJobs Jobs;
    // Renderers made in the last run (one per printed copy).
    int RenderersMade = 0;
    // Pages the last printed copy's renderer began.
    int PagesPrinted = 0;
    bool Closed = false;

    QTabWidget *PageControl;
    QWidget *PrintOutPutOptionsTab, *PrinterOptionsTab, *PrintVersionsTab, *PrintNotesTab, *PrintGreekTab,
        *PrintHebrewTab;
    QCheckBox *P_IncludeVerseText, *P_IncludeVerseNotes, *P_IncludeVerseTextWithVerseNotes, *P_Exegesis,
        *P_IncludeAlternateVersions, *P_IncludeNoteXrefVerses, *P_VerseList, *P_ParagraphMode;
    QLabel *P_PageTitleLab, *P_Range, *P_CopiesLab, *P_FileLab, *FontSizeLab;
    QComboBox *P_PageTitle, *P_RangeTxt, *P_Copies, *P_File;
    QPushButton *CmdSetRange, *CmdBrowse, *CmdVersions, *CmdNotes, *CmdGreek, *CmdHebrew, *CmdSetupPrinter, *CmdOk,
        *CmdExit, *CmdHelp;
    QSpinBox *P_CopiesSpin;
    QGroupBox *P_Destination;
    QRadioButton *P_WindowsPrinter, *P_Clipboard, *P_FileOutput;
    QCheckBox *P_TwoColumnsUp, *P_Double, *P_HTMLFormat, *P_SplitFile;
    QLabel *PrinterVersionsLab, *PrinterNotesLab, *PrinterGreekLab, *PrinterHebrewLab;
    QListWidget *PrinterVersions, *PrinterNotes, *PrinterGreek, *PrinterHebrew;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildControls();
    void FormInitPageControlTabbing();
    void ShowPrinterFontSize();
    QString ActiveWindowSelection() const;
    void FormShowRtn();
    void FormShowLoadCaptions();
    void FormShowLoadDefaultModules();
    void SaveDefaultModules();
    void ReadChoices();
    bool RunOneCopy(TNotePtr Version, bool &StopCopies);
    QString PageTitleFor(TPrinterOutput Output) const;

    TPROpt FormType = prALL;
    std::unique_ptr<TPrintCanvas> canvas_;
};
