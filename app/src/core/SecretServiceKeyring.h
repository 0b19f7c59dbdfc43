#pragma once

#include "core/Keyring.h"

// The keyring through QtKeychain (the freedesktop Secret Service): the entries of service "kolavia".
class SecretServiceKeyring final : public Keyring
{
public:
    QCoro::Task<Reading> read(QString entry) override;
    QCoro::Task<Answer> write(QString entry, QString text) override;
    QCoro::Task<Answer> remove(QString entry) override;
};
