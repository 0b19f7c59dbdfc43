#include "db/EmailKeyFolding.h"

#include "core/EmailKey.h"

#include <algorithm>
#include <map>

namespace db {

namespace {

struct Account
{
    std::string id;
    std::string email;
    std::string key;
};

std::string collisionNotice(const std::string& key, const std::vector<Account>& accounts)
{
    std::string notice = "accounts";
    for (const Account& account : accounts)
        notice += " " + account.id + " <" + account.email + ">";
    notice += " share the e-mail key <" + key + "> once folded; " + accounts.front().id
            + " takes it, the others keep signing in with their exact former spelling only";
    return notice;
}

} // namespace

std::vector<std::string> foldEmailKeys(Connection& connection)
{
    // Oldest first, so that the first of a group is the one that keeps the folded key when none holds it.
    const Rows rows = connection.query("SELECT id, email, email_key FROM users ORDER BY created_at, id");
    std::map<std::string, std::vector<Account>> byFoldedKey;
    for (const Row& row : rows)
        byFoldedKey[EmailKey::of(row.text(1))].push_back(Account{row.text(0), row.text(1), row.text(2)});

    std::vector<std::string> notices;
    for (auto& [folded, accounts] : byFoldedKey) {
        const auto holder = std::find_if(accounts.begin(), accounts.end(),
                                         [&](const Account& account) { return account.key == folded; });
        if (holder != accounts.end())
            std::rotate(accounts.begin(), holder, holder + 1);
        // The keys the others keep are not in folded form, so no other account can hold this one.
        if (accounts.front().key != folded)
            connection.exec("UPDATE users SET email_key = ? WHERE id = ?", {folded, accounts.front().id});
        if (accounts.size() > 1)
            notices.push_back(collisionNotice(folded, accounts));
    }
    return notices;
}

} // namespace db
