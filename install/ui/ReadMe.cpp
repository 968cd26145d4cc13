/*
 * Loads a language-dependent text from the program folder into a dialog with a read-only memo: one
 * form for the news, which can print and copy it, and one for the screen-reader documentation,
 * whose OK button saves the support setting. LanguageFile finds the name and LoadText turns a file
 * that cannot be loaded into an empty list; the news form then flags itself Empty and closes,
 * while the other stays open with a blank memo. Each constructor records its size last, because
 * from then on resizeEvent undoes every change of size.
 */
#include "install/ui/ReadMe.h"

#include "bookkeeping/BKPrint.h"
#include "core/FormScaling.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/ui/CommonForms.h"
#include "install/SetUp.h"
#include "platform/FileNameResolver.h"
#include "shell/Configur.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ReadMe {

namespace {

// An installation text, else the main window's caption for the button.
QString TextOr(int N, const QString &Fallback)
{
    // Trimmed first, so a text of blanks alone also gives way to the fallback.
    const QString text = SetUp::InstallText(N).trimmed();
    return text.isEmpty() ? Fallback : text;
}

// An empty name, a failed load and a file without lines all give the same empty list, so callers
// need only test for that.
QStringList LoadText(const QString &fileName)
{
    TStringList lines;
    if (fileName.isEmpty() || !StrngLst::LoadFromFileExtended(lines, fileName))
        return {};
    return lines.ToQStringList();
}

// The option replaces only the family; the system's fixed font remains the base, and the size is
// scaled for the monitor either way.
QFont FixedFont(int points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!KyvTypes::Opt.FixedFontName.isEmpty())
        font.setFamily(KyvTypes::Opt.FixedFontName);
    font.setPointSize(FormScaling::ScaleForMonitor(points));
    return font;
}

QPlainTextEdit *NewMemo(QWidget *parent, const char *name)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QLatin1String(name));
    memo->setReadOnly(true);
    // A vertical scroll bar only: long lines wrap at the memo's width.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return memo;
}

QPushButton *NewButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // QDialog makes its buttons auto-default, so Enter could otherwise press whichever of them has
    // the focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

QString LanguageFile(const QString &Base)
{
    // With the language "Eng", the base "WhatsNew" is looked up as "WhatsNew.Eng". The folder and
    // the name found are joined without a separator, so HDPath must end with one.
    const QString name = Platform::FindNameInFolder(KyvTypes::HDPath, Base + u'.' + KyvTypes::Opt.Language);
    return name.isEmpty() ? QString() : KyvTypes::HDPath + name;
}

void ShowWhatsNew() { VB::ShowForm(new TSetupReadMe); }

void ShowWhatsNewAtStartup()
{
    // Over the main window, not over every window: a note editor or text
    // window the user opens while it is up comes to the front.
    QWidget *owner = MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
    auto *form = new TSetupReadMe(owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // The constructor has already tried to load the text, so an empty form is dropped here before
    // it can flash up on the screen.
    if (form->Empty) {
        form->deleteLater();
        return;
    }
    // With no main window, or with one that has finished its start, there is nothing to wait for.
    if (!MdiForm || MdiForm->FormShowExitCompleted) {
        form->show();
        return;
    }
    // The main window is still making its desktop's windows, and may show a
    // form of its own first: the text comes up in front once the window
    // stands with its desktop and no form is waiting for the user.
    auto *wait = new QTimer(form);
    // The conditions are polled five times a second. The timer is a child of the form and the form
    // a child of the owner, so the captured pointers cannot outlive what they point to.
    wait->setInterval(200);
    QObject::connect(wait, &QTimer::timeout, form, [form, wait, owner] {
        if (MdiForm && !MdiForm->FormShowExitCompleted)
            return;
        if ((owner && !owner->isVisible()) || QApplication::activeModalWidget())
            return;
        // Stopped before the form is shown; otherwise the next tick would pull it to the front
        // again, over whatever the user had turned to.
        wait->stop();
        form->show();
        form->raise();
        form->activateWindow();
    });
    wait->start();
}

void ShowVIReadMe() { VB::ShowForm(new TVIForm); }

} // namespace ReadMe

TSetupReadMe::TSetupReadMe(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("SetupReadMe"));
    // Paired with the restore at the end of the constructor: override cursors stack, so a return
    // in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString caption = ReadMe::TextOr(13, QStringLiteral("What is New"));
    // The main window's caption, when it has one, wins over the installation text.
    if (MdiForm && !MdiForm->Caption.isEmpty())
        caption = MdiForm->Caption;
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    // The member has the same name as the namespace; before "::" the compiler ignores the member,
    // so both can be used in one statement.
    ReadMe = ReadMe::NewMemo(this, "ReadMe");
    layout->addWidget(ReadMe);
    auto *buttons = new QHBoxLayout;
    CmdPrint = ReadMe::NewButton(this, "CmdPrint", ReadMe::TextOr(11, QStringLiteral("&Print")));
    const QStringList clipboard = Msgs::FormMessageLines(Msgs::FormSendVersesToClipBoard);
    CmdCopyToClipboard = ReadMe::NewButton(this, "CmdCopyToClipboard",
                                           Msgs::FormMessageLine(clipboard, 3, QStringLiteral("Clipboard")));
    Msgs::ClearExcessMessageLines();
    CmdOK = ReadMe::NewButton(this, "CmdOk", MdiForm && !MdiForm->CmdOKCaption.isEmpty() ? MdiForm->CmdOKCaption
                                                                                         : QStringLiteral("OK"));
    buttons->addWidget(CmdPrint);
    buttons->addWidget(CmdCopyToClipboard);
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    layout->addLayout(buttons);
    connect(CmdOK, &QPushButton::clicked, this, &TSetupReadMe::CmdOKClick);
    connect(CmdPrint, &QPushButton::clicked, this, &TSetupReadMe::CmdPrintClick);
    connect(CmdCopyToClipboard, &QPushButton::clicked, this, &TSetupReadMe::CmdCopyToClipboardClick);
    Common::SetFormDefaults(this);
    // Before the main window is up nothing else would keep it in sight.
    if (!MdiForm)
        setWindowFlag(Qt::WindowStaysOnTopHint);

    ReadMe->setFont(ReadMe::FixedFont(9));
    const QStringList lines = ReadMe::LoadText(ReadMe::LanguageFile(QStringLiteral("WhatsNew")));
    Empty = lines.isEmpty();
    if (Empty)
        // Nothing to show: the form closes itself once it is up.
        QTimer::singleShot(0, this, &TSetupReadMe::CmdOKClick);
    ReadMe->setPlainText(lines.join(u'\n'));
    ReadMe->moveCursor(QTextCursor::Start);
    resize(640, 480);
    // Until these are set CreatedWidth is 0 and resizeEvent lets every size through, including the
    // one just asked for.
    CreatedHeight = height();
    CreatedWidth = width();
    QApplication::restoreOverrideCursor();
}

