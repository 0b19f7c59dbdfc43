/*
 * Holds the fixed list of avatar choices and finds an option's emoji by checking each key in turn.
 */
#include "core/Avatars.h"

#include <array>

namespace {

constexpr std::array<AvatarOption, 6> options{{
    {"boy", "👦", "Garçon", "Boy"},
    {"girl", "👧", "Fille", "Girl"},
    {"lion", "🦁", "Lion", "Lion"},
    {"car", "🚗", "Voiture", "Car"},
    {"bike", "🚲", "Vélo", "Bike"},
    {"controller", "🎮", "Manette", "Game controller"},
}};

}   // namespace

std::span<const AvatarOption> avatarOptions()
{
    return options;
}

std::optional<QString> emojiForAvatar(const std::optional<QString>& key)
{
    if (!key)
        return std::nullopt;
    for (const AvatarOption& option : options) {
        // Keys are compared exactly, case included, so "Boy" matches no option and gives none.
        if (*key == QLatin1String(option.key))
            return QString::fromUtf8(option.emoji);
    }
    return std::nullopt;
}
