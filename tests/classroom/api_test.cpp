// The protocol as the pages and the teacher use it, on a real store in a temporary folder:
// every status of the hand-in, the teacher's secret, the pages and what a restart finds.
#include "classroom/api.h"

#include <gtest/gtest.h>

#include "classroom/hand_in.h"
#include "classroom/secrets.h"
#include "classroom/sqlite_store.h"
#include "tests/classroom/round_days.h"
#include "tests/temp_dir.h"

namespace {

using classroom::Api;
using classroom::ClassRoom;
using classroom::HttpRequest;
using classroom::HttpResponse;
using classroom_test::Record;
using classroom_test::RoundDayRecords;
using nlohmann::json;

// The round and the records in day_ are both made from this seed, so those records pass as
// hand-ins of the running round. The pages test spells the same number out in its addresses.
constexpr std::uint64_t kSeed = 4711;
// The room gets only the hash of this text, while the tests send the text itself as the bearer.
constexpr const char* kSecret = "geheim-fuer-den-test";

// Runs the protocol without a network: Call hands a request straight to the Api, which works on a
// real room and a real store. The clock and the search for best plans are replaced by now_ and
// jobs_, so a test decides when time passes and when a plan arrives.
class ApiTest : public ::testing::Test {
 protected:
  // Fills the folder of pages with three small files and loads them. The checks here are EXPECT
  // because gtest's ASSERT returns from the function and cannot be used in a constructor; Open is
  // a void method for the same reason.
  ApiTest() {
    web_.WriteFile("index.html",
                   "<html><head><style>body{}</style></head><body>\n<script async "
                   "type=\"text/javascript\" src=\"simulator.js\"></script>\n</body></html>");
    web_.WriteFile("simulator.js", "// simulator");
    web_.WriteFile("simulator.wasm", "wasm");
    std::string note;
    pages_.Load(web_.Path(), note);
    EXPECT_EQ(note, "");
    Open();
  }

  // Starts the server, and when called again in a test restarts it: everything in memory is built
  // anew and only what the store wrote to data_ is found again. The clock and the recorded jobs
  // carry over.
  void Open() {
    // The Api holds on to the room and the room to the store, so each user goes before what it
    // uses. The old store is also gone before the same folder is opened a second time.
    api_.reset();
    room_.reset();
    store_.reset();
    std::string error;
    store_ = classroom::OpenSqliteStore(data_.Path(), error);
    ASSERT_NE(store_, nullptr) << error;
    // The clock reads now_ at each call, so a test moves time on by changing that field.
    room_ = std::make_unique<ClassRoom>(*store_, [this] { return now_; });
    room_->SetTeacherSecretHash(classroom::SecretHash(kSecret));
    // Set before Load, so that a search asked for while loading would be recorded too. Nothing
    // searches here: a test answers a job itself through TakeBestPlan.
    room_->onPlanNeeded = [this](classroom::PlanJob job) { jobs_.push_back(job); };
    ASSERT_TRUE(room_->Load(kSeed, error)) << error;
    api_ = std::make_unique<Api>(*room_, pages_, classroom::ApiLimits{}, [this] { return now_; });
  }

  // Sends one request and returns its answer. The callback writes into a local variable, so this
  // relies on Handle answering before it returns; a status of 0 would mean that no answer came.
  HttpResponse Call(std::string method, std::string target, std::string body = "",
                    std::string authorization = "", std::string peer = "10.0.0.1") {
    HttpResponse answer{0, "", "", {}};
    // The request takes the authorization before the body, the other way round from Call's own
    // parameters.
    api_->Handle({std::move(method), std::move(target), std::move(authorization), std::move(body),
                  std::move(peer)},
                 [&answer](HttpResponse response) { answer = std::move(response); });
    return answer;
  }

