/*
 * Answers the HTTP requests of the classroom server: pupils join and exchange their day, the
 * teacher watches and steers the round, and other paths fetch pages. Handle checks the request
 * limit, picks the route by path and passes the work to the ClassRoom, whose Answer becomes the
 * response. Teacher routes all pass TeacherAllowed first. Each request given to Handle gets one
 * answer through respond, at once or, for a report, when its job is done. The event stream has no
 * route in Handle, so the server must ask OpensStream first.
 */
#include "classroom/api.h"

#include <cctype>
#include <set>

#include "classroom/zip_file.h"
#include "common/parse_number.h"
#include "evaluation/class_evaluation.h"
#include "evaluation/csv_report.h"
#include "evaluation/pdf_report.h"

namespace classroom {
namespace {

using nlohmann::json;

constexpr const char* kJson = "application/json; charset=utf-8";

HttpResponse JsonResponse(const Answer& answer) {
  HttpResponse response;
  response.status = answer.status;
  response.type = kJson;
  // An answer without a body becomes an empty object, since dumping it would send the word null.
  response.body = answer.body.is_null() ? "{}" : answer.body.dump();
  return response;
}

HttpResponse Refused(int status, std::string message) {
  return JsonResponse(Refusal(status, std::move(message)));
}

// "/api/seats/12/day" → 12 for the prefix "/api/seats/" and the suffix "/day".
std::optional<std::int64_t> SeatIn(std::string_view path, std::string_view prefix,
                                   std::string_view suffix) {
  // The length test keeps prefix and suffix from overlapping and leaves at least one character for
  // the number.
  if (!path.starts_with(prefix) || !path.ends_with(suffix) ||
      path.size() <= prefix.size() + suffix.size()) {
    return std::nullopt;
  }
  const auto id = platform::ParseNumber<std::int64_t>(
      path.substr(prefix.size(), path.size() - prefix.size() - suffix.size()));
  // Seat numbers start at 1. A path with 0 or with letters counts as no seat path at all, and
  // Handle ends in a 404 for it.
  if (!id || *id < 1) return std::nullopt;
  return id;
}

std::string_view PathOf(std::string_view target) {
  // Without a question mark find gives npos, and substr then returns the whole target.
  return target.substr(0, target.find('?'));
}

// Returns the first value of the key as it stands, without percent decoding: "/?a=1&seed=42" gives
// "42" for "seed". A missing key and an empty value both give an empty string.
std::string QueryValue(std::string_view target, std::string_view key) {
  const auto question = target.find('?');
  if (question == std::string_view::npos) return {};
  std::string_view query = target.substr(question + 1);
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    // The equals sign must follow the key directly, so "seeds=3" does not pass for "seed".
    if (pair.starts_with(key) && pair.size() > key.size() && pair[key.size()] == '=') {
      return std::string(pair.substr(key.size() + 1));
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return {};
}

HttpResponse Download(std::string type, std::string body, const std::string& file) {
  HttpResponse response{200, std::move(type), std::move(body), {}};
  // The name is put between quotes unescaped, so it must contain no quote itself; the names passed
  // here are "runde", the round's number and an extension.
  response.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + file + "\"");
  return response;
}

// Fills seats in step with the returned names, so index i means the same seat in both. Seats
// without a day are left out, which is why callers may dereference the day. The pointers are for
// use within the calling function only.
std::vector<std::string> NamesOf(const ClassRoom& room, std::vector<const Seat*>& seats) {
  std::vector<std::string> names;
  for (const auto& [id, seat] : room.Seats()) {
    if (!seat.day) continue;
    seats.push_back(&seat);
    names.push_back(seat.record.name);
  }
  return DayFileNames(names);
}

}  // namespace

// Yields an empty string when the header is missing or has another scheme; "Bearer" must be spelt
// exactly so. Blanks around the token are dropped.
std::string BearerToken(std::string_view authorization) {
  constexpr std::string_view kBearer = "Bearer ";
  if (!authorization.starts_with(kBearer)) return {};
  std::string_view token = authorization.substr(kBearer.size());
  while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
  while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
  return std::string(token);
}

// Builds one distinct file name per pupil, in the order given, from at most seven capital letters
// and digits. Bytes beyond ASCII are skipped, so "Jörg" gives "JRG.KV2".
std::vector<std::string> DayFileNames(const std::vector<std::string>& names) {
  std::vector<std::string> files;
  std::set<std::string> taken;
  for (const std::string& name : names) {
    std::string base;
    for (const char c : name) {
      if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80 &&
          base.size() < 7) {
        base.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
      }
    }
    // Names without a usable character share this base and are told apart by number: PLATZ,
    // PLATZ2, PLATZ3.
    if (base.empty()) base = "PLATZ";
    std::string file = base;
    for (int n = 2; taken.count(file) != 0; ++n) {
      const std::string number = std::to_string(n);
      // The number replaces the end of a long name to stay within seven characters: a second
      // MAXIMIL becomes MAXIMI2, the tenth MAXIM10. Each candidate is tested again, as another
      // pupil's own name may already have taken it.
      file = base.substr(0, 7 - std::min<std::size_t>(number.size(), 7)) + number;
    }
    taken.insert(file);
    files.push_back(file + ".KV2");
  }
  return files;
}

