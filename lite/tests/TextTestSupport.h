#pragma once
// Fixtures of the screen tests: the user's screen settings at their defaults,
// an empty font cache, and layout pinned to DejaVu Sans at fixed pixel sizes.
#include "lite/tests/LiteTestSupport.h"
#include "lite/ui/text/ScreenSettings.h"

#include <QImage>
#include <QString>

#include <ostream>

// Test messages show texts as text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace LiteTest {

class TextTest : public ReaderTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Replaces the screen settings (fonts made before are kept unless the
    // bold-screen setting changed).
    static void Settings(const std::function<void(ScreenSettings::TScreenSettings &)> &change);
};

// Empty text when Family resolves to DejaVu Sans, else what it resolved to.
QString FamilyMismatch(const QString &family);
// Where pictures of the tests go (under the build tree) and saving one there.
QString PictureDir();
QString SavePicture(const QImage &image, const QString &name);

} // namespace LiteTest
