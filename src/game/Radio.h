#pragma once
// The internet radio without its window: the station list, the country
// table, the volume steps and the one radio stream.
//
// Station list (8-bit text, one station a line, a line beginning with "#"
// is a comment): six fields, each followed by "#": country code (3
// characters), station key (7; found by position, characters 5 to 11 of the
// line), name, country text, stream address, logo resource. A line with
// fewer fields, or too short to hold the key, is passed over.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TRadio;

inline constexpr int RadioCountryCount = 28;
inline constexpr const char* RadioUnknownLogo = "RRADIO_LOGO_RADIOUN";
// The program's own station list among its resources.
inline constexpr const char* RadioBuiltInListResource = "QivRadioList";

struct TRadioCountry {
    const char* Code;
    const char* Name;
    int Continent; // of the flag lists: 1 Europe, 2 Asia, 3 N. America, 4 S. America, 5 Oceania
    int FlagIndex;
};
extern const std::array<TRadioCountry, RadioCountryCount> RadioCountries;

struct TStationLine {
    std::string Code, Key, Name, Country, URL, Logo;
};
// One line of the list; nothing for a comment or a line that is no station.
std::optional<TStationLine> ParseStationLine(std::string line);
// Every station of a list file's bytes, in file order.
std::vector<TStationLine> ParseStationList(const std::string& bytes);
// The station list in use: "QivRadio.ser" when the list comes from the
// server, else "QivRadio.rad", in the shared folder.
QString RadioListPath();
// Reads the list in use; nothing when it cannot be opened.
std::optional<std::vector<TStationLine>> ReadStationList();

// The stations of country `filter` (1..28) in list order: their names and
// their keys, entry by entry.
struct TStationChoice {
    std::vector<QString> Names;
    std::vector<std::string> Keys;
};
TStationChoice FilterStations(const std::vector<TStationLine>& list, int filter);
// The last line with `key`.
std::optional<TStationLine> FindStation(const std::vector<TStationLine>& list,
                                        const std::string& key);
// The list entry to select for the station `name`: the last with that name;
// nothing when it is not among them.
std::optional<int> StationIndexOfName(const TStationChoice& choice, const QString& name);

// "RRADIO_VOLUME" + 00..10: 00 for 0, 01 for 1-10, ... 10 for 91-100.
QString VolumePictureName(int volume);
// A volume step of the Plus (+1) or Minus (-1) button, kept in 0..100.
uint8_t StepVolume(uint8_t volume, int direction);
// A volume from the state file in steps of 10 (halves up), within 0..100.
uint8_t ClampRadioVolume(int64_t volume);

// ---- The radio stream ----

// What the radio needs of a stream player; tests record the calls.
class TRadioStreamPlayer {
public:
    virtual ~TRadioStreamPlayer() = default;
    // Opens a new stream (not yet playing); false when it failed at once.
    virtual bool CreateUrl(const std::string& address) = 0;
    virtual void Play() = 0;
    virtual void SetVolume(float volume) = 0;
    // Stops and releases the stream.
    virtual void Free() = 0;
};
// The one stream of the radio; made on first use over Qt Multimedia.
TRadioStreamPlayer& RadioStream();
// Replaces the player (tests); null goes back to the program's own.
void SetRadioStreamPlayer(std::unique_ptr<TRadioStreamPlayer> player);

// Frees the stream there is, then plays RadioState's station at its volume
// (an address that is neither http nor https plays nothing).
void StartRadioStream();
void StopRadioStream();
// The stream's volume to RadioState.Volume.
void ApplyRadioVolume();

// Writes the program's station list as "QivRadio.rad" into the shared
// folder when there is none; a list that is there stays. True when a list
// is there afterwards.
bool InstallRadioStationList();
