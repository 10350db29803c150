// Databases written by the older schema, which kept every account's recovery code in clear next
// to its hash: once a store has opened one, no copy of a code is left in the database's files,
// and the codes still recover their accounts (through their hashes), with identities, sessions
// and saves as they were. The PostgreSQL case runs when KAV_CLOUD_PG_URI names a database
// (scripts/with-postgres sets it).

#include "CloudServiceFixture.h"

#include "server/CloudSecrets.h"
#include "server/PostgresCloudStore.h"
#include "server/SqliteCloudStore.h"
#include "support/TempDir.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Kav::Server;
using nlohmann::json;

// The older schema, as both stores created it (the PostgreSQL tables with the kav_ prefix).
std::string OldSchema(const std::string& prefix)
{
    return "CREATE TABLE " + prefix + "accounts (player_id TEXT PRIMARY KEY, recovery_hash TEXT NOT NULL UNIQUE, "
           "recovery_code TEXT NOT NULL);"
           "CREATE TABLE " + prefix + "identities (identity_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES " +
           prefix + "accounts(player_id));"
           "CREATE TABLE " + prefix + "sessions (token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES " +
           prefix + "accounts(player_id), created_at BIGINT NOT NULL);"
           "CREATE TABLE " + prefix + "saves (player_id TEXT NOT NULL REFERENCES " + prefix +
           "accounts(player_id), save_key TEXT NOT NULL, save_value TEXT NOT NULL, PRIMARY KEY (player_id, save_key));";
}

// Accounts as the older server kept them: each with its code in clear, an identity and a save.
struct OldAccount {
    std::string PlayerId;
    std::string Code;
    std::string Identity;
};

std::vector<OldAccount> OldAccounts(std::size_t count)
{
    std::vector<OldAccount> accounts;
    for (std::size_t i = 0; i < count; ++i) {
        accounts.push_back({NewPlayerId(), NewRecoveryCode(), "old-device-identity-" + RandomHex(8)});
    }
    return accounts;
}

// The statements that fill the older schema with accounts (none of the values needs quoting).
std::string OldRows(const std::string& prefix, const std::vector<OldAccount>& accounts)
{
    std::string sql;
    for (const OldAccount& account : accounts) {
        sql += "INSERT INTO " + prefix + "accounts VALUES ('" + account.PlayerId + "', '" +
               HashSecret(NormaliseRecoveryCode(account.Code)) + "', '" + account.Code + "');";
        sql += "INSERT INTO " + prefix + "identities VALUES ('" + HashSecret(account.Identity) + "', '" +
               account.PlayerId + "');";
        sql += "INSERT INTO " + prefix + "saves VALUES ('" + account.PlayerId + "', 'gameData', '{\"of\":\"" +
               account.PlayerId + "\"}');";
    }
    return sql;
}

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The codes of accounts found in the files, in the form shown or in their canonical form.
std::vector<std::string> CodesIn(const std::vector<std::filesystem::path>& files, const std::vector<OldAccount>& accounts)
{
    std::vector<std::string> found;
    for (const std::filesystem::path& file : files) {
        const std::string bytes = ReadBytes(file);
        for (const OldAccount& account : accounts) {
            for (const std::string& form : {account.Code, NormaliseRecoveryCode(account.Code)}) {
                if (bytes.find(form) != std::string::npos) {
                    found.push_back(file.filename().string() + " holds " + form);
                }
            }
        }
    }
    return found;
}

// The service over the upgraded store: every old code still joins a new device to its account,
// whose save and identity are as they were.
CloudLimits Unlimited()
{
    CloudLimits limits;
    limits.SignInRatePerMinute = 0;
    limits.AccountRatePerMinute = 0;
    return limits;
}

void ExpectCodesStillRecover(CloudStore& store, const std::vector<OldAccount>& accounts)
{
    KavTest::ManualCloudClock clock;
    CloudService service(store, Unlimited(), clock);
    for (const OldAccount& account : accounts) {
        CloudRequest recover{"POST", "/v1/sign-in/recover", {},
                             json{{"identityToken", "new-device-identity-" + RandomHex(8)}, {"recoveryCode", account.Code}}
                                 .dump(),
                             "10.0.0.1"};
        const CloudResponse joined = service.Handle(recover);
        ASSERT_EQ(joined.Status, 200) << joined.Body;
        const json body = json::parse(joined.Body);
        EXPECT_EQ(body["playerId"], account.PlayerId);
        EXPECT_EQ(body["recoveryCode"], account.Code);
        CloudRequest load{"POST", "/v1/saves/load",
                          {{"Authorization", "Bearer " + body["sessionToken"].get<std::string>()}},
                          R"({"keys":["gameData"]})", "10.0.0.1"};
        EXPECT_EQ(json::parse(service.Handle(load).Body)["entries"]["gameData"], "{\"of\":\"" + account.PlayerId + "\"}");

        CloudRequest again{"POST", "/v1/sign-in/identity", {}, json{{"identityToken", account.Identity}}.dump(), "10.0.0.2"};
        const json identity = json::parse(service.Handle(again).Body);
        EXPECT_EQ(identity["playerId"], account.PlayerId);
        EXPECT_EQ(identity["recoveryCode"], "") << "nothing left to tell";
    }
}

void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

