#pragma once
// The computer's own IPv4 addresses.
#include <string>
#include <vector>

// Dotted IPv4 addresses of the system's interfaces, in the system's order
// (interfaces first, then their addresses), at most `limit`.
std::vector<std::string> LocalIpv4Addresses(size_t limit = 6);
