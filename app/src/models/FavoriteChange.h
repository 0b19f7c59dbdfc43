#pragma once

#include <QString>

// A favourite toggled while the backend could not be reached, waiting to be sent: the place and whether
// it became a favourite (true) or stopped being one (false).
struct FavoriteChange
{
    QString id;
    bool favorite = true;

    bool operator==(const FavoriteChange&) const = default;
};