void TSetupReadMe::resizeEvent(QResizeEvent *event)
{
    VB::TVBDialog::resizeEvent(event);
    // The inner resize raises a second event, which finds the sizes equal and ends the recursion.
    if (CreatedWidth > 0 && (width() != CreatedWidth || height() != CreatedHeight))
        resize(CreatedWidth, CreatedHeight);
}

void TSetupReadMe::CmdOKClick() { done(QDialog::Accepted); }

void TSetupReadMe::CmdPrintClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BKPrint::PrintOpen(QStringLiteral("PRN"), false);
    const QStringList lines = ReadMe->toPlainText().split(u'\n');
    // Counts the text's own lines, not the wrapped rows on the screen: of 120 lines the first 100
    // are printed. The button is then disabled, so one form prints once.
    for (int i = 0; i < lines.size() && i < ReadMe::PrintLineLimit; ++i)
        BKPrint::PrintLine(lines[i]);
    BKPrint::PrintClose();
    CmdPrint->setEnabled(false);
    QApplication::restoreOverrideCursor();
}

void TSetupReadMe::CmdCopyToClipboardClick()
{
    QApplication::clipboard()->clear();
    // The whole text is copied, without the limit that printing has.
    QApplication::clipboard()->setText(ReadMe->toPlainText());
    CmdCopyToClipboard->setEnabled(false);
}

TVIForm::TVIForm(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("VIForm"));
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormVisuallyImpairedDocumentation);
    setWindowTitle(Msgs::FormMessageLine(lines, 1, QStringLiteral("Screen Reader Support")));
    auto *layout = new QVBoxLayout(this);
    VITextLab = new QLabel(Msgs::FormMessageLine(lines, 2, QString()), this);
    VITextLab->setObjectName(QStringLiteral("VITextLab"));
    VITextLab->setWordWrap(true);
    VIText = ReadMe::NewMemo(this, "VIText");
    VIText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The buddy link lets the label's shortcut key, if its text has one, move the focus to the
    // memo.
    VITextLab->setBuddy(VIText);
    VISupport = new QCheckBox(Msgs::FormMessageLine(lines, 3, QStringLiteral("Screen reader &support")), this);
    VISupport->setObjectName(QStringLiteral("VISupport"));
    // The starting state is asked of ShellQueries, not read here from the configuration field that
    // CmdOKClick writes.
    VISupport->setChecked(Services::ShellQueries.IsScreenReader());
    layout->addWidget(VITextLab);
    layout->addWidget(VIText);
    layout->addWidget(VISupport);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    CmdOK = ReadMe::NewButton(this, "CmdOk", QStringLiteral("OK"));
    CmdHelp = ReadMe::NewButton(this, "CmdHelp", QStringLiteral("&Help"));
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdHelp);
    layout->addLayout(buttons);
    connect(CmdOK, &QPushButton::clicked, this, &TVIForm::CmdOKClick);
    connect(CmdHelp, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpVISupport); });
    Common::SetFormDefaults(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    QFont font = VIText->font();
    if (!KyvTypes::Opt.StandardMenuFontName.isEmpty())
        font.setFamily(KyvTypes::Opt.StandardMenuFontName);
    // Held between 1 and 12 points: 16 becomes 12 and 0 becomes 1, since Qt accepts only sizes
    // above zero.
    font.setPointSize(std::min(12, std::max(1, KyvTypes::Opt.GetStandardMenuFontSize())));
    VIText->setFont(font);
    QString file = ReadMe::LanguageFile(QStringLiteral("VIReadMe"));
    // If this file cannot be loaded either, the memo stays blank and the form can still be used to
    // switch the support.
    if (file.isEmpty())
        file = Platform::ResolvePathInFolder(KyvTypes::HDPath, QStringLiteral("VIReadMe.Eng"));
    VIText->setPlainText(ReadMe::LoadText(file).join(u'\n'));
    VIText->moveCursor(QTextCursor::Start);
    resize(600, 440);
    CreatedHeight = height();
    CreatedWidth = width();
}

void TVIForm::resizeEvent(QResizeEvent *event)
{
    VB::TVBDialog::resizeEvent(event);
    if (CreatedWidth > 0 && (width() != CreatedWidth || height() != CreatedHeight))
        resize(CreatedWidth, CreatedHeight);
}

void TVIForm::CmdOKClick()
{
    // Ticking the box stores nothing by itself; the choice enters the configuration here and must
    // do so before the save.
    Configur::UserConfiguration.OptScreenReaderMode = VISupport->isChecked();
    Configur::SaveUserConfiguration();
    done(QDialog::Accepted);
}
