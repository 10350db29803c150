/*
 * Keeps accounts, identities, sessions and saves in SQLite tables through two connections. A
 * change is a lambda handed to Write, which queues it; one waiting thread at a time takes the
 * whole queue, has CommitGroup run it on the writer connection, then wakes the others. Session
 * lookups and save loads run on the reader connection under its mutex and see what has been
 * committed. Both paths go through Statement, which borrows a prepared statement cached per
 * connection and resets it at the end of its scope. Store operations that touch m_Writer run
 * inside a Write job, where the writer's mutex and transaction are held.
 */
#include "server/SqliteCloudStore.h"

#include <sqlite3.h>

namespace Kav::Server {
namespace {

// Runs at each start. IF NOT EXISTS leaves a table that is already there as it is, so a column
// changed here does not reach an existing file by itself. The REFERENCES clauses count only
// because OpenConnection turns foreign_keys on.
constexpr const char* SCHEMA_SQL = R"(
CREATE TABLE IF NOT EXISTS accounts (
  player_id TEXT PRIMARY KEY,
  recovery_hash TEXT NOT NULL UNIQUE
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

// An older schema kept the recovery codes in clear in this column.
constexpr const char* HAS_PLAIN_CODES_SQL =
    "SELECT COUNT(*) FROM pragma_table_info('accounts') WHERE name = 'recovery_code'";
constexpr const char* INSERT_ACCOUNT_SQL = "INSERT INTO accounts (player_id, recovery_hash) VALUES (?1, ?2)";
constexpr const char* ACCOUNT_BY_PLAYER_SQL = "SELECT player_id, recovery_hash FROM accounts WHERE player_id = ?1";
// Same column order as ACCOUNT_BY_PLAYER_SQL: both rows are read by position into a CloudAccount.
constexpr const char* ACCOUNT_BY_RECOVERY_SQL =
    "SELECT player_id, recovery_hash FROM accounts WHERE recovery_hash = ?1";
constexpr const char* REPLACE_RECOVERY_SQL = "UPDATE accounts SET recovery_hash = ?2 WHERE player_id = ?1";
constexpr const char* PLAYER_BY_IDENTITY_SQL = "SELECT player_id FROM identities WHERE identity_hash = ?1";
constexpr const char* INSERT_IDENTITY_SQL = "INSERT INTO identities (identity_hash, player_id) VALUES (?1, ?2)";
// Unlike the plain insert above, this moves an identity that already belongs to another player.
constexpr const char* UPSERT_IDENTITY_SQL =
    "INSERT INTO identities (identity_hash, player_id) VALUES (?1, ?2) "
    "ON CONFLICT (identity_hash) DO UPDATE SET player_id = excluded.player_id";
// The cutoff is exclusive here and inclusive in FIND_SESSION_SQL, so the two agree: with a cutoff
// of 100, a session created at 99 is purged, one created at 100 is kept and can be found.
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
    // The statement stays owned by the connection's cache. Two live Statements with the same SQL
    // on one connection would share one cursor and one set of bindings, so end the first one's
    // scope before making the second, and hold the connection's mutex (or be in the constructor)
    // throughout.
    Statement(SqliteCloudStore& store, Connection& connection, const char* sql)
        : m_Store(store), m_Connection(connection), m_Stmt(store.Prepare(connection, sql)) {}
    ~Statement() {
        // A SELECT left on a row would keep its read open, and SQLite refuses to bind to a
        // statement that has been stepped and not reset. The result of the reset is ignored
        // because it only repeats an error the step has already reported.
        sqlite3_reset(m_Stmt);
        sqlite3_clear_bindings(m_Stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the argument may be gone before Step.
        // The explicit length keeps embedded zero bytes, and an empty string is bound as empty
        // text, not as NULL.
        if (sqlite3_bind_text(m_Stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
            m_Store.Fail(m_Connection, "bind");
        }
        return *this;
    }
    Statement& Bind(int index, std::int64_t number) {
        if (sqlite3_bind_int64(m_Stmt, index, number) != SQLITE_OK) {
            m_Store.Fail(m_Connection, "bind");
        }
        return *this;
    }
    // True while a row is there to read.
    bool Step() {
        const int result = sqlite3_step(m_Stmt);
        if (result == SQLITE_ROW) {
            return true;
        }
        // Also reached when another connection still holds a lock after the busy timeout.
        if (result != SQLITE_DONE) {
            m_Store.Fail(m_Connection, "step");
        }
        return false;
    }
    // Steps a statement that may break a uniqueness rule: false when it did.
    bool StepUnlessConstraint() {
        const int result = sqlite3_step(m_Stmt);
        if (result == SQLITE_DONE || result == SQLITE_ROW) {
            return true;
        }
        // The low byte is the primary result code, so the test holds with extended codes too:
        // SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
        if ((result & 0xff) == SQLITE_CONSTRAINT) {
            return false;
        }
        m_Store.Fail(m_Connection, "step");
    }
    std::string Text(int column) const {
        // The text is fetched before its byte count, because fetching may convert the value and
        // the count must be that of the converted text. SQL NULL gives a null pointer and so an
        // empty string. The copy is needed: the pointer dies with the next step or reset.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Stmt, column));
        return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_Stmt, column)))
                               : std::string();
    }
    std::int64_t Integer(int column) const { return sqlite3_column_int64(m_Stmt, column); }

private:
    SqliteCloudStore& m_Store;
    Connection& m_Connection;
    sqlite3_stmt* m_Stmt;
};

SqliteCloudStore::SqliteCloudStore(const std::filesystem::path& file) : m_File(file.string()) {
    // These steps use m_Writer directly, without Write or a lock, as no other thread can know the
    // store yet.
    OpenConnection(m_Writer);
    try {
        Execute(m_Writer, "PRAGMA journal_mode=WAL");
        Execute(m_Writer, SCHEMA_SQL);
        ScrubPlainRecoveryCodes();
        // Opened last, so that the scrub's VACUUM and log truncation do not meet a reader of this
        // store.
        OpenConnection(m_Reader);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so both connections
        // are closed here. Closing one that was never opened does nothing.
        CloseConnection(m_Writer);
        CloseConnection(m_Reader);
        throw;
    }
}

SqliteCloudStore::~SqliteCloudStore() {
    CloseConnection(m_Reader);
    CloseConnection(m_Writer);
}

// A file of the current schema has no recovery_code column, so the count is 0 and only the
// checkpoint at the end runs. The inner scopes matter: VACUUM fails while another statement on the
// connection is still on a row, so each query is reset before the rewriting starts.
void SqliteCloudStore::ScrubPlainRecoveryCodes() {
    bool plain = false;
    {
        Statement check(*this, m_Writer, HAS_PLAIN_CODES_SQL);
        plain = check.Step() && check.Integer(0) > 0;
    }
    if (plain) {
        // Emptying or dropping the column alone would leave the old bytes in free space of the
        // pages: secure_delete zeroes what is freed, and VACUUM rewrites every page, free ones
        // included. The column goes last, so a server stopped half-way finds it at its next start
        // and does it all again.
        std::int64_t secureDelete = 0;
        {
            Statement setting(*this, m_Writer, "PRAGMA secure_delete");
            secureDelete = setting.Step() ? setting.Integer(0) : 0;
        }
        Execute(m_Writer, "PRAGMA secure_delete=ON");
        Execute(m_Writer, "UPDATE accounts SET recovery_code = '' WHERE recovery_code <> ''");
        Execute(m_Writer, "VACUUM");
        Execute(m_Writer, "ALTER TABLE accounts DROP COLUMN recovery_code");
        // Back to the build's own setting for the writes that follow.
        Execute(m_Writer, secureDelete != 0 ? "PRAGMA secure_delete=ON" : "PRAGMA secure_delete=OFF");
    }
    // The rewritten pages go into the file and the log is emptied, so that neither holds an old
    // page any more (also after a scrub that was cut short once its column was gone).
    Execute(m_Writer, "PRAGMA wal_checkpoint(TRUNCATE)");
}

void SqliteCloudStore::OpenConnection(Connection& connection) {
    // NOMUTEX turns off SQLite's own locking of the connection; Connection::Mutex takes its place,
    // so two threads must never use one connection without it.
    if (sqlite3_open_v2(m_File.c_str(), &connection.Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still returns a handle, which holds the message and has to be
        // closed. The message is copied first because closing frees it.
        const std::string message = connection.Db != nullptr ? sqlite3_errmsg(connection.Db) : "out of memory";
        sqlite3_close(connection.Db);
        connection.Db = nullptr;
        throw CloudStoreError("cannot open the database " + m_File + ": " + message);
    }
    // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(connection.Db, 5000);
    try {
        // FULL: the log is synced at every commit, so an acknowledged write outlives a crash.
        Execute(connection, "PRAGMA synchronous=FULL");
        Execute(connection, "PRAGMA foreign_keys=ON");
    } catch (...) {
        CloseConnection(connection);
        throw;
    }
}

void SqliteCloudStore::CloseConnection(Connection& connection) {
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so the
    // cache is emptied first.
    for (auto& entry : connection.Statements) {
        sqlite3_finalize(entry.second);
    }
    connection.Statements.clear();
    sqlite3_close(connection.Db);
    connection.Db = nullptr;
}

void SqliteCloudStore::Fail(Connection& connection, const char* what) {
    // sqlite3_errmsg describes the latest call on the connection, so Fail has to come straight
    // after the failing one. The text is copied into the exception before unwinding resets the
    // statement.
    throw CloudStoreError(std::string("database ") + m_File + ": " + what + ": " + sqlite3_errmsg(connection.Db));
}

void SqliteCloudStore::Execute(Connection& connection, const char* sql) {
    if (sqlite3_exec(connection.Db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(connection, "exec");
    }
}

sqlite3_stmt* SqliteCloudStore::Prepare(Connection& connection, const char* sql) {
    // The map compares pointers, not characters. Callers must pass text with a fixed address, such
    // as the constants above; a reused buffer would get the statement of its former content.
    auto found = connection.Statements.find(sql);
    if (found != connection.Statements.end()) {
        return found->second;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(connection.Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        Fail(connection, "prepare");
    }
    connection.Statements[sql] = stmt;
    return stmt;
}

void SqliteCloudStore::Write(std::function<void()> work) {
    // The job lives on this thread's stack and the queue holds only its address. That works
    // because Write does not return before Done is set. Work must not call Write itself:
    // m_Committing is true while it runs, so the inner call would wait for its own caller.
    WriteJob job{std::move(work), nullptr, false};
    std::unique_lock lock(m_QueueMutex);
    m_Queue.push_back(&job);
    while (!job.Done) {
        if (m_Committing) {
            m_GroupDone.wait(lock);
            continue;
        }
        // Nobody is committing: this thread commits everything queued so far, its own job too.
        m_Committing = true;
        std::vector<WriteJob*> group;
        // If B and C queue up while A commits, then B, waking first, takes both jobs here and C
        // waits once more. The lock is released for the commit so that new writers can queue
        // meanwhile.
        group.swap(m_Queue);
        lock.unlock();
        CommitGroup(group);
        lock.lock();
        // Cleared under the same lock that sets Done, so a woken writer whose job is not done
        // knows it is still in m_Queue and can take it. Each caller therefore commits at most one
        // group.
        m_Committing = false;
        for (WriteJob* done : group) {
            done->Done = true;
        }
        m_GroupDone.notify_all();
    }
    if (job.Error) {
        std::rethrow_exception(job.Error);
    }
}

void SqliteCloudStore::CommitGroup(const std::vector<WriteJob*>& group) {
    std::lock_guard lock(m_Writer.Mutex);
    try {
        // IMMEDIATE takes the write lock now. Waiting for it, or failing to get it, happens once
        // for the group and before any job has run.
        Execute(m_Writer, "BEGIN IMMEDIATE");
    } catch (...) {
        for (WriteJob* job : group) {
            job->Error = std::current_exception();
        }
        return;
    }
    for (WriteJob* job : group) {
        try {
            Execute(m_Writer, "SAVEPOINT job");
            try {
                job->Work();
            } catch (...) {
                job->Error = std::current_exception();
                Execute(m_Writer, "ROLLBACK TO job");
            }
            // Runs after success and failure alike: ROLLBACK TO undoes the job but leaves the
            // savepoint open, and the next job's savepoint would nest inside it.
            Execute(m_Writer, "RELEASE job");
        } catch (...) {
            // The savepoint itself failed: the transaction cannot be trusted, nothing commits.
            sqlite3_exec(m_Writer.Db, "ROLLBACK", nullptr, nullptr, nullptr);
            for (WriteJob* failed : group) {
                if (!failed->Error) {
                    failed->Error = std::current_exception();
                }
            }
            return;
        }
    }
    try {
        Execute(m_Writer, "COMMIT");
    } catch (...) {
        sqlite3_exec(m_Writer.Db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Nothing in the group was stored, so jobs that had succeeded now fail as well. A job with
        // an error of its own keeps that one.
        for (WriteJob* job : group) {
            if (!job->Error) {
                job->Error = std::current_exception();
            }
        }
    }
}

std::optional<CloudAccount> SqliteCloudStore::AccountByPlayer(Connection& connection, const std::string& playerId) {
    Statement select(*this, connection, ACCOUNT_BY_PLAYER_SQL);
    select.Bind(1, playerId);
    if (!select.Step()) {
        return std::nullopt;
    }
    return CloudAccount{select.Text(0), select.Text(1)};
}

// Works on m_Writer without locking, so it belongs inside a Write job. A duplicate player id or
// recovery hash throws, and CommitGroup then undoes that job alone.
void SqliteCloudStore::InsertAccount(const CloudAccount& account) {
    Statement insert(*this, m_Writer, INSERT_ACCOUNT_SQL);
    insert.Bind(1, account.PlayerId).Bind(2, account.RecoveryHash);
    if (!insert.StepUnlessConstraint()) {
        throw CloudStoreError("account already exists");
    }
}

void SqliteCloudStore::CreateAccount(const CloudAccount& account) {
    Write([&] { InsertAccount(account); });
}

// Lookup and creation form one job, and jobs run one after another, so two first sign-ins with the
// same identity cannot both create an account: the second finds the first one's row. The candidate
// is used only for an unknown identity.
CloudAccount SqliteCloudStore::AccountForIdentity(const std::string& identityHash, const CloudAccount& candidate) {
    CloudAccount result;
    Write([&] {
        std::optional<std::string> playerId;
        {
            Statement select(*this, m_Writer, PLAYER_BY_IDENTITY_SQL);
            select.Bind(1, identityHash);
            if (select.Step()) {
                playerId = select.Text(0);
            }
        }
        if (playerId) {
            std::optional<CloudAccount> account = AccountByPlayer(m_Writer, *playerId);
            if (!account) {
                throw CloudStoreError("identity maps to a missing account");
            }
            result = *account;
            return;
        }
        // The account goes in before the identity, whose foreign key refers to it.
        InsertAccount(candidate);
        Statement insert(*this, m_Writer, INSERT_IDENTITY_SQL);
        insert.Bind(1, identityHash).Bind(2, candidate.PlayerId);
        insert.Step();
        result = candidate;
    });
    return result;
}

bool SqliteCloudStore::ReplaceRecoveryHash(const std::string& playerId, const std::string& recoveryHash) {
    bool replaced = false;
    Write([&] {
        Statement update(*this, m_Writer, REPLACE_RECOVERY_SQL);
        update.Bind(1, playerId).Bind(2, recoveryHash);
        if (!update.StepUnlessConstraint()) {
            throw CloudStoreError("recovery hash already in use");
        }
        // Read inside the job, before another job's statement changes the count. player_id is the
        // primary key, so the count is 0 for an unknown player and 1 otherwise, even if the new
        // hash equals the old.
        replaced = sqlite3_changes(m_Writer.Db) == 1;
    });
    return replaced;
}

std::optional<CloudAccount> SqliteCloudStore::BindIdentityToRecovery(const std::string& identityHash,
                                                                     const std::string& recoveryHash) {
    std::optional<CloudAccount> account;
    Write([&] {
        {
            Statement select(*this, m_Writer, ACCOUNT_BY_RECOVERY_SQL);
            select.Bind(1, recoveryHash);
            if (select.Step()) {
                account = CloudAccount{select.Text(0), select.Text(1)};
            }
        }
        // An unknown recovery hash is not an error: nothing is written and the caller gets an
        // empty result.
        if (!account) {
            return;
        }
        Statement upsert(*this, m_Writer, UPSERT_IDENTITY_SQL);
        upsert.Bind(1, identityHash).Bind(2, account->PlayerId);
        upsert.Step();
    });
    return account;
}

void SqliteCloudStore::AddSession(const CloudSession& session, std::int64_t expiredBefore) {
    Write([&] {
        {
            // Old sessions are removed only for the player signing in, which keeps the purge on
            // the sessions_by_player index. If the insert then fails, the purge is undone with it.
            Statement purge(*this, m_Writer, PURGE_SESSIONS_SQL);
            purge.Bind(1, session.PlayerId).Bind(2, expiredBefore);
            purge.Step();
        }
        Statement insert(*this, m_Writer, INSERT_SESSION_SQL);
        insert.Bind(1, session.TokenHash).Bind(2, session.PlayerId).Bind(3, session.CreatedAt);
        if (!insert.StepUnlessConstraint()) {
            throw CloudStoreError("session already exists");
        }
    });
}

std::optional<CloudSession> SqliteCloudStore::FindSession(const std::string& tokenHash, std::int64_t notBefore) {
    std::lock_guard lock(m_Reader.Mutex);
    Statement select(*this, m_Reader, FIND_SESSION_SQL);
    select.Bind(1, tokenHash).Bind(2, notBefore);
    if (!select.Step()) {
        return std::nullopt;
    }
    return CloudSession{select.Text(0), select.Text(1), select.Integer(2)};
}

e_SaveOutcome SqliteCloudStore::SaveEntries(const std::string& playerId,
                                            const std::map<std::string, std::string>& entries, std::size_t maxKeys) {
    e_SaveOutcome outcome = e_SaveOutcome::e_Saved;
    Write([&] {
        // An account check up front turns an unknown player into an outcome, where the first
        // insert would break the foreign key and throw.
        if (!AccountByPlayer(m_Writer, playerId)) {
            outcome = e_SaveOutcome::e_NoAccount;
            return;
        }
        std::int64_t count = 0;
        {
            Statement countSaves(*this, m_Writer, COUNT_SAVES_SQL);
            countSaves.Bind(1, playerId);
            if (countSaves.Step()) {
                count = countSaves.Integer(0);
            }
        }
        for (const auto& entry : entries) {
            Statement has(*this, m_Writer, HAS_SAVE_SQL);
            has.Bind(1, playerId).Bind(2, entry.first);
            // Only new keys add to the total. With 9 saves stored and maxKeys 10, one known and
            // one new key give 10 and pass; two new keys give 11 and the whole call is refused.
            count += has.Step() ? 0 : 1;
        }
        // Checked before the first write, so a refusal leaves nothing to undo.
        if (count > static_cast<std::int64_t>(maxKeys)) {
            outcome = e_SaveOutcome::e_TooManyKeys;
            return;
        }
        for (const auto& [key, value] : entries) {
            Statement upsert(*this, m_Writer, UPSERT_SAVE_SQL);
            upsert.Bind(1, playerId).Bind(2, key).Bind(3, value);
            upsert.Step();
        }
    });
    return outcome;
}

std::map<std::string, std::string> SqliteCloudStore::LoadEntries(const std::string& playerId,
                                                                 const std::vector<std::string>& keys) {
    std::lock_guard lock(m_Reader.Mutex);
    // One read transaction, so a load never mixes two saves.
    Execute(m_Reader, "BEGIN");
    std::map<std::string, std::string> result;
    try {
        for (const std::string& key : keys) {
            Statement select(*this, m_Reader, LOAD_SAVE_SQL);
            select.Bind(1, playerId).Bind(2, key);
            // A key without a save is left out of the result, so an unknown player gives an empty
            // map.
            if (select.Step()) {
                result[key] = select.Text(0);
            }
        }
    } catch (...) {
        sqlite3_exec(m_Reader.Db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    Execute(m_Reader, "COMMIT");
    return result;
}

}  // namespace Kav::Server
