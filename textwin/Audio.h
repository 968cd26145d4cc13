#pragma once
// The audio Bible: a narrated recording, one sound file per chapter, played
// verse by verse with the times of its control file (BmAudio.h); the Greek
// and Hebrew pronunciation clips of "Greek.Wds" and "Hebrew.Wds"; the sound
// files of audio notes; and the recording as an installed module (found,
// registered in the catalogue, copied to the shared data folder, removed).
//
// Pronunciation index ("Greek.Wds", "Hebrew.Wds"; little-endian):
//   0        2      n, the number of index records
//   2        2      a second header value, kept and not used
//   4        4 x n  records: key (16-bit signed lexicon number), length
//                   (16-bit unsigned size of the clip in bytes)
//   4 + 4n   ...    the MP3 clips in the order of the records
// Several records may share a key. A file whose records run past its end is
// damaged: it is reported and nothing of it is played.
//
// Everything runs on the main thread. Playing blocks the caller but not the
// program's events (the player's own loop), so windows keep painting.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "textwin/TextWinHooks.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Audio {

struct TWaveRec {
    qint16 Key = 0;
    quint16 Length = 0;
};

struct TAudioState {
    QString AudioFolder;            // ends with "/"; empty: no audio Bible
    QString AudioControlFileName;   // name only
    QList<qint16> AudioControlData;
    TNotePtr AudioControlVersion = -1;   // -1: the data is to be loaded
    QString AudioCurrentFile;
    bool AudioActive = false;
    bool AudioAdjustTimes = false;
    // Entry 0 holds the file's header (count, second value), 1..n the records.
    QList<TWaveRec> GreekWordTable, HebrewWordTable;
    QString LexiconSoundFile;
};
TAudioState &State();
void ResetState();

// ---- finding and registering
// The first "*.Ctl" in Folder (sorted), else "Av.Ctl".
QString GetAudioControlFileName(const QString &folder);
QString FindAudioPath(bool forceScan);
void InitialAudio(bool forceScan, const QString &caller);
QStringList AudioBibleFiles();
void InstallAudioBible();
void AudioBibleDisable();
void AudioBibleForceReloadOfControlFile();
// Each line of the audio status report, prefixed "Audio: ", to the start-up log.
void AudioBibleStartupLog();
// The unit's first start step: the audio state is built by InitialAudio,
// which the start-up runs later with the catalogue known.
void InitializationAudio();
void FinalizationAudio();
QString GetAudioPath();

// ---- queries
bool IsAudioActive();
bool IsAudioBiblePresent();
bool IsAudioBibleEnabled();
bool IsAudioBibleModule(const QString &abbreviation);
bool IsNewAudioFormat();
bool IsAudioBibleOnSharedHardDrive();
bool IsAudioBibleOnCDDrive();
bool IsAudioLexiconEnabled();
bool IsAudioDSPDriversRequired();
// The legacy drivers are a Windows matter: here they are always present.
bool IsAudioDriversInstalled();
bool IsAudioItem(TNoteType noteType);
QString GetAudioFilenameForItem(int noteNmbr);
QString GetAudioPathForItem(TNoteType noteType, TNotePtr notePtr, int noteNmbr);
bool IsAudioPresentForItem(TNoteType noteType, TNotePtr notePtr, int noteNmbr);
bool IsAudioAV_MP3Path(const QString &path);

// ---- verses
// The sound file of a verse; empty (after a message) when it is missing.
QString GetAudioFileName(int verseNo);
void GetStartStopTimeValues(int verseNo, int &lastVerse, qint64 &start, qint64 &stop);
void AdjustStartStopTimesToZero(int verseNo, int &lastVerse, qint64 &start, qint64 &stop);
// Plays one verse; true when it was played or there was nothing to play.
bool ReadVerse(int verseNo, int &lastVerse);

// ---- pronunciation and sounds
// Reads a ".Wds" index; false (table empty) when the file is missing or damaged.
bool LoadWordTable(const QString &path, QList<TWaveRec> &table);
void PronounceWord(TNoteType noteType, int key);
bool PronounceLexiconWord(const QString &fileName, qint64 offset, qint64 length);
bool SyncSoundPlayer(const QString &fileName);

// ---- the installed copy: the folder "Audio" of the shared data folder,
// the only folder of a recording the program ever removes
bool CopyAudioBibleToHardDrive(const std::function<void(const QString &)> &status);
bool DeleteAudioBibleFromHardDrive();
// Logs what it would replace; a copy of the old narrated recording
// "AV_Ravlen" in the program's "Audio" folder is deleted (folder and
// control file) and the audio Bible looked for again.
void DeleteAV_Ravlen_WavFiles();

// ---- the text windows' hooks (TextWin::InstallServices)
void InstallServices();

} // namespace Audio
