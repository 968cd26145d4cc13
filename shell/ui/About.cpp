/*
 * Gathers the about dialog's texts once, at construction: the message file gives the caption and
 * web address, the program constants and system calls the rest. The functions in the About
 * namespace do not touch the dialog, so the version line and screen description can be had without
 * opening it. A mouse release on the address label passes through eventFilter to WebAddressClick,
 * which cuts the address out of the label's text and hands it to the system.
 */
#include "shell/ui/About.h"

#include "core/Common.h"
#include "core/CommonDocuments.h"
#include "core/CommonScreen.h"
#include "core/Initial.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/WinSys.h"
#include "core/WinSysCalls.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "core/ui/CommonForms.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace About {

// Clang defines __GNUC__ too, so it is tested first; the other way round a Clang build would call
// itself GCC. With neither macro the text stays empty.
QString CompilerVersion()
{
#if defined(__clang__)
    const QString text = QStringLiteral("Clang ") + QStringLiteral(__clang_version__);
#elif defined(__GNUC__)
    const QString text = QStringLiteral("GCC ") + QStringLiteral(__VERSION__);
#else
    const QString text;
#endif
    return text.isEmpty() ? QStringLiteral("Unknown") : text;
}

QString GetProgramVersion()
{
    return QStringLiteral("Version: ") + KyvTypes::ProgramVersion.trimmed() + QStringLiteral(" (") + CompilerVersion() +
           QStringLiteral("), ") + KyvTypes::ProgramFileDate;
}

// Text is overwritten, not appended to, and Width has no influence. Without a main window the
// description ends after the scaling percentage.
void GetScreenCharacteristicsValues(int Width, QString &Text)
{
    Q_UNUSED(Width);
    WinSys::TWindow area{};
    Common::ScreenWindow(area);
    Text = WinSys::WindowToStr(area) + QStringLiteral(" Display Resolution ") +
           QString::number(WinSys::SysGetScaleFactorForMonitor()) + QLatin1Char('%');
    if (!MdiForm)
        return;
    const QRect frame = MdiForm->FrameGeometry();
    Text += QStringLiteral(" (T=") + QString::number(frame.top()) + QStringLiteral(", L=") +
            QString::number(frame.left()) + QStringLiteral(", W=") + QString::number(frame.width()) +
            QStringLiteral(", H=") + QString::number(frame.height()) +
            (MdiForm->WindowMaximized ? QStringLiteral(" Maximized)") : QStringLiteral(")"));
}

// simplified() folds runs of blanks first, so the padded day in "Mar  7 2021" does not count as an
// empty word and the third word is "2021". Fewer than three words give an empty year.
QString BuildYear(const QString &BuildDate)
{
    return BuildDate.simplified().section(QLatin1Char(' '), 2, 2).remove(QLatin1Char(','));
}

QString WebAddressIn(const QString &Text)
{
    for (const char *scheme : {"https://", "http://", "www."}) {
        const qsizetype at = Text.indexOf(QLatin1String(scheme), 0, Qt::CaseInsensitive);
        if (at >= 0)
            return Text.mid(at).trimmed();
    }
    return Text;
}

} // namespace About

namespace AboutUnit {

// The credits carry "$" where the build year goes.
const char *const CreditLines[] = {
    "Copyright \u00A9 1990-$ the Valdrune authors.",
    "Module texts remain the property of their publishers.",
    "Built with Qt, zlib and GoogleTest."};

QLabel *Label(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *label = new QLabel(Text, Parent);
    label->setObjectName(QLatin1String(Name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace AboutUnit

TAboutBox::TAboutBox(QWidget *parent) : VB::TVBDialog(parent)
{
    using namespace AboutUnit;
    setObjectName(QStringLiteral("AboutBox"));
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormAboutBox);
    const QString caption = lines.value(0).simplified().section(QLatin1Char(' '), 0, 0);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("About") : caption);
    auto *layout = new QVBoxLayout(this);
    ProductName = Label(this, "ProductName", Initial::ApplicationTitle());
    Version = Label(this, "Version", About::GetProgramVersion());
    HelpVersion = Label(this, "HelpVersion",
                        QStringLiteral(" (Help ") + Msgs::HelpFileDate() + QStringLiteral(") ") + WinSys::SysVersion());
    StartupLog = Label(this, "StartupLog", QStringLiteral("Startup Log: ") + KyvTypes::UDPath + QStringLiteral("Startup.Log"));
    WebAddress = Label(this, "WebAddress", lines.value(1));
    WebAddress->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the dialog watches the label's mouse events itself.
    WebAddress->installEventFilter(this);
    for (QLabel *label : {ProductName, Version, HelpVersion, StartupLog, WebAddress})
        layout->addWidget(label);
    const QString year = About::BuildYear(KyvTypes::ProgramFileDate);
    for (const char *credit : CreditLines) {
        QString text = QString::fromUtf8(credit);
        text.replace(QLatin1Char('$'), year);
        Credits << Label(this, "Credit", text);
        layout->addWidget(Credits.last());
    }
    CmdOk = new QPushButton(QStringLiteral("OK"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    layout->addWidget(CmdOk, 0, Qt::AlignRight);
    connect(CmdOk, &QPushButton::clicked, this, &QDialog::accept);
    Common::SetFormDefaults(this);
}

void TAboutBox::WebAddressClick()
{
    const QString address = About::WebAddressIn(WebAddress->text());
    // A text without a scheme is passed on whole; a blank one, as when the message file has no
    // second line, opens nothing.
    if (!address.trimmed().isEmpty())
        Common::LinkToWindowsExplorer(address);
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == WebAddress &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
        WebAddressClick();
        return true;
    }
    return VB::TVBDialog::eventFilter(watched, event);
}
