#include "server/PostgresCloudStore.h"

#include <libpq-fe.h>

#include <cstring>
#include <memory>

namespace Kav::Server {
namespace {

// Serialises schema creation between processes starting at the same time.
constexpr const char* SCHEMA_LOCK_SQL = "SELECT pg_advisory_lock(7215031)";
constexpr const char* SCHEMA_UNLOCK_SQL = "SELECT pg_advisory_unlock(7215031)";
constexpr const char* SCHEMA_SQL = R"(
CREATE TABLE IF NOT EXISTS kav_accounts (
  player_id TEXT PRIMARY KEY,
  recovery_hash TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS kav_identities (
  identity_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES kav_accounts(player_id)
);
CREATE TABLE IF NOT EXISTS kav_sessions (
  token_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES kav_accounts(player_id),
  created_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS kav_sessions_by_player ON kav_sessions(player_id);
CREATE TABLE IF NOT EXISTS kav_saves (
  player_id TEXT NOT NULL REFERENCES kav_accounts(player_id),
  save_key TEXT NOT NULL,
  save_value TEXT NOT NULL,
  PRIMARY KEY (player_id, save_key)
);
)";

// An older schema kept the recovery codes in clear in this column.
constexpr const char* HAS_PLAIN_CODES_SQL =
    "SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
    "AND table_name = 'kav_accounts' AND column_name = 'recovery_code'";

constexpr const char* UNIQUE_VIOLATION = "23505";

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string ConnectionError(PGconn* connection) {
    std::string message = connection != nullptr ? PQerrorMessage(connection) : "out of memory";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    // libpq explains on several lines; the server's log keeps one line per failure.
    std::string line;
    for (char c : message) {
        if (c == '\n') {
            line += "; ";
        } else if (c != '\t') {
            line.push_back(c);
        }
    }
    return line;
}

// Runs one parameterised statement; every parameter is text. Throws on any failure except a
// unique violation when allowUnique is set (then returns null).
Result Run(PGconn* connection, const char* sql, std::initializer_list<const std::string*> parameters,
           bool allowUnique = false) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const std::string* parameter : parameters) {
        values.push_back(parameter->c_str());
        lengths.push_back(static_cast<int>(parameter->size()));
    }
    Result result(PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr, values.data(),
                               lengths.data(), nullptr, 0));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        return result;
    }
    if (allowUnique && result) {
        const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
        if (state != nullptr && std::strcmp(state, UNIQUE_VIOLATION) == 0) {
            return nullptr;
        }
    }
    // Only the primary message: the detail lines can quote the values of the row (token hashes).
    const char* primary = result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    throw CloudStoreError("postgresql: " + (primary != nullptr ? std::string(primary) : ConnectionError(connection)));
}

std::string Cell(const Result& result, int row, int column) {
    return std::string(PQgetvalue(result.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(result.get(), row, column)));
}

CloudAccount AccountFrom(const Result& result) { return CloudAccount{Cell(result, 0, 0), Cell(result, 0, 1)}; }

// BEGIN ... COMMIT on one connection, rolled back when left without Commit.
class Transaction {
public:
    explicit Transaction(PGconn* connection) : m_Connection(connection) { Run(m_Connection, "BEGIN", {}); }
    ~Transaction() {
        if (!m_Done) {
            PQclear(PQexec(m_Connection, "ROLLBACK"));
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        Run(m_Connection, "COMMIT", {});
        m_Done = true;
    }

private:
    PGconn* m_Connection;
    bool m_Done = false;
};

}  // namespace