  struct Joined {
    std::int64_t seat = 0;
    std::string token;
  };
  // Joins under a name that must be accepted; names that may be refused go through Call instead,
  // where the status can be looked at.
  Joined Join(const std::string& name) {
    const HttpResponse response = Call("POST", "/api/join", json{{"name", name}}.dump());
    EXPECT_EQ(response.status, 201) << response.body;
    const json body = json::parse(response.body);
    return {body["seat"].get<std::int64_t>(), body["token"].get<std::string>()};
  }
  // Hands in a record as the raw bytes of the body, zero bytes included. An empty token stands for
  // the seat's own, so only the cases with a foreign or unknown token pass one.
  HttpResponse Put(const Joined& seat, const Record& record, std::string token = "") {
    return Call("PUT", "/api/seats/" + std::to_string(seat.seat) + "/day",
                std::string(record.begin(), record.end()),
                "Bearer " + (token.empty() ? seat.token : token));
  }
  // The class as the teacher sees it, which is how the tests check what the room kept. Seats come
  // in the order of joining, so index 0 is the first pupil.
  json Class() {
    const HttpResponse response = Call("GET", "/api/class", "", std::string("Bearer ") + kSecret);
    EXPECT_EQ(response.status, 200);
    return json::parse(response.body);
  }

  // Members are destroyed in reverse order of declaration: the Api, the room and the store go
  // before the pages and the temporary folders they work with. Keep that order when adding one.
  kvtest::TempDir web_;
  kvtest::TempDir data_;
  classroom::Pages pages_;
  std::unique_ptr<classroom::Store> store_;
  std::unique_ptr<ClassRoom> room_;
  std::unique_ptr<Api> api_;
  // Each search the room asked for, in order. Open does not clear the list.
  std::vector<classroom::PlanJob> jobs_;
  // In milliseconds, as it is moved on by kOfflineMs.
  std::int64_t now_ = 1'000'000;
  // Index i holds the start of hour i + 1, so day_[4] is hour 5, and back() is the finished day
  // with its results. Player 1 runs K1 and K3 at full power.
  const std::vector<Record> day_ = RoundDayRecords(kSeed, 1);
};

// A name may have 32 characters after the spaces around it are cut off. Names that are empty, hold
// control characters or hold the mark that reverses the writing direction are refused, as is a
// body without a name given as text.
TEST_F(ApiTest, JoinRefusesNamesThatCannotBeShown) {
  struct Case {
    std::string body;
    int status;
  };
  const Case cases[] = {
      {R"({"name": "Anna"})", 201},
      {R"({"name": "  Jörg Müller-Lüdenscheidt  "})", 201},
      {json{{"name", std::string(32, 'x')}}.dump(), 201},
      {json{{"name", "\xC3\xA4" + std::string(31, 'x')}}.dump(), 201},  // 32 characters
      {json{{"name", std::string(33, 'x')}}.dump(), 400},
      {R"({"name": "   "})", 400},
      {R"({"name": "a\u0007b"})", 400},
      {R"({"name": "a\nb"})", 400},
      {R"({"name": "a\u202eb"})", 400},
      {R"({"name": 5})", 400},
      {R"({"nam": "x"})", 400},
      {R"(not json)", 400},
      {"", 400},
  };
  for (const Case& c : cases) {
    const HttpResponse response = Call("POST", "/api/join", c.body);
    EXPECT_EQ(response.status, c.status) << c.body << " → " << response.body;
  }
  // Only the four accepted names made a seat. Index 1 is the second of them, now without the
  // spaces around it.
  const json view = Class();
  ASSERT_EQ(view["seats"].size(), 4u);
  EXPECT_EQ(view["seats"][1]["name"], "Jörg Müller-Lüdenscheidt");
  // The path exists but not for this method, hence 405 and not 404.
  EXPECT_EQ(Call("GET", "/api/join").status, 405);
}

TEST_F(ApiTest, JoinAnswersTheRoundAndASeatOfItsOwn) {
  const HttpResponse response = Call("POST", "/api/join", R"({"name": "<script>x</script>"})");
  ASSERT_EQ(response.status, 201);
  const json body = json::parse(response.body);
  EXPECT_EQ(body["seed"], kSeed);
  EXPECT_EQ(body["round"], 1);
  EXPECT_EQ(body["token"].get<std::string>().size(), 32u);
  // Two seats of one round must not share a token, since the token alone tells whose day is handed
  // in.
  EXPECT_NE(Join("B").token, body["token"].get<std::string>());
  // The name is kept as typed; the pages show it as text.
  EXPECT_EQ(Class()["seats"][0]["name"], "<script>x</script>");
}

TEST_F(ApiTest, AHandInIsAnsweredWithItsHourAndScoreAndReadBack) {
  // A seat without a hand-in has no day to read, which is a 404 even with the right token.
  const Joined anna = Join("Anna");
  const HttpResponse none =
      Call("GET", "/api/seats/" + std::to_string(anna.seat) + "/day", "", "Bearer " + anna.token);
  EXPECT_EQ(none.status, 404);
  const HttpResponse put = Put(anna, day_[4]);
  ASSERT_EQ(put.status, 200) << put.body;
  const json answer = json::parse(put.body);
  // The fifth record is the start of hour 5.
  EXPECT_EQ(answer["hour"], 5);
  EXPECT_GT(answer["score"].get<double>(), 0);
  const HttpResponse got =
      Call("GET", "/api/seats/" + std::to_string(anna.seat) + "/day", "", "Bearer " + anna.token);
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.type, "application/octet-stream");
  // The record comes back byte for byte, so a page can go on from exactly the day it handed in.
  EXPECT_EQ(got.body, std::string(day_[4].begin(), day_[4].end()));
  const json seat = Class()["seats"][0];
  EXPECT_EQ(seat["hour"], 5);
  EXPECT_EQ(seat["state"], "spielt");
  // The teacher's view shows the same score that the pupil was answered.
  EXPECT_DOUBLE_EQ(seat["score"].get<double>(), answer["score"].get<double>());
}

