// The storage contract every store keeps, run against the in-memory store, an SQLite file and -
// when KAV_CLOUD_PG_URI names a database (scripts/with-postgres sets it) - PostgreSQL: accounts
// and identities, sessions and their expiry, all-or-nothing saves within the key limit, loads of
// key sets, replaced recovery hashes, what survives reopening the store, and two "servers" racing
// over one database.

#include "server/CloudSecrets.h"
#include "server/MemoryCloudStore.h"
#include "server/PostgresCloudStore.h"
#include "server/SqliteCloudStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <thread>

namespace {

using namespace Kav::Server;

// The hash is taken of the normalised code, so dashes and case in the shown form don't affect it.
// The plain code is dropped, because the stores deal only in hashes and the tests pass
// RecoveryHash directly.
CloudAccount NewAccount() { return CloudAccount{NewPlayerId(), HashSecret(NormaliseRecoveryCode(NewRecoveryCode()))}; }

// A new random value on each call, used as an identity, token or recovery hash alike. The tests
// rely on two calls not matching, also because no test here clears the PostgreSQL database, where
// earlier rows may remain.
std::string NewHash() { return HashSecret(RandomHex(16)); }

// Opens stores of one kind; a second Open reaches the same data (a restarted or a second server).
class StoreKind {
public:
    virtual ~StoreKind() = default;
    virtual std::unique_ptr<CloudStore> Open() = 0;
    // Tells a test whether data must outlast the store object. Tests that destroy and reopen a
    // store ask this first.
    virtual bool Persistent() const { return true; }
};

class MemoryKind final : public StoreKind {
public:
    std::unique_ptr<CloudStore> Open() override
    {
        // One store shared by every "open": memory has no second process, only the contract.
        return std::unique_ptr<CloudStore>(new SharedStore(m_Store));
    }
    bool Persistent() const override { return false; }

private:
    // Forwards to the one store, so that each Open may be destroyed on its own.
    class SharedStore final : public CloudStore {
    public:
        explicit SharedStore(MemoryCloudStore& store) : m_Store(store) {}
        void CreateAccount(const CloudAccount& a) override { m_Store.CreateAccount(a); }
        CloudAccount AccountForIdentity(const std::string& i, const CloudAccount& c) override
        {
            return m_Store.AccountForIdentity(i, c);
        }
        bool ReplaceRecoveryHash(const std::string& p, const std::string& r) override
        {
            return m_Store.ReplaceRecoveryHash(p, r);
        }
        std::optional<CloudAccount> BindIdentityToRecovery(const std::string& i, const std::string& r) override
        {
            return m_Store.BindIdentityToRecovery(i, r);
        }
        void AddSession(const CloudSession& s, std::int64_t e) override { m_Store.AddSession(s, e); }
        std::optional<CloudSession> FindSession(const std::string& t, std::int64_t n) override
        {
            return m_Store.FindSession(t, n);
        }
        e_SaveOutcome SaveEntries(const std::string& p, const std::map<std::string, std::string>& e,
                                  std::size_t m) override
        {
            return m_Store.SaveEntries(p, e, m);
        }
        std::map<std::string, std::string> LoadEntries(const std::string& p, const std::vector<std::string>& k) override
        {
            return m_Store.LoadEntries(p, k);
        }

    private:
        // Not owned: it refers to the store inside MemoryKind, so every wrapper from Open must be
        // destroyed before its kind.
        MemoryCloudStore& m_Store;
    };

    MemoryCloudStore m_Store;
};

class SqliteKind final : public StoreKind {
public:
    // Each call opens the same file, which is how a second store sees the first one's data. The
    // directory belongs to the kind and has to outlive the stores opened in it.
    std::unique_ptr<CloudStore> Open() override { return std::make_unique<SqliteCloudStore>(m_Dir / "cloud.db"); }

private:
    KavTest::TempDir m_Dir;
};

class PostgresKind final : public StoreKind {
public:
    explicit PostgresKind(std::string uri) : m_Uri(std::move(uri)) {}
    std::unique_ptr<CloudStore> Open() override { return std::make_unique<PostgresCloudStore>(m_Uri, 4); }

private:
    std::string m_Uri;
};

class CloudStoreContractTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (GetParam() == "Memory") {
            m_Kind = std::make_unique<MemoryKind>();
        } else if (GetParam() == "Sqlite") {
            m_Kind = std::make_unique<SqliteKind>();
        } else {
            const char* uri = std::getenv("KAV_CLOUD_PG_URI");
            // A variable that is set but empty counts as unset, so the PostgreSQL cases are
            // skipped and don't fail on a useless connection string.
            if (uri == nullptr || *uri == '\0') {
                GTEST_SKIP() << "KAV_CLOUD_PG_URI is not set (scripts/with-postgres sets it)";
            }
            m_Kind = std::make_unique<PostgresKind>(uri);
        }
        m_Store = m_Kind->Open();
    }

    // The order of these two members matters: members are destroyed in reverse, so the store goes
    // first, while the memory store or the directory that its kind owns still exists.
    std::unique_ptr<StoreKind> m_Kind;
    std::unique_ptr<CloudStore> m_Store;
};

