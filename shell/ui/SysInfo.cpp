/*
 * Gathers facts about the machine and shows them as read-only labels. The TResources constructor
 * does all the work: it takes the memory text through a replaceable hook, parses it into byte
 * counts, formats these and the folder values as strings, and pairs each string with a caption
 * from the message file. The order of the values must match the order of the message lines,
 * because they are paired by position alone.
 */
#include "shell/ui/SysInfo.h"
#include "core/HookGroup.h"

#include "core/CommonScreen.h"
#include "core/FormScaling.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/WinSys.h"
#include "engine/BibleFil.h"
#include "shell/ui/About.h"
#include "core/ui/CommonForms.h"
#include "textwin/Audio.h"

#include <QFile>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace SysInfo {

QString FormatMemorySize(int64_t Bytes)
{
    // Adding one byte less than a megabyte before dividing rounds up: 0 bytes gives 0 MB, 1 byte
    // gives 1 MB and 1048577 bytes gives 2 MB.
    return QString::number((Bytes + 1048575) / 1048576) + QStringLiteral(" MB");
}

QString FormatFreeDriveSpace(const QString &Path)
{
    const QStorageInfo storage(Path);
    // Free space is rounded down, unlike the memory sizes: 1572864 free bytes are 1536 kB and show
    // as 1 MB. A path whose storage is not valid shows 0.
    const int64_t kb = storage.isValid() ? storage.bytesAvailable() / 1024 : 0;
    return QStringLiteral("  (") + QString::number(kb / 1024) + QStringLiteral(" MB Free)");
}

TMemoryStatus ParseMemInfo(const QByteArray &Text)
{
    QHash<QByteArray, int64_t> values;
    for (const QByteArray &line : Text.split('\n')) {
        // A line without a colon, or with nothing before it, is skipped, as is one whose first
        // word after the colon is no number.
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // The padding is collapsed before splitting, so "MemTotal:    2048 kB" gives the parts
        // "2048" and "kB" and is stored as 2097152 bytes. A number without the unit is stored
        // unchanged.
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const int64_t number = parts.value(0).toLongLong(&ok);
        if (!ok)
            continue;
        const bool kb = parts.value(1).compare("kB", Qt::CaseInsensitive) == 0;
        values.insert(line.left(colon).trimmed(), kb ? number * 1024 : number);
    }
    TMemoryStatus status;
    status.TotalPhys = values.value("MemTotal");
    // MemFree stands in when the text has no MemAvailable line. Other missing names read as 0.
    status.AvailPhys = values.value("MemAvailable", values.value("MemFree"));
    status.TotalPageFile = status.TotalPhys + values.value("SwapTotal");
    status.AvailPageFile = status.AvailPhys + values.value("SwapFree");
    status.TotalVirtual = values.value("CommitLimit");
    // Linux may commit more than its commit limit, so the difference is held at 0 instead of going
    // negative.
    status.AvailVirtual = std::max<int64_t>(0, status.TotalVirtual - values.value("Committed_AS"));
    // The test avoids dividing by zero when the text was empty. With 1000 bytes in total and 250
    // available, the load is 100 - 25 = 75 percent.
    if (status.TotalPhys > 0)
        status.Load = int(100 - status.AvailPhys * 100 / status.TotalPhys);
    return status;
}

QByteArray ReadMemInfo()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

THooks::THooks() : MemInfo("SysInfo.MemInfo", &ReadMemInfo) {}

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

} // namespace SysInfo

namespace SysInfoUnit {

// Captions used when the message has no line of that number. Message lines count from 1, so line n
// falls back to entry n - 1, and the order here must follow the message.
const char *const Fallbacks[] = {"System Information", "Memory load", "Total physical memory",
                                 "Available physical memory", "Total page file", "Available page file",
                                 "Total virtual memory", "Available virtual memory", "Program folder",
                                 "User data folder", "Shared data folder", "Program disc folder", "Audio folder",
                                 "Screen"};

} // namespace SysInfoUnit

