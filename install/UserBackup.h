#pragma once
// Backup reminders (unit UserBackup): for every note set the user edits, the
// day of its last edit and of its last backup. At shut-down a set edited
// since a backup more than seven days old is offered for backup; a set not
// edited for thirty days after its backup is no longer tracked. The list is
// kept in User.Ini, [Configure] key "UserBackupReminder", as groups
// "\"Abbr LastBackupDate yyyy/mm/dd LastEditDate yyyy/mm/dd\"" separated by
// blanks.
#include "core/KyvTypes.h"
#include "install/InstallHooks.h"

#include <QDate>
#include <functional>
#include <QList>
#include <QString>

namespace UserBackup {

struct TModuleData {
    bool DropModuleFlg = false;
    QString ModuleName;
    QString LastBackupDate; // "yyyy/mm/dd"
    QString LastEditDate;   // "yyyy/mm/dd"
    bool operator==(const TModuleData &) const = default;
};

// The backup form's hook (UserBackup::Hooks()) is in install/InstallHooks.h.
// The clock the reminders read; an empty one restores the system's.
void SetClock(std::function<QDate()> today);

// The records in insertion order.
const QList<TModuleData> &List();
void ClearBackupReminderList();

// Year, month and day of characters 1-4, 6-7 and 9-10; false when they are
// no date of the calendar.
bool DateToYearMonthDay(const QString &date, int &year, int &month, int &day);
QString Today();
QString Yesterday();
int FindModule(const QString &name);

void ModuleBackedUp(const QString &name);
void ModuleUpdatedByEditor(TNoteType noteType, TNotePtr notePtr);
void ModuleUpdatedByRestore(const QString &name);

// The saved form, and the list rebuilt from it. A group whose dates are not
// "yyyy/mm/dd" dates is dropped and logged.
QString ReadModuleUpdateData();
void WriteModuleUpdateData(const QString &text);

// The shut-down run: offers the due backups, drops stale records and saves
// the user configuration.
void ExecModuleBackups();

} // namespace UserBackup