// Until SetRunners is called both runners carry out a job on the spot, so a report is then
// answered before Handle returns.
Api::Api(ClassRoom& room, const Pages& pages, ApiLimits limits, std::function<std::int64_t()> nowMs)
    : room_(room),
      pages_(pages),
      now_(std::move(nowMs)),
      requests_(limits.requestsPerMinute / 6.0, limits.requestsPerMinute),
      joins_(limits.joinsPerMinute, limits.joinsPerMinute),
      teacherFailures_(limits.teacherFailuresPerMinute, limits.teacherFailuresPerMinute),
      inPool_([](std::function<void()> job) { job(); }),
      onLoop_([](std::function<void()> job) { job(); }) {}

// To be called before requests arrive, because a report job takes its copy of onLoop_ when it is
// started.
void Api::SetRunners(Runner inPool, Runner onLoop) {
  inPool_ = std::move(inPool);
  onLoop_ = std::move(onLoop);
}

void Api::Handle(const HttpRequest& request, const Respond& respond) {
  // This limit comes before all routing, so refused and unknown requests use it up too.
  if (!requests_.Allow(request.peer, now_())) {
    respond(Refused(429, "Zu viele Anfragen: bitte einen Augenblick warten"));
    return;
  }
  const std::string_view path = PathOf(request.target);
  const std::string& method = request.method;
  if (path == "/api/join") {
    if (method != "POST") return respond(Refused(405, "Anmelden mit POST"));
    // Joining has a second, separate limit. It is asked after the method test, so a wrong method
    // does not use it up.
    if (!joins_.Allow(request.peer, now_())) {
      return respond(Refused(429, "Zu viele Anmeldungen von diesem Gerät: bitte kurz warten"));
    }
    return respond(JsonResponse(room_.Join(request.body)));
  }
  if (const auto seat = SeatIn(path, "/api/seats/", "/day")) {
    const std::string token = BearerToken(request.authorization);
    if (method == "PUT") {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(request.body.data());
      // The room gets a view of the request body, not a copy, so the body has to live until PutDay
      // returns.
      return respond(JsonResponse(room_.PutDay(*seat, token, {bytes, request.body.size()})));
    }
    if (method == "GET" || method == "HEAD") {
      std::vector<std::uint8_t> image;
      const Answer answer = room_.GetDay(*seat, token, image);
      if (answer.status != 200) return respond(JsonResponse(answer));
      return respond(
          {200, "application/octet-stream", std::string(image.begin(), image.end()), {}});
    }
    return respond(Refused(405, "Ein Tag wird mit PUT abgegeben und mit GET geholt"));
  }
  // The slash in the prefix matters: "/api/classes" is no teacher route and ends in the 404 below.
  if (path == "/api/class" || path.starts_with("/api/class/")) {
    return HandleTeacher(request, path, respond);
  }
  if (path.starts_with("/api/")) return respond(Refused(404, "Diese Anfrage gibt es nicht"));
  if (method != "GET" && method != "HEAD") {
    return respond(Refused(405, "Seiten werden mit GET geholt"));
  }
  respond(Page(request, path));
}

