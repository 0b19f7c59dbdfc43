/*
 * Implements Connection over libpq. Each SQL text with "?" placeholders is rewritten to $n,
 * prepared once per connection and cached by its text under generated names. Parameters are sent
 * as text and answers are read back as text cells, with NULL kept apart from the empty string. A
 * connection lost between statements is reset before the next one, but not inside a transaction.
 * Errors are reduced to the server's primary message and SQLSTATE.
 */
#include "db/PostgresConnection.h"

#include "core/Settings.h"

#include <libpq-fe.h>

#include <charconv>
#include <memory>

namespace db {

namespace {

// Any constant shared by every server process of one deployment.
constexpr std::int64_t migrationLockKey = 0x6b6f6c61;

// Deleter that lets every PGresult be freed by PQclear when it leaves scope, including on the
// paths that throw.
struct ResultClearer
{
    void operator()(PGresult* result) const { PQclear(result); }
};

using Result = std::unique_ptr<PGresult, ResultClearer>;

// Replaces libpq's default notice processor, which prints server notices to standard error.
void ignoreNotice(void*, const char*) {}

std::string trimmed(std::string message)
{
    // libpq messages end in a newline, which would otherwise split the log line.
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

std::string errorOf(pg_conn* conn)
{
    return "PostgreSQL: " + trimmed(PQerrorMessage(conn));
}

// The primary message and SQLSTATE only: the detail lines can quote row values (hashes, addresses)
// that must not reach the log.
std::string errorOf(pg_conn* conn, const PGresult* result)
{
    // The result can be null when libpq could not send the command; the connection's own message
    // is used then.
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!primary)
        return errorOf(conn);
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return "PostgreSQL: " + trimmed(primary) + (state ? " (" + std::string(state) + ")" : "");
}

// Round-trips exactly: PostgreSQL reads it back as the same double.
std::string shortestText(double value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc{} ? end : buffer);
}

} // namespace

PostgresConnection::PostgresConnection(const std::string& url)
    : m_conn(PQconnectdb(url.c_str()))
{
    // PQconnectdb returns null only when it cannot allocate the connection object.
    if (!m_conn)
        throw DatabaseError("PostgreSQL: out of memory");
    // The destructor does not run for a constructor that throws, so the connection is finished
    // here before throwing.
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const std::string message = errorOf(m_conn);
        PQfinish(m_conn);
        throw DatabaseError(message);
    }
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
    try {
        configureSession();
    } catch (...) {
        PQfinish(m_conn);
        throw;
    }
}

// A kept statement is planned again for each call's values: a generic plan could pass over the text
// index that a given search word makes worthwhile.
void PostgresConnection::configureSession()
{
    Result result(PQexec(m_conn, "SET plan_cache_mode = force_custom_plan"));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw DatabaseError(errorOf(m_conn, result.get()));
}

const std::string& PostgresConnection::preparedName(std::string_view sql)
{
    if (const auto found = m_prepared.find(sql); found != m_prepared.end())
        return found->second;
    // The server's statements and the map are dropped together, so every name left in the map
    // still exists on the server.
    if (m_prepared.size() >= constants::preparedStatementsPerConnection) {
        Result result(PQexec(m_conn, "DEALLOCATE ALL"));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
            throw DatabaseError(errorOf(m_conn, result.get()));
        m_prepared.clear();
    }
    // The counter is never reset, so a name is not reused after DEALLOCATE ALL.
    std::string name = "k" + std::to_string(++m_lastStatement);
    // No parameter types are given, so the server infers them from the statement.
    Result result(PQprepare(m_conn, name.c_str(), numberedPlaceholders(sql).c_str(), 0, nullptr));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw DatabaseError(errorOf(m_conn, result.get()));
    return m_prepared.emplace(std::string(sql), std::move(name)).first->second;
}

PostgresConnection::~PostgresConnection()
{
    PQfinish(m_conn);
}

