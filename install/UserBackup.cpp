#include "install/UserBackup.h"
#include "core/HookGroup.h"

#include "accessories/Calendar.h"
#include "core/Tools.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "install/Backup.h"

namespace UserBackup {

namespace {

QList<TModuleData> &Records()
{
    static QList<TModuleData> records;
    return records;
}

// A date this unit writes: "yyyy/mm/dd" of a day of the calendar.
bool IsStoredDate(const QString &date)
{
    if (date.size() != 10 || date[4] != u'/' || date[7] != u'/')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!date[i].isDigit())
            return false;
    }
    int year = 0, month = 0, day = 0;
    return DateToYearMonthDay(date, year, month, day);
}

int JulianDay(const QString &date)
{
    int year = 0, month = 0, day = 0;
    DateToYearMonthDay(date, year, month, day);
    return Calendar::ConvertDateToJulianDay(year, month, day);
}

std::function<QDate()> &Clock()
{
    static std::function<QDate()> clock;
    return clock;
}

QString Two(int n) { return QString::number(n).rightJustified(2, u'0'); }

} // namespace

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

const QList<TModuleData> &List() { return Records(); }

void ClearBackupReminderList() { Records().clear(); }

bool DateToYearMonthDay(const QString &date, int &year, int &month, int &day)
{
    bool okYear = false, okMonth = false, okDay = false;
    year = date.mid(0, 4).toInt(&okYear);
    month = date.mid(5, 2).toInt(&okMonth);
    day = date.mid(8, 2).toInt(&okDay);
    return okYear && okMonth && okDay && Calendar::IsValidDate(year, month, day);
}

void SetClock(std::function<QDate()> today) { Clock() = std::move(today); }

QString Today() { return (Clock() ? Clock()() : QDate::currentDate()).toString(QStringLiteral("yyyy/MM/dd")); }

QString Yesterday()
{
    int julianYear = 0, year = 0, month = 0, day = 0;
    Calendar::ConvertJulianDayToDate(JulianDay(Today()) - 1, julianYear, year, month, day);
    return QString::number(year) + u'/' + Two(month) + u'/' + Two(day);
}

int FindModule(const QString &name)
{
    const QList<TModuleData> &records = Records();
    for (int i = 0; i < records.size(); ++i) {
        if (records[i].ModuleName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ModuleBackedUp(const QString &name)
{
    const int i = FindModule(name);
    if (i < 0)
        return;
    Records()[i].LastBackupDate = Today();
    Records()[i].DropModuleFlg = true;
}

void ModuleUpdatedByEditor(TNoteType noteType, TNotePtr notePtr)
{
    QString name;
    {
        const BibleFil::TModuleLookup entry(noteType, notePtr);
        if (!entry)
            return;
        name = entry->GetModuleAbr();
    }
    int i = FindModule(name);
    if (i < 0) {
        TModuleData record;
        record.ModuleName = name;
        record.LastBackupDate = Today();
        Records().append(record);
        i = int(Records().size()) - 1;
    }
    Records()[i].LastEditDate = Today();
}

void ModuleUpdatedByRestore(const QString &name)
{
    const int i = FindModule(name);
    if (i >= 0)
        Records().removeAt(i);
}

QString ReadModuleUpdateData()
{
    QString text;
    for (const TModuleData &record : std::as_const(Records())) {
        if (record.DropModuleFlg)
            continue;
        text += u'"' + record.ModuleName + QStringLiteral(" LastBackupDate ") + record.LastBackupDate +
                QStringLiteral(" LastEditDate ") + record.LastEditDate + QStringLiteral("\" ");
    }
    return text.trimmed();
}

void WriteModuleUpdateData(const QString &text)
{
    ClearBackupReminderList();
    for (int i = 1;; ++i) {
        const QString group = Tools::Token(text, i);
        if (group.isEmpty())
            break;
        TModuleData record;
        record.ModuleName = Tools::Token(group, 1);
        record.LastBackupDate = Tools::Token(group, 3);
        record.LastEditDate = Tools::Token(group, 5);
        // A hand-edited value must not stop the start or the shut-down.
        if (record.ModuleName.isEmpty() || !IsStoredDate(record.LastBackupDate) || !IsStoredDate(record.LastEditDate)) {
            WinSys::StartupLog(QStringLiteral("UserBackup.WriteModuleUpdateData: group dropped <") + group + u'>');
            continue;
        }
        Records().append(record);
    }
}

void ExecModuleBackups()
{
    const int today = JulianDay(Today());
    for (int i = 0; i < Records().size(); ++i) {
        Records()[i].DropModuleFlg = false;
        const QString name = Records()[i].ModuleName;
        bool selected;
        {
            const BibleFil::TModuleLookup entry(name, BibleFil::TModuleLookup::AnyEntry);
            if (!entry)
                continue;
            selected = entry->GetModuleSelected();
            entry->SetModuleSelected(true);
        }
        const int backedUp = JulianDay(Records()[i].LastBackupDate);
        const int edited = JulianDay(Records()[i].LastEditDate);
        if (backedUp < edited && backedUp + 7 < today) {
            Backup::SetDefaultBackupModule(name, true);
            Hooks().OpenBackupForm();
            // The form may have changed the list; find the record again.
            const int k = FindModule(name);
            if (k >= 0 && Records()[k].LastBackupDate != Today()) {
                Records()[k].LastEditDate = Today();
                Records()[k].LastBackupDate = Yesterday();
            }
        } else if (backedUp >= edited && backedUp + 30 < today) {
            Records()[i].DropModuleFlg = true;
        }
        if (const BibleFil::TModuleLookup entry(name, BibleFil::TModuleLookup::AnyEntry); entry)
            entry->SetModuleSelected(selected);
    }
    Services::Shell.SaveUserConfiguration();
}

} // namespace UserBackup
