#pragma once

#include <QString>

// Address rules of the backend. Every function that builds an address takes the base URL as its last
// argument, defaulting to baseUrl(), so the rules can be checked against any base.
namespace ApiConstants {

// KOLAVIA_API_URL from the environment when set (read once), else the address chosen at build time;
// never ends with "/".
QString baseUrl();

// The public web app, used as the download link in invitations.
QString webAppUrl(const QString& base = baseUrl());

// A picture path sent by the backend as a full URL: empty stays empty, full URLs are kept, relative
// paths hang off the base with exactly one "/".
QString resolveImageUrl(const QString& path, const QString& base = baseUrl());

QString destinationLink(const QString& id, const QString& base = baseUrl());
QString itineraryLink(const QString& id, const QString& base = baseUrl());

// The chat socket: http becomes ws, https becomes wss, and the token travels as a query component.
QString chatSocketUrl(const QString& token, const QString& base = baseUrl());

}   // namespace ApiConstants
