// What the classroom keeps: its rounds, the seats of each and every seat's last day. Behind
// this interface so that a district's server could keep it in another database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace classroom {

struct RoundRecord {
  std::int64_t id = 0;
  std::uint64_t seed = 0;
  bool open = true;  // hand-ins are taken
};

struct SeatRecord {
  std::int64_t id = 0;
  std::int64_t round = 0;
  std::string name;
  std::string tokenHash;  // TokenHash of the seat's token
};

struct DayRecord {
  std::int64_t seat = 0;
  std::vector<std::uint8_t> image;  // as handed in
  std::int64_t handedInMs = 0;      // milliseconds since 1970
};

// Every call returns false or nullopt on a failure of the store, whose German text is then in
// Error(). A write that returned true is durable.
class Store {
 public:
  virtual ~Store() = default;

  virtual std::optional<std::string> Setting(std::string_view key) = 0;
  virtual bool SetSetting(std::string_view key, std::string_view value) = 0;

  // The round with the highest id; a store without rounds gives nullopt and no error.
  virtual std::optional<RoundRecord> CurrentRound() = 0;
  virtual bool AddRound(RoundRecord& round) = 0;  // sets round.id
  virtual bool SetRoundOpen(std::int64_t round, bool open) = 0;

  virtual bool AddSeat(SeatRecord& seat) = 0;  // sets seat.id
  // The seat and its day are gone.
  virtual bool RemoveSeat(std::int64_t seat) = 0;
  virtual std::optional<std::vector<SeatRecord>> Seats(std::int64_t round) = 0;

  // Replaces the seat's day.
  virtual bool SaveDay(const DayRecord& day) = 0;
  virtual std::optional<std::vector<DayRecord>> Days(std::int64_t round) = 0;

  virtual const std::string& Error() const = 0;
};

}  // namespace classroom
