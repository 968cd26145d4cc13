#pragma once
// Keeps the catalogue's selection over a question that moves its cursor:
// the entry selected before (or none) is selected again on every way out.
#include "engine/BibleFil.h"

class TKeptSelection {
public:
    explicit TKeptSelection(TBibleCtl &catalogue) : catalogue_(catalogue), handle_(catalogue.GetModuleHandle()) {}
    ~TKeptSelection() { catalogue_.SetModuleHandle(handle_); }
    TKeptSelection(const TKeptSelection &) = delete;
    TKeptSelection &operator=(const TKeptSelection &) = delete;
    TModuleHandle Handle() const { return handle_; }

private:
    TBibleCtl &catalogue_;
    TModuleHandle handle_;
};
