#pragma once

#include "core/Keyring.h"

// The keyring through QtKeychain (the freedesktop Secret Service): entry "token" of service "kolavia".
class SecretServiceKeyring final : public Keyring
{
public:
    QCoro::Task<Reading> read() override;
    QCoro::Task<Answer> write(QString text) override;
    QCoro::Task<Answer> remove() override;
};