// A connection borrowed from the pool for one operation.
class PostgresCloudStore::Lease {
public:
    explicit Lease(PostgresCloudStore& store) : m_Store(store), m_Connection(store.Acquire()) {}
    ~Lease() { m_Store.Release(m_Connection); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PGconn* Get() const { return m_Connection; }

private:
    PostgresCloudStore& m_Store;
    PGconn* m_Connection;
};

PostgresCloudStore::PostgresCloudStore(const std::string& uri, std::size_t connections) : m_Uri(uri) {
    if (connections == 0) {
        connections = 1;
    }
    for (std::size_t i = 0; i < connections; ++i) {
        PGconn* connection = PQconnectdb(uri.c_str());
        if (connection == nullptr || PQstatus(connection) != CONNECTION_OK) {
            const std::string message = ConnectionError(connection);
            PQfinish(connection);
            for (PGconn* open : m_All) {
                PQfinish(open);
            }
            throw CloudStoreError("cannot connect to postgresql: " + message);
        }
        // The schema's "already exists, skipping" notices are not worth a line on stderr.
        PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
        m_All.push_back(connection);
        m_Idle.push_back(connection);
    }
    PGconn* first = m_All.front();
    try {
        Run(first, SCHEMA_LOCK_SQL, {});
        Result schema(PQexec(first, SCHEMA_SQL));
        const bool created = schema && PQresultStatus(schema.get()) == PGRES_COMMAND_OK;
        const std::string message = created ? std::string() : PQerrorMessage(first);
        try {
            if (created) {
                ScrubPlainRecoveryCodes(first);
            }
        } catch (...) {
            PQclear(PQexec(first, SCHEMA_UNLOCK_SQL));
            throw;
        }
        Run(first, SCHEMA_UNLOCK_SQL, {});
        if (!created) {
            throw CloudStoreError("postgresql: cannot create the schema: " + message);
        }
    } catch (...) {
        for (PGconn* open : m_All) {
            PQfinish(open);
        }
        throw;
    }
}

void PostgresCloudStore::ScrubPlainRecoveryCodes(pg_conn* connection) {
    if (PQntuples(Run(connection, HAS_PLAIN_CODES_SQL, {}).get()) == 0) {
        return;
    }
    // Emptied first, then the table rewritten (VACUUM FULL keeps only the live rows, so the old
    // row versions holding the codes go), and only then the column dropped: a process stopped
    // half-way finds the column again at its next start and does it all again.
    Run(connection, "UPDATE kav_accounts SET recovery_code = '' WHERE recovery_code <> ''", {});
    // VACUUM refuses to run inside a transaction, so it goes as a plain simple-protocol statement.
    Result vacuum(PQexec(connection, "VACUUM FULL kav_accounts"));
    if (!vacuum || PQresultStatus(vacuum.get()) != PGRES_COMMAND_OK) {
        throw CloudStoreError("postgresql: cannot rewrite the accounts: " + ConnectionError(connection));
    }
    Run(connection, "ALTER TABLE kav_accounts DROP COLUMN recovery_code", {});
}

PostgresCloudStore::~PostgresCloudStore() {
    for (PGconn* connection : m_All) {
        PQfinish(connection);
    }
}

PGconn* PostgresCloudStore::Acquire() {
    std::unique_lock lock(m_Mutex);
    m_Returned.wait(lock, [this] { return !m_Idle.empty(); });
    PGconn* connection = m_Idle.back();
    m_Idle.pop_back();
    lock.unlock();
    // A connection the database dropped (restart, idle timeout) is opened again before use.
    if (PQstatus(connection) != CONNECTION_OK) {
        PQreset(connection);
    }
    return connection;
}

void PostgresCloudStore::Release(PGconn* connection) {
    {
        std::lock_guard lock(m_Mutex);
        m_Idle.push_back(connection);
    }
    m_Returned.notify_one();
}

void PostgresCloudStore::CreateAccount(const CloudAccount& account) {
    Lease lease(*this);
    Result inserted = Run(lease.Get(), "INSERT INTO kav_accounts (player_id, recovery_hash) VALUES ($1, $2)",
                          {&account.PlayerId, &account.RecoveryHash}, true);
    if (!inserted) {
        throw CloudStoreError("account already exists");
    }
}

CloudAccount PostgresCloudStore::AccountForIdentity(const std::string& identityHash, const CloudAccount& candidate) {
    Lease lease(*this);
    PGconn* connection = lease.Get();
    constexpr const char* FIND_SQL =
        "SELECT a.player_id, a.recovery_hash FROM kav_identities i "
        "JOIN kav_accounts a ON a.player_id = i.player_id WHERE i.identity_hash = $1";
    {
        Result found = Run(connection, FIND_SQL, {&identityHash});
        if (PQntuples(found.get()) == 1) {
            return AccountFrom(found);
        }
    }
    {
        Transaction transaction(connection);
        Run(connection, "INSERT INTO kav_accounts (player_id, recovery_hash) VALUES ($1, $2)",
            {&candidate.PlayerId, &candidate.RecoveryHash});
        // Waits for a racing first sign-in of the same identity and then sees its row.
        Result mapped = Run(connection,
                            "INSERT INTO kav_identities (identity_hash, player_id) VALUES ($1, $2) "
                            "ON CONFLICT (identity_hash) DO NOTHING RETURNING player_id",
                            {&identityHash, &candidate.PlayerId});
        if (PQntuples(mapped.get()) == 1) {
            transaction.Commit();
            return candidate;
        }
    }
    // Another server created the account first: ours was rolled back, theirs is the one.
    Result found = Run(connection, FIND_SQL, {&identityHash});
    if (PQntuples(found.get()) != 1) {
        throw CloudStoreError("identity vanished while it was being created");
    }
    return AccountFrom(found);
}

bool PostgresCloudStore::ReplaceRecoveryHash(const std::string& playerId, const std::string& recoveryHash) {
    Lease lease(*this);
    Result updated = Run(lease.Get(), "UPDATE kav_accounts SET recovery_hash = $2 WHERE player_id = $1",
                         {&playerId, &recoveryHash}, true);
    if (!updated) {
        throw CloudStoreError("recovery hash already in use");
    }
    return std::string(PQcmdTuples(updated.get())) == "1";
}

std::optional<CloudAccount> PostgresCloudStore::BindIdentityToRecovery(const std::string& identityHash,
                                                                       const std::string& recoveryHash) {
    Lease lease(*this);
    PGconn* connection = lease.Get();
    Transaction transaction(connection);
    Result found = Run(connection,
                       "SELECT player_id, recovery_hash FROM kav_accounts WHERE recovery_hash = $1",
                       {&recoveryHash});
    if (PQntuples(found.get()) != 1) {
        return std::nullopt;
    }
    CloudAccount account = AccountFrom(found);
    Run(connection,
        "INSERT INTO kav_identities (identity_hash, player_id) VALUES ($1, $2) "
        "ON CONFLICT (identity_hash) DO UPDATE SET player_id = EXCLUDED.player_id",
        {&identityHash, &account.PlayerId});
    transaction.Commit();
    return account;
}

void PostgresCloudStore::AddSession(const CloudSession& session, std::int64_t expiredBefore) {
    Lease lease(*this);
    PGconn* connection = lease.Get();
    const std::string expired = std::to_string(expiredBefore);
    const std::string created = std::to_string(session.CreatedAt);
    Transaction transaction(connection);
    Run(connection, "DELETE FROM kav_sessions WHERE player_id = $1 AND created_at < $2::bigint",
        {&session.PlayerId, &expired});
    Run(connection, "INSERT INTO kav_sessions (token_hash, player_id, created_at) VALUES ($1, $2, $3::bigint)",
        {&session.TokenHash, &session.PlayerId, &created});
    transaction.Commit();
}

std::optional<CloudSession> PostgresCloudStore::FindSession(const std::string& tokenHash, std::int64_t notBefore) {
    Lease lease(*this);
    const std::string since = std::to_string(notBefore);
    Result found = Run(lease.Get(),
                       "SELECT player_id, token_hash, created_at FROM kav_sessions "
                       "WHERE token_hash = $1 AND created_at >= $2::bigint",
                       {&tokenHash, &since});
    if (PQntuples(found.get()) != 1) {
        return std::nullopt;
    }
    return CloudSession{Cell(found, 0, 0), Cell(found, 0, 1), std::stoll(Cell(found, 0, 2))};
}

e_SaveOutcome PostgresCloudStore::SaveEntries(const std::string& playerId,
                                              const std::map<std::string, std::string>& entries,
                                              std::size_t maxKeys) {
    Lease lease(*this);
    PGconn* connection = lease.Get();
    Transaction transaction(connection);
    // The account's row lock keeps two servers from both adding keys past the limit.
    Result account = Run(connection, "SELECT 1 FROM kav_accounts WHERE player_id = $1 FOR UPDATE", {&playerId});
    if (PQntuples(account.get()) != 1) {
        return e_SaveOutcome::e_NoAccount;
    }
    Result counted = Run(connection, "SELECT COUNT(*) FROM kav_saves WHERE player_id = $1", {&playerId});
    std::size_t count = std::stoull(Cell(counted, 0, 0));
    for (const auto& entry : entries) {
        Result has = Run(connection, "SELECT 1 FROM kav_saves WHERE player_id = $1 AND save_key = $2",
                         {&playerId, &entry.first});
        count += PQntuples(has.get()) == 0 ? 1 : 0;
    }
    if (count > maxKeys) {
        return e_SaveOutcome::e_TooManyKeys;
    }
    for (const auto& [key, value] : entries) {
        Run(connection,
            "INSERT INTO kav_saves (player_id, save_key, save_value) VALUES ($1, $2, $3) "
            "ON CONFLICT (player_id, save_key) DO UPDATE SET save_value = EXCLUDED.save_value",
            {&playerId, &key, &value});
    }
    transaction.Commit();
    return e_SaveOutcome::e_Saved;
}

std::map<std::string, std::string> PostgresCloudStore::LoadEntries(const std::string& playerId,
                                                                   const std::vector<std::string>& keys) {
    Lease lease(*this);
    PGconn* connection = lease.Get();
    std::map<std::string, std::string> result;
    // One snapshot for every key, so a load never mixes two saves.
    Transaction transaction(connection);
    Run(connection, "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ", {});
    for (const std::string& key : keys) {
        Result found = Run(connection, "SELECT save_value FROM kav_saves WHERE player_id = $1 AND save_key = $2",
                           {&playerId, &key});
        if (PQntuples(found.get()) == 1) {
            result[key] = Cell(found, 0, 0);
        }
    }
    transaction.Commit();
    return result;
}

}  // namespace Kav::Server
