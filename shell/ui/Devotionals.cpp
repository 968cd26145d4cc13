/*
 * Fills a list with the daily devotionals found in the module catalogue and opens the chosen one
 * at the entry worked out for today's date. The constructor does the catalogue reading and leaves
 * in the list items what opening needs later, so CmdOkClick works from the current item, the check
 * box and the Today hook without going back to the catalogue. The date comes through a hook whose
 * default is the system date.
 */
#include "shell/ui/Devotionals.h"
#include "core/HookGroup.h"

#include "core/HelpIds.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/ui/CommonForms.h"
#include "engine/BibleFil.h"
#include "textwin/ui/MdiCTL.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Devotionals {

int DevotionalEntry(const QDate &Today, bool MorningEvening, bool Index)
{
    if (Index)
        return 0;
    int day = Today.dayOfYear() - 1;
    // 1 March is day 60 of 2023 and day 61 of 2024. After the subtraction that is 59 and 60, and
    // the step here makes both 60, so the reading is entry 61 in either year.
    if (!QDate::isLeapYear(Today.year()) && Today.month() >= 3)
        ++day;
    if (MorningEvening)
        day *= 2;
    // Entry 0 is the index, so readings start at 1. With two a day the result is the first of the
    // day's pair: 1 January gives 1, 2 January gives 3, 31 December gives 365 * 2 + 1 = 731.
    return day + 1;
}

THooks::THooks() : Today("Devotionals.Today", [] { return QDate::currentDate(); }) {}

THooks &Hooks()
{
    // Built on the first call, so a caller that runs during static initialisation still gets a
    // finished object.
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

} // namespace Devotionals

namespace DevotionalsUnit {

// Each list entry keeps its module: the catalogue position and whether it
// has a morning and an evening reading.
constexpr int PtrRole = Qt::UserRole;
constexpr int MorningEveningRole = Qt::UserRole + 1;
constexpr int LanguageRole = Qt::UserRole + 2;

} // namespace DevotionalsUnit

TShowDevotionals::TShowDevotionals(QWidget *parent) : VB::TVBDialog(parent)
{
    using namespace DevotionalsUnit;
    setObjectName(QStringLiteral("ShowDevotionals"));
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormSelectDevotionals);
    // The fallback text stands in for a missing line; a line that is present but empty is used as
    // it is.
    setWindowTitle(lines.value(0, QStringLiteral("Devotionals")));
    auto *layout = new QVBoxLayout(this);
    DevotionalListLabel = new QLabel(lines.value(1, QStringLiteral("Devotionals")), this);
    DevotionalList = new QListWidget(this);
    DevotionalList->setObjectName(QStringLiteral("DevotionalList"));
    DevotionalListLabel->setBuddy(DevotionalList);
    ShowDevotionalIndex = new QCheckBox(lines.value(2, QStringLiteral("Show Devotional Index")), this);
    ShowDevotionalIndex->setObjectName(QStringLiteral("ShowDevotionalIndex"));
    layout->addWidget(DevotionalListLabel);
    layout->addWidget(DevotionalList);
    layout->addWidget(ShowDevotionalIndex);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto caption = [](const QString &text, const char *fallback) {
        return text.isEmpty() ? QString::fromLatin1(fallback) : text;
    };
    CmdOk = new QPushButton(caption(MdiForm ? MdiForm->CmdOKCaption : QString(), "OK"), this);
    CmdExit = new QPushButton(caption(MdiForm ? MdiForm->CmdExitCaption : QString(), "Exit"), this);
    CmdHelp = new QPushButton(caption(MdiForm ? MdiForm->CmdHelpCaption : QString(), "Help"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    CmdHelp->setObjectName(QStringLiteral("CmdHelp"));
    for (QPushButton *button : {CmdOk, CmdExit, CmdHelp})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // Without a catalogue the list stays empty and the dialog still opens; OK then does nothing.
    if (TBibleCtl *catalogue = BibleFil::BibleCtl) {
        for (TNotePtr ptr = 0; ptr < catalogue->IndexNoteTypesCount(TPC) && ptr <= TNotePtrMax; ++ptr) {
            // The getters below take no position: they depend on this call having found the module
            // at ptr.
            if (!catalogue->FindModuleType(TPC, ptr))
                continue;
            const TModuleCode code = catalogue->GetModuleCode();
            if (code != mcDailyDevotional && code != mcDailyDevotionalMorningEvening)
                continue;
            auto *item = new QListWidgetItem(catalogue->GetModuleAbr() + QStringLiteral(" - ") +
                                             catalogue->GetModuleTitle());
            // Skipped modules make rows and catalogue positions differ. With devotionals at
            // positions 0 and 3, rows 0 and 1 carry 0 and 3.
            item->setData(PtrRole, int(ptr));
            item->setData(MorningEveningRole, code == mcDailyDevotionalMorningEvening);
            item->setData(LanguageRole, catalogue->GetModuleLanguage());
            DevotionalList->addItem(item);
        }
        // Comes after the loop, when the items already hold the texts and values they need.
        catalogue->EndAccess();
    }
    connect(CmdOk, &QPushButton::clicked, this, &TShowDevotionals::CmdOkClick);
    connect(DevotionalList, &QListWidget::itemDoubleClicked, this, &TShowDevotionals::CmdOkClick);
    connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdHelp, &QPushButton::clicked, this, &TShowDevotionals::CmdHelpClick);
    Common::SetFormDefaults(this);
}

bool TShowDevotionals::CmdOkClick()
{
    using namespace DevotionalsUnit;
    // With no current item the function returns before accept(), so the dialog stays open for a
    // choice.
    const QListWidgetItem *item = DevotionalList->currentItem();
    if (!item)
        return false;
    const int entry = Devotionals::DevotionalEntry(Devotionals::Hooks().Today(),
                                                   item->data(MorningEveningRole).toBool(),
                                                   ShowDevotionalIndex->isChecked());
    MdiCTL::TB_Note(nullptr, item->data(LanguageRole).toString(), TPC, TNotePtr(item->data(PtrRole).toInt()), entry,
                    QString(), false);
    accept();
    return true;
}

void TShowDevotionals::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpViewDevotionals); }
