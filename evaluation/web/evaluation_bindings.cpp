// The evaluation's calls for the search worker and the evaluation page (evaluation_page.js):
// plain JavaScript objects of numbers, texts and byte arrays.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "evaluation/console_report.h"
#include "evaluation/csv_report.h"
#include "evaluation/number_format.h"
#include "evaluation/shown_text.h"
#include "evaluation/web/web_evaluation.h"

namespace evaluation::web {
namespace {

using emscripten::val;

// Where the worker writes the record it reads as a day file.
const std::filesystem::path kScratchRecord = "/tmp/TAG.KV2";

val Bytes(std::span<const std::uint8_t> bytes) {
  // The memory view only points into the module's memory, which can move when it grows. Building a
  // new Uint8Array from it copies the bytes, so the result stays valid after `bytes` is gone.
  return val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), bytes.data()));
}

// Going through a new Uint8Array lets the caller pass a plain array of numbers as well as a typed
// one. An undefined value becomes an empty array, which Rank relies on.
std::vector<std::uint8_t> BytesOf(const val& array) {
  return emscripten::convertJSArrayToNumberVector<std::uint8_t>(
      val::global("Uint8Array").new_(array));
}

val Texts(std::span<const std::string> texts) {
  val array = val::array();
  for (const std::string& text : texts) array.call<void>("push", text);
  return array;
}

// Plain numbers, unrounded, because FiguresFrom reads them back when the page hands the replies to
// Rank. The keys have to be the same in both functions. The score is left out, since Score() works
// it out from the figures.
val FiguresObject(const DayFigures& figures) {
  val object = val::object();
  object.set("cost", figures.cost);
  object.set("surplus", figures.surplus);
  object.set("shortfall", figures.shortfall);
  object.set("demand", figures.demand);
  return object;
}

// The figures as the reports print them.
val FiguresText(const DayFigures& figures) {
  val object = val::object();
  object.set("cost", GermanNumber(figures.cost));
  object.set("surplus", GermanNumber(figures.surplus));
  object.set("shortfall", GermanNumber(figures.shortfall));
  object.set("score", GermanNumber(figures.Score()));
  object.set("demand", GermanNumber(figures.demand));
  return object;
}

// The values fill DayFigures by position, so their order here has to follow the order of its
// members.
DayFigures FiguresFrom(const val& object) {
  return {object["cost"].as<double>(), object["surplus"].as<double>(),
          object["shortfall"].as<double>(), object["demand"].as<double>()};
}

// The search reports its progress far more often than a page can show it: `report` is called
// with a higher share (above 0) at most every kProgressEvery, the first time at once.
constexpr auto kProgressEvery = std::chrono::milliseconds(250);

std::function<void(double)> ThrottledProgress(const val& report) {
  // Without a function to call there is nothing to throttle, and the search gets an empty
  // std::function.
  if (report.isUndefined() || report.isNull()) return {};
  struct Shown {
    std::optional<std::chrono::steady_clock::time_point> at;
    double share = 0;  // a share of nothing done is no news: the page starts at 0
  };
  // Shared, so that copies of the options count against one throttle.
  auto shown = std::make_shared<Shown>();
  return [report, shown](double share) {
    const auto now = std::chrono::steady_clock::now();
    share = std::clamp(share, 0.0, 1.0);
    // After 0.10 at 0 ms, a share of 0.15 at 100 ms is dropped and one of 0.20 at 260 ms is
    // reported. A dropped share is not sent later, so the page may never be told 1; the end of the
    // search shows in the reply, not here. A share that does not rise is dropped however much time
    // has passed.
    if (share <= shown->share || (shown->at && now - *shown->at < kProgressEvery)) return;
    shown->at = now;
    shown->share = share;
    report(share);
  };
}

// The worker's reply to one record (without its id); `progress`, a function or undefined, is
// called now and then with the share of the search done.
val JudgeRecordCall(const val& record, const val& progress) {
  const std::vector<std::uint8_t> bytes = BytesOf(record);
  // Each call uses the same scratch path, so calls that share a file system must not overlap. The
  // call returns only when the judgement is done.
  const RecordJudgement judgement = JudgeRecord(bytes, kScratchRecord, ThrottledProgress(progress));
  val reply = val::object();
  // A refused record gets a reply with `ok` and `message` alone, so the receiver has to look at
  // `ok` before it reads any other key.
  if (!judgement.refusal.empty()) {
    reply.set("ok", false);
    reply.set("message", judgement.refusal);
    return reply;
  }
  reply.set("ok", true);
  reply.set("hour", judgement.hour);
  reply.set("complete", judgement.complete);
  reply.set("score", judgement.score);
  reply.set("bestScore", judgement.best.plan.figures.Score());
  reply.set("bound", judgement.best.lowerBound);
  reply.set("gapPercent", judgement.gapPercent);
  reply.set("distancePercent", judgement.distancePercent);
  reply.set("sentences", Texts(judgement.sentences));
  // Together with `bound`, `bestFigures`, `provenOptimal` and `note`, this is what Rank reads out
  // of the reply again. A key renamed here has to be renamed there too.
  reply.set("bestRecord", Bytes(judgement.bestRecord));
  // What the evaluation page needs besides, to rank a class with this plan.
  reply.set("bestFigures", FiguresObject(judgement.best.plan.figures));
  reply.set("provenOptimal", judgement.best.provenOptimal);
  reply.set("note", judgement.best.note);
  return reply;
}

