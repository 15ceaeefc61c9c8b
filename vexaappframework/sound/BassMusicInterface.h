// The music back end over the music library (BassInstance.h): ".wav", ".ogg" and ".mp3" files become
// streams, any other file a tracker module. Fades run one step per application update. A song's volume
// reaches the library as volume x 100. Songs are loaded on the loading thread, everything else happens
// on the main thread.
#pragma once

#include <map>

#include "core/CritSect.h"
#include "sound/BassMusicInfo.h"
#include "sound/MusicInterface.h"
#include "Win32Compat.h"

namespace Vexa
{
typedef std::map<int, BassMusicInfo> BassMusicMap;

class BassMusicInterface : public MusicInterface
{
public:
    // Loads the library (a missing one ends the program) and starts its output.
    explicit BassMusicInterface(WindowRef window);
    ~BassMusicInterface() override;

    // Relative file names are found as every data file is: as written, then inside the data folder,
    // ignoring case; one that is not inside the data folder loads nothing.
    bool LoadMusic(int songId, const std::string& fileName) override;
    void PlayMusic(int songId, int offset, bool noLoop) override;
    void StopMusic(int songId) override;
    void PauseMusic(int songId) override;
    void ResumeMusic(int songId) override;
    void StopAllMusic() override;
    void UnloadMusic(int songId) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    void FadeIn(int songId, int offset, double speed, bool noLoop) override;
    void FadeOut(int songId, bool stopSong, double speed) override;
    void FadeOutAll(bool stopSong, double speed) override;
    void SetSongVolume(int songId, double volume) override;
    void SetSongMaxVolume(int songId, double volume) override;
    bool IsPlaying(int songId) override;
    void SetVolume(double volume) override;
    void SetMusicAmplify(int songId, double amp) override;
    void Update() override;

    // The songs of the music list are loaded on the loading thread while the main thread updates the
    // fades: the lock keeps the map whole for both.
    CritSect mMusicCrit;
    BassMusicMap mMusicMap;
    int mMaxMusicVolume = 40;

private:
    BassMusicInfo* Find(int songId);
    void SendVolume(const BassMusicInfo& info);
};
} // namespace Vexa