HttpResponse Api::Page(const HttpRequest& request, std::string_view path) const {
  // The pupils' page plays the round's day: its address carries the round's seed.
  if (path == "/" && QueryValue(request.target, "seed") != std::to_string(room_.Round().seed)) {
    // A missing or outdated seed leads here: in a round with seed 42, "/" is sent to "/?seed=42".
    // The redirect is a temporary one because the address is tied to the current round. Other
    // query values are dropped.
    HttpResponse moved{302, "text/plain; charset=utf-8", "", {}};
    moved.headers.emplace_back("Location", "/?seed=" + std::to_string(room_.Round().seed));
    return moved;
  }
  const PageFile* file = pages_.Find(path);
  if (file == nullptr) {
    return {404, "text/plain; charset=utf-8", "Diese Seite gibt es nicht.\n", {}};
  }
  HttpResponse response{200, file->type, file->body, {}};
  if (file->type.starts_with("text/html")) {
    // Only HTML pages carry a content policy, and the teacher's page has a different one from the
    // pupils' pages.
    response.headers.emplace_back("Content-Security-Policy",
                                  file->teacher ? pages_.TeacherPolicy() : pages_.PupilPolicy());
  }
  return response;
}

// When this returns false it has already answered, so the caller must return without responding
// again.
bool Api::TeacherAllowed(const HttpRequest& request, const Respond& respond) {
  const std::string secret = BearerToken(request.authorization);
  // The secret is tested before the failure limit, so a correct one gets through even after many
  // wrong attempts from the same peer and is not counted as a failure.
  if (room_.TeacherAllowed(secret)) return true;
  if (!teacherFailures_.Allow(request.peer, now_())) {
    respond(Refused(429, "Zu viele falsche Geheimnisse: bitte eine Minute warten"));
  } else {
    respond(Refused(401, "Das Geheimnis der Lehrkraft fehlt oder ist falsch"));
  }
  return false;
}

// With kNone nothing was answered or counted, and the request can go on to Handle. With kRefused
// the answer has been given; with kStream it is still the caller's to begin.
StreamRequest Api::OpensStream(const HttpRequest& request, const Respond& respond) {
  if (PathOf(request.target) != "/api/class/stream" || request.method != "GET") {
    return StreamRequest::kNone;
  }
  if (!requests_.Allow(request.peer, now_())) {
    respond(Refused(429, "Zu viele Anfragen: bitte einen Augenblick warten"));
    return StreamRequest::kRefused;
  }
  return TeacherAllowed(request, respond) ? StreamRequest::kStream : StreamRequest::kRefused;
}

std::string Api::StreamEvent() const {
  // Server-sent events end with a blank line. The JSON must stay on one line, which dump without
  // indentation ensures, as a line break would cut the data field short.
  return "data: " + room_.ClassView().dump() + "\n\n";
}

void Api::HandleTeacher(const HttpRequest& request, std::string_view path, const Respond& respond) {
  if (!TeacherAllowed(request, respond)) return;
  const std::string& method = request.method;
  if (path == "/api/class" && method == "GET")
    return respond(JsonResponse({200, room_.ClassView()}));
  if (const auto seat = SeatIn(path, "/api/class/seats/", "")) {
    if (method == "GET") return respond(JsonResponse(room_.SeatDetail(*seat)));
    if (method == "DELETE") return respond(JsonResponse(room_.RemoveSeat(*seat)));
    return respond(Refused(405, "Ein Platz wird mit GET gezeigt und mit DELETE entfernt"));
  }
  if (method == "POST" && path == "/api/class/round") {
    // Stays empty for an empty body or an object without "seed"; the room is then given no seed.
    std::optional<std::uint64_t> seed;
    if (!request.body.empty()) {
      // With exceptions switched off, malformed JSON comes back as a discarded value and is
      // answered with a 400.
      const json body = json::parse(request.body, nullptr, false);
      if (body.is_discarded() || !body.is_object()) {
        return respond(Refused(400, "Eine neue Runde braucht {} oder {\"seed\": N}"));
      }
      if (body.contains("seed")) {
        // The type is tested before the value is read. Negative numbers, fractions, strings and
        // null are refused, as is 0.
        if (!body["seed"].is_number_unsigned() || body["seed"].get<std::uint64_t>() == 0) {
          return respond(Refused(400, "Die Zufallszahl ist eine ganze Zahl ab 1"));
        }
        seed = body["seed"].get<std::uint64_t>();
      }
    }
    return respond(JsonResponse(room_.NewRound(seed)));
  }
  if (method == "POST" && (path == "/api/class/close" || path == "/api/class/open")) {
    // One call serves both paths: the comparison is true for open and false for close.
    return respond(JsonResponse(room_.SetOpen(path == "/api/class/open")));
  }
  if (method == "GET" && path == "/api/class/days.zip") {
    std::vector<const Seat*> seats;
    const std::vector<std::string> names = NamesOf(room_, seats);
    std::vector<ZipEntry> entries;
    for (std::size_t i = 0; i < seats.size(); ++i) entries.push_back({names[i], seats[i]->image});
    const std::vector<std::uint8_t> zip = ZipFile(entries);
    return respond(Download("application/zip", std::string(zip.begin(), zip.end()),
                            "runde" + std::to_string(room_.Round().id) + ".zip"));
  }
  if (method == "GET" && (path == "/api/class/report.csv" || path == "/api/class/report.pdf")) {
    return MakeReport(path.ends_with(".pdf"), respond);
  }
  respond(Refused(404, "Diese Anfrage gibt es nicht"));
}

