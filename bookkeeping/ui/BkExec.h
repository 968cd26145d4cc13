#pragma once
// The bookkeeping hub (form TBooksProcess): the open client and period in
// its caption, and the bookkeeping commands in three groups. Edit commands
// hand a client file to the program's text editor and close the hub (the
// editor's close brings a new hub back, for the same client); Process
// commands check and carry the books; Print commands write reports to the
// editor, an RTF file in the client folder, or the printer.
//
// A command whose routine is not built yet stays disabled whatever the
// enabling rules say.
#include "core/ui/VBUi.h"

#include <QMap>
#include <QStringList>

#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;

class TBooksProcess : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TBooksProcess(QWidget *parent = nullptr);

    QString InitialCaption;
    QStringList FileNames;
    QString OptionFileName;

    QPushButton *Button(const QString &Name) const { return buttons_.value(Name); }
    QCheckBox *PrinterOutput = nullptr;
    QCheckBox *FileOutput = nullptr;

    void FormCreate();
    // Opens the files in the editor and closes the hub; false (the hub
    // stays) when no editor window came.
    bool CmdEdit(const QString &FileName);
    bool CmdEditMultiple(const QStringList &FileNames);
    void DisableAdditionalActions(bool Flag);
    void SetEnable(bool Flag);
    void SetOutputFile(const QString &RtfName);
    // A plain report in the editor, with a font to suit the screen; the
    // file is deleted afterwards.
    void ShowReport(const QString &FileName);
    void PrinterOutputClick();
    void FileOutputClick();
    void CmdProcessCheckClick();
    void CmdProcessInternetClick();
    void CmdPrintChequesClick();
    void CmdPrintQFXClick();
    void CmdPrintTravelLogClick();
    void CmdSelectClick();
    void CmdExitClick();
    // Out of sight while a form of its own shows, and back, still modal.
    void StepAside();
    void ComeBack();

    // Whether the report goes to an RTF file: a report to the printer is
    // printed even with "Print To File" ticked.
    static bool ReportToFile();
    // The editor font size for a plain report at a screen width.
    static int ReportFontSize(int ScreenWidth);
    // The hub is to reload the account table when it opens next (its
    // editor has just been opened).
    static bool &ReloadAccountTable();
    // The sample lines of a new missing-cheque list and a new option file.
    static QStringList MissingChequeSample();
    static QStringList ExtractSample();

private:
    void Build();
    // Runs a report to the target the check boxes chose; a plain report is
    // shown in the editor and deleted.
    void PrintReport(const std::function<bool(const QString &Target, bool ToFile)> &Report);
    // The month extracted, then Report; faulty books go to Check Entries.
    void PrintExtracted(const QString &RtfName, const std::function<bool(const QString &Target, bool ToFile)> &Report);
    void Command(const QString &Name);
    void EditWithDisable(const QString &FileName);
    void EditStatements(const QString &Year, const QString &Month);
    void Enable(const QString &Name, bool Flag);
    static bool IsBuilt(const QString &Name);

    QMap<QString, QPushButton *> buttons_;
    bool notFirstTime_ = false;
};

namespace BkExec {
// Client selection, then the hub (the main window's Process Books).
void ProcessBooks();
// The hub again for the client still open (an editor of bookkeeping origin
// has closed).
void ShowBooksProcess();
} // namespace BkExec
