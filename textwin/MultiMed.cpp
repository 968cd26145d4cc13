/*
 * Looks an extension up in one fixed table and derives the note type from the kind found, so both
 * answers rest on the same rows.
 */
#include "textwin/MultiMed.h"

namespace MultiMed {

quint8 MultiMediaType(const QString &extension)
{
    static const struct {
        const char *extension;
        quint8 kind;
    } kinds[] = {
        {".avi", mkVideo},   {".mp4", mkVideo}, {".m4v", mkVideo},   {".Jpg", mkPicture}, {".Png", mkPicture},
        {".mpg", mkAudio},   {".mp3", mkAudio}, {".kyv", mkPicture}, {".wav", mkAudio},
    };
    // An empty extension becomes a lone dot, which matches no row and gives mkUnknown.
    const QString ext = extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
    for (const auto &k : kinds)
        if (ext.compare(QLatin1String(k.extension), Qt::CaseInsensitive) == 0)
            return k.kind;
    return mkUnknown;
}

TNoteType GetMultiMediaNoteType(const QString &extension)
{
    switch (MultiMediaType(extension)) {
    case mkPicture:
        return IMG;
    case mkVideo:
        return MMP;
    case mkAudio:
        // The dot counts here: ".WAV" gives SMP, but "wav" gives MMP.
        return extension.contains(QLatin1String(".wav"), Qt::CaseInsensitive) ? SMP : MMP;
    default:
        return ntUndefined;
    }
}

} // namespace MultiMed