// Anna first hands in hour 3. The records tried afterwards are taken from hour 6, so a refused one
// that was kept all the same would show as another hour at the end.
TEST_F(ApiTest, RefusedHandInsChangeNothing) {
  const Joined anna = Join("Anna");
  const Joined ben = Join("Ben");
  ASSERT_EQ(Put(anna, day_[2]).status, 200);

  Record broken = day_[5];
  // Hours end at 24, so 30 can be no hour of a day.
  broken[6958] = 30;  // the hour
  Record edited = day_[5];
  edited[20 + 2 * 8] = 1;  // KE's cost per kWh
  core::DayState overloaded{};
  // Decoding, changing and encoding again gives a well-formed record whose only fault is the
  // output. The changed hour 3 lies before the record's own hour 6.
  ASSERT_TRUE(core::DecodeDayState(day_[5], overloaded));
  overloaded.output[3][core::kKE] = 5000;  // beyond its 1200 MW
  const Record implausible = classroom_test::RecordOf(overloaded);
  // The same player at the same hour, but with seed 4712 instead of 4711.
  const Record otherRound = RoundDayRecords(kSeed + 1, 1)[5];
  // A record has 7111 bytes. One more is answered as too large with 413, one less as a bad record
  // with 400.
  Record longer = day_[5];
  longer.push_back(0);
  const Record shorter(day_[5].begin(), day_[5].end() - 1);
  struct Case {
    const char* what;
    Record record;
    std::string token;
    int status;
  };
  // An empty token means Anna's own, so the first seven cases fail for their record alone. The
  // last two send a good record: a token that no seat has is 401, one that belongs to another seat
  // is 403.
  const Case cases[] = {
      {"too short", shorter, "", 400},
      {"empty", {}, "", 400},
      {"one byte more", longer, "", 413},
      {"hour out of range", broken, "", 400},
      {"edited cost table", edited, "", 400},
      {"an output beyond the plant's maximum", implausible, "", 400},
      {"another round's day", otherRound, "", 400},
      {"wrong token", day_[5], "0123456789abcdef0123456789abcdef", 401},
      {"another seat's token", day_[5], ben.token, 403},
  };
  for (const Case& c : cases) {
    const HttpResponse response = Put(anna, c.record, c.token);
    EXPECT_EQ(response.status, c.status) << c.what << ": " << response.body;
    // Every refusal brings a JSON body with an error text.
    EXPECT_TRUE(json::parse(response.body).contains("error")) << c.what;
  }
  // No authorization at all is 401, like an unknown token.
  EXPECT_EQ(Call("PUT", "/api/seats/1/day", std::string(day_[5].begin(), day_[5].end())).status,
            401);
  // A known token used for a seat that does not exist gets the same 403 as for someone else's
  // seat.
  EXPECT_EQ(Call("PUT", "/api/seats/99/day", std::string(day_[5].begin(), day_[5].end()),
                 "Bearer " + anna.token)
                .status,
            403);
  // Anna still has her hour 3, and Ben, whose token was tried on her seat, has no day.
  const json view = Class();
  EXPECT_EQ(view["seats"][0]["hour"], 3);
  EXPECT_FALSE(view["seats"][1].contains("hour"));
}

