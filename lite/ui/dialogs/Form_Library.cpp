#include "lite/ui/dialogs/Form_Library.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/dialogs/Form_Book.h"
#include "lite/ui/main/ProcHyperText.h"
#include "lite/ui/user/History.h"

#include <QTreeWidget>

namespace {

constexpr QChar kLinkMark(0xFF51);
// The page's own links to its author and title lists are written with single
// backslashes ("Books by Author \==> KYVLib 1\"); the text conversion reads
// "\=" as a markup code, so such a link arrives as that code followed by
// "=> KYVLib 1".
constexpr QChar kEqualsCode(0xFF49);
const QString kSingleSlashLink = QString(kEqualsCode) + QStringLiteral("=>");

// Where the link of a library line begins (its mark), -1 for none.
qsizetype LinkStart(const QString &line)
{
    const qsizetype marked = line.indexOf(kLinkMark);
    return marked >= 0 ? marked : line.indexOf(kSingleSlashLink);
}

// The link text of Line, whose link begins at Open: up to the closing mark,
// or for a single-backslash link the rest of the line as "==> ...".
QString LinkText(const QString &line, qsizetype open)
{
    if (line.at(open) == kLinkMark) {
        const qsizetype close = line.indexOf(kLinkMark, open + 1);
        return line.mid(open + 1, close < 0 ? -1 : close - open - 1);
    }
    QString link = QLatin1Char('=') + line.mid(open + 1);
    while (link.endsWith(QLatin1Char('\\')) || link.endsWith(QLatin1Char(' ')))
        link.chop(1);
    return link;
}

// The rows of the library dialog's own controls.
const FM::TRescaleTable kLibraryRows = {{"SelectionAreaPanel", 0, 0, 420, 595}, {"LibraryTree", 10, 10, 400, 575}};

QList<Form_Library::TLibCtl> &Cache()
{
    static QList<Form_Library::TLibCtl> cache;
    return cache;
}

} // namespace

TFormLibrary::TFormLibrary(QWidget *owner) : TExitDialog(owner, "FormLibrary", kLibraryRows, 15)
{
    Global::TRoutine trace("Form_Library.FormCreate");
    QWidget *area = Forms_Modal::MakeControl<QWidget>(BasePanel, "SelectionAreaPanel");
    LibraryTree = Forms_Modal::MakeControl<QTreeWidget>(area, "LibraryTree");
    LibraryTree->setHeaderHidden(true);
    QObject::connect(LibraryTree, &QTreeWidget::itemClicked, this, [this] {
        if (FormLibraryOpenFlg)
            CmdOKClick();
    });
    FinishCreate();
}

void TFormLibrary::LoadLibraryTree(const QString &text)
{
    Global::TRoutine trace("Form_Library.LoadLibraryTree");
    ++LoadCount;
    FormLibraryOpenFlg = false;
    LibraryTree->clear();
    QList<QTreeWidgetItem *> lastOfLevel;
    // The first line is the "$Library" line; a last line without its paragraph mark is read too.
    const QStringList lines = Form_Book::NoteLines(text).mid(1);
    for (const QString &line : lines) {
        int blanks = 0;
        while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
            ++blanks;
        const int level = blanks / 2;
        const qsizetype open = LinkStart(line);
        const QString title = line.mid(blanks, open < 0 ? -1 : open - blanks);
        // A line without a title or a link (a blank line between the
        // library's parts) is no row of the tree.
        if (open < 0 && title.trimmed().isEmpty())
            continue;
        int linkIndex = -1;
        if (open >= 0) {
            HyperLinkStrings << LinkText(line, open);
            linkIndex = HyperLinkCount++;
        }
        auto *item = new QTreeWidgetItem(QStringList{title});
        item->setData(0, Qt::UserRole, linkIndex);
        // An item whose level has no parent above it goes to the nearest level that has one.
        QTreeWidgetItem *parent = nullptr;
        for (int k = std::min<int>(level, int(lastOfLevel.size())) - 1; k >= 0 && !parent; --k)
            parent = lastOfLevel.at(k);
        if (parent)
            parent->addChild(item);
        else
            LibraryTree->addTopLevelItem(item);
        const int depth = parent ? std::min<int>(level, int(lastOfLevel.size())) : 0;
        lastOfLevel.resize(depth + 1);
        lastOfLevel[depth] = item;
    }
    if (LibraryTree->topLevelItemCount() > 0)
        LibraryTree->setCurrentItem(LibraryTree->topLevelItem(0));
    FormLibraryOpenFlg = true;
}

