/*
 * Keeps the class in memory in step with the store: a change goes to the store first and enters
 * the maps only when the store took it. A pupil's request passes MatchToken; a day handed in then
 * passes CheckHandIn and ends in TakeDay, which judges it and either shares a best plan already
 * known or asks for one through onPlanNeeded. Plans come back later through TakeBestPlan, matched
 * by the day's conditions and not by the seat, so seats may leave or change their day meanwhile.
 * Nothing here locks, so all calls must come from one thread.
 */
#include "classroom/class_room.h"

#include <algorithm>
#include <cstdlib>

#include "classroom/hand_in.h"
#include "classroom/secrets.h"
#include "common/utf8.h"
#include "evaluation/class_evaluation.h"
#include "evaluation/debrief.h"

namespace classroom {
namespace {

using nlohmann::json;

// Control characters, and the marks that turn the direction of the text around it.
bool IsControl(char32_t point) {
  // Judges decoded code points, not bytes: "ß" is the bytes C3 9F in UTF-8, and its second byte
  // alone would fall into the refused range 7F to 9F.
  return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0x2028 || point == 0x2029 ||
         (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069);
}

// Takes off the blank U+0020 only; a tab at either end stays and makes CheckedName refuse the
// name. The result points into the caller's text and lives no longer than that.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The order matters: a finished pupil who has closed the browser stays "fertig" and does not turn
// "offline". A silence of exactly kOfflineMs still counts as "spielt".
const char* PlayState(const Seat& seat, std::int64_t now) {
  if (seat.review.complete) return "fertig";
  if (now - seat.lastSeenMs > kOfflineMs) return "offline";
  return "spielt";
}

// lastHour is included, so 2 gives three entries per series, and a negative one leaves the series
// empty. They start as json::array() because a default json would be sent as null instead of [].
// Plants count from 1 in the day but from 0 in the JSON: output[k][0] there is plant 1.
json HoursOf(const core::DayState& day, int lastHour) {
  json demand = json::array();
  json total = json::array();
  json plants = json::array();
  for (int k = 0; k <= lastHour; ++k) {
    demand.push_back(day.demand[k]);
    total.push_back(day.totalOutput[k]);
    json row = json::array();
    for (int p = 1; p <= core::kPlants; ++p) row.push_back(day.output[k][p]);
    plants.push_back(row);
  }
  json codes = json::array();
  for (int p = 1; p <= core::kPlants; ++p) codes.push_back(std::string(day.plantCode[p].View()));
  return {{"demand", demand}, {"totalOutput", total}, {"output", plants}, {"plants", codes}};
}

json FiguresOf(const evaluation::DayFigures& figures) {
  return {{"cost", figures.cost},
          {"surplus", figures.surplus},
          {"shortfall", figures.shortfall},
          {"score", figures.Score()}};
}

// Decides whether a plan found for one day may be shown for another; all four parts must be equal.
bool SameConditions(const evaluation::DayConditions& a, const evaluation::DayConditions& b) {
  return a.demand == b.demand && a.riverOutput == b.riverOutput &&
         a.breakdownPass == b.breakdownPass && a.lastHour == b.lastHour;
}

}  // namespace

Answer Refusal(int status, std::string message) {
  return {status, {{"error", message}}};
}

// Counts code points, so 32 times "ü" passes although it is 64 bytes. The whole text is read
// before the length is judged: a long name with a broken character is reported as invalid, not as
// too long. reason is written only on refusal.
std::optional<std::string> CheckedName(std::string_view name, std::string& reason) {
  const std::string_view text = Trimmed(name);
  std::size_t characters = 0;
  for (std::string_view rest = text; !rest.empty();) {
    const platform::Utf8Char c = platform::DecodeUtf8(rest);
    rest.remove_prefix(c.length);
    if (!c.valid) {
      reason = "Der Name ist kein gültiger Text";
      return std::nullopt;
    }
    if (IsControl(c.codePoint)) {
      reason = "Der Name darf keine Steuerzeichen enthalten";
      return std::nullopt;
    }
    ++characters;
  }
  if (characters == 0) {
    reason = "Bitte einen Namen eingeben";
    return std::nullopt;
  }
  if (characters > kNameCharacters) {
    reason = "Der Name darf höchstens 32 Zeichen lang sein";
    return std::nullopt;
  }
  return std::string(text);
}

std::uint64_t DrawSeed() {
  const std::string hex = RandomHex(8);
  // Without random numbers the seed becomes 1 % 999999 + 1 = 2, so a round can still start.
  // Otherwise the remainder 0 to 999998 is moved up by one: 999998 gives 999999, and 999999 gives
  // 1.
  const std::uint64_t drawn = hex.empty() ? 1 : std::strtoull(hex.c_str(), nullptr, 16);
  return drawn % 999999 + 1;
}

// The store is held by reference and must outlive the class.
ClassRoom::ClassRoom(Store& store, Clock now) : store_(store), now_(std::move(now)) {}

bool ClassRoom::StartRound(std::uint64_t seed, std::string& error) {
  RoundRecord round{0, seed, true};
  // Until the store has the new round, nothing of the old one is touched; on failure the class
  // goes on as before.
  if (!store_.AddRound(round)) {
    error = store_.Error();
    return false;
  }
  round_ = round;
  seats_.clear();
  // With the hashes gone, tokens of the former round match no seat any more and their holders get
  // 401 until they join again.
  seatOfTokenHash_.clear();
  searched_.clear();
  ++changes_;
  return true;
}

bool ClassRoom::Load(std::uint64_t seedOfFirstRound, std::string& error) {
  const auto round = store_.CurrentRound();
  if (!round) {
    // No round and no error means a new store; no round with an error means that reading failed,
    // and then no round may be started over the existing data.
    if (!store_.Error().empty()) {
      error = store_.Error();
      return false;
    }
    return StartRound(seedOfFirstRound, error);
  }
  // Set before the days are read, since CheckHandIn below needs the round's seed.
  round_ = *round;
  seats_.clear();
  seatOfTokenHash_.clear();
  searched_.clear();
  const auto seats = store_.Seats(round_.id);
  const auto days = store_.Days(round_.id);
  if (!seats || !days) {
    error = store_.Error();
    return false;
  }
  const std::int64_t now = now_();
  for (const SeatRecord& record : *seats) {
    Seat& seat = seats_[record.id];
    seat.record = record;
    // The last contact is not taken from the store, so after a restart each seat has the full
    // kOfflineMs to report before it shows as offline.
    seat.lastSeenMs = now;
    seatOfTokenHash_[record.tokenHash] = record.id;
  }
  for (const DayRecord& day : *days) {
    auto seat = seats_.find(day.seat);
    if (seat == seats_.end()) continue;
    // A stored record is taken only when it passes the hand-in's checks again.
    const HandInCheck check = CheckHandIn(day.image, round_.seed);
    // The seat stays joined with its token but has no day, so GetDay answers 404 and the pupil can
    // hand in again.
    if (check.status != 200) continue;
    seat->second.image = day.image;
    seat->second.handedInMs = day.handedInMs;
    TakeDay(seat->second, check.day);
  }
  ++changes_;
  return true;
}

// Shared by Load and PutDay. It may call onPlanNeeded, which therefore has to be set before Load
// if stored days are to get their plans.
void ClassRoom::TakeDay(Seat& seat, const core::DayState& day) {
  seat.day = day;
  seat.review = evaluation::ReviewDay(day);
  seat.conditions = evaluation::JudgedConditionsOf(day, seat.review);
  // The old plan belongs to the old conditions. It also has to go before the loop below, which
  // visits this seat too and would otherwise find its outdated plan.
  seat.best.reset();
  ++changes_;
  if (!seat.review.complete) return;
  // Days of the same conditions share their best plan.
  const evaluation::DayConditions& conditions = seat.conditions;
  for (const auto& [id, other] : seats_) {
    if (other.best && other.day && other.review.complete &&
        SameConditions(other.conditions, conditions)) {
      seat.best = other.best;
      break;
    }
  }
  // When 20 pupils finish under the same conditions, the first one starts the search and the other
  // 19 end here; TakeBestPlan later serves them all.
  const bool searched = std::any_of(searched_.begin(), searched_.end(),
                                    [&](const auto& c) { return SameConditions(c, conditions); });
  if (seat.best || searched) return;
  // Entered before the call, so that a final plan finds its entry to remove even if it were handed
  // back at once.
  searched_.push_back(conditions);
  if (onPlanNeeded) onPlanNeeded({conditions});
}

// Finds the token's owner by hash, then compares with the hash of the seat asked for. A known
// token with a seat number that does not exist counts as kOtherSeat.
ClassRoom::TokenMatch ClassRoom::MatchToken(std::int64_t seat, std::string_view token) const {
  if (token.empty()) return TokenMatch::kNone;
  const auto found = seatOfTokenHash_.find(TokenHash(token));
  if (found == seatOfTokenHash_.end()) return TokenMatch::kNone;
  const auto own = seats_.find(seat);
  if (own == seats_.end() || !SameText(own->second.record.tokenHash, TokenHash(token))) {
    return TokenMatch::kOtherSeat;
  }
  return TokenMatch::kThisSeat;
}

// To be called only for a match other than kThisSeat. 401 tells the pupil to join again, as after
// RemoveSeat; 403 means that the token is good, but for another seat.
Answer ClassRoom::SeatRefusal(TokenMatch match) const {
  if (match == TokenMatch::kOtherSeat) {
    return Refusal(403, "Dieser Schlüssel gehört zu einem anderen Platz");
  }
  return Refusal(401, "Kein gültiger Schlüssel für diesen Platz: bitte neu anmelden");
}

Answer ClassRoom::Join(std::string_view body) {
  const json request = json::parse(body, nullptr, false);
  // The third argument of parse turns exceptions off, so broken JSON arrives as a discarded value.
  // contains must come before the access, because [] on a const object needs an existing key.
  if (request.is_discarded() || !request.is_object() || !request.contains("name") ||
      !request["name"].is_string()) {
    return Refusal(400, "Die Anmeldung braucht {\"name\": \"…\"}");
  }
  std::string reason;
  const auto name = CheckedName(request["name"].get<std::string>(), reason);
  if (!name) return Refusal(400, reason);
  const std::string token = RandomHex(16);
  if (token.empty()) return Refusal(500, "Der Server hat keine Zufallszahlen");
  // Only the hash is kept; the token itself leaves once, in this answer, and cannot be shown
  // again. Equal names are allowed, each with its own seat.
  SeatRecord seat{0, round_.id, *name, TokenHash(token)};
  if (!store_.AddSeat(seat)) return Refusal(500, store_.Error());
  Seat& added = seats_[seat.id];
  added.record = seat;
  added.lastSeenMs = now_();
  seatOfTokenHash_[seat.tokenHash] = seat.id;
  ++changes_;
  return {201, {{"seat", seat.id}, {"token", token}, {"seed", round_.seed}, {"round", round_.id}}};
}

Answer ClassRoom::PutDay(std::int64_t seat, std::string_view token,
                         std::span<const std::uint8_t> body) {
  const TokenMatch match = MatchToken(seat, token);
  if (match != TokenMatch::kThisSeat) return SeatRefusal(match);
  Seat& own = seats_.at(seat);
  // Counts as a sign of life even when the day is refused below.
  own.lastSeenMs = now_();
  if (!round_.open) return Refusal(409, "Die Lehrkraft nimmt gerade keine Tage an");
  const HandInCheck check = CheckHandIn(body, round_.seed);
  if (check.status != 200) return Refusal(check.status, check.message);
  // The day in memory is replaced only after SaveDay succeeded, so a failed write leaves the
  // seat's previous day and figures in place.
  DayRecord record{seat, std::vector<std::uint8_t>(body.begin(), body.end()), now_()};
  if (!store_.SaveDay(record)) return Refusal(500, store_.Error());
  own.image = std::move(record.image);
  own.handedInMs = record.handedInMs;
  TakeDay(own, check.day);
  return {200, {{"hour", own.review.savedHour}, {"score", own.review.figures.Score()}}};
}

Answer ClassRoom::GetDay(std::int64_t seat, std::string_view token,
                         std::vector<std::uint8_t>& image) {
  const TokenMatch match = MatchToken(seat, token);
  if (match != TokenMatch::kThisSeat) return SeatRefusal(match);
  Seat& own = seats_.at(seat);
  own.lastSeenMs = now_();
  if (!own.day) return Refusal(404, "Von diesem Platz ist noch kein Tag abgegeben");
  // What was stored is checked again before it leaves.
  if (CheckHandIn(own.image, round_.seed).status != 200) {
    return Refusal(500, "Der gespeicherte Tag ist beschädigt");
  }
  image = own.image;
  // The record itself goes out through image, which is written only on this path; the body stays
  // null.
  return {200, nullptr};
}

bool ClassRoom::TeacherAllowed(std::string_view secret) {
  // Without a hash set, nobody is let in.
  if (secret.empty() || teacherSecretHash_.empty()) return false;
  const std::string quick = TokenHash(secret);
  for (const std::string& known : verifiedSecrets_) {
    if (SameText(known, quick)) return true;
  }
  if (!SecretMatches(secret, teacherSecretHash_)) return false;
  // Remembered by its TokenHash, so SecretMatches runs once for a secret that matches and again
  // for each attempt with a wrong one.
  verifiedSecrets_.push_back(quick);
  return true;
}

json ClassRoom::ClassView() const {
  const std::int64_t now = now_();
  json seats = json::array();
  for (const auto& [id, seat] : seats_) {
    json entry = {{"seat", id}, {"name", seat.record.name}, {"state", PlayState(seat, now)}};
    if (seat.day) {
      entry["hour"] = seat.review.savedHour;
      entry.update(FiguresOf(seat.review.figures));
    }
    if (seat.best) {
      const double optimum = seat.best->plan.figures.Score();
      // "final" stays false while a better plan may still arrive, and turns true once TakeBestPlan
      // has removed the conditions from searched_. "proven" speaks of the plan itself.
      entry["best"] = {
          {"score", optimum},
          {"bound", seat.best->lowerBound},
          {"proven", seat.best->provenOptimal},
          {"final", !Searching(seat.conditions)},
          {"distance", evaluation::ShownDistancePercent(seat.review.figures.Score(), optimum)},
          {"asGoodAsBest", evaluation::IsAsGoodAsBest(seat.review.figures.Score(), optimum)}};
    }
    seats.push_back(entry);
  }
  return {{"round", round_.id}, {"seed", round_.seed}, {"open", round_.open}, {"seats", seats}};
}

Answer ClassRoom::SeatDetail(std::int64_t seat) const {
  const auto found = seats_.find(seat);
  if (found == seats_.end()) return Refusal(404, "Diesen Platz gibt es nicht");
  const Seat& own = found->second;
  json detail = {{"seat", seat}, {"name", own.record.name}};
  if (own.day) {
    detail["hour"] = own.review.savedHour;
    detail["complete"] = own.review.complete;
    detail["figures"] = FiguresOf(own.review.figures);
    detail["hours"] = HoursOf(*own.day, own.review.judgedHour);
  }
  // A plan implies a day: TakeDay clears best with each new day, and TakeBestPlan gives plans only
  // to seats with a complete one. So own.day may be dereferenced here. The plan's hours end at the
  // pupil's judgedHour, which keeps both series equally long.
  if (own.best) {
    detail["best"] = FiguresOf(own.best->plan.figures);
    detail["best"]["bound"] = own.best->lowerBound;
    detail["best"]["proven"] = own.best->provenOptimal;
    detail["best"]["hours"] = HoursOf(own.best->plan.day, own.review.judgedHour);
    detail["debrief"] =
        evaluation::DebriefSentences(*own.day, own.best->plan.day, own.review.judgedHour);
  }
  return {200, detail};
}

Answer ClassRoom::NewRound(std::optional<std::uint64_t> seed) {
  std::string error;
  if (!StartRound(seed.value_or(DrawSeed()), error)) return Refusal(500, error);
  return {200, ClassView()};
}

Answer ClassRoom::SetOpen(bool open) {
  if (!store_.SetRoundOpen(round_.id, open)) return Refusal(500, store_.Error());
  round_.open = open;
  ++changes_;
  return {200, ClassView()};
}

Answer ClassRoom::RemoveSeat(std::int64_t seat) {
  const auto found = seats_.find(seat);
  if (found == seats_.end()) return Refusal(404, "Diesen Platz gibt es nicht");
  if (!store_.RemoveSeat(seat)) return Refusal(500, store_.Error());
  // The hash is read through found, so this must come before the seat is erased, which invalidates
  // found.
  seatOfTokenHash_.erase(found->second.record.tokenHash);
  seats_.erase(found);
  ++changes_;
  return {200, ClassView()};
}

bool ClassRoom::Searching(const evaluation::DayConditions& conditions) const {
  return std::any_of(searched_.begin(), searched_.end(),
                     [&](const auto& c) { return SameConditions(c, conditions); });
}

// Each matching seat gets its own copy. If none is left, the plan is dropped, but a final one
// still ends the search.
void ClassRoom::TakeBestPlan(const PlanJob& job, evaluation::BestPlan plan, bool final) {
  for (auto& [id, seat] : seats_) {
    if (seat.day && seat.review.complete && SameConditions(seat.conditions, job.conditions)) {
      seat.best = plan;
      ++changes_;
    }
  }
  if (final) {
    // If the entry stayed after all seats with this plan had gone, a later day of the same
    // conditions would wait for a plan that nobody looks for.
    std::erase_if(searched_, [&](const auto& c) { return SameConditions(c, job.conditions); });
  }
}

}  // namespace classroom
