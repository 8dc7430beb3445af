#pragma once
// Settings and program-wide values of the about, adverts and support
// windows. A test resets them with `Info = InfoState{}`.
#include "platform/Array1.h"

#include <QString>
#include <array>
#include <cstdint>
#include <string>

struct InfoState {
    // The advert index, scrambled with Servers.ScrambleKeyNews.
    std::string AdvertIndexAddress = DefaultAdvertIndex();
    // The support window's four accounts, scrambled with the same key.
    std::array<std::string, 4> DonationAccounts = DefaultDonationAccounts();
    // The about window's two pages of the site (one is shown, at random)
    // and the contact address.
    std::array<std::string, 2> AboutSitePages = {"http://www.zorvak.invalid/progr/cards.html",
                                                 "http://www.zorvak.invalid/progr/cards.php"};
    std::string AboutMailAddress = "info@zorvak.invalid";

    // The adverts of the last load, slot 1 to 4.
    Array1<QString, 4> AdvertNames;
    Array1<std::string, 4> AdvertLinks;
    // The last load read a usable index: only then do the slots open links.
    bool AdvertsLoaded = false;
    uint8_t AdvertStripFrame = 0;
    uint8_t ThankIconFrame = 0;

    static std::string DefaultAdvertIndex();
    static std::array<std::string, 4> DefaultDonationAccounts();
};
extern InfoState Info;
