#pragma once
// The content, language and character-set codes that travel with every
// module. They are declared with the other shared types in KyvTypes; this
// header keeps the count names its users know.
#include "core/KyvTypes.h"

constexpr int ModuleCodeCount = TModuleCodeCount;
constexpr int LanguageCodeCount = TLanguageCodeCount;
constexpr int CodePageCount = TCodePageCount;
