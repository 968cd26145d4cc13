#pragma once
// The view of a module's books that reference decoding in core reads
// (ModuleBookAccess), answered from the module's version record. It never
// raises: an index outside the tables answers -1 or an empty text, so a
// damaged module makes a reference fail instead of stopping the program.
#include "core/ModuleBookAccess.h"

class TDBControl;

class TDBControlBookAccess : public TModuleBookAccess {
public:
    explicit TDBControlBookAccess(const TDBControl &version) : version_(version) {}

    TModuleCode ModuleCode() const override;
    TCodePage CodePage() const override;
    int TotalBooks() const override;
    QString GetBooks(int id) const override;
    QString GetBookAbr(int id) const override;
    QString DefaultBookAbbreviation(int id) const override;
    int GetBookIndex(int id) const override;
    int GetBookChapterIndex(int id) const override;
    int GetVersesPerChapter(int chapter) const override;

private:
    const TDBControl &version_;
};