// Closing refuses hand-ins with 409 but keeps seats and tokens: the same record from the same seat
// is taken once the class is open again.
TEST_F(ApiTest, TheTeacherClosesAndReopensHandIns) {
  const Joined anna = Join("Anna");
  const std::string secret = std::string("Bearer ") + kSecret;
  EXPECT_EQ(Call("POST", "/api/class/close", "", secret).status, 200);
  EXPECT_EQ(Put(anna, day_[0]).status, 409);
  EXPECT_FALSE(Class()["open"].get<bool>());
  EXPECT_EQ(Call("POST", "/api/class/open", "", secret).status, 200);
  EXPECT_EQ(Put(anna, day_[0]).status, 200);
}

// Each action is tried without a header, with a wrong secret and with the right secret under the
// wrong scheme. Afterwards the class must be unchanged, which shows that the refused calls to
// close, to start a round and to remove the seat did nothing.
TEST_F(ApiTest, EveryTeacherActionNeedsTheSecret) {
  Join("Anna");
  const char* actions[][2] = {
      {"GET", "/api/class"},
      {"POST", "/api/class/close"},
      {"POST", "/api/class/open"},
      {"POST", "/api/class/round"},
      {"DELETE", "/api/class/seats/1"},
      {"GET", "/api/class/seats/1"},
      {"GET", "/api/class/days.zip"},
      {"GET", "/api/class/report.csv"},
  };
  int address = 0;
  for (const auto& [method, target] : actions) {
    EXPECT_EQ(Call(method, target).status, 401) << target;
    // A new address for each action leaves it with two wrong tries, well under the ten after which
    // the answer becomes 429.
    const std::string peer = "10.0.1." + std::to_string(++address);
    EXPECT_EQ(Call(method, target, "", "Bearer falsch", peer).status, 401) << target;
    EXPECT_EQ(Call(method, target, "", std::string("Basic ") + kSecret, peer).status, 401);
  }
  EXPECT_EQ(Class()["seats"].size(), 1u);
  EXPECT_TRUE(Class()["open"].get<bool>());
  // Guessing is slowed down: after ten failures a minute, an address waits.
  for (int i = 0; i < 10; ++i) Call("GET", "/api/class", "", "Bearer falsch", "10.0.0.7");
  // The right secret still gets through after ten failures, so a class behind one address does not
  // lock its teacher out. Only the next wrong try is answered with 429. The clock stands still
  // here, so all tries fall into the same minute.
  EXPECT_EQ(Call("GET", "/api/class", "", std::string("Bearer ") + kSecret, "10.0.0.7").status,
            200);
  EXPECT_EQ(Call("GET", "/api/class", "", "Bearer falsch", "10.0.0.7").status, 429);
}

TEST_F(ApiTest, ANewRoundStartsAnEmptyClassWithItsSeed) {
  const Joined anna = Join("Anna");
  const std::string secret = std::string("Bearer ") + kSecret;
  // A negative seed is refused and starts nothing: the next round is number 2, not 3.
  EXPECT_EQ(Call("POST", "/api/class/round", R"({"seed": -3})", secret).status, 400);
  const HttpResponse started = Call("POST", "/api/class/round", R"({"seed": 99})", secret);
  ASSERT_EQ(started.status, 200);
  const json view = Class();
  EXPECT_EQ(view["seed"], 99);
  EXPECT_EQ(view["round"], 2);
  EXPECT_TRUE(view["seats"].empty());
  // The old round's seat is gone with it.
  EXPECT_EQ(Put(anna, day_[0]).status, 401);
  // Without a body the round starts too. Its seed is not known to the test, so the round number is
  // compared instead.
  const HttpResponse drawn = Call("POST", "/api/class/round", "", secret);
  EXPECT_EQ(drawn.status, 200);
  EXPECT_NE(Class()["round"], 2);
}