TResources::TResources(QWidget *parent) : VB::TVBDialog(parent)
{
    using namespace SysInfo;
    setObjectName(QStringLiteral("Resources"));
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormWindowsResources);
    const auto line = [&lines](int n) {
        return Msgs::FormMessageLine(lines, n, QString::fromLatin1(SysInfoUnit::Fallbacks[n - 1]));
    };
    QString caption = line(1) + QStringLiteral(" For Username <") + WinSys::SysGetUserName() +
                      QStringLiteral("> Version: ") + QStringLiteral("6.95.00.03");

    QString system;
    // Only the part before the first semicolon is shown; without a BibleCtl it stays empty.
    if (BibleFil::BibleCtl)
        system = BibleFil::BibleCtl->GetSystemInfo().section(QLatin1Char(';'), 0, 0).trimmed();
    auto *layout = new QVBoxLayout(this);
    SystemDescription = new QLabel(system + QLatin1Char(' ') + WinSys::SysGetAccountType(), this);
    SystemDescription->setObjectName(QStringLiteral("SystemDescription"));
    SystemDescription->setWordWrap(true);
    layout->addWidget(SystemDescription);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    const TMemoryStatus memory = ParseMemInfo(Hooks().MemInfo());
    QStringList values = {QString::number(memory.Load) + QLatin1Char('%'),
                          FormatMemorySize(memory.TotalPhys),     FormatMemorySize(memory.AvailPhys),
                          FormatMemorySize(memory.TotalPageFile), FormatMemorySize(memory.AvailPageFile),
                          FormatMemorySize(memory.TotalVirtual),  FormatMemorySize(memory.AvailVirtual)};
    const QString folders[] = {KyvTypes::HDPath, KyvTypes::UDPath, KyvTypes::SDPath, KyvTypes::CDPath,
                               Audio::GetAudioPath()};
    // Index 1 is the user data folder, whose row also names the start-up log.
    for (int i = 0; i < 5; ++i) {
        QString value = QLatin1Char(' ') + folders[i];
        if (i == 1)
            value += QStringLiteral(" <Startup.Log>");
        values << value + FormatFreeDriveSpace(folders[i]);
    }
    QString screen;
    About::GetScreenCharacteristicsValues(0, screen);
    values << line(14) + QLatin1Char(' ') + screen;
    for (int i = 0; i < values.size(); ++i) {
        auto *value = new QLabel(values[i], this);
        value->setObjectName(QStringLiteral("Value%1").arg(i + 1));
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A long folder name or screen line wraps instead of widening the
        // form past a small screen.
        value->setWordWrap(true);
        Values << value;
        if (i == values.size() - 1)
            form->addRow(value);
        else
            form->addRow(line(i + 2), value);
    }
    CmdOk = new QPushButton(QStringLiteral("OK"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    layout->addWidget(CmdOk, 0, Qt::AlignRight);
    connect(CmdOk, &QPushButton::clicked, this, &QDialog::accept);
    Common::SetFormDefaults(this);
    // Values 7 to 11 are the folder rows, set in a smaller font. This runs after SetFormDefaults
    // so that the form's defaults cannot replace it.
    for (int i = 7; i < 12; ++i) {
        QFont font = Values[i]->font();
        font.setPointSize(FormScaling::ScaleForMonitor(8));
        Values[i]->setFont(font);
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    const int screenWidth = primary ? primary->geometry().width() : 0;
    // Both widths go into the caption only when Qt's primary screen disagrees with the width the
    // program works with.
    if (screenWidth != Common::ScreenWidth())
        caption += QStringLiteral(" <<Screen Width: ") + QString::number(screenWidth) + QLatin1Char(' ') +
                   QString::number(Common::ScreenWidth());
    setWindowTitle(caption);
    if (KyvTypes::Userlevel(ulDeveloper))
        WinSys::WindowsFolders(KyvTypes::UDPath + QStringLiteral("Folders.Txt"));
}
