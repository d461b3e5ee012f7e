// The server's answers to requests, apart from the network: the pupils' join and hand-ins, the
// teacher's class view and actions, the downloads and the pages.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "classroom/class_room.h"
#include "classroom/pages.h"
#include "classroom/rate_limit.h"

namespace classroom {

struct HttpRequest {
  std::string method;
  std::string target;  // path and query, as sent
  std::string authorization;
  std::string body;
  std::string peer;  // the client's address
};

struct HttpResponse {
  int status = 200;
  std::string type;  // Content-Type
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

struct ApiLimits {
  int joinsPerMinute = 60;
  int requestsPerMinute = 60000;
  int teacherFailuresPerMinute = 10;
};

enum class StreamRequest { kNone, kStream, kRefused };

class Api {
 public:
  using Respond = std::function<void(HttpResponse)>;
  // Runs a job away from the event loop / hands a result back to it.
  using Runner = std::function<void(std::function<void()>)>;

  Api(ClassRoom& room, const Pages& pages, ApiLimits limits, std::function<std::int64_t()> nowMs);
  void SetRunners(Runner inPool, Runner onLoop);

  // Answers through respond, at once or, for a report made in the pool, later on the loop.
  void Handle(const HttpRequest& request, const Respond& respond);

  // Whether the request asks for the class's live stream with the teacher's secret; a refused
  // one is answered through respond.
  StreamRequest OpensStream(const HttpRequest& request, const Respond& respond);

  // One event of the live stream: the class view.
  std::string StreamEvent() const;

 private:
  void HandleTeacher(const HttpRequest& request, std::string_view path, const Respond& respond);
  bool TeacherAllowed(const HttpRequest& request, const Respond& respond);
  void MakeReport(bool pdf, const Respond& respond);
  HttpResponse Page(const HttpRequest& request, std::string_view path) const;

  ClassRoom& room_;
  const Pages& pages_;
  std::function<std::int64_t()> now_;
  RateLimit requests_;
  RateLimit joins_;
  RateLimit teacherFailures_;
  Runner inPool_;
  Runner onLoop_;
};

// "Bearer T" → T; empty otherwise.
std::string BearerToken(std::string_view authorization);

// The day files' names in the ZIP and the reports: up to 7 letters and digits of the name,
// numbered where names repeat, "PLATZ" for a name without any.
std::vector<std::string> DayFileNames(const std::vector<std::string>& names);

}  // namespace classroom
