// The pictures of the calendar library QivCalendar01.dll.
#include "CalendarKit.h"
#include "GenCommon.h"

int main(int argc, char** argv) {
    return GenMain(argc, argv, [] {
        CalArt::MakeBaseAndSigns();
        CalArt::MakeHolidays();
        CalArt::MakeAnimals();
    });
}
