#pragma once

#include "core/ApiResponse.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

// A failed backend request. Status failures keep the answer so its `detail` can be shown.
class ApiError : public std::exception
{
public:
    enum class Kind {
        ConnectionTimeout,   // not connected within the connect time-out
        ConnectionError,     // the server could not be reached: refused, no network, unknown host
        Other,               // send or receive time-out, bad status, bad certificate, cancelled, unknown
    };

    // The `code` of a refusal, for the codes the app decides on; the backend's README lists them all.
    enum class Code {
        None,                 // no answer, or an answer without a code
        InvalidCredentials,
        EmailTaken,
        InvalidToken,
        NotFound,
        PhotoLimit,
        RateLimited,
        Validation,
        Other,                // a code the app takes as it comes, with its `detail`
    };

    ApiError(Kind kind, const QString& reason, std::optional<ApiResponse> response = std::nullopt);

    Kind kind() const { return m_kind; }
    const std::optional<ApiResponse>& response() const { return m_response; }
    int status() const { return m_response ? m_response->status : 0; }
    QJsonValue body() const { return m_response ? m_response->body : QJsonValue(); }
    Code code() const;
    // The input field the refusal names, empty when none.
    QString field() const;
    const char* what() const noexcept override { return m_what.c_str(); }

    // True when `error` is a request that never reached the backend (no answer, not even a refusal):
    // what the app then shows comes from the device.
    static bool isUnreachable(const std::exception_ptr& error);

private:
    Kind m_kind;
    std::optional<ApiResponse> m_response;
    std::string m_what;
};
