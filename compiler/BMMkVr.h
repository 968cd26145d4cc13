#pragma once
// The module definition file (".Def"): its keyword part is parsed into the
// version record of the module being built; the book table after
// "DefineContents" and the "NewBkNms.Lst" override give a module its own books.
#include "compiler/ToolTypes.h"

#include <QString>
#include <QStringList>

class TDBControl;

namespace BMMkVr {

// Parses Lines (consumed from the front) into Version. Output, when given,
// also receives every line logged that is not a plain status line.
bool MakeVersion(QStringList &lines, TDBControl &version, TNoteEditFlgs &editFlags, TNotePtr &associatedBible,
                 bool batchMode, bool autoMode, QStringList *output = nullptr);

// The next token of Line from TokenIndex (1-based, advanced) as a whole number;
// false with "*** Error *** Invalid Number" and the line when it is not one.
bool GetNumber(int &value, const QString &line, int &tokenIndex);

// LinesBefore: how many lines of the file came before Lines (for the line numbers of messages).
bool LoadBooks(TDBControl &version, QStringList &lines, int linesBefore = 0);
bool CheckAbbreviation(TDBControl &version, const QString &abbreviation, int bookIndex);
bool UpdateBookNames(TDBControl &version, const QString &path);

// The module owners: (id, display name).
struct TModuleOwner {
    const char *Id;
    const char *Name;
};
const TModuleOwner *ModuleOwners(int &count);

// The language of a three-letter code or an English language name, any case;
// lcUndefined when neither.
TLanguageCode GetLanguageCode(const QString &name);

// Gives the engine the definition parser, for the associated non-standard
// Bibles it builds (the engine links no compiler code).
void InstallEngineHooks();
TCodePage DefaultCodePageOfLanguage(TLanguageCode language);

} // namespace BMMkVr
