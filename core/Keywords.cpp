/*
 * Reads and writes keyword lines in a caller's list. Reading and replacing both find their line
 * through the index form of FindKeyWord, so when a keyword occurs twice, the first line alone is
 * read or changed. TParms adds typed access and holds no values itself.
 */
#include "core/Keywords.h"

#include "core/IOLibSignal.h"
#include "core/StrPos.h"

namespace Keywords {

int FindKeyWord(const TStringList &values, const QString &keyWord)
{
    // The "=" in the prefix keeps "Font" from matching "FontSize=12".
    const QString prefix = keyWord + QLatin1Char('=');
    for (int i = 0; i < values.Count(); ++i)
        if (values[i].startsWith(prefix))
            return i;
    return -1;
}

QString FindKeyWord(const TStringList &values, const QString &keyWord, const QString &fallback)
{
    const int index = FindKeyWord(values, keyWord);
    return index < 0 ? fallback : values[index].mid(keyWord.size() + 1);
}

void TParms::AddKeyWord(const QString &keyWord)
{
    KeyWords.append(keyWord);
}

QString TParms::FindKeyWordValue(const TStringList &values, const QString &keyWord, const QString &fallback) const
{
    return FindKeyWord(values, keyWord, fallback);
}

int TParms::FindKeyWordValue(const TStringList &values, const QString &keyWord, int fallback) const
{
    // The fallback goes through the same conversion, so a missing keyword gives it back, while a
    // present value that cannot be read raises.
    const QString text = FindKeyWord(values, keyWord, QString::number(fallback));
    const auto number = StrPos::TryStrToInt(text);
    if (!number)
        IOLib::Signal(QStringLiteral("Keywords.FindKeyWordValue: '") + text + QStringLiteral("' is not a valid integer value for ") +
                      keyWord);
    return *number;
}

void TParms::SetKeyWordValue(TStringList &values, const QString &keyWord, const QString &value) const
{
    if (value.isEmpty())
        return;
    const QString line = keyWord + QLatin1Char('=') + value;
    const int index = FindKeyWord(values, keyWord);
    if (index < 0)
        values.Add(line);
    else
        values.Put(index, line);
}

void TParms::SetKeyWordValue(TStringList &values, const QString &keyWord, int value) const
{
    SetKeyWordValue(values, keyWord, QString::number(value));
}

} // namespace Keywords