TEST_P(CloudStoreContractTest, AnAccountIsCreatedOnceAndFoundByItsRecoveryCode)
{
    const CloudAccount account = NewAccount();
    m_Store->CreateAccount(account);
    // The clashing account has a recovery hash of its own, so the repeated player id is the only
    // possible cause of the error.
    CloudAccount clash = NewAccount();
    clash.PlayerId = account.PlayerId;
    EXPECT_THROW(m_Store->CreateAccount(clash), CloudStoreError);

    const std::string identity = NewHash();
    // Binding a new identity is how the tests look an account up by its recovery hash. An unknown
    // hash gives an empty result and not an exception, as the last line of this test checks.
    const std::optional<CloudAccount> bound = m_Store->BindIdentityToRecovery(identity, account.RecoveryHash);
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->PlayerId, account.PlayerId);
    EXPECT_EQ(bound->RecoveryHash, account.RecoveryHash);
    EXPECT_EQ(m_Store->AccountForIdentity(identity, NewAccount()).PlayerId, account.PlayerId);
    EXPECT_FALSE(m_Store->BindIdentityToRecovery(NewHash(), NewHash()));
}

TEST_P(CloudStoreContractTest, AnIdentityGetsItsAccountOnFirstUseAndKeepsIt)
{
    const std::string identity = NewHash();
    const CloudAccount candidate = NewAccount();
    // On first use the candidate itself becomes the account. On later uses the candidate passed in
    // is ignored and the stored account comes back, with its recovery hash.
    EXPECT_EQ(m_Store->AccountForIdentity(identity, candidate).PlayerId, candidate.PlayerId);
    const CloudAccount again = m_Store->AccountForIdentity(identity, NewAccount());
    EXPECT_EQ(again.PlayerId, candidate.PlayerId);
    EXPECT_EQ(again.RecoveryHash, candidate.RecoveryHash);

    // Rebinding to another account's recovery code moves the identity there.
    const CloudAccount other = NewAccount();
    m_Store->CreateAccount(other);
    ASSERT_TRUE(m_Store->BindIdentityToRecovery(identity, other.RecoveryHash));
    EXPECT_EQ(m_Store->AccountForIdentity(identity, NewAccount()).PlayerId, other.PlayerId);
}

TEST_P(CloudStoreContractTest, AReplacedRecoveryHashAloneFindsTheAccount)
{
    const CloudAccount account = NewAccount();
    const CloudAccount other = NewAccount();
    m_Store->CreateAccount(account);
    m_Store->CreateAccount(other);
    const std::string fresh = NewHash();
    ASSERT_TRUE(m_Store->ReplaceRecoveryHash(account.PlayerId, fresh));
    EXPECT_FALSE(m_Store->ReplaceRecoveryHash(NewPlayerId(), NewHash())) << "no such account";
    // Another account's hash is refused and changes nothing.
    EXPECT_THROW(m_Store->ReplaceRecoveryHash(account.PlayerId, other.RecoveryHash), CloudStoreError);

    // Reopening makes the checks below read what was really written and not what the store object
    // still held. The memory kind goes on with the same object.
    if (m_Kind->Persistent()) {
        m_Store.reset();
        m_Store = m_Kind->Open();
    }
    EXPECT_FALSE(m_Store->BindIdentityToRecovery(NewHash(), account.RecoveryHash)) << "the old code is gone";
    // Each lookup binds a new identity, so no result depends on a binding made by an earlier one.
    const std::optional<CloudAccount> bound = m_Store->BindIdentityToRecovery(NewHash(), fresh);
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->PlayerId, account.PlayerId);
    EXPECT_EQ(bound->RecoveryHash, fresh);
    const std::optional<CloudAccount> untouched = m_Store->BindIdentityToRecovery(NewHash(), other.RecoveryHash);
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->PlayerId, other.PlayerId);
}

