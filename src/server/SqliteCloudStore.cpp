#include "server/SqliteCloudStore.h"

#include <sqlite3.h>

namespace Kav::Server {
namespace {

constexpr const char* SCHEMA_SQL = R"(
CREATE TABLE IF NOT EXISTS accounts (
  player_id TEXT PRIMARY KEY,
  recovery_hash TEXT NOT NULL UNIQUE,
  recovery_code TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS identities (
  identity_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES accounts(player_id)
);
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions(player_id);
CREATE TABLE IF NOT EXISTS saves (
  player_id TEXT NOT NULL REFERENCES accounts(player_id),
  save_key TEXT NOT NULL,
  save_value TEXT NOT NULL,
  PRIMARY KEY (player_id, save_key)
);
)";

constexpr const char* INSERT_ACCOUNT_SQL =
    "INSERT INTO accounts (player_id, recovery_hash, recovery_code) VALUES (?1, ?2, ?3)";
constexpr const char* ACCOUNT_BY_PLAYER_SQL =
    "SELECT player_id, recovery_code, recovery_hash FROM accounts WHERE player_id = ?1";
constexpr const char* ACCOUNT_BY_RECOVERY_SQL =
    "SELECT player_id, recovery_code, recovery_hash FROM accounts WHERE recovery_hash = ?1";
constexpr const char* PLAYER_BY_IDENTITY_SQL = "SELECT player_id FROM identities WHERE identity_hash = ?1";
constexpr const char* INSERT_IDENTITY_SQL = "INSERT INTO identities (identity_hash, player_id) VALUES (?1, ?2)";
constexpr const char* UPSERT_IDENTITY_SQL =
    "INSERT INTO identities (identity_hash, player_id) VALUES (?1, ?2) "
    "ON CONFLICT (identity_hash) DO UPDATE SET player_id = excluded.player_id";
constexpr const char* PURGE_SESSIONS_SQL = "DELETE FROM sessions WHERE player_id = ?1 AND created_at < ?2";
constexpr const char* INSERT_SESSION_SQL =
    "INSERT INTO sessions (token_hash, player_id, created_at) VALUES (?1, ?2, ?3)";
constexpr const char* FIND_SESSION_SQL =
    "SELECT player_id, token_hash, created_at FROM sessions WHERE token_hash = ?1 AND created_at >= ?2";
constexpr const char* COUNT_SAVES_SQL = "SELECT COUNT(*) FROM saves WHERE player_id = ?1";
constexpr const char* HAS_SAVE_SQL = "SELECT 1 FROM saves WHERE player_id = ?1 AND save_key = ?2";
constexpr const char* UPSERT_SAVE_SQL =
    "INSERT INTO saves (player_id, save_key, save_value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (player_id, save_key) DO UPDATE SET save_value = excluded.save_value";
constexpr const char* LOAD_SAVE_SQL = "SELECT save_value FROM saves WHERE player_id = ?1 AND save_key = ?2";

}  // namespace

// One use of a cached prepared statement: binds text or integers, steps, and resets on scope exit.
class SqliteCloudStore::Statement {
public:
    Statement(SqliteCloudStore& store, const char* sql) : m_Store(store), m_Stmt(store.Prepare(sql)) {}
    ~Statement() {
        sqlite3_reset(m_Stmt);
        sqlite3_clear_bindings(m_Stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        if (sqlite3_bind_text(m_Stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
            m_Store.Fail("bind");
        }
        return *this;
    }
    Statement& Bind(int index, std::int64_t number) {
        if (sqlite3_bind_int64(m_Stmt, index, number) != SQLITE_OK) {
            m_Store.Fail("bind");
        }
        return *this;
    }
    // True while a row is there to read.
    bool Step() {
        const int result = sqlite3_step(m_Stmt);
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result != SQLITE_DONE) {
            m_Store.Fail("step");
        }
        return false;
    }
    // Steps a statement that may break a uniqueness rule: false when it did.
    bool StepUnlessConstraint() {
        const int result = sqlite3_step(m_Stmt);
        if (result == SQLITE_DONE || result == SQLITE_ROW) {
            return true;
        }
        if ((result & 0xff) == SQLITE_CONSTRAINT) {
            return false;
        }
        m_Store.Fail("step");
    }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Stmt, column));
        return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_Stmt, column)))
                               : std::string();
    }
    std::int64_t Integer(int column) const { return sqlite3_column_int64(m_Stmt, column); }

