/*
 * Sends every backend request through one coroutine. The verb helpers pack their arguments into a
 * Request and hand it to send(). send() reads the token, builds the QNetworkRequest, starts the
 * reply and watches the connect and send time-outs. It then turns the finished reply into an
 * ApiResponse or throws ApiError. The interface language set by setLanguageCode() is shared state
 * read by every later send(), and errorMessage() turns whatever a caller caught into a text to
 * show.
 */
#include "core/ApiClient.h"

#include "core/ApiConstants.h"
#include "core/ApiError.h"
#include "core/AppConstants.h"
#include "core/AppStrings.h"
#include "core/ConnectWatch.h"
#include "core/DeleteLater.h"
#include "core/LanguageCode.h"
#include "core/TokenStore.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTimer>

// One request as send() takes it; each helper fills at most one of `json` and `multipart`, and the
// form stays owned here until it is handed to the reply.
struct ApiClient::Request
{
    QByteArray verb;
    QString path;
    QUrlQuery query;
    std::optional<QByteArray> json;
    std::unique_ptr<QHttpMultiPart> multipart;
    RequestOptions options;
};

namespace {

// Only objects and arrays become a body; null, undefined, strings and numbers give nullopt, so
// post("/x") with its default `{}` sends no body at all.
std::optional<QByteArray> jsonBytes(const QJsonValue& body)
{
    if (body.isObject())
        return QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    if (body.isArray())
        return QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    return std::nullopt;
}

bool isJsonContentType(const QByteArray& header)
{
    // Parameters and case are dropped, so "Application/JSON; charset=utf-8" gives
    // "application/json", and "application/problem+json" matches through the "+json" suffix.
    const QByteArray mime = header.split(';').first().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

QJsonValue decodeBody(const QByteArray& bytes, const QByteArray& contentType)
{
    if (bytes.isEmpty())
        return QJsonValue::Null;
    if (isJsonContentType(contentType)) {
        // Wrapped in an array so that a bare string or number is read as well as an object.
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson("[" + bytes + "]", &error);
        // The size check rejects bytes holding several values: `1,2` parses as a two-element array
        // and falls through to text, while `"ok"` gives one element, the string value.
        if (error.error == QJsonParseError::NoError && document.array().size() == 1)
            return document.array().first();
    }
    // Anything not declared JSON, or declared but unparsable, is kept as UTF-8 text.
    return QString::fromUtf8(bytes);
}

// `connected` comes from the ConnectWatch of the same reply; every code not listed here is
// reported as Other.
ApiError::Kind transportFailureKind(QNetworkReply::NetworkError error, bool connected)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return ApiError::Kind::ConnectionError;
    case QNetworkReply::TimeoutError:
        // Qt reports its transfer time-out this way too; only before the request was connected is it a
        // failure to connect.
        return connected ? ApiError::Kind::Other : ApiError::Kind::ConnectionTimeout;
    default:
        return ApiError::Kind::Other;
    }
}

// Errors below 200 are transport failures; Qt maps HTTP statuses to codes from 200 up.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && int(error) < int(QNetworkReply::ContentAccessDenied);
}

// Strings come back as they are, objects and arrays as compact JSON, and numbers or booleans
// through QVariant, so 42 gives "42".
QString detailText(const QJsonValue& detail)
{
    if (detail.isString())
        return detail.toString();
    if (detail.isObject())
        return QString::fromUtf8(QJsonDocument(detail.toObject()).toJson(QJsonDocument::Compact));
    if (detail.isArray())
        return QString::fromUtf8(QJsonDocument(detail.toArray()).toJson(QJsonDocument::Compact));
    return detail.toVariant().toString();
}

}   // namespace

ApiClient::ApiClient(QObject* parent) : QObject(parent)
{
}

ApiClient& ApiClient::instance()
{
    // Owned by the application object so that the network stack goes away before Qt does.
    static ApiClient* const client = new ApiClient(QCoreApplication::instance());
    return *client;
}