TEST_P(CloudStoreContractTest, SessionsAreFoundByTheirHashUntilTheyExpire)
{
    const CloudAccount account = NewAccount();
    m_Store->CreateAccount(account);
    const CloudSession old{account.PlayerId, NewHash(), 1000};
    const CloudSession fresh{account.PlayerId, NewHash(), 5000};
    m_Store->AddSession(old, 0);
    // The second argument is the earliest creation time still accepted, and the bound is
    // inclusive: a session made at 1000 is found with 1000 and not with 1001.
    ASSERT_TRUE(m_Store->FindSession(old.TokenHash, 1000));
    EXPECT_EQ(m_Store->FindSession(old.TokenHash, 1000)->PlayerId, account.PlayerId);
    EXPECT_FALSE(m_Store->FindSession(old.TokenHash, 1001)) << "older than the lifetime allows";

    // A new session forgets the account's expired ones.
    m_Store->AddSession(fresh, 2000);
    // A bound of 0 would accept a session of any age, so a miss here means that the old session
    // was removed and not merely filtered out. It went because its time, 1000, lies before the
    // 2000 passed with the new session.
    EXPECT_FALSE(m_Store->FindSession(old.TokenHash, 0));
    EXPECT_TRUE(m_Store->FindSession(fresh.TokenHash, 0));
    EXPECT_FALSE(m_Store->FindSession(NewHash(), 0));
}

