#pragma once
// Character entities of HTML and XML text: the named entities the converter
// knows, the Latin-1 names and numeric references, decoded once each, and the
// invisible spacing characters the converter drops. The translation tools
// decode web pages with the same routine.
#include <QString>
#include <QStringList>

namespace Html2kyv {

// Text with its entities decoded. Each entity is decoded once: text produced
// by a replacement is never decoded again. An entity that no table knows is
// left as it stands and, while a collector exists, listed once.
QString ReplaceMetaCharacters(const QString &text);

// Text without U+2009, U+200A, U+200B and U+200C.
QString DeleteUnneededUnicodeCharacters(const QString &text);

// While one of these lives (one conversion), unknown entities are gathered in
// the list it was given, each once, with their "&" and ";". Outside a
// conversion nothing is collected. Collectors nest; the inner one collects.
class TUndefinedMetaCodes {
public:
    explicit TUndefinedMetaCodes(QStringList &list);
    ~TUndefinedMetaCodes();
    TUndefinedMetaCodes(const TUndefinedMetaCodes &) = delete;
    TUndefinedMetaCodes &operator=(const TUndefinedMetaCodes &) = delete;

private:
    QStringList *previous_;
};

// The tables, for tests and for the tools that list what the converter knows.
struct TNamedEntity {
    const char16_t *name;
    char16_t character;
};
const TNamedEntity *NamedEntities(int &count);     // 69 pairs, tried first
const char16_t *const *Latin1EntityNames(int &count); // 95 names, 161 + index

} // namespace Html2kyv