bool IsDayFileNameCall(const std::string& name) {
  return IsDayFileName(name);
}

// lastHour is included, so 5 gives six values, and the index in the array is the hour itself.
val HourValues(const core::HourArray<double>& values, int lastHour) {
  val array = val::array();
  for (int h = 0; h <= lastHour; ++h) array.call<void>("push", values[h]);
  return array;
}

// Each plant's code and its output of hours 0..lastHour.
val PlantOutputs(const core::DayState& day, int lastHour) {
  val plants = val::array();
  // Plants count from 1 but the array from 0, so plant 1 stands at index 0. The codes are held in
  // code page 437 and are converted because the binding takes a std::string as UTF-8.
  for (int p = 1; p <= core::kPlants; ++p) {
    val plant = val::object();
    plant.set("code", platform::Cp437ToUtf8(day.plantCode[p].View()));
    val output = val::array();
    // The day holds its output by hour and then plant; the page gets it the other way round, one
    // series per plant.
    for (int h = 0; h <= lastHour; ++h) output.call<void>("push", day.output[h][p]);
    plant.set("output", output);
    plants.call<void>("push", plant);
  }
  return plants;
}

// Keeps one PageClass between the calls of the page. The page builds it from the files' paths and
// the list of those too large, has the records of Searches() judged by JudgeRecordCall, and hands
// the replies to Rank in the same order. The ranking, the references, the day pages, the CSV text
// and the plan files are then read from the evaluation it holds, without changing it. JavaScript
// does not free such an object by itself in a dependable way: the page has to call its delete().
class PageClassCalls {
 public:
  PageClassCalls(const val& arguments, const val& tooLarge)
      : class_(PathsOf(arguments), SizesOf(tooLarge)) {}

  val Searches() const {
    // Each record is copied into an array of its own, so the page can pass the arrays on to
    // workers without touching the records kept here.
    val array = val::array();
    for (const core::DayImage& record : class_.Searches()) array.call<void>("push", Bytes(record));
    return array;
  }

  val SearchNames() const { return Texts(class_.SearchNames()); }

  // The listing's notes, then per day what the program notes: incomplete, as good as the best
  // plan, stored results that differ, not begun.
  val Notes() const {
    const ClassEvaluation& evaluation = class_.Evaluation();
    // A copy, so that the notes added below do not pile up in class_ when the page asks again.
    std::vector<std::string> notes = class_.Notes();
    // One day can add several notes, because the three conditions are tested independently of each
    // other. The days come in the order of the ranking.
    for (const EvaluatedDay& day : evaluation.ranking) {
      const std::string& name = evaluation.FileOf(day).name;
      const DayReview& review = day.review;
      if (!review.complete) {
        notes.push_back(name + ": unvollständig, gespeichert in Stunde " +
                        std::to_string(review.savedHour) + "; bewertet bis Stunde " +
                        std::to_string(review.judgedHour));
      }
      if (day.asGoodAsBest) notes.push_back(name + ": " + kAsGoodAsBest);
      if (review.storedDiffering) {
        notes.push_back(name + ": die gespeicherten Ergebnisse weichen ab");
      }
    }
    // These entries are indexes into `files`, so the names are looked up there and not by way of
    // the ranking.
    for (std::size_t file : evaluation.notBegun) {
      notes.push_back(evaluation.files[file].name + ": " + kNotBegun);
    }
    return Texts(notes);
  }

  // The workers' replies, in the order of Searches().
  bool Rank(const val& replies) {
    // The plans are gathered first and class_ is called only when all replies have been read, so a
    // reply with an unfit record leaves the class as it was.
    std::vector<FoundPlan> plans;
    const int count = replies["length"].as<int>();
    for (int i = 0; i < count; ++i) {
      const val reply = replies[i];
      FoundPlan found;
      const std::vector<std::uint8_t> record = BytesOf(reply["bestRecord"]);
      // The record has a fixed size, and copying a longer one would write past its end. A refused
      // reply ends here as well: it has no `bestRecord`, which BytesOf turns into an empty array.
      if (record.size() != found.record.size()) return false;
      std::copy(record.begin(), record.end(), found.record.begin());
      found.figures = FiguresFrom(reply["bestFigures"]);
      found.lowerBound = reply["bound"].as<double>();
      found.provenOptimal = reply["provenOptimal"].as<bool>();
      found.note = reply["note"].as<std::string>();
      plans.push_back(found);
    }
    return class_.Rank(plans);
  }

