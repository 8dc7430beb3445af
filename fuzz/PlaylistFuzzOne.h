#pragma once
// One input as the music playlist page. The tracks read are within the
// limit, every address lies in the music folder, and no title or performer
// holds a control character.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "game/MusicPlayer.h"

inline void PlaylistFuzzOne(const uint8_t* data, size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    const std::string folder = "http://music.invalid/mp3/";
    static TMyMediaPL pl; // large: kept between inputs
    pl = TMyMediaPL{};
    const int n = ParseMusicPlaylist(page, folder, pl);
    FuzzCheck(n >= 0 && n <= MusicPlaylistLimit && n == pl.Max);
    for (int i = 1; i <= n; ++i) {
        FuzzCheck(pl.URL[i].compare(0, folder.size(), folder) == 0);
        for (const std::string* text : {&pl.Songs[i], &pl.Artists[i]})
            for (const char c : *text)
                FuzzCheck(static_cast<unsigned char>(c) >= 32);
    }
}
