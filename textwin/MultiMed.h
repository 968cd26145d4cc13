#pragma once
// How a media file of a note or link is opened, by its extension: as a
// picture, in the media player window, or as a simple sound.
#include "core/KyvTypes.h"

#include <QString>

namespace MultiMed {

enum TMediaKind : quint8 { mkUnknown = 0, mkPicture = 1, mkAudio = 2, mkVideo = 3 };

// The kind of an extension, with or without its leading ".", in any case.
quint8 MultiMediaType(const QString &extension);
// IMG for pictures, SMP for ".wav" sounds, MMP for other sound and video,
// ntUndefined otherwise. Extension as ExtractFileExt gives it.
TNoteType GetMultiMediaNoteType(const QString &extension);

} // namespace MultiMed
