// The class of the current round: who joined, every seat's last day with its figures and, once
// found, the best plan for it. It answers the pupils' and the teacher's requests and keeps
// every change in the store before it answers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/store.h"
#include "core/day_state.h"
#include "evaluation/best_plan.h"
#include "evaluation/day_review.h"

namespace classroom {

inline constexpr std::size_t kNameCharacters = 32;
// A seat that has not been heard of for this long is shown as offline.
inline constexpr std::int64_t kOfflineMs = 150000;

struct Seat {
  SeatRecord record;
  std::optional<core::DayState> day;  // the last stored day, checked when it was read
  std::vector<std::uint8_t> image;    // its record as handed in
  evaluation::DayReview review;
  // What the day fixed for its best plan, as the evaluation judges it.
  evaluation::DayConditions conditions;
  std::int64_t handedInMs = 0;
  std::int64_t lastSeenMs = 0;
  std::optional<evaluation::BestPlan> best;
};

// A status and its JSON body; a refusal's body is {"error": German text}.
struct Answer {
  int status = 200;
  nlohmann::json body;
};

// The conditions of complete days whose best plan is to be found.
struct PlanJob {
  evaluation::DayConditions conditions;
};

class ClassRoom {
 public:
  using Clock = std::function<std::int64_t()>;  // milliseconds since 1970
  ClassRoom(Store& store, Clock now);

  // Reads the newest round and its seats, every stored day checked again; a store without a
  // round starts one with the seed.
  bool Load(std::uint64_t seedOfFirstRound, std::string& error);
  void SetTeacherSecretHash(std::string hash) { teacherSecretHash_ = std::move(hash); }

  // --- pupils -------------------------------------------------------------------------------
  Answer Join(std::string_view body);
  Answer PutDay(std::int64_t seat, std::string_view token, std::span<const std::uint8_t> body);
  // The stored record in image, or an answer that refuses.
  Answer GetDay(std::int64_t seat, std::string_view token, std::vector<std::uint8_t>& image);

  // --- the teacher --------------------------------------------------------------------------
  bool TeacherAllowed(std::string_view secret);
  nlohmann::json ClassView() const;
  Answer SeatDetail(std::int64_t seat) const;
  // A new round with the seed, or a drawn one; its class is empty.
  Answer NewRound(std::optional<std::uint64_t> seed);
  Answer SetOpen(bool open);
  Answer RemoveSeat(std::int64_t seat);

  // --- best plans ---------------------------------------------------------------------------
  // Called once for the conditions of complete days whose plan is neither known nor looked
  // for yet. A plan found for them goes to every complete day of the same conditions; the
  // final one ends the search for them (the search's plan comes first, the proven one later).
  std::function<void(PlanJob)> onPlanNeeded;
  void TakeBestPlan(const PlanJob& job, evaluation::BestPlan plan, bool final);

  const RoundRecord& Round() const { return round_; }
  const std::map<std::int64_t, Seat>& Seats() const { return seats_; }
  // Grows with every change that the class view shows.
  std::uint64_t Changes() const { return changes_; }

 private:
  enum class TokenMatch { kNone, kThisSeat, kOtherSeat };
  TokenMatch MatchToken(std::int64_t seat, std::string_view token) const;
  Answer SeatRefusal(TokenMatch match) const;
  void TakeDay(Seat& seat, const core::DayState& day);
  bool StartRound(std::uint64_t seed, std::string& error);
  // Whether the final plan for these conditions is still being looked for.
  bool Searching(const evaluation::DayConditions& conditions) const;

  Store& store_;
  Clock now_;
  RoundRecord round_;
  std::map<std::int64_t, Seat> seats_;
  std::map<std::string, std::int64_t> seatOfTokenHash_;
  std::string teacherSecretHash_;
  std::vector<std::string> verifiedSecrets_;         // TokenHash of secrets that matched
  std::vector<evaluation::DayConditions> searched_;  // whose final plan has not come yet
  std::uint64_t changes_ = 0;
};

// Up to 32 characters of valid UTF-8 without control characters, blanks at both ends removed;
// nullopt with a German reason otherwise.
std::optional<std::string> CheckedName(std::string_view name, std::string& reason);

// A seed for a new round: 1 to 999999, so that it is easily typed.
std::uint64_t DrawSeed();

// The refusal {"error": message}.
Answer Refusal(int status, std::string message);

}  // namespace classroom
