#pragma once
// Opening links in the user's browser: only http and https addresses.
#include <QString>
#include <QUrl>
#include <functional>

// Opens an http or https address with the desktop's browser; returns false
// (and opens nothing) for any other address.
bool OpenLink(const QString& url);
// Replaces the opener (tests record instead of starting a browser); an empty
// function restores the desktop's.
void SetOpenLinkHandler(std::function<bool(const QUrl&)> handler);
