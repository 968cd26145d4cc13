#include "core/Initial.h"

#include "core/Services.h"
#include "core/UniCode.h"

namespace Initial {

QString ValidHotKeys;

namespace {

QString applicationTitle;

} // namespace

QString ApplicationTitle() { return applicationTitle; }

void SetApplicationTitle(const QString &Title)
{
    applicationTitle = Title;
    Services::Application.SetTitle(Title);
}

void SetValidHotKeys()
{
    // The character table counts "#" and "&" as capitals, but a hot key is a
    // letter, and "&" marks the hot key in a caption: only letters qualify.
    ValidHotKeys = QStringLiteral("0123456789") +
                   UniCode::CharactersOfClass(UniCode::ctUpper, 32, 65280, [](QChar c) { return c.isLetter(); });
}

} // namespace Initial
