#pragma once
// The program's registry entries (unit WinSys), kept in two settings files:
// the current user's in the user's configuration folder
// ($XDG_CONFIG_HOME/Valdrune/Registry.Ini) and the machine's beside the data
// shared by all users (<shared data>/Valdrune/Registry.Ini; only the
// super-user can write there). A key path is a section, a value name a line
// "Name=Value" in it; key paths and names are matched without regard to case.
//
// Every read and write is logged. A failed write is shown in the system-error
// box and leaves the file as it was; a settings file that cannot be read as
// one reads as empty and is never rewritten.
#include <QString>

#include <cstdint>

namespace WinSys {

enum TUserKey : uint8_t { ukCurrentUser = 0, ukLocalMachine = 1 };

using TRootKey = uint32_t;
constexpr TRootKey HKEY_CLASSES_ROOT = 0x80000000u;
constexpr TRootKey HKEY_CURRENT_USER = 0x80000001u;
constexpr TRootKey HKEY_LOCAL_MACHINE = 0x80000002u;

// The program's own key (its uninstall entry).
QString RegistryKYVPath();

QString RegistryRootKeyStr(TRootKey Root);
// The current user's hive unless the user is an administrator (never here).
TRootKey RegistryRootKey();
// The settings file that holds a hive.
QString RegistryFileName(TRootKey Root);

QString RegistryReadEx(const QString &Name, const QString &Key, TRootKey Root);
// From the program's key, the current user's first, then the machine's.
QString RegistryRead(const QString &Name);
bool RegistryWriteEx(const QString &Name, const QString &Value, const QString &Key, TRootKey Root);
bool RegistryWrite(const QString &Name, const QString &Value, TUserKey Scope);
bool RegistryWriteWine(const QString &Name, const QString &Value, const QString &Key);
// Deletes the key with its sub-keys (the program's key when KeyPath is empty).
bool RegistryDelete(const QString &KeyPath, TUserKey Scope);

} // namespace WinSys
