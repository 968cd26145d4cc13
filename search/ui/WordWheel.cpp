/*
 * Replaces one unknown word of a search with a listed or typed one. FormInit stores the module and
 * the address of the caller's flag, and FormShowRtn fills the list by walking the engine's sound
 * matches. A click copies a list entry into WWText, and OK puts that text into the main window's
 * search text through ReplaceFailedWord. The failed word is not kept here: it is read from
 * DLLCalls::Parserr() when the list is filled and again on OK, so the engine's value must not
 * change in between.
 */
#include "search/ui/WordWheel.h"

#include "core/HelpIds.h"
#include "core/WinSysLog.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/ui/CommonForms.h"
#include "core/ui/VCL_FM.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsSearch.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace WordWheel {

QString ReplaceFailedWord(const QString &SearchText, const QString &Failed, const QString &Chosen)
{
    // A blank at each end lets the first and last words match the same blank-word-blank pattern as
    // the others. A word that touches punctuation, as in "(lovv", is not found.
    const QString text = u' ' + SearchText.trimmed() + u' ';
    // The engine names the failed word in its own case ("Lovv" for "lovv").
    const qsizetype at = text.indexOf(u' ' + Failed + u' ', 0, Qt::CaseInsensitive);
    // An empty Failed would search for two blanks and could hit a gap between words, so it counts
    // as not found.
    if (Failed.isEmpty() || at < 0)
        return QString();
    // The blank at the match stays and a second one is added. With "faith lovv hope", "Lovv" and
    // "love", the match is at 6, the left part is " faith ", the rest from 11 is " hope ", and the
    // result is "faith  love hope".
    return (text.left(at + 1) + u' ' + Chosen + text.mid(at + 1 + Failed.size())).trimmed();
}

TWordWheel::TWordWheel(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("WordWheel"));
    resize(330, 300);
    WWPrompt = new QLabel(this);
    WWPrompt->setObjectName(QStringLiteral("WWPrompt"));
    WWPrompt->setGeometry(12, 10, 210, 18);
    WWText = new QLineEdit(this);
    WWText->setObjectName(QStringLiteral("WWText"));
    WWText->setGeometry(12, 30, 210, 24);
    WWList = new QListWidget(this);
    WWList->setObjectName(QStringLiteral("WWList"));
    WWList->setGeometry(12, 60, 210, 228);
    CmdOK = VB::DialogButton(this, "CmdOK", QStringLiteral("OK*"), QRect(232, 30, 88, 25));
    CmdExit = VB::DialogButton(this, "CmdExit", QStringLiteral("Exit*"), QRect(232, 64, 88, 25));
    CmdHelp = VB::DialogButton(this, "CmdHelp", QStringLiteral("Help*"), QRect(232, 98, 88, 25));
    CmdOK->setDefault(true);
    connect(CmdOK, &QPushButton::clicked, this, &TWordWheel::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &TWordWheel::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TWordWheel::CmdHelpClick);
    connect(WWList, &QListWidget::itemClicked, this, &TWordWheel::WWListClick);
    connect(WWList, &QListWidget::itemDoubleClicked, this, &TWordWheel::WWListDblClick);
}

TWordWheel::~TWordWheel() = default;

// Keeps the address of RetFlg, since the answer comes only with a later click. The flag starts as
// false, so closing the dialog without OK reports no replacement.
void TWordWheel::FormInit(TNoteType WNoteType, TNotePtr WNotePtr, bool &RetFlg)
{
    QElapsedTimer elapsed;
    elapsed.start();
    NoteType = WNoteType;
    NotePtr = WNotePtr;
    retptr = &RetFlg;
    RetFlg = false;
    FormShowRtn();
    // Time alone decides on this log entry: it is written when filling the list took more than a
    // second, whether or not words were found.
    if (elapsed.elapsed() > 1000) {
        QString folder;
        if (BibleFil::BibleCtl && BibleFil::BibleCtl->FindModuleType(NoteType, NotePtr))
            folder = BibleFil::BibleCtl->GetModulePath();
        if (BibleFil::BibleCtl)
            BibleFil::BibleCtl->EndAccess();
        WinSys::StartupLog(QStringLiteral("TWordWheel.FormInit Search Failed for Module:") + folder + QStringLiteral(" <") +
                     DLLCalls::Parserr() + u'>');
    }
}

void TWordWheel::FormShowRtn()
{
    const QString failed = DLLCalls::Parserr();
    // Without a failed word the dialog keeps its title, text and list as they are.
    if (failed.isEmpty())
        return;
    setWindowTitle(Msgs::GetMessage(Msgs::FormWordWheel) + QStringLiteral(" <") + failed + u'>');
    WWPrompt->setText(Msgs::GetMessage(Msgs::mgNextMessage));
    Msgs::ClearExcessMessageLines();
    WWText->clear();
    WWList->clear();
    QString word = failed;
    // A wildcard query has no sound to match.
    if (!failed.startsWith(u'*') &&
        DLLCallsSearch::WordSX(NoteType, NotePtr, word, true) == DLLCallsSearch::wxFound) {
        // The first call starts the walk and adds nothing to the list. Each further call, with
        // false, goes on from the word in next, until the result is no longer wxFound.
        QString next = word;
        while (DLLCallsSearch::WordSX(NoteType, NotePtr, next, false) == DLLCallsSearch::wxFound)
            WWList->addItem(next);
    }
    // With nothing to choose from, the word goes into the text field to be corrected by hand. When
    // there are matches the field stays empty, and OK changes nothing until a word is clicked or
    // typed.
    if (WWList->count() == 0) {
        WWText->setText(word);
        WWList->setEnabled(false);
    }
    Common::SetFormDefaults(this);
}

void TWordWheel::WWListClick()
{
    if (QListWidgetItem *item = WWList->currentItem())
        WWText->setText(item->text());
}

void TWordWheel::WWListDblClick()
{
    // The copy comes first because CmdOKClick reads the text field, not the list.
    WWListClick();
    CmdOKClick();
}

// The dialog is accepted even when nothing was replaced, so the caller must go by the flag and not
// by the dialog's result.
void TWordWheel::CmdOKClick()
{
    const QString failed = DLLCalls::Parserr();
    if (!WWText->text().isEmpty() && !failed.isEmpty() && MdiForm) {
        const QString replaced = WordWheel::ReplaceFailedWord(MdiForm->search_text, failed, WWText->text());
        if (!replaced.isEmpty()) {
            MdiForm->search_text = replaced;
            if (retptr)
                *retptr = true;
        }
    }
    accept();
}

void TWordWheel::CmdExitClick()
{
    if (retptr)
        *retptr = false;
    reject();
}

void TWordWheel::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpWordWheel); }

} // namespace WordWheel
