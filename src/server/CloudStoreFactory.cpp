#include "server/CloudStore.h"
#include "server/PostgresCloudStore.h"
#include "server/SqliteCloudStore.h"

namespace Kav::Server {

std::unique_ptr<CloudStore> OpenCloudStore(const std::string& location, std::size_t connections) {
    const std::string sqlitePrefix = "sqlite:";
    if (location.rfind(sqlitePrefix, 0) == 0) {
        const std::string file = location.substr(sqlitePrefix.size());
        if (file.empty()) {
            throw CloudStoreError("--db sqlite: needs a file name (sqlite:FILE)");
        }
        return std::make_unique<SqliteCloudStore>(file);
    }
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresCloudStore>(location, connections);
    }
    throw CloudStoreError("--db wants sqlite:FILE or a postgresql:// URI");
}

}  // namespace Kav::Server
