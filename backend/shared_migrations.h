#pragma once

namespace backend {

// Schema steps written alike for SQLite and PostgreSQL (portable SQL), shared by both back
// ends' migration lists: step 2, the attempt counters of the limits, and step 3, the key kept
// for every instance on one database.
struct SharedMigrations {
  static constexpr const char* kAttempts = R"sql(
CREATE TABLE attempts (
  key TEXT PRIMARY KEY,
  count BIGINT NOT NULL,
  window_start BIGINT NOT NULL,
  last BIGINT NOT NULL,
  blocked_until BIGINT NOT NULL
);
CREATE INDEX attempts_last ON attempts(last);
)sql";
  static constexpr const char* kServerKeys = R"sql(
CREATE TABLE server_keys (
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
)sql";
};

}  // namespace backend
