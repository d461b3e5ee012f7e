#include "classroom/sqlite_store.h"

#include <sqlite3.h>

#include <system_error>

#include "common/parse_number.h"

namespace classroom {
namespace {

// Runs at every opening, hence IF NOT EXISTS. The seed is text because an unsigned 64-bit value
// can exceed SQLite's signed integers. With seat as its primary key, days holds at most one day
// for a seat. Nothing cascades, so RemoveSeat deletes the day itself.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS rounds (id INTEGER PRIMARY KEY, seed TEXT NOT NULL,
                                   open INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS seats (id INTEGER PRIMARY KEY, round INTEGER NOT NULL,
                                  name TEXT NOT NULL, token_hash TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS seats_of_round ON seats (round);
CREATE TABLE IF NOT EXISTS days (seat INTEGER PRIMARY KEY, image BLOB NOT NULL,
                                 handed_in INTEGER NOT NULL);
)sql";

// A prepared statement, finalised when it goes.
class Statement {
 public:
  // A failed prepare leaves statement_ null; callers ask Ready() before they bind, and the cause
  // is still in sqlite3_errmsg.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  // A copy would finalise the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ready() const { return statement_ != nullptr; }
  sqlite3_stmt* get() const { return statement_; }
  void Bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary such as
  // std::to_string(round.seed) in AddRound may be gone before the step.
  void Bind(int index, std::string_view text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
  }
  void BindBlob(int index, const std::vector<std::uint8_t>& bytes) {
    sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
  }
  std::int64_t Integer(int column) const { return sqlite3_column_int64(statement_, column); }
  std::string Text(int column) const {
    // The text is fetched before its size: sqlite3_column_text may convert the value, and the byte
    // count must be that of the converted form.
    const auto* text = sqlite3_column_text(statement_, column);
    return text == nullptr
               ? std::string()
               : std::string(reinterpret_cast<const char*>(text),
                             static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }
  std::vector<std::uint8_t> Blob(int column) const {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    // SQLite also gives a null pointer for a blob of length zero, which becomes an empty vector.
    return bytes == nullptr ? std::vector<std::uint8_t>()
                            : std::vector<std::uint8_t>(bytes, bytes + size);
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

class SqliteStore final : public Store {
 public:
  // Takes ownership of db, which the destructor closes.
  explicit SqliteStore(sqlite3* db) : db_(db) {}
  // Statements are locals of the methods, so none is left here; sqlite3_close refuses a connection
  // with unfinalised statements.
  ~SqliteStore() override { sqlite3_close(db_); }
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // Stops at the first command that fails, with its message in error_. The synchronous setting
  // belongs to the connection, not the file, so it must be made at each opening.
  bool Prepare() {
    return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") &&
           Exec("PRAGMA foreign_keys=ON") && Exec(kSchema);
  }

  std::optional<std::string> Setting(std::string_view key) override {
    Statement s(db_, "SELECT value FROM settings WHERE key = ?");
    if (!s.Ready()) return Fail<std::string>();
    s.Bind(1, key);
    const int step = sqlite3_step(s.get());
    if (step == SQLITE_ROW) return s.Text(0);
    if (step == SQLITE_DONE) {
      // Removes the text of an earlier failure, which would make a missing key look like one.
      error_.clear();
      return std::nullopt;
    }
    return Fail<std::string>();
  }

  bool SetSetting(std::string_view key, std::string_view value) override {
    Statement s(db_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)");
    if (!s.Ready()) return Failed();
    s.Bind(1, key);
    s.Bind(2, value);
    return Done(s);
  }

  std::optional<RoundRecord> CurrentRound() override {
    Statement s(db_, "SELECT id, seed, open FROM rounds ORDER BY id DESC LIMIT 1");
    if (!s.Ready()) return Fail<RoundRecord>();
    const int step = sqlite3_step(s.get());
    if (step == SQLITE_DONE) {
      error_.clear();
      return std::nullopt;
    }
    if (step != SQLITE_ROW) return Fail<RoundRecord>();
    RoundRecord round;
    round.id = s.Integer(0);
    // The whole text must be an unsigned 64-bit number; an empty text, "-1" or "12x" is reported
    // as an error of the store, not as a store without rounds.
    const auto seed = platform::ParseNumber<std::uint64_t>(s.Text(1));
    if (!seed) {
      error_ = "Fehler der Ablage: eine Runde ohne gültige Zufallszahl";
      return std::nullopt;
    }
    round.seed = *seed;
    round.open = s.Integer(2) != 0;
    return round;
  }

  bool AddRound(RoundRecord& round) override {
    Statement s(db_, "INSERT INTO rounds (seed, open) VALUES (?, ?)");
    if (!s.Ready()) return Failed();
    s.Bind(1, std::to_string(round.seed));
    s.Bind(2, std::int64_t{round.open ? 1 : 0});
    if (!Done(s)) return false;
    // Set only after the insert succeeded, so a failed call leaves the record as it was. An id
    // passed in is ignored.
    round.id = sqlite3_last_insert_rowid(db_);
    return true;
  }

  // An unknown id changes no row and still returns true.
  bool SetRoundOpen(std::int64_t round, bool open) override {
    Statement s(db_, "UPDATE rounds SET open = ? WHERE id = ?");
    if (!s.Ready()) return Failed();
    s.Bind(1, std::int64_t{open ? 1 : 0});
    s.Bind(2, round);
    return Done(s);
  }

  bool AddSeat(SeatRecord& seat) override {
    Statement s(db_, "INSERT INTO seats (round, name, token_hash) VALUES (?, ?, ?)");
    if (!s.Ready()) return Failed();
    s.Bind(1, seat.round);
    s.Bind(2, seat.name);
    s.Bind(3, seat.tokenHash);
    if (!Done(s)) return false;
    seat.id = sqlite3_last_insert_rowid(db_);
    return true;
  }

  bool RemoveSeat(std::int64_t seat) override {
    // Takes the write lock at once, so any wait for another writer comes before the first delete.
    // From here on a failure must go through Rollback, or the transaction stays open and the next
    // BEGIN fails.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    Statement day(db_, "DELETE FROM days WHERE seat = ?");
    Statement s(db_, "DELETE FROM seats WHERE id = ?");
    if (!day.Ready() || !s.Ready()) return Rollback();
    day.Bind(1, seat);
    s.Bind(1, seat);
    if (!Done(day) || !Done(s)) return Rollback();
    // A COMMIT that fails, for instance on a busy database, can leave the transaction open, so it
    // is rolled back too.
    return Exec("COMMIT") || Rollback();
  }

  std::optional<std::vector<SeatRecord>> Seats(std::int64_t round) override {
    Statement s(db_, "SELECT id, round, name, token_hash FROM seats WHERE round = ? ORDER BY id");
    if (!s.Ready()) return Fail<std::vector<SeatRecord>>();
    s.Bind(1, round);
    std::vector<SeatRecord> seats;
    int step = SQLITE_ROW;
    // The loop ends at any result other than a row. Only SQLITE_DONE means that the list is whole;
    // after anything else the seats read so far are dropped. A round without seats gives an empty
    // list, not nullopt.
    while ((step = sqlite3_step(s.get())) == SQLITE_ROW) {
      seats.push_back({s.Integer(0), s.Integer(1), s.Text(2), s.Text(3)});
    }
    if (step != SQLITE_DONE) return Fail<std::vector<SeatRecord>>();
    return seats;
  }

  bool SaveDay(const DayRecord& day) override {
    // The seat is the primary key, so a second hand-in replaces the first row.
    Statement s(db_, "INSERT OR REPLACE INTO days (seat, image, handed_in) VALUES (?, ?, ?)");
    if (!s.Ready()) return Failed();
    s.Bind(1, day.seat);
    s.BindBlob(2, day.image);
    s.Bind(3, day.handedInMs);
    return Done(s);
  }

  std::optional<std::vector<DayRecord>> Days(std::int64_t round) override {
    // A day does not name its round, so the join finds it through the seat; a day without a seat
    // row is left out.
    Statement s(db_,
                "SELECT days.seat, days.image, days.handed_in FROM days JOIN seats ON "
                "seats.id = days.seat WHERE seats.round = ? ORDER BY days.seat");
    if (!s.Ready()) return Fail<std::vector<DayRecord>>();
    s.Bind(1, round);
    std::vector<DayRecord> days;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(s.get())) == SQLITE_ROW) {
      days.push_back({s.Integer(0), s.Blob(1), s.Integer(2)});
    }
    if (step != SQLITE_DONE) return Fail<std::vector<DayRecord>>();
    return days;
  }

  const std::string& Error() const override { return error_; }

 private:
  bool Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // SQLite allocates the message, which must be freed after the copy; it can be null when memory
    // ran out.
    error_ = std::string("Fehler der Ablage: ") + (message != nullptr ? message : "?");
    sqlite3_free(message);
    return false;
  }
  bool Failed() {
    error_ = std::string("Fehler der Ablage: ") + sqlite3_errmsg(db_);
    return false;
  }
  // Lets a reading method record the error and return in one statement; T must be named, as
  // nothing lets the compiler deduce it.
  template <typename T>
  std::optional<T> Fail() {
    Failed();
    return std::nullopt;
  }
  // For statements that return no rows. Failed() runs while the statement still exists, before
  // finalising it can touch the connection's error.
  bool Done(Statement& s) { return sqlite3_step(s.get()) == SQLITE_DONE || Failed(); }
  bool Rollback() {
    // Reads the message first, since a ROLLBACK that succeeds would replace it.
    Failed();
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }

  sqlite3* db_;
  std::string error_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& folder, std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  // The code is tested rather than the return value, which is false for a folder that already
  // exists.
  if (code) {
    error = "Der Ordner der Ablage lässt sich nicht anlegen: " + folder.string() + " (" +
            code.message() + ")";
    return nullptr;
  }
  const std::string file = (folder / "classroom.sqlite").string();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    error = "Die Ablage lässt sich nicht öffnen: " + file + " (" +
            (db != nullptr ? sqlite3_errmsg(db) : "kein Speicher") + ")";
    // A failed open usually still yields a connection, which must be closed, but only after its
    // message was read. Closing null does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  // Waits up to 5 seconds for another connection's lock before a call fails as busy; set before
  // Prepare, which may already need the lock.
  sqlite3_busy_timeout(db, 5000);
  // From here the store owns db, so the failure path below closes it by destroying the store.
  auto store = std::make_unique<SqliteStore>(db);
  if (!store->Prepare()) {
    error = store->Error() + " (" + file + ")";
    return nullptr;
  }
  return store;
}

}  // namespace classroom