void ApiClient::setLanguageCode(const QString& languageCode)
{
    // Any code that is not French sends "en"; until this is first called the member's default "fr"
    // is sent.
    m_acceptLanguage = LanguageCode::isFrench(languageCode) ? QByteArrayLiteral("fr") : QByteArrayLiteral("en");
}

QCoro::Task<ApiResponse> ApiClient::get(QString path, QUrlQuery query, RequestOptions options)
{
    return send(Request{"GET", std::move(path), std::move(query), std::nullopt, nullptr, options});
}

QCoro::Task<ApiResponse> ApiClient::post(QString path, QJsonValue body, RequestOptions options)
{
    return send(Request{"POST", std::move(path), {}, jsonBytes(body), nullptr, options});
}

QCoro::Task<ApiResponse> ApiClient::postMultipart(QString path, std::unique_ptr<QHttpMultiPart> form,
                                                  RequestOptions options)
{
    return send(Request{"POST", std::move(path), {}, std::nullopt, std::move(form), options});
}

QCoro::Task<ApiResponse> ApiClient::put(QString path, QJsonValue body, RequestOptions options)
{
    return send(Request{"PUT", std::move(path), {}, jsonBytes(body), nullptr, options});
}

QCoro::Task<ApiResponse> ApiClient::patch(QString path, QUrlQuery query, QJsonValue body, RequestOptions options)
{
    return send(Request{"PATCH", std::move(path), std::move(query), jsonBytes(body), nullptr, options});
}

QCoro::Task<ApiResponse> ApiClient::del(QString path, QUrlQuery query, RequestOptions options)
{
    return send(Request{"DELETE", std::move(path), std::move(query), std::nullopt, nullptr, options});
}