TEST_P(CloudStoreContractTest, SavesAreAllOrNothingWithinTheKeyLimit)
{
    const CloudAccount account = NewAccount();
    m_Store->CreateAccount(account);
    const std::string& player = account.PlayerId;
    EXPECT_EQ(m_Store->SaveEntries(player, {{"a", "1"}, {"b", "2"}}, 3), e_SaveOutcome::e_Saved);
    // The account holds a and b, and this save would bring it to a, b, c and d, four keys against
    // a limit of 3. The new value for "a" is dropped with the rest. The later save of a and c ends
    // at exactly three and is accepted.
    EXPECT_EQ(m_Store->SaveEntries(player, {{"a", "10"}, {"c", "3"}, {"d", "4"}}, 3), e_SaveOutcome::e_TooManyKeys);
    EXPECT_EQ(m_Store->LoadEntries(player, {"a", "b", "c", "d"}),
              (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(m_Store->SaveEntries(player, {{"a", "10"}, {"c", "3"}}, 3), e_SaveOutcome::e_Saved);
    EXPECT_EQ(m_Store->LoadEntries(player, {"a", "c", "zz"}),
              (std::map<std::string, std::string>{{"a", "10"}, {"c", "3"}}));
    // Saving for an unknown player is reported as its own outcome and doesn't create an account.
    EXPECT_EQ(m_Store->SaveEntries(NewPlayerId(), {{"a", "1"}}, 3), e_SaveOutcome::e_NoAccount);
}

TEST_P(CloudStoreContractTest, PlayersShareNoEntries)
{
    const CloudAccount first = NewAccount();
    const CloudAccount second = NewAccount();
    m_Store->CreateAccount(first);
    m_Store->CreateAccount(second);
    ASSERT_EQ(m_Store->SaveEntries(first.PlayerId, {{"gameData", "{\"who\":1}"}}, 8), e_SaveOutcome::e_Saved);
    EXPECT_TRUE(m_Store->LoadEntries(second.PlayerId, {"gameData"}).empty());
    ASSERT_EQ(m_Store->SaveEntries(second.PlayerId, {{"gameData", "{\"who\":2}"}}, 8), e_SaveOutcome::e_Saved);
    EXPECT_EQ(m_Store->LoadEntries(first.PlayerId, {"gameData"}).at("gameData"), "{\"who\":1}");
}

TEST_P(CloudStoreContractTest, EverythingWrittenIsThereAfterReopening)
{
    if (!m_Kind->Persistent()) {
        GTEST_SKIP() << "nothing outlives a memory store";
    }
    const CloudAccount account = NewAccount();
    const std::string identity = NewHash();
    const CloudSession session{account.PlayerId, NewHash(), 100};
    // 200 KiB in one value, together with the non-ASCII text in "quests", checks that neither
    // length nor encoding is altered on the way through the database.
    const std::string big(200 * 1024, 'x');
    // This call creates the account, so it has to come before the session and the entries that
    // belong to it.
    m_Store->AccountForIdentity(identity, account);
    m_Store->AddSession(session, 0);
    ASSERT_EQ(m_Store->SaveEntries(account.PlayerId, {{"cards", "\"" + big + "\""}, {"quests", "[\"é\"]"}}, 8),
              e_SaveOutcome::e_Saved);
    // The first store is closed before the second opens, so what is read afterwards can only come
    // from storage.
    m_Store.reset();

    std::unique_ptr<CloudStore> reopened = m_Kind->Open();
    EXPECT_EQ(reopened->AccountForIdentity(identity, NewAccount()).PlayerId, account.PlayerId);
    ASSERT_TRUE(reopened->FindSession(session.TokenHash, 0));
    const auto entries = reopened->LoadEntries(account.PlayerId, {"cards", "quests"});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("cards"), "\"" + big + "\"");
    EXPECT_EQ(entries.at("quests"), "[\"é\"]");
}

TEST_P(CloudStoreContractTest, TwoServersRacingOnOneNewIdentityGetOneAccount)
{
    std::unique_ptr<CloudStore> second = m_Kind->Open();
    constexpr int ROUNDS = 20;
    // A single round might not overlap at all, so the race is repeated, each time with a new
    // identity. Both sides offer a different candidate, and the loser must return the winner's
    // account.
    for (int round = 0; round < ROUNDS; ++round) {
        const std::string identity = NewHash();
        std::string firstId;
        std::string secondId;
        std::thread racer([&] { secondId = second->AccountForIdentity(identity, NewAccount()).PlayerId; });
        firstId = m_Store->AccountForIdentity(identity, NewAccount()).PlayerId;
        // The join comes before secondId is read, since the other thread writes it, and before the
        // assertion, since returning with a joinable thread would end the program.
        racer.join();
        ASSERT_EQ(firstId, secondId) << "round " << round;
    }
}

TEST_P(CloudStoreContractTest, ConcurrentSavesOfOneAccountNeverPassTheKeyLimit)
{
    std::unique_ptr<CloudStore> second = m_Kind->Open();
    const CloudAccount account = NewAccount();
    m_Store->CreateAccount(account);
    constexpr int WRITERS = 8;
    std::vector<std::thread> writers;
    for (int i = 0; i < WRITERS; ++i) {
        writers.emplace_back([&, i] {
            // Even writers use one store and odd writers the other, so a lock inside a single
            // store object isn't enough to keep the limit.
            CloudStore& store = i % 2 == 0 ? *m_Store : *second;
            store.SaveEntries(account.PlayerId, {{"key" + std::to_string(i), "1"}}, 5);
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    std::vector<std::string> keys;
    for (int i = 0; i < WRITERS; ++i) {
        keys.push_back("key" + std::to_string(i));
    }
    // Eight writers each bring a different key, so exactly five must succeed and three be turned
    // away. Fewer than five would mean a lost or wrongly refused save, and more would mean that
    // two writers counted the keys before either had written.
    EXPECT_EQ(m_Store->LoadEntries(account.PlayerId, keys).size(), 5u);
}

TEST_P(CloudStoreContractTest, AFailedWriteAmongConcurrentOnesUndoesOnlyItself)
{
    // Writes arriving together may be committed together; each one still stands or falls alone.
    const CloudAccount taken = NewAccount();
    m_Store->CreateAccount(taken);
    constexpr int WRITERS = 16;
    // Both vectors get their full size before any thread starts, so no element moves and each
    // thread touches only its own index. The flags are int because vector<bool> packs its elements
    // into shared bits, and writes to neighbours would then race.
    std::vector<CloudAccount> accounts(WRITERS);
    std::vector<int> failures(WRITERS, 0);
    std::vector<std::thread> writers;
    for (int i = 0; i < WRITERS; ++i) {
        accounts[i] = NewAccount();
        // Odd writers reuse the taken player id, so 8 of the 16 creations must fail while the
        // other 8 succeed beside them, all through the same store object.
        if (i % 2 == 1) {
            accounts[i].PlayerId = taken.PlayerId;
        }
        writers.emplace_back([&, i] {
            try {
                m_Store->CreateAccount(accounts[i]);
                // Reached only when the creation succeeded, because a clash throws first. That is
                // why the taken account must have no "mine" entry at the end.
                m_Store->SaveEntries(accounts[i].PlayerId, {{"mine", std::to_string(i)}}, 8);
            } catch (const CloudStoreError&) {
                failures[i] = 1;
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    for (int i = 0; i < WRITERS; ++i) {
        EXPECT_EQ(failures[i], i % 2) << i;
        if (i % 2 == 0) {
            EXPECT_EQ(m_Store->LoadEntries(accounts[i].PlayerId, {"mine"}).at("mine"), std::to_string(i));
            EXPECT_TRUE(m_Store->BindIdentityToRecovery(NewHash(), accounts[i].RecoveryHash));
        } else {
            // The failed account had a recovery hash that was new and valid by itself. Not finding
            // it shows that no part of the refused creation was kept.
            EXPECT_FALSE(m_Store->BindIdentityToRecovery(NewHash(), accounts[i].RecoveryHash)) << "undone whole";
        }
    }
    EXPECT_TRUE(m_Store->LoadEntries(taken.PlayerId, {"mine"}).empty());
}

// The second macro argument after the suite gives the store kinds, and the lambda uses each one as
// the test's suffix, so a single kind can be picked with a filter. GoogleTest accepts only
// letters, digits and underscores there. A new kind also needs its own branch in SetUp, where any
// other name is taken as PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Stores, CloudStoreContractTest, ::testing::Values("Memory", "Sqlite", "Postgres"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
