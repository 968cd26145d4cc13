/*
 * Finds a numbered picture of a module on disk, decodes it and shows it in a scroll area.
 * LoadImage goes from module to folder to file name, and each step that fails returns false before
 * the viewer is touched, so an earlier picture and its LoadedFile stay as they were. Closing
 * passes through CmdTerminate, which hands the result to the modal form manager.
 */
#include "lite/ui/dialogs/Form_Image.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/core/SysMessages.h"
#include "lite/data/db/DataBase.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

namespace {

constexpr int kMessageLegacyImageFormat = 7;
constexpr int kMessageOutOfMemory = 8;

// The row of the viewer's own control.
const FM::TRescaleTable kImageRows = {{"ImageViewer", 0, 0, 420, 593}};

} // namespace

namespace Form_Image {

bool IsImage(const QString &moduleAbr) { return Common::CompareModuleAbr(moduleAbr, QStringLiteral("Image")) == 0; }

} // namespace Form_Image

TFormImage::TFormImage(QWidget *owner) : TExitDialog(owner, "FormImage", kImageRows, 14)
{
    Global::TRoutine trace("Form_Image.FormCreate");
    ImageViewer = Forms_Modal::MakeControl<QScrollArea>(BasePanel, "ImageViewer");
    ImageViewer->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ImageViewer->setCursor(Qt::PointingHandCursor);
    // Made without a parent: setWidget below gives the label to the scroll area, which then owns
    // and deletes it.
    Picture = new QLabel;
    Picture->setObjectName(QStringLiteral("Picture"));
    ImageViewer->setWidget(Picture);
    FinishCreate();
}

bool TFormImage::LoadImage(const QString &moduleAbr, int noteNumber)
{
    Global::TRoutine trace("Form_Image.LoadImage");
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    TDataBase *database = catalogue ? catalogue->GetDatabaseForModule(moduleAbr) : nullptr;
    if (!database || noteNumber < 0)
        return false;
    // A binary module keeps its pictures beside its database, any other in the directory with the
    // control suffix.
    const QString folder = database->Version.IsModuleBinary()
                               ? database->Path
                               : DbConfiguration::AddControlDirectorySuffix(database->Path);
    const QStringList files = IOLib::DirectoryFilenames(
        folder, Common::MakeNoteFileName(QLatin1Char('i'), noteNumber) + QStringLiteral(".*"));
    if (files.isEmpty())
        return false;
    // The first in sorted order decides, whatever other files share its name.
    const QString path = files.first();
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole path as the name for the
    // messages.
    const QString file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (Common::CompareText(IOLib::ExtractFileExtension(file), QStringLiteral(".Kyv")) == 0) {
        SysMessages::ShowErrorMessage(kMessageLegacyImageFormat, file, windowTitle());
        return false;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        SysMessages::ShowErrorMessage(kMessageOutOfMemory, file, windowTitle());
        return false;
    }
    Picture->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget, so the label must take the size of the new
    // pixmap itself.
    Picture->adjustSize();
    LoadedFile = path;
    raise();
    return true;
}

void TFormImage::CmdExitClick() { CmdTerminate(1); }

void TFormImage::CmdTerminate(int result) { Forms_Modal::DestroyModalForm(mfFormImage, result); }
