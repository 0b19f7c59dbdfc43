#pragma once

#include <QString>

#include <optional>
#include <span>

// The six pictures a user can choose as avatar, in the order of the avatar picker.
struct AvatarOption
{
    const char* key;   // stored as the user's `avatar`
    const char* emoji;
    const char* labelFr;
    const char* labelEn;
};

std::span<const AvatarOption> avatarOptions();

// The emoji of the option whose key is exactly `key`; none for an absent or unknown key.
std::optional<QString> emojiForAvatar(const std::optional<QString>& key);
