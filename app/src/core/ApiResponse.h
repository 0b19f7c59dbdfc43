#pragma once

#include <QJsonValue>

// An answer of the backend: its status and its body, decoded as JSON when the answer says it is JSON,
// otherwise kept as text (a string value). An empty body is null.
struct ApiResponse
{
    int status = 0;
    QJsonValue body;
};