QCoro::Task<ApiResponse> ApiClient::send(Request request)
{
    // Read afresh for every request: a sign-in or an avatar change replaces the token at any time.
    std::optional<QString> token = request.options.bearer;
    // An explicit bearer wins; only without one is the store read, and when it holds nothing the
    // request goes out without an Authorization header.
    if (!token) {
        std::optional<QString> stored = co_await TokenStore::read();
        token = std::move(stored);
    }

    // Paths start with "/" and baseUrl() never ends with one, so "/me" gives exactly one slash;
    // the query is set only when non-empty, leaving no bare "?".
    QUrl url(ApiConstants::baseUrl() + request.path);
    if (!request.query.isEmpty())
        url.setQuery(request.query);
    QNetworkRequest networkRequest(url);
    // Qt's transfer time-out in milliseconds: the request's own value, else
    // AppConstants::receiveTimeout (15 s).
    networkRequest.setTransferTimeout(
        int(request.options.receiveTimeout.value_or(AppConstants::receiveTimeout).count()));
    // A multipart form is left without this header so that the form's own content type, with its
    // boundary, is the one sent.
    if (!request.multipart)
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (token)
        networkRequest.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    // A per-request language follows the same rule as setLanguageCode(): "fr" only when French,
    // "en" for anything else.
    const QByteArray language = !request.options.languageCode ? m_acceptLanguage
                                : LanguageCode::isFrench(*request.options.languageCode) ? QByteArrayLiteral("fr")
                                                                                         : QByteArrayLiteral("en");
    networkRequest.setRawHeader("Accept-Language", language);

    QNetworkReply* rawReply = nullptr;
    if (request.multipart) {
        // The form must outlive the reply, so ownership passes to the reply after the call:
        // parented to it, the form is deleted with it.
        rawReply = m_network.post(networkRequest, request.multipart.get());
        request.multipart.release()->setParent(rawReply);
    } else {
        // Every other verb, GET included, goes through sendCustomRequest; without JSON the body is
        // an empty byte array.
        rawReply = m_network.sendCustomRequest(networkRequest, request.verb, request.json.value_or(QByteArray()));
    }
    // The reply belongs to this frame from here on, so it is released through DeleteLater whether
    // send() returns or throws.
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(rawReply);

    ConnectWatch connectWatch(reply.get(), AppConstants::connectTimeout,
                              request.multipart || (request.json && !request.json->isEmpty()));
    // Set only by this timer, so that its own abort is told apart from other cancellations.
    bool sendTimedOut = false;
    QTimer sendTimer;
    sendTimer.setSingleShot(true);
    QObject::connect(&sendTimer, &QTimer::timeout, reply.get(), [&] {
        sendTimedOut = true;
        reply->abort();
    });
    // Once the whole body is out there is nothing left to time.
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &sendTimer, qOverload<>(&QTimer::stop));
    // Each progress report restarts the window, so the timer measures silence rather than total
    // time; with a 60 s limit, every chunk gives another 60 s. Reports with nothing sent are
    // ignored, and without a sendTimeout the timer never starts.
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &sendTimer, [&](qint64 sent, qint64 total) {
        if (sent <= 0)
            return;
        if (request.options.sendTimeout && sent < total)
            sendTimer.start(*request.options.sendTimeout);
        else
            sendTimer.stop();
    });

    // Resumes once the reply has finished, aborted ones included.
    co_await reply.get();
    connectWatch.stop();
    sendTimer.stop();

    const QNetworkReply::NetworkError error = reply->error();
    // Checked before the reply's own error: the abort in the send timer leaves a cancellation
    // code, which is a transport failure and would otherwise be reported as such.
    if (connectWatch.timedOut())
        throw ApiError(ApiError::Kind::ConnectionTimeout, QStringLiteral("connection time-out"));
    if (sendTimedOut)
        throw ApiError(ApiError::Kind::Other, QStringLiteral("send time-out"));
    if (isTransportFailure(error))
        throw ApiError(transportFailureKind(error, connectWatch.connected()), reply->errorString());

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status there is no HTTP answer to keep, so it fails as Other with Qt's text.
    if (!status.isValid())
        throw ApiError(ApiError::Kind::Other, reply->errorString());
    ApiResponse response;
    response.status = status.toInt();
    response.body = decodeBody(reply->readAll(), reply->rawHeader("Content-Type"));
    // The answer travels inside the error so that errorMessage() can read its `detail`, and code()
    // and field() can read their entries; a 404 gives "HTTP 404".
    if (response.status < 200 || response.status > 299)
        throw ApiError(ApiError::Kind::Other, QStringLiteral("HTTP %1").arg(response.status), std::move(response));
    co_return response;
}

QString ApiClient::errorMessage(std::exception_ptr error, const AppStrings& strings)
{
    // A null pointer means nothing was caught; it gets the general text.
    if (!error)
        return strings.somethingWrong();
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& failure) {
        const QJsonValue detail = failure.body().toObject().value(QLatin1String("detail"));
        // Only an object body with a non-null `detail` uses the backend's words, so
        // {"code":"email_taken","detail":"…"} gives emailAlreadyRegistered() while an unknown code
        // shows the detail itself.
        if (failure.body().isObject() && !detail.isUndefined() && !detail.isNull()) {
            // The app's own words for the codes it knows: the answer may have been asked for before a
            // change of language.
            if (failure.code() == ApiError::Code::InvalidCredentials)
                return strings.invalidCredentials();
            if (failure.code() == ApiError::Code::EmailTaken)
                return strings.emailAlreadyRegistered();
            return detailText(detail);
        }
        // Without a usable detail, only the two connection kinds are blamed on the network; a bare
        // status failure gets the general text.
        if (failure.kind() == ApiError::Kind::ConnectionTimeout || failure.kind() == ApiError::Kind::ConnectionError)
            return strings.cannotReachServer();
        return strings.somethingWrong();
    } catch (...) {
        return strings.somethingWrong();
    }
}