TEST(StoreUpgradeTest, AnSqliteFileOfTheOlderSchemaKeepsNoRecoveryCodeOnceOpened)
{
    KavTest::TempDir dir;
    const std::filesystem::path file = dir / "cloud.db";
    const std::vector<OldAccount> accounts = OldAccounts(40);
    const std::vector<OldAccount> deleted = OldAccounts(300);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        Exec(db, "PRAGMA journal_mode=WAL");
        // As a server on an SQLite built without zeroing freed space wrote it.
        Exec(db, "PRAGMA secure_delete=OFF");
        Exec(db, OldSchema(""));
        Exec(db, OldRows("", accounts));
        // Rows deleted before the upgrade leave their bytes in free space of the pages and in
        // whole free pages.
        Exec(db, OldRows("", deleted));
        Exec(db, "DELETE FROM saves WHERE player_id IN (SELECT player_id FROM accounts WHERE rowid > 40);"
                 "DELETE FROM identities WHERE player_id IN (SELECT player_id FROM accounts WHERE rowid > 40);"
                 "DELETE FROM accounts WHERE rowid > 40");
        sqlite3_close(db);
    }
    std::vector<OldAccount> all = accounts;
    all.insert(all.end(), deleted.begin(), deleted.end());
    ASSERT_FALSE(CodesIn({file}, all).empty()) << "the older file holds its codes in clear";

    auto store = std::make_unique<SqliteCloudStore>(file);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        files.push_back(entry.path());
    }
    EXPECT_EQ(CodesIn(files, all), std::vector<std::string>());
    ExpectCodesStillRecover(*store, accounts);

    // Opened again (the column is gone now) it serves as before, and new accounts keep no code.
    store.reset();
    store = std::make_unique<SqliteCloudStore>(file);
    KavTest::ManualCloudClock clock;
    CloudService service(*store, Unlimited(), clock);
    const json fresh = json::parse(service.Handle({"POST", "/v1/sign-in/anonymous", {}, "{}", "10.0.0.3"}).Body);
    const std::string code = fresh["recoveryCode"];
    ExpectCodesStillRecover(*store, {accounts.front()});
    store.reset();
    files.clear();
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        files.push_back(entry.path());
    }
    for (const std::filesystem::path& written : files) {
        const std::string bytes = ReadBytes(written);
        EXPECT_EQ(bytes.find(code), std::string::npos) << written.filename();
        EXPECT_EQ(bytes.find(NormaliseRecoveryCode(code)), std::string::npos) << written.filename();
    }
}

struct ConnectionCloser {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
using Connection = std::unique_ptr<PGconn, ConnectionCloser>;

// One value of a query's first row; empty on failure (the test sees it through its expectation).
std::string Query(PGconn* connection, const std::string& sql)
{
    PGresult* result = PQexec(connection, sql.c_str());
    std::string value;
    const ExecStatusType status = PQresultStatus(result);
    EXPECT_TRUE(status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) << sql << ": " << PQerrorMessage(connection);
    if (status == PGRES_TUPLES_OK && PQntuples(result) > 0) {
        value = PQgetvalue(result, 0, 0);
    }
    PQclear(result);
    return value;
}

TEST(StoreUpgradeTest, APostgresDatabaseOfTheOlderSchemaKeepsNoRecoveryCodeOnceOpened)
{
    const char* base = std::getenv("KAV_CLOUD_PG_URI");
    if (base == nullptr || *base == '\0') {
        GTEST_SKIP() << "KAV_CLOUD_PG_URI is not set (scripts/with-postgres sets it)";
    }
    // A database of its own, so that the tables other tests made do not get in the way.
    const std::string name = "kav_upgrade_" + RandomHex(4);
    const std::string baseUri = base;
    const std::string uri = baseUri.substr(0, baseUri.rfind('/') + 1) + name;
    Connection admin(PQconnectdb(base));
    ASSERT_EQ(PQstatus(admin.get()), CONNECTION_OK) << PQerrorMessage(admin.get());
    Query(admin.get(), "CREATE DATABASE " + name);

    const std::vector<OldAccount> accounts = OldAccounts(40);
    {
        Connection old(PQconnectdb(uri.c_str()));
        ASSERT_EQ(PQstatus(old.get()), CONNECTION_OK) << PQerrorMessage(old.get());
        Query(old.get(), OldSchema("kav_"));
        Query(old.get(), OldRows("kav_", accounts));
        // Updated rows leave old versions of themselves behind until the table is rewritten.
        Query(old.get(), "UPDATE kav_accounts SET recovery_hash = recovery_hash");
    }
    {
        auto store = std::make_unique<PostgresCloudStore>(uri, 2);
        Connection check(PQconnectdb(uri.c_str()));
        EXPECT_EQ(Query(check.get(), "SELECT COUNT(*) FROM information_schema.columns WHERE table_name = "
                                     "'kav_accounts' AND column_name = 'recovery_code'"),
                  "0");
        // Every file of the database, once the server has written what it holds in memory.
        Query(check.get(), "CHECKPOINT");
        const std::filesystem::path folder = std::filesystem::path(Query(check.get(), "SHOW data_directory")) / "base" /
                                             Query(check.get(), "SELECT oid FROM pg_database WHERE datname = '" + name + "'");
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        ASSERT_FALSE(files.empty()) << folder;
        EXPECT_EQ(CodesIn(files, accounts), std::vector<std::string>());
        ExpectCodesStillRecover(*store, accounts);
    }
    // Opened again without the column, it serves as before.
    ExpectCodesStillRecover(*std::make_unique<PostgresCloudStore>(uri, 1), {accounts.back()});
    Query(admin.get(), "DROP DATABASE " + name);
}

}  // namespace
