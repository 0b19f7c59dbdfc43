#pragma once

#include <QCoroTask>
#include <QString>

// The desktop's store of secrets, holding the app's entries by name: the session token, and the tokens
// signed out of that the backend has not yet been told of. The token store asks it first and uses its own
// files only when no keyring answers.
class Keyring
{
public:
    enum class Answer {
        Done,
        NotFound,
        Unavailable,   // no keyring here, or it did not answer in time
        Refused,       // it answered and said no: the user's choice
    };

    struct Reading
    {
        Answer answer = Answer::Unavailable;
        QString text;   // the entry when the answer is Done
    };

    virtual ~Keyring() = default;

    virtual QCoro::Task<Reading> read(QString entry) = 0;
    virtual QCoro::Task<Answer> write(QString entry, QString text) = 0;
    virtual QCoro::Task<Answer> remove(QString entry) = 0;
};
