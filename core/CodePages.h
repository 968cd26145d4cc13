#pragma once
// Single-byte code pages by the program's own tables: Windows-1252 (the
// system ANSI code page), 1250, 1251, 1255, Mac Roman (10000) and DOS (437). The
// locale never takes part.
#include <QByteArray>
#include <QString>

namespace CodePages {

constexpr int kSystemAnsi = 1252;
constexpr int kMacRoman = 10000;
constexpr int kDos = 437;

bool IsSupported(int codePage);
// One byte in a code page; bytes below 128 are ASCII in every one of them.
// An unsupported code page leaves the byte's value.
char16_t ByteToUnicode(unsigned char byte, int codePage);
QString Decode(const QByteArray &bytes, int codePage);
// Characters the code page cannot hold become Unmappable.
QByteArray Encode(const QString &text, int codePage, char unmappable = '?');

} // namespace CodePages
