/*
 * Lists the IPv4 addresses of the interfaces that are up; loopback is not left out.
 */
#include "platform/NetInterfaces.h"

#include <QNetworkInterface>

std::vector<std::string> LocalIpv4Addresses(size_t limit) {
    std::vector<std::string> out;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& ni : interfaces) {
        // Only interfaces that are up, as the system's own address list gives.
        if (!(ni.flags() & QNetworkInterface::IsUp)) continue;
        for (const QNetworkAddressEntry& entry : ni.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol) continue;
            // Checked before adding, so a limit of 0 gives an empty list.
            if (out.size() >= limit) return out;
            out.push_back(ip.toString().toStdString());
        }
    }
    return out;
}