void TFormLibrary::CmdOKClick()
{
    Global::TRoutine trace("Form_Library.CmdOKClick");
    QTreeWidgetItem *item = LibraryTree->currentItem();
    if (!item) {
        CmdExitClick();
        return;
    }
    const int linkIndex = item->data(0, Qt::UserRole).toInt();
    if (linkIndex >= 0) {
        HyperText = HyperLinkStrings.value(linkIndex);
        TPaint *paint = Form_Main::FormMain ? Form_Main::FormMain->FindCurrentPaintClass() : nullptr;
        // A link that cannot be followed keeps the dialog open.
        if (ProcHyperText::ProcessHypertext(paint, HyperText, this))
            Forms_Modal::DestroyModalForm(ModalForm, 1);
        return;
    }
    if (!item->isExpanded()) {
        item->setExpanded(true);
        LibraryTree->setCurrentItem(item);
    } else {
        item->setExpanded(false);
        LibraryTree->setCurrentItem(nullptr);
    }
}

void TFormLibrary::CmdExitClick()
{
    History::Pop(5);
    Forms_Modal::DestroyModalForm(ModalForm, 2);
}

namespace Form_Library {

bool IsLibrary(const QString &text)
{
    return Common::Token(text.mid(Common::StartOfNoteText(text) - 1), 1) == QLatin1String("$Library");
}

int IsLibraryLoaded(const QString &moduleAbr, int noteNumber)
{
    const QList<TLibCtl> &cache = Cache();
    for (int i = 0; i < cache.size(); ++i)
        if (cache.at(i).ModuleIndex == noteNumber && Common::CompareModuleAbr(cache.at(i).ModuleAbr, moduleAbr) == 0)
            return i;
    return -1;
}

bool IsSystemDictionary(const QString &moduleAbr) { return Common::CompareModuleAbr(moduleAbr, QStringLiteral("KYVDct")) == 0; }
bool IsSystemLibrary(const QString &moduleAbr) { return Common::CompareModuleAbr(moduleAbr, QStringLiteral("KYVLib")) == 0; }

TFormLibrary *FormLibraryInitialize(TModalForm id, const QString &moduleAbr, int noteNumber)
{
    Global::TRoutine trace("Form_Library.FormLibraryInitialize");
    QString text;
    const int cached = IsLibraryLoaded(moduleAbr, noteNumber);
    if (cached >= 0) {
        text = Cache().at(cached).LibraryText;
    } else {
        DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
        TDataBase *database = catalogue ? catalogue->GetDatabaseForModule(moduleAbr, false) : nullptr;
        if (database) {
            text = database->GetTextForNote(noteNumber);
            Cache().append(TLibCtl{moduleAbr, noteNumber, text});
        }
    }
    if (text.isEmpty())
        return nullptr;
    auto *form = static_cast<TFormLibrary *>(Forms_Modal::CreateModalForm(id));
    if (!form)
        return nullptr;
    if (form->ModalForm != id || Common::CompareModuleAbr(form->CallerModuleAbr, moduleAbr) != 0 ||
        form->CallerModuleItem != noteNumber) {
        form->ModalForm = id;
        form->CallerModuleAbr = moduleAbr;
        form->CallerModuleItem = noteNumber;
        form->LoadLibraryTree(text);
    }
    return form;
}

bool ShowLibrary(TModalForm id, const QString &moduleAbr, int noteNumber)
{
    TFormLibrary *form = FormLibraryInitialize(id, moduleAbr, noteNumber);
    if (!form)
        return false;
    Forms_Modal::ShowModalForm(id, form);
    return true;
}

void Initialize() { Cache().clear(); }
void Finalize() { Cache().clear(); }

} // namespace Form_Library