// Removing a seat also ends its token, which is then unknown (401) and not merely foreign (403). A
// second removal finds nothing and is a 404. Ben's seat is untouched, and the restart shows that
// the removal reached the store.
TEST_F(ApiTest, ARemovedSeatCanNoLongerHandIn) {
  const Joined anna = Join("Anna");
  const Joined ben = Join("Ben");
  ASSERT_EQ(Put(anna, day_[0]).status, 200);
  const std::string secret = std::string("Bearer ") + kSecret;
  EXPECT_EQ(Call("DELETE", "/api/class/seats/" + std::to_string(anna.seat), "", secret).status,
            200);
  EXPECT_EQ(Call("DELETE", "/api/class/seats/" + std::to_string(anna.seat), "", secret).status,
            404);
  EXPECT_EQ(Put(anna, day_[1]).status, 401);
  EXPECT_EQ(Put(ben, day_[1]).status, 200);
  Open();
  const json view = Class();
  ASSERT_EQ(view["seats"].size(), 1u);
  EXPECT_EQ(view["seats"][0]["name"], "Ben");
}

TEST_F(ApiTest, ARestartFindsEveryAnsweredHandInAndRefusesADamagedOne) {
  const Joined anna = Join("Anna");
  const Joined ben = Join("Ben");
  ASSERT_EQ(Put(anna, day_[7]).status, 200);
  ASSERT_EQ(Put(ben, day_[3]).status, 200);
  // Ben's stored record is damaged behind the server's back.
  Record damaged = day_[3];
  // Flips a single bit in byte 236 + 30 + 5 = 271, so the record keeps its length and only its
  // content tells that it is damaged.
  damaged[236 + 6 * 5 + 5] ^= 0x40;  // a demand of hour 5
  // Written straight to the store, past the check of a hand-in. The room still holds the good day
  // in memory, so the damage shows only after Open.
  ASSERT_TRUE(store_->SaveDay({ben.seat, damaged, 1}));
  Open();
  const json view = Class();
  EXPECT_EQ(view["seats"][0]["hour"], 8);
  // The damaged day is dropped but the seat stays, so Ben can still ask for his day and gets the
  // 404 of a seat without one.
  EXPECT_FALSE(view["seats"][1].contains("hour"));
  EXPECT_EQ(Put(anna, day_[8]).status, 200);  // the token still holds
  EXPECT_EQ(
      Call("GET", "/api/seats/" + std::to_string(ben.seat) + "/day", "", "Bearer " + ben.token)
          .status,
      404);
}

// A pupil at or beyond the best plan found is shown 0 %, never a negative distance.
TEST_F(ApiTest, ADayBeyondTheBestPlanFoundIsShownAtZero) {
  const Joined anna = Join("Anna");
  ASSERT_EQ(Put(anna, day_.back()).status, 200);
  ASSERT_EQ(jobs_.size(), 1u);
  const double score = Class()["seats"][0]["score"].get<double>();
  // The plan costs 1.1 times the pupil's score, so the plain distance would be (1 - 1.1) / 1.1,
  // about -9 %. The lower bound of 0.9 times the score stays below both, as a bound must.
  evaluation::BestPlan worse;
  worse.plan.figures.cost = score * 1.1;
  worse.lowerBound = score * 0.9;
  room_->TakeBestPlan(jobs_[0], worse, true);
  const json best = Class()["seats"][0]["best"];
  EXPECT_EQ(best["distance"].get<double>(), 0.0);
  EXPECT_TRUE(best["asGoodAsBest"].get<bool>());
}

