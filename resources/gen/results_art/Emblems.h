#pragma once
// The club emblems: "GClub"<letter> (60 x 75 shields of the grey looks, in
// the program) and "Gif"<letter> (70 x 70 medallions of the purple look, in
// the graphics library), for the letters A (account), B (vice-president of
// the account order), C (club), D (mobile score table), E (tournament),
// F (local master) and G (LAN bachelor).
#include <QImage>
#include <vector>

namespace Art {

inline constexpr char ClubLetters[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G'};
inline constexpr int ClubFrames = 24;
inline constexpr int ClubDelayCs = 8;

std::vector<QImage> ClubShieldFrames(char letter);
std::vector<QImage> ClubMedallionFrames(char letter);

} // namespace Art