  // The ranking's rows as the program's table shows them, best first.
  val Ranking() const {
    // Most values are texts ready to show. `reference`, `scoreValue`, `distanceValue` and
    // `asGoodAsBest` are there for the page to reckon with, since a formatted number cannot be
    // compared or sorted as one.
    const ClassEvaluation& evaluation = class_.Evaluation();
    val rows = val::array();
    for (const EvaluatedDay& day : evaluation.ranking) {
      const DayReview& review = day.review;
      const DayReference& reference = evaluation.ReferenceOf(day);
      val row = val::object();
      row.set("rank", std::to_string(day.rank) + ".");
      row.set("name", evaluation.FileOf(day).name);
      row.set("group", GroupName(day.group));
      // The hour in which the day was saved, which can differ from judgedHour, the last one that
      // the judgement covers.
      row.set("hour", review.savedHour);
      row.set("state", StateText(review));
      row.set("cost", GermanNumber(review.figures.cost));
      row.set("surplus", GermanNumber(review.figures.surplus));
      row.set("shortfall", GermanNumber(review.figures.shortfall));
      row.set("score", GermanNumber(review.figures.Score()));
      row.set("distance", DistanceText(day));
      row.set("optimum", GermanNumber(reference.Optimum()));
      row.set("meritOrder", GermanNumber(reference.meritOrder.figures.Score()));
      row.set("demand", GermanNumber(review.figures.demand));
      row.set("largestShortfall", GapText(review.largestShortfall));
      row.set("largestSurplus", GapText(review.largestSurplus));
      row.set("breakdowns", BreakdownsText(review.breakdowns));
      // The place of the day's best plan in the array of References().
      row.set("reference", static_cast<int>(day.reference));
      row.set("scoreValue", review.figures.Score());
      row.set("distanceValue", day.distance);
      row.set("asGoodAsBest", day.asGoodAsBest);
      rows.call<void>("push", row);
    }
    return rows;
  }

  // Per best plan: its name, the days measured against it and its optimum with the bound.
  val References() const {
    const ClassEvaluation& evaluation = class_.Evaluation();
    val array = val::array();
    // No reference may be skipped or moved here, because the `reference` of a ranking row counts
    // in this order, and PlanName makes the name from the same index.
    for (std::size_t r = 0; r < evaluation.references.size(); ++r) {
      const DayReference& reference = evaluation.references[r];
      val object = val::object();
      object.set("name", PlanName(r));
      object.set("days", ReferenceDaysText(evaluation, r));
      object.set("optimum", OptimumText(reference));
      object.set("meritOrder", MeritOrderText(reference));
      object.set("optimumValue", reference.Optimum());
      // The bound goes out twice, as a number here and as the printed text in `boundText`.
      object.set("bound", reference.best.lowerBound);
      object.set("gapPercent", OptimalityGapPercent(reference));
      object.set("boundText", GermanNumber(reference.best.lowerBound));
      object.set("note", reference.best.note);
      array.call<void>("push", object);
    }
    return array;
  }

  val Refusals() const {
    val array = val::array();
    for (const DayFile& file : class_.Evaluation().files) {
      if (file.Accepted()) continue;
      val object = val::object();
      // A path may hold control characters or bytes that are not UTF-8, so it is escaped before it
      // becomes a JavaScript string; a newline in it appears as \x0a.
      object.set("path", ShownText(file.path.string()));
      object.set("reason", file.refusal);
      array.call<void>("push", object);
    }
    return array;
  }