// Example: "a = ? AND b = '?'" becomes "a = $1 AND b = '?'". A doubled quote inside a literal
// closes the quote and opens it again, so the rest of the literal is still copied unchanged.
std::string PostgresConnection::numberedPlaceholders(std::string_view sql)
{
    std::string out;
    out.reserve(sql.size() + 16);
    int number = 0;
    char quote = 0;
    for (const char c : sql) {
        if (quote) {
            if (c == quote)
                quote = 0;
            out.push_back(c);
        } else if (c == '\'' || c == '"') {
            quote = c;
            out.push_back(c);
        } else if (c == '?') {
            out += '$' + std::to_string(++number);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

Rows PostgresConnection::query(std::string_view sql, const Params& params)
{
    Rows rows;
    run(sql, params, &rows);
    return rows;
}

std::int64_t PostgresConnection::exec(std::string_view sql, const Params& params)
{
    return run(sql, params, nullptr);
}

void PostgresConnection::execScript(std::string_view sql)
{
    ensureConnected();
    // PQexec runs several semicolon-separated statements, and the status checked is that of the
    // last one.
    Result result(PQexec(m_conn, std::string(sql).c_str()));
    const auto status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw DatabaseError(errorOf(m_conn, result.get()));
}

void PostgresConnection::begin()
{
    execScript("BEGIN");
    m_inTransaction = true;
}

void PostgresConnection::commit()
{
    // Cleared before COMMIT so the flag is false whether COMMIT succeeds or throws.
    m_inTransaction = false;
    execScript("COMMIT");
}

void PostgresConnection::rollback() noexcept
{
    m_inTransaction = false;
    Result result(PQexec(m_conn, "ROLLBACK"));
}

void PostgresConnection::lockForMigrations()
{
    // A transaction-scoped advisory lock: another process calling this waits until the holder's
    // transaction commits or rolls back.
    exec("SELECT pg_advisory_xact_lock(?)", {migrationLockKey});
}

void PostgresConnection::ensureConnected()
{
    if (PQstatus(m_conn) == CONNECTION_OK)
        return;
    // A reset would end the server's transaction and silently drop its earlier statements, so this
    // case fails instead.
    if (m_inTransaction)
        throw DatabaseError("PostgreSQL: connection lost during a transaction");
    // The server side of the old session, its prepared statements included, is gone.
    m_prepared.clear();
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw DatabaseError(errorOf(m_conn));
    // The new session needs its settings applied again.
    configureSession();
}

std::int64_t PostgresConnection::run(std::string_view sql, const Params& params, Rows* rows)
{
    ensureConnected();
    // texts keeps the strings alive until PQexecPrepared returns. A parameter of any other kind
    // keeps a null pointer, which libpq sends as SQL NULL.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (const auto* number = std::get_if<std::int64_t>(&params[i]))
            texts[i] = std::to_string(*number);
        else if (const auto* real = std::get_if<double>(&params[i]))
            texts[i] = shortestText(*real);
        else if (const auto* text = std::get_if<std::string>(&params[i]))
            texts[i] = *text;
        else
            continue;
        values[i] = texts[i].c_str();
    }

    const std::string& statement = preparedName(sql);
    // Null lengths and formats send every parameter as text; the final 0 asks for text results.
    Result result(PQexecPrepared(m_conn, statement.c_str(), static_cast<int>(params.size()), values.data(), nullptr,
                                 nullptr, 0));
    const auto status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw DatabaseError(errorOf(m_conn, result.get()));

    if (rows) {
        const int rowCount = PQntuples(result.get());
        const int columns = PQnfields(result.get());
        rows->reserve(static_cast<std::size_t>(rowCount));
        for (int row = 0; row < rowCount; ++row) {
            std::vector<std::optional<std::string>> cells;
            cells.reserve(static_cast<std::size_t>(columns));
            for (int column = 0; column < columns; ++column) {
                // PQgetvalue returns an empty string for NULL, so NULL is tested first to keep it
                // apart from ''.
                if (PQgetisnull(result.get(), row, column))
                    cells.emplace_back();
                else
                    cells.emplace_back(std::string(PQgetvalue(result.get(), row, column),
                                                   static_cast<std::size_t>(PQgetlength(result.get(), row, column))));
            }
            rows->emplace_back(std::move(cells));
        }
    }
    // The string is empty for commands that report no count, and that case is returned as 0.
    const char* changed = PQcmdTuples(result.get());
    return changed && *changed ? std::stoll(changed) : 0;
}

} // namespace db