// Follows one search from the request to the report: a finished day asks for it, an interim plan
// and then the proven one arrive, and days of the same conditions share the result.
TEST_F(ApiTest, ABestPlanGoesToEveryFinishedDayOfItsConditions) {
  const Joined anna = Join("Anna");
  const Joined ben = Join("Ben");
  ASSERT_EQ(Put(anna, day_[10]).status, 200);
  EXPECT_TRUE(jobs_.empty());  // the day is not over
  ASSERT_EQ(Put(anna, day_.back()).status, 200);
  ASSERT_EQ(Put(ben, day_.back()).status, 200);
  // Both handed in the same finished record, so the second one joins the search already asked for.
  ASSERT_EQ(jobs_.size(), 1u) << "one search for the same conditions";
  const json before = Class()["seats"][0];
  EXPECT_EQ(before["state"], "fertig");
  EXPECT_FALSE(before.contains("best"));

  // The distance is (score - cost) / cost. A plan at half the score gives 0.5 / 0.5 = 100 %. The
  // bound lies below the cost, so the plan is not proven.
  evaluation::BestPlan searched;
  searched.plan.figures.cost = before["score"].get<double>() / 2;
  searched.lowerBound = searched.plan.figures.cost / 2;
  // The last argument tells whether the search is over; false arrives in the view as "final" being
  // false.
  room_->TakeBestPlan(jobs_[0], searched, false);
  // Kept in a variable because a loop straight over Class()["seats"] would run on a part of a
  // temporary that may already be gone.
  const json searchedView = Class()["seats"];
  for (const json& seat : searchedView) {
    EXPECT_DOUBLE_EQ(seat["best"]["distance"].get<double>(), 100.0);
    EXPECT_FALSE(seat["best"]["proven"].get<bool>());
    EXPECT_FALSE(seat["best"]["final"].get<bool>());
  }
  // Ben plays on: his day is no longer of these conditions when the proven plan comes.
  ASSERT_EQ(Put(ben, day_[3]).status, 200);
  // At 0.8 of the score the distance is 0.2 / 0.8 = 25 %. For a proven plan the lower bound equals
  // the cost.
  evaluation::BestPlan proven = searched;
  proven.plan.figures.cost = before["score"].get<double>() * 0.8;
  proven.lowerBound = proven.plan.figures.cost;
  proven.provenOptimal = true;
  room_->TakeBestPlan(jobs_[0], proven, true);
  const json after = Class()["seats"];
  EXPECT_DOUBLE_EQ(after[0]["best"]["distance"].get<double>(), 25.0);
  EXPECT_DOUBLE_EQ(after[0]["best"]["bound"].get<double>(), proven.lowerBound);
  EXPECT_TRUE(after[0]["best"]["proven"].get<bool>());
  EXPECT_TRUE(after[0]["best"]["final"].get<bool>());
  // Ben's hour 4 has replaced his finished day, so neither the new plan nor the interim one is
  // shown for him.
  EXPECT_FALSE(after[1].contains("best"));

  // The class's table takes the plans found instead of searching them again.
  const HttpResponse csv =
      Call("GET", "/api/class/report.csv", "", std::string("Bearer ") + kSecret);
  ASSERT_EQ(csv.status, 200);
  // A row starts with the seat and the name of its day file. Fields are parted by semicolons and
  // numbers have a decimal comma, so the 25 % from above reads 25,00.
  EXPECT_NE(csv.body.find("\n1;ANNA.KV2;"), std::string::npos) << csv.body;
  EXPECT_NE(csv.body.find(";25,00;"), std::string::npos) << csv.body;

  // A day of the same conditions later takes the plan found, without a new search.
  const Joined cem = Join("Cem");
  ASSERT_EQ(Put(cem, day_.back()).status, 200);
  // Still the one job from before.
  EXPECT_EQ(jobs_.size(), 1u);
  EXPECT_TRUE(Class()["seats"][2]["best"]["proven"].get<bool>());
}

TEST_F(ApiTest, ASeatIsOfflineWhenNotHeardOfForAWhile) {
  const Joined anna = Join("Anna");
  // One millisecond past the limit is enough to be offline; a hand-in counts as being heard of and
  // brings the seat back.
  now_ += classroom::kOfflineMs + 1;
  EXPECT_EQ(Class()["seats"][0]["state"], "offline");
  ASSERT_EQ(Put(anna, day_[1]).status, 200);
  EXPECT_EQ(Class()["seats"][0]["state"], "spielt");
}

