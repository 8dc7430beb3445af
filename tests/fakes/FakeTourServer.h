#pragma once
// A loopback fake of the tournament service: the ten lobby tables with their
// two seats, seat registration, seated players' records, the service's state
// and players' tournament records, answered in the service's reply grammar,
// plus a photo folder. Runs on FakeHttpServer's thread.
#include <array>
#include <map>
#include <mutex>
#include <string>

#include "fakes/FakeHttpServer.h"

struct FakeTourPlayer {
    std::string Nick, Country = "1-001", City = "Moscow", Sex = "M", IP = "10.0.0.1";
    int Score = 0, Kon = 0, Rating = 0;
};

class FakeTourServer {
public:
    FakeTourServer();
    std::string Url() const { return server_.Url("/tour.php"); }
    std::string PhotoFolder() const { return server_.Url("/photos/"); }

    // The relay of table n (1..10) and its port value.
    void SetTable(int n, const std::string& relayIp, int port);
    // Seats a player (seat 1 or 2 of table n) as a take would.
    void Seat(int n, int seat, const FakeTourPlayer& player);
    // The nick on a seat, empty when free.
    std::string SeatNick(int n, int seat) const;
    // A player's tournament record, read by the rating read.
    void SetRecord(const FakeTourPlayer& player);
    void SetServerInfo(char state, const std::string& text);
    void SetPhoto(const std::string& nick, const std::string& jpeg);

    std::vector<FakeRequest> Requests() const { return server_.Requests(); }
    void Stop() { server_.Stop(); }

private:
    struct Table {
        std::string Ip = "127.0.0.1";
        int Port = 0;
        std::array<FakeTourPlayer, 3> Seats; // 1, 2; empty Nick is free
    };
    FakeReply Serve(const FakeRequest& request);
    static std::string SeatFields(const FakeTourPlayer& p);

    mutable std::mutex mutex_;
    std::array<Table, 11> tables_;
    std::map<std::string, FakeTourPlayer> records_;
    char state_ = '1';
    std::string info_ = "Welcome!";
    FakeHttpServer server_;
};
