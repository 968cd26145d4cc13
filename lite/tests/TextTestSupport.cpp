/*
 * Puts the shared screen settings and the font cache into one known state around a screen test, so
 * that its measurements don't depend on the test run before. SetUp stops the test when
 * FamilyMismatch reports a substituted font, since the expected pixel positions hold for one
 * family. The picture functions store rendered images under the build tree.
 */
#include "lite/tests/TextTestSupport.h"

#include "lite/ui/text/Fonts.h"

#include <QDir>
#include <QFont>
#include <QFontInfo>

namespace LiteTest {

void TextTest::SetUp()
{
    ReaderTest::SetUp();
    ScreenSettings::Set(ScreenSettings::Defaults());
    Fonts::EmptyFontCache();
    Fonts::SetFontTextColour(0xFF000000);
    const QString mismatch = FamilyMismatch(QStringLiteral("DejaVu Sans"));
    ASSERT_TRUE(mismatch.isEmpty()) << "the layout tests need the family DejaVu Sans (package fonts-dejavu-core), "
                                       "but it resolves to "
                                    << mismatch.toStdString();
}

void TextTest::TearDown()
{
    ScreenSettings::Set(ScreenSettings::Defaults());
    Fonts::EmptyFontCache();
    ReaderTest::TearDown();
}

void TextTest::Settings(const std::function<void(ScreenSettings::TScreenSettings &)> &change)
{
    // Changes a copy, so that Set receives several changed fields as one new state.
    ScreenSettings::TScreenSettings settings = ScreenSettings::Get();
    change(settings);
    ScreenSettings::Set(settings);
}

QString FamilyMismatch(const QString &family)
{
    const QString resolved = QFontInfo(QFont(family)).family();
    return resolved == family ? QString() : resolved;
}

QString PictureDir()
{
    const QString dir = QDir::cleanPath(FixturesDir() + QStringLiteral("/../../pictures/lite"));
    QDir().mkpath(dir);
    return dir;
}

QString SavePicture(const QImage &image, const QString &name)
{
    const QString path = PictureDir() + QLatin1Char('/') + name;
    // An empty path tells the caller that the image was not written.
    return image.save(path, "PNG") ? path : QString();
}

} // namespace LiteTest
