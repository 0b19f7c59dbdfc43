#pragma once

#include "core/ApiResponse.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrlQuery>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

class AppStrings;
class QHttpMultiPart;

// The one HTTP client of the backend. Paths ("/me") are appended to ApiConstants::baseUrl(); every
// request carries the stored session token when there is one, and the interface language as
// Accept-Language, so the texts the backend writes for people come in that language. Answers outside 200-299 and transport
// failures are thrown as ApiError; nothing is retried.
class ApiClient : public QObject
{
    Q_OBJECT

public:
    struct RequestOptions
    {
        // Longest silence while waiting for the answer (and while uploading, as Qt measures both).
        std::optional<std::chrono::milliseconds> receiveTimeout;
        // Longest silence while the request body goes out; none by default.
        std::optional<std::chrono::milliseconds> sendTimeout;
        // The language asked for ("fr" or anything else for English) instead of the interface's.
        std::optional<QString> languageCode;
        // The session token to send instead of the stored one (the revocation of a token already forgotten).
        std::optional<QString> bearer;
    };

    static ApiClient& instance();

    QCoro::Task<ApiResponse> get(QString path, QUrlQuery query = {}, RequestOptions options = {});
    // `body` is a JSON object or array; undefined or null sends no body.
    QCoro::Task<ApiResponse> post(QString path, QJsonValue body = {}, RequestOptions options = {});
    QCoro::Task<ApiResponse> postMultipart(QString path, std::unique_ptr<QHttpMultiPart> form,
                                           RequestOptions options = {});
    QCoro::Task<ApiResponse> put(QString path, QJsonValue body, RequestOptions options = {});
    QCoro::Task<ApiResponse> patch(QString path, QUrlQuery query = {}, QJsonValue body = {},
                                   RequestOptions options = {});
    QCoro::Task<ApiResponse> del(QString path, QUrlQuery query = {}, RequestOptions options = {});

    // French exactly when the code is "fr", English otherwise, from the next request on.
    void setLanguageCode(const QString& languageCode);
    // "fr" or "en": the language the backend's texts come in.
    QString languageCode() const { return QString::fromLatin1(m_acceptLanguage); }

    // The text to show for any error caught from a request (or from reading its answer). Never fails.
    static QString errorMessage(std::exception_ptr error, const AppStrings& strings);

private:
    struct Request;

    explicit ApiClient(QObject* parent);
    QCoro::Task<ApiResponse> send(Request request);

    QNetworkAccessManager m_network;
    QByteArray m_acceptLanguage = QByteArrayLiteral("fr");
};