// Gathers its data from the room first and leaves the evaluation to a job in inPool_. The job
// works on copies and does not touch the room, so pupils can go on handing in days meanwhile.
void Api::MakeReport(bool pdf, const Respond& respond) {
  if (pdf && !evaluation::PdfReportAvailable()) {
    return respond(Refused(501, "Dieser Server ist ohne PDF-Bericht gebaut (cairo fehlt)"));
  }
  std::vector<const Seat*> seats;
  const std::vector<std::string> names = NamesOf(room_, seats);
  std::vector<evaluation::DayFile> files;
  std::vector<std::pair<evaluation::DayConditions, evaluation::BestPlan>> known;
  for (std::size_t i = 0; i < seats.size(); ++i) {
    files.push_back({names[i], names[i], "", *seats[i]->day});
    // Plans already found travel with their conditions, so the job can recognise them without
    // asking the seat.
    if (seats[i]->best) known.emplace_back(seats[i]->conditions, *seats[i]->best);
  }
  // The name is fixed before the job starts, so a round begun in the meantime does not change it.
  const std::string file = "runde" + std::to_string(room_.Round().id) + (pdf ? ".pdf" : ".csv");
  // The plans known already are taken as they are; the evaluation finds the others.
  inPool_([files = std::move(files), known = std::move(known), pdf, file, respond,
           onLoop = onLoop_]() mutable {
    evaluation::PlanSearch search;
    // Capturing by reference is enough, since known belongs to the job and outlives the evaluation
    // that calls this.
    search.best = [&known](const evaluation::DayConditions& conditions) {
      for (const auto& [c, plan] : known) {
        // A known plan is used only if all four conditions agree; one hour of different demand
        // already leads to a new search.
        if (c.demand == conditions.demand && c.riverOutput == conditions.riverOutput &&
            c.breakdownPass == conditions.breakdownPass && c.lastHour == conditions.lastHour) {
          return plan;
        }
      }
      return evaluation::FindBestPlan(conditions);
    };
    const evaluation::ClassEvaluation result =
        evaluation::EvaluateClass(std::move(files), {}, 1, search);
    HttpResponse response;
    if (pdf) {
      const std::vector<std::uint8_t> bytes = evaluation::PdfReport(result);
      // No bytes mean that the PDF could not be made, which is reported as a 500 instead of an
      // empty download.
      response = bytes.empty()
                     ? Refused(500, "Der PDF-Bericht ließ sich nicht erstellen")
                     : Download("application/pdf", std::string(bytes.begin(), bytes.end()), file);
    } else {
      response = Download("text/csv; charset=utf-8",
                          evaluation::CsvReport(result, evaluation::CsvFormat::kGerman), file);
    }
    // The finished response goes back through onLoop, so respond is called there and not from the
    // pool job itself.
    onLoop([respond, response = std::move(response)]() { respond(response); });
  });
}

}  // namespace classroom