// Without the seed of the running round in its address, the start page redirects to the address
// that has it. A wrong seed is treated like a missing one.
TEST_F(ApiTest, PagesAreAFixedListWithTheirPolicy) {
  const HttpResponse bare = Call("GET", "/");
  EXPECT_EQ(bare.status, 302);
  ASSERT_EQ(bare.headers.size(), 1u);
  EXPECT_EQ(bare.headers[0].second, "/?seed=4711");
  EXPECT_EQ(Call("GET", "/?seed=1").status, 302);
  const HttpResponse page = Call("GET", "/?seed=4711");
  ASSERT_EQ(page.status, 200);
  // The served page is not the file as it stands: the classroom's script is put in directly behind
  // the simulator's.
  EXPECT_NE(page.body.find("src=\"simulator.js\"></script>\n<script defer src=\"classroom.js\">"),
            std::string::npos);
  ASSERT_EQ(page.headers.size(), 1u);
  EXPECT_EQ(page.headers[0].first, "Content-Security-Policy");
  EXPECT_NE(page.headers[0].second.find("script-src 'self' 'wasm-unsafe-eval';"),
            std::string::npos);
  // Without unsafe-inline a browser accepts inline content only if the policy lists its hash.
  EXPECT_NE(page.headers[0].second.find("'sha256-"), std::string::npos);
  EXPECT_EQ(page.headers[0].second.find("unsafe-inline"), std::string::npos);
  // The page frames only pages of its own, as its chart of the best plan.
  EXPECT_NE(page.headers[0].second.find("frame-src 'self';"), std::string::npos);
  EXPECT_NE(page.headers[0].second.find("frame-ancestors 'self'"), std::string::npos);
  EXPECT_EQ(Call("GET", "/simulator.wasm").body, "wasm");
  EXPECT_EQ(Call("GET", "/lehrkraft").status, 200);
  EXPECT_EQ(Call("GET", "/classroom.js").status, 200);
  // Paths are matched exactly. Even /index.html is a 404 although the file exists, and so are
  // paths with dots, encoded dots, a doubled or trailing slash or other letter case.
  for (const char* path : {"/index.html", "/../index.html", "/%2e%2e/etc/passwd", "//etc/passwd",
                           "/simulator.js/", "/SIMULATOR.JS", "/api/nothing", "/etc/passwd"}) {
    EXPECT_EQ(Call("GET", path).status, 404) << path;
  }
  EXPECT_EQ(Call("POST", "/lehrkraft").status, 405);
}

TEST_F(ApiTest, TheDaysDownloadAsAZipOfDayFiles) {
  const Joined anna = Join("Anna");
  // The second Anna hands in nothing and gets no entry, so the third one's file is ANNA2 and not
  // ANNA3.
  Join("Anna");
  const Joined third = Join("Anna");
  ASSERT_EQ(Put(anna, day_[0]).status, 200);
  ASSERT_EQ(Put(third, day_[1]).status, 200);
  const HttpResponse zip = Call("GET", "/api/class/days.zip", "", std::string("Bearer ") + kSecret);
  ASSERT_EQ(zip.status, 200);
  EXPECT_EQ(zip.type, "application/zip");
  // Two entries, each a whole record under its own DOS name.
  EXPECT_EQ(zip.body.substr(0, 4), "PK\x03\x04");
  EXPECT_NE(zip.body.find("ANNA.KV2"), std::string::npos);
  EXPECT_NE(zip.body.find("ANNA2.KV2"), std::string::npos);
  // The record is found as it is, so entries are stored without compression.
  EXPECT_NE(zip.body.find(std::string(day_[1].begin(), day_[1].end())), std::string::npos);
  // Each entry has a local header of 30 bytes, its name and the record, then 46 bytes and the name
  // again in the directory; the end record takes 22. That makes 14430 bytes.
  EXPECT_EQ(zip.body.size(), (30 + 8 + 7111) + (30 + 9 + 7111) + (46 + 8) + (46 + 9) + 22);
}

// Only plain letters are kept, in capitals and at most seven of them: Jörg Müller loses its
// umlauts and its last letter. A number for a repeated name counts within the seven, so MAXIMIL
// becomes MAXIMI2. A name with nothing left becomes PLATZ.
TEST(DayFileNames, AreShortUniqueAndPlain) {
  EXPECT_EQ(classroom::DayFileNames(
                {"Anna", "anna", "Jörg Müller", "<>", "Maximilian", "", "Maximilian"}),
            (std::vector<std::string>{"ANNA.KV2", "ANNA2.KV2", "JRGMLLE.KV2", "PLATZ.KV2",
                                      "MAXIMIL.KV2", "PLATZ2.KV2", "MAXIMI2.KV2"}));
}

// The start of a day follows from the seed alone: the same seed gives an equal day, another one a
// different demand. A record of seed 7 is therefore refused in a round of seed 8.
TEST(HandIn, TheStartOfTheRoundsDayIsAHandIn) {
  const core::DayImage start = core::EncodeDayState(classroom::StartOfRoundDay(7));
  EXPECT_EQ(classroom::CheckHandIn(start, 7).status, 200);
  EXPECT_EQ(classroom::CheckHandIn(start, 8).status, 400);
  EXPECT_EQ(classroom::StartOfRoundDay(7), classroom::StartOfRoundDay(7));
  EXPECT_NE(classroom::StartOfRoundDay(7).demand, classroom::StartOfRoundDay(8).demand);
}

}  // namespace
