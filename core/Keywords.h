#pragma once
// Lines of the form keyword "=" value in a list of lines; the translator's
// workbench keeps its form state this way. A keyword matches the first line
// that begins with it and "=", exactly (case included).
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

namespace Keywords {

// Index of the keyword's line, -1 when none.
int FindKeyWord(const TStringList &values, const QString &keyWord);
// The text after the keyword and "=", or Default.
QString FindKeyWord(const TStringList &values, const QString &keyWord, const QString &fallback);

class TParms {
public:
    // The registered keywords (kept; the lookups do not consult them).
    QStringList KeyWords;

    void AddKeyWord(const QString &keyWord);
    QString FindKeyWordValue(const TStringList &values, const QString &keyWord, const QString &fallback) const;
    // A value that is not a decimal number raises SystemError.
    int FindKeyWordValue(const TStringList &values, const QString &keyWord, int fallback) const;
    // An empty Value changes nothing; otherwise the keyword's line is
    // replaced or added at the end.
    void SetKeyWordValue(TStringList &values, const QString &keyWord, const QString &value) const;
    void SetKeyWordValue(TStringList &values, const QString &keyWord, int value) const;
};

} // namespace Keywords
