#pragma once
// Vrs2Cpbd: the dialog "Export Verses to ClipBoard". The user types a verse
// reference or range (or takes the user verse list), picks a Bible version
// and a few options, and the verses go on the clipboard quoted and followed
// by their reference in small type: as RTF and always also as plain text, in
// one clipboard entry, then pasted into a running word processor. The dialog
// can stay open for several copies and can append to an earlier copy.
//
// The four reading options (Strong's numbers, footnotes, variants, paragraph
// mode) are kept in a settings text of four words "1" or "0" that the user
// configuration reads and writes; the main window keeps the other choices.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/ui/VBUi.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

namespace Vrs2Cpbd {

// The choices the main window keeps between uses of the dialog.
struct TMainWindowChoices {
    bool CopyUserVerseList = false;
    bool CopyAlternateVersion = false;
    bool CopyIncludeVerseNumbers = false;
    bool CopyRTFMode = true;
};
TMainWindowChoices &MainWindowChoices();

// "1 0 0 1": Strong's numbers, footnotes, variants, paragraph mode.
QString GetVersesToClipboardSettings();
void SetVersesToClipboardSettings(const QString &Text);

// The quotation marks of the main window's verse style: "« " and "»" for the
// French style, else the curly double quotes.
QString GetOpeningDoubleQuote();
QString GetClosingDoubleQuote();

// Every "\cf" code up to the next blank becomes blanks, and every " {*}"
// goes, so that plain text keeps no colour codes.
QString RemoveColourRtfCode(const QString &Text);

} // namespace Vrs2Cpbd

class TExport2ClipBoard : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TExport2ClipBoard(QWidget *parent = nullptr);
    ~TExport2ClipBoard() override;

    // Presets the dialog: the version, the reference of Verse (when above 0)
    // and whether copies are appended to the clipboard.
    void FormInit(TNotePtr Version, int Verse, bool AppendToClipboard, bool Unused = false);
    // The versions copied beside each verse ("Parallel Bibles"): the main
    // window's alternate versions, else those of the window it opened from.
    void SetAlternateVersions(const TAltVersion &Versions);

    void FormCreate();
    void CmdCopyClick();
    void CmdCopyExitClick();
    void CmdExitClick();
    void CmdHelpClick();
    void CmdSetRangeClick();
    void VerseReferenceClick();
    void BringToFrontTimerTimer();

    QPushButton *CmdCopy = nullptr, *CmdCopyExit = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr,
                *CmdSetRange = nullptr;
    QComboBox *VerseReference = nullptr;
    QLabel *VerseReferenceLab = nullptr;
    QListWidget *SelVersion = nullptr;
    QLabel *SelVersionLab = nullptr;
    QCheckBox *CopyUserVerseList = nullptr, *CopyAlternateVersion = nullptr, *CopyIncludeVerseNumbers = nullptr,
              *CopyIncludeStrongs = nullptr, *CopyIncludeFootnotes = nullptr, *CopyIncludeVariants = nullptr,
              *CopyInParagraphMode = nullptr;
    QGroupBox *CopyClipBoard = nullptr;
    QRadioButton *CopyRTFMode = nullptr, *CopyTextMode = nullptr;
    QTimer *BringToFrontTimer = nullptr;

    bool Append = false;
    bool AutoCloseFlg = false;
    QString MemoBuf;
    // The form of the text being built (RTF or plain): a copy builds both,
    // and the user's choice on the form stays as it was.
    bool BuildingRtf = false;
    int VerseCount = 0;
    int VersesCopiedToClipboard = 0;
    TNotePtr VersionId = -1;
    TAltVersion Alternates;
    QString VersionName;
    QString PassageReference;

    // The text of the verses in List (no count element; "a, 0, b" is the run
    // a..b), formatted (RTF) or plain.
    QString GetDataText(bool Formatted, const QList<int> &List, const QString &Names);

protected:
    // Enter copies: with "Copy & Exit" while it is offered, else with "Copy".
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SaveSettings();
    void RestoreSettings();
    void SelectVersion();
    void SetTextMode(bool Formatted);
    void PutVerses(int First, int Last, const QString &Names);
    bool PutVerse(TNotePtr Version, int Verse, TFormatType Format, bool &FirstVerse);
    QString RunReference(int First, int Last) const;

    TCodePage PreviousCodePage = CDPG_English;
    TDataBaseOptions ReadOptions;
};