  // What the page of the ranked day shows: its figures, its debrief and its charts' values.
  val DayPage(int rankIndex) const {
    const ClassEvaluation& evaluation = class_.Evaluation();
    // rankIndex is the position among the rows of Ranking(), counted from 0, and not the rank
    // printed there. Outside the ranking the page gets null, which it has to test for.
    if (rankIndex < 0 || static_cast<std::size_t>(rankIndex) >= evaluation.ranking.size()) {
      return val::null();
    }
    const EvaluatedDay& day = evaluation.ranking[rankIndex];
    const DayReview& review = day.review;
    const core::DayState& own = evaluation.FileOf(day).day;
    const BestPlan& best = evaluation.ReferenceOf(day).best;
    // Every series below ends at this hour, those of the best plan too, so the pupil's charts and
    // the plan's have the same length even when the day is incomplete.
    const int last = review.judgedHour;
    const Debrief debrief = DebriefOf(evaluation, day);
    val page = val::object();
    page.set("name", evaluation.FileOf(day).name);
    page.set("lastHour", last);
    page.set("complete", review.complete);
    page.set("figures", FiguresText(review.figures));
    page.set("bestFigures", FiguresText(best.plan.figures));
    page.set("distance", DistanceText(day));
    page.set("savedHour", review.savedHour);
    page.set("asGoodAsBest", day.asGoodAsBest);
    page.set("planName", PlanName(day.reference));
    page.set("sentences", Texts(debrief.sentences));
    val plants = val::array();
    for (const DebriefPlant& plant : debrief.plants) {
      val object = val::object();
      object.set("code", plant.code);
      // Energy and cost come in pairs, the pupil's beside the best plan's, already formatted as
      // text. The chart values further down stay numbers.
      object.set("energy", GermanNumber(plant.pupilEnergy));
      object.set("bestEnergy", GermanNumber(plant.bestEnergy));
      object.set("cost", GermanNumber(plant.pupilCost));
      object.set("bestCost", GermanNumber(plant.bestCost));
      plants.call<void>("push", object);
    }
    page.set("debriefPlants", plants);
    page.set("demand", HourValues(own.demand, last));
    page.set("delivered", HourValues(own.totalOutput, last));
    page.set("bestDelivered", HourValues(best.plan.day.totalOutput, last));
    page.set("plants", PlantOutputs(own, last));
    page.set("bestPlants", PlantOutputs(best.plan.day, last));
    val breakdowns = val::array();
    for (const PlantBreakdown& breakdown : review.breakdowns) {
      val object = val::object();
      object.set("plant", breakdown.plant);
      object.set("hour", breakdown.hour);
      breakdowns.call<void>("push", object);
    }
    page.set("breakdowns", breakdowns);
    // The key is set only when the stored results differ from the judged ones; otherwise it is
    // undefined on the page.
    if (review.storedDiffering) page.set("storedFigures", FiguresText(*review.storedDiffering));
    return page;
  }

  std::string Csv(bool german) const {
    return CsvReport(class_.Evaluation(), german ? CsvFormat::kGerman : CsvFormat::kEnglish);
  }

  // The best plans as day files: [{name, bytes}].
  val PlanFiles() const {
    const ClassEvaluation& evaluation = class_.Evaluation();
    val array = val::array();
    for (std::size_t r = 0; r < evaluation.references.size(); ++r) {
      val object = val::object();
      object.set("name", PlanName(r) + ".KV2");
      // The encoded day has to last only to the end of this statement, because Bytes copies it.
      // The name comes from PlanName, so a file matches the plan named in References().
      object.set("bytes", Bytes(core::EncodeDayState(evaluation.references[r].best.plan.day)));
      array.call<void>("push", object);
    }
    return array;
  }

 private:
  // Static like SizesOf, because both run in the constructor's initialiser list, before class_
  // exists.
  static std::vector<std::filesystem::path> PathsOf(const val& names) {
    std::vector<std::filesystem::path> paths;
    for (const std::string& name : emscripten::vecFromJSArray<std::string>(names)) {
      paths.emplace_back(name);
    }
    return paths;
  }
  static std::vector<std::pair<std::filesystem::path, std::int64_t>> SizesOf(const val& files) {
    std::vector<std::pair<std::filesystem::path, std::int64_t>> sizes;
    const int count = files["length"].as<int>();
    for (int i = 0; i < count; ++i) {
      // A JavaScript number is a double, so the size is read as one and then made a 64-bit
      // integer. Reading it as an int would fail for 3000000000 bytes, while a double holds whole
      // numbers exactly up to 2^53.
      sizes.emplace_back(files[i]["path"].as<std::string>(),
                         static_cast<std::int64_t>(files[i]["size"].as<double>()));
    }
    return sizes;
  }

  PageClass class_;
};

}  // namespace

// The quoted names are the ones JavaScript calls, so changing one breaks the scripts that use it,
// while the C++ names can change freely. judgeRecord is a free function, so a worker can judge a
// record without building a PageClass.
EMSCRIPTEN_BINDINGS(kalvanor_evaluation) {
  emscripten::function("judgeRecord", &JudgeRecordCall);
  emscripten::function("isDayFileName", &IsDayFileNameCall);
  emscripten::class_<PageClassCalls>("PageClass")
      .constructor<const val&, const val&>()
      .function("searches", &PageClassCalls::Searches)
      .function("searchNames", &PageClassCalls::SearchNames)
      .function("notes", &PageClassCalls::Notes)
      .function("rank", &PageClassCalls::Rank)
      .function("ranking", &PageClassCalls::Ranking)
      .function("references", &PageClassCalls::References)
      .function("refusals", &PageClassCalls::Refusals)
      .function("dayPage", &PageClassCalls::DayPage)
      .function("csv", &PageClassCalls::Csv)
      .function("planFiles", &PageClassCalls::PlanFiles);
}

}  // namespace evaluation::web
