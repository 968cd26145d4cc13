/*
 * Lets a developer walk through the help topics, mark the bad ones and look for names the sources
 * no longer use. A topic's row in the list is also its help id, which is what ties showing,
 * testing and stepping together. The list of defective entries is shared: failing a topic adds to
 * it, the obsolete check replaces it, and leaving through CmdExitClick saves it or removes the old
 * file. The functions of the namespace do the folder and text work for that check and know nothing
 * of the dialog.
 */
#include "shell/ui/HelpTopicTester.h"

#include "core/HelpIds.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"
#include "core/ui/CommonForms.h"
#include "shell/Configur.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace HelpTopicTester {

namespace {

// Ids start at 0, so these are the highest valid ones and serve as inclusive loop bounds.
constexpr int LastTopic = Msgs::HelpIdCount - 1;
constexpr int LastMessage = Msgs::MessageCount - 1;

// The name tables list every topic and message by name: reading them would
// make every name look used.
bool IsNameTable(const QString &Relative)
{
    for (const char *table : {"core/MsgIds.cpp", "core/MsgIds.h", "core/HelpIds.cpp", "core/HelpIds.h"})
        if (Relative.compare(QLatin1String(table), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString WorkFolder()
{
    QString folder = Configur::IniRegistryRead(QStringLiteral("DeveloperSourceFolder")).trimmed();
    // An empty setting stays empty, which the dialog takes as "not configured". Otherwise
    // "/home/src" becomes "/home/src/", so callers can append a relative name directly.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString ProjectFile(const QString &Folder) { return Folder + QStringLiteral("CMakeLists.txt"); }

QStringList SourceFiles(const QString &Folder)
{
    QStringList files;
    const QDir root(Folder);
    QDirIterator it(Folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        // The prefixes are tested at the start of the relative path: "build/a.cpp" and
        // "build-debug/a.cpp" are left out, while "src/build/a.cpp" stays in.
        if (relative.startsWith(QLatin1String("build")) || relative.startsWith(QLatin1Char('.')) || IsNameTable(relative))
            continue;
        files << relative;
    }
    // The directory iterator promises no order, so sorting makes the result repeatable.
    files.sort();
    return files;
}

bool ContainsWord(const QString &Text, const QString &Name)
{
    // An empty name would be found at every position, so it is ruled out first.
    if (Name.isEmpty())
        return false;
    // A rejected hit moves the search on by one character. For "msgopen" in "msgopenall msgopen"
    // the hit at 0 fails because "a" follows; the hit at 11 has a space before it and ends with
    // the text, so the result is true.
    for (qsizetype at = Text.indexOf(Name); at >= 0; at = Text.indexOf(Name, at + 1)) {
        const qsizetype end = at + Name.size();
        const bool before = at > 0 && UniCode::IsTokenCharacter(Text.at(at - 1));
        const bool after = end < Text.size() && UniCode::IsTokenCharacter(Text.at(end));
        if (!before && !after)
            return true;
    }
    return false;
}

// The text must arrive in lower case, since the names alone are lowered here. Both loops start at
// 1, so id 0 is not checked.
QStringList UnusedNames(const QString &LowerText)
{
    QStringList unused;
    for (int id = 1; id <= LastTopic; ++id) {
        const QString name = Msgs::HelpName(id);
        // A topic counts as used even when its name is just part of a longer word, unlike the
        // messages below.
        if (!LowerText.contains(name.toLower()))
            unused << name;
    }
    for (int id = 1; id <= LastMessage; ++id) {
        if (id == Msgs::ControlCmdButtons)
            continue;
        const QString name = Msgs::MessageName(id);
        // Whole words are required, so a message is not taken as used because a longer name
        // contains its own.
        if (!ContainsWord(LowerText, name.toLower()))
            unused << name;
    }
    return unused;
}

} // namespace HelpTopicTester

TTestOnlineHelps::TTestOnlineHelps(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("TestOnlineHelps"));
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormHelpTest);
    const auto line = [&lines](int n, const char *fallback) {
        return Msgs::FormMessageLine(lines, n, QString::fromLatin1(fallback));
    };
    setWindowTitle(line(1, "Test Help Messages"));
    HelpListLabel = new QLabel(line(2, "Help topics"), this);
    DefectiveLabel = new QLabel(line(3, "Defective helps"), this);
    HelpList = new QListWidget(this);
    HelpList->setObjectName(QStringLiteral("HelpList"));
    DefectiveList = new QListWidget(this);
    DefectiveList->setObjectName(QStringLiteral("DefectiveList"));
    Indicator = new QLabel(QStringLiteral("0/0"), this);
    Indicator->setObjectName(QStringLiteral("Indicator"));
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    CmdTest = button("CmdTest", line(4, "Test"));
    CmdPass = button("CmdPass", line(5, "Pass"));
    CmdFail = button("CmdFail", line(6, "Fail"));
    CmdObsolete = button("CmdObsolete", line(7, "Obsolete Check"));
    CmdHeaderFile = button("CmdHeaderFile", line(8, "Header File"));
    CmdExit = button("CmdExit", QStringLiteral("Exit"));
    CmdHelp = button("CmdHelp", QStringLiteral("Help"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(HelpListLabel, 0, 0);
    layout->addWidget(DefectiveLabel, 0, 1);
    // Both lists span rows 1 to 8 beside the seven buttons in rows 1 to 7, which leaves row 9 for
    // the indicator.
    layout->addWidget(HelpList, 1, 0, 8, 1);
    layout->addWidget(DefectiveList, 1, 1, 8, 1);
    layout->addWidget(Indicator, 9, 0);
    int row = 1;
    for (QPushButton *b : {CmdTest, CmdPass, CmdFail, CmdObsolete, CmdHeaderFile, CmdExit, CmdHelp})
        layout->addWidget(b, row++, 2);
    connect(HelpList, &QListWidget::itemClicked, this, &TTestOnlineHelps::HelpListClick);
    connect(CmdTest, &QPushButton::clicked, this, &TTestOnlineHelps::CmdTestClick);
    connect(CmdPass, &QPushButton::clicked, this, &TTestOnlineHelps::CmdPassClick);
    connect(CmdFail, &QPushButton::clicked, this, &TTestOnlineHelps::CmdFailClick);
    connect(CmdObsolete, &QPushButton::clicked, this, &TTestOnlineHelps::CmdObsoleteClick);
    connect(CmdHeaderFile, &QPushButton::clicked, this, &TTestOnlineHelps::CmdHeaderFileClick);
    connect(CmdExit, &QPushButton::clicked, this, &TTestOnlineHelps::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TTestOnlineHelps::CmdHelpClick);

    // Added in id order and left unsorted: CmdTestClick passes the row number on as the help id,
    // so reordering the list would open the wrong topics.
    for (int id = 0; id < Msgs::HelpIdCount; ++id)
        HelpList->addItem(Msgs::HelpName(id));
    ShowRow(0);
    Common::SetFormDefaults(this);
    FilePath = HelpTopicTester::WorkFolder();
    // The test for an empty folder matters: without it the project file would be looked up
    // relative to the current directory.
    CmdObsolete->setEnabled(!FilePath.isEmpty() && QFileInfo(HelpTopicTester::ProjectFile(FilePath)).isFile());
}

void TTestOnlineHelps::ShowRow(int Row)
{
    // Row must be a valid row, as the item is fetched by it. The indicator shows the row against
    // the highest id, not against the number of topics.
    HelpList->setCurrentRow(Row);
    HelpList->scrollToItem(HelpList->item(Row), QAbstractItemView::PositionAtTop);
    Indicator->setText(QString::number(Row) + QLatin1Char('/') + QString::number(Msgs::HelpIdCount - 1));
}

// currentRow() is -1 when nothing is current; the lower bound turns that into the first topic.
void TTestOnlineHelps::HelpListClick() { ShowRow(std::max(0, HelpList->currentRow())); }

void TTestOnlineHelps::CmdTestClick() { Msgs::TB_Help(std::max(0, HelpList->currentRow())); }

void TTestOnlineHelps::CmdPassClick()
{
    // Past the last topic the walk starts again at 0; with no current row, -1 + 1 also gives 0.
    const int next = HelpList->currentRow() + 1;
    ShowRow(next >= HelpList->count() ? 0 : next);
}

void TTestOnlineHelps::CmdFailClick()
{
    // Duplicates are not filtered: failing the same topic twice lists it twice. Stepping on is
    // left to CmdPassClick.
    if (const QListWidgetItem *item = HelpList->currentItem())
        DefectiveList->addItem(item->text());
    CmdPassClick();
}

QStringList TTestOnlineHelps::Defective() const
{
    QStringList lines;
    for (int i = 0; i < DefectiveList->count(); ++i)
        lines << DefectiveList->item(i)->text();
    return lines;
}

void TTestOnlineHelps::CmdObsoleteClick()
{
    using namespace HelpTopicTester;
    // Override cursors are kept on a stack, so this call needs the matching restore at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList files = SourceFiles(FilePath);
    QString text;
    for (int i = 0; i < files.size(); ++i) {
        QFile file(FilePath + files[i]);
        // A file that cannot be opened adds no text, so names that occur just there are reported
        // as unused. The line break keeps the last word of one file from merging with the first
        // word of the next.
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
        Indicator->setText(QString::number(i + 1) + QLatin1Char('/') + QString::number(files.size()));
    }
    // The findings take the place of topics marked with Fail, and CmdExitClick then saves them
    // instead.
    DefectiveList->clear();
    DefectiveList->addItems(UnusedNames(text.toLower()));
    QApplication::restoreOverrideCursor();
}

void TTestOnlineHelps::CmdHeaderFileClick() { Msgs::UpdateKyvHpj(); }

void TTestOnlineHelps::CmdExitClick()
{
    const QString name = KyvTypes::UDPath + QStringLiteral("Help.Err");
    // The file mirrors the list: an empty list removes the one left by an earlier run, so its
    // presence means there are open findings.
    if (DefectiveList->count() == 0) {
        if (QFileInfo::exists(name))
            WinSys::FileDelete(name, true);
    } else {
        TStringList lines;
        for (const QString &line : Defective())
            lines.Add(line);
        StrngLst::SaveToFile(lines, name, true);
    }
    done(QDialog::Accepted);
}

void TTestOnlineHelps::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpTestOnlineHelps); }
