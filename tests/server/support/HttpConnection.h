#pragma once

#include <boost/json/value.hpp>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One answer as the test sees it.
struct HttpAnswer
{
    int status = 0;
    std::map<std::string, std::string> headers;   // names lower-cased
    std::string body;

    boost::json::value json() const;
    std::string detail() const;                   // body's "detail", or "" when there is none
    std::string header(const std::string& lowerCaseName) const;
};

// A blocking client socket to the server under test, for both well-formed requests and raw bytes.
// Reads give up after the time-out so that a server bug fails the test instead of hanging it.
class HttpConnection
{
public:
    explicit HttpConnection(unsigned short port, std::chrono::seconds timeout = std::chrono::seconds(20));
    // From another loopback address (127.0.0.2 ...), as a second client machine would connect.
    HttpConnection(unsigned short port, const std::string& sourceAddress,
                   std::chrono::seconds timeout = std::chrono::seconds(20));
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    using Headers = std::vector<std::pair<std::string, std::string>>;

    HttpAnswer request(std::string_view method, std::string_view target,
                       std::optional<std::string> body = std::nullopt, const Headers& headers = {});

    // Raw bytes; false once the peer no longer accepts them.
    bool send(std::string_view bytes);
    void shutdownSend();
    HttpAnswer readAnswer();
    // The answer to a HEAD request: headers that announce a body which does not follow.
    HttpAnswer readAnswerToHead();
    // True when the server sent something not read yet within `wait`: an answer before the request ended.
    bool answerPending(std::chrono::milliseconds wait);
    // True when the server closed the connection (reads end of stream) within the time-out.
    bool closedByServer();

private:
    HttpAnswer read(bool toHead);

    struct State;
    std::unique_ptr<State> m_state;
};