private:
    SqliteCloudStore& m_Store;
    sqlite3_stmt* m_Stmt;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back when left without Commit (a throw on the way).
class SqliteCloudStore::Transaction {
public:
    explicit Transaction(SqliteCloudStore& store) : m_Store(store) { m_Store.Execute("BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!m_Done) {
            sqlite3_exec(m_Store.m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        m_Store.Execute("COMMIT");
        m_Done = true;
    }

private:
    SqliteCloudStore& m_Store;
    bool m_Done = false;
};

SqliteCloudStore::SqliteCloudStore(const std::filesystem::path& file) : m_File(file.string()) {
    if (sqlite3_open_v2(m_File.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = m_Db != nullptr ? sqlite3_errmsg(m_Db) : "out of memory";
        sqlite3_close(m_Db);
        m_Db = nullptr;
        throw CloudStoreError("cannot open the database " + m_File + ": " + message);
    }
    sqlite3_busy_timeout(m_Db, 5000);
    try {
        Execute("PRAGMA journal_mode=WAL");
        // FULL: the log is synced at every commit, so an acknowledged write outlives a crash.
        Execute("PRAGMA synchronous=FULL");
        Execute("PRAGMA foreign_keys=ON");
        Execute(SCHEMA_SQL);
    } catch (...) {
        sqlite3_close(m_Db);
        m_Db = nullptr;
        throw;
    }
}

SqliteCloudStore::~SqliteCloudStore() {
    for (auto& entry : m_Statements) {
        sqlite3_finalize(entry.second);
    }
    sqlite3_close(m_Db);
}

void SqliteCloudStore::Fail(const char* what) {
    throw CloudStoreError(std::string("database ") + m_File + ": " + what + ": " + sqlite3_errmsg(m_Db));
}

void SqliteCloudStore::Execute(const char* sql) {
    if (sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail("exec");
    }
}

sqlite3_stmt* SqliteCloudStore::Prepare(const char* sql) {
    auto found = m_Statements.find(sql);
    if (found != m_Statements.end()) {
        return found->second;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(m_Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        Fail("prepare");
    }
    m_Statements[sql] = stmt;
    return stmt;
}

std::optional<CloudAccount> SqliteCloudStore::AccountByPlayer(const std::string& playerId) {
    Statement select(*this, ACCOUNT_BY_PLAYER_SQL);
    select.Bind(1, playerId);
    if (!select.Step()) {
        return std::nullopt;
    }
    return CloudAccount{select.Text(0), select.Text(1), select.Text(2)};
}

void SqliteCloudStore::InsertAccount(const CloudAccount& account) {
    Statement insert(*this, INSERT_ACCOUNT_SQL);
    insert.Bind(1, account.PlayerId).Bind(2, account.RecoveryHash).Bind(3, account.RecoveryCode);
    if (!insert.StepUnlessConstraint()) {
        throw CloudStoreError("account already exists");
    }
}

void SqliteCloudStore::CreateAccount(const CloudAccount& account) {
    std::lock_guard lock(m_Mutex);
    Transaction transaction(*this);
    InsertAccount(account);
    transaction.Commit();
}

CloudAccount SqliteCloudStore::AccountForIdentity(const std::string& identityHash, const CloudAccount& candidate) {
    std::lock_guard lock(m_Mutex);
    Transaction transaction(*this);
    std::optional<std::string> playerId;
    {
        Statement select(*this, PLAYER_BY_IDENTITY_SQL);
        select.Bind(1, identityHash);
        if (select.Step()) {
            playerId = select.Text(0);
        }
    }
    if (playerId) {
        std::optional<CloudAccount> account = AccountByPlayer(*playerId);
        if (!account) {
            throw CloudStoreError("identity maps to a missing account");
        }
        transaction.Commit();
        return *account;
    }
    InsertAccount(candidate);
    {
        Statement insert(*this, INSERT_IDENTITY_SQL);
        insert.Bind(1, identityHash).Bind(2, candidate.PlayerId);
        insert.Step();
    }
    transaction.Commit();
    return candidate;
}

std::optional<CloudAccount> SqliteCloudStore::BindIdentityToRecovery(const std::string& identityHash,
                                                                     const std::string& recoveryHash) {
    std::lock_guard lock(m_Mutex);
    Transaction transaction(*this);
    std::optional<CloudAccount> account;
    {
        Statement select(*this, ACCOUNT_BY_RECOVERY_SQL);
        select.Bind(1, recoveryHash);
        if (select.Step()) {
            account = CloudAccount{select.Text(0), select.Text(1), select.Text(2)};
        }
    }
    if (!account) {
        return std::nullopt;
    }
    {
        Statement upsert(*this, UPSERT_IDENTITY_SQL);
        upsert.Bind(1, identityHash).Bind(2, account->PlayerId);
        upsert.Step();
    }
    transaction.Commit();
    return account;
}

void SqliteCloudStore::AddSession(const CloudSession& session, std::int64_t expiredBefore) {
    std::lock_guard lock(m_Mutex);
    Transaction transaction(*this);
    {
        Statement purge(*this, PURGE_SESSIONS_SQL);
        purge.Bind(1, session.PlayerId).Bind(2, expiredBefore);
        purge.Step();
    }
    {
        Statement insert(*this, INSERT_SESSION_SQL);
        insert.Bind(1, session.TokenHash).Bind(2, session.PlayerId).Bind(3, session.CreatedAt);
        if (!insert.StepUnlessConstraint()) {
            throw CloudStoreError("session already exists");
        }
    }
    transaction.Commit();
}

std::optional<CloudSession> SqliteCloudStore::FindSession(const std::string& tokenHash, std::int64_t notBefore) {
    std::lock_guard lock(m_Mutex);
    Statement select(*this, FIND_SESSION_SQL);
    select.Bind(1, tokenHash).Bind(2, notBefore);
    if (!select.Step()) {
        return std::nullopt;
    }
    return CloudSession{select.Text(0), select.Text(1), select.Integer(2)};
}

e_SaveOutcome SqliteCloudStore::SaveEntries(const std::string& playerId,
                                            const std::map<std::string, std::string>& entries, std::size_t maxKeys) {
    std::lock_guard lock(m_Mutex);
    Transaction transaction(*this);
    if (!AccountByPlayer(playerId)) {
        return e_SaveOutcome::e_NoAccount;
    }
    std::int64_t count = 0;
    {
        Statement countSaves(*this, COUNT_SAVES_SQL);
        countSaves.Bind(1, playerId);
        if (countSaves.Step()) {
            count = countSaves.Integer(0);
        }
    }
    for (const auto& entry : entries) {
        Statement has(*this, HAS_SAVE_SQL);
        has.Bind(1, playerId).Bind(2, entry.first);
        count += has.Step() ? 0 : 1;
    }
    if (count > static_cast<std::int64_t>(maxKeys)) {
        return e_SaveOutcome::e_TooManyKeys;
    }
    for (const auto& [key, value] : entries) {
        Statement upsert(*this, UPSERT_SAVE_SQL);
        upsert.Bind(1, playerId).Bind(2, key).Bind(3, value);
        upsert.Step();
    }
    transaction.Commit();
    return e_SaveOutcome::e_Saved;
}

std::map<std::string, std::string> SqliteCloudStore::LoadEntries(const std::string& playerId,
                                                                 const std::vector<std::string>& keys) {
    std::lock_guard lock(m_Mutex);
    std::map<std::string, std::string> result;
    for (const std::string& key : keys) {
        Statement select(*this, LOAD_SAVE_SQL);
        select.Bind(1, playerId).Bind(2, key);
        if (select.Step()) {
            result[key] = select.Text(0);
        }
    }
    return result;
}

}  // namespace Kav::Server
